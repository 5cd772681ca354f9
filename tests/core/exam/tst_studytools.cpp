#include "core/exam/flashcards.h"
#include "core/exam/quizstats.h"
#include "core/exam/reading.h"
#include "core/exam/readinglistmodel.h"
#include "core/exam/snapsteps.h"
#include "core/storage/paths.h"
#include "examtestdata.h"
#include "testenv.h"
#include "tst_exam.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <set>

using namespace tolvanex;
using namespace tolvanex::examtest;

using Ints = std::vector<int>;

void TestStudyTools::snapSteps_data() {
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("divisions");
    QTest::addColumn<Ints>("values");
    QTest::newRow("fewer than the least: cannot move") << 3 << 5 << 1 << Ints{5};
    QTest::newRow("23: stops off the multiples of 5") << 23 << 23 << 3 << Ints{5, 11, 17, 23};
    QTest::newRow("37: stops rounded") << 37 << 37 << 6 << Ints{5, 10, 16, 21, 26, 32, 37};
    Ints fives;
    for (int v = 5; v <= 100; v += 5)
        fives.push_back(v);
    QTest::newRow("500: held to 100") << 500 << 100 << 19 << fives;
}

void TestStudyTools::snapSteps() {
    QFETCH(int, available);
    QFETCH(int, max);
    QFETCH(int, divisions);
    QFETCH(Ints, values);
    const SnapSteps s = SnapSteps::forAvailable(available);
    QCOMPARE(s.min, 5);
    QCOMPARE(s.max, max);
    QCOMPARE(s.divisions, divisions);
    QCOMPARE(s.values(), values);
    // Every raw position lands on an offered value.
    for (double raw = 0; raw <= 110; raw += 0.5)
        QVERIFY2(std::find(values.begin(), values.end(), s.snap(raw)) != values.end(),
                 qPrintable(QString::number(raw)));
}

void TestStudyTools::snapStepsFromOffAStop() {
    // 23 available: the session dialog starts at 20, between the stops 17 and 23.
    const SnapSteps s = SnapSteps::forAvailable(23);
    QCOMPARE(s.step(20, +1), 23);
    QCOMPARE(s.step(20, -1), 17);
    QCOMPARE(s.step(23, +1), 23);
    QCOMPARE(s.step(5, -1), 5);
    QCOMPARE(s.fraction(20), 15.0 / 18.0);
    // 37: a rounded stop moves on to the next one, not back to itself.
    const SnapSteps r = SnapSteps::forAvailable(37);
    QCOMPARE(r.step(10, +1), 16);
    QCOMPARE(r.step(16, -1), 10);
    QCOMPARE(SnapSteps::forAvailable(3).fraction(5), 0.0);
}

void TestStudyTools::flashcardSessions() {
    ScriptedRandom random;
    FlashcardSession cards(bankOf(10));
    QVERIFY(!cards.isShown());
    cards._startFlashcardSession({}, random);
    QVERIFY(cards.isShown());
    Ints session = cards.session();
    std::sort(session.begin(), session.end());
    QCOMPARE(session, (Ints{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // Flagged cards only: positions beyond the bank are left out.
    const Ints flagged{12, 3, 7};
    cards._toggleFlaggedFlashcards(flagged, random);
    QVERIFY(cards.flaggedOnly());
    session = cards.session();
    std::sort(session.begin(), session.end());
    QCOMPARE(session, (Ints{3, 7}));
    QCOMPARE(cards.available(flagged), 2);
    QCOMPARE(cards.currentIndex(), 0);
    QVERIFY(!cards.canGoPrevious());
    cards.turn();
    QVERIFY(cards.showAnswer());
    QVERIFY(cards._nextFlashcard());
    QVERIFY(!cards.showAnswer());     // every move shows the question side
    QVERIFY(!cards._nextFlashcard()); // the last card: complete, and it stays
    QCOMPARE(cards.currentIndex(), 1);
    cards._previousFlashcard();
    QCOMPARE(cards.currentIndex(), 0);

    // Every flag removed: an empty session, and the list stays on screen.
    cards._startFlashcardSession({}, random);
    QVERIFY(cards.isFlashcardMode());
    QVERIFY(!cards.isShown());
    QCOMPARE(cards.currentPosition(), -1);
    QVERIFY(!cards._nextFlashcard());

    // A custom session larger than the bank holds all of it; a smaller one is cut.
    FlashcardSession small(bankOf(3));
    small._startCustomFlashcardSession(5, {}, random);
    QCOMPARE(small.size(), 3);
    FlashcardSession large(bankOf(500));
    large._startCustomFlashcardSession(20, {}, random);
    QCOMPARE(large.size(), 20);
    QCOMPARE(std::set<int>(large.session().begin(), large.session().end()).size(), size_t(20));
    QCOMPARE(sessionCompleteText(1), QStringLiteral("You've reviewed all 1 cards in this session."));
}

void TestStudyTools::statsSections_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("hours") << qint64(3725) << "1h 2m 5s";
    QTest::newRow("whole hour") << qint64(3600) << "1h 0m 0s";
    QTest::newRow("minutes") << qint64(125) << "2m 5s";
    QTest::newRow("seconds") << qint64(59) << "59s";
    QTest::newRow("none") << qint64(0) << "0s";
}

void TestStudyTools::statsSections() {
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(formatTimeSpent(seconds), text);

    const StatsSection s = StatsSection::of(Json::parse(R"({"totalQuestions":4,"correctAnswers":3,
        "incorrectAnswers":1,"completedSessions":2,"totalTimeSpent":3725})"));
    QCOMPARE(s.correctText(), QStringLiteral("3 (75.0%)"));
    QVERIFY(s.hasData());
    const PieSweep pie = pieSweep(3, 1);
    QCOMPARE(pie.correct, 270.0);
    QCOMPARE(pie.incorrect, 90.0);
    QCOMPARE(pieSweep(0, 0).correct, 0.0);

    // Absent or non-integer counters read 0; the share is computed from 0.
    const StatsSection partial =
        StatsSection::of(Json::parse(R"({"totalQuestions":5,"incorrectAnswers":"x"})"));
    QCOMPARE(partial.correctText(), QStringLiteral("0 (0.0%)"));
    QCOMPARE(partial.incorrect, qint64(0));
    QVERIFY(!StatsSection::of(Json::object()).hasData());
    QCOMPARE(StatsSection::of(Json::object()).correctText(), QStringLiteral("0 (0.0%)"));

    const QDateTime at(QDate(2026, 3, 1), QTime(14, 5, 9, 123));
    QCOMPARE(
        dumped(resetStatsMap(true, at)),
        QByteArray(R"({"totalQuestions":0,"correctAnswers":0,"incorrectAnswers":0,)"
                   R"("lastSession":"2026-03-01T14:05:09.123","totalTimeSpent":0,"completedSessions":0})"));
}

void TestStudyTools::customQuizChoices() {
    const CustomQuizChoices fresh = CustomQuizChoices::from(
        Json::parse(R"({"numberOfQuestions":null,"includeFlagged":null,"timeLimit":null})"));
    QCOMPARE(fresh.numberOfQuestions, 20);
    QVERIFY(!fresh.includeFlagged && !fresh.includeIncorrect);
    const CustomQuizChoices set =
        CustomQuizChoices::from(Json::parse(R"({"numberOfQuestions":35,"includeIncorrect":true})"));
    QCOMPARE(dumped(set.toSettings()),
             QByteArray(R"({"numberOfQuestions":35,"includeFlagged":false,"includeIncorrect":true})"));
    QCOMPARE(dumped(quickActionSettings(45, true)),
             QByteArray(R"({"numberOfQuestions":20,"includeFlagged":true,"includeIncorrect":false})"));
    QCOMPARE(dumped(quickActionSettings(3, false)),
             QByteArray(R"({"numberOfQuestions":3,"includeFlagged":false,"includeIncorrect":true})"));
}

void TestStudyTools::readingWindow_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("around");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::newRow("first question") << 30 << 0 << 0 << 16;
    QTest::newRow("fourth question") << 30 << 3 << 0 << 19;
    QTest::newRow("last question") << 30 << 29 << 24 << 30;
    QTest::newRow("jump to 40 of 1000") << 1000 << 40 << 35 << 56;
    QTest::newRow("tiny bank") << 3 << 1 << 0 << 3;
}

void TestStudyTools::readingWindow() {
    QFETCH(int, count);
    QFETCH(int, around);
    QFETCH(int, start);
    QFETCH(int, end);
    ReadingWindow w(count);
    w.setAround(around);
    QCOMPARE(w.start(), start);
    QCOMPARE(w.end(), end);
    // It grows only at its end, ten at a time, and stops at the bank's end.
    while (w.grow()) {
        QCOMPARE(w.start(), start);
        QVERIFY(w.end() <= count);
    }
    QCOMPARE(w.end(), count);
    QVERIFY(!w.canGrow());
}

void TestStudyTools::readingWindowRowsAndJumps() {
    ReadingWindow empty(0);
    empty.setAround(3);
    QVERIFY(empty.displayed({}, false).empty());

    ReadingWindow w(1000);
    w.setAround(3);
    QCOMPARE(w.displayed({3, 80}, true), Ints{3}); // 80 lies beyond the window
    QCOMPARE(w.displayed({}, false).size(), size_t(19));
    QCOMPARE(estimatedOffset(40, 35, 100000), 1900);
    QCOMPARE(estimatedOffset(40, 35, 1200), 1200);
    QCOMPARE(estimatedOffset(35, 35, 1200), 0);
}

void TestStudyTools::readingResume_data() {
    QTest::addColumn<QByteArray>("file"); // empty: no file
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("prompt");
    QTest::newRow("no file") << QByteArray() << 0 << false;
    QTest::newRow("first question") << QByteArray(R"({"currentIndex":0})") << 0 << false;
    QTest::newRow("fourth question") << QByteArray(R"({"currentIndex":3,"lastSaved":"x"})") << 3 << true;
    QTest::newRow("last question") << QByteArray(R"({"currentIndex":29})") << 29 << true;
    QTest::newRow("at the end") << QByteArray(R"({"currentIndex":30})") << 0 << false;
    QTest::newRow("far beyond") << QByteArray(R"({"currentIndex":18446744073709551615})") << 0 << false;
    QTest::newRow("below 0") << QByteArray(R"({"currentIndex":-4})") << 0 << false;
    QTest::newRow("not an integer") << QByteArray(R"({"currentIndex":"3"})") << 0 << false;
    QTest::newRow("no key") << QByteArray(R"({"lastSaved":"x"})") << 0 << false;
    QTest::newRow("not JSON") << QByteArray("{") << 0 << false;
}

void TestStudyTools::readingResume() {
    QFETCH(QByteArray, file);
    QFETCH(int, current);
    QFETCH(bool, prompt);
    TestEnv env;
    const QString path = Paths::inDocuments(kReadingProgressFile);
    if (!file.isEmpty())
        writeFile(path, file);
    const ReadingResume r = resumeFrom(readReadingProgress(path), 30);
    QCOMPARE(r.current, current);
    QCOMPARE(r.prompt, prompt);
}

void TestStudyTools::readingBookmarks() {
    TestEnv env;
    const QString path = Paths::inDocuments(kReadingBookmarksFile);
    const QDateTime at(QDate(2026, 3, 1), QTime(14, 5, 9, 123));
    writeFile(path, R"({"bookmarks":[12,3,7,3],"lastUpdated":"x"})");
    ReadingBookmarks b;
    b.load(path);
    QCOMPARE(b.sorted(), (Ints{3, 7, 12}));
    QVERIFY(b.toggle(5));
    QVERIFY(b.save(path, at));
    QCOMPARE(readFile(path),
             QByteArray(R"({"bookmarks":[12,3,7,5],"lastUpdated":"2026-03-01T14:05:09.123"})"));
    // Two saves in a row: the file holds the later state whole, and no temporary file stays.
    QVERIFY(!b.toggle(12));
    QVERIFY(b.save(path, at));
    QVERIFY(b.toggle(40));
    QVERIFY(b.save(path, at));
    ReadingBookmarks back;
    back.load(path);
    QCOMPARE(back.inOrder(), (Ints{3, 7, 5, 40}));
    QCOMPARE(QDir(Paths::documents()).entryList(QDir::Files), QStringList{kReadingBookmarksFile});
    // Two pages on the file, each with its own copy: each save keeps the other's change, and a page
    // shown again takes in what the other saved.
    back.toggle(8);
    QVERIFY(!b.toggle(3));
    QVERIFY(b.save(path, at));
    QVERIFY(back.save(path, at));
    QCOMPARE(back.inOrder(), (Ints{7, 5, 40, 8}));
    QVERIFY(b.toggle(1)); // not saved yet
    b.refresh(path);
    QCOMPARE(b.inOrder(), (Ints{7, 5, 40, 8, 1}));

    // The drawer's search: case-blind, untrimmed, question and option texts, never an option key;
    // positions beyond the bank are not listed.
    const auto bank =
        makeQuestionBank({{{"question_text", "Dose of Aspirin"}, {"choices", {{"A", "75 mg"}, {"B", "1 g"}}}},
                          {{"question_text", "Gout"}, {"choices", {{"A", "colchicine"}, {"B", "rest"}}}},
                          {{"question_text", "Angina at rest"}, {"choices", {{"K", "nitrate"}}}}});
    ReadingBookmarks marks;
    for (int p : {2, 0, 1, 9, -1})
        marks.toggle(p);
    QCOMPARE(marks.matching(*bank, QString()), (Ints{0, 1, 2}));
    QCOMPARE(marks.matching(*bank, "ASPIRIN"), Ints{0});
    QCOMPARE(marks.matching(*bank, "rest"), (Ints{1, 2}));
    QCOMPARE(marks.matching(*bank, " rest"), Ints{2});
    QCOMPARE(marks.matching(*bank, "k"), Ints{});
    QCOMPARE(marks.size(), 5); // the count still holds them
}

// A bookmark set and taken back before the first save has answered: each save is its own edit, made
// in order on the file's list of the moment, so the bookmark ends removed, with the bookmark another
// page saved meanwhile kept.
void TestStudyTools::bookmarkTakenBackInFlightEndsRemoved() {
    TestEnv env;
    const QString path = Paths::inDocuments(kReadingBookmarksFile);
    const QDateTime at(QDate(2026, 3, 1), QTime(14, 5, 9, 123));
    writeFile(path, R"({"bookmarks":[12]})");
    ReadingBookmarks b;
    b.load(path);
    QVERIFY(b.toggle(4));
    const ExamEdit first = b.queueSave(path, at);
    QVERIFY(!b.toggle(4));
    const ExamEdit second = b.queueSave(path, at);
    QVERIFY(b.saving());
    QCOMPARE(b.inOrder(), Ints{12});
    // Another page's bookmark lands before either.
    const std::optional<Json> afterFirst = first(Json::parse(R"({"bookmarks":[12,30]})"));
    b.takeIn(afterFirst);
    QCOMPARE(b.inOrder(), (Ints{12, 30})); // 4 taken back already: the second save is on its way
    const std::optional<Json> afterSecond = second(afterFirst);
    b.takeIn(afterSecond);
    QVERIFY(!b.saving());
    QCOMPARE(json::dump((*afterSecond)["bookmarks"]), QByteArray("[12,30]"));
    QCOMPARE(b.inOrder(), (Ints{12, 30}));
}

// A file that holds bookmarks but cannot be read shows none, and the first bookmark set afterwards
// keeps it aside whole before the new file is written: nothing the reader had is written over.
void TestStudyTools::unreadableBookmarksAreKeptAside_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("keptAside");
    QTest::newRow("one entry not an integer") << QByteArray(R"({"bookmarks":[12,"3",7]})") << true;
    QTest::newRow("one entry beyond int") << QByteArray(R"({"bookmarks":[12,4294967296]})") << true;
    QTest::newRow("a fraction") << QByteArray(R"({"bookmarks":[12,3.5]})") << true;
    QTest::newRow("not an object") << QByteArray("[1,2]") << true;
    QTest::newRow("bookmarks not a list") << QByteArray(R"({"bookmarks":3})") << true;
    QTest::newRow("not JSON") << QByteArray(R"({"bookmarks":[12,3)") << true;
    QTest::newRow("blank") << QByteArray(" \n") << false;
    QTest::newRow("no bookmarks key") << QByteArray(R"({"lastUpdated":"x"})") << false;
}

void TestStudyTools::unreadableBookmarksAreKeptAside() {
    QFETCH(QByteArray, stored);
    QFETCH(bool, keptAside);
    TestEnv env;
    const QString path = Paths::inDocuments(kReadingBookmarksFile);
    const QString aside = path + ".unreadable";
    const QDateTime at(QDate(2026, 3, 1), QTime(14, 5, 9, 123));
    writeFile(path, stored);
    ReadingBookmarks b;
    b.load(path);
    QVERIFY(b.isEmpty());

    QVERIFY(b.toggle(4));
    QVERIFY(b.save(path, at));
    QCOMPARE(readFile(path), QByteArray(R"({"bookmarks":[4],"lastUpdated":"2026-03-01T14:05:09.123"})"));
    QCOMPARE(QFile::exists(aside), keptAside);
    if (keptAside)
        QCOMPARE(readFile(aside), stored);
    // Only once: the next save replaces the new file.
    QVERIFY(b.toggle(9));
    QVERIFY(b.save(path, at));
    QStringList files{kReadingBookmarksFile};
    if (keptAside)
        files << aside.section('/', -1);
    QCOMPARE(QDir(Paths::documents()).entryList(QDir::Files), files);
    ReadingBookmarks back;
    back.load(path);
    QCOMPARE(back.inOrder(), (Ints{4, 9}));
}

void TestStudyTools::readingListModel() {
    ReadingBookmarks marks;
    marks.toggle(12);
    ReadingListModel model(bankOf(60), marks);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ReadingWindow window(60);
    window.setAround(10); // 5 to 26
    model.setPositions(window.displayed({}, false));
    model.setCurrent(10);
    QCOMPARE(model.rowCount(), 21);
    QCOMPARE(model.rowOf(10), 5);
    QVERIFY(model.index(5).data(ReadingListModel::CurrentRole).toBool());
    QVERIFY(model.index(7).data(ReadingListModel::BookmarkedRole).toBool());

    // A growth: the loading row comes and goes, and the ten new questions are added at the end.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setLoadingMore(true);
    QCOMPARE(model.rowCount(), 22);
    QVERIFY(model.index(21).data(ReadingListModel::LoadingRole).toBool());
    QCOMPARE(model.index(21).data(ReadingListModel::PositionRole).toInt(), -1);
    model.setLoadingMore(false);
    window.grow();
    model.setPositions(window.displayed({}, false));
    QCOMPARE(model.rowCount(), 31);
    QCOMPARE(inserted.count(), 2);
    QCOMPARE(inserted.last().at(1).toInt(), 21);
    QCOMPARE(inserted.last().at(2).toInt(), 30);
    QCOMPARE(reset.count(), 0);

    // The bookmarks-only rows, then a move elsewhere: both start the list again.
    model.setPositions(window.displayed({12}, true));
    QCOMPARE(model.rowCount(), 1);
    model.setCurrent(12);
    marks.toggle(12);
    model.bookmarksChanged(12);
    QVERIFY(!model.index(0).data(ReadingListModel::BookmarkedRole).toBool());
    window.setAround(50);
    model.setPositions(window.displayed({}, false));
    QCOMPARE(model.positionAt(0), 45);
    QCOMPARE(model.rowOf(12), -1);
    QCOMPARE(reset.count(), 2);
    model.bookmarksChanged();
}
