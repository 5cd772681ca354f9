#include "core/exam/bankrecord.h"
#include "core/exam/examstate.h"
#include "core/exam/pendingcopy.h"
#include "core/exam/reading.h"
#include "examtestdata.h"
#include "testenv.h"
#include "tst_exam.h"
#include "twoprograms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <latch>
#include <map>
#include <thread>

using namespace tolvanex;
using namespace tolvanex::examtest;

namespace {

std::vector<int> listIn(const QString& fileName) {
    return examstate::readPositionList(examstate::pathOf(fileName)).value_or(std::vector<int>{-99});
}

void store(const QString& fileName, const QByteArray& content) {
    writeFile(examstate::pathOf(fileName), content);
}

// A page's change of one file in the documents folder, queued from the UI thread, once its answer is in.
StateWrite writtenNow(const QuestionBank& bank, const QString& fileName, const ExamEdit& edit) {
    QObject page;
    std::optional<ExamWrite> answer;
    if (editExamState(bank, fileName, QString(), edit, &page, [&](const ExamWrite& w) { answer = w; }) !=
        StateWrite::Deferred)
        return StateWrite::Failed; // a page's change is always queued
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 60000))
        return StateWrite::Failed;
    return answer->outcome;
}

} // namespace

void TestBankRecord::carriesPositionsToTheSameQuestions() {
    TestEnv env;
    const auto oldBank = bankOfTexts({"Q0 sepsis", "Q1 asthma", "Q2 gout", "Q3 anaemia", "Q4 angina"});
    QCOMPARE(reconcileStoredPositions(*oldBank), BankChange::FirstSeen);
    store(examstate::kFlaggedFile, "[4,1,2,7]"); // 7 never named a question
    store(examstate::kIncorrectFile, "[0,3]");
    store(examstate::kMarkedFile, "[2]");
    store(examstate::kQuizStatsFile, R"({"totalQuestions":3})");

    // The new bank loses Q2 gout and Q0 sepsis, reorders the rest and gains two questions.
    const auto newBank = bankOfTexts({"New stroke", "Q4 angina", "Q1 asthma", "New asthma", "Q3 anaemia"});
    QCOMPARE(reconcileStoredPositions(*newBank), BankChange::Replaced);
    QCOMPARE(listIn(examstate::kFlaggedFile), (std::vector<int>{1, 2}));
    QCOMPARE(listIn(examstate::kIncorrectFile), (std::vector<int>{4}));
    QCOMPARE(listIn(examstate::kMarkedFile), std::vector<int>{});
    QCOMPARE(readFile(examstate::pathOf(examstate::kQuizStatsFile)), QByteArray(R"({"totalQuestions":3})"));

    // Loading the new bank again moves nothing a second time.
    QCOMPARE(reconcileStoredPositions(*newBank), BankChange::Same);
    QCOMPARE(listIn(examstate::kFlaggedFile), (std::vector<int>{1, 2}));
}

void TestBankRecord::duplicateTextsMoveByOccurrence() {
    BankRecord from = bankRecordOf(*bankOfTexts({"same", "other", "same", "same"}));
    BankRecord to = bankRecordOf(*bankOfTexts({"same", "new", "same"}));
    QCOMPARE(mapPositions(from, to), (PositionMap{0, -1, 2, -1}));

    // Two old positions never land on one new position twice in a list.
    QCOMPARE(dumped(*remapPositionList(Json::parse("[3,0,2,0,-4,9]"), PositionMap{1, -1, 1, 0})),
             QByteArray("[0,1]"));
    QVERIFY(!remapPositionList(Json::parse(R"([1,"2"])"), PositionMap{0, 1, 2}));
}

void TestBankRecord::sameBankTouchesNothing() {
    TestEnv env;
    const auto bank = bankOfTexts({"a", "b"});
    reconcileStoredPositions(*bank);
    store(examstate::kFlaggedFile, "[1,5]"); // out of range, but this bank wrote it
    store(examstate::kMarkedFile, "not json");
    QCOMPARE(reconcileStoredPositions(*bankOfTexts({"a", "b"})), BankChange::Same);
    QCOMPARE(listIn(examstate::kFlaggedFile), (std::vector<int>{1, 5}));

    // A changed bank leaves a malformed file as it was: it reads as empty either way.
    QCOMPARE(reconcileStoredPositions(*bankOfTexts({"b", "a"})), BankChange::Replaced);
    QCOMPARE(listIn(examstate::kFlaggedFile), (std::vector<int>{0}));
    QCOMPARE(readFile(examstate::pathOf(examstate::kMarkedFile)), QByteArray("not json"));
}

void TestBankRecord::firstLoadKeepsPositions() {
    TestEnv env;
    store(examstate::kIncorrectFile, "[2,0]");
    store(kBankRecordFile, "{broken");
    // Without a readable record the files are taken to refer to the bank in hand.
    QCOMPARE(reconcileStoredPositions(*bankOf(3)), BankChange::FirstSeen);
    QCOMPARE(listIn(examstate::kIncorrectFile), (std::vector<int>{2, 0}));
    QCOMPARE(reconcileStoredPositions(*bankOf(3)), BankChange::Same);
}

void TestBankRecord::readingFilesMoveWithTheirQuestions() {
    TestEnv env;
    const auto oldBank = bankOfTexts({"Q0 sepsis", "Q1 asthma", "Q2 gout", "Q3 anaemia"});
    QCOMPARE(reconcileStoredPositions(*oldBank), BankChange::FirstSeen);
    store(kReadingBookmarksFile, R"({"bookmarks":[3,0,1],"lastUpdated":"t"})");
    store(kReadingProgressFile, R"({"currentIndex":3,"lastSaved":"t"})");

    // Q0 sepsis is gone; Q3 anaemia and Q1 asthma move.
    const auto newBank = bankOfTexts({"Q3 anaemia", "Q2 gout", "Q1 asthma"});
    QCOMPARE(reconcileStoredPositions(*newBank), BankChange::Replaced);
    QCOMPARE(readFile(examstate::pathOf(kReadingBookmarksFile)),
             QByteArray(R"({"bookmarks":[0,2],"lastUpdated":"t"})"));
    QCOMPARE(readFile(examstate::pathOf(kReadingProgressFile)),
             QByteArray(R"({"currentIndex":0,"lastSaved":"t"})"));

    // Reading stopped at a question that the next bank lacks: it starts at the top again.
    store(kReadingProgressFile, R"({"currentIndex":1})");
    QCOMPARE(reconcileStoredPositions(*bankOfTexts({"Q3 anaemia", "Q1 asthma"})), BankChange::Replaced);
    QCOMPARE(readFile(examstate::pathOf(kReadingProgressFile)), QByteArray(R"({"currentIndex":0})"));
}

void TestBankRecord::pagesLoadingAtOnceMoveOnce() {
    // Two exam pages (a tab and a floating window) load the replaced bank at the same moment, each on
    // its worker: the stored positions move once, never once per page.
    TestEnv env;
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i)
        texts.push_back("Q" + std::to_string(i));
    QCOMPARE(reconcileStoredPositions(*bankOfTexts(texts)), BankChange::FirstSeen);
    std::reverse(texts.begin(), texts.end()); // moving twice would bring every position back
    const auto newBank = bankOfTexts(texts);
    for (int round = 0; round < 3; ++round) {
        store(examstate::kFlaggedFile, "[0,1]");
        std::latch start(2);
        BankChange changes[2];
        auto load = [&](int page) {
            start.arrive_and_wait();
            changes[page] = reconcileStoredPositions(*newBank);
        };
        std::thread first(load, 0), second(load, 1); // threads of their own: the pool may hold one
        first.join();
        second.join();
        QCOMPARE(std::count(std::begin(changes), std::end(changes), BankChange::Replaced), 1);
        QCOMPARE(listIn(examstate::kFlaggedFile), (std::vector<int>{2999, 2998}));
        std::reverse(texts.begin(), texts.end());
        QCOMPARE(reconcileStoredPositions(*bankOfTexts(texts)),
                 BankChange::Replaced); // back for the next round
        std::reverse(texts.begin(), texts.end());
    }
}

namespace {

// Every file that a bank change writes, as it stands.
std::map<QString, QByteArray> examFiles() {
    std::map<QString, QByteArray> files;
    for (const QString& name :
         {examstate::kFlaggedFile, examstate::kIncorrectFile, examstate::kMarkedFile, kReadingBookmarksFile,
          kReadingProgressFile, kBankRecordFile, kBankChangeFile})
        files[name] =
            QFileInfo::exists(examstate::pathOf(name)) ? readFile(examstate::pathOf(name)) : "(none)";
    return files;
}

void storeOldProgress() {
    store(examstate::kFlaggedFile, "[4,1,2]");
    store(examstate::kIncorrectFile, "[0,3]");
    store(examstate::kMarkedFile, "[2]");
    store(kReadingBookmarksFile, R"({"bookmarks":[3,0,1]})");
    store(kReadingProgressFile, R"({"currentIndex":1})");
}

} // namespace

void TestBankRecord::aStopAtAnyStepIsFinishedByTheNextLoad() {
    const auto oldBank = bankOfTexts({"Q0 sepsis", "Q1 asthma", "Q2 gout", "Q3 anaemia", "Q4 angina"});
    const auto newBank = bankOfTexts({"New stroke", "Q4 angina", "Q1 asthma", "Q3 anaemia"});
    const QString newFingerprint = bankRecordOf(*newBank).fingerprint;

    std::map<QString, QByteArray> finished; // the files after a change that nothing stopped
    {
        TestEnv env;
        reconcileStoredPositions(*oldBank);
        storeOldProgress();
        QCOMPARE(reconcileStoredPositions(*newBank), BankChange::Replaced);
        finished = examFiles();
        QCOMPARE(finished[kBankChangeFile], QByteArray("(none)"));
    }

    // The load stops before step k (as a crash between two writes would); the next load of the same
    // bank, or of the old one first, leaves exactly the files of the change that nothing stopped.
    int steps = 0;
    for (int stop = 0;; ++stop) {
        TestEnv env;
        reconcileStoredPositions(*oldBank);
        storeOldProgress();
        bool stopped = false;
        reconcileStoredPositions(*newBank, QString(), [&](int step) {
            steps = std::max(steps, step + 1);
            stopped = step == stop;
            return !stopped;
        });
        if (!stopped)
            break; // every step has had its stop
        const auto torn = examFiles();
        // Until the record names the new bank, no position may name it alone: the record comes last.
        if (torn.at(kBankRecordFile).contains(newFingerprint.toLatin1())) {
            for (const auto& [name, content] : finished)
                if (name != kBankChangeFile && name != kBankRecordFile)
                    QCOMPARE(torn.at(name), content);
        }
        const bool reloadOldFirst = stop % 2 == 1;
        if (reloadOldFirst) // the user went back to the old bank before the exam page opened again
            reconcileStoredPositions(*oldBank);
        reconcileStoredPositions(*newBank);
        QCOMPARE(examFiles(), finished);
    }
    QCOMPARE(steps, 8); // the change file, five state files, the record, the change file's removal
}

void TestBankRecord::emptyOrForeignBankKeepsPositions() {
    TestEnv env;
    const auto bank = bankOfTexts({"Q0 sepsis", "Q1 asthma", "Q2 gout", "Q3 anaemia", "Q4 angina"});
    reconcileStoredPositions(*bank);
    storeOldProgress();
    const auto before = examFiles();

    const auto drugs = makeQuestionBank({Json{{"Name", "Panadol"}, {"Price", "20"}}});
    for (const auto& foreign : {makeQuestionBank({}), drugs}) {
        QCOMPARE(reconcileStoredPositions(*foreign), BankChange::Kept);
        QCOMPARE(examFiles(), before);
    }
    // The real bank comes back: everything is where it was.
    QCOMPARE(reconcileStoredPositions(*bank), BankChange::Same);
    QCOMPARE(examFiles(), before);
}

void TestBankRecord::aPageOfAReplacedBankWritesNoPositions() {
    // One page opened the old bank; another load then moved every stored position to the new one.
    TestEnv env;
    const auto oldBank = bankOfTexts({"Q0 sepsis", "Q1 asthma", "Q2 gout", "Q3 anaemia", "Q4 angina"});
    const auto newBank = bankOfTexts({"Q4 angina", "Q3 anaemia", "Q2 gout", "Q1 asthma", "Q0 sepsis"});
    reconcileStoredPositions(*oldBank);
    storeOldProgress();
    QCOMPARE(reconcileStoredPositions(*newBank), BankChange::Replaced);
    const auto moved = examFiles();
    const auto writeList = [](const QString& path) {
        return statefile::write(path, "[0]");
    };

    // Every file that stores positions refuses the old page's write and stays as the change left it.
    for (const StoredPositionsFile& file : storedPositionsFiles())
        QCOMPARE(writeExamState(*oldBank, file.fileName, QString(), writeList), StateWrite::Stale);
    QCOMPARE(examFiles(), moved);
    // Counts name no position: the old page's answers still count.
    QCOMPARE(
        writeExamState(*oldBank, examstate::kQuizStatsFile, QString(),
                       [](const QString& path) { return statefile::write(path, R"({"totalQuestions":1})"); }),
        StateWrite::Written);
    QCOMPARE(readFile(examstate::pathOf(examstate::kQuizStatsFile)), QByteArray(R"({"totalQuestions":1})"));

    // The pages of the recorded bank write, except while a change is under way.
    QCOMPARE(writeExamState(*newBank, examstate::kFlaggedFile, QString(), writeList), StateWrite::Written);
    QCOMPARE(listIn(examstate::kFlaggedFile), std::vector<int>{0});
    store(kBankChangeFile, "{}");
    QCOMPARE(writeExamState(*newBank, examstate::kMarkedFile, QString(), writeList), StateWrite::Stale);
    QCOMPARE(readFile(examstate::pathOf(examstate::kMarkedFile)), moved.at(examstate::kMarkedFile));

    // Without a record the positions are taken to belong to whichever bank loads next: any page writes.
    QVERIFY(QFile::remove(examstate::pathOf(kBankChangeFile)) &&
            QFile::remove(examstate::pathOf(kBankRecordFile)));
    QCOMPARE(writeExamState(*oldBank, examstate::kMarkedFile, QString(), writeList), StateWrite::Written);
}

namespace {

const auto& changeTestBanks() {
    static const std::pair<QuestionBankPtr, QuestionBankPtr> banks{
        bankOfTexts({"Q0 sepsis", "Q1 asthma", "Q2 gout", "Q3 anaemia", "Q4 angina"}),
        bankOfTexts({"New stroke", "Q4 angina", "Q1 asthma", "Q3 anaemia"})};
    return banks;
}

// The files after the change between the two banks that nothing stopped.
std::map<QString, QByteArray> finishedChange() {
    TestEnv env;
    reconcileStoredPositions(*changeTestBanks().first);
    storeOldProgress();
    reconcileStoredPositions(*changeTestBanks().second);
    return examFiles();
}

} // namespace

void TestBankRecord::aChangeFileThatCannotBeOpenedIsDamaged_data() {
    QTest::addColumn<bool>("folder");
    QTest::newRow("a folder") << true;
    QTest::newRow("a file we may not read") << false;
}

// A change file that stands at its path but cannot be opened takes the way of one that opens to
// garbage: no position is shown, a save of one says why, and Start Afresh (queued, as the page does)
// brings the progress back.
void TestBankRecord::aChangeFileThatCannotBeOpenedIsDamaged() {
    QFETCH(bool, folder);
    const auto& [oldBank, newBank] = changeTestBanks();
    TestEnv env;
    reconcileStoredPositions(*oldBank);
    storeOldProgress();
    const QString changePath = examstate::pathOf(kBankChangeFile);
    if (folder) {
        QVERIFY(QDir().mkpath(changePath + "/inside"));
    } else {
        store(kBankChangeFile, "{}");
        QVERIFY(QFile::setPermissions(changePath, QFileDevice::Permissions()));
        if (QFile f(changePath); f.open(QIODevice::ReadOnly))
            QSKIP("this user reads every file");
    }
    // Also when it cannot even be moved aside.
    for (const bool movable : {false, true}) {
        const QFileDevice::Permissions folderMode = QFile::permissions(Paths::documents());
        if (!movable)
            QVERIFY(
                QFile::setPermissions(Paths::documents(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QCOMPARE(reconcileStoredPositions(*newBank), BankChange::Unfinished);
        QVERIFY(QFile::setPermissions(Paths::documents(), folderMode));
        QVERIFY(examProgressDamaged());
        QVERIFY(!positionsShownFor(*newBank));
        QCOMPARE(writtenNow(*newBank, examstate::kFlaggedFile, positionsEdit({}, {2})), StateWrite::Stale);
        QCOMPARE(staleWriteText(), kNotSavedUntilAfresh);
    }
    QObject page;
    std::optional<Status> fresh;
    queueProgressAfresh(*newBank, QString(), &page, [&](const Status& s) { fresh = s; });
    QTRY_VERIFY(fresh.has_value());
    QVERIFY2(fresh->ok(), qPrintable(fresh->error()));
    QVERIFY(!examProgressDamaged());
    QVERIFY(positionsShownFor(*newBank));
    QCOMPARE(writtenNow(*newBank, examstate::kFlaggedFile, positionsEdit({}, {2})), StateWrite::Written);
    QCOMPARE(listIn(examstate::kFlaggedFile), std::vector<int>{2});
}

void TestBankRecord::aDamagedChangeFileIsKeptAndNothingMoves() {
    // A change file that cannot be read says nothing of which files had moved: it is kept aside, and
    // no load moves anything from the old record again, whichever bank it brings.
    const auto& [oldBank, newBank] = changeTestBanks();
    QByteArray whole;
    {
        TestEnv env;
        reconcileStoredPositions(*oldBank);
        storeOldProgress();
        reconcileStoredPositions(*newBank, QString(), [](int step) { return step < 1; });
        whole = readFile(examstate::pathOf(kBankChangeFile));
        QVERIFY(whole.contains("files"));
    }
    Json shaped = json::parse(whole);
    shaped["files"][json::toStd(examstate::kFlaggedFile)] = "[1,2]"; // a text where a list belongs
    const QByteArray wrongShape = json::dump(shaped);
    const std::pair<const char*, QByteArray> damages[] = {
        {"cut", whole.left(whole.size() / 2)},
        {"garbage", QByteArray("\x7f\x01garbage\xff", 11)},
        {"empty object", "{}"},
        {"empty", ""},
        {"no record", R"({"files":{"flagged_questions.json":[1]},"record":{}})"},
        {"a file of the wrong shape", wrongShape},
    };
    for (const auto& [kind, bytes] : damages) {
        for (int stop = 0; stop < 8;
             ++stop) { // before the change file is written, up to before it is removed
            TestEnv env;
            reconcileStoredPositions(*oldBank);
            storeOldProgress();
            reconcileStoredPositions(*newBank, QString(), [stop](int step) { return step < stop; });
            store(kBankChangeFile, bytes);
            auto torn = examFiles();
            torn[kBankChangeFile] = "(none)";
            for (const auto& bank : {newBank, oldBank, newBank}) {
                QVERIFY2(reconcileStoredPositions(*bank) == BankChange::Unfinished,
                         qPrintable(QStringLiteral("%1 at step %2").arg(kind).arg(stop)));
                QVERIFY2(examFiles() == torn,
                         qPrintable(QStringLiteral("%1 at step %2").arg(kind).arg(stop)));
            }
            QCOMPARE(readFile(examstate::pathOf(kBankChangeFile + QStringLiteral(".unreadable"))), bytes);

            // Answering questions now: no position is shown, and a save of one is refused with words
            // for it, never made against the wrong questions.
            const QString at = QStringLiteral("%1 at step %2").arg(kind).arg(stop);
            QVERIFY2(examProgressDamaged() && !positionsShownFor(*newBank), qPrintable(at));
            const auto flag = [&](const QuestionBank& bank) {
                return writtenNow(bank, examstate::kFlaggedFile, positionsEdit({}, {2}));
            };
            QCOMPARE(flag(*newBank), StateWrite::Stale);
            QCOMPARE(staleWriteText(), kNotSavedUntilAfresh);
            QVERIFY2(examFiles() == torn, qPrintable(at));
            // The counts carry no position: they are saved.
            QCOMPARE(writtenNow(*newBank, examstate::kQuizStatsFile,
                                statsEdit(Json::object(), Json::parse(R"({"totalQuestions":1})"))),
                     StateWrite::Written);
            // Afresh: the old files kept aside, the record names the new bank, and its saves hold.
            QVERIFY(startProgressAfresh(*newBank));
            QVERIFY2(!examProgressDamaged() && positionsShownFor(*newBank), qPrintable(at));
            QCOMPARE(reconcileStoredPositions(*newBank), BankChange::Same);
            QCOMPARE(flag(*newBank), StateWrite::Written);
            QCOMPARE(listIn(examstate::kFlaggedFile), std::vector<int>{2});
            QCOMPARE(flag(*oldBank), StateWrite::Stale);
            QVERIFY(
                QFileInfo::exists(examstate::pathOf(examstate::kMarkedFile + QStringLiteral(".unreadable"))));
        }
    }
}

void TestBankRecord::aChangeRecordsEachStepDone() {
    // Stopped after each state file is moved, the change file no longer holds that file: the next load
    // writes exactly what is left, and ends with the files an unstopped change gives.
    const auto& [oldBank, newBank] = changeTestBanks();
    const auto finished = finishedChange();
    for (int stop = 2; stop < 7; ++stop) {
        TestEnv env;
        reconcileStoredPositions(*oldBank);
        storeOldProgress();
        reconcileStoredPositions(*newBank, QString(), [stop](int step) { return step < stop; });
        const Json change = Json::parse(readFile(examstate::pathOf(kBankChangeFile)).toStdString());
        QCOMPARE(int(change["files"].size()), 5 - (stop - 1));
        QCOMPARE(reconcileStoredPositions(*newBank), BankChange::Same);
        QCOMPARE(examFiles(), finished);
    }
}

void TestBankRecord::aFailedWriteIsNotReportedAsDone() {
    // A folder in the place of the file a step writes makes that write fail, as a full disk would.
    const auto& [oldBank, newBank] = changeTestBanks();
    const auto finished = finishedChange();
    const QString newFingerprint = bankRecordOf(*newBank).fingerprint;
    const QString written[] = {kBankChangeFile,        examstate::kFlaggedFile, examstate::kIncorrectFile,
                               examstate::kMarkedFile, kReadingBookmarksFile,   kReadingProgressFile,
                               kBankRecordFile};
    for (int failing = 0; failing < 7; ++failing) {
        TestEnv env;
        reconcileStoredPositions(*oldBank);
        storeOldProgress();
        const QString blocked = examstate::pathOf(written[failing]);
        const BankChange change = reconcileStoredPositions(*newBank, QString(), [&](int step) {
            if (step == failing) {
                QFile::remove(blocked);
                QDir().mkpath(blocked + QStringLiteral("/in the way"));
            }
            return true;
        });
        QVERIFY2(change == BankChange::Unfinished, qPrintable(written[failing]));
        QVERIFY(!readFile(examstate::pathOf(kBankRecordFile)).contains(newFingerprint.toLatin1()));
        // Once the disk takes writes again, the next load ends the change.
        QVERIFY(QDir(blocked).removeRecursively());
        QCOMPARE(reconcileStoredPositions(*newBank), failing == 0 ? BankChange::Replaced : BankChange::Same);
        QCOMPARE(examFiles(), finished);
    }
}

namespace {

// Two banks of the same fifty texts, the second in reverse order: moving twice brings every position
// back where it was.
QuestionBankPtr fiftyQuestions(bool reversed) {
    std::vector<std::string> texts;
    for (int i = 0; i < 50; ++i)
        texts.push_back("Question " + std::to_string(i));
    if (reversed)
        std::reverse(texts.begin(), texts.end());
    return bankOfTexts(texts);
}

QByteArray reconcileChildLine(QProcess& child) {
    while (!child.canReadLine())
        if (!child.waitForReadyRead(60000))
            return "(nothing)";
    return child.readLine().trimmed();
}

} // namespace

int runExamReconcileChild(const QString& folder) {
    // Says when another program holds the exam state, and stops before its first write until told to go on.
    examstate::ExamStateLock::setContendedHook([] {
        std::fputs("waiting\n", stdout);
        std::fflush(stdout);
    });
    const BankChange change = reconcileStoredPositions(*fiftyQuestions(true), folder, [](int step) {
        if (step == 0) {
            std::fputs("step0\n", stdout);
            std::fflush(stdout);
            char line[16];
            if (!std::fgets(line, sizeof line, stdin))
                return true;
        }
        return true;
    });
    std::printf("result %d\n", static_cast<int>(change));
    std::fflush(stdout);
    return 0;
}

void TestBankRecord::twoProgramsMoveThePositionsOnce() {
    // Two programs on one documents folder load the new bank at once. The first is held after it has read
    // the old record and before it writes anything; the second, left to itself, would read the same
    // old record and move the positions a second time. It must wait for the first or leave the files.
    const QTemporaryDir folder;
    QCOMPARE(reconcileStoredPositions(*fiftyQuestions(false), folder.path()), BankChange::FirstSeen);
    writeFile(examstate::pathOf(examstate::kFlaggedFile, folder.path()), "[0,1]");

    QProcess programs[2];
    for (QProcess& p : programs) {
        p.setProgram(QCoreApplication::applicationFilePath());
        p.setArguments({QStringLiteral("--reconcile"), folder.path()});
    }
    programs[0].start();
    QCOMPARE(reconcileChildLine(programs[0]), QByteArray("step0"));
    programs[1].start();
    const QByteArray second = reconcileChildLine(programs[1]);
    QVERIFY2(second == "waiting" || second == "step0", second.constData());
    std::vector<QByteArray> results;
    for (QProcess& p : programs) {
        p.write("go\n");
        p.closeWriteChannel();
    }
    for (QProcess& p : programs) {
        QByteArray line;
        do
            line = reconcileChildLine(p);
        while (line != "(nothing)" && !line.startsWith("result"));
        results.push_back(line);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
    }
    const QByteArray replaced = "result " + QByteArray::number(static_cast<int>(BankChange::Replaced));
    QCOMPARE(results[0], replaced);
    QVERIFY2(results[1] != replaced, "both programs moved the positions");
    QCOMPARE(examstate::readPositionList(examstate::pathOf(examstate::kFlaggedFile, folder.path())),
             (std::vector<int>{49, 48}));
}

namespace {

// What every program read before it changed a file: the positions below 40, or 10 answered questions.
const std::vector<int> kOlderPositions = [] {
    std::vector<int> older;
    for (int i = 0; i < 40; ++i)
        older.push_back(i);
    return older;
}();
const char* const kOlderStats = R"({"totalQuestions":10,"correctAnswers":4})";

} // namespace

// The child of twoProgramsKeepEachOthersProgress: a page of the bank makes three changes in a row, all
// in flight while its first is held at the race point by its role: n answered questions three times
// over, or position n flagged, n + 1 flagged and n taken back.
int runExamWriterChild(const QStringList& args) {
    const QString folder = args.at(0);
    const QString fileName = args.at(1);
    twoprograms::holdAtRacePoint(twoprograms::roleNamed(args.at(2)));
    const int n = args.at(3).toInt();
    const QuestionBankPtr bank = fiftyQuestions(false);
    QObject page;
    QList<StateWrite> answers;
    const auto send = [&](const ExamEdit& edit) {
        editExamState(*bank, fileName, folder, edit, &page,
                      [&answers](const ExamWrite& w) { answers << w.outcome; });
    };
    if (fileName == examstate::kQuizStatsFile) {
        PendingCopy<Json, examstate::mergeStats> copy;
        copy.takeFile(Json::parse(kOlderStats));
        Json mine = copy.file();
        for (int i = 0; i < 3; ++i) {
            examstate::addToCounter(mine, "totalQuestions", n);
            const auto change = copy.queue(mine);
            send(statsEdit(change.base, change.mine));
        }
    } else {
        PendingCopy<std::vector<int>, examstate::mergePositions> copy;
        copy.takeFile(kOlderPositions);
        std::vector<int> mine = copy.file();
        for (const auto& [position, flag] :
             {std::pair{n, true}, std::pair{n + 1, true}, std::pair{n, false}}) {
            examstate::applyFlag(mine, position, flag);
            const auto change = copy.queue(mine);
            send(positionsEdit(change.base, change.mine));
        }
    }
    static_cast<void>(QTest::qWaitFor([&answers] { return answers.size() == 3; }, 60000));
    const bool written = answers == QList<StateWrite>(3, StateWrite::Written);
    return twoprograms::report(written ? "written" : "not written");
}

void TestBankRecord::twoProgramsKeepEachOthersProgress_data() {
    QTest::addColumn<QString>("fileName");
    for (const QString& file : {examstate::kMarkedFile, examstate::kFlaggedFile, examstate::kIncorrectFile,
                                examstate::kQuizStatsFile})
        QTest::newRow(qPrintable(file)) << file;
}

// Two programs on one documents folder change one exam file at once, each from the copy it read and
// each with three changes in flight: the first is held with the exam state lock taken, before it reads;
// the second meets the lock and waits. Every change is in the file afterwards, once, in the order
// made, with everything it held before.
void TestBankRecord::twoProgramsKeepEachOthersProgress() {
    QFETCH(QString, fileName);
    const QTemporaryDir folder;
    QCOMPARE(reconcileStoredPositions(*fiftyQuestions(false), folder.path()), BankChange::FirstSeen);
    const QString path = examstate::pathOf(fileName, folder.path());
    const bool counts = fileName == examstate::kQuizStatsFile;
    if (counts)
        writeFile(path, kOlderStats);
    else
        QVERIFY(examstate::writePositionList(path, kOlderPositions));
    const auto args = [&](const char* role, int n) {
        return QStringList{QStringLiteral("--exam-writer"), folder.path(), fileName,
                           QString::fromLatin1(role), QString::number(n)};
    };
    const twoprograms::Outcome out = twoprograms::run(args("first", 45), args("second", 47));
    QVERIFY2(out.ok(), qPrintable(out.failure));
    QCOMPARE(out.first, QByteArray("written"));
    QCOMPARE(out.second, QByteArray("written"));
    if (counts) {
        QCOMPARE(readFile(path), QByteArray(R"({"totalQuestions":286,"correctAnswers":4})"));
    } else {
        std::vector<int> both = kOlderPositions;
        both.push_back(46);
        both.push_back(48);
        QCOMPARE(examstate::readPositionList(path), both);
    }
}

void TestBankRecord::twoPagesKeepEachOthersChanges() {
    // Two pages on one bank, each with its own copy of the flags and the counts as it read them. Each
    // saves what it changed; the second saves while the first's change is on the disk, and neither
    // loses the other's.
    TestEnv env;
    const QuestionBankPtr bank = fiftyQuestions(false);
    QCOMPARE(reconcileStoredPositions(*bank), BankChange::FirstSeen);
    writeFile(examstate::pathOf(examstate::kFlaggedFile), "[3]");
    writeFile(examstate::pathOf(examstate::kQuizStatsFile), R"({"totalQuestions":10,"lastSession":"a"})");
    const std::vector<int> seen{3};
    const Json stats = Json::parse(R"({"totalQuestions":10,"lastSession":"a"})");
    struct Change {
        std::vector<int> flags;
        qint64 answered;
    };
    for (const Change& change : {Change{{3, 7}, 2}, Change{{}, 5}}) {
        Json mine = stats;
        examstate::addToCounter(mine, "totalQuestions", change.answered);
        QCOMPARE(writtenNow(*bank, examstate::kFlaggedFile, positionsEdit(seen, change.flags)),
                 StateWrite::Written);
        QCOMPARE(writtenNow(*bank, examstate::kQuizStatsFile, statsEdit(stats, mine)), StateWrite::Written);
    }
    // The first page flagged 7, the second unflagged 3; ten answers before, seven since.
    QCOMPARE(examstate::readPositionList(examstate::pathOf(examstate::kFlaggedFile)), std::vector<int>{7});
    QCOMPARE(examstate::counter(*examstate::readStats(examstate::pathOf(examstate::kQuizStatsFile)),
                                "totalQuestions"),
             17);
}
