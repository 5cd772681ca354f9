// The drug search pages' search, rows and lists, and the details pages' rules, over small data sets
// shaped like the Egyptian and Saudi ones.

#include "core/drugs/drugdetails.h"
#include "core/drugs/drugsearch.h"

#include <QTest>
#include <QUrlQuery>

using namespace tolvanex;

// Two small JSON data sets, one per country, are parsed anew inside the tests that need them and
// pushed through the search, row, list, detail, price and sort functions. The expected values are
// mostly record numbers, which are positions in those JSON arrays, and the two shown() helpers
// flatten groups and lists into text so that one comparison covers content and order. Table-driven
// tests pair a _data slot, which fills rows, with a slot of the same name that runs once per row.
// DrugCountry is declared as a metatype here because those tables carry it as a column.
Q_DECLARE_METATYPE(tolvanex::DrugCountry)

namespace {

DrugDataSetPtr dataSet(DrugCountry country, const char* json) {
    return parseDrugDataSet(country, QByteArray(json), QStringLiteral("fixture.json"));
}

// Records are numbered 0 to 8 from the top, and the expectations below quote those numbers, so a
// new record belongs at the end and still has to be checked against the searches it matches.
// Records 0 and 4 share a name but not a price; 0 and 1 hold the same two ingredients in opposite
// order; 3 has no name; 5 has no price; 6, 7 and 8 mix null, ".", "Unknown" and unreadable prices.
const char* const kEgypt = R"json([
    {"Name": "Augmentin 1 g", "Active_Ingredient": "Amoxicillin, Clavulanic acid", "Company": "GlaxoSmithKline", "Category": "Antibiotic", "Price": "167"},
    {"Name": "Amoclawin 1 g", "Active_Ingredient": "Clavulanic acid, Amoxicillin", "Company": "El Nasr", "Category": "Antibiotic", "Price": "72"},
    {"Name": "Amoxil 500 mg", "Active_Ingredient": "Amoxicillin", "Company": "GlaxoSmithKline", "Category": "Antibiotic", "Price": "45.50"},
    {"Active_Ingredient": "Amoxicillin", "Company": "Pharco", "Category": "Antibiotic", "Price": "30"},
    {"Name": "Augmentin 1 g", "Active_Ingredient": "Amoxicillin, Clavulanic acid", "Company": "GlaxoSmithKline", "Category": "Antibiotic", "Price": "170"},
    {"Name": "Panadol Extra", "Active_Ingredient": "Paracetamol, Caffeine", "Company": "GlaxoSmithKline", "Category": "Analgesic & Antipyretic"},
    {"Name": "balsam", "Active_Ingredient": ".", "Category": "Unavailable Category", "Price": "Unknown"},
    {"Name": "Skin Clear", "Active_Ingredient": "Unknown", "Company": null, "Category": ".", "Price": "25"},
    {"Name": "Derma Plus", "Active_Ingredient": "Unknown", "Company": "Pharco", "Category": "Unknown", "Price": "x12"}
])json";

// Records 0 to 3 give the price as a number, as text with the currency in front, as text with a
// word behind, and not at all. Records 0 and 1 share a scientific name, which the alternatives
// test relies on; record 3 has neither scientific name nor product type.
const char* const kSaudi = R"json([
    {"Trade Name": "AUGMENTIN", "Scientific Name": "Amoxicillin Clavulanic", "Public price": 52.5, "Marketing Company": "GlaxoSmithKline", "Product type": "Generic", "Strength": "1 g"},
    {"Trade Name": "CLAVOX", "Scientific Name": "Amoxicillin Clavulanic", "Public price": "SAR 31.20", "Marketing Company": "Jamjoom", "Product type": "Generic"},
    {"Trade Name": "AMOXIL", "Scientific Name": "AMOXICILLIN", "Public price": "12.75 riyals", "Product type": "NCE"},
    {"Trade Name": "LOOSE", "Marketing Company": "Tabuk"}
])json";

// Groups as "key:record,record" joined by " | ".
QString shown(const DrugSearchResult& result) {
    // The order of groups and of records inside each group is kept as found, so a comparison fails
    // on a wrong order as well as on a wrong member. A result without groups becomes the empty
    // string, which is how the tables write "no match".
    QStringList groups;
    for (int g = 0; g < result.size(); ++g) {
        QStringList members;
        for (int r : result.groups.group(g))
            members << QString::number(r);
        // Groups hold index keys rather than text, so the heading has to be looked up in the index
        // of the same data set the result carries.
        groups << QString::fromUtf8(result.drugs->index->keyText(result.groups.keys[size_t(g)])) + ":" +
                      members.join(',');
    }
    return groups.join(" | ");
}

QString shown(const std::vector<int>& records) {
    QStringList list;
    for (int r : records)
        list << QString::number(r);
    return list.join(',');
}

} // namespace

// Qt Test runs the private slots as tests. The class has no members, so no test can depend on what
// another left behind.
class TestDrugSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void searchModes_data();
    void searchModes();
    void searchSharesTheDataSet();
    void egyptGate();
    void resultRows_data();
    void resultRows();
    void sameValueLists();
    void egyptDetails();
    void saudiDetailRows();
    void alternativesAndSimilar_data();
    void alternativesAndSimilar();
    void favouriteOpensFirstNamed();
    void prices_data();
    void prices();
    void sorts();
    void imageSearchAddress_data();
    void imageSearchAddress();
};

void TestDrugSearch::searchModes_data() {
    // Values streamed into a row must follow the order and types of these columns, and QFETCH
    // later finds them by these names. A plain string literal is stored as a QString, which is why
    // the text columns need no conversion.
    QTest::addColumn<DrugCountry>("country");
    QTest::addColumn<bool>("general");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("start");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("groups");

    const auto eg = DrugCountry::Egypt;
    const auto sa = DrugCountry::Saudi;
    // Record 0 matches through its ingredient, since "Augmentin 1 g" does not contain "amox".
    // Record 4 joins it because the names are equal, although the prices differ.
    QTest::newRow("general: one group per trade name, the nameless under Unknown")
        << eg << true << "Name" << true << "amox"
        << "Augmentin 1 g:0,4 | Amoclawin 1 g:1 | Amoxil 500 mg:2 | Unknown:3";
    // Pharco makes records 3 and 8. Grouping by the chosen Company would give the single group
    // "Pharco:3,8"; two groups headed by trade name show that the chooser was ignored.
    QTest::newRow("general ignores chooser and Start") << eg << true << "Company" << true << "pharco"
                                                       << "Unknown:3 | Derma Plus:8";
    // Records 7 and 8 store "Unknown" as their ingredient. Record 6 has it only as its price and
    // stays out, and so does record 3, whose "Unknown" heading merely stands in for a missing
    // name.
    QTest::newRow("general: every searched field but the price") << eg << true << "Name" << true << "unknown"
                                                                 << "Skin Clear:7 | Derma Plus:8";
    // Record 1 contains "Amoxicillin" too, but its ingredient text begins with C, so it drops out
    // here and comes back in the next row, where the start rule is off.
    QTest::newRow("start: the ingredient must begin with the query's first letter")
        << eg << false << "Active_Ingredient" << true << "amox"
        << "Amoxicillin, Clavulanic acid:0,4 | Amoxicillin:2,3";
    // Records 0 and 1 list the same ingredients in a different order and remain two groups: the
    // text is the key, not the set of ingredients.
    QTest::newRow("anywhere: grouped by the field's text as stored")
        << eg << false << "Active_Ingredient" << false << "amox"
        << "Amoxicillin, Clavulanic acid:0,4 | Clavulanic acid, Amoxicillin:1 | Amoxicillin:2,3";
    QTest::newRow("start: typed punctuation in front plays no part")
        << eg << false << "Company" << true << " -glaxo"
        << "GlaxoSmithKline:0,2,4,5";
    // Record 0 has exactly this price, so the empty result comes from the field being refused and
    // not from a lack of matching data.
    QTest::newRow("a field the page does not search") << eg << false << "Price" << false << "167"
                                                      << "";
    QTest::newRow("empty query") << eg << true << "Name" << true << ""
                                 << "";
    QTest::newRow("saudi: general over its four fields") << sa << true << "Trade Name" << true << "generic"
                                                         << "AUGMENTIN:0 | CLAVOX:1";
    // Records 0 and 1 contain both words, but as "Amoxicillin Clavulanic", so the reversed query
    // finds nothing.
    QTest::newRow("saudi: ordered variant keeps word order")
        << sa << true << "Trade Name" << true << "clavulanic amoxicillin"
        << "";
    QTest::newRow("saudi: product type, anywhere") << sa << false << "Product type" << false << "nce"
                                                   << "NCE:2";
}

void TestDrugSearch::searchModes() {
    QFETCH(DrugCountry, country);
    QFETCH(bool, general);
    QFETCH(QString, field);
    QFETCH(bool, start);
    QFETCH(QString, query);
    QFETCH(QString, groups);
    const DrugDataSetPtr drugs = dataSet(country, country == DrugCountry::Egypt ? kEgypt : kSaudi);
    // The query is normalized before it enters the request, as the row with " -glaxo" needs. The
    // inner braces fill the search mode in the order general, field, start.
    const DrugSearchResult result =
        _staticPerformSearch({drugs, normalizeDrugQuery(query), {general, field, start}});
    QCOMPARE(shown(result), groups);
}

// A search hands the shared set through; neither the request nor the result copies it.
void TestDrugSearch::searchSharesTheDataSet() {
    const DrugDataSetPtr drugs = dataSet(DrugCountry::Egypt, kEgypt);
    // The count is taken after parsing, so whatever owners the set already has are left out of the
    // comparison below.
    const long before = drugs.use_count();
    DrugSearchResult result = _staticPerformSearch({drugs, "amox", SearchMode::startingAt("Name")});
    QCOMPARE(result.drugs.get(), drugs.get());
    // The temporary request is gone once the search statement ends, so the one extra owner is the
    // result. A higher count would mean that something else still holds the set.
    QCOMPARE(drugs.use_count(), before + 1);
    QVERIFY(drugValue(result.firstRecord(0), "Name").is("Augmentin 1 g"));
    std::atomic_bool cancel = true;
    // The flag is already set when the search starts, and the outcome is an empty result. Its
    // groups alone therefore cannot tell a cancelled search from one without matches.
    QVERIFY(_staticPerformSearch({drugs, "amox", SearchMode::startingAt("Name")}, &cancel).groups.empty());
}

void TestDrugSearch::egyptGate() {
    using Step = EgyptSearchGate::Step;
    // One change of the search text with the state of the page, followed by the step the gate must
    // answer and the query it must remember afterwards.
    struct Change {
        const char* text;
        bool loaded;
        bool forced;
        Step step;
        const char* lastQuery;
    };
    // The rows form one sequence and cannot be reordered or run alone: each expectation depends on
    // the query remembered from the rows before it. Typing "amox" while nothing is loaded leaves
    // "para" remembered, for instance, whereas a text of blanks and a full stop empties the
    // memory, so that the next "para" counts as new.
    const Change changes[] = {
        {"par", false, false, Step::NotLoaded, ""}, // nothing loaded: nothing remembered
        {"par", true, false, Step::Schedule, "par"},
        {"para", true, false, Step::Schedule, "para"},
        {"para ", true, false, Step::Unchanged, "para"}, // a blank or a full stop changes nothing
        {"Para.", true, false, Step::Unchanged, "para"},
        {"para", true, true, Step::Schedule, "para"}, // the switch searches again
        {"amox", false, false, Step::NotLoaded, "para"},
        {" . ", true, false, Step::Clear, ""},
        {"para", true, false, Step::Schedule, "para"}, // the same text again after clearing
    };
    // A single gate lives across the whole loop, because its remembered query is what is being
    // tested.
    EgyptSearchGate gate;
    for (const Change& c : changes) {
        // The step is compared first because onText is the call that updates lastQuery. A failed
        // comparison leaves the test, so later rows are not checked against a gate in the wrong
        // state.
        QCOMPARE(gate.onText(QString::fromLatin1(c.text), c.loaded, c.forced), c.step);
        QCOMPARE(gate.lastQuery(), QString::fromLatin1(c.lastQuery));
    }
}

void TestDrugSearch::resultRows_data() {
    QTest::addColumn<DrugCountry>("country");
    QTest::addColumn<int>("record");
    QTest::addColumn<QString>("dropdown");
    // The first three parts are flags written as 0 or 1, the rest is text, and an unused part
    // stays empty between its bars.
    QTest::addColumn<QString>("row"); // visible|tradeName|singleLine|title|second|price

    const auto eg = DrugCountry::Egypt;
    const auto sa = DrugCountry::Saudi;
    QTest::newRow("egypt trade name") << eg << 2 << "Name"
                                      << "1|1|0|Amoxil 500 mg|Amoxicillin|45.50 E£";
    // The currency is added even to the filler word, so a missing price reads "Unknown E£".
    QTest::newRow("egypt: no price") << eg << 5 << "Name"
                                     << "1|1|0|Panadol Extra|Paracetamol, Caffeine|Unknown E£";
    // The search heads this same record's group with "Unknown", yet its row is hidden and blank:
    // the filler is not used as a title here.
    QTest::newRow("egypt: no name, an empty row") << eg << 3 << "Name"
                                                  << "0|0|0|||";
    // Record 3 again, now visible because it does have a company. Outside the trade name field,
    // the second line and the price stay empty.
    QTest::newRow("egypt company: title only") << eg << 3 << "Company"
                                               << "1|0|0|Pharco||";
    QTest::newRow("egypt: null company, an empty row") << eg << 7 << "Company"
                                                       << "0|0|0|||";
    QTest::newRow("saudi trade name, number price") << sa << 0 << "Trade Name"
                                                    << "1|1|0|AUGMENTIN|Amoxicillin Clavulanic|52.5 SAR";
    QTest::newRow("saudi: a price that names its currency gets no second one")
        << sa << 1 << "Trade Name"
        << "1|1|0|CLAVOX|Amoxicillin Clavulanic|SAR 31.20";
    QTest::newRow("saudi: a word after the price names a currency")
        << sa << 2 << "Trade Name"
        << "1|1|0|AMOXIL|AMOXICILLIN|12.75 riyals";
    // The missing scientific name shows as "Null", with a capital, and "Unknown" is not mistaken
    // for a word naming a currency, so SAR still follows it.
    QTest::newRow("saudi: no scientific name or price") << sa << 3 << "Trade Name"
                                                        << "1|1|0|LOOSE|Null|Unknown SAR";
    // The company asks for a single line while the scientific name in the next row does not; this
    // flag is the difference between the two kinds of title.
    QTest::newRow("saudi company: one line") << sa << 0 << "Marketing Company"
                                             << "1|0|1|GlaxoSmithKline||";
    QTest::newRow("saudi scientific name wraps") << sa << 0 << "Scientific Name"
                                                 << "1|0|0|Amoxicillin Clavulanic||";
}

void TestDrugSearch::resultRows() {
    QFETCH(DrugCountry, country);
    QFETCH(int, record);
    QFETCH(QString, dropdown);
    QFETCH(QString, row);
    const DrugDataSetPtr drugs = dataSet(country, country == DrugCountry::Egypt ? kEgypt : kSaudi);
    const DrugResultRow r = drugResultRow(country, drugs->records[size_t(record)], dropdown);
    // Joining the parts into one string makes a failure print the complete row instead of the
    // first differing field. No fixture text contains a bar, so the parts cannot run together.
    const QString got = QStringList{QString::number(r.visible),
                                    QString::number(r.tradeName),
                                    QString::number(r.singleLine),
                                    r.title,
                                    r.secondLine,
                                    r.price}
                            .join('|');
    QCOMPARE(got, row);
}

void TestDrugSearch::sameValueLists() {
    const DrugDataSetPtr egypt = dataSet(DrugCountry::Egypt, kEgypt);
    // The record whose value is looked up is part of its own list: record 0 appears among the four
    // from the same company.
    const DrugList byCompany = sameValueList(*egypt, egypt->records[0], "Company");
    QCOMPARE(byCompany.title, QString("Drugs with same GlaxoSmithKline"));
    QCOMPARE(shown(byCompany.records), QString("0,2,4,5"));
    // A null company gives the title its filler word but matches nothing, not even record 6, which
    // has no company at all.
    const DrugList noCompany = sameValueList(*egypt, egypt->records[7], "Company");
    QCOMPARE(noCompany.title, QString("Drugs with same Unknown"));
    QVERIFY(noCompany.records.empty());
    // A field outside the index is compared on the records themselves, value for value.
    const DrugDataSetPtr saudi = dataSet(DrugCountry::Saudi, R"([{"Trade Name": "A", "Strength": 5},
        {"Trade Name": "B", "Strength": "5"}, {"Trade Name": "C", "Strength": 5}])");
    // Record 1 holds the text "5" and the others the number 5. They would look alike on screen,
    // but the JSON values differ, so record 1 is left out.
    const DrugList byStrength = sameValueList(*saudi, saudi->records[0], "Strength");
    QCOMPARE(byStrength.title, QString("Drugs with same 5"));
    QCOMPARE(shown(byStrength.records), QString("0,2"));
}

void TestDrugSearch::egyptDetails() {
    const Json prepared =
        egyptDetailsRecord(Json::parse(R"({"Name": "Skin Clear", "Company": null, "Price": 25})"));
    // Comparing the dumped text also checks key order and value types: the null company is filled
    // in its own place, the missing ingredient and category are appended, and the price stays a
    // number.
    QCOMPARE(
        QString::fromStdString(prepared.dump()),
        QString(
            R"({"Name":"Skin Clear","Company":"Unknown","Price":25,"Active_Ingredient":"Unknown","Category":"Unknown"})"));
    QStringList rows;
    for (const DrugDetailRow& row : egyptDetailRows(prepared))
        rows << row.label + row.value;
    // The rows have a fixed order that differs from the record's, and the labels bring their own
    // colon and blank, so label and value are simply joined.
    QCOMPARE(rows, (QStringList{"Name: Skin Clear", "Price: 25", "Active Ingredient: Unknown",
                                "Category: Unknown", "Company: Unknown"}));
    const Json nameless = egyptDetailsRecord(Json::parse(R"({"Price": "3"})"));
    QCOMPARE(drugName(DrugCountry::Egypt, nameless), QString("Unknown"));
    // After filling, drugName returns "Unknown" just as it would for a real text, so hasDrugName
    // is the way to tell that the name is a filler.
    QVERIFY(!hasDrugName(DrugCountry::Egypt, nameless));
    QCOMPARE(egyptDetailRows(nameless).front().value, QString("Unknown"));
}

void TestDrugSearch::saudiDetailRows() {
    const Json record = Json::parse(
        R"({"Strength": "1 g", "Trade Name": "LOOSE", "Public price": 7.0, "Legal Status": null, "Package size": 14})");
    QStringList rows;
    // The qualifier is required: inside this class the plain name finds the test slot, which takes
    // no arguments and hides the function under test.
    for (const DrugDetailRow& row : tolvanex::saudiDetailRows(record))
        rows << row.label + "=" + row.value;
    // Trade name, price and scientific name lead in that order, even if absent; the remaining
    // fields follow as stored. Strength comes first in the record and so lands fourth. A missing
    // value and a null one both read "null", and 7.0 keeps its decimal.
    QCOMPARE(rows, (QStringList{"Trade Name=LOOSE", "Public price=7.0", "Scientific Name=null",
                                "Strength=1 g", "Legal Status=null", "Package size=14"}));
}

void TestDrugSearch::alternativesAndSimilar_data() {
    QTest::addColumn<DrugCountry>("country");
    QTest::addColumn<QString>("shownRecord");
    QTest::addColumn<QString>("alternatives");
    QTest::addColumn<QString>("similar");

    const auto eg = DrugCountry::Egypt;
    // Records 0 and 4 share the ingredient text but also the name, and record 1 has the
    // ingredients in another order, so no alternative is left. The antibiotics are 0 to 4; without
    // the two of this name, 1, 2 and 3 remain.
    QTest::newRow("same ingredient, other names; the same name twice is never an alternative")
        << eg
        << R"({"Name": "Augmentin 1 g", "Active_Ingredient": "Amoxicillin, Clavulanic acid", "Category": "Antibiotic"})"
        << ""
        << "1,2,3";
    QTest::newRow("a nameless record is another name")
        << eg << R"({"Name": "Amoxil 500 mg", "Active_Ingredient": "Amoxicillin", "Category": "Antibiotic"})"
        << "3"
        << "0,1,3,4";
    // The two fields treat the filler differently: "Unknown" as ingredient matches records 7 and
    // 8, while "Unknown" as category matches nothing, although record 8 stores that very word.
    QTest::newRow("Unknown filled in finds the records whose ingredient reads Unknown")
        << eg << QString::fromStdString(egyptDetailsRecord(Json::parse(R"({"Name": "New drug"})")).dump())
        << "7,8"
        << "";
    QTest::newRow("ingredient '.' and category 'Unavailable Category'")
        << eg << R"({"Name": "balsam", "Active_Ingredient": ".", "Category": "Unavailable Category"})"
        << ""
        << "";
    // Record 7 has the category "." under another name and is still not listed, so "." counts as
    // no category. The ingredient is compared whole: "Paracetamol" does not find "Paracetamol,
    // Caffeine".
    QTest::newRow("category '.'") << eg
                                  << R"({"Name": "X", "Active_Ingredient": "Paracetamol", "Category": "."})"
                                  << ""
                                  << "";
    QTest::newRow("alone in its category")
        << eg
        << R"({"Name": "Panadol Extra", "Active_Ingredient": "Paracetamol, Caffeine", "Category": "Analgesic & Antipyretic"})"
        << ""
        << "";
    // Records 0 and 1 share the scientific name, and 0 drops out for having the same trade name.
    QTest::newRow("saudi: same scientific name")
        << DrugCountry::Saudi << R"({"Trade Name": "AUGMENTIN", "Scientific Name": "Amoxicillin Clavulanic"})"
        << "1"
        << "";
    QTest::newRow("saudi: no scientific name") << DrugCountry::Saudi << R"({"Trade Name": "LOOSE"})"
                                               << ""
                                               << "";
}

void TestDrugSearch::alternativesAndSimilar() {
    QFETCH(DrugCountry, country);
    QFETCH(QString, shownRecord);
    QFETCH(QString, alternatives);
    QFETCH(QString, similar);
    const DrugDataSetPtr drugs = dataSet(country, country == DrugCountry::Egypt ? kEgypt : kSaudi);
    // The shown record is parsed by itself and has no position in the set, so it can be kept out
    // of its own lists only by its name.
    const Json shownJson = Json::parse(shownRecord.toStdString());
    QCOMPARE(shown(drugAlternatives(*drugs, shownJson)), alternatives);
    QCOMPARE(shown(similarDrugs(*drugs, shownJson)), similar);
}

void TestDrugSearch::favouriteOpensFirstNamed() {
    const DrugDataSetPtr egypt = dataSet(DrugCountry::Egypt, kEgypt);
    // Records 0 and 4 both bear this name, and the earlier one wins.
    QCOMPARE(firstRecordNamed(*egypt, "Augmentin 1 g"), 0);
    QCOMPARE(firstRecordNamed(*egypt, "augmentin 1 g"), -1); // exact text only
    QCOMPARE(firstRecordNamed(*egypt, "Unknown"), -1);       // a nameless record bears no name
    QCOMPARE(firstRecordNamed(*emptyDrugDataSet(DrugCountry::Saudi), "AUGMENTIN"), -1);
}

void TestDrugSearch::prices_data() {
    QTest::addColumn<DrugCountry>("country");
    // The text is parsed as JSON, so quotes inside it make a text price and their absence a
    // number: "30" without inner quotes is the number 30.
    QTest::addColumn<QString>("price"); // JSON of the price value; empty: absent
    QTest::addColumn<double>("value");

    const auto eg = DrugCountry::Egypt;
    const auto sa = DrugCountry::Saudi;
    // Both countries read a price with the one reader: certain or counted 0.
    QTest::newRow("egypt decimal text") << eg << R"("15.50")" << 15.5;
    QTest::newRow("egypt blanks around") << eg << R"(" 12 ")" << 12.0;
    QTest::newRow("egypt Unknown") << eg << R"("Unknown")" << 0.0;
    QTest::newRow("egypt absent") << eg << "" << 0.0;
    QTest::newRow("egypt null") << eg << "null" << 0.0;
    QTest::newRow("egypt letters") << eg << R"("x12")" << 0.0;
    QTest::newRow("egypt thousands comma") << eg << R"("1,250.50")" << 1250.5;
    QTest::newRow("egypt NaN is no number") << eg << R"("NaN")" << 0.0;
    QTest::newRow("egypt infinity is no number") << eg << R"("Infinity")" << 0.0;
    // Read as an exponent this would be 1000. The reader takes plain decimals and counts anything
    // else as 0.
    QTest::newRow("egypt exponent is not decimal") << eg << R"("1e3")" << 0.0;
    QTest::newRow("egypt number") << eg << "30" << 30.0;
    QTest::newRow("saudi number") << sa << "52.5" << 52.5;
    QTest::newRow("saudi currency in front") << sa << R"("SAR 31.20")" << 31.2;
    QTest::newRow("saudi word after") << sa << R"("12.75 riyals")" << 12.75;
    QTest::newRow("saudi thousands and currency") << sa << R"("1,200 SAR")" << 1200.0;
    // A word after the price is accepted, as in "12.75 riyals", but here more digits follow it, so
    // the price is no longer certain and counts as 0.
    QTest::newRow("saudi a unit after is not certain") << sa << R"("12.5 SAR/10")" << 0.0;
    QTest::newRow("saudi two points") << sa << R"("1.2.3")" << 0.0;
    QTest::newRow("saudi no digits") << sa << R"("free")" << 0.0;
    QTest::newRow("saudi a sign is not a price") << sa << R"("-4")" << 0.0;
    QTest::newRow("saudi absent") << sa << "" << 0.0;
    QTest::newRow("saudi a list") << sa << "[1]" << 0.0;
}

void TestDrugSearch::prices() {
    QFETCH(DrugCountry, country);
    QFETCH(QString, price);
    QFETCH(double, value);
    Json record = Json::object();
    // An empty column leaves the field out of the record altogether, which is a different case
    // from the rows holding a JSON null.
    if (!price.isEmpty())
        record[drugDataSetInfo(country).priceField] = Json::parse(price.toStdString());
    // QCOMPARE allows doubles a tiny relative difference, so 31.2 need not match to the last bit,
    // but an expected 0 must be exactly 0.
    QCOMPARE(drugPrice(country, record), value);
}

void TestDrugSearch::sorts() {
    const DrugDataSetPtr egypt = dataSet(DrugCountry::Egypt, kEgypt);
    // The starting order is mixed on purpose: 8, 6 and 5 have no readable price and stand in that
    // order, which a sort that disturbs equal items could change.
    std::vector<int> list = {8, 6, 7, 5, 0, 3, 2, 1, 4};
    sortDrugsByPrice(*egypt, list);
    // "Unknown", absent and "x12" count as 0 and keep their order; then 25, 30, 45.50, 72, 167, 170.
    QCOMPARE(shown(list), QString("8,6,5,7,3,2,1,0,4"));
    // This sorts the list already ordered by price, so records 0 and 4, equal in name, keep 167
    // before 170. Record 3 sorts as an empty name, not among the names under U, and "balsam" comes
    // last for its small b.
    sortDrugsByName(*egypt, list);
    // The nameless record first, capitals before small letters, equal names in their last order.
    QCOMPARE(shown(list), QString("3,1,2,0,4,8,5,7,6"));

    const DrugDataSetPtr saudi = dataSet(DrugCountry::Saudi, kSaudi);
    std::vector<int> saudiList = {0, 1, 2, 3};
    // Values are compared as numbers whatever their form: absent counts as 0, then 12.75, 31.20
    // and 52.5, although these are stored as two texts and a number.
    sortDrugsByPrice(*saudi, saudiList);
    QCOMPARE(shown(saudiList), QString("3,2,1,0"));
}

void TestDrugSearch::imageSearchAddress_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("encoded");

    QTest::newRow("blanks") << "Panadol Extra"
                            << "Panadol%20Extra%20drug";
    // Left unencoded, the plus could be read as a blank, the ampersand would start a new parameter
    // and the hash would cut off the rest as a fragment.
    QTest::newRow("slash, plus, ampersand, hash") << "Co-Diovan 160/12.5 + A&B #1"
                                                  << "Co-Diovan%20160%2F12.5%20%2B%20A%26B%20%231%20drug";
    QTest::newRow("unreserved marks stay") << "Dr. O'Neil (x)*!~"
                                           << "Dr.%20O'Neil%20(x)*!~%20drug";
    // Each of the six letters takes two bytes in UTF-8 and so becomes two percent codes.
    QTest::newRow("arabic") << QString::fromUtf8("\u0628\u0646\u0627\u062f\u0648\u0644")
                            << "%D8%A8%D9%86%D8%A7%D8%AF%D9%88%D9%84%20drug";
}

void TestDrugSearch::imageSearchAddress() {
    QFETCH(QString, name);
    QFETCH(QString, encoded);
    QCOMPARE(imageSearchQuery(name), encoded);
    // The address is only built and taken apart again; nothing is requested from it.
    const QUrl url = imageSearchUrl("http://127.0.0.1:9/search?tbm=isch&q=", imageSearchQuery(name));
    QVERIFY(url.isValid());
    QCOMPARE(url.path(), QString("/search"));
    const QUrlQuery query(url);
    QCOMPARE(query.queryItemValue("tbm"), QString("isch"));
    // Full decoding must give back the name plus " drug". Text encoded twice, or cut at an
    // ampersand or hash, would fail here even if the address itself were valid.
    QCOMPARE(query.queryItemValue("q", QUrl::FullyDecoded), name + " drug");
}

// The guiless main starts the tests without a graphical application, so no display is needed. The
// moc file included after it supplies the meta-object code for the Q_OBJECT class defined in this
// source file.
QTEST_GUILESS_MAIN(TestDrugSearch)
#include "tst_drugsearch.moc"
