#include "ui/mindmaps/updatemindmaps.h"

#include "core/mindmaps/mindmapsmanager.h"
#include "ui/common/datafilemanagerpage.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/icons.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

constexpr int kMindmapManagerGap = 20;

QPushButton* wideButton(const QString& icon, const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(Icons::material(icon), text, parent);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(40);
    return b;
}

} // namespace

UpdateMindmaps::UpdateMindmaps(HttpClient& http, QWidget* parent)
    : Page(parent)
    , _manager(new MindmapPackageManager(http, this)) {
    setObjectName("UpdateMindmaps");
    setTitle(QStringLiteral("Manage Mindmaps"));

    auto* body = new QWidget;
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(16, 16, 16, 16);
    lay->setSpacing(0);

    _status = makeDataFileStatusLabel(body);
    lay->addWidget(_status);

    _bar = makeDataFileProgressBar(body);
    _progress = new QLabel(body);
    _progress->setObjectName("progressText");
    _progress->setAlignment(Qt::AlignCenter);
    _warning = new QLabel(QStringLiteral("Please do not close this page while downloading"), body);
    _warning->setObjectName("downloadWarning");
    _warning->setAlignment(Qt::AlignCenter);
    _warning->setWordWrap(true);
    setVariant(_warning, Variant::error);
    setTextSize(_warning, TextSize::body, QFont::Bold);
    for (QWidget* w :
         {static_cast<QWidget*>(_bar), static_cast<QWidget*>(_progress), static_cast<QWidget*>(_warning)}) {
        lay->addSpacing(kMindmapManagerGap);
        lay->addWidget(w);
    }
    lay->addStretch(1);

    _download = wideButton("download", QStringLiteral("Download"), "downloadButton", body);
    _delete = wideButton("delete", QStringLiteral("Delete Old Files"), "deleteButton", body);
    lay->addWidget(_download);
    lay->addSpacing(kMindmapManagerGap);
    lay->addWidget(_delete);
    SnackBar::keepInSight(_download);
    SnackBar::keepInSight(_delete);
    setBody(body);

    connect(_download, &QPushButton::clicked, this, &UpdateMindmaps::confirmDownload);
    connect(_delete, &QPushButton::clicked, this, &UpdateMindmaps::deleteFilesWithConfirmation);
    connect(_manager, &MindmapPackageManager::changed, this, &UpdateMindmaps::_update);
    connect(_manager, &MindmapPackageManager::replaceConfirmationNeeded, this, &UpdateMindmaps::_askReplace);
    _update();
}

UpdateMindmaps::~UpdateMindmaps() = default;

void UpdateMindmaps::confirmDownload() {
    _manager->confirmDownload();
}

void UpdateMindmaps::_askReplace(const QUrl& url) {
    auto* dialog = AlertDialog::showAlert(
        this, QStringLiteral("Files already exist"),
        QStringLiteral("There are existing files. Do you want to download the new file anyway?"),
        {QStringLiteral("Cancel"), QStringLiteral("Download")},
        [manager = QPointer<MindmapPackageManager>(_manager), url](int choice) {
            if (choice == 1 && manager)
                manager->downloadFile(url);
        });
    dialog->setObjectName("filesExistDialog");
}

void UpdateMindmaps::deleteFilesWithConfirmation() {
    switch (_manager->prepareDelete()) {
    case MindmapPackageManager::FolderState::Missing:
        AlertDialog::showAlert(this, QStringLiteral("Directory Not Found"),
                               QStringLiteral("The mindmaps folder does not exist."), {QStringLiteral("OK")},
                               {})
            ->setObjectName("noFolderDialog");
        break;
    case MindmapPackageManager::FolderState::Empty:
        break; // the status says "No files to delete."
    case MindmapPackageManager::FolderState::HasEntries: {
        auto* dialog = AlertDialog::showAlert(
            this, QStringLiteral("Delete Files"),
            QStringLiteral("Are you sure you want to delete all files in the mindmaps folder?"),
            {QStringLiteral("Cancel"), QStringLiteral("Delete")},
            [manager = QPointer<MindmapPackageManager>(_manager)](int choice) {
                if (choice == 1 && manager)
                    manager->deleteAllFiles();
            });
        dialog->setObjectName("deleteFilesDialog");
        break;
    }
    }
}

void UpdateMindmaps::_update() {
    const MindmapPackageManager& m = *_manager;
    _status->setText(m.statusText());
    const bool downloading = m.isDownloading();
    setDataFileProgress(_bar, m.progress());
    _progress->setText(m.progressText());
    for (QWidget* w :
         {static_cast<QWidget*>(_bar), static_cast<QWidget*>(_progress), static_cast<QWidget*>(_warning)})
        w->setVisible(downloading);
    // While the address is fetched nothing else may start either: a delete would be refused.
    _download->setEnabled(!m.isBusy());
    _delete->setEnabled(!m.isBusy());
}

} // namespace tolvanex
