/*
 * Checks the searchable, paged question list at two levels. QuestionListState keeps the matching
 * bank positions and the number of rows shown, and is called directly with the flagged positions
 * passed in by the test. QuestionListModel offers such a state as a Qt item model and completes a
 * "Load More" step later, so its tests wait on the event loop while a QAbstractItemModelTester
 * watches the row changes. Between them, the highlight tests cut a text into pieces and compare
 * these as one string.
 */
#include "core/exam/questionlist.h"
#include "core/exam/questionlistmodel.h"
#include "examtestdata.h"
#include "tst_exam.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace tolvanex;
using namespace tolvanex::examtest;

namespace {

// Writes the pieces as one string, highlighted ones in brackets and a bar between neighbours. An
// empty piece stays visible: a match that ends the text is followed by an empty plain piece, so
// "Gout" searched for "GOUT" gives "[Gout]|".
QString piecesText(const QString& text, const std::vector<TextPiece>& pieces) {
    QStringList out;
    for (const TextPiece& p : pieces)
        out << (p.highlighted ? "[" + text.mid(p.start, p.length) + "]" : text.mid(p.start, p.length));
    return out.join(QLatin1Char('|'));
}

} // namespace

void TestQuestionList::paging_data() {
    QTest::addColumn<int>("bank");
    // A list opens with up to 20 rows and a step adds up to 15, cut off at the number of matches:
    // 300 questions show 20, 35, 50, while 21 show 20, 21.
    QTest::addColumn<std::vector<int>>("shownAfterSteps"); // before any step, then after each
    QTest::newRow("empty") << 0 << std::vector<int>{0};
    QTest::newRow("twenty") << 20 << std::vector<int>{20};
    QTest::newRow("twenty-one") << 21 << std::vector<int>{20, 21};
    QTest::newRow("three hundred") << 300 << std::vector<int>{20, 35, 50};
    QTest::newRow("fifty") << 50 << std::vector<int>{20, 35, 50};
}

void TestQuestionList::paging() {
    QFETCH(int, bank);
    QFETCH(std::vector<int>, shownAfterSteps);
    QuestionListState list(bankOf(bank));
    QCOMPARE(list.matchCount(), bank);
    for (size_t step = 0; step < shownAfterSteps.size(); ++step) {
        QCOMPARE(list.displayedCount(), shownAfterSteps[step]);
        // The last entry has no step after it. With 300 questions the list is left at 50 rows, so
        // hasMore() must still be true below; with 50 it must be false.
        if (step + 1 == shownAfterSteps.size())
            break;
        QVERIFY(list.beginLoadMore());
        QVERIFY(!list.beginLoadMore()); // one step at a time
        list.finishLoadMore();
    }
    QCOMPARE(list.hasMore(), shownAfterSteps.back() < bank);
    if (!list.hasMore())
        QVERIFY(!list.beginLoadMore());
}

void TestQuestionList::searchAndFlaggedOnly() {
    QuestionListState list(bankOfTexts({"Acute MI: first drug?", "Dose of aspirin (mg)?", "ASPIRIN overdose",
                                        "Warfarin reversal", "aspirin*2 [x]"}));
    // Unsorted, and 77 lies beyond the five questions. The list has to cope with both, as flagged
    // positions come from outside it.
    const std::vector<int> flagged = {4, 2, 77};
    list.filterQuestions("aspirin", flagged);
    QCOMPARE(list.filteredQuestions(), (std::vector<int>{1, 2, 4}));
    list.filterQuestions("(mg)", flagged); // pattern characters match literally
    QCOMPARE(list.filteredQuestions(), std::vector<int>{1});
    list.filterQuestions("*2 [", flagged);
    QCOMPARE(list.filteredQuestions(), std::vector<int>{4});

    list.filterQuestions("ASPIRIN", flagged);
    list._toggleFlaggedOnly(flagged);
    QCOMPARE(list.filteredQuestions(), (std::vector<int>{2, 4})); // in bank order, stale 77 ignored
    // The search and the flagged filter are independent: clearing the text leaves the filter on,
    // so the result stays at the flagged questions 2 and 4 instead of growing to all five.
    list.filterQuestions("", flagged);
    QCOMPARE(list.filteredQuestions(), (std::vector<int>{2, 4}));
    list._toggleFlaggedOnly(flagged);
    QCOMPARE(list.matchCount(), 5);
    list.filterQuestions("heparin", flagged);
    QCOMPARE(list.matchCount(), 0);
    QCOMPARE(list.displayedCount(), 0);
}

void TestQuestionList::shuffleIsUndoneBySearch() {
    QuestionListState list(bankOf(30));
    ScriptedRandom random({}, 99);
    // This step brings all 30 questions into view; without it, the 20 rows after the shuffle would
    // not show that paging starts again.
    list.beginLoadMore();
    list.finishLoadMore();
    list._shuffleQuestions(random);
    QCOMPARE(list.displayedCount(), 20); // every change of the matches starts again at 20 rows
    std::vector<int> shuffled = list.filteredQuestions();
    std::sort(shuffled.begin(), shuffled.end());
    QCOMPARE(shuffled, QuestionListState(bankOf(30)).filteredQuestions()); // a permutation
    // Every text in this bank contains "Question", so the search drops nothing and the only thing
    // it can change is the order, back to that of the bank.
    list.filterQuestions("Question", {});
    QCOMPARE(list.filteredQuestions(), QuestionListState(bankOf(30)).filteredQuestions());
}

void TestQuestionList::unflagInFlaggedOnlyRemovesTheRow() {
    QuestionListState list(bankOf(40));
    std::vector<int> flagged;
    // Flags positions 39 down to 15. The list shows them in bank order, so row 0 is position 15
    // and row 3 is position 18.
    for (int i = 0; i < 25; ++i)
        flagged.push_back(39 - i);
    list._toggleFlaggedOnly(flagged);
    list.beginLoadMore();
    list.finishLoadMore();
    QCOMPARE(list.displayedCount(), 25);
    // flagToggleAt only works out the position and the new flag; afterFlagToggled then updates the
    // rows. The test's own flagged vector is never changed, so the row goes because of the toggle
    // passed in.
    const auto toggle = list.flagToggleAt(3, flagged);
    QCOMPARE(toggle.position, 18);
    QVERIFY(!toggle.flag);
    list.afterFlagToggled(3, toggle);
    QCOMPARE(list.matchCount(), 24);
    QCOMPARE(list.displayedCount(), 20);
    // Position 18 has left the matches, so the next flagged question, 19, moves up into row 3.
    QCOMPARE(list.positionAt(3), 19);

    // With the filter off, unflagging only flips the icon.
    list._toggleFlaggedOnly(flagged);
    // With all 40 questions matching, row 39 is position 39, which is flagged, so this is an
    // unflagging as well.
    const auto off = list.flagToggleAt(39, flagged);
    list.afterFlagToggled(39, off);
    QCOMPARE(list.matchCount(), 40);
}

void TestQuestionList::highlight_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("pieces");
    QTest::newRow("no search") << "Which drug?"
                               << ""
                               << "Which drug?";
    QTest::newRow("case blind, own case") << "Aspirin or ASPIRIN"
                                          << "aspirin"
                                          << "[Aspirin]| or |[ASPIRIN]|";
    QTest::newRow("runs never overlap") << "aaaa"
                                        << "aa"
                                        << "[aa]|[aa]|";
    // The search goes on after the end of a match: the first takes units 0 and 1, and the single
    // "a" left is too short for another.
    QTest::newRow("odd run") << "aaa"
                             << "aa"
                             << "[aa]|a";
    QTest::newRow("pattern characters") << "Give 5 mg (IV)."
                                        << "(iv)."
                                        << "Give 5 mg |[(IV).]|";
    QTest::newRow("not found") << "Heparin"
                               << "warfarin"
                               << "Heparin";
    QTest::newRow("whole text") << "Gout"
                                << "GOUT"
                                << "[Gout]|";
}

void TestQuestionList::highlight() {
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, pieces);
    QCOMPARE(piecesText(text, _highlightOccurrences(text, search)), pieces);
}

void TestQuestionList::highlightStaysInsideChangingLengths() {
    // "İ" lower-cases to two units ("i̇"), so positions in the lowered text run ahead of the text's own.
    const QString text = QStringLiteral("İSTANBUL: İnsulin dose, insulin");
    // The rest of the test depends on this difference. The text has 31 units and its lowered form
    // 33, so the last "insulin" starts at 24 in the text but at 26 in the lowered form; using 26
    // and 7 units unmapped would run past the end.
    QVERIFY(text.toLower().size() != text.size());
    const auto pieces = _highlightOccurrences(text, QStringLiteral("insulin"));
    int expectedStart = 0;
    for (const TextPiece& p : pieces) {
        QCOMPARE(p.start, expectedStart); // contiguous, in order, inside the text
        QVERIFY(p.length >= 0 && p.start + p.length <= text.size());
        expectedStart = p.start + p.length;
    }
    QCOMPARE(expectedStart, int(text.size()));
    // The earlier "İnsulin" is no match for this search, because its lowered form has a combining
    // dot between the "i" and the "n".
    QCOMPARE(piecesText(text, pieces), QStringLiteral("İSTANBUL: İnsulin dose, |[insulin]|"));
    // A search that matches inside the expansion highlights the whole character.
    QCOMPARE(piecesText(text, _highlightOccurrences(text, QString::fromUtf8("i\u0307nsulin"))),
             QStringLiteral("İSTANBUL: |[İnsulin]| dose, insulin"));
    // Surrogate pairs stay whole.
    const QString deseret = QString::fromUtf8("\xF0\x90\x90\x80x İ");
    const auto d = _highlightOccurrences(deseret, QStringLiteral("x"));
    QCOMPARE(piecesText(deseret, d), QString::fromUtf8("\xF0\x90\x90\x80|[x]| İ"));
}

void TestQuestionList::modelPagesAndFlags() {
    ScriptedRandom random;
    QuestionListModel model(bankOf(36), random);
    // In QtTest mode a broken model rule counts as a failure of this test. Declared after the
    // model, the tester is destroyed before the model it watches.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 21); // 20 questions and the "Load More" row
    QVERIFY(model.index(20).data(QuestionListModel::FooterRole).toBool());
    model._loadMoreItems();
    QVERIFY(model.index(20).data(QuestionListModel::LoadingMoreRole).toBool());
    model._loadMoreItems(); // one step at a time
    // 35 questions and the "Load More" row make 36.
    QTRY_COMPARE(model.rowCount(), 36);
    QVERIFY(model.index(35).data(QuestionListModel::FooterRole).toBool());
    model._loadMoreItems();
    // Waits on hasMore() because the row count cannot show this step: 35 questions plus the footer
    // and 36 questions without it are both 36 rows.
    QTRY_VERIFY(!model.state().hasMore());
    QCOMPARE(model.rowCount(), 36); // the footer became the last question
    QCOMPARE(model.index(35).data(QuestionListModel::PositionRole).toInt(), 35);

    model.setFlagged({35, 2, 400});
    QVERIFY(model.index(2).data(QuestionListModel::FlaggedRole).toBool());
    QVERIFY(!model.index(3).data(QuestionListModel::FlaggedRole).toBool());
    model._toggleFlaggedOnly();
    QCOMPARE(model.rowCount(), 2);
    const auto toggle = model.flagToggleAt(0);
    QCOMPARE(toggle.position, 2);
    // The model keeps its own flagged positions, so the new set is stored first and the row is
    // taken out afterwards.
    model.setFlagged({35, 400});
    model.afterFlagToggled(0, toggle);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0).data().toString(), QStringLiteral("Question 35"));
}

void TestQuestionList::modelPassesTheTesterAtEveryStep_data() {
    QTest::addColumn<int>("count");
    // The test asks isNull(), so an empty but non-null text would count as typing and run a
    // search.
    QTest::addColumn<QString>("typedDuringStep"); // null: nothing typed
    QTest::addColumn<int>("rowsAtTheEnd");
    // The sizes sit on and beside the page ends: 20 fills the opening page, 35 the first step and
    // 50 the second, while 21 and 36 leave one question over.
    for (int n : {0, 20, 21, 34, 35, 36, 50})
        QTest::addRow("%d questions", n) << n << QString() << n;
    // "Question 1", "Question 10" ... "Question 19": 11 matches, all shown at once; the step adds nothing.
    QTest::newRow("typing during the step, fewer matches") << 50 << QStringLiteral("question 1") << 11;
    // A search that keeps more than a page: the step still adds its rows to the new matches.
    QTest::newRow("typing during the step, more matches") << 50 << QStringLiteral("question") << 50;
}

void TestQuestionList::modelPassesTheTesterAtEveryStep() {
    QFETCH(int, count);
    QFETCH(QString, typedDuringStep);
    QFETCH(int, rowsAtTheEnd);
    ScriptedRandom random;
    QuestionListModel model(bankOf(count), random);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Called for every size, even 0 and 20, where there is nothing to load and the list must
    // simply not stay in its loading state.
    model._loadMoreItems();
    // Runs before control returns to the event loop, so for the larger banks the search changes
    // the matches while a step is still pending.
    if (!typedDuringStep.isNull())
        model.filterQuestions(typedDuringStep);
    QTRY_VERIFY(!model.state().isLoadingMore());
    while (model.state().hasMore()) {
        const int rows = model.rowCount();
        model._loadMoreItems();
        // The second condition is for a final step that swaps the footer for one last question and
        // leaves the row count equal.
        QTRY_VERIFY(model.rowCount() != rows || !model.state().hasMore());
        // A further request during a running step is ignored, so the loop may ask again only after
        // this one has ended.
        QTRY_VERIFY(!model.state().isLoadingMore());
    }
    QCOMPARE(model.state().displayedCount(), rowsAtTheEnd);
    QCOMPARE(model.rowCount(), rowsAtTheEnd); // no "Load More" row once everything shows
    for (int row = 0; row < model.rowCount(); ++row)
        QVERIFY(!model.index(row).data(QuestionListModel::FooterRole).toBool());
}
