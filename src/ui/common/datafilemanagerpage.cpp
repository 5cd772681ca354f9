/*
 * Shows one DataFileManager as a page with a status text, a progress bar and buttons to download
 * and delete. Presses call the manager; its changed signal leads back to _update, which reads the
 * manager's state afresh and sets texts, visibility and enabled states. ProgressLines chooses
 * between two layouts of the middle part, and _update has to branch the same way as _buildStatus,
 * because only the layout other than Package has a retry button.
 */
#include "ui/common/datafilemanagerpage.h"

#include "core/common/datafilemanager.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/icons.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

constexpr int kPadding = 16;
constexpr int kManagerGap = 20;
constexpr int kBarSteps = 10000; // the bar's resolution: hundredths of a percent

// The icon in the button's text colour, greyed while the button is disabled.
QIcon buttonIcon(const QString& name) {
    // The colours are painted into the pixmaps here, so an icon made earlier keeps its colours if
    // the theme changes.
    const Theme& theme = Theme::current();
    QIcon icon;
    // Each state gets a pixmap for pixel ratios 1 and 2, so that QIcon can pick a sharp one on a
    // dense screen.
    for (qreal dpr : {1.0, 2.0}) {
        icon.addPixmap(Icons::materialPixmap(name, 20, theme.onPrimary, dpr), QIcon::Normal);
        icon.addPixmap(Icons::materialPixmap(name, 20, theme.secondaryText, dpr), QIcon::Disabled);
    }
    return icon;
}

// The text is taken by value because replace() changes it in place. The doubled "&&" is drawn as a
// single "&".
QPushButton* raisedButton(const QString& icon, QString text, const QString& name, QWidget* parent) {
    // "&" would otherwise mark a shortcut letter: "Check for updates & Download".
    auto* b = new QPushButton(buttonIcon(icon), text.replace(QLatin1Char('&'), QStringLiteral("&&")), parent);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setIconSize(IconSize::compact);
    b->setMinimumHeight(ControlSize::iconButton);
    return b;
}

} // namespace

QLabel* makeDataFileStatusLabel(QWidget* parent) {
    auto* status = new QLabel(parent);
    status->setObjectName("statusText");
    // Plain text, so that a "<" in a status message is shown and not read as markup.
    status->setTextFormat(Qt::PlainText);
    status->setAlignment(Qt::AlignCenter);
    status->setWordWrap(true);
    QFont f = status->font();
    f.setPixelSize(TextSize::bodyLarge);
    status->setFont(f);
    return status;
}

QProgressBar* makeDataFileProgressBar(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName("progressBar");
    bar->setRange(0, kBarSteps);
    bar->setTextVisible(false);
    bar->setFixedHeight(ControlSize::progressBar);
    return bar;
}

// Clamps the fraction to 0 to 1 before scaling it to the bar's steps: 0.25678 becomes 2568, while
// 1.2 becomes 10000 and -0.1 becomes 0.
void setDataFileProgress(QProgressBar* bar, double fraction) {
    bar->setValue(qRound(qBound(0.0, fraction, 1.0) * kBarSteps));
}

DataFileManagerPage::DataFileManagerPage(DataFileManager* manager, QWidget* parent)
    : DataFileManagerPage(manager, ProgressLines::Transfer, parent) {}

DataFileManagerPage::DataFileManagerPage(DataFileManager* manager, ProgressLines lines, QWidget* parent)
    : Page(parent)
    , _manager(manager)
    , _lines(lines) {
    setObjectName("dataFileManagerPage");
    // The page takes over the manager, which must not be null: as a child object it is deleted
    // along with the page.
    _manager->setParent(this);
    setTitle(_manager->texts().title);

    auto* body = new QWidget;
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    // The stretch gives the status part all spare height, which keeps the buttons at the bottom
    // edge.
    lay->addWidget(_buildStatus(), 1);
    lay->addWidget(_buildButtons());
    setBody(body);

    // Connected only after both parts are built, because _update uses their widgets without
    // testing them.
    connect(_manager, &DataFileManager::changed, this, &DataFileManagerPage::_update);
    connect(_manager, &DataFileManager::snackBar, this,
            [this](const QString& text, int ms) { SnackBar::showMessage(this, text, ms); });
    // Sets the first state by hand, since a manager that is already in some state need not send a
    // signal now.
    _update();
}

DataFileManagerPage::~DataFileManagerPage() = default;

QWidget* DataFileManagerPage::_buildStatus() {
    auto* area = new QWidget;
    auto* lay = new QVBoxLayout(area);
    lay->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    lay->setSpacing(0);

    _status = makeDataFileStatusLabel(area);
    lay->addWidget(_status);
    lay->addSpacing(kManagerGap);

    _bar = makeDataFileProgressBar(area);
    lay->addWidget(_bar);
    lay->addSpacing(kManagerGap);

    // Both layouts share these two labels. Package uses _downloading for its progress text and
    // _writing for a fixed warning; the other layout uses them for the downloading and writing
    // texts.
    _downloading = new QLabel(area);
    _writing = new QLabel(area);
    for (QLabel* l : {_downloading, _writing}) {
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignCenter);
    }
    // This branch returns before the retry button is made, so _retry may be touched only in the
    // other layout.
    if (_lines == ProgressLines::Package) {
        _downloading->setObjectName("progressText");
        _writing->setObjectName("downloadWarning");
        // Set once here; _update only shows or hides this warning and must not write the manager's
        // text over it.
        _writing->setText(QStringLiteral("Please do not close this page while downloading"));
        _writing->setWordWrap(true);
        setVariant(_writing, Variant::error);
        setTextSize(_writing, TextSize::body, QFont::Bold);
        lay->addWidget(_downloading);
        lay->addSpacing(kManagerGap);
        lay->addWidget(_writing);
        lay->addStretch(1);
        return area;
    }
    _downloading->setObjectName("downloadingText");
    _writing->setObjectName("writingText");
    lay->addWidget(_downloading);
    lay->addWidget(_writing);
    lay->addSpacing(kManagerGap);

    _retry = raisedButton("refresh", DataFileManager::kRetryText, "retryButton", area);
    _retry->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(_retry, &QPushButton::clicked, this, [this] { _manager->retryDownload(); });
    lay->addWidget(_retry, 0, Qt::AlignHCenter);
    lay->addStretch(1);
    return area;
}

// The captions are read from the manager once, when the page is built; _update later changes only
// whether the buttons are enabled and, for delete, visible.
QWidget* DataFileManagerPage::_buildButtons() {
    const DataFileManagerTexts texts = _manager->texts();
    auto* area = new QWidget;
    auto* lay = new QVBoxLayout(area);
    lay->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    lay->setSpacing(kManagerGap);
    _download = raisedButton("download", texts.downloadButton, "downloadButton", area);
    _delete = raisedButton("delete", texts.deleteButton, "deleteButton", area);
    lay->addWidget(_download);
    lay->addWidget(_delete);
    connect(_download, &QPushButton::clicked, this, [this] { _manager->download(); });
    // Goes through the question in confirmDelete and does not call the manager directly, unlike
    // the download button.
    connect(_delete, &QPushButton::clicked, this, &DataFileManagerPage::confirmDelete);
    SnackBar::keepInSight(area); // a failure's "Error" never hides the buttons that answer it
    return area;
}

void DataFileManagerPage::confirmDelete() {
    const DataFileManagerTexts texts = _manager->texts();
    auto* dialog = AlertDialog::showAlert(this, texts.confirmTitle, texts.confirmQuestion,
                                          {DataFileManager::kCancelText, DataFileManager::kDeleteText},
                                          [manager = QPointer<DataFileManager>(_manager)](int choice) {
                                              // The choice is the index in the button list above:
                                              // 0 is cancel, 1 is delete, and any other value does
                                              // nothing. The guarded pointer covers a manager that
                                              // is gone before the answer comes.
                                              if (choice == 1 && manager)
                                                  manager->deleteFiles();
                                          });
    dialog->setObjectName("deleteConfirmDialog");
    // Index 1 again means the delete button, so a change in the order of the list has to be made
    // here and in the callback too.
    dialog->setDestructiveAction(1);
}

// Works out every state from the manager alone, with nothing remembered from the last call, so it
// can run at any time once the widgets exist.
void DataFileManagerPage::_update() {
    const DataFileManager& m = *_manager;
    _status->setText(m.statusText());
    setDataFileProgress(_bar, m.progress());
    const bool idle = !m.isBusy();
    if (_lines == ProgressLines::Package) {
        _downloading->setText(m.progressText());
        // The casts give the braced list a single element type, without which the loop would not
        // compile. Bar, text and warning appear only while a download runs; in the other layout
        // the bar stays in sight.
        for (QWidget* w : {static_cast<QWidget*>(_bar), static_cast<QWidget*>(_downloading),
                           static_cast<QWidget*>(_writing)})
            w->setVisible(m.isDownloading());
    } else {
        _downloading->setText(m.downloadingText());
        _downloading->setVisible(m.isDownloading());
        _writing->setText(m.writingText());
        _writing->setVisible(m.isWritten());
        // A download that an earlier page started may have stalled: "Retry Download" begins it again.
        _retry->setVisible(m.downloadFailed() || m.canRestart());
        // A restartable download keeps this button enabled even while the manager is busy, when
        // download and delete are both disabled.
        _retry->setEnabled(idle || m.canRestart());
    }
    // From the press of a download button until that action has ended nothing else may start: a
    // second download of the same file, or a delete under a running download.
    _download->setEnabled(idle);
    _delete->setEnabled(idle);
    // Visibility is separate from the enabled state: the button can be in sight but greyed while
    // the manager is busy.
    _delete->setVisible(m.showsDeleteButton());
}

} // namespace tolvanex
