/*
 * Drives the quiz engine through whole sessions with a hand-operated clock and scripted random
 * draws, so no case waits for real time or depends on chance. A case that opens a page makes its
 * TestEnv first, writes any state files it wants found, and then builds the engine, which reads
 * them while initializing. Answers go in as a choice followed by Next, and seconds as direct
 * ticks. The outcome is checked in three places: the engine's getters, the signals it sent and the
 * JSON files it saved. Two data-driven cases check the score and time texts without an engine.
 */
#include "core/exam/bankrecord.h"
#include "core/exam/examstate.h"
#include "core/exam/quizengine.h"
#include "examtestdata.h"
#include "racepoint.h"
#include "testenv.h"
#include "tst_exam.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <set>

using namespace tolvanex;
using namespace tolvanex::examtest;

namespace {

// An engine over a bank of n questions in a private documents folder, with what it reported.
struct Quiz {
    // The signals are connected before _initializeQuiz runs, so a message sent while the stored
    // state is being loaded is recorded too. An empty script is enough for cases that do not care
    // which questions are drawn.
    explicit Quiz(int n, std::vector<int> script = {})
        : random(std::move(script))
        , engine(bankOf(n), random, clock) {
        // Both lambdas capture this, so a Quiz has to stay at the address where it was built.
        QObject::connect(&engine, &QuizEngine::snackBar, &engine,
                         [this](const QString& text, int) { snacks << text; });
        QObject::connect(&engine, &QuizEngine::resultsReady, &engine,
                         [this](const QuizResults& r) { results.push_back(r); });
        engine._initializeQuiz();
    }
    // Answers the current question right or wrong and presses Next.
    void answer(bool right) {
        // Option A is the right answer in these banks. The choice has to come before Next, because
        // it is Next that judges and counts it.
        engine.selectAnswer(right ? QStringLiteral("A") : QStringLiteral("B"));
        engine.goToNextQuestion();
    }
    // Lets the countdown run for the given seconds, as its timer would.
    void runClock(int seconds) {
        // The loop also stops when the engine stops the countdown, so asking for more seconds than
        // are left never ticks a finished quiz.
        for (int i = 0; i < seconds && clock.countdownRunning; ++i)
            engine.countdownTick();
    }
    // Parses the file on disk rather than asking the engine, so a count that changed in memory but
    // was not saved shows up as a difference.
    Json stats(const QString& file) const { return json::parse(readFile(examstate::pathOf(file))); }

    // The clock and the random source are declared before the engine because members are built in
    // declaration order and destroyed in reverse: the engine works on these same objects, and they
    // have to exist before it and outlive it.
    ManualClock clock;
    ScriptedRandom random;
    QuizEngine engine;
    QStringList snacks;
    std::vector<QuizResults> results;
};

} // namespace

// Random order is the default. The two scripted draws send the page from question 0 to 7 and then
// to 7 again, which shows that a draw does not exclude the question just answered.
void TestQuizEngine::freshPageAndRandomWalk() {
    TestEnv env;
    Quiz q(10, {7, 7});
    QVERIFY(!q.engine.isLoading());
    QCOMPARE(q.engine.title(), QStringLiteral("Quiz Mode"));
    QVERIFY(q.engine.isRandomMode());
    QCOMPARE(q.engine.currentIndex(), 0);
    // Before the first choice neither direction is open.
    QVERIFY(!q.engine.canGoNext() && !q.engine.canGoPrevious());

    q.answer(true);
    QCOMPARE(q.engine.currentIndex(), 7); // drawn from the whole list
    q.answer(false);
    QCOMPARE(q.engine.currentIndex(), 7); // the same question may come again
    // The choice is cleared by the step itself, even when the step lands on the same question.
    QVERIFY(!q.engine.selectedAnswer());
    // The history holds the questions that were left, in order, and not the one on screen: 0 and
    // the first 7, but not the second 7.
    QCOMPARE(q.engine.questionHistory(), (std::vector<int>{0, 7}));
    QVERIFY(q.results.empty()); // a random walk has no end
    const Json stats = q.stats(examstate::kQuizStatsFile);
    // The time stamp comes from the manual clock, which is why the whole file can be compared as
    // text.
    QCOMPARE(dumped(stats), dumped(Json::parse(R"({"totalQuestions":2,"correctAnswers":1,"incorrectAnswers":1,
                                    "lastSession":"2026-03-01T14:05:09.123"})")));
}

// Switching random order off gives the walk an end. Right, wrong, right over three questions is 2
// of 3, or 66.67%.
void TestQuizEngine::sequentialWalkShowsResultsAtTheEnd() {
    TestEnv env;
    Quiz q(3);
    q.engine.toggleRandomMode();
    q.answer(true);
    q.answer(false);
    QCOMPARE(q.engine.currentIndex(), 2);
    q.answer(true);
    QCOMPARE(q.results.size(), size_t(1));
    QCOMPARE(q.results[0].lines(),
             (QStringList{"Correct Answers: 2", "Incorrect Answers: 1", "Percentage: 66.67%"}));
    // The last question stays with its choice: Next again counts it again and shows the results again.
    QCOMPARE(q.engine.currentIndex(), 2);
    QCOMPARE(q.engine.selectedAnswer(), std::optional<QString>("A"));
    // No new choice is made here. The kept "A" is judged a second time, which brings the correct
    // answers from 2 to 3 and the total from 3 to 4.
    q.engine.goToNextQuestion();
    QCOMPARE(q.results.size(), size_t(2));
    QCOMPARE(q.results[1].correct, 3);
    QCOMPARE(examstate::counter(q.engine.quizStats(), "totalQuestions"), 4);
}

// Going back removes the last entry of the answer results, but the statistics count answers given.
// Wrong, back, right on question 0 leaves one result, a total of 2, and question 0 still in the
// incorrect list.
void TestQuizEngine::previousTakesBackTheResultButNotTheCount() {
    TestEnv env;
    Quiz q(5);
    q.engine.toggleRandomMode();
    q.answer(false);
    q.engine.goToPreviousQuestion();
    QCOMPARE(q.engine.currentIndex(), 0);
    QVERIFY(q.engine.answerResults().empty());
    QVERIFY(!q.engine.canGoPrevious());
    q.answer(true);
    QCOMPARE(q.engine.answerResults(), std::vector<bool>{true});
    QCOMPARE(examstate::counter(q.engine.quizStats(), "totalQuestions"), 2);
    QCOMPARE(q.engine.incorrectQuestions(), std::vector<int>{0}); // a correct answer never removes it

    q.engine.toggleRandomMode(); // toggling the order forgets the way back
    QVERIFY(!q.engine.canGoPrevious());
    // The toggle clears the history only; the page stays on the question it had reached.
    QCOMPARE(q.engine.currentIndex(), 1);
}

// Two pages answer while another program holds the exam state: every change waits in the order made
// and lands once. The counts are the answers given, and a mark taken back in flight ends unmarked, on
// the page and in the file.
void TestQuizEngine::changesWhileTheLockIsHeldLandOnce() {
    TestEnv env;
    // Both pages open before the lock is taken, so only the changes made afterwards have to wait.
    Quiz q(10);
    Quiz p(10);
    testdata::HeldElsewhere other(examstate::pathOf(examstate::kLockFile));
    QVERIFY(other.held());
    // Three right and two wrong here, then two right and one wrong on the other page: 8 answers, 5
    // correct and 3 incorrect once everything is stored.
    for (bool right : {true, false, true, false, true})
        q.answer(right);
    q.engine._toggleMarkForReview();
    QVERIFY(q.engine.isMarked()); // shown while it is being saved
    q.engine._toggleMarkForReview();
    for (bool right : {false, true, true})
        p.answer(right);
    // The page counts its own answers at once, without waiting for the file.
    QCOMPARE(examstate::counter(q.engine.quizStats(), "totalQuestions"), 5);
    other.letGoOnceMet();
    // The files may be read only after the waiting writes have finished, otherwise the totals
    // below would depend on timing.
    settleWrites();
    const Json stats = q.stats(examstate::kQuizStatsFile);
    QCOMPARE(examstate::counter(stats, "totalQuestions"), 8);
    QCOMPARE(examstate::counter(stats, "correctAnswers"), 5);
    QCOMPARE(examstate::counter(stats, "incorrectAnswers"), 3);
    QCOMPARE(examstate::counter(p.engine.quizStats(), "totalQuestions"), 8); // its saves came last
    // A page does not learn of the other page's answers by itself. It keeps its own 5 until
    // takeInStoredState reads the stored 8.
    QCOMPARE(examstate::counter(q.engine.quizStats(), "totalQuestions"), 5);
    q.engine.takeInStoredState();
    QCOMPARE(examstate::counter(q.engine.quizStats(), "totalQuestions"), 8);
    QVERIFY(!q.engine.isMarked());
    // The mark and its removal were both waiting. Landing in order they leave an empty list; in
    // the opposite order the mark would have stayed.
    QCOMPARE(readFile(examstate::pathOf(examstate::kMarkedFile)), QByteArray("[]"));
    // Waiting for the lock is not a failure, so neither page tells the user anything.
    QVERIFY(q.snacks.isEmpty() && p.snacks.isEmpty());
}

// A timed quiz has its own list, so the index on screen differs from the position in the bank.
// Wrong answers at indexes 0, 1 and 2 are stored as 17 and 3, the bank positions, in the order
// they were first missed.
void TestQuizEngine::wrongAnswersAreStoredOnceByFullListPosition() {
    TestEnv env;
    Quiz q(30, {17, 17, 3});
    q.engine.startTimedMode(); // draws 17, 17, 3 first
    // The draws repeat questions, yet the list still has one entry for each question of the bank,
    // 30 here.
    QCOMPARE(q.engine.quizPositions().size(), size_t(30));
    q.answer(false);
    q.answer(false); // the same question drawn twice
    q.answer(false);
    QCOMPARE(q.engine.incorrectQuestions(), (std::vector<int>{17, 3}));
    settleWrites();
    QCOMPARE(examstate::readPositionList(examstate::pathOf(examstate::kIncorrectFile)),
             (std::vector<int>{17, 3}));
    // Timed answers count in timed_stats.json only.
    QCOMPARE(examstate::counter(q.stats(examstate::kTimedStatsFile), "incorrectAnswers"), 3);
    // A save writes both statistics files, so the untimed one exists and reads 0 although no
    // untimed answer was given.
    QCOMPARE(examstate::counter(q.stats(examstate::kQuizStatsFile), "totalQuestions"), 0);

    q.engine.stopTimedMode();
    q.engine._toggleMarkForReview();
    QVERIFY(q.engine.isMarked());
    q.engine._toggleMarkForReview();
    QVERIFY(!q.engine.isMarked());
    QCOMPARE(readFile(examstate::pathOf(examstate::kMarkedFile)), QByteArray("[]"));
}

// The number of questions is the smaller of the bank and the mode's limit: 100 for the exam, 20
// for the quick review and 50 for the marathon. The time does not shrink with the bank, so 3
// questions still get 300 seconds.
void TestQuizEngine::timedQuizSizes_data() {
    QTest::addColumn<int>("bank");
    QTest::addColumn<int>("kind"); // 0 exam, 1 quick review, 2 marathon
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("title");
    QTest::newRow("exam, small bank") << 60 << 0 << 60 << 10800 << "Timed Quiz";
    QTest::newRow("exam, large bank") << 500 << 0 << 100 << 10800 << "Timed Quiz";
    QTest::newRow("quick review") << 500 << 1 << 20 << 300 << "Quick Review - 5 Minutes";
    QTest::newRow("quick review, tiny bank") << 3 << 1 << 3 << 300 << "Quick Review - 5 Minutes";
    QTest::newRow("marathon") << 500 << 2 << 50 << 10800 << "Marathon Mode";
}

void TestQuizEngine::timedQuizSizes() {
    QFETCH(int, bank);
    QFETCH(int, kind);
    QFETCH(int, questions);
    QFETCH(int, seconds);
    QFETCH(QString, title);
    TestEnv env;
    Quiz q(bank);
    q.answer(true); // an untimed answer and a way back, both dropped by the start
    if (kind == 0)
        q.engine.startTimedMode();
    else if (kind == 1)
        q.engine._startQuickReview();
    else
        q.engine._startMarathonMode();
    QCOMPARE(q.engine.quizPositions().size(), size_t(questions));
    // One draw picks the next question after the untimed answer above, and each entry of the timed
    // list takes one more. For the 60-question bank that makes 61.
    QCOMPARE(q.random.draws, questions + 1);
    QCOMPARE(q.engine.remainingTime(), seconds);
    QCOMPARE(q.engine.title(), title);
    QVERIFY(q.engine.isTimedMode() && q.clock.countdownRunning);
    QCOMPARE(q.engine.currentIndex(), 0);
    QVERIFY(!q.engine.canGoPrevious() && q.engine.answerResults().empty());
    // Timed quizzes walk in order whatever the setting.
    q.answer(true);
    // A quiz of a single question would have nowhere to go and stay at 0.
    QCOMPARE(q.engine.currentIndex(), questions > 1 ? 1 : 0);
}

void TestQuizEngine::quickReviewCountsDownToZero() {
    TestEnv env;
    Quiz q(40);
    q.engine._startQuickReview();
    QCOMPARE(q.engine.remainingTimeText(), QStringLiteral("0:05:00"));
    q.answer(true);
    // A tick changes the remaining time and nothing else the screen draws.
    QSignalSpy changed(&q.engine, &QuizEngine::changed);
    // Both spies are set up after the answer, so they see only what the ticks send.
    QSignalSpy ticked(&q.engine, &QuizEngine::remainingTimeChanged);
    q.runClock(300);
    QCOMPARE(ticked.count(), 300);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(q.engine.remainingTimeText(), QStringLiteral("0:00:00"));
    QVERIFY(q.results.empty()); // 0:00:00 shows for one second
    // Tick 300 brings the time to zero, and it is tick 301 that finds zero and ends the quiz.
    q.runClock(1);
    QVERIFY(!q.clock.countdownRunning);
    QCOMPARE(q.results.size(), size_t(1));
    // The score is taken over the answers given, not over the 20 questions: 1 correct of 1
    // answered is 100.00%.
    QCOMPARE(q.results[0].lines(), (QStringList{"Total Questions: 20", "Correct Answers: 1", "Score: 100.00%",
                                                "Status: PASSED", "Passing Score: 50% from 20"}));
    const Json timed = q.stats(examstate::kTimedStatsFile);
    // The tick that ends the quiz adds no second, so 301 ticks store 300.
    QCOMPARE(examstate::counter(timed, "totalTimeSpent"), 300);
    QCOMPARE(examstate::counter(timed, "completedSessions"), 1);
    // "OK" stops the timed quiz.
    q.engine.stopTimedMode();
    QCOMPARE(q.engine.title(), QStringLiteral("Quiz Mode"));
}

void TestQuizEngine::timedQuizEndsByItsLastAnswer() {
    TestEnv env;
    Quiz q(2);
    q.engine.startTimedMode();
    q.runClock(5);
    q.answer(true);
    q.answer(false);
    QCOMPARE(q.results.size(), size_t(1));
    QCOMPARE(q.results[0].scoreText(), QStringLiteral("50.00%"));
    // The pass mark is inclusive: 1 of 2 is exactly half and passes.
    QVERIFY(q.results[0].passed());
    QVERIFY(!q.clock.countdownRunning);
    QCOMPARE(examstate::counter(q.stats(examstate::kTimedStatsFile), "completedSessions"), 1);
    QCOMPARE(examstate::counter(q.stats(examstate::kTimedStatsFile), "totalTimeSpent"), 5);
    // Closed without "OK": the quiz stays on its last question; Next ends it once more.
    QVERIFY(q.engine.isTimedMode());
    QCOMPARE(q.engine.currentIndex(), 1);
    q.engine.goToNextQuestion();
    QCOMPARE(q.results.size(), size_t(2));
    // Completed sessions count endings, so ending the same quiz twice gives 2.
    QCOMPARE(examstate::counter(q.engine.timedStats(), "completedSessions"), 2);
}

// Stopping keeps the index but swaps the drawn list for the full bank, so index 2 can show a
// different question afterwards. It is not an ending: no results are sent and no session is
// counted.
void TestQuizEngine::stopTimerKeepsThePosition() {
    TestEnv env;
    Quiz q(200);
    q.engine.startTimedMode();
    q.answer(true);
    q.answer(true);
    // This choice is never confirmed with Next, and the stop drops it.
    q.engine.selectAnswer("C");
    q.engine.stopTimedMode();
    QVERIFY(!q.engine.isTimedMode() && !q.clock.countdownRunning);
    QVERIFY(q.results.empty());
    QCOMPARE(q.engine.currentIndex(), 2);
    QCOMPARE(q.engine.currentPosition(), 2); // the full list's position 2 now
    QVERIFY(!q.engine.selectedAnswer() && q.engine.answerResults().empty() && !q.engine.canGoPrevious());
    QCOMPARE(examstate::counter(q.engine.timedStats(), "completedSessions"), 0);

    // Starting another timed quiz while one runs replaces it without results.
    q.engine._startQuickReview();
    q.engine._startMarathonMode();
    // The exam, the quick review and the marathon each started the countdown once.
    QCOMPARE(q.clock.countdownStarts, 3);
    QCOMPARE(q.engine.quizPositions().size(), size_t(50));
    QVERIFY(q.results.empty());
}

// A break is due after each tenth answer, whether right or wrong, except when that answer is the
// last of the quiz.
void TestQuizEngine::marathonBreaks() {
    TestEnv env;
    Quiz q(50);
    q.engine._startMarathonMode();
    for (int i = 0; i < 9; ++i)
        q.answer(true);
    QVERIFY(!q.engine.isOnBreak());
    q.answer(true); // the 10th answer
    QVERIFY(q.engine.isOnBreak());
    QVERIFY(q.clock.breakRunning);
    QCOMPARE(q.clock.breakMs, 5 * 60 * 1000);
    // The page moves on before the break begins, so question 10 is waiting when it ends.
    QCOMPARE(q.engine.currentIndex(), 10);
    q.runClock(60); // the countdown runs on during a break
    QCOMPARE(q.engine.remainingTime(), 10800 - 60);

    // Called directly in place of the break timer running out.
    q.engine.breakTimeUp();
    QVERIFY(!q.engine.isOnBreak());
    for (int i = 0; i < 9; ++i)
        q.answer(false);
    QVERIFY(!q.engine.isOnBreak());
    q.answer(false); // the 20th
    QVERIFY(q.engine.isOnBreak());
    q.engine._endBreak(); // "End Break Early"
    QVERIFY(!q.engine.isOnBreak() && !q.clock.breakRunning);
    // Ending early resets the count as well, so the next break is again ten answers away.
    QCOMPARE(q.engine.answeredSinceBreak(), 0);

    // These are the 21st to the 49th answer. Each break has to be ended inside the loop before
    // answering goes on.
    for (int i = 20; i < 49; ++i) {
        q.answer(true);
        if (q.engine.isOnBreak())
            q.engine.breakTimeUp();
    }
    QCOMPARE(q.engine.currentIndex(), 49);
    QCOMPARE(q.engine.answeredSinceBreak(), 9); // breaks after the 30th and 40th
    q.answer(true);                             // the 50th ends the quiz and starts no break
    QVERIFY(!q.engine.isOnBreak());
    QCOMPARE(q.results.size(), size_t(1));
    // The first 10, none of the next 10, the 29 from the loop and the last one make 40.
    QCOMPARE(q.results[0].correct, 40);
    QCOMPARE(q.results[0].questionCount, 50);
}

void TestQuizEngine::reviewMode() {
    TestEnv env;
    // Written before the page opens, because the list is read during initialization.
    writeFile(examstate::pathOf(examstate::kIncorrectFile), "[5,17]");
    Quiz q(20);
    q.engine.startTimedMode();
    // With random order off, the review goes from 5 to 17 and then ends.
    q.engine.toggleRandomMode();
    q.engine._startReviewMode();
    QVERIFY(!q.engine.isTimedMode() && !q.clock.countdownRunning);
    QCOMPARE(q.engine.title(), QStringLiteral("Review Mode - Incorrect Answers"));
    QCOMPARE(q.engine.reviewableCount(), 2);
    QCOMPARE(q.engine.currentPosition(), 5);
    q.answer(true);
    QCOMPARE(q.engine.currentPosition(), 17);
    q.answer(false);
    QCOMPARE(q.results.size(), size_t(1));
    QVERIFY(!q.results[0].timed);
    QCOMPARE(examstate::counter(q.engine.quizStats(), "totalQuestions"), 2); // untimed statistics
    // Answering 5 correctly does not take it off the list, and missing 17 again does not add it
    // twice.
    QCOMPARE(q.engine.incorrectQuestions(), (std::vector<int>{5, 17}));
}

// The rows cover how the list is built: flagged positions first, then incorrect ones, without
// duplicates or positions outside the bank of 50. Random questions are used when nothing is
// included.
void TestQuizEngine::customQuiz_data() {
    QTest::addColumn<QByteArray>("flagged");
    QTest::addColumn<QByteArray>("incorrect");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<std::vector<int>>("expected"); // empty: check count and distinctness only
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("seconds");

    const QByteArray both = R"({"numberOfQuestions":20,"includeFlagged":true,"includeIncorrect":true})";
    // Position 8 is in both lists and is taken once. Three questions are below the 20 asked for,
    // so all are used in stored order.
    QTest::newRow("flagged then incorrect, unshuffled")
        << QByteArray("[3,8]") << QByteArray("[8,12]") << both << std::vector<int>{3, 8, 12} << 3 << 10800;
    // 13 flagged and 12 incorrect make 25 candidates, of which 20 are kept. Which ones depends on
    // the shuffle, so no exact list is expected.
    QTest::newRow("more than asked: shuffled cut")
        << QByteArray("[0,1,2,3,4,5,6,7,8,9,10,11,12]") << QByteArray("[13,14,15,16,17,18,19,20,21,22,23,24]")
        << both << std::vector<int>{} << 20 << 10800;
    // An include setting that is absent counts as false.
    QTest::newRow("nothing included: distinct random")
        << QByteArray("[]") << QByteArray("[]") << QByteArray(R"({"numberOfQuestions":20})")
        << std::vector<int>{} << 20 << 10800;
    // 99 and -1 lie outside 0 to 49. The stored order 40, 2 is kept rather than sorted, and 7 is
    // left out because incorrect answers are not included.
    QTest::newRow("only flagged, positions beyond the bank left out")
        << QByteArray("[40,2,99,-1]") << QByteArray("[7]")
        << QByteArray(R"({"numberOfQuestions":20,"includeFlagged":true,"includeIncorrect":false})")
        << std::vector<int>{40, 2} << 2 << 10800;
    // The time limit is in seconds; the rows without one get 10800.
    QTest::newRow("time limit") << QByteArray("[]") << QByteArray("[]")
                                << QByteArray(R"({"numberOfQuestions":5,"timeLimit":600})")
                                << std::vector<int>{} << 5 << 600;
}

void TestQuizEngine::customQuiz() {
    QFETCH(QByteArray, flagged);
    QFETCH(QByteArray, incorrect);
    QFETCH(QByteArray, settings);
    QFETCH(std::vector<int>, expected);
    QFETCH(int, count);
    QFETCH(int, seconds);
    TestEnv env;
    writeFile(examstate::pathOf(examstate::kFlaggedFile), flagged);
    writeFile(examstate::pathOf(examstate::kIncorrectFile), incorrect);
    Quiz q(50);
    q.engine.setCustomQuizSettings(json::parse(settings));
    q.engine._startCustomQuiz();
    QCOMPARE(q.engine.title(), QStringLiteral("Timed Quiz"));
    QCOMPARE(q.engine.mode(), QuizMode::CustomQuiz);
    QCOMPARE(q.engine.remainingTime(), seconds);
    const std::vector<int>& positions = q.engine.quizPositions();
    QCOMPARE(int(positions.size()), count);
    if (!expected.empty())
        QCOMPARE(positions, expected);
    // A set drops duplicates, so its size matches the count only if every position is distinct.
    QCOMPARE(int(std::set<int>(positions.begin(), positions.end()).size()), count);
    for (int p : positions)
        QVERIFY(p >= 0 && p < 50);
}

void TestQuizEngine::emptyBankRefusesEveryStart() {
    TestEnv env;
    // Position 0 would be valid in any bank with a question, so an empty list below shows that the
    // file was not used.
    writeFile(examstate::pathOf(examstate::kIncorrectFile), "[0]");
    Quiz q(0);
    QVERIFY(!q.engine.isLoading());
    QVERIFY(q.engine.incorrectQuestions().empty()); // no file is read for an empty bank
    QVERIFY(q.engine.isOutOfRange());
    QSignalSpy changed(&q.engine, &QuizEngine::changed);
    q.engine.settleOutOfRange(); // the screen's loading view must not redraw for ever
    QCOMPARE(changed.count(), 0);

    q.engine.goToNextQuestion();
    q.engine.startTimedMode();
    q.engine._startQuickReview();
    q.engine._startMarathonMode();
    q.engine._startCustomQuiz();
    q.engine._startReviewMode();
    // The messages are in the order of the calls above. Next and the custom quiz share the same
    // text, so only the order tells them apart.
    QCOMPARE(q.snacks, (QStringList{"No questions available", "No questions available for timed mode",
                                    "No questions available for quick review",
                                    "No questions available for marathon mode", "No questions available",
                                    "No incorrect questions to review"}));
    QVERIFY(!q.engine.isTimedMode() && !q.engine.isReviewMode() && !q.clock.countdownRunning);
}

// One statistics file is broken and the other is partly usable. Each is judged alone, so the
// broken one does not cost the other its counts.
void TestQuizEngine::statisticsFilesReadIndependently() {
    TestEnv env;
    writeFile(examstate::pathOf(examstate::kQuizStatsFile), "{not json");
    writeFile(examstate::pathOf(examstate::kTimedStatsFile),
              R"({"totalQuestions":7,"correctAnswers":"many","totalTimeSpent":90,"completedSessions":2})");
    Quiz q(10);
    QCOMPARE(examstate::counter(q.engine.timedStats(), "totalQuestions"), 7);
    QCOMPARE(examstate::counter(q.engine.quizStats(), "totalQuestions"), 0);
    q.engine.startTimedMode();
    q.answer(true);
    // The timed counts survive the next save; a counter that is not a number counts from 0.
    const Json timed = q.stats(examstate::kTimedStatsFile);
    // The total goes from 7 to 8. "many" is not a number, so the correct count becomes 0 + 1. The
    // missing incorrectAnswers key is not added, because a right answer does not touch it.
    QCOMPARE(dumped(timed), dumped(Json::parse(R"({"totalQuestions":8,"correctAnswers":1,"totalTimeSpent":90,
                                    "completedSessions":2,"lastSession":"2026-03-01T14:05:09.123"})")));
    // The unreadable file is replaced by a fresh map at the next save. Its session time stays null
    // since no untimed answer was given.
    QCOMPARE(dumped(q.stats(examstate::kQuizStatsFile)),
             dumped(Json::parse(R"({"totalQuestions":0,"correctAnswers":0,
                                    "incorrectAnswers":0,"lastSession":null})")));
}

// The first page lives in an inner block so that it is destroyed before the second one opens, as
// on a restart.
void TestQuizEngine::restartReadsBackTheFiles() {
    TestEnv env;
    {
        Quiz q(10, {4});
        q.answer(false);
        q.engine._toggleMarkForReview(); // now on question 4
        q.engine.startTimedMode();
        q.answer(true);
        // These seconds pass after the last save, so they exist only in the page's memory when it
        // closes.
        q.runClock(12);
    }
    settleWrites(); // the closed page's saves are on the disk
    Quiz again(10);
    QCOMPARE(again.engine.incorrectQuestions(), std::vector<int>{0});
    QCOMPARE(again.engine.markedForReview(), std::vector<int>{4});
    QCOMPARE(examstate::counter(again.engine.quizStats(), "incorrectAnswers"), 1);
    QCOMPARE(examstate::counter(again.engine.timedStats(), "correctAnswers"), 1);
    // Seconds are written with the next save of the statistics, not on every tick.
    QCOMPARE(examstate::counter(again.engine.timedStats(), "totalTimeSpent"), 0);
    QCOMPARE(again.engine.reviewableCount(), 1);
    QCOMPARE(again.engine.title(), QStringLiteral("Quiz Mode")); // always opens in plain mode
}

// Stored positions may not fit the bank that is open. They are skipped when questions are picked,
// but they are not deleted from the lists.
void TestQuizEngine::outOfRangePositionsAreNeverIndexed() {
    TestEnv env;
    writeFile(examstate::pathOf(examstate::kIncorrectFile), "[12,-3,40]");
    writeFile(examstate::pathOf(examstate::kMarkedFile), "[2,30]");
    Quiz q(10);
    // 12, -3 and 40 all lie outside 0 to 9, so none of the three counts as reviewable.
    QCOMPARE(q.engine.reviewableCount(), 0);
    q.engine._startReviewMode(); // would start empty
    QCOMPARE(q.snacks, QStringList{"No incorrect questions to review"});
    QVERIFY(!q.engine.isReviewMode());
    q.engine.setCustomQuizSettings(Json::parse(R"({"numberOfQuestions":20,"includeIncorrect":true})"));
    q.engine._startCustomQuiz(); // nothing valid included: 10 questions at random
    // 20 questions are asked for, but the random fallback is limited by the bank.
    QCOMPARE(q.engine.quizPositions().size(), size_t(10));
    // The mark of position 30 stays in the file but marks nothing here.
    q.engine.stopTimedMode();
    QVERIFY(!q.engine.isMarked());
    QCOMPARE(q.engine.markedForReview(), (std::vector<int>{2, 30}));
}

// With A as the right answer, a wrong choice of C tints both A and C, while a right choice tints A
// alone. In a timed quiz the choice must not reveal anything, so every tint stays off.
void TestQuizEngine::feedbackTintsOnlyOutsideTimedQuizzes() {
    TestEnv env;
    Quiz q(5);
    QCOMPARE(q.engine.optionTint("A"), OptionTint::None); // nothing chosen yet
    q.engine.selectAnswer("C");
    QCOMPARE(q.engine.optionTint("A"), OptionTint::Correct);
    QCOMPARE(q.engine.optionTint("C"), OptionTint::Wrong);
    QCOMPARE(q.engine.optionTint("B"), OptionTint::None);
    q.engine.selectAnswer("A");
    QCOMPARE(q.engine.optionTint("A"), OptionTint::Correct);
    QCOMPARE(q.engine.optionTint("C"), OptionTint::None);
    q.engine.startTimedMode();
    q.engine.selectAnswer("C");
    QCOMPARE(q.engine.optionTint("A"), OptionTint::None);
    QCOMPARE(q.engine.optionTint("C"), OptionTint::None);
}

// A reset ends the running quiz with its break and both timers, and goes back to the first
// question. The incorrect list, the statistics and the chosen order survive.
void TestQuizEngine::resetProgressKeepsStoredLists() {
    TestEnv env;
    Quiz q(60);
    q.engine.toggleRandomMode();
    q.answer(false);
    q.engine._startMarathonMode();
    // Ten answers bring the marathon into a break, so the reset has both timers to stop.
    for (int i = 0; i < 10; ++i)
        q.answer(true);
    QVERIFY(q.engine.isOnBreak());
    q.engine._resetProgress();
    QVERIFY(!q.engine.isTimedMode() && !q.engine.isMarathonMode() && !q.engine.isOnBreak());
    QVERIFY(!q.clock.countdownRunning && !q.clock.breakRunning);
    QCOMPARE(q.engine.currentIndex(), 0);
    QCOMPARE(q.engine.remainingTime(), 10800);
    QVERIFY(!q.engine.isRandomMode()); // the order stays
    QCOMPARE(q.engine.incorrectQuestions(), std::vector<int>{0});
    QCOMPARE(examstate::counter(q.engine.timedStats(), "totalQuestions"), 10);
}

void TestQuizEngine::statisticsResets() {
    TestEnv env;
    Quiz q(10);
    q.engine.toggleRandomMode();
    q.answer(true);
    q.answer(false);
    q.engine.startTimedMode();
    q.answer(true);
    q.engine.countdownTick();
    // The copy includes the one second just ticked, which the file does not have yet. The reset
    // below writes both files, so the timed file then equals this copy.
    const QByteArray timedBefore = dumped(q.engine.timedStats()); // the tick is written with the next save

    // "Reset Quiz Stats": the untimed map starts again, stamped with the time of the reset; the timed
    // one stays, and the running quiz goes on counting into it.
    q.clock.time = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
    q.engine._resetStats(true, false);
    QCOMPARE(dumped(q.stats(examstate::kQuizStatsFile)),
             QByteArray(R"({"totalQuestions":0,"correctAnswers":0,"incorrectAnswers":0,)"
                        R"("lastSession":"2026-03-02T09:00:00.000"})"));
    QCOMPARE(dumped(q.stats(examstate::kTimedStatsFile)), timedBefore);
    QVERIFY(q.engine.isTimedMode());
    QCOMPARE(q.engine.incorrectQuestions(), std::vector<int>{1});

    // "Reset All Stats" and, at once, another answer: each file holds the latest state whole.
    q.engine._resetStats(true, true);
    q.answer(false);
    QCOMPARE(dumped(q.stats(examstate::kTimedStatsFile)), dumped(q.engine.timedStats()));
    // Only the answer given after the full reset is counted, and the timed quiz was still running
    // to receive it.
    QCOMPARE(examstate::counter(q.stats(examstate::kTimedStatsFile), "totalQuestions"), 1);
    QCOMPARE(examstate::counter(q.stats(examstate::kTimedStatsFile), "totalTimeSpent"), 0);
    QCOMPARE(dumped(q.stats(examstate::kQuizStatsFile)), dumped(q.engine.quizStats()));
}

void TestQuizEngine::results_data() {
    QTest::addColumn<bool>("timed");
    QTest::addColumn<int>("answered");
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("score");
    QTest::addColumn<bool>("passed");
    // With nothing answered there is nothing to divide by; the score is 0.00% and the quiz is not
    // passed.
    QTest::newRow("no answer") << true << 0 << 0 << 20 << "0.00%" << false;
    QTest::newRow("exactly half") << false << 20 << 10 << 0 << "50.00%" << true;
    QTest::newRow("two of three") << false << 3 << 2 << 0 << "66.67%" << true;
    // 30 correct of 40 answered is 75.00%. Over all 100 questions it would be 30% and a fail.
    QTest::newRow("timed out after 40") << true << 40 << 30 << 100 << "75.00%" << true;
    QTest::newRow("five of seven") << false << 7 << 5 << 0 << "71.43%" << true;
    // 49 of 99 is 49.49%, the near side of the pass mark.
    QTest::newRow("just below half") << false << 99 << 49 << 0 << "49.49%" << false;
}

void TestQuizEngine::results() {
    QFETCH(bool, timed);
    QFETCH(int, answered);
    QFETCH(int, correct);
    QFETCH(int, total);
    QFETCH(QString, score);
    QFETCH(bool, passed);
    const QuizResults r{timed, answered, correct, total};
    QCOMPARE(r.scoreText(), score);
    QCOMPARE(r.passed(), passed);
    QCOMPARE(r.title(), timed ? QStringLiteral("Timed Quiz Results") : QStringLiteral("Quiz Results"));
    // Only timed results list the total, so the untimed rows can leave it at 0.
    if (timed)
        QCOMPARE(r.lines().first(), QStringLiteral("Total Questions: %1").arg(total));
}

void TestQuizEngine::remainingTimeText_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("three hours") << 10800 << "3:00:00";
    QTest::newRow("five minutes") << 300 << "0:05:00";
    // 3725 seconds are 3600 + 2 * 60 + 5. Minutes and seconds are padded to two digits, hours are
    // not.
    QTest::newRow("mixed") << 3725 << "1:02:05";
    QTest::newRow("zero") << 0 << "0:00:00";
    // 108000 seconds are 30 hours: the hours run on past 24 instead of wrapping into days.
    QTest::newRow("long custom limit") << 36000 * 3 << "30:00:00";
}

void TestQuizEngine::remainingTimeText() {
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(formatRemainingTime(seconds), text);
}

void TestQuizEngine::aQuizOfAReplacedBankStoresNoPositions() {
    // The quiz was opened on the old bank; another page then loaded a new bank, which moved the lists.
    TestEnv env;
    // The engine is built by hand here because the questions need known texts, by which the stored
    // positions are moved to the new bank.
    const auto oldBank = bankOfTexts({"Q0", "Q1", "Q2", "Q3"});
    QCOMPARE(reconcileStoredPositions(*oldBank), BankChange::FirstSeen);
    writeFile(examstate::pathOf(examstate::kMarkedFile), "[3]");
    ManualClock clock;
    ScriptedRandom random;
    QuizEngine engine(oldBank, random, clock);
    engine._initializeQuiz(); // on Q0, with Q3 marked
    // The new bank has the questions in reverse order, so Q3 moves from position 3 to 0 and its
    // mark moves with it.
    QCOMPARE(reconcileStoredPositions(*bankOfTexts({"Q3", "Q2", "Q1", "Q0"})), BankChange::Replaced);
    const QByteArray marked = readFile(examstate::pathOf(examstate::kMarkedFile));
    QCOMPARE(marked, QByteArray("[0]"));

    // The engine still has Q0 at position 0, where the stored lists now mean Q3. Writing its
    // positions would change the entry of the wrong question, so neither the mark nor the wrong
    // answer may reach the lists.
    engine._toggleMarkForReview();
    engine.selectAnswer(QStringLiteral("B")); // wrong
    engine.goToNextQuestion();
    QCOMPARE(readFile(examstate::pathOf(examstate::kMarkedFile)), marked);
    QVERIFY(!QFileInfo::exists(examstate::pathOf(examstate::kIncorrectFile)));
    // The answer still counts: the statistics name no question.
    QCOMPARE(examstate::counter(json::parse(readFile(examstate::pathOf(examstate::kQuizStatsFile))),
                                "incorrectAnswers"),
             1);
}
