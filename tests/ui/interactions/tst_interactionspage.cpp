// The interaction checker page over the shipped database: what it says before, during and after its
// load, the cards of a check, the drugs bucket a card opens and the match dialogs.

#include "core/interactions/interactionmemory.h"
#include "testservices.h"
#include "ui/interactions/drugsbucketsheet.h"
#include "ui/interactions/interactioncheckerpagepass.h"
#include "ui/interactions/severitystyle.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/snackbar.h"
#include "uitesthelpers.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

using namespace tolvanex;

namespace {

// Rebuilt rows are deleted later; let that happen before looking.
void dropRemoved() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QStringList chipLabels(const QWidget* page) {
    dropRemoved();
    QStringList out;
    for (const QLabel* label : page->findChildren<QLabel*>(QStringLiteral("drugChipLabel")))
        out.append(label->text());
    return out;
}

QList<QLabel*> cardTitles(const QWidget* page) {
    dropRemoved();
    return page->findChildren<QLabel*>(QStringLiteral("interactionTitle"));
}

QString emptyText(const QWidget* page) {
    const auto* label = page->findChild<QLabel*>(QStringLiteral("resultsEmptyText"));
    return label->isHidden() ? QString() : label->text();
}

void click(QWidget* page, const char* name) {
    auto* button = page->findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY2(button, name);
    button->click();
}

} // namespace

class TestInteractionsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void openedEmpty();
    void checkWaitsForTheDatabase();
    void failedLoad();
    void cardsAndBucket();
    void unresolvedDialogAddsTheChosenName();

private:
    InteractionCheckerPagePass* _open(const QStringList& handedOver, const TradeNameToActive& drugs = {});
    TestServices _services;
    TestWindow _window;
};

void TestInteractionsPage::init() {
    interactionMemory() = InteractionMemory();
    _window = makeTestWindow();
}

InteractionCheckerPagePass* TestInteractionsPage::_open(const QStringList& handedOver,
                                                        const TradeNameToActive& drugs) {
    auto* page = new InteractionCheckerPagePass(handedOver, drugs, _services.config());
    _window.nav->push(page);
    return page;
}

void TestInteractionsPage::openedEmpty() {
    auto* page = static_cast<InteractionCheckerPagePass*>(interactionCheckerEntryPage(_services.services()));
    _window.nav->push(page);
    QVERIFY(!page->findChild<QAbstractButton*>(QStringLiteral("showDrugsButton")));
    click(page, "checkInteractionsButton");
    click(page, "clearAllButton");
    QCOMPARE(SnackBar::history(page),
             (QStringList{"Please select at least two drugs to check interactions.", "Nothing to clear"}));
    // The list under the field fills once the field changes, with every name when it is emptied again.
    QSignalSpy loaded(page, &InteractionCheckerPagePass::databaseLoaded);
    QVERIFY(loaded.wait());
    auto* list = page->findChild<QListWidget*>(QStringLiteral("databaseNamesList"));
    QCOMPARE(list->count(), 0);
    auto* search = page->findChild<QLineEdit*>(QStringLiteral("searchDrugField"));
    search->setText(QStringLiteral("warf"));
    QCOMPARE(list->count(), 1);
    search->clear();
    QCOMPARE(list->count(), int(page->checker().database().names().size()));
}

void TestInteractionsPage::checkWaitsForTheDatabase() {
    auto* page = _open({"Warfarin 5mg", "Aspirin 75mg"});
    QCOMPARE(chipLabels(page), (QStringList{"warfarin", "aspirin"}));
    QSignalSpy loaded(page, &InteractionCheckerPagePass::databaseLoaded);
    // Within the first half second the database is not there: the check says so and changes nothing.
    click(page, "checkInteractionsButton");
    QCOMPARE(SnackBar::history(page).last(),
             QStringLiteral("The interaction data is still loading. Check again in a moment."));
    QCOMPARE(chipLabels(page), (QStringList{"warfarin", "aspirin"}));
    QVERIFY(emptyText(page) != QLatin1String("No interactions to display."));
    QVERIFY(page->findChild<QAbstractButton*>(QStringLiteral("unresolvedButton"))->isHidden());

    QVERIFY(loaded.wait());
    QCOMPARE(emptyText(page), QStringLiteral("No interactions to display."));
    click(page, "checkInteractionsButton");
    QCOMPARE(cardTitles(page).size(), 1);
    QVERIFY(emptyText(page).isEmpty());
}

void TestInteractionsPage::failedLoad() {
    auto* page = _open({"warfarin", "aspirin"});
    page->setDatabasePath(QStringLiteral("/nonexistent/drug_interactions.json"));
    QSignalSpy loaded(page, &InteractionCheckerPagePass::databaseLoaded);
    QVERIFY(loaded.wait());
    QVERIFY(SnackBar::history(page).last().startsWith(QStringLiteral("Failed to load data: ")));
    click(page, "checkInteractionsButton");
    QCOMPARE(chipLabels(page), (QStringList{"warfarin", "aspirin"}));
    QVERIFY(page->checker().unresolvedComponents().isEmpty());
    QCOMPARE(emptyText(page), QStringLiteral("The interaction data could not be loaded."));
}

void TestInteractionsPage::cardsAndBucket() {
    const TradeNameToActive drugs{
        {"Marevan", "Warfarin"}, {"Deltacortril", "Prednisolone"}, {"Brufen", "Ibuprofen"}};
    auto* page = _open({"Warfarin", "Prednisolone", "Ibuprofen"}, drugs);
    QSignalSpy loaded(page, &InteractionCheckerPagePass::databaseLoaded);
    QVERIFY(loaded.wait());
    click(page, "checkInteractionsButton");
    const QList<QLabel*> titles = cardTitles(page);
    QVERIFY(titles.size() >= 2);
    // Trade labels stand before the display names.
    QVERIFY(titles.first()->text().contains(QStringLiteral("1. Interaction: ")));
    QVERIFY(titles.first()->text().contains(QStringLiteral("Marevan (")));
    // Tapping a display name opens the bucket with that drug's row framed.
    Q_EMIT titles.first()->linkActivated(QStringLiteral("warfarin"));
    const auto dialogs = ModalOverlay::openDialogs(page);
    QCOMPARE(dialogs.size(), 1);
    auto* sheet = qobject_cast<DrugsBucketSheet*>(dialogs.first());
    QVERIFY(sheet);
    QCOMPARE(sheet->findChildren<QWidget*>(QStringLiteral("bucketRowHighlighted")).size(), 1);
    QCOMPARE(sheet->findChildren<QWidget*>(QStringLiteral("bucketRow")).size(), 2);
    sheet->dismiss();

    // The severity chips: choosing one hides the rest, "All" brings them back.
    const auto chips = page->findChildren<QAbstractButton*>(QStringLiteral("severityChip"));
    QVERIFY(!chips.isEmpty());
    // Each chip takes its severity's look from the theme; none carries colours of its own.
    for (QAbstractButton* chip : chips) {
        QVERIFY(chip->styleSheet().isEmpty());
        QCOMPARE(chip->property("variant").toString(),
                 QString::fromLatin1(severityChipVariant(chip->property("severity").toString())));
    }
    chips.first()->click();
    QCOMPARE(cardTitles(page).size(), int(page->checker().shownResults().size()));
    click(page, "severityChipAll");
    QCOMPARE(cardTitles(page).size(), titles.size());
}

void TestInteractionsPage::unresolvedDialogAddsTheChosenName() {
    auto* page = _open({"warfarin", "zyxoprine"});
    QSignalSpy loaded(page, &InteractionCheckerPagePass::databaseLoaded);
    QVERIFY(loaded.wait());
    click(page, "checkInteractionsButton");
    QCOMPARE(chipLabels(page), QStringList{"warfarin"});
    QVERIFY(page->findChild<QAbstractButton*>(QStringLiteral("unresolvedButton"))->isHidden() == false);
    click(page, "unresolvedButton");
    auto* unresolved = ModalOverlay::openDialogs(page).last();
    click(unresolved, "unresolvedSearchButton");
    // The unresolved dialog has closed; "Select a New Match" lists the most similar names.
    QTRY_COMPARE(ModalOverlay::openDialogs(page).size(), 1);
    auto* select = ModalOverlay::openDialogs(page).first();
    auto* candidates = select->findChild<QListWidget*>(QStringLiteral("matchCandidates"));
    QCOMPARE(candidates->count(), 10);
    auto* search = select->findChild<QLineEdit*>(QStringLiteral("matchSearchField"));
    search->setText(QStringLiteral("aspirin"));
    QCOMPARE(candidates->count(), 0); // not among the ten similar names
    select->findChild<QAbstractButton*>(QStringLiteral("searchAllDrugsSwitch"))->click();
    QVERIFY(search->text().isEmpty());
    search->setText(QStringLiteral("aspirin"));
    QCOMPARE(candidates->count(), 1);
    Q_EMIT candidates->itemClicked(candidates->item(0));
    QCOMPARE(chipLabels(page), (QStringList{"warfarin", "aspirin"}));
    QVERIFY(page->checker().unresolvedComponents().isEmpty());
}

QTEST_MAIN(TestInteractionsPage)
#include "tst_interactionspage.moc"
