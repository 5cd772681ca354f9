/*
 * Checks formatFixed against a table of values, decimal places and expected texts, one comparison
 * for each row. The rows fix three rules: ties go away from zero, judged by the stored binary
 * value; a result that rounds to zero carries no minus sign; infinities and NaN become "-".
 */
#include "core/text/numberformat.h"

#include <QTest>
#include <limits>

using namespace tolvanex;

class TestNumberFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rounding_data();
    void rounding();
};

void TestNumberFormat::rounding_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    QTest::newRow("tie 6.25 rounds away") << 6.25 << 1 << "6.3";
    QTest::newRow("tie 1.875 rounds away") << 1.875 << 2 << "1.88";
    QTest::newRow("tie 0.125") << 0.125 << 2 << "0.13";
    // The nearest double to 2.675 is slightly smaller, about 2.6749999999999998, so it is no tie
    // and goes down; 1.005 and 9.995 below do the same.
    QTest::newRow("2.675 is below the tie in binary") << 2.675 << 2 << "2.67";
    QTest::newRow("1.005 is below the tie in binary") << 1.005 << 2 << "1.00";
    QTest::newRow("negative tie rounds away") << -6.25 << 1 << "-6.3";
    QTest::newRow("carry through nines") << 9.995 << 2 << "9.99";
    QTest::newRow("carry into a new digit") << 99.96 << 1 << "100.0";
    QTest::newRow("no decimals, tie") << 2.5 << 0 << "3";
    QTest::newRow("no decimals, negative tie") << -0.5 << 0 << "-1";
    QTest::newRow("negative zero") << -0.0 << 1 << "0.0";
    QTest::newRow("tiny negative shows no sign") << -0.0001 << 2 << "0.00";
    QTest::newRow("integer padded") << 5.0 << 2 << "5.00";
    QTest::newRow("large") << 123456789.125 << 2 << "123456789.13";
    QTest::newRow("one third") << 1.0 / 3.0 << 3 << "0.333";
    // "0.5" and 1199 zeros make exactly 1200 places.
    QTest::newRow("more places than a double holds")
        << 0.5 << 1200 << QStringLiteral("0.5") + QString(1199, QLatin1Char('0'));
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 2 << "-";
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << 1 << "-";
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 1 << "-";
}

void TestNumberFormat::rounding() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(formatFixed(value, decimals), expected);
}

QTEST_APPLESS_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"
