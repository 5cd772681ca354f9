#pragma once

// The page by which the user downloads, replaces and deletes one remote data file or data set: a status
// line, a progress bar with the "Downloading: " and "Writing to storage: " percentages, "Retry Download"
// after a failure (or the mind-map package's lines: see ProgressLines), the download button and the
// delete button behind a confirmation. The manager object
// holds the state and does the work; this page shows it and forwards the buttons.

#include "ui/kit/page.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tolvanex {

class DataFileManager;

// The pieces of the page that other manager pages share: the centred status line (plain text, wrapped)
// and the thin progress bar, and the bar set from a fraction (0 .. 1, hundredths of a percent).
QLabel* makeDataFileStatusLabel(QWidget* parent);
QProgressBar* makeDataFileProgressBar(QWidget* parent);
void setDataFileProgress(QProgressBar* bar, double fraction);

class DataFileManagerPage : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataFileManagerPage)
public:
    // The page takes ownership of the manager.
    explicit DataFileManagerPage(DataFileManager* manager, QWidget* parent = nullptr);
    ~DataFileManagerPage() override;

    DataFileManager* manager() const { return _manager; }

    // Opens the delete confirmation; "Delete" runs the manager's delete.
    virtual void confirmDelete();

protected:
    // What lies under the progress bar.
    enum class ProgressLines {
        // "Downloading: " while downloading, "Writing to storage: " once written, and "Retry Download"
        // after a failure.
        Transfer,
        // Only while downloading, the bar too: "Progress: " and the warning "Please do not close this
        // page while downloading"; no retry ("Download" serves again).
        Package,
    };
    DataFileManagerPage(DataFileManager* manager, ProgressLines lines, QWidget* parent);

private:
    QWidget* _buildStatus();
    QWidget* _buildButtons();
    void _update();

    DataFileManager* _manager;
    ProgressLines _lines;
    QLabel* _status = nullptr;
    QProgressBar* _bar = nullptr;
    QLabel* _downloading = nullptr; // Transfer: "Downloading: "; Package: "Progress: "
    QLabel* _writing = nullptr;     // Transfer: "Writing to storage: "; Package: the warning
    QPushButton* _retry = nullptr;  // Transfer only
    QPushButton* _download = nullptr;
    QPushButton* _delete = nullptr;
};

} // namespace tolvanex
