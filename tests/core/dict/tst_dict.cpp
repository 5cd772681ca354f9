/*
 * Exercises the medical dictionary from JSON text to list rows: parsing, searching, subtitles, the
 * list model and loading from disk. Most tests parse one of two small constant tables; a search
 * then yields entry indexes, which are turned back into terms or handed to the model. The load
 * tests go through files instead, written for the occasion or taken from the build directory, so
 * the enciphered dictionaries must be in place there before the last test runs. Tests share
 * nothing but constants and do not depend on each other's order.
 */
#include "core/crypto/encrypteddatafile.h"
#include "core/dict/dictionarylistmodel.h"
#include "core/dict/medicaldictionary.h"
#include "testcipher.h"
#include "testenv.h"

#include <QAbstractItemModelTester>
#include <QSet>
#include <QTest>

using namespace tolvanex;

namespace {

// Word parts in two groups: "cardi/o" repeats in the second group with a new value, and one entry is
// not an object.
const QByteArray kWordParts = R"([
 {"cardi/o": {"type": "combining form", "definition": "old"},
  "Blood Pressure Monitoring": {"type": "procedure", "definition": "measuring arterial pressure"},
  "hepatitis": {"type": "term", "definition": "inflammation of the liver"},
  "Chest x-ray": {"type": "procedure", "definition": "radiograph of the thorax"},
  "-itis": {"type": "suffix", "definition": "inflammation"},
  "odd": "not an object"},
 {"nephr/o": {"definition": "kidney"},
  "cardi/o": {"type": "combining form", "definition": "heart"},
  "empty": {}}
])";

// Here a value is the meaning itself, not an object as in the word parts. "JBP" contains "BP" so
// that searches from the start and anywhere give different results, and "NPO" has an empty meaning
// to stand for an entry with nothing to show.
const QByteArray kAbbreviations = R"([
 {"BP": "blood pressure", "JBP": "jugular venous pressure", "CXR": "chest x-ray"},
 {"q.i.d.": "four times a day", "NPO": ""}
])";

// Keeps the order of the hits, so a comparison with the result checks the order of a search as
// well as its members.
QStringList termsOf(const MedicalDictionary& d, const std::vector<int>& hits) {
    QStringList out;
    for (int i : hits)
        out << d.at(i).term;
    return out;
}

} // namespace

class TestDict : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mergesGroupsKeepingFirstPlaceAndLastValue();
    void search_data();
    void search();
    void subtitlesAndPanels();
    void listModelRows();
    void loadErrors_data();
    void loadErrors();
    void shippedDictionaries_data();
    void shippedDictionaries();
};

void TestDict::mergesGroupsKeepingFirstPlaceAndLastValue() {
    const MedicalDictionary d = MedicalDictionary::parse(DictionaryKind::WordParts, kWordParts);
    // An empty query lists every entry. The order must be that of the file: "cardi/o" stays first
    // although its value comes from the second group, and a map sorted by key would fail here by
    // putting "-itis" first.
    QCOMPARE(termsOf(d, d.search(QString(), true, true)),
             QStringList({"cardi/o", "Blood Pressure Monitoring", "hepatitis", "Chest x-ray", "-itis", "odd",
                          "nephr/o", "empty"}));
    const DictionaryEntry& cardio = d.at(d.indexOf("cardi/o"));
    QCOMPARE(cardio.definition, QString("heart"));
    // An absent field reads as empty text.
    QCOMPARE(d.at(d.indexOf("nephr/o")).type, QString(""));
}

// Column names and types must match the QFETCH calls in search(), and each row must stream its
// values in column order. The kind travels as an int and is cast back there.
void TestDict::search_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("general");
    QTest::addColumn<bool>("fromBeginning");
    QTest::addColumn<QStringList>("expected");
    const int words = int(DictionaryKind::WordParts), abbr = int(DictionaryKind::Abbreviations);

    // Unlike an empty query, which lists everything, one made only of punctuation or blanks must
    // find nothing.
    QTest::newRow("punctuation only finds nothing") << words << "?!-" << true << true << QStringList();
    QTest::newRow("blanks only find nothing") << words << "   " << false << false << QStringList();
    QTest::newRow("words in order") << words << "blood pressure" << false << false
                                    << QStringList{"Blood Pressure Monitoring"};
    QTest::newRow("words out of order") << words << "pressure blood" << false << false << QStringList();
    // One letter is missing from "hepatitis", and a word this long is still matched.
    QTest::newRow("misspelt long word") << words << "hepatits" << false << false << QStringList{"hepatitis"};
    // The three letters occur in "hepatitis" in this order but not side by side, so a short word
    // gets no tolerance for misspelling. These rows, with 3 and 8 letters, do not fix where short
    // ends and long begins.
    QTest::newRow("short word must be contained") << words << "hpt" << false << false << QStringList();
    QTest::newRow("punctuation splits words")
        << words << "x-ray" << false << false << QStringList{"Chest x-ray"};
    QTest::newRow("general search tries type") << words << "suffix" << true << true << QStringList{"-itis"};
    QTest::newRow("general search tries definition")
        << words << "inflammation" << true << true << QStringList{"hepatitis", "-itis"};
    // "heart" exists only in the second group's value; had the first value won, the definition
    // would be "old" and nothing would be found.
    QTest::newRow("later group's definition is searched")
        << words << "heart" << true << true << QStringList{"cardi/o"};
    // The text "not an object" holds the query, but a value that is not an object must not be
    // taken for a definition.
    QTest::newRow("non-object entry by its term only") << words << "object" << true << true << QStringList();
    QTest::newRow("general search off: term only")
        << words << "inflammation" << false << false << QStringList();
    // The term "-itis" begins with the hyphen, so "itis" does not match its start, and "hepatitis"
    // only ends with it.
    QTest::newRow("start compares the typed first character")
        << words << "itis" << false << true << QStringList();
    QTest::newRow("start with a leading punctuation mark")
        << words << "-itis" << false << true << QStringList{"-itis"};
    QTest::newRow("start: BP not JBP") << abbr << "BP" << false << true << QStringList{"BP"};
    QTest::newRow("anywhere: BP and JBP") << abbr << "BP" << false << false << QStringList{"BP", "JBP"};
    // "pressure" begins neither "blood pressure" nor "jugular venous pressure", yet both are
    // found: the start rule does not hold back a match in the meaning.
    QTest::newRow("abbreviation by a word of its meaning")
        << abbr << "pressure" << true << true << QStringList{"BP", "JBP"};
    QTest::newRow("abbreviation meaning not searched with general off")
        << abbr << "pressure" << false << false << QStringList();
    // The last dot is left out, so the query is a mere beginning of the term.
    QTest::newRow("dotted abbreviation") << abbr << "q.i.d" << false << true << QStringList{"q.i.d."};
}

void TestDict::search() {
    QFETCH(int, kind);
    QFETCH(QString, query);
    QFETCH(bool, general);
    QFETCH(bool, fromBeginning);
    QFETCH(QStringList, expected);
    const auto k = DictionaryKind(kind);
    // The table has to suit the kind, since word parts hold objects and abbreviations hold plain
    // strings.
    const MedicalDictionary d =
        MedicalDictionary::parse(k, k == DictionaryKind::WordParts ? kWordParts : kAbbreviations);
    QCOMPARE(termsOf(d, d.search(query, general, fromBeginning)), expected);
}

void TestDict::subtitlesAndPanels() {
    const MedicalDictionary words = MedicalDictionary::parse(DictionaryKind::WordParts, kWordParts);
    const int itis = words.indexOf("-itis");
    // A word part joins type and definition with a colon; an abbreviation, further down, shows its
    // meaning alone. With general search off both have an empty subtitle.
    QCOMPARE(words.subtitle(itis, true), QString("suffix: inflammation"));
    QCOMPARE(words.subtitle(itis, false), QString());
    QCOMPARE(words.subtitle(words.indexOf("odd"), true), QString());
    QVERIFY(words.hasPanel(itis));
    QVERIFY(!words.hasPanel(words.indexOf("odd")));
    QVERIFY(!words.hasPanel(words.indexOf("empty")));

    const MedicalDictionary abbr = MedicalDictionary::parse(DictionaryKind::Abbreviations, kAbbreviations);
    QCOMPARE(abbr.subtitle(abbr.indexOf("CXR"), true), QString("chest x-ray"));
    QCOMPARE(abbr.subtitle(abbr.indexOf("CXR"), false), QString());
    QVERIFY(abbr.hasPanel(abbr.indexOf("CXR")));
    QVERIFY(!abbr.hasPanel(abbr.indexOf("NPO"))); // no meaning, nothing to show

    // The rows of a list: every hit in order, each with its own entry's subtitle.
    for (bool general : {true, false}) {
        for (const MedicalDictionary* d : {&words, &abbr}) {
            const MedicalDictionary::SuggestionRows rows = d->suggestionRows(QString(), general, true);
            QCOMPARE(rows.terms, termsOf(*d, d->search(QString(), general, true)));
            // QCOMPARE leaves the test on failure, so the loop below cannot index past a shorter
            // list of subtitles.
            QCOMPARE(rows.subtitles.size(), rows.terms.size());
            for (qsizetype i = 0; i < rows.terms.size(); ++i)
                QCOMPARE(rows.subtitles[i], d->subtitle(d->indexOf(rows.terms[i]), general));
        }
    }
}

// The list model's rows are the hits in order, each read from its own entry: term, subtitle, the lines
// the row shows and the entry's place; rows of one height are told as such.
void TestDict::listModelRows() {
    // In a raw string the \n reaches the JSON parser as an escape and becomes a line break there.
    // With general search on, "one" takes 3 lines (term, "suffix: first", "second"), "two\nlines"
    // 2 without any subtitle, and "three" 2.
    const QByteArray lines = R"([{"one": {"type": "suffix", "definition": "first\nsecond"},
                                   "two\nlines": "not an object", "three": {"type": "t", "definition": "d"}}])";
    const QByteArray meanings = R"([{"BP": "blood\npressure", "CXR": "chest x-ray", "NPO": ""}])";
    DictionaryListModel model;
    // Watches the model's signals and checks its consistency at each change, reporting as test
    // failures. Declared after the model, it is destroyed before it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(model.uniformRows());
    for (const auto& [kind, text] :
         {std::pair{DictionaryKind::WordParts, kWordParts}, std::pair{DictionaryKind::WordParts, lines},
          std::pair{DictionaryKind::Abbreviations, kAbbreviations},
          std::pair{DictionaryKind::Abbreviations, meanings}}) {
        for (bool general : {true, false}) {
            // The three queries give all entries, some of them and none, so the model is also
            // refilled from a full list to an empty one and back.
            for (const QString& query : {QString(), QStringLiteral("i"), QStringLiteral("no such text")}) {
                DictionaryPtr d =
                    std::make_shared<const MedicalDictionary>(MedicalDictionary::parse(kind, text));
                const std::vector<int> hits = d->search(query, general, false);
                model.setHits(d, hits, general);
                const DictionaryPtr kept = d;
                d.reset(); // the model keeps the dictionary its rows point into
                QCOMPARE(model.rowCount(), int(hits.size()));
                QSet<int> heights;
                for (int row = 0; row < model.rowCount(); ++row) {
                    const QModelIndex index = model.index(row, 0);
                    const QString subtitle = kept->subtitle(hits[size_t(row)], general);
                    const QString shown =
                        kept->at(hits[size_t(row)]).term + (subtitle.isEmpty() ? QString() : "\n" + subtitle);
                    QCOMPARE(index.data().toString(), kept->at(hits[size_t(row)]).term);
                    QCOMPARE(index.data(SuggestionSubtitleRole).toString(), subtitle);
                    QCOMPARE(index.data(SuggestionLinesRole).toInt(), int(shown.count('\n')) + 1);
                    QCOMPARE(index.data(DictionaryListModel::EntryIndexRole).toInt(), hits[size_t(row)]);
                    QCOMPARE(model.entryIndexAt(row), hits[size_t(row)]);
                    heights.insert(index.data(SuggestionLinesRole).toInt());
                }
                // The set holds the distinct line counts. With no hits it is empty, and an empty
                // list counts as uniform.
                QCOMPARE(model.uniformRows(), heights.size() <= 1);
                // One past the last row must give -1 rather than an entry.
                QCOMPARE(model.entryIndexAt(model.rowCount()), -1);
            }
        }
    }
    // Word parts that are not objects show no subtitle beside those that do; without general search
    // every row is one line.
    const DictionaryPtr words = std::make_shared<const MedicalDictionary>(
        MedicalDictionary::parse(DictionaryKind::WordParts, kWordParts));
    model.setHits(words, words->search(QString(), true, true), true);
    QVERIFY(!model.uniformRows());
    model.setHits(words, words->search(QString(), false, true), false);
    QVERIFY(model.uniformRows());
    // A null dictionary with no hits empties the model.
    model.setHits(nullptr, {}, true);
    QCOMPARE(model.rowCount(), 0);
}

void TestDict::loadErrors_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("fileText"); // empty: no file at all
    const int words = int(DictionaryKind::WordParts), abbr = int(DictionaryKind::Abbreviations);
    QTest::newRow("missing") << abbr << QByteArray();
    QTest::newRow("not encrypted") << words << QByteArray(kWordParts);
    // Enciphered properly, so that deciphering succeeds and the failure comes from the JSON; the
    // rows below likewise reach the checks on structure.
    QTest::newRow("not JSON") << words << testcipher::encipher("[{\"a\":");
    QTest::newRow("not an array") << words << testcipher::encipher("{\"a\": {}}");
    // One bad group fails the whole file, even though the group before it is sound.
    QTest::newRow("a group that is not an object") << abbr << testcipher::encipher("[{\"BP\": \"x\"}, 3]");
    // Stricter than for word parts, where a value of the wrong type is kept as an entry without
    // details, like "odd".
    QTest::newRow("a meaning that is not a text") << abbr << testcipher::encipher("[{\"BP\": 1}]");
}

void TestDict::loadErrors() {
    QFETCH(int, kind);
    QFETCH(QByteArray, fileText);
    TestEnv env;
    const QString path = env.root() + "/dict.json";
    // The row without text leaves the path unwritten, which makes the missing file.
    if (!fileText.isEmpty())
        QVERIFY(testcipher::writeFile(path, fileText));
    // A failure to show, never an exception.
    const Result<MedicalDictionary> loaded = MedicalDictionary::load(DictionaryKind(kind), path);
    QVERIFY(!loaded);
    QVERIFY2(loaded.error().size() > 5, qPrintable(loaded.error()));
}

void TestDict::shippedDictionaries_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("file");
    QTest::newRow("word parts") << int(DictionaryKind::WordParts) << "dict_rps.json";
    QTest::newRow("abbreviations") << int(DictionaryKind::Abbreviations) << "dict_abbr.json";
}

void TestDict::shippedDictionaries() {
    QFETCH(int, kind);
    QFETCH(QString, file);
    // The macro must expand to a string literal, as it is joined to the rest of the path at
    // compile time.
    const QString path = QStringLiteral(TOLVANEX_BINARY_DIR "/assets/enciphered/") + file;
    const Result<MedicalDictionary> loaded = MedicalDictionary::load(DictionaryKind(kind), path);
    QVERIFY2(loaded, qPrintable(loaded.error()));
    const MedicalDictionary& d = loaded.value();
    QVERIFY2(d.size() >= 200, qPrintable(QString::number(d.size())));
    // Each term once in the whole file, and every entry complete: a term repeated in another group
    // would silently replace the earlier entry.
    const Json doc = json::parse(_decryptJsonBytes(json::readBytes(path)));
    // Read from the raw JSON because the loaded dictionary has already merged repeats and could
    // not show them. The set lives outside the loop over groups, so a term in group one and again
    // in group two is caught.
    QSet<QString> seen;
    for (const Json& group : doc) {
        for (auto it = group.begin(); it != group.end(); ++it) {
            const QString term = QString::fromStdString(it.key());
            QVERIFY2(!seen.contains(term), qPrintable(term));
            seen.insert(term);
        }
    }
    for (int i = 0; i < d.size(); ++i)
        QVERIFY2(d.hasPanel(i) && !d.subtitle(i, true).trimmed().isEmpty(), qPrintable(d.at(i).term));
}

// Supplies a main() without a GUI application. The moc output is included below because the
// Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestDict)
#include "tst_dict.moc"
