// Screenshots of the program for people to look at: starts the same window as the program, offscreen,
// and writes PNGs of the main page, the open drawer, the theme picker and every named route, in a few
// themes and window sizes, into the build's screenshots folder.

#include "core/base/workerpool.h"
#include "core/dose/selecteddrugstate.h"
#include "core/guides/diseasetreatment.h"
#include "core/guides/prescriptions.h"
#include "core/interactions/interactionmemory.h"
#include "core/storage/paths.h"
#include "core/storage/statefile.h"
#include "screenshots_browser.h"
#include "screenshots_calcforms_a.h"
#include "screenshots_calcforms_b.h"
#include "screenshots_categories.h"
#include "screenshots_customsets.h"
#include "screenshots_drugdetails.h"
#include "screenshots_drugsearch.h"
#include "screenshots_exam.h"
#include "screenshots_guides2.h"
#include "screenshots_mindmapsdict.h"
#include "screenshots_multicalc.h"
#include "screenshots_workspaces.h"
#include "ui/calc/agetoweightselector.h"
#include "ui/calc/calcmenus.h"
#include "ui/calc/drugselectionpage.h"
#include "ui/calc/singledrugcalculatorpage.h"
#include "ui/guides/diseasetreatmentscreen.h"
#include "ui/guides/prescriptionsmanagers.h"
#include "ui/guides/prescriptionspage.h"
#include "ui/interactions/drugsbucketsheet.h"
#include "ui/interactions/interactioncheckerpagepass.h"
#include "ui/kit/glowingiconbutton.h"
#include "ui/kit/icons.h"
#include "ui/kit/modaloverlay.h"
#include "ui/kit/motion.h"
#include "ui/kit/navigator.h"
#include "ui/kit/page.h"
#include "ui/kit/scrollbutton.h"
#include "ui/kit/slideindrawer.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/theme.h"
#include "ui/shell/mainpage.h"
#include "ui/shell/myapp.h"
#include "ui/shell/programservices.h"
#include "ui/shell/themedialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>

using namespace tolvanex;

namespace {

// Lets timers, animations and deferred layouts run until `ready` holds or a second has passed, and what
// the workers still do for the page (a picture tinted and scaled, a file read) end, for at most 5 s.
// Without `ready`, at least as long as a page transition plays (motion is on under a window system), so
// that a picture never catches the page left fading out.
void settle(const std::function<bool()>& ready = {}) {
    // Nothing is returned, so a `ready` that never came true looks the same as one that did. A
    // caller that depends on the condition has to ask again afterwards, as shootGuides does with
    // the page's screen.
    QDeadlineTimer deadline(ready ? 1000 : motion::pageTransitionMs + 100);
    const QDeadlineTimer workers(5000);
    // The two limits are joined by "or": once the first has run out, the loop goes on only while a
    // worker is active and the 5 s are not over.
    while (!deadline.hasExpired() || (workerPool().activeThreadCount() > 0 && !workers.hasExpired())) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        // Asked after a round of events, so even a condition that holds from the start gets one
        // round. It ends the wait at once, also while workers are still busy.
        if (ready && ready())
            break;
        QThread::msleep(5);
    }
    // A last round for events posted since the loop's own, such as what a worker handed over just
    // before it ended.
    QApplication::processEvents();
}

// Settles without a condition before the grab, so callers need no wait of their own for a page or
// dialog they have just opened. The folder must exist already. A failed write is reported and
// returned as false; callers gather it with &=, which still runs the later shots.
bool save(QWidget* window, const QString& folder, const QString& name) {
    settle();
    const QString path = folder + "/" + name + ".png";
    if (!window->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Declared here because shootTheme calls them and they are defined further down.
bool shootControls(const QString& folder, const QString& prefix);
void closeDialogs(QWidget* window);
bool shootCalculator(MyApp* app, const QString& folder, const QString& prefix);
bool shootInteractionChecker(MyApp* app, const QString& folder, const QString& prefix);
bool shootGuides(Services& services, MyApp* app, const QString& folder, const QString& prefix);

// The theme's part of the picture names, also used to tell themes apart: "assets/themes/dark
// coffee.json" gives "dark coffee" without folder and suffix, then "dark-coffee".
QString shortName(const QString& themeFile) {
    QString name = QFileInfo(themeFile).completeBaseName().toLower();
    return name.replace(' ', '-');
}

// Runs one theme through the whole tour with a window of its own. The return value is false if any
// group or picture failed, but a failure does not stop the groups after it; only settings that
// cannot be written end the tour at once.
bool shootTheme(Services& services, const QString& themeFile, const QString& folder, bool allRoutes,
                bool guides) {
    // The theme reaches the window through the settings file alone, so it has to be written before
    // MyApp::start. It replaces whatever an earlier theme's run left in that file.
    if (!statefile::writeJson(Paths::inDocuments("settings.json"), Json{{"theme", themeFile.toStdString()}}))
        return false;
    auto app = MyApp::start(services);
    app->show();
    const QString prefix = shortName(themeFile) + "-";
    // Every group of shots starts from a clean main page: no page, dialog or snack bar of the group
    // before.
    const auto clean = [&app] {
        app->navigator()->popToFirst();
        closeDialogs(app.get());
        SnackBar::clear(app.get());
        settle();
    };
    bool ok = save(app.get(), folder, prefix + "main-500x780");
    clean();
    ok &= shootControls(folder, prefix);
    clean();
    ok &= shootCalculator(app.get(), folder, prefix);
    clean();
    // Both sides go through shortName, so the comparison is by file name and ignores folder and
    // case. The groups with such a condition are taken in the default theme only, or in the
    // default and dark coffee, to keep the other themes' tours short.
    if (shortName(themeFile) == shortName(MyApp::defaultTheme))
        ok &= screenshots::shootInhalerVialInfusionDoses(
            app->navigator(), [&](const QString& name) { return save(app.get(), folder, prefix + name); },
            [](const std::function<bool()>& ready) { settle(ready); });

    clean();
    MainPage* home = app->homePage();
    home->drawer()->open();
    // The drawer's progress runs up to 1 when fully open. The wait gives up after a second, and
    // save then takes the drawer as it stands.
    settle([&] { return home->drawer()->progress() >= 1.0; });
    ok &= save(app.get(), folder, prefix + "drawer-500x780");
    home->drawer()->close();
    // The drawer has to be fully in again before the theme picker opens, or it would show behind
    // the dialog.
    settle([&] { return home->drawer()->progress() <= 0.0; });

    showThemeDialog(home);
    ok &= save(app.get(), folder, prefix + "theme-picker-500x780");
    for (ModalOverlay* dialog : ModalOverlay::openDialogs(app.get()))
        dialog->dismiss();
    settle();

    clean();
    ok &= shootInteractionChecker(app.get(), folder, prefix);
    clean();
    // This group gets the prefix as an argument, and its callback saves the name just as handed
    // in. Groups that get no prefix argument have it added inside their callback instead. Keep the
    // two kinds apart when adding a group.
    ok &= screenshots::shootMindmapsAndDictionaries(
        services, app.get(), app->navigator(),
        [&](QWidget* window, const QString& name) { return save(window, folder, name); }, prefix);

    clean();
    if (shortName(themeFile) == shortName(MyApp::defaultTheme) || shortName(themeFile) == "dark-coffee")
        ok &= screenshots::shootBrowser(
            services, app.get(), app->navigator(),
            [&](QWidget* window, const QString& name) { return save(window, folder, name); }, folder, prefix);

    clean();
    // The only large shot here. The window goes back to 500 x 780 right after it, since the groups
    // that follow use the same window.
    app->resize(1920, 1080);
    ok &= save(app.get(), folder, prefix + "main-1920x1080");
    app->resize(500, 780);
    settle();
    clean();
    if (shortName(themeFile) == shortName(MyApp::defaultTheme) || shortName(themeFile) == "dark-coffee")
        ok &= screenshots::shootDrugCategories(
            services, app.get(), app->navigator(),
            [&](QWidget* window, const QString& name) { return save(window, folder, name); }, prefix);
    clean();
    if (shortName(themeFile) == shortName(MyApp::defaultTheme) || shortName(themeFile) == "dark-coffee")
        ok &= shootExamPages(
            app.get(), [&](const QString& name) { return save(app.get(), folder, prefix + name); },
            [](const std::function<bool()>& ready) { settle(ready); });
    clean();
    if (shortName(themeFile) == shortName(MyApp::defaultTheme))
        ok &= shootCalculatorForms(
            app.get(), [&](const QString& name) { return save(app.get(), folder, prefix + name); },
            [](const std::function<bool()>& ready) { settle(ready); });
    clean();
    if (shortName(themeFile) == shortName(MyApp::defaultTheme) || shortName(themeFile) == "dark-coffee")
        ok &= screenshots::shootDrugSearch(
            services, app.get(), app->navigator(),
            [&](QWidget* window, const QString& name) { return save(window, folder, name); }, prefix);
    clean();
    if (shortName(themeFile) == shortName(MyApp::defaultTheme) || shortName(themeFile) == "dark-coffee")
        ok &= screenshots::shootDrugDetails(
            app.get(), [&](const QString& name) { return save(app.get(), folder, prefix + name); },
            [](const std::function<bool()>& ready) { settle(ready); });
    clean();
    if (shortName(themeFile) == shortName(MyApp::defaultTheme))
        ok &= screenshots::shootCustomSets(
            app.get(), [&](const QString& name) { return save(app.get(), folder, prefix + name); },
            [](const std::function<bool()>& ready) { settle(ready); });
    clean();
    if (shortName(themeFile) == shortName(MyApp::defaultTheme) || shortName(themeFile) == "dark-coffee")
        ok &= shootWorkspaces(
            app.get(), [&](const QString& name) { return save(app.get(), folder, prefix + name); },
            [](const std::function<bool()>& ready) { settle(ready); });
    clean();
    if (shortName(themeFile) == shortName(MyApp::defaultTheme) || shortName(themeFile) == "dark-coffee")
        ok &= shootMultiDrugCalculator(
            app.get(), [&](const QString& name) { return save(app.get(), folder, prefix + name); },
            [](const std::function<bool()>& ready) { settle(ready); });
    if (allRoutes) {
        for (const QString& route : app->navigator()->routeNames()) {
            clean();
            app->navigator()->pushNamed(route);
            // The slashes of a route cannot stay in a file name: "/prescriptions" becomes
            // "route-prescriptions" after the theme's prefix. The copy keeps the route itself
            // unchanged.
            ok &= save(app.get(), folder, prefix + "route" + QString(route).replace('/', '-'));
            app->navigator()->popToFirst();
            settle();
        }
    }
    clean();
    if (guides)
        ok &= shootGuides(services, app.get(), folder, prefix);
    clean();
    if (guides)
        ok &= screenshots::shootConditionsAndLab(
            app.get(), app->navigator(),
            [&](QWidget* w, const QString& name) { return save(w, folder, name); }, prefix);
    return ok;
}

// Dismisses in the order of the list and settles once for all of them. With no dialog open it is
// just a wait.
void closeDialogs(QWidget* window) {
    for (ModalOverlay* dialog : ModalOverlay::openDialogs(window))
        dialog->dismiss();
    settle();
}

// The prescription pages with a condition chosen, a reading dialog and the managers, with the sample
// repository's files in place.
bool shootGuides(Services& services, MyApp* app, const QString& folder, const QString& prefix) {
    app->navigator()->pushNamed(QStringLiteral("/prescriptions"));
    bool ok = save(app, folder, prefix + "presc-menu");
    app->navigator()->popToFirst();
    settle();
    for (const PrescriptionCountry country : {PrescriptionCountry::Egypt, PrescriptionCountry::Saudi}) {
        const QString stored = prescriptionsFilePath(country);
        // QFile::copy neither makes folders nor overwrites a file, so the folder is made and a
        // file from an earlier theme's run removed first.
        QDir().mkpath(QFileInfo(stored).path());
        QFile::remove(stored);
        QFile::copy(QStringLiteral(TOLVANEX_SAMPLE_REPO_DIR "/") + prescriptionFileInfo(country).remotePath,
                    stored);
        const bool saudi = country == PrescriptionCountry::Saudi;
        const QString name = saudi ? QStringLiteral("presc-ksa") : QStringLiteral("presc-egy");
        // The two pages are different classes, and a conditional expression needs one common type:
        // casting one branch to the base lets the other convert to it. The manager pages below do
        // the same.
        PrescriptionsPageBase* page =
            saudi ? static_cast<PrescriptionsPageBase*>(new PrescriptionsPageKSA(services))
                  : new PrescriptionsPage(services);
        app->navigator()->push(page);
        // The page has no screen until its content is there. If none came within the second, the
        // group ends with false, as the steps below call into the screen directly.
        settle([&] { return page->screen() != nullptr; });
        if (!page->screen())
            return false;
        page->screen()->chooseCondition(saudi ? QStringLiteral("Acute tonsillitis")
                                              : QStringLiteral("Acute gastroenteritis"));
        ok &= save(app, folder, prefix + name);
        page->screen()->showInstructions();
        ok &= save(app, folder, prefix + name + "-instructions");
        // The instructions dialog is closed before the page under it is popped, so that it does
        // not appear in the manager's picture.
        closeDialogs(app);
        app->navigator()->popToFirst();
        settle();

        DataFileManagerPage* manager =
            saudi ? static_cast<DataFileManagerPage*>(new PrescriptionsKsaManager(services.network()))
                  : new PrescriptionsEgyManager(services.network());
        app->navigator()->push(manager);
        ok &= save(app, folder, prefix + name + "-manager");
        app->navigator()->popToFirst();
        settle();
    }
    return ok;
}

// The two small controls the calculator pages borrow, as they look in the current theme.
bool shootControls(const QString& folder, const QString& prefix) {
    // The sheet lives on the stack, and the widgets added to its layout become its children, so
    // they are deleted with it. save grabs it before the function returns.
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    sheet.resize(360, 200);
    auto* row = new QHBoxLayout(&sheet);
    row->setContentsMargins(60, 40, 60, 40);
    row->addWidget(new QLabel(QStringLiteral("Weight (kg)")));
    row->addWidget(new CustomGlowingIconButton(Icons::fontAwesome(FaSolid, 0xf77c), {}));
    auto* area = new QScrollArea;
    auto* content = new QWidget;
    // Far taller than the 120 px area, so that there is something to scroll.
    content->setFixedSize(100, 2000);
    area->setWidget(content);
    area->setFixedSize(110, 120);
    row->addWidget(area);
    auto* button = new ScrollButton(area, area);
    button->move(60, 70);
    sheet.show();
    // A scroll bar clamps its value to its range, and the area works that range out when it is
    // laid out. The value is therefore set after show(); before it, 50 could be cut down to 0.
    area->verticalScrollBar()->setValue(50);
    return save(&sheet, folder, prefix + "controls");
}

// The calculator's road: the menu, the syrup selection page, and doses worked out for a span and a
// single dose, and from an age table.
bool shootCalculator(MyApp* app, const QString& folder, const QString& prefix) {
    Navigator* nav = app->navigator();
    nav->pushNamed(QStringLiteral("/pediatric_dosage_calculator"));
    bool ok = save(app, folder, prefix + "calc-menu");
    auto* selection = DrugSelectionPage::create(dose::SelectionPage::AllSyrup);
    nav->push(selection);
    // The name list that doseFor searches is filled by this load, so the wait comes before the
    // first lookup.
    settle([&] { return selection->loaded(); });
    ok &= save(app, folder, prefix + "calc-select-syrup");

    // Works one dose out and takes its picture. It expects the selection page on top of the
    // navigator and, when it gets through, leaves it there for the next call. An unknown trade
    // name gives false, so a drug renamed in the data shows up as a failed run and not as a
    // missing picture.
    auto doseFor = [&](const char* trade, const char* weight, const QString& name) {
        const Json* record = dose::recordByTradeName(selection->nameList(), QString::fromUtf8(trade));
        if (!record)
            return false;
        selection->choose(*record);
        // Choosing a record opens the calculator on top of the selection page. If another kind of
        // page is there, the cast gives null and the call ends without a picture.
        auto* page = qobject_cast<SingleDrugCalculatorPage*>(nav->top());
        if (!page)
            return false;
        settle([&] { return page->session().loaded(); });
        page->weightField()->setText(QString::fromLatin1(weight));
        // QLineEdit sends textEdited only for a user's typing, not for setText, so the signal is
        // sent by hand to make the weight count as typed.
        Q_EMIT page->weightField()->textEdited(page->weightField()->text());
        page->button(QStringLiteral("Dose"))->click();
        settle();
        // A dose table by age asks for the age: 3 years.
        for (ModalOverlay* dialog : ModalOverlay::openDialogs(app)) {
            if (auto* selector = qobject_cast<AgeSelectorDialog*>(dialog)) {
                selector->yearsPicker()->setCurrentIndex(3);
                selector->accept();
            } else {
                dialog->dismiss();
            }
        }
        const bool saved = save(app, folder, prefix + name);
        // Back to the selection page, from which the next call chooses again.
        nav->pop();
        settle();
        return saved;
    };
    // The first and the last call choose the same syrup, at 12 and at 0.04; only their picture
    // names keep one from overwriting the other.
    ok &= doseFor("Panadol Baby & Infant", "12", QStringLiteral("calc-dose-span-and-single"));
    ok &= doseFor("Brufen 100", "9.5", QStringLiteral("calc-dose-age-notes"));
    ok &= doseFor("Zyrtec 5 mg/5 ml", "14", QStringLiteral("calc-dose-by-age"));
    ok &= doseFor("Panadol Baby & Infant", "0.04", QStringLiteral("calc-dose-tiny-weight"));
    nav->popToFirst();
    settle();
    return ok;
}

// Finds the button by object name anywhere below `root`. A missing button is no failure: nothing
// is clicked, and the next picture shows the page unchanged.
void click(QWidget* root, const char* name) {
    if (auto* button = root->findChild<QAbstractButton*>(QString::fromLatin1(name)))
        button->click();
    settle();
}

void dismissDialogs(QWidget* window) {
    // The list is kept in a variable because both reverse iterators have to come from the same
    // list. It is walked from the end to the start, the other way round from closeDialogs.
    const auto dialogs = ModalOverlay::openDialogs(window);
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
        (*it)->dismiss();
    settle();
}

// The interaction checker with a custom drug set handed over: results in every severity, a filter, the
// drugs bucket and each match dialog.
bool shootInteractionChecker(MyApp* app, const QString& folder, const QString& prefix) {
    // The memory is shared by the whole process and the checker runs once per theme, so it is
    // emptied first; each theme then starts from the same state.
    interactionMemory() = InteractionMemory();
    // Strengths stay in the names, Milga carries two ingredients, and Omeprazol and Alfentanyl are
    // not the usual spellings, so the page gets more than plain exact names to match. The
    // unresolved and review dialogs below depend on this mix.
    const TradeNameToActive drugs{{"Marevan", "Warfarin 5mg"},
                                  {"Aspocid", "Aspirin 75mg"},
                                  {"Brufen", "Ibuprofen 400mg"},
                                  {"Zocor", "Simvastatin 20mg"},
                                  {"Klacid", "Clarithromycin 500mg"},
                                  {"Risek", "Omeprazol 20mg"},
                                  {"Milga", "Vitamin B12 + Vitamin B6"},
                                  {"Zyxorin", "Zyxoprine"},
                                  {"Rapifen", "Alfentanyl 500 mcg/ml"},
                                  {"Minophylline", "Aminophylline 225 mg"},
                                  {"Mycostatin", "Nystatin 100,000 IU/ml"}};
    QStringList actives;
    for (const TradeNameEntry& d : drugs)
        actives.append(d.activeName);
    auto* page = new InteractionCheckerPagePass(actives, drugs, app->services().config());
    app->navigator()->push(page);
    bool loaded = false;
    QObject::connect(page, &InteractionCheckerPagePass::databaseLoaded, page, [&loaded] { loaded = true; });
    // If the signal does not come within a second, the shots go on with the page as it is.
    settle([&] { return loaded; });
    bool ok = save(app, folder, prefix + "interactions-handed-over");
    click(page, "checkInteractionsButton");
    ok &= save(app, folder, prefix + "interactions-results");
    // The chips share one object name and are told apart by their "severity" property. The loop
    // stops at the first serious one, so no chip of the list is touched after the click. With no
    // serious result, the picture shows the list unfiltered.
    const auto chips = page->findChildren<QAbstractButton*>(QStringLiteral("severityChip"));
    for (QAbstractButton* chip : chips) {
        if (chip->property("severity").toString() == QLatin1String("serious")) {
            chip->click();
            break;
        }
    }
    settle();
    ok &= save(app, folder, prefix + "interactions-filter-serious");
    // Lifts the serious filter first, so that the search runs over every severity.
    click(page, "severityChipAll");
    if (auto* search = page->findChild<QLineEdit*>(QStringLiteral("searchDrugField")))
        search->setText(QStringLiteral("war"));
    settle();
    ok &= save(app, folder, prefix + "interactions-search");
    click(page, "showDrugsButton");
    ok &= save(app, folder, prefix + "interactions-bucket");
    dismissDialogs(app);
    // The same drugs once more, in a sheet opened directly with a name to highlight. The bucket
    // before it was dismissed so that the two do not lie on top of each other.
    showTransparentDrugModalSheet(page, drugs, QStringLiteral("warfarin"));
    ok &= save(app, folder, prefix + "interactions-bucket-highlight");
    dismissDialogs(app);
    click(page, "unresolvedButton");
    ok &= save(app, folder, prefix + "interactions-unresolved-dialog");
    dismissDialogs(app);
    click(page, "reviewMatchesButton");
    ok &= save(app, folder, prefix + "interactions-review-dialog");
    // The edit button sits inside the review dialog, so each open dialog is searched for it; in
    // one without that button, click only settles.
    for (ModalOverlay* dialog : ModalOverlay::openDialogs(app))
        click(dialog, "reviewEditButton");
    ok &= save(app, folder, prefix + "interactions-select-match-dialog");
    dismissDialogs(app);
    app->navigator()->popToFirst();
    settle();
    return ok;
}

} // namespace

// Takes the pictures of four themes in one process, with one set of services and a new window per
// theme. The exit code is 1 if any picture or step failed, so a build can notice it.
int main(int argc, char** argv) {
    // Qt picks its platform while QApplication is built, so the variable is set before that. A
    // value already set is kept, which lets the same run use a real window system.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads this attribute when the application object is built; set afterwards, it would have
    // no effect.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication qapp(argc, argv);
    const QString folder = QStringLiteral(TOLVANEX_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    // The user's own settings are never touched: the program's folders point into a scratch folder.
    QTemporaryDir scratch;
    // Has to come before the services are built and before the first settings file is written, or
    // they would work with the user's own folders.
    Paths::redirectForTests(scratch.path());

    // No self-updating: nothing goes to the network while the pictures are taken.
    ProgramServices services(ProgramServices::SelfUpdate::Off);
    // The default theme gets both the routes and the guides.
    bool ok = shootTheme(services.services(), MyApp::defaultTheme, folder, true, true);
    for (const char* theme :
         {"assets/themes/emerald.json", "assets/themes/dark coffee.json", "assets/themes/yellow gold.json"})
        // Every route in a light theme (above) and in the dark one, so both looks can be compared.
        ok &= shootTheme(services.services(), QString::fromUtf8(theme), folder,
                         QByteArray(theme).contains("dark"), QByteArray(theme).contains("dark"));
    Paths::redirectForTests(QString());
    return ok ? 0 : 1;
}
