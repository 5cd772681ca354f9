// The exam page, its question list and the quiz screen, driven through their widgets.

#include "core/config/services.h"
#include "core/exam/bankrecord.h"
#include "core/exam/examstate.h"
#include "core/exam/questionlistmodel.h"
#include "core/exam/quizengine.h"
#include "core/exam/reading.h"
#include "core/storage/statefile.h"
#include "drugtestdata.h"
#include "racepoint.h"
#include "testenv.h"
#include "ui/exam/duva.h"
#include "ui/exam/enhancedquestionslist.h"
#include "ui/exam/questiondetailspage.h"
#include "ui/exam/quizpage.h"
#include "ui/exam/readingpage.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/appbar.h"
#include "ui/kit/searchquery.h"
#include "ui/kit/snackbar.h"
#include "uitesthelpers.h"

#include <QApplication>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

using namespace tolvanex;

class TestExamPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingBankIsReportedAndNothingEnabled();
    void listSearchesAndFlagsAreSaved();
    void pagesShownAgainTakeInOtherWriters();
    void aFlagTakenBackInFlightEndsUnflagged();
    void listTapsArePressAndReleaseOnOneRow();
    void listRowsOpenOnReturnEnterAndSpace_data();
    void listRowsOpenOnReturnEnterAndSpace();
    void listLoadsMoreOnScrollAndNamesItsFlags();
    void detailsMarkTheCorrectAnswer();
    void quizScreenFollowsTheEngine();
    void countdownRebuildsNothingUnderThePointer();
    void emptyBankSaysSoAndKeepsTheWayBack();
    void questionsWithoutOptionsCanBePassed();
    void leavingIsConfirmed();
    void aPageOnTheOldBankLeavesMovedPositions();
    void aDamagedChangeShowsNoPositionUntilStartedAfresh();
};

namespace {

// Reversed: the same questions, the last first.
void storeBank(int n, bool reversed = false) {
    Json bank = Json::array();
    for (int k = 0; k < n; ++k) {
        const int i = reversed ? n - 1 - k : k;
        bank.push_back({{"question_text", "Question " + std::to_string(i) + (i % 2 ? " about aspirin" : "")},
                        {"choices", {{"A", "yes"}, {"B", "no"}}},
                        {"correct_answer", "A"}});
    }
    QVERIFY(statefile::write(questionFilePath(), testdata::encipher(json::dump(bank))));
}

QuestionBankPtr bankOfRecords(const Json& records) {
    std::vector<Json> list;
    for (const Json& r : records)
        list.push_back(normaliseQuestion(r));
    return makeQuestionBank(std::move(list));
}

Json plainQuestion(const std::string& text) {
    return {{"question_text", text}, {"choices", {{"A", "yes"}, {"B", "no"}}}, {"correct_answer", "A"}};
}

QuizPage* openQuiz(TestWindow& w, QuestionBankPtr bank) {
    auto* quiz = new QuizPage(std::move(bank));
    w.nav->push(quiz);
    if (!QTest::qWaitFor([quiz] { return !quiz->engine()->isLoading(); }, 5000))
        qWarning("quiz not loaded");
    return quiz;
}

} // namespace

void TestExamPages::missingBankIsReportedAndNothingEnabled() {
    TestEnv env;
    TestWindow w = makeTestWindow();
    auto* page = new Duva(env.services().network());
    w.nav->push(page);
    QTRY_VERIFY(!ModalOverlay::openDialogs(w.window.get()).isEmpty());
    QCOMPARE(SnackBar::current(page), Duva::kNotFoundSnack);
    auto* dialog = qobject_cast<AlertDialog*>(ModalOverlay::openDialogs(w.window.get()).first());
    QVERIFY(dialog);
    QVERIFY(dialog->findChild<QLabel*>() != nullptr);
    QVERIFY(!page->findChild<QToolButton*>("quizModeButton")->isEnabled());
    dialog->button(0)->click();
    QTRY_COMPARE(
        page->findChild<QLabel*>("errorText")->text(),
        QStringLiteral(
            "Error: Exception: Failed to load questions. Download the questions file from the manager."));
    QVERIFY(page->findChild<QAbstractButton*>("managerButton")->isEnabled());
}

namespace {

// A state file as the pages' writers leave it once their queues have run out.
std::optional<std::vector<int>> storedList(const QString& path) {
    settleWrites();
    return examstate::readPositionList(path);
}

// The exam page pushed on the window, once its questions are loaded (null if they never are).
Duva* pushLoadedDuva(TestEnv& env, TestWindow& w) {
    auto* page = new Duva(env.services().network());
    w.nav->push(page);
    return QTest::qWaitFor([page] { return page->questionsLoaded(); }) ? page : nullptr;
}

std::optional<Json> storedStats(const QString& path) {
    settleWrites();
    return examstate::readStats(path);
}

} // namespace

void TestExamPages::listSearchesAndFlagsAreSaved() {
    TestEnv env;
    storeBank(45);
    QVERIFY(statefile::write(examstate::pathOf(examstate::kFlaggedFile), "[3]"));
    TestWindow w = makeTestWindow();
    Duva* page = pushLoadedDuva(env, w);
    QVERIFY(page);
    EnhancedQuestionsList* list = page->questionList();
    QVERIFY(list);
    QCOMPARE(list->findChild<QLabel*>("shownCount")->text(), QStringLiteral("20 shown"));
    // A long paste is cut at the one rule's length, and so is the query searched for.
    auto* search = list->findChild<QLineEdit*>("searchField");
    search->insert(QString(60000, QLatin1Char('q')));
    QCOMPARE(search->text().size(), kMaxSearchQueryLength);
    QCOMPARE(list->model()->state().searchQuery().size(), kMaxSearchQueryLength);
    QCOMPARE(list->model()->state().matchCount(), 0);
    search->setText("ASPIRIN");
    QCOMPARE(list->model()->state().matchCount(), 22);

    list->_toggleFlag(0); // "Question 1 about aspirin"
    QCOMPARE(storedList(examstate::pathOf(examstate::kFlaggedFile)), (std::vector<int>{3, 1}));
    QVERIFY(list->model()->index(0).data(QuestionListModel::FlaggedRole).toBool());
    list->findChild<QPushButton*>("flaggedOnlyChip")->click();
    QCOMPARE(list->model()->state().matchCount(), 2);
    list->_toggleFlag(1); // unflag 3 while only flagged rows show: it leaves the list
    QCOMPARE(list->model()->state().matchCount(), 1);
    QCOMPARE(page->flaggedQuestions(), std::vector<int>{1});

    // A tap on a row opens its details.
    list->openDetails(0);
    QTRY_COMPARE(w.nav->top()->title(), QStringLiteral("Question Answer"));
}

// Another page or program saves flags, marks, wrong answers and counts while the list and the quiz page
// are not shown: each takes them in when shown again, and its next save keeps them.
void TestExamPages::pagesShownAgainTakeInOtherWriters() {
    TestEnv env;
    storeBank(45);
    QVERIFY(statefile::write(examstate::pathOf(examstate::kFlaggedFile), "[3]"));
    TestWindow w = makeTestWindow();
    Duva* page = pushLoadedDuva(env, w);
    QVERIFY(page);
    QVERIFY(statefile::write(examstate::pathOf(examstate::kFlaggedFile), "[3,9]"));
    page->hide();
    page->show();
    QCOMPARE(page->flaggedQuestions(), (std::vector<int>{3, 9}));
    QVERIFY(page->questionList()->model()->index(9).data(QuestionListModel::FlaggedRole).toBool());
    QVERIFY(statefile::write(examstate::pathOf(examstate::kFlaggedFile), "[3,9,11]"));
    page->questionList()->_toggleFlag(5);
    QCOMPARE(storedList(examstate::pathOf(examstate::kFlaggedFile)), (std::vector<int>{3, 9, 11, 5}));

    page->findChild<QToolButton*>("quizModeButton")->click();
    QuizPage* quiz = page->quizPage();
    QTRY_VERIFY(!quiz->engine()->isLoading());
    QVERIFY(statefile::write(examstate::pathOf(examstate::kMarkedFile), "[2]"));
    QVERIFY(statefile::write(examstate::pathOf(examstate::kIncorrectFile), "[4,6]"));
    QVERIFY(statefile::write(examstate::pathOf(examstate::kQuizStatsFile), R"({"totalQuestions":7})"));
    quiz->hide();
    quiz->show();
    QCOMPARE(quiz->engine()->markedForReview(), std::vector<int>{2});
    QCOMPARE(quiz->engine()->incorrectQuestions(), (std::vector<int>{4, 6}));
    QCOMPARE(examstate::counter(quiz->engine()->quizStats(), "totalQuestions"), 7);
    QCOMPARE(quiz->engine()->flaggedQuestions(), (std::vector<int>{3, 9, 11, 5}));
    const int current = quiz->engine()->currentPosition();
    quiz->engine()->_toggleMarkForReview();
    quiz->engine()->selectAnswer(QStringLiteral("A"));
    quiz->engine()->goToNextQuestion();
    QCOMPARE(storedList(examstate::pathOf(examstate::kMarkedFile)), (std::vector<int>{2, current}));
    QCOMPARE(examstate::counter(*storedStats(examstate::pathOf(examstate::kQuizStatsFile)), "totalQuestions"),
             8);
}

// A flag set and taken back while another program holds the exam state: the page shows each while it
// is being saved, and both land in order, once, so the question ends unflagged on the page and in the
// file.
void TestExamPages::aFlagTakenBackInFlightEndsUnflagged() {
    TestEnv env;
    storeBank(45);
    QVERIFY(statefile::write(examstate::pathOf(examstate::kFlaggedFile), "[3]"));
    TestWindow w = makeTestWindow();
    Duva* page = pushLoadedDuva(env, w);
    QVERIFY(page);
    testdata::HeldElsewhere other(examstate::pathOf(examstate::kLockFile));
    QVERIFY(other.held());
    page->questionList()->_toggleFlag(0);
    QCOMPARE(page->flaggedQuestions(), (std::vector<int>{3, 0}));
    page->questionList()->_toggleFlag(0);
    QCOMPARE(page->flaggedQuestions(), std::vector<int>{3});
    other.letGoOnceMet();
    QCOMPARE(storedList(examstate::pathOf(examstate::kFlaggedFile)), std::vector<int>{3});
    QCOMPARE(page->flaggedQuestions(), std::vector<int>{3});
    QVERIFY(SnackBar::history(w.window.get()).isEmpty());
}

void TestExamPages::listTapsArePressAndReleaseOnOneRow() {
    TestEnv env;
    storeBank(5);
    TestWindow w = makeTestWindow();
    Duva* page = pushLoadedDuva(env, w);
    QVERIFY(page);
    auto* view = page->questionList()->findChild<QListView*>("questionList");
    QTRY_VERIFY(view->visualRect(view->model()->index(1, 0)).isValid());
    // A row's flag sits at its top left, inside the card's padding.
    const auto flagOf = [view](int row) {
        return view->visualRect(view->model()->index(row, 0)).topLeft() + QPoint(30, 27);
    };

    // Pressed on one row and let go on another: neither is tapped.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, flagOf(0));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, flagOf(1));
    QVERIFY(page->flaggedQuestions().empty());
    const QPoint body = view->visualRect(view->model()->index(1, 0)).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, flagOf(0));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, body);
    QCOMPARE(w.nav->top(), page);

    // A tap on a flag flags that row's question; a tap on a row opens it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, flagOf(1));
    QCOMPARE(page->flaggedQuestions(), std::vector<int>{1});
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, body);
    QTRY_COMPARE(w.nav->top()->title(), QStringLiteral("Question Answer"));
}

void TestExamPages::listRowsOpenOnReturnEnterAndSpace_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestExamPages::listRowsOpenOnReturnEnterAndSpace() {
    QFETCH(int, key);
    TestEnv env;
    storeBank(25);
    TestWindow w = makeTestWindow();
    Duva* page = pushLoadedDuva(env, w);
    QVERIFY(page);
    QListView* view = page->questionList()->view();
    view->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(view->hasFocus());
    // Down moves to the next row; the key opens it as a tap on its text does, and flags nothing.
    view->setCurrentIndex(view->model()->index(0, 0));
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(view->currentIndex().row(), 1);
    QTest::keyClick(view, Qt::Key(key));
    QTRY_COMPARE(w.nav->top()->title(), QStringLiteral("Question Answer"));
    QCOMPARE(w.nav->top()->findChild<QLabel*>("questionText")->text(),
             QStringLiteral("Question 1 about aspirin"));
    QVERIFY(page->flaggedQuestions().empty());
    w.nav->pop();
    QTRY_COMPARE(w.nav->top(), page);

    // On the last row, "Load More", the key brings the next rows in.
    QCOMPARE(page->questionList()->model()->state().displayedCount(), 20);
    view->setFocus(Qt::TabFocusReason);
    view->setCurrentIndex(view->model()->index(20, 0));
    QTest::keyClick(view, Qt::Key(key));
    QTRY_COMPARE(page->questionList()->model()->state().displayedCount(), 25);
    QCOMPARE(w.nav->top(), page);
}

void TestExamPages::quizScreenFollowsTheEngine() {
    TestEnv env;
    storeBank(3);
    TestWindow w = makeTestWindow();
    Duva* page = pushLoadedDuva(env, w);
    QVERIFY(page);
    page->findChild<QToolButton*>("quizModeButton")->click();
    QuizPage* quiz = page->quizPage();
    QVERIFY(quiz);
    QTRY_VERIFY(!quiz->engine()->isLoading());
    QCOMPARE(quiz->title(), QStringLiteral("Quiz Mode"));
    auto* next = quiz->findChild<QPushButton*>("nextButton");
    QVERIFY(!next->isEnabled());
    QTest::mouseClick(quiz->findChild<QWidget*>("option_B"), Qt::LeftButton);
    QVERIFY(next->isEnabled());
    QCOMPARE(quiz->findChild<QWidget*>("option_A")->property("tint").toInt(), int(OptionTint::Correct));
    QCOMPARE(quiz->findChild<QWidget*>("option_B")->property("tint").toInt(), int(OptionTint::Wrong));

    quiz->engine()->_startQuickReview();
    QCOMPARE(quiz->title(), QStringLiteral("Quick Review - 5 Minutes"));
    QCOMPARE(quiz->findChild<QLabel*>("remainingTime")->text(), QStringLiteral("Time Remaining: 0:05:00"));
    QCOMPARE(quiz->findChild<QLabel*>("questionCounter")->text(), QStringLiteral("Question 1/3"));
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(quiz->findChild<QWidget*>("option_A"), Qt::LeftButton);
        QCOMPARE(quiz->findChild<QWidget*>("option_A")->property("tint").toInt(), int(OptionTint::None));
        next->click();
    }
    QTRY_VERIFY(!ModalOverlay::openDialogs(w.window.get()).isEmpty());
    auto* results = qobject_cast<AlertDialog*>(ModalOverlay::openDialogs(w.window.get()).first());
    QCOMPARE(results->findChild<QLabel*>("resultLine2")->text(), QStringLiteral("Score: 100.00%"));
    results->button(0)->click(); // "OK" ends the timed quiz
    QTRY_VERIFY(!quiz->engine()->isTimedMode());
    QCOMPARE(quiz->title(), QStringLiteral("Quiz Mode"));
}

void TestExamPages::listLoadsMoreOnScrollAndNamesItsFlags() {
    TestEnv env;
    storeBank(45);
    QVERIFY(statefile::write(examstate::pathOf(examstate::kFlaggedFile), "[1]"));
    TestWindow w = makeTestWindow();
    Duva* page = pushLoadedDuva(env, w);
    QVERIFY(page);
    EnhancedQuestionsList* list = page->questionList();
    QListView* view = list->view();
    QTRY_VERIFY(view->verticalScrollBar()->maximum() > 0);

    // The flag says what a press on it does.
    const auto flagTip = [view](int row) {
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        QHelpEvent help(QEvent::ToolTip, rect.topLeft() + QPoint(30, 27),
                        view->viewport()->mapToGlobal(rect.topLeft() + QPoint(30, 27)));
        QApplication::sendEvent(view->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QCOMPARE(flagTip(0), QStringLiteral("Flag question"));
    QCOMPARE(flagTip(1), QStringLiteral("Unflag question"));

    // Scrolling near the end brings the next rows, with a progress indicator while they come.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    QVERIFY(list->model()->state().isLoadingMore());
    QVERIFY(list->findChild<QWidget*>("loadingMoreIndicator"));
    QTRY_COMPARE(list->model()->state().displayedCount(), 35);
    QCOMPARE(list->findChild<QLabel*>("shownCount")->text(), QStringLiteral("35 shown"));
    QTRY_VERIFY(!list->findChild<QWidget*>("loadingMoreIndicator"));
    QTRY_VERIFY(view->verticalScrollBar()->value() < view->verticalScrollBar()->maximum() - 100);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    QTRY_COMPARE(list->model()->state().displayedCount(), 45);
    QCOMPARE(view->model()->rowCount(), 45); // no "Load More" row once every match shows
}

void TestExamPages::detailsMarkTheCorrectAnswer() {
    TestEnv env;
    TestWindow w = makeTestWindow();
    const Json question = {{"question_text", "Which?"},
                           {"choices", {{"A", "first"}, {"B", "second"}, {"C", "third"}}},
                           {"correct_answer", "B"}};
    auto* details = new QuestionDetailsPage(question);
    w.nav->push(details);
    QCOMPARE(details->findChild<QLabel*>("choice1")->text(), QStringLiteral("B. second"));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(
            details->findChild<QLabel*>(QStringLiteral("choiceIcon%1").arg(i))->property("correct").toBool(),
            i == 1);
    // An answer that names no option sets none apart.
    Json unknown = question;
    unknown["correct_answer"] = "Z";
    auto* none = new QuestionDetailsPage(unknown);
    w.nav->push(none);
    for (int i = 0; i < 3; ++i)
        QVERIFY(
            !none->findChild<QLabel*>(QStringLiteral("choiceIcon%1").arg(i))->property("correct").toBool());
}

void TestExamPages::countdownRebuildsNothingUnderThePointer() {
    TestEnv env;
    TestWindow w = makeTestWindow();
    QuizPage* quiz = openQuiz(w, bankOfRecords({plainQuestion("one"), plainQuestion("two")}));
    quiz->engine()->startTimedMode();
    quiz->_toggleSpeedDial();
    QPointer<QWidget> option = quiz->findChild<QWidget*>("option_A");
    QPointer<QWidget> chip = quiz->findChild<QWidget*>("chip_Random");
    QVERIFY(option && chip);
    QTRY_VERIFY(chip->isVisible());
    const bool random = quiz->engine()->isRandomMode();

    // A press held over a tick: the chip is still the one pressed, and its release counts.
    QTest::mousePress(chip, Qt::LeftButton, {}, chip->rect().center());
    quiz->engine()->countdownTick();
    QVERIFY(quiz->engine()->remainingTime() < QuizEngine::kExamSeconds);
    QCOMPARE(quiz->findChild<QLabel*>("remainingTime")->text(),
             QStringLiteral("Time Remaining: ") + quiz->engine()->remainingTimeText());
    QVERIFY(chip && option);
    QTest::mouseRelease(chip, Qt::LeftButton, {}, chip->rect().center());
    QCOMPARE(quiz->engine()->isRandomMode(), !random);
    QVERIFY(!quiz->isSpeedDialOpen());
    // The same for an option row and the Next button.
    quiz->engine()->countdownTick();
    QVERIFY(option);
    QTest::mouseClick(option, Qt::LeftButton);
    QCOMPARE(quiz->engine()->selectedAnswer(), std::optional<QString>(QStringLiteral("A")));
}

void TestExamPages::emptyBankSaysSoAndKeepsTheWayBack() {
    TestEnv env;
    TestWindow w = makeTestWindow();
    QuizPage* quiz = openQuiz(w, bankOfRecords(Json::array()));
    QTRY_VERIFY(quiz->findChild<QWidget*>("quizEmpty")->isVisible());
    QVERIFY(!quiz->findChild<QWidget*>("quizLoading")->isVisible());
    QCOMPARE(quiz->findChild<QLabel*>("noQuestionsText")->text(), QStringLiteral("No questions available"));
    QVERIFY(quiz->appBar()->isVisible());
    QCOMPARE(quiz->title(), QStringLiteral("Quiz Mode"));
    // The app bar's actions still answer; a timed quiz refuses to start without questions.
    quiz->engine()->startTimedMode();
    QVERIFY(!quiz->engine()->isTimedMode());
    QVERIFY(quiz->findChild<QWidget*>("quizEmpty")->isVisible());

    // Through the exam page: the toggle that leads back stays there.
    storeBank(0);
    Duva* page = pushLoadedDuva(env, w);
    QVERIFY(page);
    page->findChild<QToolButton*>("quizModeButton")->click();
    QTRY_VERIFY(page->quizPage()->findChild<QWidget*>("quizEmpty")->isVisible());
    page->findChild<QToolButton*>("quizModeButton")->click(); // "View List"
    QVERIFY(page->questionList());
}

void TestExamPages::questionsWithoutOptionsCanBePassed() {
    TestEnv env;
    TestWindow w = makeTestWindow();
    const Json bank = {
        {{"question_text", "No choices at all"}},
        {{"question_text", "Empty choices"}, {"choices", Json::object()}, {"correct_answer", "A"}},
        plainQuestion("A usual one")};
    QuizPage* quiz = openQuiz(w, bankOfRecords(bank));
    auto* next = quiz->findChild<QPushButton*>("nextButton");
    quiz->engine()->toggleRandomMode(); // in file order
    QCOMPARE(quiz->engine()->currentIndex(), 0);
    QVERIFY(quiz->findChild<QLabel*>("noOptionsText")->isVisible());
    QVERIFY(next->isEnabled());
    next->click();
    QCOMPARE(quiz->engine()->currentIndex(), 1);
    QVERIFY(next->isEnabled());
    next->click();
    QCOMPARE(quiz->engine()->currentIndex(), 2);
    QVERIFY(!next->isEnabled());                      // a question with options waits for a choice
    QVERIFY(quiz->engine()->answerResults().empty()); // passed, not answered
    QCOMPARE(examstate::counter(quiz->engine()->quizStats(), "totalQuestions"), 0);

    // A timed quiz goes through them too and counts them as unanswered (its draws may repeat a question).
    quiz->engine()->startTimedMode();
    int answered = 0;
    for (int i = 0; i < 3; ++i) {
        if (QWidget* option = quiz->findChild<QWidget*>("option_A")) {
            QTest::mouseClick(option, Qt::LeftButton);
            ++answered;
        }
        QVERIFY(next->isEnabled());
        next->click();
    }
    QTRY_VERIFY(!ModalOverlay::openDialogs(w.window.get()).isEmpty());
    auto* results = qobject_cast<AlertDialog*>(ModalOverlay::openDialogs(w.window.get()).first());
    QCOMPARE(results->findChild<QLabel*>("resultLine0")->text(), QStringLiteral("Total Questions: 3"));
    QCOMPARE(results->findChild<QLabel*>("resultLine1")->text(),
             QStringLiteral("Correct Answers: %1").arg(answered));
    QCOMPARE(quiz->engine()->answerResults().size(), size_t(answered));
}

void TestExamPages::leavingIsConfirmed() {
    TestEnv env;
    TestWindow w = makeTestWindow();
    w.nav->push(new Page);
    auto* page = new Duva(env.services().network());
    w.nav->push(page);
    QTRY_VERIFY(!ModalOverlay::openDialogs(w.window.get()).isEmpty());
    ModalOverlay::openDialogs(w.window.get()).first()->dismiss(); // the load's error dialog
    QTRY_VERIFY(ModalOverlay::openDialogs(w.window.get()).isEmpty());

    w.nav->pop();
    QTRY_VERIFY(!ModalOverlay::openDialogs(w.window.get()).isEmpty());
    auto* exit = qobject_cast<AlertDialog*>(ModalOverlay::openDialogs(w.window.get()).first());
    exit->button(0)->click(); // "Cancel"
    QTRY_VERIFY(ModalOverlay::openDialogs(w.window.get()).isEmpty());
    QCOMPARE(w.nav->top(), page);
    w.nav->pop();
    QTRY_VERIFY(!ModalOverlay::openDialogs(w.window.get()).isEmpty());
    qobject_cast<AlertDialog*>(ModalOverlay::openDialogs(w.window.get()).first())
        ->button(1)
        ->click(); // "Exit"
    QTRY_COMPARE(w.nav->depth(), 1);
}

QTEST_MAIN(TestExamPages)
#include "tst_exampages.moc"

void TestExamPages::aPageOnTheOldBankLeavesMovedPositions() {
    // Two exam pages, as two tabs: the first opened the old bank; the second opens once a new bank has
    // come, which moves every stored position. What the first page does afterwards never writes its
    // old positions over the moved ones.
    TestEnv env;
    storeBank(6);
    const QString flagged = examstate::pathOf(examstate::kFlaggedFile);
    QVERIFY(statefile::write(flagged, "[1]"));
    TestWindow first = makeTestWindow();
    auto* oldPage = new Duva(env.services().network());
    first.nav->push(oldPage);
    QTRY_VERIFY(oldPage->questionsLoaded());

    storeBank(6, true);
    TestWindow second = makeTestWindow();
    auto* newPage = new Duva(env.services().network());
    second.nav->push(newPage);
    QTRY_VERIFY(newPage->questionsLoaded());
    QCOMPARE(newPage->flaggedQuestions(), std::vector<int>{4});
    const QByteArray moved = testdata::readFile(flagged);

    oldPage->onFlagToggle(2, true);
    QCOMPARE(testdata::readFile(flagged), moved);
    QCOMPARE(SnackBar::current(oldPage), staleWriteText()); // refused, never without a word
    oldPage->toggleReadingMode();
    QVERIFY(oldPage->readingPage());
    oldPage->readingPage()->_toggleBookmark(3);
    oldPage->readingPage()->_updateCurrentQuestionIndex(5);
    QVERIFY(!QFileInfo::exists(examstate::pathOf(kReadingBookmarksFile)));
    QVERIFY(!QFileInfo::exists(examstate::pathOf(kReadingProgressFile)));

    // The page of the new bank goes on saving.
    newPage->onFlagToggle(0, true);
    QCOMPARE(storedList(flagged), (std::vector<int>{4, 0}));
}

void TestExamPages::aDamagedChangeShowsNoPositionUntilStartedAfresh() {
    // A change of bank cut short whose change file cannot be read: the page shows no flag, says so
    // once, refuses a flag with words, and offers to start afresh.
    TestEnv env;
    storeBank(6);
    const QString flagged = examstate::pathOf(examstate::kFlaggedFile);
    QVERIFY(statefile::write(flagged, "[1]"));
    QVERIFY(reconcileStoredPositions(*loadQuestionBank().bank) == BankChange::FirstSeen);
    storeBank(6, true);
    QVERIFY(statefile::write(examstate::pathOf(kBankChangeFile), "{\"files\":"));
    TestWindow w = makeTestWindow();
    Duva* page = pushLoadedDuva(env, w);
    QVERIFY(page);
    QCOMPARE(page->flaggedQuestions(), std::vector<int>{});
    auto* alert = w.window->findChild<AlertDialog*>("progressDamagedDialog");
    QVERIFY(alert);
    page->onFlagToggle(2, true);
    QCOMPARE(storedList(flagged), std::vector<int>{1});
    QCOMPARE(SnackBar::current(page), kNotSavedUntilAfresh);
    alert->button(1)->click(); // "Start Afresh"
    settleWrites();            // made on the exam store's writer
    QVERIFY(QFileInfo::exists(flagged + ".unreadable"));
    page->onFlagToggle(2, true);
    QCOMPARE(storedList(flagged), std::vector<int>{2});
}
