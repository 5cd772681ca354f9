/*
 * Pins down how dose texts, month spans, age notes and the age-to-weight table are read. Four of
 * the tests are table-driven: Qt Test calls the slot with the _data suffix first, then runs the
 * slot of the same name once per row, where QFETCH takes the columns by name and type. Rows stream
 * their values in the order the columns were added, so a new column needs a value in each row. The
 * last test calls selectAge directly with empty optionals.
 */
#include "core/dose/agetoweight.h"
#include "core/dose/dosetext.h"
#include "tst_dose.h"

#include <QTest>

using namespace tolvanex;
using namespace tolvanex::dose;

// The rows take a dash, a colon or "to" as the mark of a span, even with one side missing, and a
// piece that is no finite number counts as 0. For "10-" the pieces are 10 and nothing, so low is
// 10, high is 0 and the span is invalid.
void TestDoseText::doseTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("span");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");

    QTest::newRow("one number") << "15" << false << true << 15.0 << 15.0;
    QTest::newRow("blanks trimmed") << " 2.5 " << false << true << 2.5 << 2.5;
    QTest::newRow("dash span") << "10-15" << true << true << 10.0 << 15.0;
    QTest::newRow("colon span") << "10:15" << true << true << 10.0 << 15.0;
    QTest::newRow("to span") << "10 to 15" << true << true << 10.0 << 15.0;
    QTest::newRow("three pieces: first and last") << "1-2-3" << true << true << 1.0 << 3.0;
    QTest::newRow("middle piece still tested") << "1-x-3" << true << false << 1.0 << 3.0;
    QTest::newRow("open span") << "10-" << true << false << 10.0 << 0.0;
    QTest::newRow("no number") << "abc" << false << false << 0.0 << 0.0;
    // Zero reads as a number but is refused as a dose, so it ends up invalid just like plain text.
    QTest::newRow("zero") << "0" << false << false << 0.0 << 0.0;
    QTest::newRow("empty") << "" << false << false << 0.0 << 0.0;
    QTest::newRow("nan is no number") << "nan" << false << false << 0.0 << 0.0;
    QTest::newRow("inf is no number") << "inf" << false << false << 0.0 << 0.0;
    QTest::newRow("overflow is no number") << "1e400" << false << false << 0.0 << 0.0;
    // The minus is taken as the separator, so an empty piece stands before it: low is 0 and high
    // is 5.
    QTest::newRow("leading sign is a span") << "-5" << true << false << 0.0 << 5.0;
}

void TestDoseText::doseTexts() {
    QFETCH(QString, text);
    QFETCH(bool, span);
    QFETCH(bool, valid);
    QFETCH(double, low);
    QFETCH(double, high);
    const DoseText d = parseDoseText(text);
    QCOMPARE(d.span, span);
    QCOMPARE(d.valid, valid);
    // Both ends are compared for invalid rows too. QCOMPARE on doubles is relative, so an expected
    // 0.0 is met only by an exact zero.
    QCOMPARE(d.low.toDouble(), low);
    QCOMPARE(d.high.toDouble(), high);
}

void TestDoseText::spans_data() {
    QTest::addColumn<QString>("span");
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("covers");

    QTest::newRow("0:12 at 0") << "0:12" << 0 << true;
    QTest::newRow("0:12 at 12") << "0:12" << 12 << true;
    QTest::newRow("0:12 at 13") << "0:12" << 13 << false;
    QTest::newRow(":6 at 0") << ":6" << 0 << true;
    QTest::newRow(":6 at 7") << ":6" << 7 << false;
    QTest::newRow("24: at 24") << "24:" << 24 << true;
    QTest::newRow("24: at 23") << "24:" << 23 << false;
    // A number without a colon is a lower bound with no upper end, so it behaves like "24:".
    QTest::newRow("24 alone at 100") << "24" << 100 << true;
    QTest::newRow("24 alone at 23") << "24" << 23 << false;
    QTest::newRow("reversed covers nothing") << "24:12" << 18 << false;
    QTest::newRow("colon alone") << ":" << 0 << false;
    QTest::newRow("empty") << "" << 0 << false;
    // 6 lies between 1.5 and 12, so only the refusal of the fractional bound makes this false.
    QTest::newRow("bound not a whole number") << "1.5:12" << 6 << false;
    QTest::newRow("bound with a unit") << "6m:" << 12 << false;
}

void TestDoseText::spans() {
    QFETCH(QString, span);
    QFETCH(int, age);
    QFETCH(bool, covers);
    QCOMPARE(spanCovers(span, age), covers);
}

void TestDoseText::ageNotes_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("note");

    const QString yes = QStringLiteral(",\n Is it Age specific ? : Yes");
    QTest::newRow("below") << R"({"age_specific":"yes","age_range":":6m"})"
                           << yes + ", Age range: :6m (for age below 6 months)";
    QTest::newRow("older than") << R"({"age_specific":"yes","age_range":"1y:"})"
                                << yes + ", Age range: 1y: (for age older than 1 years)";
    QTest::newRow("between") << R"({"age_specific":"yes","age_range":"2y:5y"})"
                             << yes + ", Age range: 2y:5y (for age in the range of 2 years and 5 years)";
    QTest::newRow("years and months") << R"({"age_specific":"yes","age_range":":1y6m"})"
                                      << yes + ", Age range: :1y6m (for age below 1 years6 months)";
    // The words in parentheses depend on where the colon stands, so without one only the range as
    // written is appended.
    QTest::newRow("no colon, no parenthesis")
        << R"({"age_specific":"yes","age_range":"5y"})" << yes + ", Age range: 5y";
    QTest::newRow("yes without a range") << R"({"age_specific":"yes"})" << yes;
    QTest::newRow("not yes: no note at all") << R"({"age_specific":"no","age_range":":6m"})"
                                             << "";
    QTest::newRow("absent") << R"({"age_range":":6m"})"
                            << "";
}

void TestDoseText::ageNotes() {
    QFETCH(QString, entry);
    QFETCH(QString, note);
    QCOMPARE(ageNote(J(entry)), note);
}

void TestDoseText::ageToWeight_data() {
    QTest::addColumn<int>("years");
    QTest::addColumn<int>("months");
    QTest::addColumn<double>("kg");

    QTest::newRow("newborn") << 0 << 0 << 3.3;
    QTest::newRow("one month") << 0 << 1 << 4.5;
    QTest::newRow("11 months") << 0 << 11 << 9.4;
    QTest::newRow("12 months") << 1 << 0 << 9.6;
    // 12 months weighs 9.6 kg and 18 months 10.8 kg, a slope of 0.2 kg a month, which gives 9.6 +
    // 0.2 = 9.8.
    QTest::newRow("13 months interpolates 12..24") << 1 << 1 << 9.8;
    QTest::newRow("18 months") << 1 << 6 << 10.8;
    QTest::newRow("60 months") << 5 << 0 << 18.0;
    QTest::newRow("63 months") << 5 << 3 << 18.5;
    // The 2.0 keeps the sum in floating point: 30 + 22 / 12 is about 31.83 kg, just short of the
    // 32 kg at 144 months.
    QTest::newRow("143 months") << 11 << 11 << 30.0 + 2.0 * 11 / 12;
    QTest::newRow("144 months") << 12 << 0 << 32.0;
    // 155 months gets the weight of 144 months: past that age the weight is held, not
    // extrapolated.
    QTest::newRow("over 144") << 12 << 11 << 32.0;
}

void TestDoseText::ageToWeight() {
    QFETCH(int, years);
    QFETCH(int, months);
    QFETCH(double, kg);
    const auto s = selectAge(years, months);
    // QVERIFY leaves the function when it fails, so an empty result is not dereferenced below.
    QVERIFY(s);
    QVERIFY2(qAbs(s->weight.toDouble() - kg) < 1e-9, qPrintable(s->weight.fixed(17)));
    QCOMPARE(s->years, years);
    QCOMPARE(s->months, months);
}

// One picker is enough, and the other then counts as 0. Seven months alone gives 8.3 kg with years
// 0, and three years alone gives 14.0 kg with months 0.
void TestDoseText::selectorNeedsAPicker() {
    QVERIFY(!selectAge(std::nullopt, std::nullopt));
    const auto monthsOnly = selectAge(std::nullopt, 7);
    QVERIFY(monthsOnly);
    QCOMPARE(monthsOnly->weight.toDouble(), 8.3);
    QCOMPARE(monthsOnly->years, 0);
    const auto yearsOnly = selectAge(3, std::nullopt);
    QVERIFY(yearsOnly);
    QCOMPARE(yearsOnly->weight.toDouble(), 14.0);
    QCOMPARE(yearsOnly->months, 0);
    // Both pickers at 0 is an answer, not "nothing chosen".
    QVERIFY(selectAge(0, 0));
}
