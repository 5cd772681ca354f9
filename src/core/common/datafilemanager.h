#pragma once

// The state and actions behind a data file manager page: a status line, a progress bar with
// "Downloading: " and "Writing to storage: " percentages, a download button, a delete button behind a
// confirmation and "Retry Download" after a failure. Each manager (the drug data sets, prescriptions,
// question bank, ...) derives from this; the page only shows the state and calls the actions.

#include <QObject>
#include <QString>

namespace tolvanex {

// The texts a page shows that differ from manager to manager.
struct DataFileManagerTexts {
    QString title;           // app bar
    QString downloadButton;  // "Check for updates & Download"
    QString deleteButton;    // "Delete Drugs File"
    QString confirmTitle;    // the delete confirmation's title ...
    QString confirmQuestion; // ... and question; its actions are "Cancel" then "Delete"
};

class DataFileManager : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataFileManager)
public:
    explicit DataFileManager(QObject* parent = nullptr)
        : QObject(parent) {}

    double progress() const { return _progress; } // 0 .. 1
    bool isDownloading() const { return _isDownloading; }
    bool downloadFailed() const { return _downloadFailed; } // shows "Retry Download"
    bool isWritten() const { return _isWritten; }
    QString statusText() const { return _statusText; }
    // From the press of a download button until that action has ended: both buttons are disabled.
    bool isBusy() const { return _busy; }

    // "Downloading: 50.00%" and "Writing to storage: 50.00%".
    QString downloadingText() const;
    QString writingText() const;

    virtual DataFileManagerTexts texts() const = 0;
    virtual bool showsDeleteButton() const { return true; }

    // The buttons. Each does nothing while the manager is busy.
    virtual void download() = 0;
    virtual void retryDownload() = 0;
    virtual void deleteFiles() = 0; // after the user confirmed

    static inline const QString kRetryText = QStringLiteral("Retry Download");
    static inline const QString kCancelText = QStringLiteral("Cancel");
    static inline const QString kDeleteText = QStringLiteral("Delete");

Q_SIGNALS:
    void changed();                                     // redraw
    void snackBar(const QString& text, int durationMs); // show on the page's messenger

protected:
    double _progress = 0;
    bool _isDownloading = false;
    bool _downloadFailed = false;
    bool _isWritten = false;
    QString _statusText;
    bool _busy = false;
};

} // namespace tolvanex
