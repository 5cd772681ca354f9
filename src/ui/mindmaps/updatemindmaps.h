#pragma once

// The mind-map package manager page: the status line, the progress while downloading with its warning,
// "Download" and "Delete Old Files". The work is MindmapPackageManager's; this page shows its state and
// asks the confirmations.

#include "ui/kit/page.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tolvanex {

class HttpClient;
class MindmapPackageManager;

class UpdateMindmaps : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateMindmaps)
public:
    explicit UpdateMindmaps(HttpClient& http, QWidget* parent = nullptr);
    ~UpdateMindmaps() override;

    MindmapPackageManager* manager() const { return _manager; }

    // The buttons' actions.
    void confirmDownload();
    void deleteFilesWithConfirmation();

private:
    void _askReplace(const QUrl& url);
    void _update();

    MindmapPackageManager* _manager;
    QLabel* _status = nullptr;
    QProgressBar* _bar = nullptr;
    QLabel* _progress = nullptr;
    QLabel* _warning = nullptr;
    QPushButton* _download = nullptr;
    QPushButton* _delete = nullptr;
};

} // namespace tolvanex
