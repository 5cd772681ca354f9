/*
 * Tests fuzzy text matching in three variants, and the search index, value table and byte
 * comparison that go with it. Small tables fix the rules of the word test, the word order and the
 * normal form by hand. The larger tests take the plain matcher as the reference: seeded random
 * records and mistyped queries go through flexibleMatch on the raw field text and through a
 * SearchIndex of the same records, and the two results must be equal, so a difference between the
 * two sides shows as a failure.
 */
#include "core/common/searchmode.h"
#include "core/json/jsonutil.h"
#include "core/text/searchindex.h"
#include "core/text/textmatcher.h"
#include "core/text/valuetable.h"

#include <QRegularExpression>
#include <QTest>
#include <atomic>
#include <cctype>
#include <random>

using namespace tolvanex;

namespace {

// The order matters: textMatch() pairs entry i with entry i of its expected results, so a variant
// moved here must be moved there too.
constexpr MatcherVariant allVariants[] = {MatcherVariant::Ordered, MatcherVariant::DrugSearch,
                                          MatcherVariant::WholeText};

const char* variantName(MatcherVariant v) {
    switch (v) {
    case MatcherVariant::Ordered:
        return "ordered";
    case MatcherVariant::DrugSearch:
        return "drug-search";
    case MatcherVariant::WholeText:
        return "whole-text";
    }
    return "?";
}

// The named functions of each variant, so the table exercises them and not only the dispatcher.
bool namedMatch(MatcherVariant v, const QString& target, const QString& query) {
    switch (v) {
    case MatcherVariant::Ordered:
        return OrderedMatcher::_isFlexibleMatch(target, query);
    case MatcherVariant::DrugSearch:
        return _staticIsFlexibleMatch(target, query);
    case MatcherVariant::WholeText:
        return WholeTextMatcher::_isFlexibleMatch(target, query);
    }
    return false;
}

QString namedNormalize(MatcherVariant v, const QString& text) {
    switch (v) {
    case MatcherVariant::Ordered:
        return OrderedMatcher::_normalizeString(text);
    case MatcherVariant::DrugSearch:
        return _staticNormalizeString(text);
    case MatcherVariant::WholeText:
        return WholeTextMatcher::_normalizeString(text);
    }
    return {};
}

bool namedWordTest(MatcherVariant v, const QString& f, const QString& w) {
    switch (v) {
    case MatcherVariant::Ordered:
        return OrderedMatcher::_isFuzzyWordMatch(f, w);
    case MatcherVariant::DrugSearch:
        return _staticIsFuzzyWordMatch(f, w);
    case MatcherVariant::WholeText:
        return WholeTextMatcher::_isFuzzyWordMatch(f, w);
    }
    return false;
}

// Gives the text that the reference side matches against. A record that is no object or lacks the
// field yields a null string, which compares equal to an empty one, so odd records need no special
// case in the loops below.
QString fieldText(const Json& record, const std::string& name) {
    if (!record.is_object() || !record.contains(name))
        return QString();
    return json::displayText(record[name]);
}

// A drug-like data set: trade names with forms, ingredients, companies, categories and prices as text,
// numbers or null, salted with punctuation, foreign letters, odd white space and missing keys.
Json generatedDrugRecords(std::mt19937& rng, int count) {
    static const char* names[] = {
        "Panadol",    "Panadol Extra", "Brufen",    "Augmentin", "Cataflam",    "Voltaren",
        "Antinal",    "Flagyl",        "Congestal", "Comtrex",   "Ketofan",     "Zithromax",
        "Amoxil",     "Hibiotic",      "Megamox",   "Ciprofar",  "Nexium",      "Controloc",
        "Glucophage", "Concor",        "Lipitor",   "Adol",      "Cold & Flu",  "Co-Amoxiclav",
        "Vitacid C",  "Omega-3",       "Telfast",   "Otrivin",   "Depovit B12", "Spasmo-Digestin",
        "Buscopan",   "Dolo-D",        "Fucidin",   "Daktarin",  "Zyrtec",      "Sanso-Vit"};
    static const char* forms[] = {"500mg",   "1gm",  "tab",          "f.c. tabs",  "syrup 120ml",
                                  "susp.",   "amp.", "vial",         "cream 30gm", "(N/A)",
                                  "15 tabs", "caps", "eff. sachets", "drops",      ""};
    static const char* ingredients[] = {"Paracetamol",
                                        "Paracetamol + Caffeine",
                                        "Ibuprofen",
                                        "Amoxicillin Clavulanic Acid",
                                        "Amoxicillin",
                                        "Diclofenac Potassium",
                                        "Diclofenac Sodium",
                                        "Nifuroxazide",
                                        "Metronidazole",
                                        "Azithromycin",
                                        "Ciprofloxacin",
                                        "Esomeprazole",
                                        "Pantoprazole",
                                        "Metformin",
                                        "Bisoprolol",
                                        "Atorvastatin",
                                        "Fexofenadine",
                                        "Xylometazoline",
                                        "Vitamin B12",
                                        "Cyanocobalamin",
                                        "Ferrous Sulphate",
                                        "Domperidone",
                                        "Hyoscine Butylbromide",
                                        "Dimethicone",
                                        "Fusidic Acid",
                                        "Miconazole",
                                        "Cetirizine",
                                        "Pseudoephedrine/Chlorpheniramine"};
    static const char* companies[] = {
        "GlaxoSmithKline", "Pharco", "EIPICO",     "Novartis",       "Pfizer",
        "Amoun",           "Sedico", "Minapharm",  "Hikma",          "Eva Pharma",
        "Global Napi",     "Sanofi", "Multi-Apex", "October Pharma", "Egyptian Int. Pharm. Ind. (EIPICO)"};
    static const char* categories[] = {"analgesic",     "antibiotic",    "NSAID",        "antipyretic",
                                       "antidiarrheal", "PPI",           "antidiabetic", "beta blocker",
                                       "statin",        "antihistamine", "decongestant", "vitamin",
                                       "antispasmodic", "antifungal",    "cough & cold"};
    static const char* noise[] = {
        " \u00ae", "\u2122",     "\u00a0", "\u2003", "\u00e9", " \u062f\u0648\u0627\u0621",
        "\u0085",  "\U0001F600", "\u2013", "\u00df", "\u3000", "_x",
        "--"};
    auto pick = [&rng](const auto& list) {
        return std::string(list[rng() % std::size(list)]);
    };
    // The draws are independent, so a text can get noise at both ends and then be put in capitals.
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // the bytes of UTF-8 letters are where char is signed.
    auto salted = [&](std::string s) {
        if (rng() % 4 == 0)
            s += pick(noise);
        if (rng() % 6 == 0)
            s = pick(noise) + s;
        if (rng() % 8 == 0)
            for (char& c : s)
                c = char(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    Json records = Json::array();
    for (int i = 0; i < count; ++i) {
        Json r = Json::object();
        if (rng() % 50 == 0)
            r["Name"] = int(rng() % 1000);
        else
            r["Name"] = salted(pick(names) + " " + pick(forms));
        r["Active_Ingredient"] = salted(pick(ingredients));
        // About one record in twenty lacks Company altogether, while Category below is present but
        // null in about one of twenty-five, so both a missing key and a null reach the index.
        if (rng() % 20 != 0)
            r["Company"] = salted(pick(companies));
        r["Category"] = rng() % 25 == 0 ? Json() : Json(salted(pick(categories)));
        // One column mixes doubles from 0.00 to 499.99, integers up to 499, texts and nulls. The
        // text's fraction is not padded: draws of 12 and 5 give "12.5", not "12.05".
        switch (rng() % 4) {
        case 0:
            r["Price"] = double(rng() % 50000) / 100.0;
            break;
        case 1:
            r["Price"] = int(rng() % 500);
            break;
        case 2:
            r["Price"] = std::to_string(rng() % 500) + "." + std::to_string(rng() % 100);
            break;
        default:
            r["Price"] = Json();
        }
        records.push_back(std::move(r));
    }
    return records;
}

// Queries taken from the data and then mistyped: letters dropped, doubled, swapped, replaced, words
// cut short or reordered, case and punctuation changed; plus the hand-picked awkward ones.
std::vector<QString> generatedQueries(std::mt19937& rng, const Json& records,
                                      const std::vector<std::string>& fields, int count) {
    std::vector<QString> queries = {
        "p",         "para",         "paracetmol",
        "amox clav", "clav amox",    "zzzz",
        "",          "  ",           QString::fromUtf8("\u062f\u0648\u0627\u0621"),
        "cold&flu",  "co-amoxiclav", "coamoxiclav",
        "b12",       "500",          "35.5",
        "true",      "null",         "tab tab",
        "brufex"};
    const QString letters = "abcdefghijklmnopqrstuvwxyz";
    while (int(queries.size()) < count) {
        const Json& record = records[rng() % records.size()];
        const QString text = fieldText(record, fields[rng() % fields.size()]);
        // A field that is missing or holds only these separators gives no words, and the loop
        // draws again without adding a query. Some field must hold a word, or the loop would not
        // end.
        QStringList words = text.split(QRegularExpression("[\\s\\-/&().+]+"), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const int start = int(rng() % words.size());
        // mid() stops at the end of the list, so a start on the last word gives one word even when
        // two are asked for; hence the size check before the swap.
        QStringList chosen = words.mid(start, 1 + int(rng() % 2));
        if (chosen.size() == 2 && rng() % 3 == 0)
            std::swap(chosen[0], chosen[1]);
        // Each chosen word gets up to two edits, and none at all leaves an exact word to query.
        // The size test keeps a word from being edited away: removal needs two letters, and
        // truncation leaves at least one.
        for (QString& w : chosen) {
            const int edits = int(rng() % 3);
            for (int e = 0; e < edits && w.size() > 1; ++e) {
                const int at = int(rng() % w.size());
                const QChar letter = letters[int(rng() % 26)];
                switch (rng() % 6) {
                case 0:
                    w.remove(at, 1);
                    break;
                case 1:
                    w.insert(at, w[at]);
                    break;
                case 2:
                    w.insert(at, letter);
                    break;
                case 3:
                    w[at] = letter;
                    break;
                case 4:
                    if (at + 1 < w.size())
                        std::swap(w[at], w[at + 1]);
                    break;
                default:
                    w.truncate(1 + int(rng() % 4));
                    break;
                }
            }
        }
        // The joining character matters: the ordered and drug-search forms turn a hyphen into a
        // word break, while the whole-text form deletes it and sees one long word.
        QString q = chosen.join(rng() % 5 == 0 ? "-" : " ");
        if (rng() % 4 == 0)
            q = q.toUpper();
        queries.push_back(q);
    }
    return queries;
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data fills the rows
// for the slot of the same name without it. The object keeps no state, so each test builds what it
// needs. Q_OBJECT in a .cpp file is why the .moc is included at the end.
class TestTextMatcher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textMatch_data();
    void textMatch();
    void valueTablesTakeNewValuesOnceFrozen_data();
    void valueTablesTakeNewValuesOnceFrozen();
    void lookUpsCompareEveryByte();
    void hitThresholds();
    void wordTestIsAsymmetric();
    void cursorNeverReusesAWord();
    void normalizeForms_data();
    void normalizeForms();
    void normalizingTwiceIsOnce();
    void longAsciiTextsSplitAsNormalised();
    void indexFieldValues();
    void indexPrefilterKeepsFuzzyHits();
    void indexSearchEqualsRawMatching();
    void indexSearchCancels();
    void largeIndexKeepsDataOrder();
    void indexWithManyDistinctWords();
    void fieldSearchGroupsAndValues();
    void fieldSearchEqualsRawRule();
};

// The expected columns stand in the order of allVariants, and drugSearch equals ordered in every
// row.
void TestTextMatcher::textMatch_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("ordered");
    QTest::addColumn<bool>("drugSearch");
    QTest::addColumn<bool>("wholeText");

    QTest::newRow("punctuation-only query") << "Paracetamol"
                                            << "?!-&(/)" << false << false << false;
    QTest::newRow("symbols-only query")
        << "Paracetamol" << QString::fromUtf8("€ © ±") << false << false << false;
    // Letters outside ASCII are not word characters, so this query normalises to nothing and
    // cannot match, although the target holds the very same word.
    QTest::newRow("arabic query") << QString::fromUtf8("باراسيتامول Paracetamol")
                                  << QString::fromUtf8("باراسيتامول") << false << false << false;
    QTest::newRow("empty query") << "Paracetamol"
                                 << "" << false << false << false;
    QTest::newRow("all-blank query") << "Paracetamol" << QString::fromUtf8(" \t\u00a0\u3000 ") << false
                                     << false << false;
    QTest::newRow("paracetmol") << "Paracetamol"
                                << "paracetmol" << true << true << true;
    QTest::newRow("brfen: missing letter") << "Brufen"
                                           << "brfen" << true << true << true;
    // A letter too many in the query costs more than one missing: after b, r, u, f the second "f"
    // finds no partner in the rest of the target, and 4 hits of 7 are too few for all variants. In
    // "brfen" above, skipping the target's "u" gives 5 of 5.
    QTest::newRow("bruffen: extra letter") << "Brufen"
                                           << "bruffen" << false << false << false;
    QTest::newRow("aspx: length difference 3") << "Aspirin"
                                               << "aspx" << false << false << false;
    // Three of four letters are hits, just the 0.75 that the first two variants ask for.
    // Whole-text forgives a missing letter only in words of five letters or more.
    QTest::newRow("abdc/abcd: four-letter words") << "abdc"
                                                  << "abcd" << true << true << false;
    QTest::newRow("amox clav") << "Amoxicillin Clavulanic Acid"
                               << "amox clav" << true << true << true;
    // Ordered and drug-search look for each query word behind the target word that the last one
    // took. Whole-text tests each query word against the whole target, so the order costs it
    // nothing.
    QTest::newRow("clav amox: out of order") << "Amoxicillin Clavulanic Acid"
                                             << "clav amox" << false << false << true;
    QTest::newRow("para cetamol: one target word") << "Paracetamol"
                                                   << "para cetamol" << false << false << true;
    QTest::newRow("extra panadol") << "Panadol Extra"
                                   << "extra panadol" << false << false << true;
    QTest::newRow("dol ex") << "Panadol Extra"
                            << "dol ex" << true << true << true;
    QTest::newRow("co amoxiclav") << "Co-Amoxiclav"
                                  << "co amoxiclav" << true << true << true;
    // With the hyphen blanked, the target is the two words "co" and "amoxiclav", and neither is
    // close enough to the query; with it deleted, the target is the query itself.
    QTest::newRow("coamoxiclav") << "Co-Amoxiclav"
                                 << "coamoxiclav" << false << false << true;
    // The reverse effect: deleting the ampersand makes the query the single word "coldflu", while
    // the blanks in the target keep "cold flu" apart. Blanking gives "cold flu" on both sides.
    QTest::newRow("cold&flu") << "Cold & Flu"
                              << "cold&flu" << true << true << false;
    QTest::newRow("diabtes") << "Diabetes"
                             << "diabtes" << true << true << true;
    // All five query letters occur in order in the target, yet the lengths 8 and 5 are three
    // apart, which rules the word out; "diabtes" above is only one letter shorter.
    QTest::newRow("diabt: length difference 3") << "Diabetes"
                                                << "diabt" << false << false << false;
    QTest::newRow("case and runs of blanks") << "AMOXICILLIN   CLAVULANIC"
                                             << "  Amox\t\tCLAV " << true << true << true;
    QTest::newRow("empty target") << ""
                                  << "a" << false << false << false;
}

void TestTextMatcher::textMatch() {
    QFETCH(QString, target);
    QFETCH(QString, query);
    QFETCH(bool, ordered);
    QFETCH(bool, drugSearch);
    QFETCH(bool, wholeText);
    const bool expected[] = {ordered, drugSearch, wholeText};
    for (int i = 0; i < 3; ++i) {
        const MatcherVariant v = allVariants[i];
        QVERIFY2(namedMatch(v, target, query) == expected[i], variantName(v));
        QVERIFY2(flexibleMatch(v, target, query) == expected[i], variantName(v));
        // Pages may hand in a query they have normalised already.
        QVERIFY2(flexibleMatch(v, target, normalizeFor(v, query)) == expected[i], variantName(v));
    }
}

// f keeps the first k characters of w and then diverges, so the walk scores exactly k hits.
void TestTextMatcher::hitThresholds() {
    const QString letters = "abcdefghijkl";
    for (int n = 4; n <= 12; ++n) {
        const QString w = letters.left(n);
        for (int k = 0; k <= n; ++k) {
            // "z" is not among the letters a to l, so the filler never scores, and f and w are
            // equally long, which keeps the length limit out of the result. For n=6 and k=4,
            // "abcdzz" is tested against "abcdef".
            const QString f = w.left(k) + QString(n - k, QChar('z'));
            // Whole numbers keep the limit exact: for n=6 it is 4.5, so k=4 fails (16 < 18) and
            // k=5 passes (20). In the whole-text rule below, n=4 needs all four letters, while n=5
            // is content with four.
            const bool ordered = 4 * k >= 3 * n;                 // 0.75 * n, as a real number
            const bool whole = k == n || (n >= 5 && k >= n - 1); // k == n: contained
            const QByteArray where = QStringLiteral("n=%1 k=%2").arg(n).arg(k).toLatin1();
            QVERIFY2(OrderedMatcher::_isFuzzyWordMatch(f, w) == ordered, where.constData());
            QVERIFY2(_staticIsFuzzyWordMatch(f, w) == ordered, where.constData());
            QVERIFY2(WholeTextMatcher::_isFuzzyWordMatch(f, w) == whole, where.constData());
        }
    }
}

void TestTextMatcher::wordTestIsAsymmetric() {
    for (MatcherVariant v : allVariants) {
        QVERIFY2(namedWordTest(v, "paracetamol", "para"), variantName(v));
        QVERIFY2(!namedWordTest(v, "para", "paracetamol"), variantName(v));
        // Hits are measured against the query word: one extra target letter costs nothing.
        QVERIFY2(namedWordTest(v, "brufexn", "brufen"), variantName(v));
    }
    // Empty words: contained in anything for the ordered test, never a match for the whole-text test.
    QVERIFY(OrderedMatcher::_isFuzzyWordMatch(u"abc", u""));
    QVERIFY(!WholeTextMatcher::_isFuzzyWordMatch(u"abc", u""));
    QVERIFY(!WholeTextMatcher::_isFuzzyWordMatch(u"", u""));
}

// Pins down how target words are used up. For "vit b12 b12" the ordered walk spends "vitamin" and
// "b12" and has only "tablets" left for the second "b12", so it fails; whole-text keeps no such
// cursor and finds "b12" again.
void TestTextMatcher::cursorNeverReusesAWord() {
    struct Case {
        const char* target;
        const char* query;
        bool ordered;
        bool whole;
    };
    const Case cases[] = {
        {"Amoxicillin", "amox amox", false, true},       // one target word cannot serve two query words
        {"Amoxicillin Amoxil", "amox amox", true, true}, // two distinct words can
        {"Pan Paracetamol", "para pan", false, true},    // "pan" was tested (and failed) for "para"
        {"Vitamin B12 Tablets", "vit tab", true, true},  // skipping a target word is fine
        {"Vitamin B12 Tablets", "vit b12 b12", false, true},
    };
    for (const Case& c : cases) {
        const QString target = QString::fromLatin1(c.target), query = QString::fromLatin1(c.query);
        QVERIFY2(OrderedMatcher::_isFlexibleMatch(target, query) == c.ordered, c.query);
        QVERIFY2(_staticIsFlexibleMatch(target, query) == c.ordered, c.query);
        QVERIFY2(WholeTextMatcher::_isFlexibleMatch(target, query) == c.whole, c.query);
    }
}

// "blanking" is the form of the ordered and drug-search variants, where a character that is no
// word character becomes a blank; "deleting" is that of whole-text, where it vanishes unless it is
// white space. Both also lower the case, reduce runs of blanks to one and trim the ends.
void TestTextMatcher::normalizeForms_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("blanking");
    QTest::addColumn<QString>("deleting");

    QTest::newRow("hyphen") << "Co-Amoxiclav"
                            << "co amoxiclav"
                            << "coamoxiclav";
    QTest::newRow("ampersand between blanks") << "Cold & Flu"
                                              << "cold flu"
                                              << "cold flu";
    QTest::newRow("double hyphen") << "a--b"
                                   << "a b"
                                   << "ab";
    QTest::newRow("underscore and digits") << "B_12 500MG"
                                           << "b_12 500mg"
                                           << "b_12 500mg";
    QTest::newRow("ends trimmed") << " (Panadol) "
                                  << "panadol"
                                  << "panadol";
    // Only ASCII letters, digits and the underscore are word characters. The "é" and the blank
    // after it shrink to one blank, while the "ï" splits its word in one form and drops out in the
    // other.
    QTest::newRow("accented letters are not word characters")
        << QString::fromUtf8("Café Naïve") << "caf na ve"
        << "caf nave";
    QTest::newRow("fullwidth digits are not digits") << QString::fromUtf8("x１２y") << "x y"
                                                     << "xy";
    QTest::newRow("arabic") << QString::fromUtf8("دواء") << ""
                            << "";
    QTest::newRow("emoji (surrogate pair)") << QString::fromUtf8("ab😀cd") << "ab cd"
                                            << "abcd";
    // Each of these separates words even in the deleting form.
    const char16_t spaces[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0xA0,   0x1680, 0x2000,
                               0x2005, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000, 0xFEFF};
    for (char16_t s : spaces) {
        QTest::addRow("white space U+%04X", unsigned(s))
            << (QStringLiteral("cold") + QChar(s) + QStringLiteral("flu")) << "cold flu"
            << "cold flu";
    }
    // Not white space here: deleted, so the words join.
    const char16_t notSpaces[] = {0x85, 0x180E, 0x200B, 0x1C, 0x1F};
    // QChar::isSpace() draws the line elsewhere: it accepts U+0085, which must not separate words
    // here, and refuses U+FEFF, which must.
    for (char16_t s : notSpaces) {
        QTest::addRow("not white space U+%04X", unsigned(s))
            << (QStringLiteral("cold") + QChar(s) + QStringLiteral("flu")) << "cold flu"
            << "coldflu";
    }
}

void TestTextMatcher::normalizeForms() {
    QFETCH(QString, text);
    QFETCH(QString, blanking);
    QFETCH(QString, deleting);
    QCOMPARE(OrderedMatcher::_normalizeString(text), blanking);
    QCOMPARE(_staticNormalizeString(text), blanking);
    QCOMPARE(WholeTextMatcher::_normalizeString(text), deleting);
    // The index splits a field's UTF-8 into the same words (ASCII without building the form).
    const Json records = Json::array({Json{{"Name", text.toStdString()}}});
    // The arguments of normalized() are the record and then the field. The index holds UTF-8 and
    // the matchers return UTF-16, so the expected form is converted first.
    QCOMPARE(SearchIndex::build(MatcherVariant::Ordered, records, {"Name"})->normalized(0, 0),
             blanking.toStdString());
    QCOMPARE(SearchIndex::build(MatcherVariant::WholeText, records, {"Name"})->normalized(0, 0),
             deleting.toStdString());
}

// A normal form must be its own normal form: textMatch() and fieldSearchEqualsRawRule() hand in
// queries that are already normalised, and a second pass that altered them would change what they
// find.
void TestTextMatcher::normalizingTwiceIsOnce() {
    const QString texts[] = {"  Co-Amoxiclav 625mg / 5ml  ",
                             QString::fromUtf8("Cold\u00a0&\u2003Flu (Night)"),
                             QString::fromUtf8("é-x_y--z  "), "???", ""};
    for (MatcherVariant v : allVariants) {
        for (const QString& t : texts) {
            const QString once = namedNormalize(v, t);
            QCOMPARE(namedNormalize(v, once), once);
        }
    }
}

// ASCII texts of every length up to a few of the index's 64-byte stretches, runs of word characters
// and of the characters between words (blanks, punctuation) of every length, so that words and gaps
// run across a stretch's end, and every ASCII character: split by the index as the matchers
// normalise them.
void TestTextMatcher::longAsciiTextsSplitAsNormalised() {
    std::mt19937 rng(64);
    QString allAscii;
    for (char16_t c = 1; c < 0x80; ++c)
        allAscii += QChar(c);
    // Several pieces sit just outside the ranges of word characters: "/" and ":" enclose the
    // digits, "@" and "[" the capitals, "`" and "{" the small letters. A range test wrong by one
    // would take one of them for a word character.
    const QString pieces[] = {"a", "Z", "_", "9", " ", "-", "\t", "\n", "@", "[", "`", "{", "/", ":"};
    Json records = Json::array();
    std::vector<QString> texts = {allAscii, allAscii.repeated(3)};
    // Three texts for each length from 0 to 200. Runs of up to 70 equal characters can cover a
    // whole 64-byte stretch, and left(n) cuts the last run to the exact length.
    for (int n = 0; n <= 200; ++n) {
        for (int round = 0; round < 3; ++round) {
            QString t;
            while (t.size() < n) {
                const QString& piece = pieces[rng() % std::size(pieces)];
                t += piece.repeated(int(rng() % 70) + 1);
            }
            texts.push_back(t.left(n));
        }
    }
    for (const QString& t : texts)
        records.push_back(Json{{"Name", t.toStdString()}});
    for (const MatcherVariant v : {MatcherVariant::Ordered, MatcherVariant::WholeText}) {
        const auto index = SearchIndex::build(v, records, {"Name"});
        for (size_t r = 0; r < texts.size(); ++r) {
            const std::string expected = normalizeFor(v, texts[r]).toStdString();
            QVERIFY2(index->normalized(int(r), 0) == std::string_view(expected), qPrintable(texts[r]));
        }
    }
}

// Covers how the kinds of JSON value are indexed. Record 2 is a plain string, yet it keeps its
// place with empty fields, so record numbers stay the positions in the array. Fields follow the
// list given to build(), not the order of keys in a record, as record 1 shows.
void TestTextMatcher::indexFieldValues() {
    const Json records = Json::parse(R"([
        {"Name": "Panadol Extra", "Price": 35.5, "Company": null},
        {"Price": "12", "Name": ["a", 1]},
        "not a record",
        {"Name": true, "Price": 7}
    ])");
    const auto index = SearchIndex::build(MatcherVariant::DrugSearch, records, {"Name", "Price", "Company"});
    QCOMPARE(index->recordCount(), 4);
    QCOMPARE(index->fieldCount(), 3);
    QCOMPARE(index->fieldIndex("Price"), 1);
    QCOMPARE(index->fieldIndex("Nope"), -1);
    QCOMPARE(index->normalized(0, 0), std::string_view("panadol extra"));
    // The point is blanked like other punctuation, so a price of 35.5 becomes two words, and the
    // search for "35" below finds the first of them.
    QCOMPARE(index->normalized(0, 1), std::string_view("35 5"));
    QCOMPARE(index->normalized(0, 2), std::string_view(""));
    QCOMPARE(index->normalized(1, 0), std::string_view("a 1"));
    QCOMPARE(index->normalized(1, 2), std::string_view(""));
    QCOMPARE(index->normalized(2, 0), std::string_view(""));
    QCOMPARE(index->normalized(3, 0), std::string_view("true"));
    QCOMPARE(index->search(u"35", {1}), std::vector<int>{0});
    QCOMPARE(index->search(u"7", {0, 1}), std::vector<int>{3});
    QCOMPARE(index->search(u"", {0, 1, 2}), std::vector<int>{});
    QVERIFY_THROWS_EXCEPTION(JsonError,
                             SearchIndex::build(MatcherVariant::Ordered, Json::object(), {"Name"}));
}

// A fuzzy hit may miss query characters the field does not have at all: the character prefilter must
// not reject those.
void TestTextMatcher::indexPrefilterKeepsFuzzyHits() {
    const Json records =
        Json::parse(R"([{"Name": "Brufen 400"}, {"Name": "Paracetamol"}, {"Name": "Aspirin"}])");
    struct Case {
        const char* query;
        std::vector<int> ordered; // ordered and drug-search
        std::vector<int> whole;
    };
    const Case cases[] = {
        {"brufex", {0}, {0}},      // 'x' is absent from the field: 5 hits of 6
        {"paracetamoz", {1}, {1}}, // 10 hits of 11
        {"paracetamqz", {1}, {}},  // 9 hits of 11: enough for 0.75, not for length - 1
        {"brfxz", {}, {}},         // 3 hits of 5
        {"zzzz", {}, {}},
    };
    for (MatcherVariant v : allVariants) {
        const auto index = SearchIndex::build(v, records, {"Name"});
        for (const Case& c : cases) {
            const QString q = QString::fromLatin1(c.query);
            const auto& expected = v == MatcherVariant::WholeText ? c.whole : c.ordered;
            QVERIFY2(index->search(q, {0}) == expected, c.query);
            // The test of a single record must agree with the plain matcher too, also where the
            // answer is no.
            for (int r = 0; r < 3; ++r)
                QCOMPARE(index->matches(r, 0, index->prepare(q)),
                         flexibleMatch(v, fieldText(records[r], "Name"), q));
        }
    }
}

// The same prepared query runs twice, so only the flag can make the difference: while false it
// lets all 5000 records through, and when already true before the call it gives an empty result.
void TestTextMatcher::indexSearchCancels() {
    Json records = Json::array();
    for (int i = 0; i < 5000; ++i)
        records.push_back(Json{{"Name", "Paracetamol"}});
    const auto index = SearchIndex::build(MatcherVariant::DrugSearch, records, {"Name"});
    const auto query = index->prepare(u"para");
    std::atomic_bool cancel = false;
    QCOMPARE(index->search(query, {0}, &cancel).size(), size_t(5000));
    cancel = true;
    QVERIFY(index->search(query, {0}, &cancel).empty());
}

// The seed is fixed, so a reported query can be run again on the same data in the same build. The
// normal forms are compared before the searches, since a difference there is far easier to read
// than a wrong hit count.
void TestTextMatcher::indexSearchEqualsRawMatching() {
    std::mt19937 rng(20261215);
    const Json records = generatedDrugRecords(rng, 2500);
    const std::vector<std::string> fields = {"Name", "Active_Ingredient", "Company", "Category", "Price"};
    const std::vector<QString> queries = generatedQueries(rng, records, fields, 400);
    const std::vector<int> allFields = {0, 1, 2, 3, 4};

    for (MatcherVariant v : allVariants) {
        const auto index = SearchIndex::build(v, records, fields);
        // Raw field texts, converted once; the plain matcher still normalises them on every call.
        std::vector<QString> raw;
        // raw is laid out record by record, with field f of record r at r * 5 + f. Record 2, field
        // 3 is entry 13, which the next loop turns back into 13 / 5 = 2 and 13 % 5 = 3.
        for (const Json& record : records) {
            for (const std::string& f : fields)
                raw.push_back(fieldText(record, f));
        }
        for (size_t i = 0; i < raw.size(); ++i) {
            const std::string expected = normalizeFor(v, raw[i]).toStdString();
            QCOMPARE(index->normalized(int(i / fields.size()), int(i % fields.size())),
                     std::string_view(expected));
        }
        size_t totalHits = 0;
        for (const QString& q : queries) {
            std::vector<int> expected;
            // Builds the reference list in rising order. The break stops at the first field that
            // matches; without it, a record matching in two fields would be listed twice and the
            // vectors would differ.
            for (int r = 0; r < index->recordCount(); ++r) {
                for (size_t f = 0; f < fields.size(); ++f) {
                    if (flexibleMatch(v, raw[size_t(r) * fields.size() + f], q)) {
                        expected.push_back(r);
                        break;
                    }
                }
            }
            const std::vector<int> got = index->search(q, allFields);
            // Equal counts in this message mean that the searches found different records, not a
            // different number of them.
            if (got != expected)
                QFAIL(qPrintable(QStringLiteral("%1: query \"%2\": %3 hits, expected %4")
                                     .arg(variantName(v), q)
                                     .arg(got.size())
                                     .arg(expected.size())));
            totalHits += got.size();
        }
        // The generated set must actually exercise matching, not compare empty lists.
        QVERIFY2(totalHits > queries.size(), variantName(v));
    }
}

// Large sets are normalised in pieces on several threads; every slot must still hold its own field.
void TestTextMatcher::largeIndexKeepsDataOrder() {
    std::mt19937 rng(7);
    const Json records = generatedDrugRecords(rng, 45000);
    const std::vector<std::string> fields = {"Name", "Company", "Price"};
    const auto index = SearchIndex::build(MatcherVariant::WholeText, records, fields);
    QCOMPARE(index->recordCount(), 45000);
    for (int r = 0; r < index->recordCount(); ++r) {
        for (int f = 0; f < 3; ++f) {
            const std::string expected =
                normalizeFor(MatcherVariant::WholeText, fieldText(records[size_t(r)], fields[size_t(f)]))
                    .toStdString();
            if (index->normalized(r, f) != std::string_view(expected))
                QFAIL(qPrintable(QStringLiteral("record %1 field %2").arg(r).arg(f)));
        }
    }
    const QString query = fieldText(records[44999], "Company");
    // This check must come first, as back() on an empty vector is undefined, and QVERIFY leaves
    // the function on failure. The query is the last record's own company text, so that record
    // must be the last hit.
    QVERIFY(!index->search(query, {1}).empty());
    QCOMPARE(index->search(query, {1}).back(), 44999);
}

// More distinct words than 16-bit ids can name: the index widens its word lists part way through.
void TestTextMatcher::indexWithManyDistinctWords() {
    Json records = Json::array();
    std::vector<QString> raw;
    // Writes i as four base-26 digits, lowest first: 3 gives "Wdaaa" and 27 gives "Wbbaa". Four
    // digits hold 456976 values, so all 70000 words differ, more than the 65536 that 16 bits can
    // name.
    for (int i = 0; i < 70000; ++i) {
        std::string word = "W";
        for (int n = i, k = 0; k < 4; ++k, n /= 26)
            word.push_back(char('a' + n % 26));
        raw.push_back(QString::fromStdString(word + " Tab"));
        records.push_back(Json{{"Name", word + " Tab"}});
    }
    const auto index = SearchIndex::build(MatcherVariant::DrugSearch, records, {"Name"});
    for (int r : {0, 1, 65535, 65536, 69999})
        QCOMPARE(index->normalized(r, 0),
                 normalizeFor(MatcherVariant::DrugSearch, raw[size_t(r)]).toStdString());
    // The queries cover an early and a late record, one in between ("wbaac" is record 35153), a
    // word all records share and one that none has. Near words such as "wzzza" still score 4 of 5
    // against "wzzzz", so the last query tests fuzzy hits as well.
    for (const QString& q : {raw[3], raw[69998], QString("wbaac"), QString("tab"), QString("wzzzz tab")}) {
        std::vector<int> expected;
        for (int r = 0; r < int(raw.size()); ++r) {
            if (flexibleMatch(MatcherVariant::DrugSearch, raw[size_t(r)], q))
                expected.push_back(r);
        }
        QVERIFY2(index->search(q, {0}) == expected, qPrintable(q));
    }
}

// Grouping is by the key's text: records without the key field join a trade name "Unknown", and a
// number joins the text that reads the same, while value equality keeps them apart.
void TestTextMatcher::fieldSearchGroupsAndValues() {
    const Json records = Json::parse(R"json([
        {"Name": "Panadol", "Company": "GSK"},
        {"Company": "GSK"},
        {"Name": "Unknown", "Company": "Pharco"},
        {"Name": 5, "Company": "GSK"},
        {"Name": "5", "Company": " GSK"},
        {"Name": null, "Company": "gsk"},
        {"Name": "\u0130buprofen Ibuprofen", "Company": "Ibn Sina"},
        {"Name": "ibuprofen", "Company": "(Ibn Sina)"}
    ])json");
    const auto index = SearchIndex::build(MatcherVariant::DrugSearch, records, {"Name", "Company"});
    using FS = SearchIndex::FieldSearch;
    // Writes each group as its key, a colon and its record numbers, so that one string compares
    // keys, members and the order of both.
    const auto groups = [&](const char* query, FS::Mode mode, int field) {
        const auto g =
            index->searchGroups(index->prepare(QString::fromUtf8(query)), {mode, {0, 1}, 0, field});
        QStringList shown;
        for (int k = 0; k < g.size(); ++k) {
            QStringList members;
            for (int r : g.group(k))
                members << QString::number(r);
            shown << QString::fromUtf8(index->keyText(g.keys[size_t(k)])) + ":" + members.join(',');
        }
        return shown.join(' ');
    };
    // Groups come in the order of their first record. Records 1 and 5 have no name, and 3 and 4
    // read "5" as a number and as a text. Record 2, really named "Unknown", stays out because its
    // company is Pharco.
    QCOMPARE(groups("gsk", FS::Mode::General, 0), QString("Panadol:0 Unknown:1,5 5:3,4"));
    // The key is the company as written and not its normal form, so three groups remain. The
    // double blank in the expected text is the one that begins the key " GSK".
    QCOMPARE(groups("gsk", FS::Mode::Anywhere, 1), QString("GSK:0,1,3  GSK:4 gsk:5"));
    // Start compares the field as it stands in lower case: the blank in front of " GSK" fails it.
    QCOMPARE(groups("gsk", FS::Mode::Start, 1), QString("GSK:0,1,3 gsk:5"));
    // U+0130 lowers to "i" and a combining dot, so Start passes on the field's first character.
    QCOMPARE(groups("ibuprofen", FS::Mode::Start, 0),
             QString::fromUtf8("\u0130buprofen Ibuprofen:6 ibuprofen:7"));
    // The company of record 7 begins with a bracket, so Start rejects it, although its normal form
    // begins with "ibn".
    QCOMPARE(groups("ibn", FS::Mode::Start, 1), QString("Ibn Sina:6"));
    QCOMPARE(groups("", FS::Mode::General, 0), QString());
    QCOMPARE(groups("gsk", FS::Mode::Anywhere, 7), QString()); // no such field

    // Ids stand for values and not for their texts: the number 5 and the text "5" shared a group
    // above but are found separately here.
    QCOMPARE(index->recordsWith(0, index->valueId(Json(5))), std::vector<int>{3});
    QCOMPARE(index->recordsWith(0, index->valueId(Json("5"))), std::vector<int>{4});
    // Asking for null finds the record whose Name is null and also the one that has no Name at
    // all.
    QCOMPARE(index->recordsWith(0, index->valueId(Json())), (std::vector<int>{1, 5}));
    QCOMPARE(index->recordsWith(1, index->valueId(Json("GSK"))), (std::vector<int>{0, 1, 3}));
    // A value that occurs nowhere in the data has no id. kNoValue may still be passed on to
    // recordsWith() and finds nothing.
    QCOMPARE(index->valueId(Json("Aspirin")), SearchIndex::kNoValue);
    QVERIFY(index->recordsWith(0, SearchIndex::kNoValue).empty());
    QCOMPARE(index->valueText(index->valueAt(3, 0)), std::string_view("5"));
    QCOMPARE(index->valueAt(1, 0), SearchIndex::kAbsent);
}

// The search pages' modes over the index give exactly the groups of the mode rule applied to the raw
// fields record by record.
void TestTextMatcher::fieldSearchEqualsRawRule() {
    std::mt19937 rng(1215);
    Json records = generatedDrugRecords(rng, 1200);
    // The generator gives every record a Name, so the missing ones are made here: thirteen
    // records, from 0 in steps of 97 to 1164, lose the key. Record 5 then gets as its real name
    // the text they are grouped under.
    for (int i = 0; i < 1200; i += 97)
        records[size_t(i)].erase("Name");
    records[5]["Name"] = "Unknown";
    records[7]["Company"] = QString::fromUtf8("\u0130pharma").toStdString();
    records[9]["Category"] = "";
    const std::vector<std::string> fields = {"Name", "Active_Ingredient", "Company", "Category"};
    const std::vector<QString> queries = generatedQueries(rng, records, fields, 120);
    using FS = SearchIndex::FieldSearch;

    for (MatcherVariant v : {MatcherVariant::DrugSearch, MatcherVariant::Ordered}) {
        const auto index = SearchIndex::build(v, records, fields);
        const searchmode::Normalize normalize = [v](const QString& s) {
            return normalizeFor(v, s);
        };
        std::vector<FS> searches = {{FS::Mode::General, {0, 1, 2, 3}, 0, 0}};
        for (int f = 0; f < 4; ++f) {
            searches.push_back({FS::Mode::Start, {}, 0, f});
            searches.push_back({FS::Mode::Anywhere, {}, 0, f});
        }
        size_t totalGroups = 0;
        for (const QString& raw : queries) {
            // Both sides get the query already normalised, which does not alter the result as long
            // as normalising twice is the same as once.
            const QString query = normalize(raw);
            const auto prepared = index->prepare(query);
            for (const FS& search : searches) {
                // Translates the index's search into the pages' mode: a general flag, the name of
                // the chosen field and a start flag. Anywhere is the case where both flags are
                // false.
                const SearchMode mode{search.mode == FS::Mode::General,
                                      QString::fromStdString(fields[size_t(search.field)]),
                                      search.mode == FS::Mode::Start};
                // keys[i] and expected[i] describe one group. Records are visited in rising order
                // and a new key goes to the end, which fixes the order the index must return:
                // groups by first record, members rising.
                std::vector<QString> keys;
                std::vector<std::vector<int>> expected;
                for (int r = 0; r < int(records.size()); ++r) {
                    const Json& record = records[size_t(r)];
                    const auto matcher = [&](const QString& text) {
                        return flexibleMatch(v, text, query);
                    };
                    if (!searchmode::recordMatches(record, mode, fields, matcher,
                                                   StartTest::LowerFieldNormalizedQuery, query, normalize))
                        continue;
                    QString key = searchmode::fieldText(
                        record, mode.generalSearch ? "Name" : mode.dropdownValue.toStdString());
                    // Only a null string takes the name "Unknown"; a key that is empty but not
                    // null stays empty, which isEmpty() would not tell apart.
                    if (key.isNull())
                        key = "Unknown";
                    const auto at = std::find(keys.begin(), keys.end(), key);
                    if (at == keys.end()) {
                        keys.push_back(key);
                        expected.push_back({r});
                    } else {
                        expected[size_t(at - keys.begin())].push_back(r);
                    }
                }
                const auto got = index->searchGroups(prepared, search);
                // Unequal sizes keep the loop from starting, so keys and expected are not read
                // beyond their ends.
                bool same = got.size() == int(keys.size());
                for (int g = 0; same && g < got.size(); ++g) {
                    const auto members = got.group(g);
                    same = QString::fromUtf8(index->keyText(got.keys[size_t(g)])) == keys[size_t(g)] &&
                           std::vector<int>(members.begin(), members.end()) == expected[size_t(g)];
                }
                if (!same)
                    QFAIL(qPrintable(
                        QStringLiteral("%1: query \"%2\", mode %3 field %4: %5 groups, expected %6")
                            .arg(variantName(v), raw)
                            .arg(int(search.mode))
                            .arg(search.field)
                            .arg(got.size())
                            .arg(keys.size())));
                totalGroups += keys.size();
            }
        }
        // For 120 queries this asks for more than 480 groups over the nine searches each of them
        // runs, so the test cannot pass on empty results alone.
        QVERIFY2(totalGroups > queries.size() * 4, variantName(v));
    }
}

// A table frozen into a block (its own, or one it shares with a set) still takes new values, keeps
// every id, and outlives the block.
// Built with room for far more values, it keeps only the room its values need once frozen.
void TestTextMatcher::valueTablesTakeNewValuesOnceFrozen_data() {
    QTest::addColumn<bool>("roomy");
    QTest::newRow("grown value by value") << false;
    QTest::newRow("built in an arena with room for many more") << true;
}

void TestTextMatcher::valueTablesTakeNewValuesOnceFrozen() {
    QFETCH(bool, roomy);
    // The arena is declared before the tables and so destroyed after them, one of which may be
    // built in it.
    LargeArena arena(size_t(8) << 20);
    ValueTable table = roomy ? ValueTable(arena, 400000, size_t(1) << 20) : ValueTable();
    std::vector<ValueTable::ValueId> ids;
    for (int i = 0; i < 5000; ++i)
        ids.push_back(table.intern("value " + std::to_string(i)));
    table.shrinkToFit();
    // The 5000 texts come to 48890 bytes, so 256 KiB leaves room for the table's own data, while a
    // single byte for each of the 400000 asked for in the roomy case would already break the
    // limit.
    QVERIFY2(table.bytes() < (size_t(256) << 10), std::to_string(table.bytes()).c_str());
    ValueTable copy = table;
    table = ValueTable(); // the block now lives only in the copy
    const ValueTable::ValueId added = copy.intern("a new value");
    // Ids run on without a gap: two are in use besides the 5000 interned above, so the next is
    // 5002. Interning a text that is already there, as on the next line, returns its old id.
    QCOMPARE(added, ValueTable::ValueId(5000 + 2));
    QCOMPARE(copy.intern("value 17"), ids[17]);
    for (int i = 0; i < 5000; i += 499)
        QCOMPARE(copy.find("value " + std::to_string(i)), ids[size_t(i)]);
    QCOMPARE(copy.find("a new value"), added);
    QCOMPARE(copy.key(added), std::string_view("a new value"));
    // The test never interns this text, so the table must know it by itself.
    QCOMPARE(copy.find(ValueTable::kUnknownText), ValueTable::kUnknown);
}

// Equal strings of every length up to past those compared block by block, and strings that differ from
// them in one byte at each place: a look-up's comparison reads every byte.
void TestTextMatcher::lookUpsCompareEveryByte() {
    // The lengths start at 0, where two empty strings must count as equal and there is no byte to
    // change.
    for (size_t n = 0; n <= 80; ++n) {
        std::string text(n, ' ');
        for (size_t i = 0; i < n; ++i)
            text[i] = char('a' + i % 26);
        const std::string copy = text;
        QVERIFY(textmatch::Interner::sameBytes(text, copy));
        for (size_t i = 0; i < n; ++i) {
            std::string other = text;
            // Flips a single bit, so "a" (0x61) becomes "!" (0x21). The length stays the same,
            // which leaves this byte as the only thing that can tell the strings apart.
            other[i] = char(other[i] ^ 0x40);
            QVERIFY2(!textmatch::Interner::sameBytes(text, other),
                     qPrintable(QString("%1 at %2").arg(n).arg(i)));
        }
    }
}

QTEST_GUILESS_MAIN(TestTextMatcher)
#include "tst_textmatcher.moc"
