/*
 * Checks which records a search keeps, through three groups of tests. The first two are
 * table-driven: one feeds single fields to `passesStart`, which judges how a field begins, and the
 * other feeds a whole JSON record to `recordMatches`, which picks the fields and combines that
 * start test with a matcher. Normaliser and matcher are handed in as callables, so the tests
 * supply the same pair to both. The last group follows the state of a `SearchMode` while general
 * search is switched off and on.
 */
#include "core/common/searchmode.h"
#include "core/text/textmatcher.h"
#include "tst_corecommon.h"

#include <QTest>

using namespace tolvanex;

// Lets the enum travel in a QVariant as a column of the test table. The macro has to stand outside
// every namespace, hence the full type name.
Q_DECLARE_METATYPE(tolvanex::StartTest)

namespace {

// The drug searches' normaliser and matcher, as the pages use them.
QString normalize(const QString& s) {
    return _staticNormalizeString(s);
}

// The query is normalised once and captured by value, so the returned matcher does not depend on
// the caller's string. The field text goes to the matcher as it is.
searchmode::FieldMatch containing(const QString& query) {
    const QString q = normalize(query);
    return [q](const QString& text) {
        return _staticIsFlexibleMatch(text, q);
    };
}

} // namespace

void TestSearchMode::startTest_data() {
    QTest::addColumn<StartTest>("test");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("passes");

    const auto drug = StartTest::LowerFieldNormalizedQuery;
    const auto normField = StartTest::NormalizedFieldNormalizedQuery;
    const auto typed = StartTest::LowerFieldTypedQuery;
    const auto prefix = StartTest::LowerPrefix;
    QTest::newRow("drug: same first letter, case ignored") << drug << "Amoxicillin"
                                                           << "AMOX" << true;
    // Both begin with "a", which is enough here although the third letters differ.
    QTest::newRow("drug: only the first character counts") << drug << "Ampicillin"
                                                           << "amox" << true;
    QTest::newRow("drug: later ingredient fails") << drug << "Clavulanic acid, Amoxicillin"
                                                  << "amox" << false;
    // The query normalises to "amox", so "a" is compared with "a".
    QTest::newRow("drug: typed leading blank ignored") << drug << "Amoxil"
                                                       << " .amox" << true;
    // This rule only lower-cases the field: its blank stays and is compared with "a".
    QTest::newRow("drug: field's own leading blank fails") << drug << " Amoxil"
                                                           << "amox" << false;
    QTest::newRow("drug: field punctuation not normalised") << drug << "(Amoxil)"
                                                            << "amox" << false;
    QTest::newRow("calc: field punctuation normalised") << normField << "(Amoxil)"
                                                        << "amox" << true;
    QTest::newRow("calc: different letter") << normField << "Cefixime"
                                            << "amox" << false;
    // A typed query keeps its blank, which does not equal the field's "a"; normalising it would
    // turn this row into a pass.
    QTest::newRow("typed: leading blank must be in the field") << typed << "Amoxil"
                                                               << " amox" << false;
    QTest::newRow("typed: leading blank in both") << typed << " Amoxil"
                                                  << " amox" << true;
    QTest::newRow("typed: case ignored") << typed << "amoxil"
                                         << "A" << true;
    QTest::newRow("prefix: whole query") << prefix << "Acute otitis media"
                                         << "ACUTE O" << true;
    // "acne" and "acute" part after "ac", so the prefix rule fails where a first-letter rule would
    // pass.
    QTest::newRow("prefix: first letter is not enough") << prefix << "Acne vulgaris"
                                                        << "acute" << false;
    QTest::newRow("empty query passes") << drug << "Amoxil"
                                        << "" << true;
}

void TestSearchMode::startTest() {
    QFETCH(StartTest, test);
    QFETCH(QString, field);
    QFETCH(QString, query);
    QFETCH(bool, passes);
    QCOMPARE(searchmode::passesStart(test, field, query, normalize), passes);
}

void TestSearchMode::modes_data() {
    QTest::addColumn<bool>("general");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("start");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("matches");

    // The record: Name Augmentin, Active_Ingredient "Clavulanic acid, Amoxicillin", no Company, Category
    // null.
    QTest::newRow("general: any field") << true << "Name" << true << "amox" << true;
    // The chosen field is absent and the ingredient is what matches.
    QTest::newRow("general ignores chooser and Start") << true << "Company" << true << "clav" << true;
    QTest::newRow("general: nothing matches") << true << "Name" << true << "cipro" << false;
    QTest::newRow("anywhere: chosen field") << false << "Active_Ingredient" << false << "amox" << true;
    QTest::newRow("anywhere: other field does not count") << false << "Name" << false << "amox" << false;
    // "amox" is found inside the text, but the text begins with "c".
    QTest::newRow("start: matcher passes, first char fails")
        << false << "Active_Ingredient" << true << "amox" << false;
    QTest::newRow("start: both pass") << false << "Active_Ingredient" << true << "clav" << true;
    // An empty query passes the start test, so the refusal comes from the field being absent.
    QTest::newRow("absent field never matches") << false << "Company" << false << "" << false;
    QTest::newRow("null field never matches") << false << "Category" << false << "" << false;
}

void TestSearchMode::modes() {
    QFETCH(bool, general);
    QFETCH(QString, field);
    QFETCH(bool, start);
    QFETCH(QString, query);
    QFETCH(bool, matches);

    const Json record = Json::parse(
        R"({"Name":"Augmentin","Active_Ingredient":"Clavulanic acid, Amoxicillin","Category":null})");
    SearchMode mode{general, field, start};
    // General search tries these fields, so it has to get past the absent Company and the null
    // Category without failing.
    const std::vector<std::string> fields{"Name", "Active_Ingredient", "Company", "Category"};
    // The matcher already holds its own normalised query; the one passed separately serves the
    // start test, and both must come from the same text.
    QCOMPARE(searchmode::recordMatches(record, mode, fields, containing(query),
                                       StartTest::LowerFieldNormalizedQuery, normalize(query), normalize),
             matches);
}

void TestSearchMode::switchResetsChooser() {
    SearchMode m = SearchMode::startingAt("Name");
    QVERIFY(m.generalSearch && m.searchFromBeginning);
    m.setGeneralSearch(false, "Name");
    m.dropdownValue = "Company";
    m.searchFromBeginning = false;
    // Turning general search on puts the chooser back to the field named here.
    m.setGeneralSearch(true, "Name");
    QCOMPARE(m.dropdownValue, QString("Name"));
    QVERIFY(!m.searchFromBeginning); // the radio choice is kept
}
