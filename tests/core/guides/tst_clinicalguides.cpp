// The conditions, category and lab rules: the three search modes, treatment texts and their lines,
// the web look-up address, the category file and filter, and the lab item search.

#include "core/config/appconfig.h"
#include "core/crypto/encrypteddatafile.h"
#include "core/guides/categories.h"
#include "core/guides/conditions.h"
#include "core/guides/labvalues.h"
#include "drugtestdata.h"
#include "testenv.h"

#include <QTest>
#include <QUrlQuery>

using namespace tolvanex;
using namespace tolvanex::testdata;

// QTest stores each data cell as a meta-type value, so addColumn and QFETCH can carry this enum
// only once it is declared. The macro belongs outside any namespace and ahead of the first use,
// hence the qualified name.
Q_DECLARE_METATYPE(tolvanex::TreatmentLineKind)

namespace {

// Out of alphabetical order on purpose: the file's order must survive.
const QByteArray kConditions =
    R"({"Pneumonia":"# Antibiotic\nR / Amoxicillin 500 mg cap","Community pneumonia":"R / Azithromycin",)"
    R"("Flu":"Rest","Congestive heart failure":"R / Furosemide 40 mg",)"
    R"("Heart failure":"Diuretics for failure of the heart","acute gout":"R / Colchicine",)"
    R"("Hand, foot & mouth disease":"Fluids"})";

// The seven items carry the search cases between them: "Hemoglobin" is also the tail of
// "Glycohemoglobin", "Fasting" holds a number, and "Odd item" is not an object at all. Both this
// set and kConditions must keep seven entries, because loadersReportFailures checks the size of
// either with the same literal.
const QByteArray kLab = R"({"Complete Blood Count":{"Reference range":"see panel","Unit":"-"},)"
                        R"("Hemoglobin":{"Reference range":"13.5-17.5","Unit":"g/dL"},)"
                        R"("Glycohemoglobin":{"Reference range":"4.0-5.6","Unit":"%"},)"
                        R"("Hb-A1c":{"Unit":"%","Method":"HPLC"},)"
                        R"("Blood Count":{"Unit":"x10^9/L"},)"
                        R"("Fasting glucose":{"Reference range":"70-99","Fasting":8},)"
                        R"("Odd item":"not an object"})";

// LabData::search answers with positions, not names. Looking each one up in names() in the order
// given means a comparison also checks the order of the hits.
QStringList labNames(const LabData& lab, const std::vector<int>& positions) {
    QStringList out;
    for (int i : positions)
        out << lab.names().at(i);
    return out;
}

} // namespace

// Qt Test runs each slot named with _data first and then calls its partner once per row, so a new
// case is usually just a new row whose cells follow the column order. Searches and text rules are
// checked on the two in-memory JSON fixtures; loading is checked on files written under a fresh
// TestEnv. The parsers throw, while the load functions hand back a result holding either data or
// an error text, so the two are tested separately.
class TestClinicalGuides : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void conditionSuggestions_data();
    void conditionSuggestions();
    void conditionTreatmentLookup();
    void conditionLineStyles_data();
    void conditionLineStyles();
    void conditionsFileFailures();
    void loadersReportFailures_data();
    void loadersReportFailures();
    void infoSearchIsEncoded_data();
    void infoSearchIsEncoded();
    void categoryFile_data();
    void categoryFile();
    void categoryFilter();
    void labSearch_data();
    void labSearch();
    void labFieldsAndPanel();
    void labReportTitles();
};

void TestClinicalGuides::conditionSuggestions_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("general");
    QTest::addColumn<bool>("start");
    QTest::addColumn<QStringList>("names");
    const ConditionsData all = ConditionsData::fromJson(kConditions);
    // The expected list is read from the loaded data, so this row follows the fixture when
    // conditions are added to it.
    QTest::newRow("empty lists all, file order") << "" << true << true << all.names();
    QTest::newRow("misspelt word meets 3/4")
        << "pnemonia" << true << true << QStringList{"Pneumonia", "Community pneumonia"};
    // "fiu" is one letter away from "Flu", yet a word this short gets no tolerance for
    // misspelling: it would have to occur as typed.
    QTest::newRow("short words only by containment") << "fiu" << true << true << QStringList{};
    QTest::newRow("words in order") << "heart failure" << true << true
                                    << QStringList{"Congestive heart failure", "Heart failure"};
    // Out of order the name fails; the treatment text "failure of the heart" still matches.
    QTest::newRow("words out of order, text")
        << "failure heart" << true << true << QStringList{"Heart failure"};
    QTest::newRow("general finds treatment text")
        << "furosemide" << true << true << QStringList{"Congestive heart failure"};
    // One condition name does contain "&", but a query with nothing besides punctuation finds
    // nothing. It must not be treated like the empty query, which lists everything.
    QTest::newRow("punctuation only, general") << "&-" << true << true << QStringList{};
    QTest::newRow("start: name prefix only") << "pneu" << false << true << QStringList{"Pneumonia"};
    QTest::newRow("anywhere: inside names")
        << "pneu" << false << false << QStringList{"Pneumonia", "Community pneumonia"};
    // "amox" occurs only in the treatment of "Pneumonia". With general off, treatment texts are
    // left out of the search.
    QTest::newRow("start never reads the text") << "amox" << false << true << QStringList{};
    QTest::newRow("start compares unchanged")
        << "hand, foot &" << false << true << QStringList{"Hand, foot & mouth disease"};
    // "pneu" finds two names in the row above; the blank after it must also match, and in both
    // names the next character is "m".
    QTest::newRow("query is not trimmed") << "pneu " << false << false << QStringList{};
}

void TestClinicalGuides::conditionSuggestions() {
    QFETCH(QString, query);
    QFETCH(bool, general);
    QFETCH(bool, start);
    QFETCH(QStringList, names);
    QCOMPARE(ConditionsData::fromJson(kConditions).suggestions(query, general, start), names);
}

void TestClinicalGuides::conditionTreatmentLookup() {
    const ConditionsData c = ConditionsData::fromJson(kConditions);
    // The exact key first, then the trimmed and capitalised one: a key stored in lower case is found
    // as it stands rather than reported missing.
    QCOMPARE(conditionTreatmentText(c, "acute gout"),
             QString("Treatment options for acute gout:\n\nR / Colchicine"));
    // The heading shows the key that was found, not the text as typed: " pneumonia " misses as it
    // stands, then becomes "Pneumonia".
    QCOMPARE(conditionTreatmentText(c, " pneumonia "),
             QString("Treatment options for Pneumonia:\n\n# Antibiotic\nR / Amoxicillin 500 mg cap"));
    // Neither "acute Gout" nor its capitalised form "Acute Gout" is a key. The stored "acute gout"
    // differs only in case and is still not found, so the look-up is not case-blind. The message
    // names the capitalised form.
    QCOMPARE(conditionTreatmentText(c, "acute Gout"), QString("Treatment options for Acute Gout not found."));
    QCOMPARE(c.findKey("flu"), std::optional<QString>("Flu"));
    QCOMPARE(c.findKey("Typhoid"), std::nullopt);
}

void TestClinicalGuides::conditionLineStyles_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<TreatmentLineKind>("kind");
    // The shown text starts with "#" just as a heading does, so the kind has to come from the
    // source line and cannot be worked out from the shown text.
    QTest::newRow("prescribed") << "R / Amoxicillin 500 mg"
                                << "# Amoxicillin 500 mg" << TreatmentLineKind::Prescribed;
    QTest::newRow("prescribed, indented") << "   R / Ibuprofen"
                                          << "# Ibuprofen" << TreatmentLineKind::Prescribed;
    // Each "R / " in the line is replaced, not just a leading one, and one anywhere is enough to
    // make the line Prescribed.
    QTest::newRow("holding R / inside") << "then R / X and R / Y"
                                        << "then # X and # Y" << TreatmentLineKind::Prescribed;
    QTest::newRow("heading") << "#Dosage"
                             << "#Dosage" << TreatmentLineKind::Heading;
    QTest::newRow("blanks") << "   "
                            << "" << TreatmentLineKind::Plain;
    QTest::newRow("case-sensitive") << "r / x"
                                    << "r / x" << TreatmentLineKind::Plain;
    // The marker is "R / " with both blanks. "R/ x" lacks the first one and passes through
    // unchanged as Plain.
    QTest::newRow("no blank after R") << "R/ x"
                                      << "R/ x" << TreatmentLineKind::Plain;
}

void TestClinicalGuides::conditionLineStyles() {
    QFETCH(QString, line);
    QFETCH(QString, shown);
    QFETCH(TreatmentLineKind, kind);
    // A fixed first line is put in front so that the line under test is always lines[1], which
    // also shows that a blank line still yields an entry of its own.
    const QList<TreatmentLine> lines = conditionLines("Header\n" + line);
    QCOMPARE(lines.size(), 2);
    // Each line's text carries its own newline, even the last one, whose source has none.
    QCOMPARE(lines[1].text, shown + "\n");
    QCOMPARE(lines[1].kind, kind);
    QVERIFY(conditionLines(QString()).isEmpty());
}

void TestClinicalGuides::conditionsFileFailures() {
    // One treatment that is not a text rejects the whole file; "A" is not kept on its own.
    QVERIFY_THROWS_EXCEPTION(JsonError, ConditionsData::fromJson(R"({"A":"x","B":2})"));
    QVERIFY_THROWS_EXCEPTION(JsonError, ConditionsData::fromJson(R"(["A"])"));
    TestEnv env;
    QVERIFY_THROWS_EXCEPTION(DecryptError, ConditionsData::fromFileText("not base64 at all"));
    QCOMPARE(ConditionsData::fromFileText(encipher(kConditions)).size(), 7);
}

// Both loaders of the family, each file that is not its kind: the failure comes back with its reason,
// nothing is thrown, and the file that is its kind loads.
void TestClinicalGuides::loadersReportFailures_data() {
    QTest::addColumn<bool>("lab");
    QTest::addColumn<QByteArray>("fileText"); // empty: no file at all
    QTest::addColumn<QString>("reason");      // a part of the failure text; empty: loads
    for (const bool lab : {false, true}) {
        const QByteArray good = lab ? kLab : kConditions;
        const char* family = lab ? "lab: " : "conditions: ";
        QTest::addRow("%smissing", family) << lab << QByteArray() << "Cannot read";
        QTest::addRow("%snot our encryption", family) << lab << QByteArray("<html>404</html>") << "";
        QTest::addRow("%snot JSON", family) << lab << encipher("{\"a\":") << "Invalid JSON";
        QTest::addRow("%sa list", family) << lab << encipher("[1]") << "must be a JSON object";
        QTest::addRow("%sgood", family) << lab << encipher(good) << QString();
    }
    // Only the conditions loader has this row: the lab loader accepts an item of the wrong kind,
    // as "Odd item" in kLab shows.
    QTest::newRow("conditions: a treatment not a text")
        << false << encipher(R"({"A":"x","B":2})") << "The treatment of \"B\" must be a text";
}

void TestClinicalGuides::loadersReportFailures() {
    QFETCH(bool, lab);
    QFETCH(QByteArray, fileText);
    QFETCH(QString, reason);
    TestEnv env;
    const QString path = env.root() + "/data.json";
    if (!fileText.isEmpty())
        writeRaw(path, fileText);
    // A null QString marks the row that must load. Testing isEmpty() instead would also take a
    // reason that is empty but not null for a successful load.
    const bool shouldLoad = reason.isNull();
    // The two loaders return different result types, so the parameter is generic. The size is read
    // only after a successful load, since a failed result has no data to look at.
    const auto check = [&](const auto& loaded) {
        QCOMPARE(loaded.ok(), shouldLoad);
        QCOMPARE(loaded.error().isEmpty(), shouldLoad);
        QVERIFY2(loaded.error().contains(reason), qPrintable(loaded.error()));
        QVERIFY(!loaded || loaded->size() == 7);
    };
    if (lab)
        check(LabData::load(path));
    else
        check(ConditionsData::load(path));
    // A failed QCOMPARE or QVERIFY returns only from the lambda it stands in, so the failure has
    // to be picked up here to stop the test itself.
    if (QTest::currentTestFailed())
        return;
    if (lab) {
        const Result<LabReport> report = loadLabReport(QStringLiteral("assets/lab/none.json"));
        QVERIFY(!report);
        QVERIFY2(report.error().startsWith("Cannot read"), qPrintable(report.error()));
    }
}

void TestClinicalGuides::infoSearchIsEncoded_data() {
    QTest::addColumn<QString>("condition");
    QTest::newRow("ampersand") << "Hand, foot & mouth disease";
    QTest::newRow("hash") << "C# syndrome";
    QTest::newRow("plus") << "HIV + TB";
    QTest::newRow("equals and percent") << "a=b 100%";
}

void TestClinicalGuides::infoSearchIsEncoded() {
    QFETCH(QString, condition);
    // The callback sets the search prefix and the site, so the expected query text below does not
    // depend on the default configuration.
    TestEnv env(QString(), [](AppConfig& c) {
        c.webSearchUrl = "https://search.example/?q=";
        c.medicalSite = "medscape.com";
    });
    const QUrl url = conditionInfoSearchUrl(condition);
    QVERIFY(url.isValid());
    // An unencoded "#" would end the query and turn the rest of the name into a fragment.
    QVERIFY(url.fragment().isEmpty());
    const QUrlQuery query(url);
    // An unencoded "&" would split the name, and " mouth disease" would arrive as a second query
    // item.
    QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 1);
    // "+" in a query means a blank to search engines: it must arrive as %2B.
    QCOMPARE(query.queryItemValue("q", QUrl::FullyDecoded).replace('+', ' '),
             QString("site:medscape.com " + condition).replace('+', ' '));
    // The comparison above turns "+" into a blank on both sides and so cannot tell the two apart.
    // This check covers that gap for names that hold a plus; for others it passes at once.
    QVERIFY(!condition.contains('+') || url.toString(QUrl::FullyEncoded).contains("%2B"));
}

void TestClinicalGuides::categoryFile_data() {
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<int>("categories");
    QTest::newRow("missing") << QByteArray() << 0;
    QTest::newRow("not JSON") << QByteArray("{nope") << 0;
    QTest::newRow("an array") << QByteArray(R"(["Flu"])") << 0;
    // One bad value empties the whole result: the valid "Chest" list is dropped along with "Skin".
    QTest::newRow("a value not a list") << QByteArray(R"({"Chest":["Flu"],"Skin":"Acne"})") << 0;
    QTest::newRow("a name not a text") << QByteArray(R"({"Chest":["Flu",3]})") << 0;
    QTest::newRow("good") << QByteArray(R"({"Chest":["Flu"],"Skin":["Acne"]})") << 2;
}

void TestClinicalGuides::categoryFile() {
    QFETCH(QByteArray, content);
    QFETCH(int, categories);
    TestEnv env;
    const QString path = env.root() + "/categories.json";
    if (!content.isEmpty())
        writeRaw(path, content);
    // Failures are not reported here: a missing or malformed file gives an empty map, so a caller
    // cannot tell it from a file without categories.
    QCOMPARE(loadCategories(path).size(), categories);
}

void TestClinicalGuides::categoryFilter() {
    const CategoryMap all = {{"Respiratory", {"Pneumonia", "Common cold", "Influenza"}},
                             {"Infections", {"Influenza", "Typhoid fever"}},
                             {"Skin", {"Acne"}}};
    QCOMPARE(filterCategories(all, ""), all);
    // Case-insensitive on both sides; a condition under two categories stays under both.
    const CategoryMap flu = {{"Respiratory", {"Influenza"}}, {"Infections", {"Influenza"}}};
    // "FLU" is found inside "Influenza". "Skin" has no match and disappears from the result
    // instead of staying with an empty list.
    QCOMPARE(filterCategories(all, "FLU"), flu);
    QCOMPARE(filterCategories(all, "flu"), flu);
    // A category's own name is not searched.
    QCOMPARE(filterCategories(all, "skin"), CategoryMap{});
    QCOMPARE(filterCategories(all, "zzz"), CategoryMap{});
}

void TestClinicalGuides::labSearch_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("general");
    QTest::addColumn<bool>("start");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("empty lists all") << "" << true << true << LabData::fromJson(kLab).names();
    // Punctuation is removed before matching, so nothing is left of "-". It finds nothing, though
    // "Hb-A1c" and one Unit value contain it, and it does not fall back to listing all.
    QTest::newRow("punctuation only") << "-" << true << true << QStringList{};
    QTest::newRow("a blank only") << " " << true << true << QStringList{};
    QTest::newRow("a field value") << "17.5" << true << true << QStringList{"Hemoglobin"};
    QTest::newRow("a number value") << "8" << true << true << QStringList{"Fasting glucose"};
    // The same query finds "Hemoglobin" through its reference range in the general search; here
    // only names are compared.
    QTest::newRow("values off: names only") << "17.5" << false << false << QStringList{};
    QTest::newRow("words in any order")
        << "count blood" << true << true << QStringList{"Complete Blood Count", "Blood Count"};
    QTest::newRow("misspelt, 5 letters or more")
        << "hemoglobn" << false << false << QStringList{"Hemoglobin"};
    QTest::newRow("4 letters only by containment") << "blod" << false << false << QStringList{};
    QTest::newRow("punctuation deleted") << "hba1c" << false << false << QStringList{"Hb-A1c"};
    // In start mode the name must begin with the query's first character, and the words are then
    // matched as usual. "Blood Count" passes with "b" and "count"; "Complete Blood Count" fails on
    // its "C".
    QTest::newRow("start: first character only") << "b count" << false << true << QStringList{"Blood Count"};
    // The first character is taken from the query untrimmed. Here it is a blank, and no name
    // begins with one.
    QTest::newRow("start: leading blank") << " count" << false << true << QStringList{};
    QTest::newRow("anywhere") << "hem" << false << false << QStringList{"Hemoglobin", "Glycohemoglobin"};
    QTest::newRow("start") << "hem" << false << true << QStringList{"Hemoglobin"};
}

void TestClinicalGuides::labSearch() {
    QFETCH(QString, query);
    QFETCH(bool, general);
    QFETCH(bool, start);
    QFETCH(QStringList, names);
    const LabData lab = LabData::fromJson(kLab);
    QCOMPARE(labNames(lab, lab.search(query, general, start)), names);
}

void TestClinicalGuides::labFieldsAndPanel() {
    const LabData lab = LabData::fromJson(kLab);
    const LabPanel p = labPanel("Fasting glucose", lab.fields("Fasting glucose"));
    QCOMPARE(p.heading, QString("Fasting glucose: "));
    // Fields in file order, values in their text form.
    QCOMPARE(p.fields, (QList<QPair<QString, QString>>{{"Reference range", "70-99"}, {"Fasting", "8"}}));
    // A name that is no item, or an item that is not an object, shows no fields.
    QVERIFY(labPanel("Gone", lab.fields("Gone")).fields.isEmpty());
    // The item still counts among the seven loaded ones; only its fields are empty, so a panel for
    // it has a heading and no rows.
    QVERIFY(lab.fields("Odd item").empty());
    QCOMPARE(labPanel("", Json::object()).heading, QString(": "));
    QVERIFY_THROWS_EXCEPTION(JsonError, LabData::fromJson("[1]"));
}

void TestClinicalGuides::labReportTitles() {
    const QStringList files = labReportFiles();
    QCOMPARE(files.size(), 10);
    // The position is checked as well as the name, so inserting a report before this one breaks
    // the test.
    QCOMPARE(files.at(2), QString("assets/lab/Complete Blood Count (CBC).json"));
    QCOMPARE(labReportTitle(files.at(2)), QString("Complete Blood Count (CBC)"));
    // The title ends at the first dot of the file name, not at the extension: "v1.2 report.json"
    // gives "v1". A report file needs a name without earlier dots to show its full title.
    QCOMPARE(labReportTitle("assets/lab/v1.2 report.json"), QString("v1"));
}

// The tests need no window system, so this main sets up a core application only. The class with
// Q_OBJECT is defined in a source file, which is why its moc output is included after it.
QTEST_GUILESS_MAIN(TestClinicalGuides)
#include "tst_clinicalguides.moc"
