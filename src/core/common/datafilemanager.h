#pragma once

// The state and actions behind a data file manager page: a status line, a progress bar with
// "Downloading: " and "Writing to storage: " percentages, a download button, a delete button behind a
// confirmation and "Retry Download" after a failure. Each manager (the drug data sets, prescriptions,
// question bank, ...) derives from this; the page only shows the state and calls the actions.
//
// A manager downloads through _downloadDataFile with the validator it was built with: the complete
// body must pass that check before it replaces the working file (see DataFileDownload).

#include "core/common/datafiledownload.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;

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
    // validator: the check of this manager's format (decrypt and parse, ...), run on every downloaded
    // body before it replaces the file on disk (empty when _prepareRequest gives a converter instead).
    // network: the services' network manager, not owned; it outlives the manager.
    DataFileManager(DataFileValidator validator, QNetworkAccessManager& network, QObject* parent = nullptr);
    // A running download goes on without the page (see DataFileDownload).
    ~DataFileManager() override;

    double progress() const { return _progress; } // 0 .. 1
    bool isDownloading() const { return _isDownloading; }
    bool downloadFailed() const { return _downloadFailed; } // shows "Retry Download"
    bool isWritten() const { return _isWritten; }
    QString statusText() const { return _statusText; }
    // From the press of a download button until that action has ended: both buttons are disabled.
    bool isBusy() const { return _busy; }
    // The running download was started by an earlier page of this file (a page that was closed while
    // it ran): "Retry Download" shows and restarts it, the way out of a body that has stalled.
    bool canRestart() const { return _joined && _download; }

    // "Downloading: 50.00%", "Writing to storage: 50.00%" and "Progress: 50.00%".
    QString downloadingText() const;
    QString writingText() const;
    QString progressText() const;

    virtual DataFileManagerTexts texts() const = 0;
    virtual bool showsDeleteButton() const { return true; }

    // The buttons. Each does nothing while the manager is busy.
    virtual void download() = 0;
    // "Retry Download". A running download that this page joined (an earlier page started it, and it
    // may have stalled) begins again from its first byte, for every page that shows it.
    void retryDownload();
    virtual void deleteFiles() = 0; // after the user confirmed

    static inline const QString kRetryText = QStringLiteral("Retry Download");
    static inline const QString kCancelText = QStringLiteral("Cancel");
    static inline const QString kDeleteText = QStringLiteral("Delete");
    static inline const QString kErrorSnack = QStringLiteral("Error");
    static inline const QString kFailedText = QStringLiteral("Download failed: ");
    static constexpr int kErrorSnackMs = 4000;
    // Why an action failed that could not ask the data repository at all (no connection, no answer):
    // "Download failed: the data server could not be reached".
    static inline const QString kUnreachableReason = QStringLiteral("the data server could not be reached");

    // Ends the running download; the previous file stays and a retry is offered.
    void cancelDownload();

Q_SIGNALS:
    void changed();                                     // redraw
    void snackBar(const QString& text, int durationMs); // show on the page's messenger (never empty)

protected:
    // Starts the download of url into targetPath, or joins the one that already runs for that file.
    // cleanFolder: delete that folder's other files once the new one is in place. Shows the
    // download's progress and calls _onDownloadSucceeded, or shows the failure: the snack bar "Error",
    // "Retry Download" and the reason on the status line.
    void _downloadDataFile(const QUrl& url, const QString& targetPath, const QString& cleanFolder = {});
    // What "Retry Download" runs once nothing is downloading.
    virtual void _retry() = 0;
    // The largest file of this manager's kind that a download accepts (a build setting).
    virtual qint64 _maxBytes() const = 0;
    // Completes the request _downloadDataFile made (a converter, a download file of its own).
    virtual void _prepareRequest(DataFileDownload::Request& request) const { Q_UNUSED(request); }
    // The whole body has arrived and is being checked before it is stored.
    virtual void _onTransferred() {}
    // The new file is in place (result tells what the clean-up deleted); the action has not ended yet.
    virtual void _onDownloadSucceeded(const DataFileDownloadResult& result) { Q_UNUSED(result); }
    // Begins an action (a check, a download): busy, and what the page shows belongs to it from here on,
    // not to the one before: the bar at 0, no "Writing to storage: " line, no failure, no status.
    void _beginAttempt();
    // Ends the action: the buttons are enabled again.
    void _finish();
    // Ends the action as failed: "Retry Download", the status line and the snack bar below.
    void _fail(const QString& reason);
    // The same for an action that could not ask the data repository what to fetch (kUnreachableReason):
    // a dead network is said as such, never left as a button that did nothing.
    void _failUnreachable() { _fail(kUnreachableReason); }
    // What a failure shows; by default "Download failed: <reason>" and the snack bar "Error".
    virtual QString _failureStatus(const QString& reason) const { return kFailedText + reason; }
    // What a failure shows once the body was whole (its check or its storing failed); by default the same.
    virtual QString _savingFailureStatus(const QString& reason) const { return _failureStatus(reason); }
    // The snack bar of a failure; an empty text shows none.
    virtual QString _failureSnack(const QString& reason) const {
        Q_UNUSED(reason);
        return kErrorSnack;
    }
    void _update() { Q_EMIT changed(); }

    QNetworkAccessManager& _network;
    double _progress = 0;
    bool _isDownloading = false;
    bool _downloadFailed = false;
    bool _isWritten = false;
    QString _statusText;
    bool _busy = false;

private:
    void _onDownloadEnded(const DataFileDownloadResult& result);
    void _showFailureSnack(const QString& reason);
    QString _percent() const; // "50.00%"

    DataFileValidator _validator;
    QPointer<DataFileDownload> _download;
    bool _joined = false;
};

} // namespace tolvanex
