// The interaction checker page over the shipped database: what it says before, during and after its
// load, the cards of a check, the drugs bucket a card opens and the match dialogs.

#include "core/interactions/interactionmemory.h"
#include "testservices.h"
#include "ui/interactions/drugsbucketsheet.h"
#include "ui/interactions/interactioncheckerpagepass.h"
#include "ui/interactions/severitystyle.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/theme.h"
#include "uitesthelpers.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace tolvanex;

namespace {

// Rebuilt rows are deleted later; let that happen before looking.
void dropRemoved() {
    // processEvents alone does not carry out deleteLater requests, so they are sent explicitly.
    // The null receiver means the requests of all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Labels come in the order of the page's children, and the tests compare that order too. Without
// dropping removed rows first, chips from before a rebuild would be counted with the new ones.
QStringList chipLabels(const QWidget* page) {
    dropRemoved();
    QStringList out;
    for (const QLabel* label : page->findChildren<QLabel*>(QStringLiteral("drugChipLabel")))
        out.append(label->text());
    return out;
}

// The pointers are good only until the cards are next rebuilt, for example by a severity chip or
// another check.
QList<QLabel*> cardTitles(const QWidget* page) {
    dropRemoved();
    return page->findChildren<QLabel*>(QStringLiteral("interactionTitle"));
}

// A hidden label counts as empty, whatever text it still holds. isHidden is asked because
// isVisible would also be false when merely a parent is not shown.
QString emptyText(const QWidget* page) {
    const auto* label = page->findChild<QLabel*>(QStringLiteral("resultsEmptyText"));
    return label->isHidden() ? QString() : label->text();
}

// Takes a page or a dialog. A missing button fails the test with its name as the message, but
// returns from this helper only, so the caller goes on.
void click(QWidget* page, const char* name) {
    auto* button = page->findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY2(button, name);
    button->click();
}

} // namespace

// Tests open a page, wait for databaseLoaded and then press its buttons by object name. Automatic
// matches are kept in a process-wide memory, so init empties it as well as making a new window.
class TestInteractionsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void openedEmpty();
    void checkWaitsForTheDatabase();
    void failedLoad();
    void cardsAndBucket();
    void unresolvedDialogAddsTheChosenName();
    void unresolvedNamesNearestDatabaseNames();
    void matchButtons();
    void pickingFromTheList();
    void handedOverTextsArePlainText();
    void severityChipsCentred();

private:
    // The map goes from trade name to active ingredient. Left empty, the page has only the
    // handed-over names to show.
    InteractionCheckerPagePass* _open(const QStringList& handedOver, const TradeNameToActive& drugs = {});
    // Declared before the window, so it is destroyed after it and outlives the pages that were
    // given its configuration.
    TestServices _services;
    TestWindow _window;
};

// Runs once, before the first init, so the theme is in place when the first window is made.
void TestInteractionsPage::initTestCase() {
    // The program's look, so that sizes are the ones its style sheet gives.
    Theme::setCurrent(Theme::fromAsset(QStringLiteral(":/assets/theme.json")).value());
}

void TestInteractionsPage::init() {
    // Without this, a match settled in one test would already be known in the next, and
    // matchButtons could not tell a new match from a remembered one.
    interactionMemory() = InteractionMemory();
    // Replaces the last test's window, so its pages and overlays are not found by this one.
    _window = makeTestWindow();
}

// The page is returned as soon as it is pushed, before its database is there. That gap lets
// failedLoad still change the path and lets checkWaitsForTheDatabase press the button early.
InteractionCheckerPagePass* TestInteractionsPage::_open(const QStringList& handedOver,
                                                        const TradeNameToActive& drugs) {
    auto* page = new InteractionCheckerPagePass(handedOver, drugs, _services.config());
    _window.nav->push(page);
    return page;
}

void TestInteractionsPage::openedEmpty() {
    // Goes through the program's own entry function instead of _open, so that function is covered
    // too. It returns a base type, hence the cast.
    auto* page = static_cast<InteractionCheckerPagePass*>(interactionCheckerEntryPage(_services.services()));
    _window.nav->push(page);
    // The button is not created at all when no trade names were handed over; it is not merely
    // hidden.
    QVERIFY(!page->findChild<QAbstractButton*>(QStringLiteral("showDrugsButton")));
    click(page, "checkInteractionsButton");
    click(page, "clearAllButton");
    // Both messages come while the database is still loading, so the count of drugs is checked
    // before the state of the data.
    QCOMPARE(SnackBar::history(page),
             (QStringList{"Please select at least two drugs to check interactions.", "Nothing to clear"}));
    // The list under the field fills once the field changes, with every name when it is emptied again.
    QSignalSpy loaded(page, &InteractionCheckerPagePass::databaseLoaded);
    // wait() counts only a signal that arrives while it waits, so the steps above must be finished
    // before the load is.
    QVERIFY(loaded.wait());
    auto* list = page->findChild<QListWidget*>(QStringLiteral("databaseNamesList"));
    QCOMPARE(list->count(), 0);
    auto* search = page->findChild<QLineEdit*>(QStringLiteral("searchDrugField"));
    search->setText(QStringLiteral("warf"));
    QCOMPARE(list->count(), 1);
    search->clear();
    // The cast is there because QCOMPARE wants both sides to be of one type.
    QCOMPARE(list->count(), int(page->checker().database().names().size()));
}

void TestInteractionsPage::checkWaitsForTheDatabase() {
    auto* page = _open({"Warfarin 5mg", "Aspirin 75mg"});
    // The chips show the names in lower case with the strength dropped: "Warfarin 5mg" becomes
    // "warfarin". This happens before any data is there.
    QCOMPARE(chipLabels(page), (QStringList{"warfarin", "aspirin"}));
    QSignalSpy loaded(page, &InteractionCheckerPagePass::databaseLoaded);
    // Within the first half second the database is not there: the check says so and changes nothing.
    click(page, "checkInteractionsButton");
    QCOMPARE(SnackBar::history(page).last(),
             QStringLiteral("The interaction data is still loading. Check again in a moment."));
    QCOMPARE(chipLabels(page), (QStringList{"warfarin", "aspirin"}));
    // That sentence would be a statement about the drugs, which the page cannot make before it has
    // the data.
    QVERIFY(emptyText(page) != QLatin1String("No interactions to display."));
    // Nothing can be looked up yet, so no name may be reported as unresolved.
    QVERIFY(page->findChild<QAbstractButton*>(QStringLiteral("unresolvedButton"))->isHidden());

    QVERIFY(loaded.wait());
    // The text changes when the load ends, without a check having been made.
    QCOMPARE(emptyText(page), QStringLiteral("No interactions to display."));
    click(page, "checkInteractionsButton");
    // Two drugs make one pair, so one card.
    QCOMPARE(cardTitles(page).size(), 1);
    QVERIFY(emptyText(page).isEmpty());
}

void TestInteractionsPage::failedLoad() {
    auto* page = _open({"warfarin", "aspirin"});
    // Set after the push and still in time, because the load has not read the file yet.
    page->setDatabasePath(QStringLiteral("/nonexistent/drug_interactions.json"));
    QSignalSpy loaded(page, &InteractionCheckerPagePass::databaseLoaded);
    // The signal marks the end of the load, not its success: it comes after a failure too.
    QVERIFY(loaded.wait());
    QVERIFY(SnackBar::history(page).last().startsWith(QStringLiteral("Failed to load data: ")));
    click(page, "checkInteractionsButton");
    // Without data each name would look unknown. The check must therefore leave the chips alone
    // and move nothing to the unresolved names.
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
    // Three drugs make three pairs, and the shipped data has to give cards for at least two of
    // them.
    QVERIFY(titles.size() >= 2);
    // Trade labels stand before the display names.
    QVERIFY(titles.first()->text().contains(QStringLiteral("1. Interaction: ")));
    // The opening bracket shows that the trade name comes first, with the display name following
    // it.
    QVERIFY(titles.first()->text().contains(QStringLiteral("Marevan (")));
    // Tapping a display name opens the bucket with that drug's row framed.
    Q_EMIT titles.first()->linkActivated(QStringLiteral("warfarin"));
    const auto dialogs = ModalOverlay::openDialogs(page);
    QCOMPARE(dialogs.size(), 1);
    auto* sheet = qobject_cast<DrugsBucketSheet*>(dialogs.first());
    QVERIFY(sheet);
    // The bucket has three drugs: one framed row here and two plain rows below.
    QCOMPARE(sheet->findChildren<QWidget*>(QStringLiteral("bucketRowHighlighted")).size(), 1);
    QCOMPARE(sheet->findChildren<QWidget*>(QStringLiteral("bucketRow")).size(), 2);
    sheet->dismiss();

    // The severity chips: choosing one hides the rest, "All" brings them back.
    const auto chips = page->findChildren<QAbstractButton*>(QStringLiteral("severityChip"));
    // An empty list would let the loop below pass without checking anything.
    QVERIFY(!chips.isEmpty());
    // Each chip takes its severity's look from the theme; none carries colours of its own.
    for (QAbstractButton* chip : chips) {
        QVERIFY(chip->styleSheet().isEmpty());
        QCOMPARE(chip->property("variant").toString(),
                 QString::fromLatin1(severityChipVariant(chip->property("severity").toString())));
    }
    // "All" and each severity with its count, in the order the severities first occur.
    QCOMPARE(page->findChild<QAbstractButton*>(QStringLiteral("severityChipAll"))->text(),
             QStringLiteral("All (%1)").arg(titles.size()));
    const auto counts = page->checker().countInteractionsBySeverity();
    // One chip for each severity that occurs; "All" has its own object name and is not in this
    // list.
    QCOMPARE(chips.size(), counts.size());
    for (int i = 0; i < int(chips.size()); ++i)
        QCOMPARE(chips.at(i)->text(),
                 QStringLiteral("%1 (%2)").arg(counts.at(i).first).arg(counts.at(i).second));
    chips.first()->click();
    // The cards on the page must agree with the results the checker has left after its filter.
    QCOMPARE(cardTitles(page).size(), int(page->checker().shownResults().size()));
    click(page, "severityChipAll");
    // Only the size of the old list is used here, since the labels in it may have been deleted
    // with the rebuilt cards.
    QCOMPARE(cardTitles(page).size(), titles.size());
}

void TestInteractionsPage::unresolvedDialogAddsTheChosenName() {
    // The second name is not in the database, so the check can resolve just the first.
    auto* page = _open({"warfarin", "zyxoprine"});
    QSignalSpy loaded(page, &InteractionCheckerPagePass::databaseLoaded);
    QVERIFY(loaded.wait());
    click(page, "checkInteractionsButton");
    // The check takes an unresolved name out of the chips and keeps it aside for the dialog.
    QCOMPARE(chipLabels(page), QStringList{"warfarin"});
    QVERIFY(page->findChild<QAbstractButton*>(QStringLiteral("unresolvedButton"))->isHidden() == false);
    click(page, "unresolvedButton");
    auto* unresolved = ModalOverlay::openDialogs(page).last();
    click(unresolved, "unresolvedSearchButton");
    // The unresolved dialog has closed; "Select a New Match" lists the most similar names.
    QTRY_COMPARE(ModalOverlay::openDialogs(page).size(), 1);
    // Fetched afresh, because the unresolved dialog has been replaced by another one.
    auto* select = ModalOverlay::openDialogs(page).first();
    auto* candidates = select->findChild<QListWidget*>(QStringLiteral("matchCandidates"));
    QCOMPARE(candidates->count(), 10);
    auto* search = select->findChild<QLineEdit*>(QStringLiteral("matchSearchField"));
    search->setText(QStringLiteral("aspirin"));
    QCOMPARE(candidates->count(), 0); // not among the ten similar names
    select->findChild<QAbstractButton*>(QStringLiteral("searchAllDrugsSwitch"))->click();
    // Switching to all drugs empties the search, so the name has to be typed again.
    QVERIFY(search->text().isEmpty());
    search->setText(QStringLiteral("aspirin"));
    QCOMPARE(candidates->count(), 1);
    // The keyboard picks a row as a tap does.
    candidates->setCurrentRow(0);
    QTest::keyClick(candidates, Qt::Key_Return);
    QCOMPARE(chipLabels(page), (QStringList{"warfarin", "aspirin"}));
    // The chosen name takes the place of the unresolved one, so nothing is left to settle.
    QVERIFY(page->checker().unresolvedComponents().isEmpty());
}

void TestInteractionsPage::matchButtons() {
    // A misspelt name matched automatically leaves nothing unresolved, and the match can be reviewed.
    auto* page = _open({"Warfarim", "Aspirin"});
    QSignalSpy loaded(page, &InteractionCheckerPagePass::databaseLoaded);
    QVERIFY(loaded.wait());
    auto* unresolved = page->findChild<QAbstractButton*>(QStringLiteral("unresolvedButton"));
    auto* review = page->findChild<QAbstractButton*>(QStringLiteral("reviewMatchesButton"));
    // Before a check there is nothing to resolve and nothing to review.
    QVERIFY(unresolved->isHidden() && review->isHidden());
    click(page, "checkInteractionsButton");
    // The memory is keyed by the name in lower case as it was read, with the database name as its
    // value.
    QCOMPARE(interactionMemory().finalizedMatches.value(QStringLiteral("warfarim")),
             QStringLiteral("warfarin"));
    QVERIFY(unresolved->isHidden());
    QVERIFY(!review->isHidden());
    review->click();
    auto* reviewDialog = ModalOverlay::openDialogs(page).last();
    QCOMPARE(reviewDialog->findChildren<QWidget*>(QStringLiteral("reviewRow")).size(), 1);
    reviewDialog->findChild<QAbstractButton*>(QStringLiteral("reviewDeleteButton"))->click();
    // Deleting the match removes the drug itself from the selection, not only its review row.
    QCOMPARE(chipLabels(page), QStringList{"aspirin"});
    QVERIFY(review->isHidden());
    reviewDialog->dismiss();

    // Something unresolved shows both; the unresolved row's search button is as tall as it asks.
    auto* second = _open({"Hepatitis A vaccine", "Isotretinoin 20mg"});
    QSignalSpy secondLoaded(second, &InteractionCheckerPagePass::databaseLoaded);
    QVERIFY(secondLoaded.wait());
    click(second, "checkInteractionsButton");
    QCOMPARE(chipLabels(second), QStringList{"isotretinoin"});
    auto* secondUnresolved = second->findChild<QAbstractButton*>(QStringLiteral("unresolvedButton"));
    QVERIFY(!secondUnresolved->isHidden());
    QVERIFY(!second->findChild<QAbstractButton*>(QStringLiteral("reviewMatchesButton"))->isHidden());
    secondUnresolved->click();
    auto* dialog = ModalOverlay::openDialogs(second).last();
    auto* search = dialog->findChild<QAbstractButton*>(QStringLiteral("unresolvedSearchButton"));
    // The height means something only after the dialog has been shown and laid out.
    QTRY_VERIFY(search->isVisible());
    QVERIFY2(search->height() >= search->sizeHint().height() && search->height() >= 20,
             qPrintable(QString::number(search->height())));
    const auto rows = dialog->findChildren<QWidget*>(QStringLiteral("unresolvedRow"));
    QCOMPARE(rows.size(), 1);
    // findChild without a name gives the first label found, so the row's name label has to come
    // before its other labels.
    QCOMPARE(rows.first()->findChild<QLabel*>()->text(), QStringLiteral("hepatitis a vaccine"));
    // A known drug the data lacks says why it stays unresolved.
    QCOMPARE(rows.first()->findChild<QLabel*>(QStringLiteral("unresolvedReason"))->text(),
             QStringLiteral("not in the interaction database"));
    dialog->dismiss();

    // A name read by a rule is an automatic match too: the review says what it was read as, and how.
    auto* third = _open({"Aminophylline 225 mg", "Ciprofloxacin 500 mg"});
    QSignalSpy thirdLoaded(third, &InteractionCheckerPagePass::databaseLoaded);
    QVERIFY(thirdLoaded.wait());
    click(third, "checkInteractionsButton");
    // The chip takes the database name, so the name as it was handed over is found only in the
    // review.
    QCOMPARE(chipLabels(third), (QStringList{"theophylline", "ciprofloxacin"}));
    auto* thirdReview = third->findChild<QAbstractButton*>(QStringLiteral("reviewMatchesButton"));
    QVERIFY(!thirdReview->isHidden());
    thirdReview->click();
    auto* readings = ModalOverlay::openDialogs(third).last();
    QStringList texts;
    // Gathers the texts of all labels in all rows, so the checks do not depend on which label
    // holds which sentence.
    for (QWidget* row : readings->findChildren<QWidget*>(QStringLiteral("reviewRow"))) {
        for (QLabel* label : row->findChildren<QLabel*>())
            texts.append(label->text());
    }
    QVERIFY2(texts.contains(QStringLiteral("Original: aminophylline")), qPrintable(texts.join(" | ")));
    QVERIFY2(texts.contains(QStringLiteral("Auto-Matched: theophylline (other name)")),
             qPrintable(texts.join(" | ")));
    readings->dismiss();
}

void TestInteractionsPage::unresolvedNamesNearestDatabaseNames() {
    // A known drug the database lacks stays unresolved, and its row names the database names near it:
    // one tap takes one.
    auto* page = _open({"Alfentanyl 500 mcg", "Linezolid 600 mg"});
    QSignalSpy loaded(page, &InteractionCheckerPagePass::databaseLoaded);
    QVERIFY(loaded.wait());
    click(page, "checkInteractionsButton");
    // The spelling is corrected to the known drug's name, yet it stays unresolved: recognising a
    // drug and having data for it are separate steps.
    QCOMPARE(page->checker().unresolvedComponents(), QStringList{"alfentanil"});
    click(page, "unresolvedButton");
    auto* dialog = ModalOverlay::openDialogs(page).last();
    const auto suggestions = dialog->findChildren<QPushButton*>(QStringLiteral("unresolvedSuggestion"));
    QCOMPARE(suggestions.size(), 1);
    QCOMPARE(suggestions.first()->text(), QStringLiteral("fentanyl"));
    // A double tap takes the name once.
    const QPointer<QPushButton> take = suggestions.first();
    take->click();
    // The first click may already have deleted the button with its dialog. The QPointer turns null
    // then, and the second click is left out.
    if (take)
        take->click();
    // The dialog may be deleted by now; its pointer is only compared, never followed.
    QTRY_VERIFY(!ModalOverlay::openDialogs(page).contains(dialog));
    // The name taken is added at the end, after the drugs that were already resolved.
    QCOMPARE(chipLabels(page), (QStringList{"linezolid", "fentanyl"}));
    QVERIFY(page->checker().unresolvedComponents().isEmpty());
    click(page, "checkInteractionsButton");
    // The replacement takes part in the next check like any other drug: two drugs, one pair, one
    // result.
    QCOMPARE(page->checker().interactionResults().size(), 1);
    QCOMPARE(page->checker().interactionResults().first().severity, QStringLiteral("contraindicated"));
}

void TestInteractionsPage::pickingFromTheList() {
    auto* page = _open({});
    QSignalSpy loaded(page, &InteractionCheckerPagePass::databaseLoaded);
    QVERIFY(loaded.wait());
    auto* search = page->findChild<QLineEdit*>(QStringLiteral("searchDrugField"));
    auto* list = page->findChild<QListWidget*>(QStringLiteral("databaseNamesList"));
    // A pick empties the field, so the next name is typed afresh ("warf" then "aspi", never "warfaspi").
    const auto pick = [&](const QString& typed) {
        QTest::keyClicks(search, typed);
        // Exactly one match, so row 0 below is sure to be the wanted name.
        QCOMPARE(list->count(), 1);
        // visualItemRect is in the viewport's coordinates, so the click has to go to the viewport
        // and not to the list.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QCoreApplication::processEvents();
        QCOMPARE(search->text(), QString());
        QCOMPARE(list->count(), int(page->checker().database().names().size()));
    };
    pick(QStringLiteral("warf"));
    QCOMPARE(SnackBar::history(page).last(), QStringLiteral("Added: warfarin"));
    pick(QStringLiteral("aspi"));
    QCOMPARE(SnackBar::history(page).last(), QStringLiteral("Added: aspirin"));
    // The same pick again: the message changes, the field is still emptied, and the chips below
    // show the drug once.
    pick(QStringLiteral("warf"));
    QCOMPARE(SnackBar::history(page).last(), QStringLiteral("Drug \"warfarin\" is already selected."));
    QCOMPARE(chipLabels(page), (QStringList{"warfarin", "aspirin"}));

    // The keyboard stays in the field after a pick: what is typed next filters, Return adds the
    // highlighted name (the first), Down moves the highlight.
    QVERIFY(search->hasFocus());
    QTest::keyClicks(search, QStringLiteral("digo"));
    QCOMPARE(list->count(), 1);
    QTest::keyClick(search, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(SnackBar::history(page).last(), QStringLiteral("Added: digoxin"));
    QCOMPARE(search->text(), QString());
    QVERIFY(search->hasFocus());
    QTest::keyClicks(search, QStringLiteral("pril"));
    // There must be a second row for Down to move to, since the highlight starts on the first.
    QVERIFY(list->count() > 2);
    // Copied before the pick, because the list is filled again afterwards and its items may be
    // gone.
    const QString second = list->item(1)->text();
    QTest::keyClick(search, Qt::Key_Down);
    QTest::keyClick(search, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(SnackBar::history(page).last(), QStringLiteral("Added: ") + second);
    QCOMPARE(chipLabels(page), (QStringList{"warfarin", "aspirin", "digoxin", second}));
}

void TestInteractionsPage::handedOverTextsArePlainText() {
    // Texts from other pages are shown as they are: markup in them stays text.
    const TradeNameToActive drugs{{"<i>Marevan</i>", "<b>Warfarin"}, {"Aspocid", "Aspirin"}};
    auto* page = _open({"<b>Warfarin", "Aspirin", "<u>zyxoprine"}, drugs);
    for (QLabel* chip : page->findChildren<QLabel*>(QStringLiteral("drugChipLabel")))
        QCOMPARE(chip->textFormat(), Qt::PlainText);
    // The tags survive as characters. Only the case changes, as for any other name.
    QCOMPARE(chipLabels(page), (QStringList{"<b>warfarin", "aspirin", "<u>zyxoprine"}));
    QSignalSpy loaded(page, &InteractionCheckerPagePass::databaseLoaded);
    QVERIFY(loaded.wait());
    click(page, "checkInteractionsButton");
    click(page, "unresolvedButton");
    auto* dialog = ModalOverlay::openDialogs(page).last();
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        // Only labels whose text has a "<" could be mistaken for markup, so the others may keep
        // any format.
        if (label->text().contains(QLatin1Char('<')))
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    dialog->dismiss();
    // Opens the sheet by its function, with the trade names that carry markup.
    showTransparentDrugModalSheet(page, drugs);
    auto* sheet = ModalOverlay::openDialogs(page).last();
    int marked = 0;
    for (QLabel* label : sheet->findChildren<QLabel*>()) {
        if (label->text().contains(QLatin1Char('<'))) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
            ++marked;
        }
    }
    // One for the marked trade name and one for its active ingredient. The count also keeps the
    // loop from passing when no such label is found.
    QCOMPARE(marked, 2);
}

void TestInteractionsPage::severityChipsCentred() {
    auto* page = _open({"Warfarin", "Aspirin"});
    QSignalSpy loaded(page, &InteractionCheckerPagePass::databaseLoaded);
    QVERIFY(loaded.wait());
    click(page, "checkInteractionsButton");
    // The check rebuilds the chips, and findChild could otherwise return an old one that is
    // waiting to be deleted.
    dropRemoved();
    auto* all = page->findChild<QAbstractButton*>(QStringLiteral("severityChipAll"));
    // One pair has one severity, so "All" and this chip are the two ends of the row.
    auto* serious = page->findChild<QAbstractButton*>(QStringLiteral("severityChip"));
    QVERIFY(all && serious);
    // Before the layout has run the chips are not yet side by side, so this order shows that their
    // positions can be measured.
    QTRY_VERIFY(serious->geometry().left() > all->geometry().right());
    const int row = all->parentWidget()->width();
    const int left = all->geometry().left();
    // QRect::right() is the last pixel inside, hence the extra 1. In a row 400 wide with the chip
    // ending at pixel 299, 400 - 1 - 299 = 100 pixels are free.
    const int right = row - 1 - serious->geometry().right();
    // An odd number of free pixels cannot be halved evenly, so a difference of one is accepted.
    QVERIFY2(qAbs(left - right) <= 1, qPrintable(QStringLiteral("%1 / %2").arg(left).arg(right)));
}

// The macro creates the QApplication before the test object, which no widget can do without.
QTEST_MAIN(TestInteractionsPage)
#include "tst_interactionspage.moc"
