// The compact drug records: read straight from the parser, they must hold what a full JSON parse of the
// same text holds (values, member order, repeated keys, the words of every refusal), pages must read
// each value as they read the JSON value, and the search index over them must answer as the index
// over the JSON document does.

#include "core/drugs/drugdataset.h"
#include "core/json/jsonlist.h"
#include "core/text/searchindex.h"

#include <QTest>
#include <random>

using namespace tolvanex;

namespace {

// Every record as JSON and every value as the pages read it, one line per member.
QString describe(const DrugRecords& records) {
    QStringList lines;
    for (const DrugRecord r : records) {
        QStringList members;
        r.forEachField([&members](std::string_view key, const DrugValue& value) {
            members << QString::fromUtf8(key.data(), qsizetype(key.size())) + "=" + value.textForm() + "/" +
                           QString::number(int(value.kind()));
        });
        lines << members.join(", ") + " | " + QString::fromUtf8(json::dump(r.toJson()));
    }
    return lines.join('\n');
}

// The same for the document: what the pages showed through json::textForm.
QString describe(const Json& list) {
    QStringList lines;
    for (const Json& r : list) {
        QStringList members;
        for (const auto& [key, value] : r.items()) {
            const int kind = value.is_null()      ? 0
                             : value.is_string()  ? 1
                             : value.is_number()  ? 2
                             : value.is_boolean() ? 3
                                                  : 4;
            members << QString::fromStdString(key) + "=" + json::textForm(value) + "/" +
                           QString::number(kind);
        }
        lines << members.join(", ") + " | " + QString::fromUtf8(json::dump(r));
    }
    return lines.join('\n');
}

QString errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const JsonError& e) {
        return e.message();
    }
    return {};
}

} // namespace

class TestDrugRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sameAsFullParse_data();
    void sameAsFullParse();
    void textsOfEveryLengthReadAsFullParse();
    void valuesReadAsJsonValues();
    void indexAnswersAsDocumentIndex();
};

namespace {

// A list long enough to be read in several runs, with text before element k (-1: none). Its texts hold
// escaped quotes and brackets, which must not cut a run.
QByteArray longList(int count, int k = -1, const QByteArray& insert = {}) {
    QByteArray text = "[\n";
    for (int i = 0; i < count; ++i) {
        if (i == k)
            text += insert;
        text += "  {\"Name\": \"Drug " + QByteArray::number(i) +
                " \\\"x\\\\\", \"Price\": " + QByteArray::number(i * 0.25) +
                ", \"Company\": [\"]\", {\"}\": \"[\"}]}";
        text += i + 1 < count ? ",\n" : "\n";
    }
    return text + "]\n";
}

// A long list of plain records (texts without escapes, numbers), with text before element k (-1: none)
// and, when `escaped`, an escape in element k's name.
QByteArray plainList(int count, int k = -1, const QByteArray& insert = {}, bool escaped = false) {
    QByteArray text = "[";
    for (int i = 0; i < count; ++i) {
        if (i == k)
            text += insert;
        text += "{\"Name\": \"Drug " + QByteArray::number(i) + (i == k && escaped ? " \\\"x\\\"" : "") +
                "\", \"Price\": " + QByteArray::number(i * 0.25) + ", \"Stock\": " + QByteArray::number(i) +
                "}";
        text += i + 1 < count ? "," : "";
    }
    return text + "]";
}

// A long list of records written as the category assets are (indented, a leaflet path with
// backslashes in most), with text before element k.
QByteArray leafletList(int count, int k = -1, const QByteArray& insert = {}) {
    QByteArray text = "[\n";
    for (int i = 0; i < count; ++i) {
        if (i == k)
            text += insert;
        text += " {\n  \"Trade Name\": \"Drug " + QByteArray::number(i) +
                "\",\n  \"Pack Size\": " + QByteArray::number(i % 40) +
                (i % 7 ? ",\n  \"PDF Path\": \"D:\\\\EDA\\\\Drug " + QByteArray::number(i) + ".pdf\"" : "") +
                "\n }";
        text += i + 1 < count ? ",\n" : "\n";
    }
    return text + "]";
}

// A long list of records whose texts hold escapes every few bytes and grow and shrink in length from
// a few bytes to a few thousand, some with non-ASCII letters, so that a text outgrows the room the
// last one left and the next one is shorter again.
QByteArray growingEscapedList(int count) {
    QByteArray text = "[";
    for (int i = 0; i < count; ++i) {
        const int length = (i * 37) % 3000 + (i % 5 == 0 ? 0 : 1);
        QByteArray value;
        for (int b = 0; value.size() < length; ++b)
            value += b % 23 == 22   ? QByteArray("\\\\")
                     : b % 31 == 30 ? QByteArray("\\\"")
                     : b % 41 == 40 ? QByteArray("\xd8\xb1")
                                    : QByteArray(1, char('a' + b % 26));
        text += "{\"Path\": \"" + value + "\", \"n\": " + QByteArray::number(i) + "}";
        text += i + 1 < count ? "," : "";
    }
    return text + "]";
}

// A long list whose first record has a key written with an escape ("a\"b"), the others a plain key,
// with text before element k.
QByteArray escapedKeyList(int count, int k = -1, const QByteArray& insert = {}) {
    QByteArray text = "[{\"a\\\"b\": 0}";
    for (int i = 1; i < count; ++i) {
        text += ",";
        if (i == k)
            text += insert;
        text += "{\"x\": " + QByteArray::number(i) + "}";
    }
    return text + "]";
}

} // namespace

void TestDrugRecords::sameAsFullParse_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("many runs") << longList(4000);
    QTest::newRow("many runs, a stray comma deep inside") << longList(4000, 3000, ",");
    QTest::newRow("many runs, a text record deep inside") << longList(4000, 3000, "\"x\",");
    QTest::newRow("many runs, cut short") << longList(4000).chopped(3);
    QTest::newRow("many plain runs") << plainList(6000);
    QTest::newRow("many plain runs, an escape deep inside") << plainList(6000, 4500, {}, true);
    QTest::newRow("many plain runs, a nested value deep inside") << plainList(6000, 4500, "{\"l\": [1]},");
    QTest::newRow("many plain runs, a stray comma deep inside") << plainList(6000, 4500, ",");
    QTest::newRow("many plain runs, cut short") << plainList(6000).chopped(1);
    // A key met with an escape is never taken for the bytes it reads as.
    QTest::newRow("many runs of records with escaped paths") << leafletList(6000);
    QTest::newRow("many runs of records with escaped paths, a bad escape deep inside")
        << leafletList(6000, 4500, "{\"a\": \"\\ud800\"},");
    QTest::newRow("escaped texts growing and shrinking over many runs") << growingEscapedList(600);
    QTest::newRow("a key with an escape, then plain runs") << escapedKeyList(8000);
    QTest::newRow("a key with an escape, then its bytes unescaped deep inside")
        << escapedKeyList(8000, 6000, R"({"a"b": 1, "x": 2},{"a"b": 3, "x": 4},)"); // quotes in pairs again
    QTest::newRow("keys in a new order deep inside")
        << plainList(6000, 4500, "{\"Stock\": 1, \"Name\": \"x\", \"New\": 2},");
    QTest::newRow("records") << QByteArray(R"([{"Name": "Panadol", "Price": "12"}, {"Name": "Adol"}, {}])");
    QTest::newRow("empty list") << QByteArray(" [ ] ");
    QTest::newRow("numbers") << QByteArray(
        R"([{"a": 0, "b": -0, "c": 3.0, "d": -0.0, "e": 12.50, "f": 0.1, "g": 1e300, "h": 5e-324, "i": 1e21,
             "j": 123456789012345678, "k": -9223372036854775808, "l": 18446744073709551615, "m": 2.5E-7,
             "n": 100000000000000000000.0, "o": 17, "p": -3}])");
    QTest::newRow("texts that read as other values")
        << QByteArray(R"([{"a": "5", "b": "true", "c": "null", "d": ""}])");
    QTest::newRow("null, booleans, nested") << QByteArray(
        R"([{"a": null, "b": true, "c": false, "d": [1, "x", {"y": 2.0, "y": 3}], "e": {}, "f": []}])");
    QTest::newRow("repeated key: first place, last value")
        << QByteArray(R"([{"Name": "A", "Price": 1, "Name": "B"}, {"x": null, "x": 2}])");
    QTest::newRow("escapes and non-ASCII")
        << QByteArray("[{\"Name\": \"\\u00e9t\\u00E9 \\\"q\\\" \\ud83d\\ude00\", \"Company\": "
                      "\"\xd8\xb1\xd9\x8a\xd8\xa7\xd9\x84\"}]");
    QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf[{\"Name\": \"A\"}]");
    QTest::newRow("integer beyond 64 bits")
        << QByteArray(R"([{"Name": "A", "n": 123456789012345678901234567890}])");
    QTest::newRow("zero byte after the list") << QByteArray("[{\"Name\": \"A\"}]\0 trailing", 24);
    QTest::newRow("zero byte in a text") << QByteArray("[{\"Name\": \"A\0B\"}]", 17);
    QTest::newRow("an object, not a list") << QByteArray(R"({"Name": "Panadol"})");
    QTest::newRow("a text among records") << QByteArray(R"([{"Name": "Panadol"}, "Brufen"])");
    QTest::newRow("null among records") << QByteArray(R"([{"Name": "Panadol"}, null])");
    QTest::newRow("a list as a record") << QByteArray(R"([[{"Name": "Panadol"}]])");
    QTest::newRow("cut short") << QByteArray("[{\"Name\":");
    QTest::newRow("stray comma") << QByteArray(R"([{"Name": "A"},])");
    QTest::newRow("invalid UTF-8") << QByteArray("[{\"Name\": \"\xc3\x28\"}]");
    QTest::newRow("empty text") << QByteArray();
    QTest::newRow("nested at the limit")
        << ("[{\"a\": " + QByteArray(254, '[') + QByteArray(254, ']') + "}]");
    QTest::newRow("nested beyond the limit")
        << ("[{\"a\": " + QByteArray(255, '[') + QByteArray(255, ']') + "}]");
    QTest::newRow("nested far beyond the limit")
        << ("[{\"a\": " + QByteArray(2000, '[') + QByteArray(2000, ']') + "}]");
    // Records read straight from the text, and what they must leave to the parser's verdict.
    QTest::newRow("plain records around one with an escape")
        << QByteArray(R"([{"a": "x"}, {"a": "\"q\""}, {"a": "y", "b": 2}])");
    QTest::newRow("escapes of every kind in plain records") << QByteArray(
        R"([{"a": "D:\\EDA\\x.pdf", "b": "\"q\" \/ \b\f\n\r\t", "c": "\u00e9\u00C9\u0041\u20ac"},)"
        R"( {"a": "x\\", "b": "\\"}, {"a": "\ud83d\ude00"}, {"a": "\u0000"}])");
    QTest::newRow("escape not JSON's") << QByteArray(R"([{"a": "x\qy"}])");
    QTest::newRow("bad \\u escape") << QByteArray(R"([{"a": "x"}, {"a": "\u12G4"}])");
    QTest::newRow("\\u escape cut short") << QByteArray(R"([{"a": "x"}, {"a": "\u12"}])");
    QTest::newRow("lone surrogate escape") << QByteArray(R"([{"a": "x"}, {"a": "\ud83d"}])");
    QTest::newRow("escape beside malformed UTF-8") << QByteArray("[{\"a\": \"\xc3\\n\"}]");
    QTest::newRow("escaped text cut short") << QByteArray(R"([{"a": "x\"y)");
    QTest::newRow("blanks everywhere") << QByteArray("[ \n\t{ \"a\" :\r\n 1 , \"b\":\"x\" } ,\n{ }\n]");
    QTest::newRow("DEL and non-ASCII in plain texts")
        << QByteArray("[{\"a\": \"\x7f\xd8\xb1\", \"\xd8\xb1\": 1}]");
    QTest::newRow("numbers of every form")
        << QByteArray(R"([{"a": 1E+2, "b": 1e-2, "c": -0.0, "d": 0.5, "e": -12.75e1, "f": 0, "g": 10}])");
    QTest::newRow("integers of 18, 19 and 20 digits")
        << QByteArray(R"([{"a": 123456789012345678, "b": -1234567890123456789, "c": 12345678901234567890}])");
    QTest::newRow("number too large for a double") << QByteArray(R"([{"a": 1e400}])");
    QTest::newRow("leading zero") << QByteArray(R"([{"a": 01}])");
    QTest::newRow("dot without digits") << QByteArray(R"([{"a": 1.}])");
    QTest::newRow("exponent without digits") << QByteArray(R"([{"a": 1e}])");
    QTest::newRow("plus sign") << QByteArray(R"([{"a": +1}])");
    QTest::newRow("lone minus") << QByteArray(R"([{"a": -}])");
    QTest::newRow("number run on") << QByteArray(R"([{"a": 12ab}])");
    QTest::newRow("literal cut short") << QByteArray(R"([{"a": tru}])");
    QTest::newRow("literal run on") << QByteArray(R"([{"a": truex}])");
    QTest::newRow("control character in a text") << QByteArray("[{\"a\": \"x\ty\"}]");
    QTest::newRow("missing comma between records") << QByteArray(R"([{"a": 1} {"b": 2}])");
    QTest::newRow("missing colon") << QByteArray(R"([{"a" 1}])");
    QTest::newRow("comma before the brace") << QByteArray(R"([{"a": 1,}])");
    QTest::newRow("key not a text") << QByteArray(R"([{a: 1}])");
    QTest::newRow("invalid UTF-8 in a key") << QByteArray("[{\"\xc3\x28\": 1}]");
    QTest::newRow("surrogate in UTF-8") << QByteArray("[{\"a\": \"\xed\xa0\x80\"}]");
    QTest::newRow("overlong UTF-8") << QByteArray("[{\"a\": \"\xc0\xaf\"}]");
    QTest::newRow("too deep and not a list of objects")
        << ("[\"x\", {\"a\": " + QByteArray(300, '[') + QByteArray(300, ']') + "}]");
}

void TestDrugRecords::sameAsFullParse() {
    QFETCH(QByteArray, text);
    const std::string_view view(text.constData(), size_t(text.size()));
    // What the loader did before: the full parse, then the shape checks.
    Json document;
    const QString expectedError = errorOf([&] {
        document = json::parseList(view);
        DrugRecords::fromJson(document);
    });
    DrugRecords records;
    const QString error = errorOf([&] { records = DrugRecords::parse(view); });
    QCOMPARE(error, expectedError);
    for (const unsigned threads : {2u, 5u})
        QCOMPARE(errorOf([&] { DrugRecords::parse(view, threads); }), expectedError);
    if (!expectedError.isEmpty()) {
        QVERIFY(records.empty()); // no part of a refused set
        return;
    }
    QCOMPARE(records.size(), document.size());
    QCOMPARE(describe(records), describe(document));
    QCOMPARE(describe(DrugRecords::fromJson(document)), describe(document));

    // Read by several threads, the set is the same one, down to its key order and value ids.
    const DrugRecords alone = DrugRecords::parse(view, 1);
    std::vector<int> allKeys;
    for (int k = 0; k < alone.keyCount(); ++k)
        allKeys.push_back(k);
    for (const unsigned threads : {2u, 3u, 7u}) {
        const DrugRecords shared = DrugRecords::parse(view, threads);
        QCOMPARE(shared.keyCount(), alone.keyCount());
        for (int k = 0; k < alone.keyCount(); ++k)
            QCOMPARE(shared.keyName(k), alone.keyName(k));
        QCOMPARE(shared.values()->size(), alone.values()->size());
        for (ValueTable::ValueId v = 0; v < alone.values()->size(); ++v)
            QCOMPARE(shared.values()->key(v), alone.values()->key(v));
        QCOMPARE(shared.columns(allKeys), alone.columns(allKeys));
        QCOMPARE(describe(shared), describe(records));
    }
}

// Texts of every length up to a few words of the reader, each with a quote, an escape, a control
// character, a non-ASCII letter, malformed UTF-8 or DEL at every place, also behind an escape (a text
// decoded stretch by stretch): taken or refused as the full parse takes or refuses them, value for value.
void TestDrugRecords::textsOfEveryLengthReadAsFullParse() {
    const QByteArray specials[] = {"\\\"", "\t",  "\xc3\xa9", "\xc3\x28",       "\x7f", "\\u0041", "\xe2\x82",
                                   "\\\\", "\\n", "\\u00e9",  "\\ud83d\\ude00", "\\q",  "\\u12"};
    for (const QByteArray& before : {QByteArray(), QByteArray("D:\\\\")}) {
        for (int n = 0; n <= 40; ++n) {
            for (const QByteArray& special : specials) {
                for (int k = 0; k <= n; ++k) {
                    const QByteArray word = before + QByteArray(k, 'a') + special + QByteArray(n - k, 'b');
                    const QByteArray text =
                        "[{\"Name\": \"" + word + "\", \"n\": 1}, {\"" + word + "\": \"x\"}]";
                    const std::string_view view(text.constData(), size_t(text.size()));
                    Json document;
                    const QString expectedError = errorOf([&] { document = json::parseList(view); });
                    DrugRecords records;
                    const QString error = errorOf([&] { records = DrugRecords::parse(view); });
                    QVERIFY2(error == expectedError, text.constData());
                    if (expectedError.isEmpty())
                        QVERIFY2(describe(records) == describe(document), text.constData());
                }
            }
        }
    }
}

void TestDrugRecords::valuesReadAsJsonValues() {
    const Json record = Json::parse(R"({"t": "12.5 SAR", "n": 12.5, "i": 7, "b": false, "z": null,
                                        "l": [1, {"k": "v"}], "e": ""})");
    const DrugRecords set = DrugRecords::parse(json::dump(Json::array({record})).toStdString());
    for (const DrugRecord view : {DrugRecord(record), set[0]}) {
        for (const char* key : {"t", "n", "i", "b", "z", "l", "e", "missing"}) {
            const DrugValue v = drugValue(view, key);
            const Json j = record.contains(key) ? record[key] : Json();
            QCOMPARE(v.displayText(), json::displayText(j));
            QCOMPARE(v.textForm(), json::textForm(j));
            QCOMPARE(bool(v), !j.is_null());
            QVERIFY(v.toJson() == j);
            QCOMPARE(v.number().has_value(), j.is_number());
            if (j.is_number())
                QCOMPARE(*v.number(), j.get<double>());
        }
        QVERIFY(view.contains("z"));
        QVERIFY(!view.contains("missing"));
    }
    // A number and a text that print alike are two values; numbers compare by value.
    QVERIFY(!(drugValue(set[0], "i") == DrugValue::of(&record["t"])));
    const Json seven = Json::parse("7.0");
    QVERIFY(drugValue(set[0], "i") == DrugValue::of(&seven));
    QVERIFY(drugValue(set[0], "z") == drugValue(set[0], "missing"));
}

// Generated records with the awkward cases of the real sets: missing and null fields, numbers and
// lists in searched fields, texts that read like numbers, "Unknown", non-ASCII capitals, repeats.
void TestDrugRecords::indexAnswersAsDocumentIndex() {
    std::mt19937 rng(36);
    const char* const words[] = {"Panadol", "panadol extra",  "Amoxicillin", "Clavulanic acid", "5",
                                 "Unknown", "\xc4\xb0pharma", "\xc3\x89lan", "co-amoxiclav",    "",
                                 "GSK",     "Pharco 500 mg"};
    const std::vector<std::string> fields = {"Name", "Active_Ingredient", "Company", "Category"};
    Json list = Json::array();
    for (int i = 0; i < 600; ++i) {
        Json r = Json::object();
        for (const std::string& f : fields) {
            switch (rng() % 9) {
            case 0:
                break; // missing
            case 1:
                r[f] = nullptr;
                break;
            case 2:
                r[f] = int(rng() % 7);
                break;
            case 3:
                r[f] = Json::array({"Panadol"});
                break;
            default:
                r[f] = words[rng() % std::size(words)];
            }
        }
        r["Price"] = double(rng() % 1000) / 4;
        list.push_back(r);
    }
    const DrugDataSetPtr set =
        parseDrugDataSet(DrugCountry::Egypt, json::dump(list), QStringLiteral("ds_9.json"));
    const auto document = SearchIndex::build(MatcherVariant::DrugSearch, list, fields);
    const SearchIndex& compact = *set->index;
    QCOMPARE(compact.recordCount(), document->recordCount());
    for (int r = 0; r < document->recordCount(); ++r) {
        for (int f = 0; f < int(fields.size()); ++f) {
            QCOMPARE(compact.valueText(compact.valueAt(r, f)), document->valueText(document->valueAt(r, f)));
            QCOMPARE(compact.normalized(r, f), document->normalized(r, f));
        }
    }
    using FS = SearchIndex::FieldSearch;
    for (const char* q :
         {"pan", "amox clav", "5", "unknown", "ipharma", "elan", "p", "[\"panadol\"]", "zz"}) {
        for (int mode = 0; mode < 3; ++mode) {
            for (int f = 0; f < int(fields.size()); ++f) {
                FS search;
                search.mode = FS::Mode(mode);
                search.generalFields = {0, 1, 2, 3};
                search.groupField = f;
                search.field = f;
                const auto a = compact.searchGroups(compact.prepare(QString::fromUtf8(q)), search);
                const auto b = document->searchGroups(document->prepare(QString::fromUtf8(q)), search);
                QCOMPARE(a.records, b.records);
                QCOMPARE(a.starts, b.starts);
                for (int g = 0; g < a.size(); ++g)
                    QCOMPARE(compact.keyText(a.keys[size_t(g)]), document->keyText(b.keys[size_t(g)]));
            }
        }
    }
    for (const Json& probe :
         {Json(5), Json("5"), Json("GSK"), Json(), Json::array({"Panadol"}), Json("none")}) {
        for (int f = 0; f < int(fields.size()); ++f)
            QCOMPARE(compact.recordsWith(f, compact.valueId(probe)),
                     document->recordsWith(f, document->valueId(probe)));
    }
}

QTEST_GUILESS_MAIN(TestDrugRecords)
#include "tst_drugrecords.moc"
