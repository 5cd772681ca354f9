#pragma once

// The mind-map package manager page: the data-file manager page with the package's lines (the progress
// while downloading, with its warning) and its dialogs: "Files already exist" before a download replaces
// the package, and "Delete Old Files" by the folder's state. The work is MindmapPackageManager's.

#include "ui/common/datafilemanagerpage.h"

class QUrl;

namespace tolvanex {

class HttpClient;
class MindmapPackageManager;

class UpdateMindmaps : public DataFileManagerPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateMindmaps)
public:
    explicit UpdateMindmaps(HttpClient& http, QWidget* parent = nullptr);
    ~UpdateMindmaps() override;

    MindmapPackageManager* manager() const;

    // "Delete Old Files": "Directory Not Found" without a folder, "Delete Files" when it holds entries,
    // and only the status "No files to delete." when it is empty.
    void confirmDelete() override;
    void deleteFilesWithConfirmation() { confirmDelete(); }

private:
    void _askReplace(const QUrl& url);
};

} // namespace tolvanex
