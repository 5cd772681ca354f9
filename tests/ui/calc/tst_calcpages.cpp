// The calculator's road on screen: menus, the selection page, the all-syrups calculator and the age
// selector, in a real window over the bundled sample data.

#include "calctesthelpers.h"
#include "core/common/favouritesfile.h"
#include "core/dose/doselimits.h"
#include "core/dose/selecteddrugstate.h"
#include "testenv.h"
#include "ui/calc/agetoweightselector.h"
#include "ui/calc/calcmenus.h"
#include "ui/calc/drugselectionpage.h"
#include "ui/calc/singledrugcalculatorpage.h"
#include "ui/common/favouritesdialog.h"
#include "ui/common/featurecard.h"
#include "ui/common/tilegrid.h"
#include "ui/common/toggleswitch.h"
#include "ui/kit/glowingiconbutton.h"
#include "ui/kit/searchquery.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/theme.h"
#include "uitesthelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QThread>

using namespace tolvanex;

// Each test function, and each row of a data-driven one, gets a new environment and window from
// init(). The tests drive the real widgets, and many results arrive through the event loop, hence
// the QTRY macros that poll until a condition holds.
class TestCalcPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void menuColumns();
    void menuColumnsFollowThePage();
    void glassTileLabels();
    void unreadableFavouritesReportedOnce();
    void resultLabelsAreAmber();
    void weightFieldFollowsTheAgeDoseAskedFor();
    void categoryTileSetsTheCategory();
    void mainMenuOpensInItsNavigator();
    void selectionWritesAndOpens();
    void selectionLoadFailure();
    void selectionReadsOffThePageThread_data();
    void selectionReadsOffThePageThread();
    void calculatorReadsOffThePageThread_data();
    void calculatorReadsOffThePageThread();
    void favouritesOpenOnTheRootNavigator();
    void doseOnScreen();
    void formPages_data();
    void formPages();
    void oralDropsCalculateOnce();
    void rangeEntryAsksForAge();
    void ageSelectorNeedsAnAge();

private:
    std::unique_ptr<TestEnv> _env;
    TestWindow _w;
};

namespace {

// The program's theme and style sheet while it lives (the tests otherwise run without a sheet).
struct ProgramSheet {
    // Initialised before the constructor body runs, so it holds the theme that was current until
    // then.
    Theme before = Theme::current();
    ProgramSheet() { Theme::setCurrent(Theme::fromAsset(QStringLiteral("assets/theme.json")).value()); }
    ~ProgramSheet() {
        // The old theme goes back first and the sheet is emptied after it, so that no sheet set
        // along with a theme outlives this object.
        Theme::setCurrent(before);
        qApp->setStyleSheet(QString());
    }
    // A copy would put the old theme back a second time, at the wrong moment.
    Q_DISABLE_COPY_MOVE(ProgramSheet)
};

AgeSelectorDialog* openSelector(QWidget* any) {
    // The last dialog in the list is the one taken. The result is null when none is open or when
    // it is another kind of dialog, so callers check it before use.
    const auto dialogs = ModalOverlay::openDialogs(any);
    return dialogs.isEmpty() ? nullptr : qobject_cast<AgeSelectorDialog*>(dialogs.last());
}

SingleDrugCalculatorPage* openCalculator(TestWindow& w, const char* trade,
                                         dose::SelectionPage from = dose::SelectionPage::AllSyrup) {
    // Resolves to the helper that takes the selection page second; this overload only supplies the
    // usual page and converts the name.
    return openCalculator(w, from, QString::fromUtf8(trade));
}

void typeWeight(SingleDrugCalculatorPage* page, const QString& text) {
    typeInto(page->weightField(), text);
}

} // namespace

void TestCalcPages::init() {
    _env = std::make_unique<TestEnv>();
    // The selected drug lives in global variables that outlast a window, so a choice made by one
    // test would otherwise reach the next.
    dose::resetSelectedDrugState();
    _w = makeTestWindow();
}

void TestCalcPages::cleanup() {
    // Pages must be gone before the environment they were opened in is taken away.
    _w = {};
    _env.reset();
}

void TestCalcPages::menuColumns() {
    QCOMPARE(tileGridColumns(800), 2);
    // One pixel decides: 800 still gives two columns and 801 gives four.
    QCOMPARE(tileGridColumns(801), 4);
    auto* categories = new ped_calc_route_syrup;
    _w.nav->push(categories);
    _w.window->resize(1200, 780);
    // The categories menu stops at three columns at a width where the main menu has four, so the
    // count depends on the menu as well as on the width. The new size reaches the grid through the
    // event loop, so the count is polled.
    QTRY_COMPARE(categories->grid()->columns(), 3);
    auto* main = new ped_calc_route_main;
    _w.nav->push(main);
    QTRY_COMPARE(main->grid()->columns(), 4);
    QCOMPARE(main->grid()->tiles().size(), 7);
    _w.window->resize(800, 780);
    QTRY_COMPARE(main->grid()->columns(), 2);
}

// In a floating window narrower than the main one the menus count columns from their own width.
void TestCalcPages::menuColumnsFollowThePage() {
    _w.window->resize(1200, 780);
    // The inner navigator is 196 px wide inside a 1200 px window, so a menu that asked the window
    // for its width would wrongly lay out four columns.
    Navigator* inner = pushNarrowNavigator(_w, 196);
    Page* host = _w.nav->top();
    auto* main = new ped_calc_route_main;
    inner->push(main);
    auto* syrups = new ped_calc_route_all_syrup;
    _w.nav->push(new ped_calc_route_main); // the same menu at the window's width beside it
    QTRY_COMPARE(qobject_cast<CalcMenuPage*>(_w.nav->top())->grid()->columns(), 4);
    _w.nav->pop();
    // The comparison menu has to be off the stack before the narrow one is measured again.
    QTRY_COMPARE(_w.nav->top(), host);
    QTRY_COMPARE(main->grid()->columns(), 2);
    // Two tiles of at least 90 px take 180 of the 196 px, which leaves 16 px for gaps and margins.
    QVERIFY(main->grid()->tiles().first()->width() >= 90);
    inner->push(syrups);
    QTRY_COMPARE(syrups->grid()->columns(), 2);
}

// The glass tiles' labels are white, 18 px and bold, whatever the theme's font.
void TestCalcPages::glassTileLabels() {
    // The program's sheet must be alive while the labels are measured, because a font rule in it
    // could override the label's own font.
    const ProgramSheet sheet;
    auto* menu = new ped_calc_route_all_syrup;
    _w.nav->push(menu);
    QTRY_VERIFY(menu->isVisible());
    for (QWidget* tile : menu->grid()->tiles()) {
        auto* label = tile->findChild<QLabel*>();
        QVERIFY(label);
        // A style sheet is applied when a widget is polished; without this, font() could still
        // report the font from before.
        label->ensurePolished();
        QCOMPARE(label->font().pixelSize(), 18);
        QVERIFY(label->font().bold());
    }
}

// A favourites file that holds no object is reported once on the page, not once per row or per letter,
// so a later message does not wait behind a queue of the same one.
void TestCalcPages::unreadableFavouritesReportedOnce() {
    const QString dir = Paths::documents() + QStringLiteral("/favorites");
    QDir().mkpath(dir);
    QFile file(dir + QStringLiteral("/fav_calc_all_syrup.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Valid JSON, but a list where the favourites file has to hold an object. It is written before
    // the page is created, so the page meets it on its first read.
    file.write("[\"Panadol\"]");
    file.close();
    auto* selection = DrugSelectionPage::create(dose::SelectionPage::AllSyrup);
    _w.nav->push(selection);
    QTRY_VERIFY(selection->loaded());
    QTRY_VERIFY(!SnackBar::history(selection).isEmpty());
    // Runs what is still queued, so that a second report waiting behind the first would be counted
    // by the next line.
    QCoreApplication::processEvents();
    QCOMPARE(SnackBar::history(selection).size(), 1);
    // Each letter filters the list anew, which is where a report per letter would come from.
    typeInto(selection->searchField(), QStringLiteral("pa"));
    QCoreApplication::processEvents();
    QCOMPARE(SnackBar::history(selection).size(), 1);
    // A long paste is cut at the one rule's length.
    selection->searchField()->insert(QString(60000, QLatin1Char('a')));
    // insert() puts in all 60000 characters at once, as a paste does, so the limit has to hold in
    // the field and not just per key.
    QCOMPARE(selection->searchField()->text().size(), kMaxSearchQueryLength);
    QVERIFY(SnackBar::history(selection).first().startsWith(QLatin1String("Error: ")));
}

// The entry's label and its ":" are drawn amber, the dose after it white.
void TestCalcPages::resultLabelsAreAmber() {
    // Amber comes from the program's theme, so the colour test needs it in force before the page
    // is built.
    const ProgramSheet sheet;
    SingleDrugCalculatorPage* page = openCalculator(_w, "Panadol Baby & Infant");
    QVERIFY(page);
    typeWeight(page, QStringLiteral("10"));
    page->button(QStringLiteral("Dose"))->click();
    QTRY_VERIFY(page->session().resultText().contains(QLatin1Char(':')));
    // The label is drawn into an image because the colours of rich text can only be judged from
    // the pixels.
    const QImage shot = page->resultLabel()->grab().toImage();
    int amber = 0, white = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The ranges cannot overlap: amber needs blue below 90 and white needs it above 230.
            // Blended pixels at the edges of letters may fall in neither, so a count above 20 is
            // asked of each colour rather than an exact number.
            if (c.red() > 200 && c.green() > 150 && c.green() < 215 && c.blue() < 90)
                ++amber;
            if (c.red() > 230 && c.green() > 230 && c.blue() > 230)
                ++white;
        }
    }
    QVERIFY2(amber > 20 && white > 20,
             qPrintable(QStringLiteral("%1 amber, %2 white").arg(amber).arg(white)));
}

// A weight the baby button estimated from "no age" (0 years, 0 months) is replaced when "Dose" asks
// for the age, and the field shows the weight that was used.
void TestCalcPages::weightFieldFollowsTheAgeDoseAskedFor() {
    SingleDrugCalculatorPage* page = openCalculator(_w, "Zyrtec 5 mg/5 ml");
    QVERIFY(page);
    page->ageButton()->button()->click();
    AgeSelectorDialog* dialog = openSelector(page);
    QVERIFY(dialog);
    // Index 0 is a real choice of zero. It differs from a picker left alone, which
    // ageSelectorNeedsAnAge() shows being turned down.
    dialog->yearsPicker()->setCurrentIndex(0);
    dialog->monthsPicker()->setCurrentIndex(0);
    dialog->accept();
    // Zero years and zero months are estimated at 3.3 kg, a value that must not survive the next
    // step.
    QTRY_COMPARE(page->weightField()->text(), QStringLiteral("3.3"));
    page->button(QStringLiteral("Dose"))->click();
    dialog = openSelector(page);
    QVERIFY(dialog);
    // The index equals the number of years, so this picks two years, estimated at 12.0 kg. The
    // months are left alone.
    dialog->yearsPicker()->setCurrentIndex(2);
    dialog->accept();
    QTRY_COMPARE(page->weightField()->text(), QStringLiteral("12.0"));
    // The text and the number used for the dose are kept apart, so both are checked after the
    // change.
    QCOMPARE(page->session().weight(), 12.0);
}

void TestCalcPages::categoryTileSetsTheCategory() {
    auto* menu = new ped_calc_route_syrup;
    _w.nav->push(menu);
    // Finds a tile by its exact label, so the two blanks at the end of "Vitamins/Minerals  " are
    // part of the name. It returns null when no label matches.
    auto tile = [&](const QString& label) {
        for (QWidget* t : menu->grid()->tiles())
            if (static_cast<QAbstractButton*>(t)->text() == label)
                return static_cast<QAbstractButton*>(t);
        return static_cast<QAbstractButton*>(nullptr);
    };
    tile(QStringLiteral("Vitamins/Minerals  "))->click();
    QCOMPARE(globalCalcNames, QStringLiteral("assets/calc_names/vitamins.json"));
    // The flag is set together with the category. Choosing antibiotics below must empty it again,
    // or an ordinary syrup would be opened with the vitamin setting still on.
    QCOMPARE(globalVitaminsFlag, QStringLiteral("ok"));
    QTRY_VERIFY(qobject_cast<DrugSelectionPage*>(_w.nav->top()));
    _w.nav->pop();
    QTRY_COMPARE(_w.nav->top(), menu);
    tile(QStringLiteral("Antibiotics"))->click();
    QCOMPARE(globalVitaminsFlag, QString());
    auto* selection = qobject_cast<DrugSelectionPage*>(_w.nav->top());
    QVERIFY(selection);
    QTRY_VERIFY(selection->loaded());
    QVERIFY(selection->shownTradeNames().contains(QStringLiteral("Augmentin 457")));
}

void TestCalcPages::mainMenuOpensInItsNavigator() {
    // A menu hosted in a nested navigator (a workspace tab) opens its pages there.
    auto* host = new Page;
    auto* inner = new Navigator;
    host->setBody(inner);
    _w.nav->push(host);
    auto* menu = new ped_calc_route_main;
    inner->push(menu);
    auto* card = qobject_cast<FeatureCard*>(menu->grid()->tiles().first());
    QVERIFY(card);
    QCOMPARE(card->picture(), QStringLiteral("assets/icons/syrup.jfif"));
    QTest::mouseClick(card, Qt::LeftButton);
    // Two pages inside, the menu and the one it opened, while the outer navigator stays at the
    // host alone. A page pushed on the root would have covered the whole window instead of the
    // tab.
    QTRY_COMPARE(inner->depth(), 2);
    QCOMPARE(_w.nav->depth(), 1);
    QCOMPARE(inner->top()->objectName(), QStringLiteral("PediatricDosageCalculatorAllSyrup"));
}

void TestCalcPages::selectionWritesAndOpens() {
    auto* selection = DrugSelectionPage::create(dose::SelectionPage::AllSyrup);
    _w.nav->push(selection);
    QTRY_VERIFY(selection->loaded());
    QTest::keyClicks(selection->searchField(), QStringLiteral("ibupro"));
    // The trade name does not contain the typed letters; the match comes from the active name,
    // Ibuprofen, so the search covers both.
    QCOMPARE(selection->shownTradeNames(), QStringList{QStringLiteral("Brufen 100")});

    // A vitamin writes its own variables and opens the vitamin calculator.
    const Json* vitamin = dose::recordByTradeName(selection->nameList(), QStringLiteral("Haemojet Syrup"));
    QVERIFY(vitamin);
    // choose() takes the record itself, so it works although the search text still in the field
    // hides this drug from the shown list.
    selection->choose(*vitamin);
    QCOMPARE(globalDrugName, std::optional<QString>(QStringLiteral("Haemojet Syrup")));
    // The ordinary syrup's variable must stay unset, so that the choice of a vitamin cannot be
    // read as that of a syrup.
    QVERIFY(!globalAllSyrupDrugName);
    QCOMPARE(_w.nav->top()->objectName(), QStringLiteral("ped_actual_dose_calculation_page_vitamins"));
    _w.nav->pop();
    QTRY_COMPARE(_w.nav->top(), selection);

    const Json* syrup = dose::recordByTradeName(selection->nameList(), QStringLiteral("Cetal 250"));
    selection->choose(*syrup);
    auto* page = qobject_cast<SingleDrugCalculatorPage*>(_w.nav->top());
    QVERIFY(page);
    QCOMPARE(page->title(), QStringLiteral("Paracetamol"));
    QCOMPARE(page->session().drug().concentration, std::optional<double>(50.0)); // "conc" written as text
    QTRY_VERIFY(page->session().loaded());
    QVERIFY(page->resultLabel()->text().contains(QStringLiteral("Fever or pain")));
}

void TestCalcPages::favouritesOpenOnTheRootNavigator() {
    // The second favourite is in no name list, so one entry can be opened and the other cannot.
    // Both are stored before the page is built.
    const FavouritesFile file(QStringLiteral("fav_calc_all_syrup.json"));
    QVERIFY(file.add(QStringLiteral("Brufen 100")).ok);
    QVERIFY(file.add(QStringLiteral("Gone Syrup")).ok);
    auto* host = new Page;
    auto* inner = new Navigator;
    host->setBody(inner);
    _w.nav->push(host);
    auto* selection = DrugSelectionPage::create(dose::SelectionPage::AllSyrup);
    inner->push(selection);
    QTRY_VERIFY(selection->loaded());

    selection->openFavourites();
    // value(0) gives null on an empty list, so a dialog that did not open fails the next check
    // instead of reading out of range.
    auto* dialog = qobject_cast<FavouritesDialog*>(ModalOverlay::openDialogs(selection).value(0));
    QVERIFY(dialog);
    // Switches the list from trade names to active names. A favourite without a record has none to
    // show and reads "N/A".
    dialog->activeNamesSwitch()->click();
    QCOMPARE(dialog->list()->item(0)->text(), QStringLiteral("Ibuprofen"));
    QCOMPARE(dialog->list()->item(1)->text(), QStringLiteral("N/A"));
    // A favourite no longer in the list only closes the dialog.
    dialog->list()->itemClicked(dialog->list()->item(1));
    QTRY_VERIFY(ModalOverlay::openDialogs(selection).isEmpty());
    // Still the host alone: the missing favourite must close the dialog without opening a page.
    QCOMPARE(_w.nav->depth(), 1);

    // The first click closed the dialog, so it is opened anew and the pointer replaced.
    selection->openFavourites();
    dialog = qobject_cast<FavouritesDialog*>(ModalOverlay::openDialogs(selection).value(0));
    QVERIFY(dialog);
    dialog->list()->itemClicked(dialog->list()->item(0));
    // The dialog was asked for by a page in the inner navigator, yet the calculator lands on the
    // root: depth 2 outside and still 1 inside.
    QTRY_COMPARE(_w.nav->depth(), 2);
    QCOMPARE(inner->depth(), 1);
    QCOMPARE(_w.nav->top()->title(), QStringLiteral("Ibuprofen"));
}

void TestCalcPages::selectionLoadFailure() {
    // A name list that exists but is no syrup category is refused like a missing one.
    dose::chooseSyrupCategory(QStringLiteral("assets/calc_names/sachets.json"), false);
    auto* selection = DrugSelectionPage::create(dose::SelectionPage::SyrupCategory);
    _w.nav->push(selection);
    QTRY_VERIFY(!SnackBar::history(selection).isEmpty());
    QCOMPARE(SnackBar::history(selection).last(),
             QStringLiteral(
                 "An error occurred: Exception: Invalid globalCalcNames: assets/calc_names/sachets.json"));
    // On this page loaded() stays false after a failure, so a test has to wait for the snack bar
    // and not for loaded().
    QVERIFY(!selection->loaded());
    QVERIFY(selection->shownTradeNames().isEmpty());
}

// The selection page shows at once and reads its files on a worker; a file that is missing or holds
// the wrong kind of document is said in a snack bar and the page stays, listing nothing.
void TestCalcPages::selectionReadsOffThePageThread_data() {
    QTest::addColumn<QByteArray>("nameList");
    QTest::addColumn<QByteArray>("checkedCalcFile"); // empty: none
    QTest::addColumn<QString>("snack");              // the snack bar's start; null: loads
    // The null text marks the row that must load; the test asks isNull(), so an empty but non-null
    // text would count as an expected message.
    QTest::newRow("loads") << QByteArray("oraldrops.json") << QByteArray("calc_oraldrops.json") << QString();
    QTest::newRow("name list missing")
        << QByteArray("no such list.json") << QByteArray()
        << "An error occurred: Cannot read :/assets/calc_names/no such list.json";
    // A calculator file holds an object, which makes it the wrong kind of document for a name
    // list. The last row does the reverse and offers a name list as the calculator file.
    QTest::newRow("name list not a list") << QByteArray("calc_supp.json") << QByteArray()
                                          << "An error occurred: name list must be a JSON list, not object";
    QTest::newRow("calculator file missing")
        << QByteArray("supp.json") << QByteArray("no such file.json")
        << "An error occurred: Cannot read :/assets/calc_names/no such file.json";
    QTest::newRow("calculator file not an object")
        << QByteArray("supp.json") << QByteArray("supp.json")
        << "An error occurred: calculator file must be a JSON object, not array";
}

void TestCalcPages::selectionReadsOffThePageThread() {
    QFETCH(QByteArray, nameList);
    QFETCH(QByteArray, checkedCalcFile);
    QFETCH(QString, snack);
    // A real page's settings with two file names exchanged, so the page under test is an ordinary
    // one but for what it reads.
    dose::SelectionPageSpec spec = dose::selectionPageSpec(dose::SelectionPage::Supp);
    spec.nameList = nameList.constData();
    // Null stands for "no file to check"; a pointer to an empty text would be a file name.
    spec.checkedCalcFile = checkedCalcFile.isEmpty() ? nullptr : checkedCalcFile.constData();
    auto* selection = new DrugSelectionPage(spec);
    _w.nav->push(selection);
    // Asked straight after the push, with no wait, so the search field has to be there before the
    // reading is done.
    QVERIFY(selection->searchField()->isVisible());
    // Waits for either outcome, since a row that fails never reaches loaded().
    QTRY_VERIFY(selection->loaded() || !SnackBar::history(selection).isEmpty());
    QVERIFY(selection->pageLoad().readThread());
    // The load records the thread it read on; it must be another than the one the page lives on,
    // for a failed read as well.
    QVERIFY(selection->pageLoad().readThread() != selection->thread());
    if (snack.isNull()) {
        QVERIFY(SnackBar::history(selection).isEmpty());
        QVERIFY(selection->shownTradeNames().size() > 1);
    } else {
        const QStringList snacks = SnackBar::history(selection);
        QCOMPARE(snacks.size(), 1);
        // Only the start is compared; what follows it is left open.
        QVERIFY2(snacks.first().startsWith(snack), qPrintable(snacks.first()));
        QVERIFY(!selection->loaded());
        QVERIFY(selection->shownTradeNames().isEmpty());
        QVERIFY(selection->searchField()->isVisible());
    }
    _w = {}; // the page points into this function's page settings and name texts: close it first
}

// The calculator page shows at once with its progress indicator and reads the dose record on a worker;
// a record that cannot be found is said in a snack bar and leaves the result box empty.
void TestCalcPages::calculatorReadsOffThePageThread_data() {
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("lookupName");
    QTest::addColumn<QString>("calcNames");
    QTest::addColumn<QString>("snack"); // null: loads
    QTest::newRow("loads") << int(dose::CalcForm::Infusion) << "midazolam" << QString() << QString();
    QTest::newRow("no record") << int(dose::CalcForm::Infusion) << "No Such Drip" << QString()
                               << "An error occurred: No dose record found for No Such Drip";
    // The one row that fills in a category, because this form looks up its record through it. A
    // name list that is no syrup category is refused before the drug is looked for.
    QTest::newRow("no such category")
        << int(dose::CalcForm::SyrupCategory) << "Augmentin"
        << "assets/calc_names/sachets.json"
        << "An error occurred: Exception: Invalid globalCalcNames: assets/calc_names/sachets.json";
}

void TestCalcPages::calculatorReadsOffThePageThread() {
    QFETCH(int, form);
    QFETCH(QString, lookupName);
    QFETCH(QString, calcNames);
    QFETCH(QString, snack);
    // Filled in by hand instead of through the selection page, so the lookup name can be one that
    // no list offers.
    dose::SelectedDrug drug;
    drug.form = dose::CalcForm(form);
    drug.lookupName = drug.tradeName = drug.genericName = lookupName;
    drug.concentration = 5.0;
    drug.calcNames = calcNames;
    auto* page = new SingleDrugCalculatorPage(*dose::doseFormSpec(drug.form), drug);
    _w.nav->push(page);
    QVERIFY(page->weightField()->isVisible());
    // Unlike the selection page, this one counts as loaded after a failed read too: the rows with
    // a message wait here just the same and then find an empty record.
    QTRY_VERIFY(page->session().loaded());
    QVERIFY(page->pageLoad().readThread());
    QVERIFY(page->pageLoad().readThread() != page->thread());
    if (snack.isNull()) {
        QVERIFY(SnackBar::history(page).isEmpty());
        QVERIFY(!page->session().record().empty());
    } else {
        QCOMPARE(SnackBar::history(page), QStringList{snack});
        QVERIFY(page->session().record().empty());
        QCOMPARE(page->session().resultText(), QString());
    }
}

void TestCalcPages::doseOnScreen() {
    SingleDrugCalculatorPage* page = openCalculator(_w, "Panadol Baby & Infant");
    QVERIFY(page);
    page->button(QStringLiteral("Dose"))->click();
    QCOMPARE(SnackBar::history(page).last(), QStringLiteral("Error: Please enter a valid patient weight."));
    // The time on screen belongs to the form: 3000 ms here, against 1000 or 2000 ms for those in
    // formPages().
    QCOMPARE(SnackBar::records(page).last().durationMs, 3000);

    // A third digit is refused where the user looks, and "Dose" shows no figure for 12 meanwhile.
    typeWeight(page, QStringLiteral("123"));
    QCOMPARE(page->weightField()->text(), QStringLiteral("12"));
    QLabel* refusal = page->refusalLine(page->weightField());
    QVERIFY(refusal && refusal->isVisible());
    const QString why = QStringLiteral("Weights take at most two digits before the point (99.99 kg)");
    QCOMPARE(refusal->text(), why);
    page->button(QStringLiteral("Dose"))->click();
    QCOMPARE(SnackBar::history(page).last(), why);
    // The field reads 12, which would give a figure by itself. The standing refusal has to hold it
    // back, because the user typed 123.
    QVERIFY(page->session().resultLines().empty());
    // Backspace takes the refused key back: the line goes, and the field reads 1 until the 2 is typed.
    QTest::keyClick(page->weightField(), Qt::Key_Backspace);
    QCOMPARE(page->weightField()->text(), QStringLiteral("1"));
    QVERIFY(!refusal->isVisible());
    QTest::keyClicks(page->weightField(), QStringLiteral("2"));
    QCOMPARE(page->weightField()->text(), QStringLiteral("12"));
    // The buttons keep their place whatever the box shows: a second click lands on the same button.
    QPushButton* dose = page->button(QStringLiteral("Dose"));
    // Measured from the page's corner, so the position does not change if the window moves.
    const auto where = [&] {
        return dose->mapTo(page, QPoint(0, 0));
    };
    QTRY_VERIFY(dose->isVisible());
    QApplication::processEvents(); // the layout without the refusal line
    const QPoint before = where();
    // Enter in the weight field calculates, as "Dose" does.
    page->weightField()->setFocus();
    QTest::keyClick(page->weightField(), Qt::Key_Return);
    // The new text may alter the layout, which is worked out in the event loop; the position means
    // nothing before that has run.
    QApplication::processEvents();
    QCOMPARE(where(), before);
    const QString shown = page->resultLabel()->text();
    QVERIFY2(shown.contains(QStringLiteral("Dose: 5.0 to 7.5 ml, Notes: every 4 to 6 hours")),
             qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("dose: 10.0 ml, notes: once, then the usual dose")));
    // A division by zero or a missing number would be printed as one of these, so neither may
    // appear in the box.
    QVERIFY(!shown.contains(QStringLiteral("inf")) && !shown.contains(QStringLiteral("nan")));

    page->button(QStringLiteral("Precautions"))->click();
    QVERIFY(page->resultLabel()->text().contains(QStringLiteral("Precautions :")));
    QApplication::processEvents();
    // The precautions replace the doses with text of another length, and the button must still be
    // where it was.
    QCOMPARE(where(), before);
}

// The lines expected are those for 10 kg, the weight formPages() types. The last column is how
// long the form's alert stays, in milliseconds.
void TestCalcPages::formPages_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("trade");
    QTest::addColumn<QString>("pageClass");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("alertMs");

    using S = dose::SelectionPage;
    QTest::newRow("syrup category") << int(S::SyrupCategory) << "assets/calc_names/antibiotics.json"
                                    << "E-Mox 250"
                                    << "ped_actual_dose_calculation_page"
                                    << "Dose: 2.5 to 4.5 ml, Notes: every 12 hours" << 1000;
    // Opened from the same selection page as ordinary syrups; only the drug chosen leads to the
    // vitamin page.
    QTest::newRow("vitamins") << int(S::AllSyrup) << ""
                              << "Haemojet Syrup"
                              << "ped_actual_dose_calculation_page_vitamins"
                              << "dose: 3.0 to 6.0 ml, notes: elemental iron" << 1000;
    QTest::newRow("oral drops") << int(S::OralDrops) << ""
                                << "Adol Drops 100 mg/ml"
                                << "ped_actual_dose_calculation_page_oral_drops"
                                << "Single dose: dose: 1.5 ml, notes: every 6 hours" << 2000;
    // At 10 kg the dose works out at 2.50 to 5.00 sachets and the record's Max is 4, so only the
    // upper end is cut and the line says so.
    QTest::newRow("sachets") << int(S::Sachets) << ""
                             << "Rehydran"
                             << "ped_actual_dose_calculation_page_sachets"
                             << "Rehydration: dose: 2.50 to 4.00 sachets (the dose works out at 2.50 to 5.00 "
                                "sachets; capped at the record's Max of 4), notes: over 4 hours"
                             << 2000;
    // 1.50 is rounded to 2, so a half goes up, and the figure before rounding stays readable in
    // the line.
    QTest::newRow("suppositories")
        << int(S::Supp) << ""
        << "Cetal 100 mg Supp"
        << "ped_actual_dose_calculation_page_supp"
        << "Fever: dose: 2 supp (the dose works out at 1.50 supp; rounded to whole "
           "suppositories), notes: every 6 hours"
        << 2000;
}

void TestCalcPages::formPages() {
    QFETCH(int, from);
    QFETCH(QString, category);
    QFETCH(QString, trade);
    QFETCH(QString, pageClass);
    QFETCH(QString, line);
    QFETCH(int, alertMs);
    if (!category.isEmpty())
        dose::chooseSyrupCategory(category, false);
    SingleDrugCalculatorPage* page =
        openCalculator(_w, trade.toUtf8().constData(), dose::SelectionPage(from));
    QVERIFY(page);
    QCOMPARE(page->objectName(), pageClass);
    // Pressed with no weight, to see the alert and how long it stays.
    page->button(QStringLiteral("Dose"))->click();
    QCOMPARE(SnackBar::records(page).last().text,
             QStringLiteral("Error: Please enter a valid patient weight."));
    QCOMPARE(SnackBar::records(page).last().durationMs, alertMs);

    // The form that calculates once per page has spent its calculation: a fresh page takes over.
    QPushButton* again = page->button(QStringLiteral("New Calculation"));
    // On oral drops even the press without a weight counts as the one calculation, so the button
    // has changed; on the other forms it has not.
    QCOMPARE(again != nullptr, from == int(dose::SelectionPage::OralDrops));
    if (again) {
        again->click();
        // The click put another page in this one's place, so the pointer is fetched again and the
        // record has to load once more.
        page = qobject_cast<SingleDrugCalculatorPage*>(_w.nav->top());
        QVERIFY(page);
        QTRY_VERIFY(page->session().loaded());
    }
    typeWeight(page, QStringLiteral("10"));
    page->button(QStringLiteral("Dose"))->click();
    QVERIFY2(page->session().resultText().contains(line), qPrintable(page->session().resultText()));
}

void TestCalcPages::oralDropsCalculateOnce() {
    SingleDrugCalculatorPage* page = openCalculator(_w, "Vidrop", dose::SelectionPage::OralDrops);
    QVERIFY(page);
    QVERIFY(page->yearsField() && page->monthsField());
    QVERIFY(!page->ageLabel()->isVisible());
    // Kept to tell replacing from pushing: after "New Calculation" the depth must be the same.
    const int depth = _w.nav->depth();
    typeWeight(page, QStringLiteral("9"));

    // Its doses depend on the age: with both fields empty the page asks for it and keeps "Dose".
    page->button(QStringLiteral("Dose"))->click();
    QCOMPARE(SnackBar::history(page).last(), QString::fromLatin1(dose::kMissingAge));
    // A missing age leaves the button as it is, unlike a missing weight, which formPages() shows
    // spending the calculation.
    QVERIFY(page->button(QStringLiteral("Dose")));
    typeInto(page->yearsField(), QStringLiteral("123"));
    // The third digit is refused, as it is in a weight, and the first two stay.
    QCOMPARE(page->yearsField()->text(), QStringLiteral("12"));
    typeInto(page->yearsField(), QStringLiteral("0")); // a typed 0 is an age
    page->button(QStringLiteral("Dose"))->click();
    // An age of 0 picks the entry for the youngest: 2 drops make 400 IU, or 200 IU a drop. The
    // older child below gets 4 drops, which is 800 IU at the same strength.
    QVERIFY2(
        page->session().resultText().contains(QStringLiteral("Prevention: 2 drops (400 IU), Notes: daily")),
        qPrintable(page->session().resultText()));

    // "New Calculation" puts a fresh page for the same drug in this one's place.
    page->button(QStringLiteral("New Calculation"))->click();
    auto* fresh = qobject_cast<SingleDrugCalculatorPage*>(_w.nav->top());
    QVERIFY(fresh && fresh != page);
    // Had the page been pushed, going back would lead to a page whose calculation is already
    // spent.
    QCOMPARE(_w.nav->depth(), depth);
    QCOMPARE(fresh->title(), QStringLiteral("Cholecalciferol"));
    QVERIFY(fresh->weightField()->text().isEmpty() && fresh->yearsField()->text().isEmpty());
    QTRY_VERIFY(fresh->session().loaded());

    // The baby button fills the weight and both age fields.
    fresh->ageButton()->button()->click();
    AgeSelectorDialog* dialog = openSelector(fresh);
    QVERIFY(dialog);
    // One year is estimated at 9.6 kg. The months picker is left alone, and its field then shows
    // "0" instead of staying empty.
    dialog->yearsPicker()->setCurrentIndex(1);
    dialog->accept();
    QTRY_COMPARE(fresh->weightField()->text(), QStringLiteral("9.6"));
    QCOMPARE(fresh->yearsField()->text(), QStringLiteral("1"));
    QCOMPARE(fresh->monthsField()->text(), QStringLiteral("0"));
    fresh->button(QStringLiteral("Dose"))->click();
    QVERIFY(
        fresh->session().resultText().contains(QStringLiteral("Prevention: 4 drops (800 IU), Notes: daily")));
    QVERIFY(fresh->session().resultText().contains(QStringLiteral("Rickets: dose: 15.0 drops")));
}

void TestCalcPages::rangeEntryAsksForAge() {
    SingleDrugCalculatorPage* page = openCalculator(_w, "Zyrtec 5 mg/5 ml");
    QVERIFY(page);
    typeWeight(page, QStringLiteral("15"));
    // The entry's doses go by age, and this page has no age fields, so the press opens the
    // selector before there is a result.
    page->button(QStringLiteral("Dose"))->click();
    AgeSelectorDialog* dialog = openSelector(page);
    QVERIFY(dialog);
    dialog->yearsPicker()->setCurrentIndex(3);
    dialog->accept();
    QTRY_VERIFY(ModalOverlay::openDialogs(page).isEmpty());
    // The typed weight stays; the age picks the span 24:71.
    QCOMPARE(page->weightField()->text(), QStringLiteral("15"));
    // Three years is 36 months, inside 24 to 71. The label keeps the blank after "yr" when there
    // are no months to follow.
    QCOMPARE(page->ageLabel()->text(), QStringLiteral("Age: 3 yr "));
    QVERIFY2(page->resultLabel()->text().contains(QStringLiteral("2.5 to 5 ml once daily")),
             qPrintable(page->resultLabel()->text()));

    // The baby button sets the weight from the age.
    page->ageButton()->button()->click();
    dialog = openSelector(page);
    QVERIFY(dialog);
    dialog->yearsPicker()->setCurrentIndex(1);
    dialog->monthsPicker()->setCurrentIndex(1);
    dialog->accept();
    // One year and one month gives 9.8 kg, which replaces the typed 15. An age given through
    // "Dose" left that weight alone.
    QTRY_COMPARE(page->weightField()->text(), QStringLiteral("9.8"));
    QCOMPARE(page->ageLabel()->text(), QStringLiteral("Age: 1 yr 1 mo"));
}

void TestCalcPages::ageSelectorNeedsAnAge() {
    // Empty means that no age was chosen, which is also what a cancelled dialog hands over.
    std::optional<dose::AgeSelection> got;
    int calls = 0;
    // The callback holds references to these local variables, so it has to have run before the
    // function ends; the waits on "calls" below see to that.
    AgeSelectorDialog* dialog = showAgeSelectorDialog(_w.window.get(), [&](const auto& s) {
        got = s;
        ++calls;
    });
    QCOMPARE(dialog->yearsPicker()->itemText(1), QStringLiteral("1 year"));
    QCOMPARE(dialog->monthsPicker()->itemText(2), QStringLiteral("2 months"));
    // Neither picker has been touched: the dialog must stay open, say why and keep the callback
    // from running.
    dialog->accept();
    QCOMPARE(SnackBar::history(_w.window.get()).last(), QStringLiteral("Please select age"));
    QVERIFY(dialog->isOpen());
    QCOMPARE(calls, 0);
    // One picker is enough. Seven months gives 8.3 kg, and the untouched years count as 0.
    dialog->monthsPicker()->setCurrentIndex(7);
    dialog->accept();
    QTRY_COMPARE(calls, 1);
    QVERIFY(got);
    QCOMPARE(got->weight, 8.3);
    QCOMPARE(got->years, 0);

    AgeSelectorDialog* cancelled = showAgeSelectorDialog(_w.window.get(), [&](const auto& s) {
        got = s;
        ++calls;
    });
    cancelled->dismiss();
    // Cancelling also runs the callback, once, so a caller hears of it. "got" still held the first
    // selection, so finding it empty shows that the empty value was really passed.
    QTRY_COMPARE(calls, 2);
    QVERIFY(!got);
}

QTEST_MAIN(TestCalcPages)
#include "tst_calcpages.moc"
