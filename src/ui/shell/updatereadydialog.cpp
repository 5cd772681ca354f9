/*
 * Puts the update offer on screen and carries out the answer. The dialog opens and control returns
 * at once; its choice callback later leads to an immediate installation or to one scheduled for
 * closing. Both paths first ask the updater for a blocker and report their outcome in a snack bar
 * on the page. Because answers and outcomes arrive later, the page is held through a QPointer, and
 * an outcome that finds it gone shows no message.
 */
#include "ui/shell/updatereadydialog.h"

#include "core/update/updater.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/circularprogressindicator.h"
#include "ui/kit/icons.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

const QString failedText = QStringLiteral("Failed to start installation. Please try again.");

// Plain text keeps a version string from being read as markup. Only the pixel size is set here; a
// caller that wants another weight changes the finished label's font.
QLabel* label(const QString& text, int pixelSize, const QString& objectName, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(objectName);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    l->setFont(f);
    return l;
}

// Expects the version without its "v": "2.1" gives "Update Ready - v2.1". The widget has no parent
// until the dialog takes it as content.
QWidget* offerContent(const QString& version) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Holds the widget to the layout's minimum size, so the wrapped texts are not squeezed.
    column->setSizeConstraint(QLayout::SetMinimumSize);

    // The dialog's title row: the system-update icon in green, a gap of 8 and the title.
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(Spacing::s);
    auto* icon = new QLabel(content);
    icon->setObjectName("updateReadyIcon");
    icon->setPixmap(Icons::materialPixmap(QStringLiteral("system_update"), 24, Named::green));
    titleRow->addWidget(icon);
    QLabel* title = label(QStringLiteral("Update Ready - v%1").arg(version), 20, "updateReadyTitle", content);
    // Starts from the label's own font, so the 20 px set by label() survive the change of weight.
    QFont tf = title->font();
    tf.setWeight(QFont::Medium);
    title->setFont(tf);
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);
    column->addSpacing(Spacing::panel);

    column->addWidget(label(QStringLiteral("A new version (v%1) is ready to install!").arg(version), 16,
                            "updateReadyText", content));
    column->addSpacing(Spacing::snug);
    QLabel* hint =
        label(QStringLiteral("Would you like to install it now? This dialog will appear each time you "
                             "start the app until you decide."),
              14, "updateReadyHint", content);
    QPalette greyText = hint->palette();
    greyText.setColor(QPalette::WindowText, Named::grey600);
    hint->setPalette(greyText);
    column->addWidget(hint);
    return content;
}

void styleRaised(QPushButton* button) {
    button->setFlat(false);
    setVariant(button, Variant::filled);
}

// Has no actions and cannot be dismissed by its barrier, so the caller must close it through the
// returned pointer.
AlertDialog* showStartingInstallation(QWidget* page) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetMinimumSize);
    auto* progress = new CircularProgressIndicator(content);
    progress->setObjectName("installationProgress");
    column->addWidget(progress, 0, Qt::AlignHCenter);
    column->addSpacing(Spacing::l);
    column->addWidget(
        label(QStringLiteral("Preparing update installation..."), 14, "installationText", content));

    auto* dialog = new AlertDialog(page);
    dialog->setObjectName("startingInstallationDialog");
    dialog->setBarrierDismissible(false);
    dialog->setTitle(QStringLiteral("Starting Installation"));
    dialog->setContent(content);
    dialog->open();
    return dialog;
}

void installNow(QPointer<QWidget> page, QPointer<Updater> updater, const QString& fileName,
                const QString& version) {
    // A non-empty text is the reason why no installation can start; it is shown as it stands and
    // the waiting dialog is not opened.
    if (const QString blocker = updater->installBlocker(); !blocker.isEmpty()) {
        SnackBar::showMessage(page, blocker, 5000, Named::red);
        return;
    }
    QPointer<AlertDialog> waiting = showStartingInstallation(page);
    updater->installNow(fileName, version, [page, updater, waiting](bool started) {
        // Closed before the page is checked and on success and failure alike, since the user has
        // no button to close it with.
        if (waiting)
            waiting->done(QVariant());
        if (!page)
            return;
        if (!started) {
            SnackBar::showMessage(page, failedText, SnackBar::defaultDurationMs, Named::red);
            return;
        }
        // The message goes up before the updater is told to exit, so the user learns why the
        // program closes.
        SnackBar::showMessage(page, QStringLiteral("Installation starting... App will close in 3 seconds."),
                              3000, Named::green);
        if (updater)
            updater->exitForInstallation();
    });
}

// The offer promises an installation when the program closes: it is confirmed only once the waiting
// script really runs, and a failure says so.
void installLater(QPointer<QWidget> page, Updater* updater, const QString& fileName) {
    if (const QString blocker = updater->installBlocker(); !blocker.isEmpty()) {
        SnackBar::showMessage(page, blocker, 5000, Named::red);
        return;
    }
    // The updater is not needed in the callback, so only the page is guarded.
    updater->scheduleInstallOnClose(fileName, [page](bool scheduled) {
        if (!page)
            return;
        if (scheduled)
            SnackBar::showMessage(page, QStringLiteral("Update will install when you close the app"));
        else
            SnackBar::showMessage(page, failedText, SnackBar::defaultDurationMs, Named::red);
    });
}

} // namespace

void showUpdateReadyDialog(QWidget* page, Updater* updater, const QString& fileName, const QString& version) {
    if (!page || !updater)
        return;
    auto* dialog = new AlertDialog(page);
    dialog->setObjectName("updateReadyDialog");
    dialog->setBarrierDismissible(false);
    dialog->setContent(offerContent(version));
    // The order fixes the numbers used below: 0 is later, 1 is now, and button(1) is therefore the
    // raised one.
    dialog->setActions({QStringLiteral("Install Later"), QStringLiteral("Install Now")});
    styleRaised(dialog->button(1));
    QPointer<QWidget> guardedPage = page;
    QPointer<Updater> guardedUpdater = updater;
    // File name and version are copied into the callback because the caller's references may be
    // gone by the time of the answer. A choice other than 0 or 1 starts nothing.
    dialog->setChoiceCallback([guardedPage, guardedUpdater, fileName, version](int choice) {
        if (!guardedPage || !guardedUpdater)
            return;
        if (choice == 1)
            installNow(guardedPage, guardedUpdater, fileName, version);
        else if (choice == 0)
            installLater(guardedPage, guardedUpdater, fileName);
    });
    dialog->open();
}

} // namespace tolvanex
