#include "core/json/jsonlist.h"

#include <QTest>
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

QTEST_GUILESS_MAIN(TestJsonList)
#include "tst_jsonlist.moc"
