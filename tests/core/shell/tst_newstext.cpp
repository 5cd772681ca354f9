/*
 * Checks that typedNewsText gives the first code units of a text, one for each tick, and the whole
 * text once the ticks reach or pass its length.
 */
#include "core/shell/newstext.h"

#include <QTest>

using namespace tolvanex;

class TestNewsText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typing_data();
    void typing();
};

void TestNewsText::typing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("shown");
    QTest::newRow("start") << "News" << 0 << "";
    QTest::newRow("middle") << "News" << 2 << "Ne";
    QTest::newRow("done") << "News" << 4 << "News";
    QTest::newRow("past the end") << "News" << 9 << "News";
    // U+1F48A takes two code units: after one tick only its high surrogate is in.
    const QString pill = QString::fromUtf8("a\xF0\x9F\x92\x8A");
    // The text is three units long, "a" and the pair, so tick 2 cuts the pair and tick 3 completes
    // it.
    QTest::newRow("astral half") << pill << 2 << pill.left(2);
    QTest::newRow("astral whole") << pill << 3 << pill;
}

void TestNewsText::typing() {
    QFETCH(QString, text);
    QFETCH(int, ticks);
    QFETCH(QString, shown);
    QCOMPARE(typedNewsText(text, ticks), shown);
}

QTEST_APPLESS_MAIN(TestNewsText)
#include "tst_newstext.moc"
