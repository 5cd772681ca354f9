#include "core/crypto/encrypteddatafile.h"
#include "core/exam/examstate.h"
#include "examtestdata.h"
#include "testenv.h"
#include "tst_exam.h"

#include <QDir>
#include <QStringList>
#include <QTest>
#include <limits>

using namespace tolvanex;
using namespace tolvanex::examtest;

void TestQuestionBank::normalisesTexts_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("shown");
    QTest::newRow("line feeds become blanks") << "Which\nnerve\n\nis hurt?"
                                              << "Which nerve  is hurt?";
    QTest::newRow("both ends trimmed") << "  \n\tA drug?\n "
                                       << "A drug?";
    QTest::newRow("inner carriage return stays") << "Line\r\nnext"
                                                 << "Line\r next";
    QTest::newRow("carriage return at an end goes") << "Last line\r\n"
                                                    << "Last line";
    QTest::newRow("no-break space at an end") << "\u00a0Dose?\u3000"
                                              << "Dose?";
    QTest::newRow("only blanks") << " \n "
                                 << "";
}

void TestQuestionBank::normalisesTexts() {
    QFETCH(QString, raw);
    QFETCH(QString, shown);
    const std::string r = raw.toStdString();
    const Json out = normaliseQuestion(
        {{"question_text", r}, {"choices", {{"B", r}, {"A", 5}}}, {"correct_answer", "B"}, {"extra", r}});
    QCOMPARE(questionText(out), shown);
    const auto choices = questionChoices(out);
    QCOMPARE(choices.size(), size_t(2));
    QCOMPARE(choices[0].key, QStringLiteral("B")); // the file's order, not sorted
    QCOMPARE(choices[0].text, shown);
    QCOMPARE(dumped(out["choices"]["A"]), QByteArray("5")); // other values stay as they are
    QCOMPARE(dumped(out["extra"]), dumped(Json(r)));        // and so do other members
}

namespace {

// A list long enough to be read in several runs, with a question of many options, one key repeated.
QByteArray longBank() {
    Json list = Json::array();
    for (int i = 0; i < 3000; ++i)
        list.push_back({{"question_text", "Question " + std::to_string(i) + "\n of many "},
                        {"choices", {{"A", "yes"}, {"B", i}}},
                        {"correct_answer", "A"}});
    QByteArray text = json::dump(list);
    QByteArray many = R"({"question_text":"Many","choices":{)";
    for (int k = 0; k < 20; ++k)
        many += "\"K" + QByteArray::number(k) + "\":\"" + QByteArray::number(k) + "\",";
    many += R"("K3":"last"},"correct_answer":"K3"},)";
    return text.insert(1, many);
}

} // namespace

void TestQuestionBank::loadsTheStoredFile_data() {
    QTest::addColumn<QByteArray>("stored"); // "-" for no file; "dir" for a folder in its place
    QTest::addColumn<bool>("enciphered");
    QTest::addColumn<int>("count"); // -1: the load fails
    QTest::addColumn<bool>("missing");
    QTest::addColumn<QString>("error");

    QTest::newRow("no file") << QByteArray("-") << false << -1 << true
                             << "Exception: Questions file not found.";
    QTest::newRow("folder in its place")
        << QByteArray("dir") << false << -1 << true << "Exception: Questions file not found.";
    QTest::newRow("empty list") << QByteArray("[]") << true << 0 << false << "";
    QTest::newRow("two questions")
        << QByteArray(
               R"([{"question_text":"Q1\n","choices":{"A":"x"},"correct_answer":"A"},{"question_text":"Q2"}])")
        << true << 2 << false << "";
    QTest::newRow("not base64") << QByteArray("not a data file!") << false << -1 << false << "";
    QTest::newRow("not a list") << QByteArray(R"({"question_text":"Q"})") << true << -1 << false
                                << "The questions file must be a JSON list, not object";
    QTest::newRow("element not an object") << QByteArray(R"([{"question_text":"Q"}, 3])") << true << -1
                                           << false << "A question must be a JSON object, not number";
    QTest::newRow("malformed json") << QByteArray(R"([{"question_text":)") << true << -1 << false << "";
    // Faults far into a long list, after many questions were read: nothing of them is kept.
    QTest::newRow("late element not an object") << longBank().chopped(1) + ",3]" << true << -1 << false
                                                << "A question must be a JSON object, not number";
    QTest::newRow("late malformed json")
        << longBank().chopped(1) + R"(,{"question_text":])" << true << -1 << false << "";
    QTest::newRow("late stray comma") << longBank().chopped(1) + ",]" << true << -1 << false << "";
}

void TestQuestionBank::loadsTheStoredFile() {
    QFETCH(QByteArray, stored);
    QFETCH(bool, enciphered);
    QFETCH(int, count);
    QFETCH(bool, missing);
    QFETCH(QString, error);
    TestEnv env;
    if (stored == "dir")
        QVERIFY(QDir().mkpath(questionFilePath()));
    else if (stored != "-")
        writeFile(questionFilePath(), enciphered ? encipher(stored) : stored);

    const QuestionBankLoad load = loadQuestionBank();
    QCOMPARE(load.ok(), count >= 0);
    QCOMPARE(load.fileMissing, missing);
    if (count >= 0) {
        QCOMPARE(load.bank->size(), count);
        QVERIFY(load.error.isEmpty());
        if (count == 2) {
            QCOMPARE(questionText(load.bank->records[0]), QStringLiteral("Q1"));
            QCOMPARE(load.bank->searchText(1), QStringLiteral("q2"));
        }
    } else {
        QVERIFY(!load.error.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(load.error, error);
    }
}

namespace {

// A record as the pages read it, in one text so that a failure shows it whole.
QString readRecord(const QuestionRecord& record) {
    QStringList parts{record.text()};
    for (const QuestionChoice& c : record.choices())
        parts << c.key + QStringLiteral(" = ") + c.text;
    parts << record.correctAnswer().value_or(QStringLiteral("(no answer)"))
          << (record.isQuestion() ? QStringLiteral("question") : QStringLiteral("not a question"));
    return parts.join(QStringLiteral(" | "));
}

} // namespace

// The bank is read straight from the text: each record reads as the normalised element of the list's
// document, and its search text is that record's question text in lower case, whatever its characters;
// whether the list is read a run at a time or, where that reader does not take the text (a byte-order
// mark), as a whole document.
void TestQuestionBank::readsEveryRecordAsItsNormalisedDocument() {
    const QByteArray text = R"([
      {"question_text": " Which NERVE\nis hurt?\n", "choices": {"B": "\u00a0Ulnar\n", "A": 5}, "correct_answer": "B"},
      {"question_text": "\u00c4rzte \u0130STANBUL \u03a3\u03a3", "choices": {}, "x": [1, {"y": null}]},
      {"question_text": 5, "question_text": "Last TEXT", "choices": {"A": "a"}},
      {"question_text": 7},
      {"choices": {"A": "one", "B": null, "A": " two\n", "C": [1, {"d": true}]}, "correct_answer": 3},
      {}
    ])";
    for (const QByteArray& list : {text, QByteArray("\xEF\xBB\xBF") + text, longBank()}) {
        const QuestionBankPtr bank = parseQuestionBank(list);
        const Json document = json::parse(list);
        QCOMPARE(bank->size(), int(document.size()));
        for (size_t i = 0; i < document.size(); ++i) {
            const Json expected = normaliseQuestion(document[i]);
            QCOMPARE(readRecord(bank->records[i]), readRecord(expected));
            QCOMPARE(bank->searchText(int(i)), questionText(expected).toLower());
        }
    }
    const QuestionBankPtr bank = parseQuestionBank(text);
    QCOMPARE(bank->searchText(0), QStringLiteral("which nerve is hurt?"));
    QCOMPARE(bank->searchText(2), QStringLiteral("last text"));
    QVERIFY(bank->searchText(3).isEmpty());
    QCOMPARE(readRecord(bank->records[4]),
             QStringLiteral(" | A = two | B =  | C = [1,{\"d\":true}] | (no answer) | not a question"));
    const QuestionBankPtr many = parseQuestionBank(longBank());
    QCOMPARE(many->records[0].choices().size(), size_t(20));
    QCOMPARE(many->records[0].choices()[3].text, QStringLiteral("last"));
}

// A search finds a typed text in a question text exactly when the question text in lower case holds
// the typed text in lower case, whatever the characters of either (a letter whose lower case is ASCII,
// one that lowers to two characters, a text of ASCII only or not).
void TestQuestionBank::searchFindsWhatTheLowerCaseTextHolds() {
    const std::vector<std::string> texts = {
        "Aspirin DOSE", "\u00c4rzte \u0130STANBUL dose", "5 K", "", "\U0001F48A Pill", "dosedose"};
    const QuestionBankPtr bank = [&] {
        std::vector<Json> records;
        for (const std::string& t : texts)
            records.push_back(examtest::question(t));
        return makeQuestionBank(std::move(records));
    }();
    const QStringList typed = {
        "dose",       "DOSE",       "aspirin dose", "Aspirin DOSE!", "a",      "e",  "n d",
        "\u00e4rzte", "\u00c4",     "\u0130s",      "i\u0307",       "\u212a", "k",  "5 k",
        " ",          "\U0001F48A", "pill",         "sed",           "\u00df", "xyz"};
    for (int p = 0; p < bank->size(); ++p) {
        for (const QString& t : typed) {
            const bool expected = questionText(bank->records[size_t(p)]).toLower().contains(t.toLower());
            QVERIFY2(bank->searchTextContains(p, SearchNeedle(t)) == expected,
                     qPrintable(QStringLiteral("%1 in %2").arg(t, questionText(bank->records[size_t(p)]))));
        }
        QVERIFY(bank->searchTextContains(p, SearchNeedle()));
    }
}

void TestQuestionBank::checksDownloadedBytes() {
    QVERIFY(
        !checkQuestionFile(encipher(R"([{"question_text":"Q","choices":{"A":"x"},"correct_answer":"A"}])")));
    // A record the pages cannot show beside whole ones is no reason to refuse the bank.
    QVERIFY(!checkQuestionFile(
        encipher(R"([{"question_text":"Q","choices":{"A":"x"},"correct_answer":"A"},{}])")));
    QVERIFY(checkQuestionFile(encipher(R"({"a":1})")));
    // Files of another kind: nothing to ask, or a drug data set.
    QVERIFY(checkQuestionFile(encipher("[]")));
    QVERIFY(checkQuestionFile(encipher(R"([{"question_text":"Q"}])")));
    QVERIFY(checkQuestionFile(
        encipher(R"([{"Name":"Panadol","Active_Ingredient":"paracetamol","Price":"20"}])")));
    // A 404 page, and a download cut short by one block.
    QVERIFY(checkQuestionFile("404: Not Found"));
    const QByteArray whole = encipher(R"([{"question_text":"Which antibiotic?","choices":{"A":"x"}}])");
    QVERIFY(checkQuestionFile(QByteArray::fromBase64(whole).chopped(16).toBase64()));

    // The sample repository's bank, as the build enciphered it: enough realistic four-option questions.
    const QByteArray sample = readFile(QStringLiteral(TOLVANEX_BINARY_DIR "/repo/questions.json"));
    QVERIFY(!checkQuestionFile(sample));
    const QuestionBankPtr bank = decodeQuestionFile(sample);
    QVERIFY2(bank->size() >= 150, qPrintable(QString::number(bank->size())));
    QSet<QString> texts;
    for (const QuestionRecord q : bank->records) {
        const auto choices = questionChoices(q);
        QCOMPARE(choices.size(), size_t(4));
        const auto correct = correctAnswer(q);
        QVERIFY(correct);
        QVERIFY(
            std::any_of(choices.begin(), choices.end(), [&](const auto& c) { return c.key == *correct; }));
        QVERIFY2(!texts.contains(questionText(q)), qPrintable(questionText(q)));
        texts.insert(questionText(q));
    }
}

void TestQuestionBank::recordAccessorsToleratePartialRecords() {
    const Json partial = {{"question_text", 12}, {"choices", "A, B"}, {"correct_answer", 1}};
    QCOMPARE(questionText(partial), QString());
    QVERIFY(questionChoices(partial).empty());
    QVERIFY(!correctAnswer(partial));
    QCOMPARE(questionText(Json::object()), QString());
}

void TestQuestionBank::flagToggles() {
    std::vector<int> flagged = {4, 9};
    QVERIFY(!examstate::applyFlag(flagged, 9, true)); // never twice
    QVERIFY(examstate::applyFlag(flagged, 2, true));
    QVERIFY(!examstate::applyFlag(flagged, 7, false)); // absent: nothing happens
    QVERIFY(examstate::applyFlag(flagged, 4, false));
    QCOMPARE(flagged, (std::vector<int>{9, 2}));
}

void TestQuestionBank::positionListsReadStrictly_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("readable");
    QTest::newRow("list") << QByteArray("[3,1,2]") << true;
    QTest::newRow("empty list") << QByteArray("[]") << true;
    QTest::newRow("negative kept") << QByteArray("[-1]") << true;
    QTest::newRow("real number") << QByteArray("[1,2.5]") << false;
    QTest::newRow("text") << QByteArray(R"(["1"])") << false;
    QTest::newRow("object") << QByteArray(R"({"0":1})") << false;
    QTest::newRow("too large") << QByteArray("[99999999999]") << false;
    QTest::newRow("malformed") << QByteArray("[1,") << false;
}

void TestQuestionBank::positionListsReadStrictly() {
    QFETCH(QByteArray, content);
    QFETCH(bool, readable);
    TestEnv env;
    const QString path = examstate::pathOf(examstate::kFlaggedFile);
    QVERIFY(!examstate::readPositionList(path)); // missing
    writeFile(path, content);
    QCOMPARE(examstate::readPositionList(path).has_value(), readable);
}

void TestQuestionBank::countersSaturate() {
    // A count at the top of the range stays there (it used to overflow: undefined behaviour).
    Json stats = Json::parse(R"({"totalQuestions":9223372036854775807,"correctAnswers":18446744073709551615,)"
                             R"("incorrectAnswers":-9223372036854775808})");
    examstate::addToCounter(stats, "totalQuestions");
    examstate::addToCounter(stats, "correctAnswers");
    examstate::addToCounter(stats, "incorrectAnswers", -1);
    examstate::addToCounter(stats, "completedSessions");
    QCOMPARE(examstate::counter(stats, "totalQuestions"), std::numeric_limits<qint64>::max());
    QCOMPARE(examstate::counter(stats, "correctAnswers"), std::numeric_limits<qint64>::max());
    QCOMPARE(examstate::counter(stats, "incorrectAnswers"), std::numeric_limits<qint64>::min());
    QCOMPARE(examstate::counter(stats, "completedSessions"), 1);
}
