#include "core/base/workerpool.h"
#include "core/exam/questionrecords.h"
#include "core/interactions/interactiondatabase.h"
#include "core/json/jsonelements.h"
#include "core/json/jsonlist.h"
#include "nestedjson.h"

#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <iterator>
#include <string>
#include <vector>

using namespace tolvanex;

namespace {

// About 2 MB of records whose strings hold the characters that steer the cut: brackets, braces,
// commas, quotes and backslashes.
std::string bigList(const std::string& tail = "]") {
    std::string text = "[\n";
    for (int i = 0; i < 12000; ++i) {
        if (i)
            text += ",\n";
        text += "{\"Name\": \"Drug [" + std::to_string(i) +
                "], {x}\", \"Note\": \"a \\\"quoted\\\", \\\\ back\\\\\", ";
        text += "\"Price\": " + std::to_string(i % 97) + ".5, \"Tags\": [1, [2, {\"k\": \"]\"}]], ";
        text += "\"Arabic\": \"\\u062f\\u0648 \u062f\u0648\u0627\u0621\", \"Empty\": {}}";
    }
    return text + tail;
}

QString errorOf(std::string_view text, bool parallel) {
    try {
        if (parallel)
            json::parseList(text, 4);
        else
            json::parse(text);
    } catch (const JsonError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

class TestJsonList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameDocumentAsOneParse();
    void piecesAreParsedWhileThePoolIsBusy();
    void itemsCutOnlyAtTheirOwnCommas();
    void cuttingAStretchAtATimeRefusesWhatTheWholeCutRefuses_data();
    void cuttingAStretchAtATimeRefusesWhatTheWholeCutRefuses();
    void sameErrorsAsOneParse_data();
    void sameErrorsAsOneParse();
    void nestingDeeperThanTheLimitIsRefused_data();
    void nestingDeeperThanTheLimitIsRefused();
    void largeObjectsKeepOrderAndFindEveryKey();
    void growingAnObjectMovesItsMembers();
    void valuesAndVerdictsOfTheParser_data();
    void valuesAndVerdictsOfTheParser();
};

void TestJsonList::sameDocumentAsOneParse() {
    const std::string texts[] = {bigList(), bigList("]\n  "), "[]", "[1, 2]", "  {\"a\": [1]}"};
    for (const std::string& text : texts) {
        const Json expected = json::parse(text);
        const Json got = json::parseList(text, 4);
        QVERIFY(got == expected);
        QCOMPARE(json::dump(got), json::dump(expected)); // member order too
    }
}

// The pieces go to the worker pool's free threads and the calling thread: with every pool thread held
// the calling thread parses them all, as on a machine with one processor.
void TestJsonList::piecesAreParsedWhileThePoolIsBusy() {
    QThreadPool& pool = workerPool();
    const int size = pool.maxThreadCount();
    pool.setMaxThreadCount(1);
    QSemaphore held, gate;
    pool.start([&] {
        held.release();
        gate.acquire();
    });
    held.acquire();
    const std::string text = bigList();
    const std::string refused = bigList(" 1]"); // its last piece fails
    const Json got = json::parseList(text, 4);
    const QString error = errorOf(refused, true);
    gate.release();
    pool.waitForDone();
    pool.setMaxThreadCount(size);
    QCOMPARE(json::dump(got), json::dump(json::parse(text)));
    QCOMPARE(error, errorOf(refused, false));
}

// Texts whose strings end after runs of backslashes at every place in a word of eight bytes and in a
// block of 64, with quotes, commas and brackets inside: every item is cut whole, and reads as the parse's
// element.
void TestJsonList::itemsCutOnlyAtTheirOwnCommas() {
    const std::string pieces[] = {"\\", "\"", ",", "]", "}", "[", "{", "a", "\u0041", "\xd8\xa7"};
    unsigned seed = 11;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int round = 0; round < 400; ++round) {
        Json list = Json::array();
        for (int item = 0; item < 12; ++item) {
            // Moves the strings across word bounds and, in later rounds, block bounds.
            std::string text(next() % (round < 40 ? 9 : 70), 'x');
            for (int k = next() % 6; k > 0; --k)
                text += pieces[next() % std::size(pieces)];
            list.push_back(item % 3 == 0 ? Json(text) : Json{{"Name", text}, {"n", item}, {"l", {text, 1}}});
        }
        const std::string text = json::dump(list).toStdString();
        const std::vector<std::string_view> items = json::topLevelItems(text, 0);
        QCOMPARE(items.size(), list.size());
        for (size_t i = 0; i < items.size(); ++i)
            QVERIFY2(json::parse(items[i]) == list[i], std::string(items[i]).c_str());
        // A stretch at a time (a block, or a few), every call resuming where the one before stopped.
        for (const size_t stretch : {size_t(1), size_t(200)}) {
            json::ItemCutter cutter(text, 0);
            std::vector<std::string_view> cut;
            while (cutter.cut(stretch, cut) == json::ItemCutter::Cutting) {
            }
            QCOMPARE(cutter.state(), json::ItemCutter::Closed);
            QCOMPARE(cut.size(), items.size());
            for (size_t i = 0; i < items.size(); ++i)
                QVERIFY(cut[i].data() == items[i].data() && cut[i].size() == items[i].size());
        }
        const std::vector<std::string_view> runs = json::listPieces(text, 0, 40);
        std::string joined;
        QVERIFY(runs.size() > 1);
        for (const std::string_view run : runs) {
            QVERIFY2(json::parse("[" + std::string(run) + "]").is_array(), std::string(run).c_str());
            joined += (joined.empty() ? "" : ",") + std::string(run);
        }
        QVERIFY(json::parse("[" + joined + "]") == list);
    }
}

void TestJsonList::cuttingAStretchAtATimeRefusesWhatTheWholeCutRefuses_data() {
    QTest::addColumn<std::string>("text");
    QTest::addColumn<bool>("whole");
    std::string longList = "[";
    for (int i = 0; i < 400; ++i)
        longList += (i ? "," : "") + std::string("{\"a\": [\"x\\\"]\", ") + std::to_string(i) + "]}";
    QTest::newRow("long list") << longList + "]" << true;
    QTest::newRow("long list, garbage after it") << longList + "] x" << false;
    QTest::newRow("long list, never closed") << longList << false;
    QTest::newRow("long list, closed twice") << longList + "]]" << false;
    QTest::newRow("long list, closed as an object") << longList + "}" << false;
    QTest::newRow("a string never closed") << std::string("[1, \"a]") << false;
    QTest::newRow("empty object") << std::string("{ }\n") << true;
}

// A cut a stretch at a time ends Closed where the whole cut gives the items, and Refused where it
// gives nothing, however far into the text the fault lies.
void TestJsonList::cuttingAStretchAtATimeRefusesWhatTheWholeCutRefuses() {
    QFETCH(std::string, text);
    QFETCH(bool, whole);
    QCOMPARE(!json::topLevelItems(text, 0).empty(), whole);
    json::ItemCutter cutter(text, 0);
    std::vector<std::string_view> cut;
    while (cutter.cut(64, cut) == json::ItemCutter::Cutting) {
    }
    QCOMPARE(cutter.state(), whole ? json::ItemCutter::Closed : json::ItemCutter::Refused);
}

void TestJsonList::sameErrorsAsOneParse_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("trailing comma") << QByteArray::fromStdString(bigList(",]"));
    QTest::newRow("two commas") << QByteArray::fromStdString(bigList(",,1]"));
    QTest::newRow("missing comma") << QByteArray::fromStdString(bigList(" 1]"));
    QTest::newRow("text after the list") << QByteArray::fromStdString(bigList("] x"));
    QTest::newRow("second document") << QByteArray::fromStdString(bigList("] []"));
    QTest::newRow("unclosed list") << QByteArray::fromStdString(bigList(""));
    QTest::newRow("brace closes the list") << QByteArray::fromStdString(bigList("}"));
    QTest::newRow("unclosed string") << QByteArray::fromStdString(bigList(", \"abc]"));
}

void TestJsonList::sameErrorsAsOneParse() {
    QFETCH(QByteArray, text);
    const std::string_view view(text.constData(), size_t(text.size()));
    const QString expected = errorOf(view, false);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(errorOf(view, true), expected);
}

void TestJsonList::nestingDeeperThanTheLimitIsRefused_data() {
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("valueAtBottom"); // the innermost list or object holds a value, or is empty
    QTest::addColumn<bool>("accepted");
    for (const bool value : {false, true}) {
        const char* bottom = value ? ", a value at the bottom" : ", empty at the bottom";
        QTest::addRow("one below the limit%s", bottom) << json::maxDepth - 1 << value << true;
        QTest::addRow("at the limit%s", bottom) << json::maxDepth << value << true;
        QTest::addRow("one past the limit%s", bottom) << json::maxDepth + 1 << value << false;
    }
    QTest::newRow("65000 levels") << 65000 << false << false;
}

// A deeply nested value must be refused at parse time with a message, not a crash in the writer later
// on, and every reader draws the line in the same place with the same words: the whole-text parser (a
// Dom), the list parser, the element walker and the loaders that read a run of items at a time.
void TestJsonList::nestingDeeperThanTheLimitIsRefused() {
    QFETCH(int, depth);
    QFETCH(bool, valueAtBottom);
    QFETCH(bool, accepted);
    const std::string nested = testdata::nestedJson(depth, valueAtBottom);
    const std::string_view inner = std::string_view(nested).substr(1, nested.size() - 2);
    const std::string config = "{\"win_ver\":" + std::string(inner) + "}";
    // A large list with the deep value in one of its elements, so the list parser cuts it in pieces.
    const std::string list = bigList(", " + std::string(inner) + "]");
    const QString tooDeep = QStringLiteral("Invalid JSON: nested deeper than 256 levels");
    const auto errorOfReader = [](const auto& read) {
        try {
            read();
        } catch (const JsonError& e) {
            return e.message();
        }
        return QString();
    };
    for (const std::string& text : {nested, list}) {
        const QString expected = accepted ? QString() : tooDeep;
        QCOMPARE(errorOf(text, false), expected);
        QCOMPARE(errorOf(text, true), expected);
        QCOMPARE(errorOfReader([&] {
                     json::forEachElement(text, json::Container::List, "the list",
                                          [](const std::string*, const Json&) {});
                 }),
                 expected);
    }
    QCOMPARE(errorOfReader([&] {
                 json::forEachElement(config, json::Container::Object, "the object",
                                      [](const std::string*, const Json&) {});
             }),
             accepted ? QString() : tooDeep);
    // The loaders that read a run of items at a time: a list of records, and an object of entries
    // (read again from the whole text's own writing when the runs do not take it).
    const std::string deep = testdata::nestedJson(depth - 2, valueAtBottom); // inside a record
    const std::string records = "[{\"question_text\":\"Q\",\"Deep\":" + deep + "}]";
    QCOMPARE(errorOfReader([&] { QuestionRecords::parse(records); }), accepted ? QString() : tooDeep);
    const QByteArray entries = QByteArray::fromStdString("{\"Aspirin\":{\"Deep\":" + deep + "}}");
    QCOMPARE(errorOfReader([&] { InteractionDatabase::fromText(entries); }), accepted ? QString() : tooDeep);
}

// Members keep file order; lookups, replacements and removals agree with that order on an object
// large enough to be indexed, after copies, and after a removal shifts the members behind it.
void TestJsonList::largeObjectsKeepOrderAndFindEveryKey() {
    const int n = 3000;
    std::string text = "{";
    for (int i = n - 1; i >= 0; --i)
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + (i ? "," : "}");
    Json object = json::parse(text);
    QCOMPARE(object.size(), size_t(n));
    QCOMPARE(object.begin().key(), std::string("k2999"));
    QCOMPARE(json::dump(object), QByteArray::fromStdString(text)); // written back in file order

    object.erase("k1500");
    object["k1500"] = "again"; // goes to the end
    object["k7"] = -7;         // replaced in place
    const Json copy = object;
    for (const Json* o : {static_cast<const Json*>(&object), &copy}) {
        QCOMPARE(o->size(), size_t(n));
        for (int i = 0; i < n; ++i) {
            const auto it = o->find("k" + std::to_string(i));
            QVERIFY(it != o->end());
            if (i != 1500 && i != 7)
                QCOMPARE(it->get<int>(), i);
        }
        QCOMPARE(o->at("k7").get<int>(), -7);
        QVERIFY(!o->contains("k3000"));
        QCOMPARE(std::prev(o->end()).key(), std::string("k1500"));
    }
    QVERIFY(copy == object);
    // Duplicate keys keep the first position and the last value, as the library does for every object.
    QCOMPARE(json::dump(json::parse(std::string_view(R"({"a":1,"b":2,"a":3})"))),
             QByteArray(R"({"a":3,"b":2})"));
}

// Members added one by one, as the parser adds them: the values already there move to the new storage
// (their lists stay where they are) instead of being copied whole at every growth.
void TestJsonList::growingAnObjectMovesItsMembers() {
    Json object = Json::object();
    object["first"] = Json::array({1, 2, 3});
    object["second"] = Json::object({{"nested", Json::array({"x"})}});
    const auto* firstList = &object["first"].get_ref<const Json::array_t&>();
    const auto* nestedList = &object["second"]["nested"].get_ref<const Json::array_t&>();
    for (int i = 0; i < 5000; ++i)
        object["k" + std::to_string(i)] = i;
    QVERIFY(&object["first"].get_ref<const Json::array_t&>() == firstList);
    QVERIFY(&object["second"]["nested"].get_ref<const Json::array_t&>() == nestedList);
    QCOMPARE(object.size(), size_t(5002));
    QCOMPARE(object.begin().key(), std::string("first"));
    QCOMPARE(object.at("k4999").get<int>(), 4999);
    QVERIFY(object["first"] == Json::array({1, 2, 3}));
}

void TestJsonList::valuesAndVerdictsOfTheParser_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("written"); // empty: refused
    QTest::addColumn<QString>("kinds");      // the type of each element of a top-level list
    QTest::newRow("numbers") << QByteArray("[0,-0,7,-7,1.5,-0.0,1e2,18446744073709551615]")
                             << QByteArray("[0,0,7,-7,1.5,-0.0,100.0,18446744073709551615]")
                             << QStringLiteral("uuuifffu");
    QTest::newRow("integer past 64 bits reads as a number")
        << QByteArray("[18446744073709551616,-9223372036854775809]")
        << QByteArray("[1.8446744073709552e+19,-9.223372036854776e+18]") << QStringLiteral("ff");
    QTest::newRow("texts and escapes")
        << QByteArray(R"(["a\u0000b","\ud83d\ude00","\u00e9\n",""])")
        << QByteArray("[\"a\\u0000b\",\"\xf0\x9f\x98\x80\",\"\xc3\xa9\\n\",\"\"]") << QStringLiteral("ssss");
    QTest::newRow("literals and nesting")
        << QByteArray(" [true , false,null,{},[],{\"a\":[{}]}] \n")
        << QByteArray(R"([true,false,null,{},[],{"a":[{}]}])") << QStringLiteral("bbnoao");
    QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf[1]") << QByteArray("[1]")
                                     << QStringLiteral("u");
    QTest::newRow("repeated key") << QByteArray(R"([{"a":1,"b":2,"a":{"c":3}}])")
                                  << QByteArray(R"([{"a":{"c":3},"b":2}])") << QStringLiteral("o");
    const char* refused[] = {"",
                             "  ",
                             "[1,]",
                             "[01]",
                             "[1e400]",
                             "[\"\\ud800\"]",
                             "[\"\\udc00\"]",
                             "[\"\xc3\"]",
                             "[\"\xed\xa0\x80\"]",
                             "[\"\xc0\xaf\"]",
                             "[\"a\tb\"]",
                             "[nul]",
                             "[1] [2]",
                             "{\"a\" 1}",
                             "[\"\\x\"]",
                             "[-]",
                             "[.5]",
                             "[1.]"};
    for (const char* text : refused)
        QTest::addRow("refused %s", text) << QByteArray(text) << QByteArray() << QString();
    // The library has always read a zero byte as the end of the text.
    QTest::newRow("a zero byte ends the text")
        << QByteArray("[1]\0", 4) << QByteArray("[1]") << QStringLiteral("u");
    QTest::newRow("refused: a zero byte inside") << QByteArray("[1,\0 2]", 7) << QByteArray() << QString();
    QTest::newRow("refused: a zero byte in a text")
        << QByteArray("[\"a\0\"]", 6) << QByteArray() << QString();
    for (const char* text : {"[1]\x01",
                             "[1,\x0b"
                             "2]",
                             "[1,\x0c"
                             "2]",
                             "[1]\x7f", "[1]\xc2\xa0"})
        QTest::addRow("refused: control %d", int(QByteArray(text).size()))
            << QByteArray(text) << QByteArray() << QString();
}

// What the parser makes of a text, through the fast reader or the library's: the same values, number
// kinds and verdicts as the library has always given.
void TestJsonList::valuesAndVerdictsOfTheParser() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, written);
    QFETCH(QString, kinds);
    if (written.isEmpty()) {
        QVERIFY(!errorOf(std::string_view(text.constData(), size_t(text.size())), false).isEmpty());
        return;
    }
    const Json value = json::parse(text);
    QCOMPARE(json::dump(value), written);
    QString got;
    for (const Json& element : value)
        got += element.is_number_unsigned()  ? 'u'
               : element.is_number_integer() ? 'i'
               : element.is_number_float()   ? 'f'
               : element.is_string()         ? 's'
               : element.is_boolean()        ? 'b'
               : element.is_null()           ? 'n'
               : element.is_object()         ? 'o'
                                             : 'a';
    QCOMPARE(got, kinds);
}

QTEST_GUILESS_MAIN(TestJsonList)
#include "tst_jsonlist.moc"
