// The calculator's road on screen: menus, the selection page, the all-syrups calculator and the age
// selector, in a real window over the bundled sample data.

#include "core/common/favouritesfile.h"
#include "core/dose/selecteddrugstate.h"
#include "testenv.h"
#include "ui/calc/agetoweightselector.h"
#include "ui/calc/calcmenus.h"
#include "ui/calc/drugselectionpage.h"
#include "ui/calc/singledrugcalculatorpage.h"
#include "ui/common/favouritesdialog.h"
#include "ui/common/toggleswitch.h"
#include "ui/kit/snackbar.h"
#include "ui/shell/featurecard.h"
#include "ui/shell/glowingiconbutton.h"
#include "uitesthelpers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace tolvanex;

class TestCalcPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void menuColumns();
    void categoryTileSetsTheCategory();
    void mainMenuOpensInItsNavigator();
    void selectionWritesAndOpens();
    void selectionLoadFailure();
    void favouritesOpenOnTheRootNavigator();
    void doseOnScreen();
    void rangeEntryAsksForAge();
    void ageSelectorNeedsAnAge();

private:
    std::unique_ptr<TestEnv> _env;
    TestWindow _w;
};

namespace {

AgeSelectorDialog* openSelector(QWidget* any) {
    const auto dialogs = ModalOverlay::openDialogs(any);
    return dialogs.isEmpty() ? nullptr : qobject_cast<AgeSelectorDialog*>(dialogs.last());
}

SingleDrugCalculatorPage* openCalculator(TestWindow& w, const char* trade) {
    auto* selection = DrugSelectionPage::create(dose::SelectionPage::AllSyrup);
    w.nav->push(selection);
    if (!QTest::qWaitFor([&] { return selection->loaded(); }))
        return nullptr;
    const Json* record = dose::recordByTradeName(selection->nameList(), QString::fromUtf8(trade));
    if (!record)
        return nullptr;
    selection->choose(*record);
    auto* page = qobject_cast<SingleDrugCalculatorPage*>(w.nav->top());
    if (!page || !QTest::qWaitFor([&] { return page->session().loaded(); }))
        return nullptr;
    return page;
}

void typeWeight(SingleDrugCalculatorPage* page, const QString& text) {
    page->weightField()->clear();
    page->weightField()->setFocus();
    QTest::keyClicks(page->weightField(), text);
}

} // namespace

void TestCalcPages::init() {
    _env = std::make_unique<TestEnv>();
    dose::resetSelectedDrugState();
    _w = makeTestWindow();
}

void TestCalcPages::cleanup() {
    _w = {};
    _env.reset();
}

void TestCalcPages::menuColumns() {
    QCOMPARE(calcMenuColumns(800), 2);
    QCOMPARE(calcMenuColumns(801), 4);
    auto* categories = new ped_calc_route_syrup;
    _w.nav->push(categories);
    _w.window->resize(1200, 780);
    QTRY_COMPARE(categories->grid()->columns(), 3);
    auto* main = new ped_calc_route_main;
    _w.nav->push(main);
    QTRY_COMPARE(main->grid()->columns(), 4);
    QCOMPARE(main->grid()->tiles().size(), 7);
    _w.window->resize(800, 780);
    QTRY_COMPARE(main->grid()->columns(), 2);
}

void TestCalcPages::categoryTileSetsTheCategory() {
    auto* menu = new ped_calc_route_syrup;
    _w.nav->push(menu);
    auto tile = [&](const QString& label) {
        for (QWidget* t : menu->grid()->tiles())
            if (static_cast<QAbstractButton*>(t)->text() == label)
                return static_cast<QAbstractButton*>(t);
        return static_cast<QAbstractButton*>(nullptr);
    };
    tile(QStringLiteral("Vitamins/Minerals  "))->click();
    QCOMPARE(globalCalcNames, QStringLiteral("assets/calc_names/vitamins.json"));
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
    QTRY_COMPARE(inner->depth(), 2);
    QCOMPARE(_w.nav->depth(), 1);
    QCOMPARE(inner->top()->objectName(), QStringLiteral("PediatricDosageCalculatorAllSyrup"));
}

void TestCalcPages::selectionWritesAndOpens() {
    auto* selection = DrugSelectionPage::create(dose::SelectionPage::AllSyrup);
    _w.nav->push(selection);
    QTRY_VERIFY(selection->loaded());
    QTest::keyClicks(selection->searchField(), QStringLiteral("ibupro"));
    QCOMPARE(selection->shownTradeNames(), QStringList{QStringLiteral("Brufen 100")});

    // A vitamin writes its own variables; its calculator is not built yet, so nothing opens.
    const Json* vitamin = dose::recordByTradeName(selection->nameList(), QStringLiteral("Haemojet Syrup"));
    QVERIFY(vitamin);
    selection->choose(*vitamin);
    QCOMPARE(globalDrugName, std::optional<QString>(QStringLiteral("Haemojet Syrup")));
    QVERIFY(!globalAllSyrupDrugName);
    QCOMPARE(_w.nav->top(), selection);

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
    auto* dialog = qobject_cast<FavouritesDialog*>(ModalOverlay::openDialogs(selection).value(0));
    QVERIFY(dialog);
    dialog->activeNamesSwitch()->click();
    QCOMPARE(dialog->list()->item(0)->text(), QStringLiteral("Ibuprofen"));
    QCOMPARE(dialog->list()->item(1)->text(), QStringLiteral("N/A"));
    // A favourite no longer in the list only closes the dialog.
    dialog->list()->itemClicked(dialog->list()->item(1));
    QTRY_VERIFY(ModalOverlay::openDialogs(selection).isEmpty());
    QCOMPARE(_w.nav->depth(), 1);

    selection->openFavourites();
    dialog = qobject_cast<FavouritesDialog*>(ModalOverlay::openDialogs(selection).value(0));
    QVERIFY(dialog);
    dialog->list()->itemClicked(dialog->list()->item(0));
    QTRY_COMPARE(_w.nav->depth(), 2);
    QCOMPARE(inner->depth(), 1);
    QCOMPARE(_w.nav->top()->title(), QStringLiteral("Ibuprofen"));
}

void TestCalcPages::selectionLoadFailure() {
    dose::chooseSyrupCategory(QStringLiteral("assets/calc_names/no such list.json"), false);
    auto* selection = DrugSelectionPage::create(dose::SelectionPage::SyrupCategory);
    _w.nav->push(selection);
    QTRY_VERIFY(!SnackBar::history(selection).isEmpty());
    QVERIFY(SnackBar::history(selection).last().startsWith(QStringLiteral("An error occurred: ")));
    QVERIFY(!selection->loaded());
    QVERIFY(selection->shownTradeNames().isEmpty());
}

void TestCalcPages::doseOnScreen() {
    SingleDrugCalculatorPage* page = openCalculator(_w, "Panadol Baby & Infant");
    QVERIFY(page);
    page->button(QStringLiteral("Dose"))->click();
    QCOMPARE(SnackBar::history(page).last(), QStringLiteral("Error: Please enter a valid patient weight."));
    QCOMPARE(SnackBar::records(page).last().durationMs, 3000);

    typeWeight(page, QStringLiteral("123"));
    QCOMPARE(page->weightField()->text(), QStringLiteral("12"));
    page->button(QStringLiteral("Dose"))->click();
    const QString shown = page->resultLabel()->text();
    QVERIFY2(shown.contains(QStringLiteral("Dose: 5.0 to 7.5 ml, Notes: every 4 to 6 hours")),
             qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("dose: 10.0 ml, notes: once, then the usual dose")));
    QVERIFY(!shown.contains(QStringLiteral("inf")) && !shown.contains(QStringLiteral("nan")));

    page->button(QStringLiteral("Precautions"))->click();
    QVERIFY(page->resultLabel()->text().contains(QStringLiteral("Precautions :")));
}

void TestCalcPages::rangeEntryAsksForAge() {
    SingleDrugCalculatorPage* page = openCalculator(_w, "Zyrtec 5 mg/5 ml");
    QVERIFY(page);
    typeWeight(page, QStringLiteral("15"));
    page->button(QStringLiteral("Dose"))->click();
    AgeSelectorDialog* dialog = openSelector(page);
    QVERIFY(dialog);
    dialog->yearsPicker()->setCurrentIndex(3);
    dialog->accept();
    QTRY_VERIFY(ModalOverlay::openDialogs(page).isEmpty());
    // The typed weight stays; the age picks the span 24:71.
    QCOMPARE(page->weightField()->text(), QStringLiteral("15"));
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
    QTRY_COMPARE(page->weightField()->text(), QStringLiteral("9.8"));
    QCOMPARE(page->ageLabel()->text(), QStringLiteral("Age: 1 yr 1 mo"));
}

void TestCalcPages::ageSelectorNeedsAnAge() {
    std::optional<dose::AgeSelection> got;
    int calls = 0;
    AgeSelectorDialog* dialog = showAgeSelectorDialog(_w.window.get(), [&](const auto& s) {
        got = s;
        ++calls;
    });
    QCOMPARE(dialog->yearsPicker()->itemText(1), QStringLiteral("1 year"));
    QCOMPARE(dialog->monthsPicker()->itemText(2), QStringLiteral("2 months"));
    dialog->accept();
    QCOMPARE(SnackBar::history(_w.window.get()).last(), QStringLiteral("Please select age"));
    QVERIFY(dialog->isOpen());
    QCOMPARE(calls, 0);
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
    QTRY_COMPARE(calls, 2);
    QVERIFY(!got);
}

QTEST_MAIN(TestCalcPages)
#include "tst_calcpages.moc"
