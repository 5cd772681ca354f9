/*
 * Fits the general data-file manager page to the mind-map package. It gives the base page a
 * MindmapPackageManager, asks the user when that manager wants a replacement confirmed, and picks
 * the delete dialog by the state of the folder.
 */
#include "ui/mindmaps/updatemindmaps.h"

#include "core/mindmaps/mindmapsmanager.h"
#include "ui/kit/alertdialog.h"

#include <QPointer>
#include <QUrl>

namespace tolvanex {

UpdateMindmaps::UpdateMindmaps(HttpClient& http, QWidget* parent)
    : DataFileManagerPage(new MindmapPackageManager(http), ProgressLines::Package, parent) {
    setObjectName("UpdateMindmaps");
    connect(manager(), &MindmapPackageManager::replaceConfirmationNeeded, this, &UpdateMindmaps::_askReplace);
}

UpdateMindmaps::~UpdateMindmaps() = default;

// The static cast holds because the constructor hands the base a MindmapPackageManager; passing
// another kind there would break it.
MindmapPackageManager* UpdateMindmaps::manager() const {
    return static_cast<MindmapPackageManager*>(DataFileManagerPage::manager());
}

// The download goes ahead only on choice 1, the position of "Download" in the button list, so the
// two must change together. The weak pointer covers a manager deleted while the dialog is open.
void UpdateMindmaps::_askReplace(const QUrl& url) {
    auto* dialog = AlertDialog::showAlert(
        this, QStringLiteral("Files already exist"),
        QStringLiteral("There are existing files. Do you want to download the new file anyway?"),
        {QStringLiteral("Cancel"), QStringLiteral("Download")},
        [manager = QPointer<MindmapPackageManager>(manager()), url](int choice) {
            if (choice == 1 && manager)
                manager->downloadFile(url);
        });
    dialog->setObjectName("filesExistDialog");
}

void UpdateMindmaps::confirmDelete() {
    MindmapPackageManager* m = manager();
    // The folder is looked at on each call, before any dialog is shown.
    switch (m->prepareDelete()) {
    case MindmapPackageManager::FolderState::Missing:
        AlertDialog::showAlert(this, QStringLiteral("Directory Not Found"),
                               QStringLiteral("The mindmaps folder does not exist."), {QStringLiteral("OK")},
                               {})
            ->setObjectName("noFolderDialog");
        break;
    case MindmapPackageManager::FolderState::Empty:
        break; // the status says "No files to delete."
    case MindmapPackageManager::FolderState::HasEntries:
        // The base class is named explicitly; a plain call would enter this override again without
        // end.
        DataFileManagerPage::confirmDelete(); // "Delete Files": "Delete" deletes every file of the folder
        break;
    }
}

} // namespace tolvanex
