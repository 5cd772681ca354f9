/*
 * Builds the prescription pages on one base that differs by country. Construction fills the app
 * bar and starts a worker read, and the result comes back to _showLoaded, which puts up either the
 * disease screen or an error body. A failed prescriptions file and a failed asset travel
 * separately in Loaded, because the screen can stand without the first but not without the second.
 * The two derived pages add only their country and object name.
 */
#include "ui/guides/prescriptionspage.h"

#include "core/config/services.h"
#include "ui/common/searchhelpdialog.h"
#include "ui/guides/diseasetreatmentscreen.h"
#include "ui/guides/prescriptionsmanagers.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/icons.h"
#include "ui/kit/navigator.h"
#include "ui/kit/snackbar.h"

#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

// where: "" for Egypt, "Saudi " for Saudi Arabia.
SearchHelpContent prescriptionSearchHelp(const QString& where, const QString& featuresHeading) {
    // w goes straight in front of the next word, so it must end in a space or be empty. With
    // "Saudi " the first line reads "• Searches across all Saudi disease names"; with an empty
    // text it reads "• Searches across all disease names".
    const QString w = where;
    SearchHelpContent c;
    c.sections = {
        {QStringLiteral("🔍 General Search (Enabled)"),
         {QStringLiteral("• Searches across all ") + w + QStringLiteral("disease names"),
          QStringLiteral("• Shows results where any part of the disease name matches your search term"),
          QStringLiteral("• Example: Searching \"diabetes\" finds all ") + w +
              QStringLiteral("diseases containing \"diabetes\"")}},
        {QStringLiteral("🎯 Specific Search (Disabled)"),
         {QStringLiteral("• \"Start\" option:"),
          QStringLiteral("    - Finds ") + w +
              QStringLiteral("diseases where the name begins with your search term"),
          QStringLiteral("    - Example: \"Pneu\" finds \"Pneumonia\" but not \"Community Pneumonia\""),
          QStringLiteral("• \"Anywhere\" option:"),
          QStringLiteral("    - Finds ") + w +
              QStringLiteral("diseases containing your term anywhere in the name"),
          QStringLiteral("    - Example: \"Pneu\" finds both \"Pneumonia\" and \"Community Pneumonia\"")}},
        {featuresHeading,
         {QStringLiteral("• Save favorite ") + w + QStringLiteral("prescriptions using the heart icon"),
          QStringLiteral("• Access saved ") + w + QStringLiteral("prescriptions from the Favorites button"),
          QStringLiteral("• View ") + w + QStringLiteral("disease information and treatment instructions"),
          QStringLiteral("• Search images related to selected ") + w + QStringLiteral("diseases")}},
    };
    return c;
}

} // namespace

SearchHelpContent showEgyptSearchHelpContent() {
    return prescriptionSearchHelp(QString(), QStringLiteral("💡 Features:"));
}

SearchHelpContent showSearchHelpContent() {
    return prescriptionSearchHelp(QStringLiteral("Saudi "), QStringLiteral("💡 Saudi Prescription Features:"));
}

// The load starts here, at construction. The file path is worked out now and captured by value, so
// the worker's lambda holds nothing of the page.
PrescriptionsPageBase::PrescriptionsPageBase(Services& services, PrescriptionCountry country, QWidget* parent)
    : Page(parent)
    , _services(services)
    , _country(country) {
    setTitle(QStringLiteral("Prescriptions"));
    auto* manager = new QPushButton(QStringLiteral("Manager"));
    manager->setObjectName("managerButton");
    manager->setCursor(Qt::PointingHandCursor);
    connect(manager, &QPushButton::clicked, this, &PrescriptionsPageBase::openManager);
    addAppBarButton(manager);
    addHelpButton(QStringLiteral("Search Help"), [this] {
        showSearchHelp();
    })->setObjectName("searchHelpButton");
    // The three files are read on a worker; their result arrives once the page stands, so its messages
    // have a window to show in, and a page replaced or closed first shows none of them.
    _load.start(
        PageLoadShows::Spinner,
        [path = prescriptionsFilePath(country)]() -> Result<Loaded> {
            // A prescriptions file that cannot be read does not end the load: its status stays in
            // loaded.file, and the assets are read all the same.
            Loaded loaded{loadPrescriptionsFileAt(path), {}, {}, {}};
            const Result<GuideAssetPtr> instructions = _getInstructions();
            const Result<GuideAssetPtr> info = _getInfo();
            if (instructions && info) {
                loaded.instructions = instructions.value();
                loaded.info = info.value();
            } else {
                // Reached when at least one asset failed. If instructions failed, its error is
                // kept, even when info failed too; otherwise the error is that of info. Both
                // pointers then stay empty, including that of an asset that was read.
                loaded.assetError = (instructions ? info : instructions).error();
            }
            return loaded;
        },
        [this](Loaded loaded) { _showLoaded(std::move(loaded)); },
        [this](const QString& error) { _load.showError(QStringLiteral("Error: ") + error); });
}

PrescriptionsPageBase::~PrescriptionsPageBase() = default;

// Does nothing for a file that was read, so callers need not check first. A missing file gets the
// snack bar and then the dialog as well; any other failure gets the dialog alone.
void PrescriptionsPageBase::_reportLoadFailure(const PrescriptionsLoad& load) {
    if (load.ok())
        return;
    if (load.status == PrescriptionsLoad::Status::Missing)
        SnackBar::showMessage(this, kPrescriptionsFileNotFoundText, kPrescriptionsFileNotFoundMs);
    auto* dialog = AlertDialog::showAlert(this, kErrorTitle, load.dialogText(), {kCloseText});
    dialog->setObjectName("prescriptionsErrorDialog");
}

// Takes its argument by value so that the file's result can be moved on to the delayed report.
void PrescriptionsPageBase::_showLoaded(Loaded loaded) {
    if (!loaded.assetError.isEmpty()) {
        // The file may have failed along with the asset, so it is reported here too. _screen stays
        // null on this path.
        _reportLoadFailure(loaded.file);
        _load.showError(QStringLiteral("Error: ") + loaded.assetError);
        return;
    }
    // Built inside the page, so that its widgets are styled once, where they stay.
    _screen = new DiseaseTreatmentScreen(_country, loaded.file.prescriptions, loaded.instructions,
                                         loaded.info, this);
    setBody(_screen);
    if (loaded.file.ok())
        return;
    // The failure's snack bar and dialog (above the screen) come on a turn of their own: built with the
    // screen, the two made one stretch of the UI thread well over a frame. A timer, not a posted call,
    // so that the window's frame and the timers due meanwhile run in between.
    auto* report = new QTimer(this);
    // The timer must fire once only, since its handler reports the failure and disposes of the
    // timer.
    report->setSingleShot(true);
    // The file is moved last, after the screen has been given the prescriptions and ok() has been
    // asked. The timer is a child of the page, so if the page is destroyed first, the report goes
    // with it.
    connect(report, &QTimer::timeout, this, [this, report, file = std::move(loaded.file)] {
        // deleteLater, not delete: the timer is still emitting, and this lambda, with the file it
        // holds, belongs to the timer's connection and is needed on the next line.
        report->deleteLater();
        _reportLoadFailure(file);
    });
    report->start(0);
}

// Without a navigator around the page the tap has no effect. The manager is created only after
// that check, so none is left without an owner.
void PrescriptionsPageBase::openManager() {
    Navigator* nav = Navigator::of(this);
    if (!nav)
        return;
    if (_country == PrescriptionCountry::Saudi)
        nav->pushReplacement(new PrescriptionsKsaManager(_services.network()));
    else
        nav->pushReplacement(new PrescriptionsEgyManager(_services.network()));
}

void PrescriptionsPageBase::showSearchHelp() {
    SearchHelpDialog::showHelp(this, _country == PrescriptionCountry::Saudi ? showSearchHelpContent()
                                                                            : showEgyptSearchHelpContent());
}

PrescriptionsPage::PrescriptionsPage(Services& services, QWidget* parent)
    : PrescriptionsPageBase(services, PrescriptionCountry::Egypt, parent) {
    setObjectName("PrescriptionsPage");
}

PrescriptionsPage::~PrescriptionsPage() = default;

PrescriptionsPageKSA::PrescriptionsPageKSA(Services& services, QWidget* parent)
    : PrescriptionsPageBase(services, PrescriptionCountry::Saudi, parent) {
    setObjectName("PrescriptionsPageKSA");
}

PrescriptionsPageKSA::~PrescriptionsPageKSA() = default;

} // namespace tolvanex
