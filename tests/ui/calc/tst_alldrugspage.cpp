// The all-drugs calculator page on screen: its cards over the bundled calculator files, "Calculate " with
// the same doses as the core gives, and one pass at a time over the inputs as they were when pressed.

#include "calctesthelpers.h"
#include "core/base/workerpool.h"
#include "core/dose/agetoweight.h"
#include "core/dose/alldrugs.h"
#include "core/dose/amountfields.h"
#include "core/dose/doselimits.h"
#include "core/dose/multidrugfavourites.h"
#include "core/dose/multidrugsuggestionmodel.h"
#include "core/dose/selectionpages.h"
#include "testenv.h"
#include "ui/calc/agetoweightselector.h"
#include "ui/calc/alldrugscalculatorpage.h"
#include "ui/calc/formicon.h"
#include "ui/calc/multidrugcalculatorpage.h"
#include "ui/common/favouritesdialog.h"
#include "ui/interactions/interactioncheckerpagepass.h"
#include "ui/kit/cardlistview.h"
#include "ui/kit/glowingiconbutton.h"
#include "ui/kit/modaloverlay.h"
#include "ui/kit/navigator.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/theme.h"
#include "uitesthelpers.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmapCache>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QToolButton>

using namespace tolvanex;
using namespace tolvanex::dose;

namespace {

QByteArray favouritesText(const QString& file) {
    QFile f(Paths::documents() + QStringLiteral("/favorites/") + file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
}

// The trade name of the first drug of a list that no earlier list names too.
QString ownDrugOf(const Json& all, const char* list) {
    for (const Json& r : all) {
        const QString trade = json::displayText(r["Trade_Name"]);
        if (json::displayText(r["sourceFile"]) == calcNamesPath(list) &&
            json::displayText((*recordByTradeName(all, trade))["sourceFile"]) == calcNamesPath(list))
            return trade;
    }
    return {};
}

// Calls a function whenever the widget paints.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* widget, std::function<void()> painted)
        : _painted(std::move(painted)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            _painted();
        return false;
    }

private:
    std::function<void()> _painted;
};

std::vector<MultiDrug> mixedDrugs() {
    return {drugOf("all syrup names without vitamins.json", 5.0), drugOf("oraldrops.json", std::nullopt),
            MultiDrug{"Nothing", "Nodrugatall", 10.0, calcNamesPath("allvials.json")},
            drugOf("allvials.json", 500.0, "yes"), drugOf("all infusions.json", 40.0, "yes")};
}

} // namespace

class TestAllDrugsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        _env = std::make_unique<TestEnv>();
        _w = makeTestWindow();
    }
    void cleanup() {
        _w = {};
        _env.reset();
    }

    void cardsAndDoses() {
        const auto drugs = mixedDrugs();
        auto* page = open(drugs);
        QCOMPARE(page->cardCount(), int(drugs.size()));
        // A record that fails to load is framed red at once; only cards that take amounts show fields.
        QVERIFY(page->hasError(2));
        QVERIFY(!page->hasError(0));
        QVERIFY(!page->solventField(0) && !page->drugAmountField(0));
        QVERIFY(page->solventField(3) && !page->drugAmountField(3));
        QVERIFY(page->solventField(4) && page->drugAmountField(4));

        QTest::keyClicks(page->weightField(), QStringLiteral("12.55"));
        QTest::keyClicks(page->solventField(3), QStringLiteral("10"));
        QTest::keyClicks(page->solventField(4), QStringLiteral("100"));
        QTest::keyClicks(page->drugAmountField(4), QStringLiteral("2"));
        QSignalSpy finished(page, &PedActualDoseCalculationAllDrugs::passFinished);
        QSignalSpy alerts(page, &PedActualDoseCalculationAllDrugs::dropsAgeAlertShown);
        QTest::mouseClick(page->calculateButton(), Qt::LeftButton);
        QVERIFY(finished.wait());
        QCOMPARE(alerts.count(), 1); // the oral drops, calculated without an age
        // The calculator files were read and deciphered off the page's thread, as it opened and for
        // the pass.
        QVERIFY(page->recordsLoad().readThread() && page->recordsLoad().readThread() != page->thread());
        QVERIFY(page->passLoad().readThread() && page->passLoad().readThread() != page->thread());

        const AllDrugsInputs inputs{12.55, std::nullopt, std::nullopt};
        const CardAmounts amounts[] = {{}, {}, {}, {10, 0}, {100, 2}};
        for (int i = 0; i < page->cardCount(); ++i) {
            const DrugOutcome expected = calculateDrug(drugs[size_t(i)], inputs, amounts[i]);
            QCOMPARE(page->resultText(i), expected.result);
            QCOMPARE(page->hasError(i), expected.hasError);
        }
        QVERIFY(
            page->resultText(2).startsWith(QLatin1String("Error: Exception: Error fetching drug data: ")));
        QCOMPARE(page->information(2, 0), QStringLiteral("Error fetching precautions"));
        QVERIFY(!page->resultText(0).contains(QLatin1String("Error")));

        // A tap takes the red frame off; the next pass sets it again.
        QTest::mouseClick(page->card(2), Qt::LeftButton);
        QVERIFY(!page->hasError(2));
        page->calculateDosageForAllDrugs();
        QVERIFY(finished.wait());
        QVERIFY(page->hasError(2));
    }

    // What is typed in a card's amount field is what is computed, as on the drug's own page: a decimal
    // with up to two places, a comma as the point, leading zeros; a point alone is no amount. The
    // weight takes a comma too.
    void typedAmountsOnACard_data() {
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("vialSolvent");
        QTest::addColumn<QString>("drugAmount");
        QTest::addColumn<QString>("infusionSolvent");
        QTest::addColumn<QString>("vialLine"); // the first line of each card
        QTest::addColumn<QString>("infusionLine");
        const QString dopamine = QStringLiteral(
            "Inotrope: Dose: %1 ml/hr, Notes: 5 to 20 mcg/kg/min (0.3 to 1.2 mg/kg an hour), titrate to "
            "response");
        const QString ceftriaxone = QStringLiteral("Usual dose: Dose: %1 ml, Notes: once daily IV or IM");
        QTest::newRow("decimals") << "10"
                                  << "2.5"
                                  << "0.5"
                                  << "45" << ceftriaxone.arg("2.5 to 3.8") << dopamine.arg("6.83 to 27.30");
        QTest::newRow("commas") << "10"
                                << "2,5"
                                << "0,5"
                                << "45" << ceftriaxone.arg("2.5 to 3.8") << dopamine.arg("6.83 to 27.30");
        QTest::newRow("leading zeros")
            << "10"
            << "05"
            << "00.50"
            << "045" << ceftriaxone.arg("5.0 to 7.5") << dopamine.arg("6.83 to 27.30");
        QTest::newRow("a decimal solvent")
            << "10"
            << "2.55"
            << "5"
            << "45.5" << ceftriaxone.arg("2.6 to 3.8") << dopamine.arg("0.76 to 3.03");
        QTest::newRow("a weight with a comma")
            << "12,5"
            << "5"
            << "5"
            << "45" << ceftriaxone.arg("6.3 to 9.4") << dopamine.arg("0.94 to 3.75");
        QTest::newRow("a point alone")
            << "10"
            << "."
            << "."
            << "45" << QStringLiteral("Error: Please enter a valid solvent amount.")
            << QStringLiteral("Error: Please enter a valid drug amount.");
    }
    void typedAmountsOnACard() {
        QFETCH(QString, weight);
        QFETCH(QString, vialSolvent);
        QFETCH(QString, drugAmount);
        QFETCH(QString, infusionSolvent);
        QFETCH(QString, vialLine);
        QFETCH(QString, infusionLine);
        const QString vial = QStringLiteral("Ceftriaxone");
        const QString infusion = QStringLiteral("Dopamine");
        auto* page = open({MultiDrug{vial, vial, 500.0, calcNamesPath("allvials.json")},
                           MultiDrug{infusion, infusion, 40.0, calcNamesPath("all infusions.json")}});
        QVERIFY(page->solventField(0) && page->solventField(1) && page->drugAmountField(1));
        QTest::keyClicks(page->weightField(), weight);
        QCOMPARE(page->weightField()->text(), weight.replace(QLatin1Char(','), QLatin1Char('.')));
        QTest::keyClicks(page->solventField(0), vialSolvent);
        QTest::keyClicks(page->drugAmountField(1), drugAmount);
        QTest::keyClicks(page->solventField(1), infusionSolvent);
        QCOMPARE(page->solventField(0)->text(), vialSolvent.replace(QLatin1Char(','), QLatin1Char('.')));
        QSignalSpy finished(page, &PedActualDoseCalculationAllDrugs::passFinished);
        page->calculateDosageForAllDrugs();
        QVERIFY(finished.wait());
        QCOMPARE(page->resultText(0).section(QLatin1Char('\n'), 0, 0), vialLine);
        QCOMPARE(page->resultText(1).section(QLatin1Char('\n'), 0, 0), infusionLine);
    }

    // A card shows the amount fields its drug's rule reads, as the drug's own page does: an infusion
    // given undiluted ("is_vial" "no") has neither amount field, and every field shown changes the dose.
    void cardFieldsFollowTheRecord() {
        const MultiDrug undiluted = drugOf("all infusions.json", 10.0, "no");
        const MultiDrug diluted = drugOf("all infusions.json", 40.0, "yes");
        const MultiDrug ampoule = drugOf("allvials.json", 40.0, "no");
        auto* page = open({undiluted, diluted, ampoule});
        QVERIFY(!page->solventField(0) && !page->drugAmountField(0));
        QVERIFY(page->solventField(1) && page->drugAmountField(1));
        QVERIFY(!page->solventField(2) && !page->drugAmountField(2));
        QTest::keyClicks(page->weightField(), QStringLiteral("14"));
        QTest::keyClicks(page->drugAmountField(1), QStringLiteral("5"));
        QSignalSpy finished(page, &PedActualDoseCalculationAllDrugs::passFinished);
        QStringList seen;
        for (const char* solvent : {"10", "99"}) {
            page->solventField(1)->setText(QString::fromLatin1(solvent));
            page->calculateDosageForAllDrugs();
            QVERIFY(finished.wait());
            QVERIFY2(!page->hasError(1), qPrintable(page->resultText(1)));
            seen << page->resultText(1);
        }
        QVERIFY(seen[0] != seen[1]); // the solvent typed is the solvent used
        QVERIFY2(!page->hasError(0), qPrintable(page->resultText(0)));
    }

    // The baby button's weight is the one the field shows, and the one used: 2 years 1 month is
    // 12 + 1/6 kg in the table, 12.17 in the field, never a rounded 12.2 beside a dose for 12.1667.
    void exactWeightFromTheSelector() {
        const MultiDrug dopamine = drugOf("all infusions.json", 40.0, "yes");
        auto* page = open({dopamine});
        page->ageButton()->button()->click();
        const auto dialogs = ModalOverlay::openDialogs(page);
        auto* dialog = dialogs.isEmpty() ? nullptr : qobject_cast<AgeSelectorDialog*>(dialogs.last());
        QVERIFY(dialog);
        dialog->yearsPicker()->setCurrentIndex(2);
        dialog->monthsPicker()->setCurrentIndex(1);
        dialog->accept();
        QTRY_COMPARE(page->weightField()->text(), QStringLiteral("12.17"));
        QCOMPARE(page->yearsField()->text(), QStringLiteral("2"));
        QTest::keyClicks(page->solventField(0), QStringLiteral("45"));
        QTest::keyClicks(page->drugAmountField(0), QStringLiteral("5"));
        QSignalSpy finished(page, &PedActualDoseCalculationAllDrugs::passFinished);
        page->calculateDosageForAllDrugs();
        QVERIFY(finished.wait());
        QCOMPARE(page->resultText(0), calculateDrug(dopamine, {12.17, 2, 1}, {45, 5}).result);
        // A weight typed over it is the typed weight.
        page->weightField()->clear();
        QTest::keyClicks(page->weightField(), QStringLiteral("12.2"));
        page->calculateDosageForAllDrugs();
        QVERIFY(finished.wait());
        QCOMPARE(page->resultText(0), calculateDrug(dopamine, {12.2, 2, 1}, {45, 5}).result);
    }

    // A vial or infusion card with a weight and no amount says which amount is missing, and Enter in any
    // field of the page or of a card calculates every card.
    void missingSecondValueOnACard() {
        const MultiDrug vial = drugOf("allvials.json", 500.0, "yes");
        const MultiDrug infusion = drugOf("all infusions.json", 40.0, "yes");
        auto* page = open({vial, infusion});
        QTest::keyClicks(page->weightField(), QStringLiteral("10"));
        QSignalSpy finished(page, &PedActualDoseCalculationAllDrugs::passFinished);
        const QList<QLineEdit*> fields{page->weightField(),   page->yearsField(),
                                       page->monthsField(),   page->solventField(0),
                                       page->solventField(1), page->drugAmountField(1)};
        for (QLineEdit* field : fields) {
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Return);
            QVERIFY(finished.wait());
            QCOMPARE(page->resultText(0), QStringLiteral("Error: Please enter a valid solvent amount."));
            QCOMPARE(page->resultText(1), QStringLiteral("Error: Please enter a valid solvent amount."));
            QVERIFY(page->hasError(0) && page->hasError(1));
        }
        QTest::keyClicks(page->solventField(1), QStringLiteral("45"));
        QTest::keyClick(page->solventField(1), Qt::Key_Return);
        QVERIFY(finished.wait());
        QCOMPARE(page->resultText(1), QStringLiteral("Error: Please enter a valid drug amount."));
        QTest::keyClicks(page->drugAmountField(1), QStringLiteral("5"));
        QTest::keyClicks(page->solventField(0), QStringLiteral("5"));
        QTest::keyClick(page->drugAmountField(1), Qt::Key_Return);
        QVERIFY(finished.wait());
        QVERIFY2(!page->hasError(0) && !page->hasError(1),
                 qPrintable(page->resultText(0) + page->resultText(1)));
    }

    // Empty age fields are no age: a dose answered by the age asks for it on the card; a typed 0 is an age.
    void emptyAgeIsNoAge() {
        const MultiDrug drops{"Vidrop", "Cholecalciferol", std::nullopt, calcNamesPath("oraldrops.json")};
        auto* page = open({drops});
        QTest::keyClicks(page->weightField(), QStringLiteral("8"));
        QSignalSpy finished(page, &PedActualDoseCalculationAllDrugs::passFinished);
        page->calculateDosageForAllDrugs();
        QVERIFY(finished.wait());
        QVERIFY2(page->resultText(0).contains(missingAgeLine(QStringLiteral("Prevention")).shown()),
                 qPrintable(page->resultText(0)));
        page->yearsField()->setText(QStringLiteral("0"));
        page->calculateDosageForAllDrugs();
        QVERIFY(finished.wait());
        QVERIFY2(!page->resultText(0).contains(QLatin1String("Error")), qPrintable(page->resultText(0)));
    }

    // The bottom bar fits a page narrower than its three buttons: it scrolls sideways, and the page
    // keeps the width it is given.
    // A form picture not tinted yet in the theme's colour is tinted on a worker: the circle shows alone,
    // then, once told, the same circle as one drawn in place.
    void formIconTintedOnAWorker() {
        const Theme saved = Theme::current();
        const auto restore = qScopeGuard([saved] { Theme::setCurrent(saved); });
        Theme fresh = saved;
        fresh.primary = QColor(0x12, 0x34, 0x56); // a colour no picture was tinted with
        Theme::setCurrent(fresh);
        const QString source = calcNamesPath("supp.json");
        const auto centre = [](const QPixmap& p) {
            return p.toImage().pixel(25, 25);
        };
        QObject context;
        bool told = false;
        const QPixmap first = formIconPixmap(source, 50, 1.0, &context, [&told] { told = true; });
        QCOMPARE(centre(first), qRgb(0, 0, 0));
        QTRY_VERIFY(told);
        const QPixmap drawn = formIconPixmap(source, 50, 1.0, &context, [] {});
        QVERIFY(centre(drawn) != qRgb(0, 0, 0));
        QPixmapCache::clear();
        QCOMPARE(formIconPixmap(source, 50, 1.0).toImage(), drawn.toImage()); // drawn again in place
    }

    void multiDrugBottomBarScrolls() {
        Navigator* inner = pushNarrowNavigator(_w, 200);
        auto* page =
            qobject_cast<PediatricDosageCalculatorAll*>(createMultiDrugCalculatorPage(_env->services()));
        QTRY_VERIFY(page->loaded());
        inner->push(page);
        QTRY_VERIFY(page->isVisible());
        QTRY_COMPARE(page->width(), 200);
        QScrollArea* bar = nullptr;
        for (QWidget* w = page->button(QStringLiteral("Favorites")); w && w != page; w = w->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(w))
                bar = scroll;
        }
        QVERIFY(bar);
        QTRY_VERIFY(bar->horizontalScrollBar()->maximum() > 0);
        // At the window's width the bar spans the page and needs no scrolling.
        _w.nav->pop();
        auto* wide =
            qobject_cast<PediatricDosageCalculatorAll*>(createMultiDrugCalculatorPage(_env->services()));
        QTRY_VERIFY(wide->loaded());
        _w.nav->push(wide);
        QTRY_VERIFY(wide->isVisible());
        QWidget* favourites = wide->button(QStringLiteral("Favorites"));
        QTRY_VERIFY(favourites->mapTo(wide, QPoint(favourites->width(), 0)).x() <= wide->width());
    }

    void noWeight() {
        auto* page = open({drugOf("supp.json", std::nullopt), drugOf("inhalers.json", std::nullopt)});
        QTest::keyClicks(page->weightField(), QStringLiteral("."));
        QSignalSpy finished(page, &PedActualDoseCalculationAllDrugs::passFinished);
        page->calculateDosageForAllDrugs();
        QVERIFY(finished.wait());
        for (int i = 0; i < page->cardCount(); ++i) {
            QCOMPARE(page->resultText(i), QString::fromLatin1(kInvalidWeight));
            QVERIFY(page->hasError(i));
            QVERIFY(!page->information(i, 0).isEmpty());
        }
    }

    // A pass reads the inputs as they were when it was pressed; a second press drops the first pass.
    void onePassAtATime() {
        const std::vector<MultiDrug> drugs{drugOf("all syrup names without vitamins.json", 5.0),
                                           drugOf("sachets.json", 3.0)};
        auto* page = open(drugs);
        QSignalSpy finished(page, &PedActualDoseCalculationAllDrugs::passFinished);
        QSignalSpy written(page, &PedActualDoseCalculationAllDrugs::drugCalculated);
        auto resultsFor = [&](double weight) {
            QStringList out;
            for (const MultiDrug& d : drugs)
                out << calculateDrug(d, {weight, 2, 0}, {}).result;
            return out;
        };
        auto shown = [&] {
            QStringList out;
            for (int i = 0; i < page->cardCount(); ++i)
                out << page->resultText(i);
            return out;
        };
        QVERIFY(resultsFor(10) != resultsFor(20));
        page->weightField()->setText(QStringLiteral("10"));
        page->yearsField()->setText(QStringLiteral("2"));
        page->calculateDosageForAllDrugs();
        page->weightField()->setText(QStringLiteral("20")); // typed while the pass runs
        QVERIFY(finished.wait());
        QCOMPARE(shown(), resultsFor(10));

        finished.clear();
        written.clear();
        page->weightField()->setText(QStringLiteral("10"));
        page->calculateDosageForAllDrugs();
        page->weightField()->setText(QStringLiteral("20"));
        page->calculateDosageForAllDrugs();
        QVERIFY(finished.wait());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(written.count(), int(drugs.size())); // no card was written by the dropped pass
        QCOMPARE(shown(), resultsFor(20));

        // A key refused while a pass runs: the cards lose their figures, and the pass's arrive for
        // numbers the user has since left, so none is shown.
        written.clear();
        page->calculateDosageForAllDrugs();
        page->weightField()->setText(QStringLiteral("20e"));
        QCOMPARE(page->weightField()->text(), QStringLiteral("20"));
        QCOMPARE(page->refusal(), QStringLiteral("Write the number out in full (1000, not 1e3)"));
        QCOMPARE(shown(), QStringList(drugs.size(), QString()));
        workerPool().waitForDone(); // the pass is worked out; its delivery waits for the event loop
        QTRY_VERIFY(!page->passLoad().isLoading());
        QCOMPARE(written.count(), 0);
        QCOMPARE(shown(), QStringList(drugs.size(), QString()));
    }

    void emptyList() {
        auto* page = open({});
        QCOMPARE(page->cardCount(), 0);
        QSignalSpy written(page, &PedActualDoseCalculationAllDrugs::drugCalculated);
        page->calculateDosageForAllDrugs();
        QCoreApplication::processEvents();
        QCOMPARE(written.count(), 0);
    }

    void colouring() {
        using dose::DoseLine;
        const QString html = PedActualDoseCalculationAllDrugs::resultHtml(
            {dose::keyedLine(QStringLiteral("Dose"), QStringLiteral("5 ml")),
             DoseLine{QString(), QStringLiteral("2 ml "), QStringLiteral("(for age below 1 yr)")}});
        QVERIFY(html.contains(QLatin1String("#fbc02d\"; font-size:16px;\">Dose:")) ||
                html.contains(QLatin1String("color:#fbc02d; font-size:16px;\">Dose:")));
        QVERIFY(html.contains(QLatin1String("(for age below 1 yr)</span>")));
        QVERIFY(!html.endsWith(QLatin1String("<br></span>")));
        // A rule's closing line breaks leave no empty lines at the foot of the card; inner ones stay.
        const QString closing = PedActualDoseCalculationAllDrugs::resultHtml(
            {dose::keyedLine(QStringLiteral("A"), QStringLiteral("1 ml")), DoseLine{},
             dose::keyedLine(QStringLiteral("B"), QStringLiteral("2 ml")), DoseLine{}, DoseLine{},
             DoseLine{}});
        QCOMPARE(closing.count(QLatin1String("<br>")), 2);
        QVERIFY(closing.endsWith(QLatin1String("2 ml</span>")));
    }

    // The Multi Drug Calculator gathers drugs of several lists and hands them on in the order added.
    void multiDrugCalculator() {
        auto* page =
            qobject_cast<PediatricDosageCalculatorAll*>(createMultiDrugCalculatorPage(_env->services()));
        QTRY_VERIFY(page->loaded());
        _w.nav->push(page);
        // The name lists were read off the UI thread.
        QVERIFY(page->readThread() && page->readThread() != QThread::currentThread());
        page->calculate();
        QCOMPARE(SnackBar::current(page), QString::fromLatin1(kSelectOneDrug));
        const Json& all = page->list().allDrugs();
        QCOMPARE(page->suggestionList()->model()->rowCount(), int(all.size()));
        // One drug of the syrups, one of the sachets, one of the infusions.
        std::vector<int> rows;
        for (const char* list :
             {"sachets.json", "all syrup names without vitamins.json", "all infusions.json"}) {
            for (int i = 0; i < int(all.size()); ++i) {
                if (json::displayText(all[size_t(i)]["sourceFile"]) == calcNamesPath(list)) {
                    rows.push_back(i);
                    break;
                }
            }
        }
        QCOMPARE(int(rows.size()), 3);
        for (int row : rows)
            page->chooseSuggestion(row);
        page->chooseSuggestion(rows[0]);
        QTRY_VERIFY(SnackBar::current(page).endsWith(QLatin1String(" is already added.")));
        QCOMPARE(int(page->list().added().size()), 3);
        page->removeDrug(1);
        page->calculate();
        auto* calc = qobject_cast<PedActualDoseCalculationAllDrugs*>(_w.nav->top());
        QVERIFY(calc);
        QSignalSpy loaded(calc, &PedActualDoseCalculationAllDrugs::drugResultsLoaded);
        QVERIFY(loaded.wait());
        QCOMPARE(calc->cardCount(), 2);
        // The infusion, still in second place.
        QCOMPARE(calc->card(1)->findChild<QLabel*>(QStringLiteral("tradeName"))->text(),
                 json::displayText(all[size_t(rows[2])]["Trade_Name"]));

        _w.nav->pop();
        QTRY_COMPARE(_w.nav->top(), page);
        page->interactions();
        auto* checker = qobject_cast<InteractionCheckerPagePass*>(_w.nav->top());
        QVERIFY(checker);
        QCOMPARE(checker->activeIngredients().size(), 2);
    }

    // The frame that opens the page is out before its suggestions are laid out and painted, even when the
    // name lists were read before it: the rows come in a turn of their own.
    void multiDrugRowsAfterTheOpeningFrame() {
        auto* page =
            qobject_cast<PediatricDosageCalculatorAll*>(createMultiDrugCalculatorPage(_env->services()));
        workerPool().waitForDone(); // the lists are read; their delivery waits for the event loop
        int rowsAtFirstPaint = -1;
        PaintWatch watch(page->suggestionList()->viewport(), [&] {
            if (rowsAtFirstPaint < 0)
                rowsAtFirstPaint = page->suggestions()->rowCount();
        });
        _w.nav->push(page);
        QTRY_VERIFY(page->loaded());
        QCOMPARE(rowsAtFirstPaint, 0);
        QCOMPARE(page->suggestions()->rowCount(), int(page->list().allDrugs().size()));
    }

    // The hearts read all seven form files and change the drug's own; the dialog's "+" adds a favourite.
    void multiDrugFavourites() {
        auto* page =
            qobject_cast<PediatricDosageCalculatorAll*>(createMultiDrugCalculatorPage(_env->services()));
        QTRY_VERIFY(page->loaded());
        _w.nav->push(page);
        // The first heart shown sets up the folder with seven empty files (made one after another on a
        // worker: each is waited for).
        for (const QString& file : multiDrugFavouriteFiles())
            QTRY_COMPARE(favouritesText(file), QByteArray("{}"));
        QCOMPARE(favouritesText("fav_calc_iinjections.json"), QByteArray("missing"));

        const Json& all = page->list().allDrugs();
        const QString sachet = ownDrugOf(all, "sachets.json");
        const QString vitamin = ownDrugOf(all, "vitamins.json");
        QVERIFY(!sachet.isEmpty() && !vitamin.isEmpty());
        // The row of a name once searched for; its heart is tapped where it is painted.
        const auto rowOf = [page](const QString& name) {
            page->searchField()->setText(name);
            const QAbstractItemModel* rows = page->suggestionList()->model();
            for (int row = 0; row < rows->rowCount(); ++row)
                if (rows->index(row, 0).data().toString() == name) {
                    page->suggestionList()->scrollTo(rows->index(row, 0));
                    return row;
                }
            return -1;
        };
        const auto tapHeart = [page](int row) {
            QTest::mouseClick(page->suggestionList()->viewport(), Qt::LeftButton, {},
                              page->heartRect(row).center());
            settleWrites(); // the heart has its answer
        };

        // Marked on the sachets selection page: filled here; a tap removes it from that page's file.
        QFile marked(Paths::documents() + QStringLiteral("/favorites/fav_calc_sachets.json"));
        QVERIFY(marked.open(QIODevice::WriteOnly | QIODevice::Truncate));
        marked.write("{\"" + sachet.toUtf8() + "\":\"" + sachet.toUtf8() + "\"}");
        marked.close();
        int row = rowOf(sachet);
        QVERIFY(row >= 0);
        QTRY_VERIFY(page->heartShowsFavourite(row));
        tapHeart(row);
        QVERIFY(!page->heartShowsFavourite(row));
        QCOMPARE(favouritesText("fav_calc_sachets.json"), QByteArray("{}"));
        QCOMPARE(SnackBar::history(page).last(),
                 QStringLiteral("This item has been removed from your favorites!"));
        QVERIFY(page->list().added().empty()); // a tap on the heart chooses nothing
        tapHeart(row);
        QVERIFY(page->heartShowsFavourite(row));
        // Ctrl+Space on the keyboard's row is a tap on its heart and chooses nothing.
        page->suggestionList()->setFocus(Qt::TabFocusReason);
        page->suggestionList()->setCurrentIndex(page->suggestionList()->model()->index(row, 0));
        QTest::keyClick(page->suggestionList(), Qt::Key_Space, Qt::ControlModifier);
        settleWrites();
        QVERIFY(!page->heartShowsFavourite(row));
        QTest::keyClick(page->suggestionList(), Qt::Key_Space, Qt::ControlModifier);
        settleWrites();
        QVERIFY(page->heartShowsFavourite(row));
        QVERIFY(page->list().added().empty());

        // A vitamin has no file here: the heart says so and nothing is written.
        row = rowOf(vitamin);
        QVERIFY(row >= 0);
        tapHeart(row);
        QCOMPARE(SnackBar::history(page).last(), QString::fromLatin1(kNoFavouriteCategory));
        QVERIFY(!page->heartShowsFavourite(row));
        for (const QString& file : multiDrugFavouriteFiles())
            QVERIFY(!favouritesText(file).contains(vitamin.toUtf8()));
        // A tap on the rest of the row adds the drug.
        QTest::mouseClick(
            page->suggestionList()->viewport(), Qt::LeftButton, {},
            page->suggestionList()->visualRect(page->suggestionList()->model()->index(row, 0)).center());
        QCOMPARE(int(page->list().added().size()), 1);
        page->removeDrug(0);
        // Return, Enter and Space on the keyboard's row add it as that tap does, the heart untouched.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            page->suggestionList()->setFocus(Qt::TabFocusReason);
            page->suggestionList()->setCurrentIndex(page->suggestionList()->model()->index(row, 0));
            QTest::keyClick(page->suggestionList(), key);
            QCOMPARE(int(page->list().added().size()), 1);
            QVERIFY(!page->heartShowsFavourite(row));
            page->removeDrug(0);
        }

        // "+" adds the favourite and keeps the dialog open; a second "+" finds it already added.
        page->button(QStringLiteral("Favorites"))->click();
        const auto dialogs = _w.window->findChildren<FavouritesDialog*>();
        QCOMPARE(dialogs.size(), 1);
        FavouritesDialog* dialog = dialogs[0];
        QCOMPARE(dialog->shownNames(), QStringList{sachet});
        auto* add = dialog->list()->itemWidget(dialog->list()->item(0))->findChild<QToolButton*>("addButton");
        QVERIFY(add);
        add->click();
        QCOMPARE(int(page->list().added().size()), 1);
        QCOMPARE(SnackBar::history(page).last(), sachet + QStringLiteral(" added to the list."));
        add->click();
        QCOMPARE(int(page->list().added().size()), 1);
        const QStringList said = SnackBar::history(page);
        QCOMPARE(said.mid(said.size() - 2), QStringList({sachet + QStringLiteral(" is already added."),
                                                         sachet + QStringLiteral(" added to the list.")}));
        QVERIFY(dialog->isVisible());
        QPointer<FavouritesDialog> closing(dialog);
        dialog->findChild<QPushButton*>("closeButton")->click();
        QTRY_VERIFY(!closing || !closing->isOpen());

        // A form file that holds no object is left alone: the tap says why and the heart stays as it was.
        QVERIFY(marked.open(QIODevice::WriteOnly | QIODevice::Truncate));
        marked.write("not json");
        marked.close();
        row = rowOf(sachet);
        QVERIFY(!page->heartShowsFavourite(row)); // the check stops at that file
        tapHeart(row);
        QVERIFY(SnackBar::history(page).last().startsWith(QLatin1String("Error updating favorites: ")));
        QVERIFY(!page->heartShowsFavourite(row));
        QCOMPARE(favouritesText("fav_calc_sachets.json"), QByteArray("not json"));
    }

    // A heart tapped while the first showing still sets the seven files up, before that work has run or
    // after it ran and before its answer came: the favourite is in its file once, the heart keeps it, and
    // a favourite saved before the page opened shows once the files have been read.
    void heartTappedWhileFilesAreSetUp_data() {
        QTest::addColumn<bool>("setUpRanFirst");
        QTest::newRow("before the set-up runs") << false;
        QTest::newRow("before its answer comes") << true;
    }
    void heartTappedWhileFilesAreSetUp() {
        QFETCH(bool, setUpRanFirst);
        auto* page =
            qobject_cast<PediatricDosageCalculatorAll*>(createMultiDrugCalculatorPage(_env->services()));
        QTRY_VERIFY(page->loaded());
        const QString sachet = ownDrugOf(page->list().allDrugs(), "sachets.json");
        const QString syrup = ownDrugOf(page->list().allDrugs(), "all syrup names without vitamins.json");
        QVERIFY(!syrup.isEmpty());
        const QByteArray saved = "{\"" + syrup.toUtf8() + "\":\"" + syrup.toUtf8() + "\"}";
        QDir().mkpath(Paths::documents() + QStringLiteral("/favorites"));
        QFile before(Paths::documents() + QStringLiteral("/favorites/fav_calc_all_syrup.json"));
        QVERIFY(before.open(QIODevice::WriteOnly));
        before.write(saved);
        before.close();
        const auto rowOf = [page](const QString& name) {
            page->searchField()->setText(name);
            for (int r = 0; r < page->suggestions()->rowCount(); ++r)
                if (page->suggestions()->index(r, 0).data().toString() == name)
                    return r;
            return -1;
        };
        int row = rowOf(sachet);
        QVERIFY(row >= 0);

        // The pool's one thread is held, so whatever the page starts as it shows waits behind it.
        QThreadPool& pool = workerPool();
        pool.waitForDone();
        const int threads = pool.maxThreadCount();
        pool.setMaxThreadCount(1);
        QSemaphore gate;
        pool.start([&gate] { gate.acquire(); });
        const auto restore = qScopeGuard([&] {
            gate.release();
            pool.waitForDone();
            pool.setMaxThreadCount(threads);
        });
        _w.nav->push(page);
        QVERIFY(page->isVisible());
        if (setUpRanFirst) {
            gate.release();
            pool.waitForDone(); // its answer waits for the event loop
        }
        page->toggleHeart(row);
        settleWrites(); // the heart has its answer
        QVERIFY(page->heartShowsFavourite(row));
        if (!setUpRanFirst)
            gate.release();
        QTRY_VERIFY(page->favouritesRead());

        QVERIFY(page->heartShowsFavourite(row));
        const QByteArray name = sachet.toUtf8();
        QCOMPARE(favouritesText("fav_calc_sachets.json"), "{\"" + name + "\":\"" + name + "\"}");
        QCOMPARE(favouritesText("fav_calc_all_syrup.json"), saved);
        for (const QString& file : multiDrugFavouriteFiles())
            if (file != QLatin1String("fav_calc_sachets.json") &&
                file != QLatin1String("fav_calc_all_syrup.json"))
                QCOMPARE(favouritesText(file), QByteArray("{}"));
        QCOMPARE(fetchMultiDrugFavourites(), QStringList({syrup, sachet}));
        row = rowOf(syrup);
        QVERIFY(row >= 0);
        QVERIFY(page->heartShowsFavourite(row));
        row = rowOf(sachet); // a new search reads the files again
        QVERIFY(page->heartShowsFavourite(row));
    }

private:
    PedActualDoseCalculationAllDrugs* open(std::vector<MultiDrug> drugs) {
        auto* page = new PedActualDoseCalculationAllDrugs(std::move(drugs));
        _w.nav->push(page);
        QSignalSpy loaded(page, &PedActualDoseCalculationAllDrugs::drugResultsLoaded);
        if (!page->loaded())
            loaded.wait();
        return page;
    }

    std::unique_ptr<TestEnv> _env;
    TestWindow _w;
};

QTEST_MAIN(TestAllDrugsPage)
#include "tst_alldrugspage.moc"
