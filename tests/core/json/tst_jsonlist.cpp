#include "core/json/jsonlist.h"

#include <QTest>
#include <iterator>
#include <string>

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
    void sameErrorsAsOneParse_data();
    void sameErrorsAsOneParse();
    void nestingDeeperThanTheLimitIsRefused_data();
    void nestingDeeperThanTheLimitIsRefused();
    void largeObjectsKeepOrderAndFindEveryKey();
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
    QTest::addColumn<bool>("accepted");
    QTest::newRow("at the limit") << json::maxDepth << true;
    QTest::newRow("one past the limit") << json::maxDepth + 1 << false;
    QTest::newRow("65000 levels") << 65000 << false;
}

// A deeply nested value must be refused at parse time, by the whole-text parser and by the list
// parser alike, with a message, not a crash in the writer later on.
void TestJsonList::nestingDeeperThanTheLimitIsRefused() {
    QFETCH(int, depth);
    QFETCH(bool, accepted);
    std::string nested;
    for (int i = 0; i < depth - 1; ++i)
        nested += i % 2 ? "{\"k\":" : "[";
    nested += "[]";
    for (int i = depth - 2; i >= 0; --i)
        nested += i % 2 ? "}" : "]";
    const std::string config = "{\"win_ver\":" + nested.substr(1, nested.size() - 2) + "}";
    // A large list with the deep value in one of its elements, so the list parser cuts it in pieces.
    const std::string list = bigList(", " + nested.substr(1, nested.size() - 2) + "]");
    for (const std::string& text : {nested, list}) {
        const QString error = errorOf(text, true);
        QCOMPARE(error.isEmpty(), accepted);
        if (!accepted)
            QVERIFY2(error.contains("nested deeper than 256 levels"), qPrintable(error));
    }
    if (!accepted)
        QVERIFY(!errorOf(config, false).isEmpty());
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

QTEST_GUILESS_MAIN(TestJsonList)
#include "tst_jsonlist.moc"
