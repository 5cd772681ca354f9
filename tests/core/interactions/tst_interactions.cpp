/*
 * Tests the interaction check from its smallest part upwards: bigram similarity, the clean-up of
 * ingredient texts, their reading by a vocabulary, the database reader, the pairing of drugs and
 * the checker a page drives. Small databases written in place pin single rules, and the shipped
 * data, the known names and a corpus of product texts then try the parts together. The shipped
 * lookup is built once and shared, while an InteractionMemory is made per test or check, because
 * it carries matches from one checker to the next. A check needs its order: texts at construction,
 * then setDatabase(), then checkInteractions().
 */
#include "core/interactions/ingredientcleanup.h"
#include "core/interactions/ingredientvocabulary.h"
#include "core/interactions/interactionchecker.h"
#include "core/interactions/interactiondatabase.h"
#include "core/text/stringsimilarity.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <optional>
#include <random>

using namespace tolvanex;

namespace {

// A small database in the asset's shape. Warfarin and aspirin list their pair under both names with
// different records; prednisone's pair with warfarin stands under warfarin only.
const char* fixture = R"({
  "warfarin": {"detailed_interactions": {
      "aspirin": [{"severity": "Serious", "description": "warfarin's record"}],
      "prednisone": [{"severity": "Monitor", "description": "INR may rise"}],
      "acetaminophen": [{"severity": "Minor", "description": "INR may rise with regular use"}],
      "clavulanic acid": [{"severity": "Monitor", "description": "INR may rise"}]}},
  "aspirin": {"detailed_interactions": {
      "warfarin": [{"severity": "serious", "description": "aspirin's record"}],
      "ibuprofen": [{"severity": "Monitor", "description": "less cardioprotection"}]}},
  "prednisone": {"detailed_interactions": {"ibuprofen": [{"severity": "Serious"}]}},
  "acetaminophen": {"other": 1},
  "amoxicillin": {"detailed_interactions": {"methotrexate": [{"description": "less clearance"}]}},
  "clavulanic acid": {"detailed_interactions": {}},
  "ibuprofen": {"detailed_interactions": {"methotrexate": [], "lithium": [1], "warfarin": [{"severity": 3}]}},
  "methotrexate": 7,
  "vitamin b12": {"detailed_interactions": {"metformin": [{"severity": "Minor", "description": "lower B12"}]}},
  "metformin": {}
})";

// Parses the fixture anew on each call. In spite of its name the parsing function hands back the
// finished database, so there is nothing to wait for.
InteractionDatabasePtr fixtureDatabase() {
    return _parseJsonInBackground(QByteArray(fixture));
}

const QString shippedPath = QStringLiteral(TOLVANEX_SOURCE_DIR "/assets/drug_interactions.json");

InteractionDatabasePtr shippedData() {
    // A function-local static: the file is read at the first call, and later calls share the same
    // database.
    static const InteractionDatabasePtr db = readInteractionDatabase(shippedPath).value();
    return db;
}

// Declared ahead because shippedLookup() below needs it before its definition.
QStringList sampleIngredientTexts();

// The known drug names that ship with the program.
const QStringList& shippedKnownNames() {
    static const QStringList names =
        loadKnownDrugNames(QStringLiteral(TOLVANEX_SOURCE_DIR "/assets/known_drug_names.json")).value();
    return names;
}

// The shipped data with its whole vocabulary (the known names, the sample data sets' ingredients) and its
// index, built once as a page's worker builds them.
const InteractionLookup& shippedLookup() {
    // The sample texts go in beside the known names so that the vocabulary also knows drugs the
    // interaction data lacks. Such a drug ends up unresolved under its own name instead of being
    // matched to a similar one.
    static const InteractionLookup lookup =
        prepareInteractionLookup(shippedData(), KnownDrugNames{shippedKnownNames(), sampleIngredientTexts()});
    return lookup;
}

// Every ingredient text of the two sample drug data sets, as their records hold them.
QStringList sampleIngredientTexts() {
    QStringList out;
    const auto walk = [&](const char* file, const char* field) {
        const Json records = json::readFile(QStringLiteral(TOLVANEX_SOURCE_DIR "/tests/fixtures/repo/") +
                                            QString::fromLatin1(file));
        for (const Json& record : records) {
            // A record without the field hands over no text.
            const QString text = json::has(record, field) ? json::text(record, field) : QString();
            // Keeps each text once, at the place where it first occurs. Records without the field
            // all give the same empty text, which is therefore listed once at most.
            if (!out.contains(text))
                out.append(text);
        }
    };
    // The two sets hold the ingredient under different field names, and both feed the one list
    // without repeats.
    walk("ds/ds_3.json", "Active_Ingredient");
    walk("sds/sds_2.json", "Scientific Name");
    return out;
}

// The corpus of ingredient texts as real products write them, each with the database names it holds,
// what of it no database name stands for, and the similarity matches the check makes for a related
// drug it does not know (listed apart: the check takes the named drug). Where a text lists what it is
// read as ("read": what it says → the names, joined by " + "), the check reads exactly that otherwise than
// as written, each to be listed in the review; a text without the list is not checked for it.
struct CorpusText {
    QString text;
    QStringList names;
    QStringList unresolved;
    QHash<QString, QString> similar;
    // Unset and empty mean different things: unset leaves the readings of this text unchecked,
    // empty demands that there are none.
    std::optional<QHash<QString, QString>> read;
};

// Reads the corpus once and keeps it, since the single-text test asks for it in every row. "text"
// and "names" are taken from each row as given; the other three fields are looked for first and
// may be missing.
const QList<CorpusText>& ingredientCorpus() {
    static const QList<CorpusText> corpus = [] {
        QList<CorpusText> out;
        const Json rows =
            json::readFile(QStringLiteral(TOLVANEX_SOURCE_DIR "/tests/fixtures/ingredient_texts.json"));
        for (const Json& row : rows) {
            CorpusText t;
            t.text = json::text(row, "text");
            for (const Json& name : json::member(row, "names"))
                t.names.append(QString::fromStdString(name.get<std::string>()));
            if (json::has(row, "unresolved")) {
                for (const Json& name : json::member(row, "unresolved"))
                    t.unresolved.append(QString::fromStdString(name.get<std::string>()));
            }
            if (json::has(row, "similar")) {
                const Json& similar = json::member(row, "similar");
                for (auto it = similar.begin(); it != similar.end(); ++it)
                    t.similar.insert(QString::fromStdString(it.key()),
                                     QString::fromStdString(it.value().get<std::string>()));
            }
            if (json::has(row, "read")) {
                const Json& read = json::member(row, "read");
                // Made before the loop fills it, so that a row with an empty "read" object still
                // counts as a list with nothing in it.
                t.read.emplace();
                for (auto it = read.begin(); it != read.end(); ++it)
                    t.read->insert(QString::fromStdString(it.key()),
                                   QString::fromStdString(it.value().get<std::string>()));
            }
            out.append(t);
        }
        return out;
    }();
    return corpus;
}

// What a check of some handed-over texts ends with: the database names under check, the unresolved
// components, the pairs its cards name (each as "a | b", a before b) and the similarity matches made.
struct CorpusCheck {
    // Sets and hashes, because the corpus says what a check must end with but not in which order.
    QSet<QString> names;
    QSet<QString> unresolved;
    QSet<QString> cards;
    QHash<QString, QString> matched;
    QHash<QString, QString> read;
    bool reviewable = false;
};

// Puts the two names in text order, so a pair compares equal whichever drug's record the card came
// from. pairs() further down keeps the card's own order instead.
QString corpusPair(const QString& a, const QString& b) {
    return a < b ? a + QStringLiteral(" | ") + b : b + QStringLiteral(" | ") + a;
}

// Runs one whole check with a memory of its own, so no match or reading made for one text can
// reach the next of the many thousands of calls.
CorpusCheck checkCorpusTexts(const QStringList& texts) {
    InteractionMemory memory;
    InteractionChecker checker(texts, memory);
    checker.setDatabase(shippedLookup());
    // A text alone still needs a second entry to be checked: a name picked from the list that the
    // database does not know, so that it meets nothing.
    const QString other = QStringLiteral("picked name");
    checker.addDrug(other);
    checker.checkInteractions();
    CorpusCheck out;
    for (const QString& name : checker.drugsToCheck()) {
        // The helper name is taken out again, leaving only what the texts themselves brought in.
        if (name != other)
            out.names.insert(name);
    }
    out.unresolved =
        QSet<QString>(checker.unresolvedComponents().begin(), checker.unresolvedComponents().end());
    for (const InteractionResult& r : checker.interactionResults())
        out.cards.insert(corpusPair(r.drug1, r.drug2));
    for (const QString& key : memory.finalizedMatches.keys())
        out.matched.insert(key, memory.finalizedMatches.value(key));
    for (const QString& key : memory.readings.keys())
        out.read.insert(key, memory.readings.value(key));
    out.reviewable = checker.showsReviewButton();
    return out;
}

// The names a text's check must end with: its own and those of its related-drug matches.
QSet<QString> corpusNames(const CorpusText& t) {
    // A similarity match counts as a name under check, although the corpus lists it apart from the
    // names the text really holds.
    QSet<QString> out(t.names.begin(), t.names.end());
    for (const QString& m : t.similar)
        out.insert(m);
    return out;
}

QStringList drugs(const InteractionChecker& checker) {
    return checker.drugsToCheck();
}

// Keeps the order of the cards, the order of the names in each card and the letter case of the
// severity, because the pairing tests depend on all three.
QStringList pairs(const QList<InteractionResult>& results) {
    QStringList out;
    for (const InteractionResult& r : results)
        out.append(r.drug1 + QStringLiteral(" | ") + r.drug2 + QStringLiteral(" | ") + r.severity);
    return out;
}

// A checker over the fixture, as a page has it once its load is in.
struct Page {
    // The memory belongs to the caller and must outlive the page. Tests read it after a check, and
    // two pages given the same memory act like two pages opened one after the other.
    explicit Page(InteractionMemory& memory, const QStringList& handedOver = {})
        : checker(handedOver, memory) {
        checker.setDatabase(fixtureDatabase());
    }
    InteractionChecker checker;
};

} // namespace

class TestInteractions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dice_data();
    void dice();
    void diceThresholdIsExact();

    void removeConcentration_data();
    void removeConcentration();
    void words_data();
    void words();
    void reading_data();
    void reading();
    // A test of its own, not a table for another one: QTest treats only slots whose names end in
    // "_data" as data functions.
    void ingredientWordsData();
    void openingCleanUp_data();
    void openingCleanUp();
    void checkTimeCleanUp_data();
    void checkTimeCleanUp();
    void chipLabels_data();
    void chipLabels();

    void databaseShapes();
    void databaseRejectsNonObjects_data();
    void databaseRejectsNonObjects();
    void databaseReadsARepeatedListingAsItsLast();
    void databaseTellsApartNamesThatHashAlike();
    void databaseAnswersAsTheDocument();
    void databaseVerdictsAreTheParsers_data();
    void databaseVerdictsAreTheParsers();
    void pairingOrder_data();
    void pairingOrder();
    void similarNames();

    void bigramIndexScoresAsEveryName();
    void autoMatchShowsWhatWasTyped();
    void scoreOfExactlyPointSixStaysUnresolved();
    void checkWithoutDatabaseChangesNothing();
    void keptSeverityFilterNeverHidesNewResults();
    void removingDrugRemovesItsResults();
    void pickedDrugSurvivesEarlierUnresolvedText();
    void combinationCheckedThroughComponents();
    void matchDialogs();
    void tooFewDrugs();
    void realProductTexts_data();
    void realProductTexts();
    void corpusTextAlone_data();
    void corpusTextAlone();
    void corpusTextPairs();
    void reviewListsReadings();
    void unresolvedNamesNearestDatabaseNames();
    void dataSetMisspellingIsNoDrug();
    void tradeLabelByHandedOverName();
    void productPiecesNeverPair();
    void productsSharingADrugStillPair();
    void sampleSetNamesResolve();
    void tradeLabelAndHighlight_data();
    void tradeLabelAndHighlight();
    void shippedDatabase();
};

// The score is twice the shared bigrams divided by the bigrams of both texts together, after
// lower-casing and removing white space.
void TestInteractions::dice_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<double>("score");
    QTest::newRow("equal") << "warfarin"
                           << "warfarin" << 1.0;
    QTest::newRow("case is ignored") << "WarFarin"
                                     << "warfarin" << 1.0;
    QTest::newRow("white space is removed") << "folic  acid"
                                            << "folic\tacid" << 1.0;
    QTest::newRow("blank inside a bigram") << "a b"
                                           << "ab" << 1.0;
    // Eleven bigrams against nine, and all nine are shared: 2 × 9 / 20 = 0.9.
    QTest::newRow("one letter apart") << "prednisolone"
                                      << "prednisone" << 0.9;
    // Four bigrams each, of which only "ht" is shared: 2 × 1 / 8 = 0.25.
    QTest::newRow("classic") << "night"
                             << "nacht" << 0.25;
    QTest::newRow("disjoint") << "abc"
                              << "xyz" << 0.0;
    // "aaaa" has aa three times, "aa" once: the shared aa counts once.
    QTest::newRow("repeated bigrams count once per match") << "aaaa"
                                                           << "aa" << 0.5;
    // "abab" has three bigrams and "ababab" has five. The shared ones are ab twice and ba once,
    // each counted as often as both sides have it.
    QTest::newRow("repeated on both sides") << "abab"
                                            << "abab ab" << 2.0 * 3 / (3 + 5);
    // A single character has no bigram, so the formula would divide zero by zero. Such texts score
    // 1 when equal and 0 otherwise, as this row and the equal pair below show.
    QTest::newRow("one character each") << "a"
                                        << "b" << 0.0;
    QTest::newRow("one character against two") << "a"
                                               << "ab" << 0.0;
    QTest::newRow("equal single characters") << "A"
                                             << "a" << 1.0;
    QTest::newRow("both empty") << ""
                                << " " << 1.0;
    QTest::newRow("empty against a name") << ""
                                          << "aspirin" << 0.0;
}

void TestInteractions::dice() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(double, score);
    QCOMPARE(diceCoefficient(a, b), score);
    // The same score with the texts exchanged: the coefficient must not depend on which one is the
    // query.
    QCOMPARE(diceCoefficient(b, a), score);
}

void TestInteractions::diceThresholdIsExact() {
    // Five bigrams each, three shared: exactly 0.6, which is not more than 0.6.
    const DiceScore six = diceScore(BigramProfile(u"abcdef"), BigramProfile(u"abcdxy"));
    QCOMPARE(six.value(), 0.6);
    // The limit is given as the fraction 3/5, not as 0.6, which a double can't hold exactly. A
    // score right at the limit must fall on the same side every time, and that side is "not more
    // than".
    QVERIFY(!six.exceeds(3, 5));
    QVERIFY(diceScore(BigramProfile(u"prednisolone"), BigramProfile(u"prednisone")).exceeds(3, 5));
}

// These rows fix what counts as a strength and what as a name. The hard part is digits: "850"
// after metformin goes, but the 12 of "b12" is part of the name.
void TestInteractions::removeConcentration_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("strength only") << "500mg"
                                   << "";
    // The slash disappears together with the strength around it. It must not be left over as a
    // joiner, as it is between two ingredients further down.
    QTest::newRow("strength per volume") << "5mg/5ml"
                                         << "";
    QTest::newRow("decimal strength") << "bisoprolol 2.5 mg"
                                      << "bisoprolol";
    QTest::newRow("bare trailing number") << "metformin 850"
                                          << "metformin";
    QTest::newRow("units per millilitre") << "insulin glargine 100 unit/ml"
                                          << "insulin glargine";
    QTest::newRow("international units") << "vitamin d3 1000 i.u."
                                         << "vitamin d3";
    QTest::newRow("pack word") << "ceftriaxone 1 g ampoule"
                               << "ceftriaxone";
    QTest::newRow("pack word between names keeps them apart") << "ceftriaxone 1 g vial lidocaine"
                                                              << "ceftriaxone lidocaine";
    // Between names the slash becomes " + ", the form in which the later split sees two
    // ingredients.
    QTest::newRow("slash between ingredients") << "amoxicillin/clavulanic"
                                               << "amoxicillin + clavulanic";
    QTest::newRow("strength joined to the name") << "paracetamol500mg"
                                                 << "paracetamol";
    // Digits joined to a name are cut off together with their unit, while digits after a single
    // letter, as in "b12" below, stay.
    QTest::newRow("vitamin digits stay") << "b12"
                                         << "b12";
    QTest::newRow("vitamin name stays") << "vitamin b12"
                                        << "vitamin b12";
    QTest::newRow("vitamin with strength") << "vitamin b12 500mcg"
                                           << "vitamin b12";
    QTest::newRow("no strength") << "aspirin"
                                 << "aspirin";
    QTest::newRow("trailing hyphen after a strength") << "5ml-"
                                                      << "";
    QTest::newRow("trailing hyphen after a joined strength") << "levohyroxine500mg-"
                                                             << "levohyroxine";
    QTest::newRow("percentage") << "povidone iodine 10%"
                                << "povidone iodine";
    // What holds no letter can't be a name, so it comes back empty and is dropped by the callers
    // that collect names.
    QTest::newRow("no letter") << "."
                               << "";
}

// The rows give the words expected after normalising and splitting. Hyphens, points and brackets
// part words, and a number parts from a word or unit unless it belongs to a vitamin's letter.
void TestInteractions::words_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("no-break and thin spaces are blanks")
        << QString::fromUtf8("Losartan\u00a0Potassium\u200950mg")
        << QStringList{"losartan", "potassium", "50", "mg"};
    QTest::newRow("dashes are hyphens, hyphens part words")
        << QString::fromUtf8("Co\u2013amoxiclav \u2014 625") << QStringList{"co", "amoxiclav", "625"};
    // A full-width A becomes an ordinary one, and the micro sign becomes the Greek letter mu. The
    // two signs look alike but are different characters, which matters to anyone who retypes the
    // expected list.
    QTest::newRow("compatibility forms folded")
        << QString::fromUtf8("\uff21spirin 75\u00b5g") << QStringList{"aspirin", "75", "μg"};
    QTest::newRow("a vitamin's digit stays on its letter")
        << "vitamin b12 1000mcg/ml" << QStringList{"vitamin", "b12", "1000", "mcg", "ml"};
    // A hyphen between one letter and its digits is removed and the two are joined. After a longer
    // word, as in the isosorbide row, the number stays a word of its own.
    QTest::newRow("a letter, a hyphen and its digits")
        << "vitamin b-12 d3" << QStringList{"vitamin", "b12", "d3"};
    QTest::newRow("a strength joined to a name")
        << "paracetamol500mg" << QStringList{"paracetamol", "500", "mg"};
    QTest::newRow("a number after a hyphen is its own")
        << "isosorbide-5-mononitrate" << QStringList{"isosorbide", "5", "mononitrate"};
    QTest::newRow("brackets, points and percentages part words")
        << "gentamicin (as sulfate) 0.9%" << QStringList{"gentamicin", "as", "sulfate", "0", "9"};
    QTest::newRow("British spelling") << "ferrous sulphate" << QStringList{"ferrous", "sulfate"};
}

void TestInteractions::words() {
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    // Normalising comes first: ingredientWords() is given text whose blanks, dashes and letter
    // forms have already been made uniform.
    QCOMPARE(ingredientWords(normalizeIngredientText(text)), words);
}

void TestInteractions::reading_data() {
    // One piece read by the shipped data's vocabulary: K a known part (its names), R a rest that may go
    // to similarity matching, U salt or group words alone, which stay unresolved.
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("salt after the drug") << "losartan potassium" << QStringList{"K losartan"};
    QTest::newRow("salt before the drug") << "potassium clavulanate" << QStringList{"K clavulanic acid"};
    // The longest name wins. Read word by word, both words would be salt words and the drug would
    // be lost.
    QTest::newRow("a whole database salt wins over its pieces")
        << "potassium chloride" << QStringList{"K potassium chloride"};
    QTest::newRow("hydrate after a database salt")
        << "zinc sulfate monohydrate" << QStringList{"K zinc sulfate"};
    QTest::newRow("two salt words and an ester")
        << "dexamethasone sodium phosphate" << QStringList{"K dexamethasone"};
    // The same shape as potassium chloride, but no known name covers it. Both words are salt
    // words, so the text stays unresolved as one piece and is not offered to similarity matching.
    QTest::newRow("a salt the database does not know")
        << "sodium chloride" << QStringList{"U sodium chloride"};
    QTest::newRow("a leftover salt word is no drug") << "thiamine mononitrate" << QStringList{"K vitamin b1"};
    QTest::newRow("(as ...) in brackets") << "gentamicin (as sulfate)" << QStringList{"K gentamicin"};
    QTest::newRow("forms and packs vanish") << "vitamin c effervescent tablets" << QStringList{"K vitamin c"};
    // The name and its synonym are two parts that give the same drug; they become one when the
    // check collects its names.
    QTest::newRow("a synonym in brackets")
        << "ascorbic acid (vitamin c)" << QStringList{"K vitamin c", "K vitamin c"};
    // The opposite case to the row above: a single part that stands for two drugs, which is why a
    // part carries a list of names.
    QTest::newRow("one word, two drugs") << "co-amoxiclav" << QStringList{"K amoxicillin,clavulanic acid"};
    QTest::newRow("joiners part ingredients") << "sodium chloride and potassium chloride"
                                              << QStringList{"U sodium chloride", "K potassium chloride"};
    // Only the unknown word is left as a rest. The salt and the word "forte" are not carried along
    // into it, where they would lower its similarity to any name.
    QTest::newRow("a word of its own is the whole rest")
        << "zyxoprine ciprofloxacin hydrochloride forte" << QStringList{"R zyxoprine", "K ciprofloxacin"};
    // "Known" doesn't mean that the interaction data has it. In realProductTexts() this same
    // vaccine ends up unresolved, but as a whole, and never as vitamin A.
    QTest::newRow("a vaccine's letter is no vitamin")
        << "hepatitis a vaccine" << QStringList{"K hepatitis a vaccine"};
    QTest::newRow("a lone letter is no vitamin") << "d" << QStringList{};
    QTest::newRow("a letter after its vitamin word is") << "vitamins a" << QStringList{"K vitamin a"};
    // The points part "i.e." into the letters i and e, and that lone e must not be taken for
    // vitamin E.
    QTest::newRow("the german unit is no vitamin") << "heparin 5000 i.e." << QStringList{"K heparin"};
    QTest::newRow("a group word alone stays unresolved")
        << "multivitamin drops" << QStringList{"U multivitamin"};
    QTest::newRow("only list words") << "oral suspension 5 ml" << QStringList{};
    // The number between the two words is passed over, so the text still meets the full name
    // isosorbide mononitrate.
    QTest::newRow("isosorbide only when said")
        << "isosorbide 5 mononitrate" << QStringList{"K isosorbide mononitrate"};
}

// Writes each part as one short text, its kind as a letter and then its names or its rest, so that
// a whole reading can be compared as a list, order included.
void TestInteractions::reading() {
    QFETCH(QString, piece);
    QFETCH(QStringList, parts);
    const IngredientVocabulary& vocabulary = *shippedLookup().vocabulary;
    QStringList read;
    for (const IngredientReading::Part& part : vocabulary.read(normalizeIngredientText(piece)).parts) {
        switch (part.kind) {
        case IngredientReading::Kind::Known:
            read.append(QStringLiteral("K ") + part.names.join(QLatin1Char(',')));
            break;
        case IngredientReading::Kind::Rest:
            read.append(QStringLiteral("R ") + part.text);
            break;
        case IngredientReading::Kind::Unnamed:
            read.append(QStringLiteral("U ") + part.text);
            break;
        }
    }
    QCOMPARE(read, parts);
}

void TestInteractions::ingredientWordsData() {
    // No never-drug word is a drug of the interaction data, and each synonym names drugs of it.
    const InteractionDatabasePtr db = shippedData();
    for (auto it = neverDrugWords().cbegin(); it != neverDrugWords().cend(); ++it) {
        // Each entry has to be one lower-case word, because the texts it is compared with have
        // been lower-cased and split into words.
        QVERIFY2(!it.key().isEmpty() && it.key() == it.key().toLower() &&
                     !it.key().contains(QLatin1Char(' ')),
                 qPrintable(it.key()));
        // If a drug's name stood in this list, the drug would vanish from every text that holds
        // it.
        QVERIFY2(!db->contains(it.key()), qPrintable(it.key()));
    }
    // Words that look like parts of a salt but must still count as drugs. "Ferrous fumarate", for
    // one, is checked as "ferrous".
    for (const char* drug : {"lithium", "zinc", "ferrous", "butylbromide"})
        QVERIFY2(!neverDrugWords().contains(QString::fromLatin1(drug)), drug);
    QVERIFY(!ingredientSynonyms().isEmpty());
    // Each synonym names drugs of the data, or drugs the checker knows the data lacks (a "co-" name's
    // carbidopa), directly or through another synonym (co-codamol's paracetamol).
    const IngredientVocabulary& vocabulary = *shippedLookup().vocabulary;
    for (auto it = ingredientSynonyms().cbegin(); it != ingredientSynonyms().cend(); ++it) {
        QCOMPARE(it.key(), it.key().toLower());
        QVERIFY2(!it.value().isEmpty(), qPrintable(it.key()));
        // The synonym is read by the vocabulary rather than looked up in the data, so a name that
        // leads to another synonym is followed to its end.
        for (const IngredientReading::Part& part : vocabulary.read(it.key()).parts) {
            QCOMPARE(part.kind, IngredientReading::Kind::Known);
            for (const QString& name : part.names)
                QVERIFY2(db->contains(name) || vocabulary.knowsUnlisted(name),
                         qPrintable(it.key() + QStringLiteral(" → ") + name));
        }
    }
    // Every group says why its words are there.
    const Json document =
        json::readFile(QStringLiteral(TOLVANEX_SOURCE_DIR "/src/core/interactions/ingredientwords.json"));
    for (const char* list : {"neverDrugs", "spellings", "synonyms"}) {
        // The length keeps a single word from passing as a reason.
        for (const Json& group : json::member(document, list))
            QVERIFY2(json::text(group, "reason").size() > 20, list);
    }
}

void TestInteractions::removeConcentration() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Inside the class the slot's name hides the library function of the same name, so the
    // function has to be called with its namespace. The two clean-up tests below do the same.
    QCOMPARE(tolvanex::removeConcentration(text), expected);
}

// The opening clean-up turns the handed-over texts into the page's first selection. It takes
// strengths out, splits at joiners and drops empty pieces and repeats, but it doesn't yet rename
// anything: paracetamol stays paracetamol.
void TestInteractions::openingCleanUp_data() {
    QTest::addColumn<QStringList>("handedOver");
    QTest::addColumn<QStringList>("selection");
    QTest::newRow("strength, no empty name")
        << QStringList{"Paracetamol 500mg"} << QStringList{"paracetamol"};
    QTest::newRow("vitamin stays one name") << QStringList{"Vitamin B12"} << QStringList{"vitamin b12"};
    QTest::newRow("multi-word names survive") << QStringList{"Folic Acid"} << QStringList{"folic acid"};
    QTest::newRow("plus") << QStringList{"Amoxicillin + Clavulanic Acid"}
                          << QStringList{"amoxicillin", "clavulanic acid"};
    QTest::newRow("slash with strengths") << QStringList{"Amoxicillin 500mg/Clavulanic acid 125mg"}
                                          << QStringList{"amoxicillin", "clavulanic acid"};
    QTest::newRow("strength per volume")
        << QStringList{"Paracetamol 120mg/5ml"} << QStringList{"paracetamol"};
    // The empty piece between the two ampersands is dropped. Paracetamol occurs in both texts and
    // is kept once, at its first place.
    QTest::newRow("comma, ampersand, repeats")
        << QStringList{"ibuprofen, paracetamol", "Paracetamol & & caffeine"}
        << QStringList{"ibuprofen", "paracetamol", "caffeine"};
    // Were the slash split first, "ml", "dose" and "vial" would each become an ingredient. The
    // ratio 70/30 goes the same way as a strength.
    QTest::newRow("strengths per volume go before the split")
        << QStringList{"Gentamicin 40 mg/ml", "Insulin Glargine 100 unit/ml", "Salbutamol 100 mcg/dose",
                       "Ceftriaxone 1 g/vial", "Insulin 70/30"}
        << QStringList{"gentamicin", "insulin glargine", "salbutamol", "ceftriaxone", "insulin"};
    QTest::newRow("pieces ending in a hyphen") << QStringList{"Levohyroxine500mg-", "Paracetamol 5ml-"}
                                               << QStringList{"levohyroxine", "paracetamol"};
    QTest::newRow("Unicode blanks and digits are blanks and digits")
        << QStringList{QString::fromUtf8("Losartan Potassium\u00a050mg"),
                       QString::fromUtf8("Paracetamol \u0665\u0660\u0660\u2009mg")}
        << QStringList{"losartan potassium", "paracetamol"};
    // The word "vial" stays in the selection at this stage. Pack and form words are left out only
    // when the vocabulary reads the text, as reading_data() shows for tablets.
    QTest::newRow("a vitamin's digits stay before a pack word or after a hyphen")
        << QStringList{"Vitamin B12 1000mcg/ml vial", "Vitamin B-12 500mcg"}
        << QStringList{"vitamin b12 vial", "vitamin b-12"};
    // Brackets disappear only when nothing but a strength was in them. With words left inside, the
    // brackets stay and close up around those words.
    QTest::newRow("a strength in brackets leaves no blank or empty brackets")
        << QStringList{"Ferrous Sulfate 325 mg (65 mg elemental iron)", "Amoxicillin (500mg) capsules"}
        << QStringList{"ferrous sulfate (elemental iron)", "amoxicillin capsules"};
    // Points, blanks and lone hyphens hold no name, so the page starts with an empty selection
    // rather than with an empty entry.
    QTest::newRow("no name at all") << QStringList{".", "", " - "} << QStringList{};
    QTest::newRow("nothing") << QStringList{} << QStringList{};
}

void TestInteractions::openingCleanUp() {
    QFETCH(QStringList, handedOver);
    QFETCH(QStringList, selection);
    InteractionMemory memory;
    QCOMPARE(tolvanex::openingCleanUp(handedOver, memory), selection);
    // Each name is noted as its own original. The check may rename it later, and cards can then
    // still say what was handed over.
    for (const QString& name : selection)
        QCOMPARE(memory.originalPureActiveNames.value(name), name);
}

// The clean-up at check time works on the selection and replaces names with the ones the database
// uses. It takes the fixture's vocabulary, without the list of known drug names.
void TestInteractions::checkTimeCleanUp_data() {
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<QStringList>("cleaned");
    QTest::newRow("paracetamol") << QStringList{"paracetamol", "warfarin"}
                                 << QStringList{"acetaminophen", "warfarin"};
    QTest::newRow("vitamin key") << QStringList{"folic acid", "vitamin b"}
                                 << QStringList{"vitamin b9", "vitamin b"};
    // The letter b is dropped altogether, neither kept as a name nor turned into a vitamin, while
    // "vitamin b" in the row above survives.
    QTest::newRow("a letter alone is no vitamin")
        << QStringList{"folic acid", "b"} << QStringList{"vitamin b9"};
    QTest::newRow("chip key with bracket") << QStringList{"vit.(c"} << QStringList{"vitamin c"};
    QTest::newRow("known multi-word name")
        << QStringList{"clavulanic acid"} << QStringList{"clavulanic acid"};
    // Neither text is a name as a whole, so their words are taken one by one. Caffeine occurs in
    // both and is kept once, though the fixture has no entry for it.
    QTest::newRow("unknown multi-word text splits into words")
        << QStringList{"paracetamol caffeine", "aspirin-caffeine"}
        << QStringList{"acetaminophen", "caffeine", "aspirin"};
    QTest::newRow("strength and join") << QStringList{"warfarin 5mg", "amoxicillin/clavulanic acid"}
                                       << QStringList{"warfarin", "amoxicillin", "clavulanic acid"};
    // A name picked from the list is left exactly as it is, with its capitals and with a number
    // that would otherwise go as a strength.
    QTest::newRow("picked names stay")
        << QStringList{"Picked Name 5", "paracetamol"} << QStringList{"Picked Name 5", "acetaminophen"};
}

void TestInteractions::checkTimeCleanUp() {
    QFETCH(QStringList, selection);
    QFETCH(QStringList, cleaned);
    InteractionMemory memory;
    // Membership in this set is what marks a name as picked, so it has to be there before the
    // clean-up runs.
    memory.drugsAddedFromListView.insert(QStringLiteral("Picked Name 5"));
    QCOMPARE(tolvanex::checkTimeCleanUp(selection, IngredientVocabulary(*fixtureDatabase()), memory),
             cleaned);
    // The original is filed under the new name: asking for acetaminophen gives back paracetamol,
    // which is what the user knows it as.
    if (selection.contains(QStringLiteral("paracetamol")))
        QCOMPARE(memory.originalPureActiveNames.value(QStringLiteral("acetaminophen")),
                 QStringLiteral("paracetamol"));
}

void TestInteractions::chipLabels_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("label");
    // The stray bracket is removed before the label is looked up, so "vit.(c" is read as "vit.c".
    QTest::newRow("bracket removed") << "vit.(c"
                                     << "vitamin c";
    // A small letter l in place of the digit 1 is accepted: "bl" is labelled as vitamin b1.
    QTest::newRow("letter l") << "bl"
                              << "vitamin b1";
    QTest::newRow("upper case") << "Folic Acid"
                                << "vitamin b9";
    // Only vitamins get another label. The check works with acetaminophen, but the chip keeps the
    // word that was handed over.
    QTest::newRow("paracetamol keeps its name") << "paracetamol"
                                                << "paracetamol";
    QTest::newRow("other") << "warfarin"
                           << "warfarin";
}

void TestInteractions::chipLabels() {
    QFETCH(QString, entry);
    QFETCH(QString, label);
    QCOMPARE(vitaminLabel(entry), label);
    InteractionMemory memory;
    // With an empty memory there is no match to show, so the chip's label is the plain vitamin
    // label.
    QCOMPARE(InteractionChecker({}, memory).chipLabel(entry), label);
}

void TestInteractions::databaseShapes() {
    const InteractionDatabasePtr db = fixtureDatabase();
    // Every entry counts as a name, in the order of the document, even if it holds no pairs or,
    // like methotrexate with its 7, is no object.
    QCOMPARE(db->names(),
             (QStringList{"warfarin", "aspirin", "prednisone", "acetaminophen", "amoxicillin",
                          "clavulanic acid", "ibuprofen", "methotrexate", "vitamin b12", "metformin"}));
    QCOMPARE(db->find("warfarin", "aspirin")->description, QStringLiteral("warfarin's record"));
    // The record has a severity but no description, so the stock sentence takes its place. The
    // next line shows the counterpart, a missing severity read as "unknown".
    QCOMPARE(db->find("prednisone", "ibuprofen")->description, QStringLiteral("No description available"));
    QCOMPARE(db->find("amoxicillin", "methotrexate")->severity, QStringLiteral("unknown"));
    // A severity that is not a text counts as missing; an empty list or a non-object record is no pair.
    QCOMPARE(db->find("ibuprofen", "warfarin")->severity, QStringLiteral("unknown"));
    // The pair is listed with an empty list. That is different from a record with missing fields,
    // which does count as a pair.
    QVERIFY(!db->find("ibuprofen", "methotrexate"));
    QVERIFY(!db->find("ibuprofen", "lithium"));
    // find() looks only under its first name. Warfarin lists prednisone, but prednisone doesn't
    // list warfarin, so trying both directions is the caller's task.
    QVERIFY(!db->find("prednisone", "warfarin"));
    QVERIFY(!db->find("methotrexate", "amoxicillin"));
    QVERIFY(!db->find("nothing", "aspirin"));
    // Letter case is ignored and the text may stand anywhere: acet-amin-ophen and vit-amin b12. An
    // empty query, below, matches every name.
    QCOMPARE(db->namesContaining("AMIN"), (QStringList{"acetaminophen", "vitamin b12"}));
    QCOMPARE(db->namesContaining("").size(), db->names().size());
    const auto missing = readInteractionDatabase(QStringLiteral("/nonexistent/drug_interactions.json"));
    // Reading from a file reports trouble in the result, whereas the parsing function used
    // directly throws a JsonError.
    QVERIFY(!missing);
    QVERIFY(!missing.error().isEmpty());
}

void TestInteractions::databaseRejectsNonObjects_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("list") << QByteArray("[{\"warfarin\": {}}]");
    QTest::newRow("text") << QByteArray("\"warfarin\"");
    QTest::newRow("not JSON") << QByteArray("{\"warfarin\": ");
    QTest::newRow("empty") << QByteArray();
}

void TestInteractions::databaseRejectsNonObjects() {
    QFETCH(QByteArray, text);
    // The list is valid JSON and would parse, so the object at the top is a demand of its own,
    // apart from the syntax.
    QVERIFY_THROWS_EXCEPTION(JsonError, _parseJsonInBackground(text));
}

// A name, a pair or a field listed twice reads as its last listing, in the first one's place, as a
// document of the same text holds it; names and second drugs share one table.
void TestInteractions::databaseReadsARepeatedListingAsItsLast() {
    const InteractionDatabasePtr db = _parseJsonInBackground(R"({
  "warfarin": {"detailed_interactions": {"aspirin": [{"severity": "Minor", "description": "first"}]}},
  "aspirin": {"detailed_interactions": {
      "ibuprofen": [{"severity": "Minor"}], "ibuprofen": [{"severity": "Serious", "severity": "Monitor"}],
      "heparin": [{"severity": "Minor"}], "heparin": [],
      "zinc": [{"description": "zinc's record", "description": 4}]},
   "detailed_interactions": {"lithium": [{"severity": "Minor"}]}},
  "warfarin": {"detailed_interactions": {"aspirin": [{"severity": "Serious", "description": "last"}],
                                          "aspirin": [{"severity": "Monitor", "description": "very last"}]}},
  "\ufeffheparin": {}
})");
    QCOMPARE(db->names(), (QStringList{"warfarin", "aspirin", "heparin"}));
    QCOMPARE(db->find("warfarin", "aspirin")->description, QStringLiteral("very last"));
    QCOMPARE(db->find("warfarin", "aspirin")->severity, QStringLiteral("Monitor"));
    // The entry's last "detailed_interactions" counts.
    QCOMPARE(db->find("aspirin", "lithium")->severity, QStringLiteral("Minor"));
    // The second "detailed_interactions" replaces the first completely. The two are not merged, so
    // the ibuprofen pair of the first one is gone.
    QVERIFY(!db->find("aspirin", "ibuprofen"));
    QVERIFY(db->contains("heparin"));
    QVERIFY(!db->find("heparin", "aspirin"));

    // The pairs repeated above were hidden by the later object, so they are tried again here in an
    // entry with only one.
    const InteractionDatabasePtr pairs = _parseJsonInBackground(R"({"aspirin": {"detailed_interactions": {
      "ibuprofen": [{"severity": "Minor"}], "ibuprofen": [{"severity": "Serious", "severity": "Monitor"}],
      "heparin": [{"severity": "Minor"}], "heparin": [],
      "zinc": [{"description": "zinc's record", "description": 4}]}}, "zinc": {}})");
    // Two rules at once: the last listing of ibuprofen counts, and in it the last of its two
    // severities.
    QCOMPARE(pairs->find("aspirin", "ibuprofen")->severity, QStringLiteral("Monitor"));
    // The last listing is empty, and it wins over the earlier one that had a record.
    QVERIFY(!pairs->find("aspirin", "heparin"));
    QCOMPARE(pairs->find("aspirin", "zinc")->description, QStringLiteral("No description available"));
    QVERIFY(!pairs->find("zinc", "aspirin"));
    // Ibuprofen appears only as a second drug. It has a place in the shared name table, but that
    // alone doesn't make it an entry.
    QVERIFY(!pairs->contains("ibuprofen"));
}

// Two names whose hashes share their high half meet at one place of the name table, where only their
// bytes tell them apart: each keeps its own entry and its own pairs, whichever of them comes first.
void TestInteractions::databaseTellsApartNamesThatHashAlike() {
    // The precondition of this test. Should the hash function change, this line fails, and two
    // other names that collide have to be found; without it the rest would go on passing without
    // testing a collision.
    QCOMPARE(textmatch::Interner::hashOf("drug47760") >> 32, textmatch::Interner::hashOf("drug56549") >> 32);
    const InteractionDatabasePtr db = _parseJsonInBackground(R"({
  "drug47760": {"detailed_interactions": {"drug56549": [{"severity": "Minor"}], "zinc": [{}]}},
  "zinc": {"detailed_interactions": {"drug56549": [{"severity": "Serious"}]}},
  "drug56549": {"detailed_interactions": {"drug47760": [{"severity": "Monitor"}], "drug56549": []}},
  "iron": {"detailed_interactions": {"drug47760": [{"description": "iron's"}]}}
})");
    QCOMPARE(db->names(), (QStringList{"drug47760", "zinc", "drug56549", "iron"}));
    QCOMPARE(db->find("drug47760", "drug56549")->severity, QStringLiteral("Minor"));
    QCOMPARE(db->find("drug56549", "drug47760")->severity, QStringLiteral("Monitor"));
    QCOMPARE(db->find("zinc", "drug56549")->severity, QStringLiteral("Serious"));
    QCOMPARE(db->find("iron", "drug47760")->description, QStringLiteral("iron's"));
    // Zinc lists only drug56549. An answer here would mean that its twin in the hash had been
    // taken for it.
    QVERIFY(!db->find("zinc", "drug47760"));
    QVERIFY(!db->find("iron", "drug56549"));
    // The one self-listing in the text has an empty list, so it gives no pair; the other name has
    // no self-listing at all.
    QVERIFY(!db->find("drug56549", "drug56549"));
    QVERIFY(!db->find("drug47760", "drug47760"));
}

namespace {

// A database text of many entries in every shape the reader meets: names with capitals, blanks,
// escapes and non-ASCII letters; entries listed twice, without pairs or not objects; second drugs
// listed twice, without a usable record, or never an entry; records with fields repeated, missing or of
// another kind; blanks between tokens or none. Larger than one run of the reader.
struct GeneratedInteractions {
    QByteArray text;
    QStringList names; // entry names and second-only names, as written
};

GeneratedInteractions generatedInteractions(unsigned seed, int entries) {
    // A seeded engine used directly, so a seed that fails can be run again in the same build and
    // gives the same text.
    std::mt19937 rng(seed);
    const auto percent = [&] {
        return int(rng() % 100);
    };
    const char* parts[] = {"war", "far",  "in", "AS",  "pi", "rin", "pred",
                           "ni",  "sone", "é",  "أسـ", "İ",  "ol",  "ox"};
    GeneratedInteractions g;
    // More names than entries: with 700 entries there are 875 names, and the last 175 can occur
    // only as second drugs.
    while (g.names.size() < entries + entries / 4) {
        QString name;
        for (int k = 0, n = 2 + int(rng() % 4); k < n; ++k)
            name += QString::fromUtf8(parts[rng() % std::size(parts)]);
        if (percent() < 15)
            name += percent() < 50 ? QStringLiteral(" sodium") : QStringLiteral(" \"forte\"\\x");
        // Names must differ, because the repeated listings are brought in on purpose further down
        // and nowhere else.
        if (!g.names.contains(name))
            g.names.append(name);
    }
    const auto blank = [&] {
        // Three times in ten a run of one to three equal blanks, otherwise nothing, so the reader
        // meets both loose and tight spacing.
        return percent() < 30 ? std::string(1 + rng() % 3, " \n\t"[rng() % 3]) : std::string();
    };
    // A JSON string, some characters written as escapes.
    const auto quoted = [&](const QString& s) {
        std::string out = "\"";
        // Goes through the text one UTF-16 unit at a time. That holds because no name part has a
        // character beyond four hex digits; one that needs two units would be torn apart here.
        for (QChar c : s) {
            if (c == u'"' || c == u'\\')
                out += std::string("\\") + char(c.unicode());
            else if (percent() < 5)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toStdString();
            else
                out += QString(c).toStdString();
        }
        return out + "\"";
    };
    const QString severities[] = {QStringLiteral("Serious"), QStringLiteral("minor"),
                                  QStringLiteral("Monitor é")};
    const auto record = [&] {
        std::string r = "{";
        bool first = true;
        const auto field = [&](const std::string& key, const std::string& value) {
            r += (first ? "" : ",") + blank() + "\"" + key + "\":" + blank() + value;
            first = false;
        };
        // From none to three fields, drawn independently, so a record can be empty or can name its
        // severity twice, in which case the last one counts.
        for (int f = 0, n = int(rng() % 4); f < n; ++f) {
            const int kind = percent();
            if (kind < 40)
                field("severity", percent() < 85 ? quoted(severities[rng() % std::size(severities)]) : "3");
            else if (kind < 85)
                field("description",
                      percent() < 90 ? quoted(QStringLiteral("raises \"levels\"\\ of %1").arg(rng() % 1000))
                                     : "null");
            else
                field("other", "[1,{\"a\":true}]");
        }
        return r + "}";
    };
    // Eight in ten listings are usable. A second record is sometimes added, and it must be
    // ignored. The rest are an empty list, a list of a number and a plain text, none of which is a
    // pair.
    const auto listing = [&] {
        const int kind = percent();
        if (kind < 80)
            return "[" + record() + (percent() < 20 ? "," + record() : std::string()) + "]";
        if (kind < 88)
            return std::string("[]");
        if (kind < 94)
            return std::string("[1]");
        return std::string("\"x\"");
    };
    // Draws from all names, so the same second drug can come up twice, a drug can list itself, and
    // many seconds are never entries.
    const auto pairList = [&] {
        std::string d = "{";
        for (int p = 0, n = int(rng() % 12); p < n; ++p)
            d += (p ? "," : "") + blank() + quoted(g.names[qsizetype(rng() % g.names.size())]) + ":" +
                 blank() + listing();
        return d + "}";
    };
    std::string out = "{";
    for (int e = 0; e < entries; ++e) {
        // Now and then an earlier name again: its last listing counts.
        const QString& name = g.names[e > 10 && percent() < 5 ? qsizetype(rng() % e) : e];
        std::string value;
        // Of a hundred entries about 75 have one list of pairs, 7 have two, 8 carry their pairs
        // under another key, 5 are empty and 5 are no object at all.
        const int kind = percent();
        if (kind < 75)
            value = "{\"detailed_interactions\":" + blank() + pairList() + "}";
        else if (kind < 82)
            value = "{\"detailed_interactions\":" + pairList() +
                    ",\"x\":1,\"detailed_interactions\":" + pairList() + "}";
        else if (kind < 90)
            value = "{\"other\":" + pairList() + "}";
        else if (kind < 95)
            value = "{}";
        else
            value = percent() < 50 ? "7" : "[{\"detailed_interactions\":{}}]";
        out += (e ? "," : "") + blank() + quoted(name) + blank() + ":" + blank() + value + blank();
    }
    g.text = QByteArray::fromStdString(out + "}");
    return g;
}

// What the document says, read by the rules the database states.
std::optional<InteractionRecord> recordInDocument(const Json& document, const QString& first,
                                                  const QString& second) {
    // Works on the parsed document with plain lookups and shares no code with the index, so that
    // agreement between the two means something.
    const auto entry = document.find(first.toStdString());
    if (entry == document.end() || !entry->is_object())
        return std::nullopt;
    const auto pairs = entry->find("detailed_interactions");
    if (pairs == entry->end() || !pairs->is_object())
        return std::nullopt;
    const auto listing = pairs->find(second.toStdString());
    if (listing == pairs->end() || !listing->is_array() || listing->empty() || !listing->front().is_object())
        return std::nullopt;
    // Only the first record of a listing is read, whatever follows it.
    const Json& r = listing->front();
    // A field that is missing and a field of another kind are treated alike: both give the stock
    // text.
    const auto text = [&](const char* key, const char* none) {
        const auto it = r.find(key);
        return it != r.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                : QString::fromUtf8(none);
    };
    return InteractionRecord{text("severity", "unknown"), text("description", "No description available")};
}

} // namespace

// The index answers every question as the document does, on generated data of every shape.
void TestInteractions::databaseAnswersAsTheDocument() {
    // Three fixed seeds give three different texts, so a case that one of them happens to miss has
    // further chances.
    for (const unsigned seed : {1u, 2u, 3u}) {
        const GeneratedInteractions g = generatedInteractions(seed, 700);
        // More than 196608 bytes. If the generator were cut down below this, entries crossing from
        // one run of the reader to the next might no longer occur.
        QVERIFY(g.text.size() > 3 * 64 * 1024);
        const Json document = json::parse(g.text);
        const InteractionDatabasePtr db = _parseJsonInBackground(g.text);
        QStringList entries;
        // The expected names and their order come from the general JSON parser, which already
        // handles repeated keys.
        for (auto it = document.begin(); it != document.end(); ++it)
            entries.append(QString::fromStdString(it.key()));
        QCOMPARE(db->names(), entries);
        // The same text read from a file keeps the file's memory for its records.
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("drug_interactions.json")));
        // Comparing the size catches a short write, which would otherwise look like a fault of the
        // reader.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(g.text) == g.text.size());
        file.close();
        // Declared after the temporary directory and therefore destroyed before it, which matters
        // because this database goes on using the file's memory.
        const InteractionDatabasePtr fromFile = readInteractionDatabase(file.fileName()).value();
        QCOMPARE(fromFile->names(), entries);
        int found = 0;
        // Every name against every name, 765625 questions for each seed. Most have no pair, and
        // the index has to say so as surely as it finds the others.
        for (const QString& first : g.names) {
            QCOMPARE(db->contains(first), entries.contains(first));
            for (const QString& second : g.names) {
                const auto expected = recordInDocument(document, first, second);
                const auto actual = db->find(first, second);
                QCOMPARE(actual.has_value(), expected.has_value());
                if (expected) {
                    QCOMPARE(actual->severity, expected->severity);
                    QCOMPARE(actual->description, expected->description);
                    const auto read = fromFile->find(first, second);
                    QVERIFY(read);
                    QCOMPARE(read->description, expected->description);
                    ++found;
                }
            }
        }
        // Without this the loops could pass on a text that holds hardly any pairs.
        QVERIFY(found > 1000);

        // Mixed queries for the search: empty, in capitals, with a blank, with quotes and a
        // backslash, and with letters whose lower-case form is longer than one character.
        for (const QString& query :
             {QString(), QStringLiteral("AS"), QStringLiteral("í"), QStringLiteral("i̇"),
              QStringLiteral("in s"), QStringLiteral("\"FORTE\"\\"), QStringLiteral("أ")}) {
            QStringList containing;
            for (const QString& name : entries)
                if (name.toLower().contains(query.toLower()))
                    containing.append(name);
            QCOMPARE(db->namesContaining(query), containing);
        }
        // Every name's score as a profile of its own gives it.
        for (const QString& text :
             {QStringLiteral("warfarin"), QStringLiteral("PREDNI sone"), QStringLiteral("أسـol"),
              QStringLiteral("x"), g.names.last() + QStringLiteral("e")}) {
            // Scores each entry one by one with a profile of its own, the slow and plain way, to
            // have something to hold the database's ranking against.
            const BigramProfile query(text);
            std::vector<std::pair<DiceScore, int>> scores;
            for (int i = 0; i < int(entries.size()); ++i)
                scores.push_back({diceScore(query, BigramProfile(entries[i])), i});
            // Compares the fractions by cross-multiplying in 64 bits, so no rounding can reorder
            // them: 9 of 20 beats 1 of 8 because 72 is more than 20. The sort is stable, which
            // leaves equal scores in document order.
            std::stable_sort(scores.begin(), scores.end(), [](const auto& a, const auto& b) {
                return std::int64_t(a.first.common) * b.first.total >
                       std::int64_t(b.first.common) * a.first.total;
            });
            QStringList best;
            for (size_t i = 0; i < 10; ++i)
                best.append(entries[scores[i].second]);
            QCOMPARE(db->mostSimilar(text, 10), best);
            // The best match is the first of the ranking, but only if its score is above three
            // fifths; otherwise there is none.
            QCOMPARE(db->bestMatch(text),
                     scores[0].first.exceeds(3, 5) ? std::optional(best[0]) : std::nullopt);
        }
    }
}

// Every text is refused with the parser's own words, or read as the parser reads it.
void TestInteractions::databaseVerdictsAreTheParsers_data() {
    QTest::addColumn<QByteArray>("text");
    // One good entry reused by many rows, so that each text goes wrong, if at all, only in what
    // its row adds.
    const QByteArray entry = R"("warfarin": {"detailed_interactions": {"aspirin": [{"severity": "minor"}]}})";
    QTest::newRow("cut short") << "{" + entry;
    QTest::newRow("stray comma") << "{" + entry + ",}";
    QTest::newRow("leading comma") << "{," + entry + "}";
    QTest::newRow("two commas") << "{" + entry + ",," + entry + "}";
    QTest::newRow("no comma") << "{" + entry + " " + entry + "}";
    QTest::newRow("closed as a list") << "{" + entry + "]";
    QTest::newRow("after the end") << "{" + entry + "} x";
    QTest::newRow("mismatched inside") << QByteArray(R"({"a": {"detailed_interactions": [}, "b": {]})");
    QTest::newRow("bad escape") << QByteArray(R"({"a\q": {}})");
    QTest::newRow("bad UTF-8") << QByteArray("{\"a\xff\": {}}");
    QTest::newRow("control character") << QByteArray("{\"a\x01\": {}}");
    // With the object around them these are 301 levels, and 255 in the next row. The two rows lie
    // on either side of the parser's limit for nesting.
    QTest::newRow("too deep") << "{\"a\": " + QByteArray(300, '[') + QByteArray(300, ']') + "}";
    QTest::newRow("deep enough") << "{\"a\": " + QByteArray(254, '[') + QByteArray(254, ']') + "}";
    QTest::newRow("byte-order mark") << "\xef\xbb\xbf{" + entry + "}";
    // The zero byte is added as an array of length one, because a string literal would end there.
    // A reader that took the text for a C string would never see what follows.
    QTest::newRow("zero byte after the end") << "{" + entry + "}" + QByteArray(1, '\0') + "junk";
    QTest::newRow("large integer") << "{" + entry + ", \"b\": 123456789012345678901234567890}";
    QTest::newRow("empty object") << QByteArray(" { } ");
    QTest::newRow("blanks") << QByteArray(" \n ");
}

void TestInteractions::databaseVerdictsAreTheParsers() {
    QFETCH(QByteArray, text);
    // The parser's verdict is taken first and kept as text. An empty text stands for a document
    // that was read.
    QString parserSays;
    QStringList names;
    try {
        const Json document = json::parse(text);
        // The parser itself accepts a list or a number at the top, so the database's extra demand
        // is added here in the words the database uses.
        if (!document.is_object())
            throw JsonError(QStringLiteral("the interaction data is not a JSON object"));
        for (auto it = document.begin(); it != document.end(); ++it)
            names.append(QString::fromStdString(it.key()));
    } catch (const JsonError& e) {
        parserSays = e.message();
    }
    QString databaseSays;
    try {
        const InteractionDatabasePtr db = _parseJsonInBackground(text);
        QCOMPARE(db->names(), names);
        if (names.contains("warfarin"))
            QCOMPARE(db->find("warfarin", "aspirin")->severity, QStringLiteral("minor"));
    } catch (const JsonError& e) {
        databaseSays = e.message();
    }
    // Also catches the case where only one side refuses: its message then stands against an empty
    // text.
    QCOMPARE(databaseSays, parserSays);

    // Read from a file, the same verdict or the same database.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("drug_interactions.json")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    file.close();
    const Result<InteractionDatabasePtr> read = readInteractionDatabase(file.fileName());
    // The file route returns the error instead of throwing it, but the words must be the same.
    QCOMPARE(read ? QString() : read.error(), parserSays);
    if (read) {
        QCOMPARE(read.value()->names(), names);
        if (names.contains("warfarin"))
            QCOMPARE(read.value()->find("warfarin", "aspirin")->severity, QStringLiteral("minor"));
    }
}

void TestInteractions::pairingOrder_data() {
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<QStringList>("results");
    // The card names the drug under which the record is filed first. Prednisone was selected
    // first, yet it lists no warfarin, so warfarin's record is used and warfarin leads.
    QTest::newRow("filed under the first only, selected in reverse")
        << QStringList{"prednisone", "warfarin"} << QStringList{"warfarin | prednisone | Monitor"};
    // Both drugs list the other. The one selected earlier is asked first, and its small "serious"
    // shows whose record was taken.
    QTest::newRow("filed under both: the earlier drug's record")
        << QStringList{"aspirin", "warfarin"} << QStringList{"aspirin | warfarin | serious"};
    QTest::newRow("filed under both, other order")
        << QStringList{"warfarin", "aspirin"} << QStringList{"warfarin | aspirin | Serious"};
    // The pairs come as first with second, first with third, second with third. Warfarin has no
    // record for ibuprofen, so the middle card is ibuprofen's, and its severity of 3 reads as
    // "unknown".
    QTest::newRow("three drugs, pairs in selection order")
        << QStringList{"warfarin", "aspirin", "ibuprofen"}
        << QStringList{"warfarin | aspirin | Serious", "ibuprofen | warfarin | unknown",
                       "aspirin | ibuprofen | Monitor"};
    QTest::newRow("one entry") << QStringList{"warfarin"} << QStringList{};
}

void TestInteractions::pairingOrder() {
    QFETCH(QStringList, selection);
    QFETCH(QStringList, results);
    // Each name becomes an entry of its own, that is a product with one ingredient. Names in the
    // same entry would never be paired with each other.
    QList<QStringList> entries;
    for (const QString& s : selection)
        entries.append(QStringList{s});
    QCOMPARE(pairs(pairInteractions(entries, *fixtureDatabase())), results);
}

void TestInteractions::similarNames() {
    const InteractionDatabasePtr db = fixtureDatabase();
    // The match is made at 0.9, well above the limit; nothing in the fixture comes near enough to
    // caffeine two lines below.
    QCOMPARE(db->bestMatch("prednisolone"), std::optional<QString>("prednisone"));
    QCOMPARE(db->bestMatch("Warfarine"), std::optional<QString>("warfarin"));
    QCOMPARE(db->bestMatch("caffeine"), std::nullopt);
    QCOMPARE(db->mostSimilar("prednisolone", 2).first(), QStringLiteral("prednisone"));
    // A single letter shares no bigram with any name, but the list is still filled with as many
    // names as asked for, up to all there are.
    QCOMPARE(db->mostSimilar("x", 3).size(), 3);
    QCOMPARE(db->mostSimilar("x", 20).size(), db->names().size());

    // Equal best scores: the name that comes first in the document.
    const InteractionDatabasePtr ties = _parseJsonInBackground(R"({"abcx": {}, "abcy": {}, "abcdxy": {}})");
    // "abc" has two bigrams and shares both with "abcx" and "abcy": 2 × 2 / 5 = 0.8 for each.
    // "abcdxy" comes last with 2 × 2 / 7, about 0.57.
    QCOMPARE(ties->bestMatch("abc"), std::optional<QString>("abcx"));
    QCOMPARE(ties->mostSimilar("abc", 3), (QStringList{"abcx", "abcy", "abcdxy"}));
    // Exactly 0.6 is no match.
    QCOMPARE(_parseJsonInBackground(R"({"abcdxy": {}})")->bestMatch("abcdef"), std::nullopt);
}

void TestInteractions::bigramIndexScoresAsEveryName() {
    // The index answers as scoring every name does (the database's own full scan): the same best match,
    // the same ten names in the same order, equal scores in document order; also for repeated bigrams,
    // texts under two characters and names sharing no bigram with the text.
    QStringList names = generatedInteractions(2, 700).names;
    // Short and repetitive names for the corners: no bigram at all, the same bigram several times,
    // and two names that differ only in case or in a blank.
    names +=
        QStringList{"a", "A", "aa", "aaaa", "abab", "ab ab", "x", "prednisone", "prednisolone", "أسـol", "i̇"};
    QByteArray text = "{";
    // Each name is written through the JSON library, because some of the generated ones hold
    // quotes and backslashes.
    for (const QString& name : names)
        text += (text.size() > 1 ? ", " : "") + QByteArray::fromStdString(Json(name.toStdString()).dump()) +
                ": {}";
    const InteractionDatabasePtr db = _parseJsonInBackground(text + "}");
    // Also proves that no added name repeats a generated one. The database would merge the two,
    // and its order would no longer be that of the list the index is built from.
    QCOMPARE(db->names(), names);
    const NameBigramIndex index(names);
    QStringList queries{"",     "a",   "x y", "aa", "aaa", "abab ab", "prednisolne", "PREDNI sone",
                        "zzzz", "أسـ", "i̇"};
    // Takes every 37th name, 24 of the 886, and puts an e into its middle, which gives realistic
    // slips close to a name that exists.
    for (int i = 0; i < int(names.size()); i += 37) {
        QString misspelt = names.at(i);
        queries.append(misspelt.insert(misspelt.size() / 2, QLatin1Char('e')));
    }
    for (const QString& query : queries) {
        QCOMPARE(index.mostSimilar(query, 10), db->mostSimilar(query, 10));
        QCOMPARE(index.bestMatch(query), db->bestMatch(query));
    }
    // Asks for five more names than there are, so the answer has to contain all of them, including
    // those that score zero, in document order.
    QCOMPARE(index.mostSimilar("a", int(names.size()) + 5), db->mostSimilar("a", int(names.size()) + 5));
    // An index made without names has to answer quietly: no best match and an empty list.
    QCOMPARE(NameBigramIndex().bestMatch("warfarin"), std::nullopt);
    QVERIFY(NameBigramIndex().mostSimilar("warfarin", 10).isEmpty());
}

// Follows one similarity match through everything that shows it: the selection, the memory, the
// card, the chip and the review.
void TestInteractions::autoMatchShowsWhatWasTyped() {
    InteractionMemory memory;
    Page page(memory, {"Prednisolone 5mg", "Warfarin"});
    QCOMPARE(page.checker.checkInteractions(), InteractionChecker::CheckOutcome::Checked);
    // Prednisone takes the place of prednisolone in the selection, in the same position.
    QCOMPARE(drugs(page.checker), (QStringList{"prednisone", "warfarin"}));
    QCOMPARE(memory.finalizedMatches.value("prednisolone"), QStringLiteral("prednisone"));
    QCOMPARE(pairs(page.checker.interactionResults()), QStringList{"warfarin | prednisone | Monitor"});
    // Neither the chip nor the card passes prednisone off as what was typed.
    QCOMPARE(page.checker.chipLabel("prednisone"), QStringLiteral("prednisolone → prednisone"));
    QCOMPARE(page.checker.displayName("prednisone"), QStringLiteral("prednisolone → prednisone"));
    QCOMPARE(page.checker.originalName("prednisone"), QStringLiteral("prednisolone"));
    QCOMPARE(page.checker.displayName("warfarin"), QStringLiteral("warfarin"));
    // Nothing is unresolved, but the automatic match can be reviewed.
    QVERIFY(!page.checker.showsUnresolvedButton());
    QVERIFY(page.checker.showsReviewButton());
    // The review is searched by what was typed, ignoring case, and lists that text and not the
    // database name.
    QCOMPARE(page.checker.reviewKeys("PRED"), QStringList{"prednisolone"});

    // A second check keeps saying so.
    page.checker.checkInteractions();
    QCOMPARE(page.checker.chipLabel("prednisone"), QStringLiteral("prednisolone → prednisone"));

    // A later page takes the match from memory, without scoring.
    memory.finalizedMatches.insert("prednisolone", "aspirin");
    // The memory now says aspirin, which similarity would not choose for prednisolone, so the
    // selection below can only come from the memory.
    Page later(memory, {"prednisolone", "warfarin"});
    later.checker.checkInteractions();
    QCOMPARE(drugs(later.checker), (QStringList{"aspirin", "warfarin"}));
    QCOMPARE(later.checker.displayName("aspirin"), QStringLiteral("prednisolone → aspirin"));
}

void TestInteractions::scoreOfExactlyPointSixStaysUnresolved() {
    InteractionMemory memory;
    InteractionChecker checker({"abcdef", "warfarin", "aspirin"}, memory);
    // "abcdef" and "abcdxy" share three of five bigrams each, exactly 0.6, the same pair as in the
    // threshold test above.
    checker.setDatabase(_parseJsonInBackground(R"({"abcdxy": {}, "warfarin": {}, "aspirin": {}})"));
    checker.checkInteractions();
    // An unresolved name leaves the selection and moves to the unresolved list, where the user can
    // still choose something for it.
    QCOMPARE(drugs(checker), (QStringList{"warfarin", "aspirin"}));
    QCOMPARE(checker.unresolvedComponents(), QStringList{"abcdef"});
    QVERIFY(checker.showsUnresolvedButton());
    QVERIFY(checker.showsReviewButton());
    QVERIFY(memory.finalizedMatches.isEmpty());
}

void TestInteractions::checkWithoutDatabaseChangesNothing() {
    InteractionMemory memory;
    // "zzz" is there to betray a check that ran anyway: it would turn up among the unresolved
    // names.
    InteractionChecker checker({"warfarin", "aspirin", "zzz"}, memory);
    const QStringList before = drugs(checker);
    // Without a word about loading the checker already answers as if the load were under way. Only
    // setLoadFailed() changes the answer.
    QCOMPARE(checker.checkInteractions(), InteractionChecker::CheckOutcome::DatabaseLoading);
    checker.setLoading();
    QCOMPARE(checker.checkInteractions(), InteractionChecker::CheckOutcome::DatabaseLoading);
    checker.setLoadFailed();
    QCOMPARE(checker.checkInteractions(), InteractionChecker::CheckOutcome::DatabaseFailed);
    QCOMPARE(drugs(checker), before);
    QVERIFY(checker.unresolvedComponents().isEmpty());
    QVERIFY(memory.finalizedMatches.isEmpty());
}

void TestInteractions::keptSeverityFilterNeverHidesNewResults() {
    InteractionMemory memory;
    // A filter left over from an earlier page, with one severity these drugs will not produce and
    // one they will.
    memory.selectedSeverities = {"contraindicated", "Monitor"};
    Page page(memory, {"warfarin", "aspirin", "prednisone"});
    page.checker.checkInteractions();
    // Results: Serious (warfarin/aspirin), Monitor (warfarin/prednisone). The absent severity goes; the
    // present one still filters.
    QCOMPARE(memory.selectedSeverities, QSet<QString>{"Monitor"});
    QCOMPARE(pairs(page.checker.shownResults()), QStringList{"warfarin | prednisone | Monitor"});
    // The counts cover all results and not just those the filter shows, so Serious is counted
    // although its card is hidden.
    QCOMPARE(page.checker.countInteractionsBySeverity(),
             (QList<std::pair<QString, int>>{{"Serious", 1}, {"Monitor", 1}}));

    // None of the results is Minor. The filter is emptied, and an empty filter means that
    // everything is shown.
    memory.selectedSeverities = {"Minor"};
    page.checker.checkInteractions();
    QVERIFY(page.checker.allSeveritiesShown());
    QCOMPARE(page.checker.shownResults().size(), 2);

    // Two letter cases are two severities.
    page.checker.toggleSeverity("serious");
    QVERIFY(page.checker.severitySelected("serious"));
    // The results say "Serious" with a capital, so choosing "serious" by hand shows none of them.
    // The adjustment to the results happens in a check, not when a severity is toggled.
    QVERIFY(page.checker.shownResults().isEmpty());
    page.checker.showAllSeverities();
    QCOMPARE(page.checker.shownResults().size(), 2);
}

void TestInteractions::removingDrugRemovesItsResults() {
    InteractionMemory memory;
    Page page(memory, {"warfarin", "aspirin", "ibuprofen"});
    page.checker.checkInteractions();
    // Three cards, because ibuprofen's record for warfarin counts as well, though its severity
    // isn't a text.
    QCOMPARE(page.checker.interactionResults().size(), 3);
    // Removing a drug takes out the two cards that name it and keeps the third, without a new
    // check.
    page.checker.removeDrug("warfarin");
    QCOMPARE(drugs(page.checker), (QStringList{"aspirin", "ibuprofen"}));
    QCOMPARE(pairs(page.checker.interactionResults()), QStringList{"aspirin | ibuprofen | Monitor"});
    // A name added after the check has no results to lose; removing the last partner empties them.
    page.checker.addDrug("metformin");
    page.checker.removeDrug("metformin");
    QCOMPARE(page.checker.interactionResults().size(), 1);
    page.checker.removeDrug("aspirin");
    QVERIFY(page.checker.interactionResults().isEmpty());
    // The return value tells whether there was anything to clear: ibuprofen was still selected,
    // and afterwards nothing is.
    QVERIFY(page.checker.clearAllDrugs());
    QVERIFY(!page.checker.clearAllDrugs());
}

// An earlier verdict of "unresolved" must not stick to a text. Once the user picks the name from
// the list, it is a drug like any other.
void TestInteractions::pickedDrugSurvivesEarlierUnresolvedText() {
    InteractionMemory memory;
    InteractionChecker checker({"qqqq", "warfarin"}, memory);
    checker.setDatabase(_parseJsonInBackground(R"({"warfarin": {}})"));
    checker.checkInteractions();
    QCOMPARE(checker.unresolvedComponents(), QStringList{"qqqq"});
    // The same page later holds a database that knows the name, and the user picks it.
    checker.setDatabase(_parseJsonInBackground(R"({"warfarin": {}, "qqqq": {}})"));
    // Accepted although the same text was unresolved a moment ago. Only the current selection
    // decides whether a name is already there.
    QCOMPARE(checker.addDrug("qqqq"), InteractionChecker::AddOutcome::Added);
    QCOMPARE(checker.addDrug("qqqq"), InteractionChecker::AddOutcome::AlreadySelected);
    checker.checkInteractions();
    QCOMPARE(drugs(checker), (QStringList{"warfarin", "qqqq"}));
}

void TestInteractions::combinationCheckedThroughComponents() {
    InteractionMemory memory;
    Page page(memory, {"Amoxicillin 875mg + Clavulanic Acid 125mg", "Warfarin 5mg"});
    page.checker.checkInteractions();
    // The product was split when the page opened, and only its clavulanic acid has a record with
    // warfarin. The fixture knows nothing between amoxicillin and warfarin.
    QCOMPARE(pairs(page.checker.interactionResults()), QStringList{"warfarin | clavulanic acid | Monitor"});

    // An entry that still holds several components pairs through each of them.
    const QList<QStringList> entries{{"amoxicillin", "clavulanic acid"}, {"warfarin"}, {"methotrexate"}};
    // The first entry meets warfarin through its second component and methotrexate through its
    // first. The last record has no severity, hence "unknown".
    QCOMPARE(pairs(pairInteractions(entries, *fixtureDatabase())),
             (QStringList{"warfarin | clavulanic acid | Monitor", "amoxicillin | methotrexate | unknown"}));
}

void TestInteractions::matchDialogs() {
    InteractionMemory memory;
    Page page(memory, {"qqqq", "warfarin", "prednisolone"});
    page.checker.checkInteractions();
    // Prednisolone is not in this list because it was matched automatically; only what has no
    // match is left for the user.
    QCOMPARE(page.checker.unresolvedComponents(), QStringList{"qqqq"});

    // The unresolved dialog's choice is appended, also when already selected; the next check merges.
    page.checker.chooseForUnresolved("qqqq", "warfarin");
    QVERIFY(page.checker.unresolvedComponents().isEmpty());
    // Warfarin stands here twice until the next check, which merges the repeat.
    QCOMPARE(drugs(page.checker), (QStringList{"warfarin", "prednisone", "warfarin"}));
    page.checker.checkInteractions();
    QCOMPARE(drugs(page.checker), (QStringList{"warfarin", "prednisone"}));
    QCOMPARE(page.checker.reviewKeys(""), (QStringList{"prednisolone", "qqqq"}));

    // Changing a match adds the new name, shown as standing for the component.
    page.checker.changeMatch("prednisolone", "aspirin");
    // The new name is appended. Prednisone, the earlier match, stays in the selection, and from
    // now on only aspirin is labelled as standing for prednisolone.
    QCOMPARE(drugs(page.checker), (QStringList{"warfarin", "prednisone", "aspirin"}));
    QCOMPARE(page.checker.chipLabel("aspirin"), QStringLiteral("prednisolone → aspirin"));

    // Deleting a match forgets it and takes the matched name and its results out.
    page.checker.checkInteractions();
    QVERIFY(pairs(page.checker.interactionResults()).contains("warfarin | aspirin | Serious"));
    page.checker.deleteMatch("prednisolone");
    // The deletion follows the current match, so aspirin leaves together with its card while
    // prednisone remains.
    QVERIFY(!memory.finalizedMatches.contains("prednisolone"));
    QCOMPARE(drugs(page.checker), (QStringList{"warfarin", "prednisone"}));
    QVERIFY(!pairs(page.checker.interactionResults()).contains("warfarin | aspirin | Serious"));

    // The suggestions don't depend on the memory: after its match was deleted, prednisolone is
    // still offered its nearest name.
    QCOMPARE(page.checker.findSimilarDrugs("prednisolone").first(), QStringLiteral("prednisone"));
}

void TestInteractions::tooFewDrugs() {
    InteractionMemory memory;
    Page page(memory, {"warfarin", "aspirin"});
    page.checker.checkInteractions();
    QCOMPARE(page.checker.interactionResults().size(), 1);
    page.checker.removeDrug("aspirin");
    // One drug can't interact with anything, so the check stops with an outcome of its own, and no
    // result is left on the page.
    QCOMPARE(page.checker.checkInteractions(), InteractionChecker::CheckOutcome::TooFewDrugs);
    QVERIFY(page.checker.interactionResults().isEmpty());
    // Two names that clean up into one give no pair and no error.
    Page same(memory, {"paracetamol", "acetaminophen"});
    // Two entries were selected, which is enough for a check to run. That they turn out to be the
    // same drug is found only during the clean-up.
    QCOMPARE(same.checker.checkInteractions(), InteractionChecker::CheckOutcome::Checked);
    QCOMPARE(drugs(same.checker), QStringList{"acetaminophen"});
}

void TestInteractions::realProductTexts_data() {
    // Ingredient texts as real products write them, over the shipped data: the chips the page opens
    // with, the selection and unresolved list a check leaves, and the interactions it finds.
    QTest::addColumn<QStringList>("handedOver");
    QTest::addColumn<QStringList>("chips");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QStringList>("unresolved");
    QTest::addColumn<QStringList>("results");
    QTest::newRow("a vaccine's letter is no vitamin")
        << QStringList{"Hepatitis A vaccine", "Isotretinoin 20mg"}
        << QStringList{"hepatitis a vaccine", "isotretinoin"} << QStringList{"isotretinoin"}
        << QStringList{"hepatitis a vaccine"} << QStringList{};
    QTest::newRow("nor is vitamin e's letter")
        << QStringList{"Hepatitis E Vaccine", "Warfarin Sodium 5mg"}
        << QStringList{"hepatitis e vaccine", "warfarin sodium"} << QStringList{"warfarin"}
        << QStringList{"hepatitis e vaccine"} << QStringList{};
    // The word "vitamin" carries over to the letters listed after it, so D and E become vitamins
    // and are not dropped as lone letters.
    QTest::newRow("letters listed as ingredients are vitamins")
        << QStringList{"Vitamin A, D, E", "Warfarin"}
        << QStringList{"vitamin a", "vitamin d", "vitamin e", "warfarin"}
        << QStringList{"vitamin a", "vitamin d", "vitamin e", "warfarin"} << QStringList{}
        << QStringList{"vitamin e | warfarin | monitor"};
    // The potassium belongs to the losartan tablet. Read as a drug of its own it could raise a
    // card with spironolactone that the product doesn't warrant.
    QTest::newRow("salt of one tablet")
        << QStringList{"Losartan Potassium 50mg", "Spironolactone 25mg"}
        << QStringList{"losartan potassium", "spironolactone"} << QStringList{"losartan", "spironolactone"}
        << QStringList{} << QStringList{"losartan | spironolactone | serious"};
    // By similarity alone hydrochloride would pass for hydrochlorothiazide: they share 11 of 12
    // and 18 bigrams, 22 / 30 or about 0.73. Salt words therefore never reach that matching.
    QTest::newRow("hydrochloride is no hydrochlorothiazide")
        << QStringList{"Metformin Hydrochloride 850mg", "Cholecalciferol 1000 IU"}
        << QStringList{"metformin hydrochloride", "vitamin d3"} << QStringList{"metformin", "vitamin d3"}
        << QStringList{} << QStringList{};
    // Loperamide and metoclopramide share 7 of 9 and 13 bigrams, 14 / 22 or about 0.64, which is
    // over the limit too. The drug has to be taken by its own name.
    QTest::newRow("nor metoclopramide")
        << QStringList{"LOPERAMIDE HYDROCHLORIDE", "Paracetamol 500mg"}
        << QStringList{"loperamide hydrochloride", "paracetamol"}
        << QStringList{"loperamide", "acetaminophen"} << QStringList{} << QStringList{};
    QTest::newRow("a whole salt still matches")
        << QStringList{"Potassium Chloride 600mg", "Spironolactone"}
        << QStringList{"potassium chloride", "spironolactone"}
        << QStringList{"potassium chloride", "spironolactone"} << QStringList{}
        << QStringList{"potassium chloride | spironolactone | serious"};
    // The data knows ferrous sulfate as a whole but not the fumarate, so the first stays whole and
    // the second is checked as plain "ferrous".
    QTest::newRow("salts, hydrates and esters")
        << QStringList{"Ferrous Fumarate, Folic acid", "FORMOTEROL FUMARATE DIHYDRATE", "Ferrous Sulfate"}
        << QStringList{"ferrous fumarate", "vitamin b9", "formoterol fumarate dihydrate", "ferrous sulfate"}
        << QStringList{"ferrous", "vitamin b9", "formoterol", "ferrous sulfate"} << QStringList{}
        << QStringList{};
    // The chips keep "insulin glargine" as it was handed over. Only the check shortens it to the
    // database's "insulin".
    QTest::newRow("strengths per volume leave no name behind")
        << QStringList{"Gentamicin 40 mg/ml", "Insulin Glargine 100 unit/ml", "Salbutamol 100 mcg/dose",
                       "Ceftriaxone 1 g/vial"}
        << QStringList{"gentamicin", "insulin glargine", "salbutamol", "ceftriaxone"}
        << QStringList{"gentamicin", "insulin", "salbutamol", "ceftriaxone"} << QStringList{}
        << QStringList{};
    // The misspelt name is close enough to be matched: 10 shared bigrams of 11 and 12, 20 / 23 or
    // about 0.87. "5ml-" leaves nothing behind.
    QTest::newRow("hyphens") << QStringList{"Levohyroxine500mg-", "5ml-", "Calcium Carbonate 500mg"}
                             << QStringList{"levohyroxine", "calcium carbonate"}
                             << QStringList{"levothyroxine", "calcium carbonate"} << QStringList{}
                             << QStringList{"levothyroxine | calcium carbonate | monitor"};
    QTest::newRow("the data sets' name of aspirin")
        << QStringList{"Acetylsalicylic acid", "Warfarin"} << QStringList{"acetylsalicylic acid", "warfarin"}
        << QStringList{"aspirin", "warfarin"} << QStringList{} << QStringList{"aspirin | warfarin | serious"};
    QTest::newRow("a salt named first")
        << QStringList{"SODIUM VALPROATE", "ACETYLSALICYLIC ACID"}
        << QStringList{"sodium valproate", "acetylsalicylic acid"} << QStringList{"valproic acid", "aspirin"}
        << QStringList{} << QStringList{"valproic acid | aspirin | monitor"};
    // One word of the second text is a drug and the other is not. The drug is checked all the
    // same, and only the unknown word is left for the user.
    QTest::newRow("words of an unknown text that are drugs still count")
        << QStringList{"Paracetamol Caffeine", "Zyxoprine Ciprofloxacin"}
        << QStringList{"paracetamol caffeine", "zyxoprine ciprofloxacin"}
        << QStringList{"acetaminophen", "caffeine", "ciprofloxacin"} << QStringList{"zyxoprine"}
        << QStringList{"caffeine | ciprofloxacin | minor"};
    QTest::newRow("form words beside a vitamin leave nothing to match")
        << QStringList{"Vitamin D3 Oily Drops", "Hydrochlorothiazide 25mg"}
        << QStringList{"vitamin d3 oily drops", "hydrochlorothiazide"}
        << QStringList{"vitamin d3", "hydrochlorothiazide"} << QStringList{}
        << QStringList{"vitamin d3 | hydrochlorothiazide | monitor"};
}

void TestInteractions::realProductTexts() {
    QFETCH(QStringList, handedOver);
    QFETCH(QStringList, chips);
    QFETCH(QStringList, checked);
    QFETCH(QStringList, unresolved);
    QFETCH(QStringList, results);
    InteractionMemory memory;
    InteractionChecker checker(handedOver, memory);
    QStringList labels;
    // Taken before the database is set, so these are the chips as the page first shows them,
    // before any renaming.
    for (const QString& entry : checker.drugsToCheck())
        labels.append(vitaminLabel(entry));
    QCOMPARE(labels, chips);
    checker.setDatabase(shippedLookup());
    QCOMPARE(checker.checkInteractions(), InteractionChecker::CheckOutcome::Checked);
    QCOMPARE(drugs(checker), checked);
    QCOMPARE(checker.unresolvedComponents(), unresolved);
    // The cards are compared in order and direction, so these rows also depend on which drug the
    // shipped data files each pair under.
    QCOMPARE(pairs(checker.interactionResults()), results);
    // The cards name what was handed over.
    if (handedOver.contains(QStringLiteral("Acetylsalicylic acid")))
        QCOMPARE(checker.displayName(QStringLiteral("aspirin")), QStringLiteral("acetylsalicylic acid"));
    if (handedOver.contains(QStringLiteral("Losartan Potassium 50mg")))
        QCOMPARE(checker.displayName(QStringLiteral("losartan")), QStringLiteral("losartan potassium"));
}

// Passes the row number instead of the whole record, which would have to be a metatype to serve as
// a column. The tag counts from one and shows the text.
void TestInteractions::corpusTextAlone_data() {
    QTest::addColumn<int>("row");
    const QList<CorpusText>& corpus = ingredientCorpus();
    for (int i = 0; i < int(corpus.size()); ++i)
        QTest::newRow(qPrintable(QString::number(i + 1) + QStringLiteral(": ") + corpus.at(i).text)) << i;
}

void TestInteractions::corpusTextAlone() {
    // Each text alone: exactly its names, exactly its unresolved rests, no card between its own drugs,
    // and a similarity match only where the corpus lists one.
    QFETCH(int, row);
    const CorpusText& t = ingredientCorpus().at(row);
    const CorpusCheck checked = checkCorpusTexts({t.text});
    QCOMPARE(checked.names, corpusNames(t));
    QCOMPARE(checked.unresolved, QSet<QString>(t.unresolved.begin(), t.unresolved.end()));
    // Many of these texts are combinations whose ingredients have records with each other in the
    // data, but one product raises no card by itself.
    QVERIFY(checked.cards.isEmpty());
    QCOMPARE(checked.matched, t.similar);
    if (t.read) {
        QCOMPARE(checked.read, *t.read);
        // Every reading otherwise than written can be reviewed.
        QCOMPARE(checked.reviewable, !t.read->isEmpty() || !t.similar.isEmpty() || !t.unresolved.isEmpty());
    }
}

void TestInteractions::corpusTextPairs() {
    // Every pair of texts, as a page gets them handed over: the names of both and no other, and a card
    // for exactly the listed pairs between a drug of one and another drug of the other (a drug both hold
    // is a piece of each, and pieces of one product never pair).
    const QList<CorpusText>& corpus = ingredientCorpus();
    // At least 300 texts make at least 44850 pairs, so a corpus file that was cut short or not
    // found in full doesn't go unnoticed.
    QVERIFY(corpus.size() >= 300);
    const InteractionDatabase& db = *shippedData();
    // Faults are collected rather than reported one at a time, because one changed rule tends to
    // show in many pairs at once.
    QStringList faults;
    qsizetype pairs = 0;
    qsizetype cards = 0;
    qsizetype similar = 0;
    for (const CorpusText& t : corpus)
        similar += t.similar.size();
    for (qsizetype i = 0; i < corpus.size(); ++i) {
        const CorpusText& a = corpus.at(i);
        const QSet<QString> namesA = corpusNames(a);
        for (qsizetype j = i + 1; j < corpus.size(); ++j) {
            const CorpusText& b = corpus.at(j);
            const QSet<QString> namesB = corpusNames(b);
            const CorpusCheck checked = checkCorpusTexts({a.text, b.text});
            ++pairs;
            QSet<QString> expectedCards;
            for (const QString& x : namesA) {
                for (const QString& y : namesB) {
                    // The pair may be filed under either drug, so both directions are asked. A
                    // drug that both products hold is not paired with itself.
                    if (x != y && (db.find(x, y) || db.find(y, x)))
                        expectedCards.insert(corpusPair(x, y));
                }
            }
            cards += checked.cards.size();
            const QString where = a.text + QStringLiteral(" & ") + b.text + QStringLiteral(": ");
            if (const QSet<QString> all = namesA | namesB; checked.names != all) {
                // What the check found beyond the expected names, and after it what it failed to
                // find. Both go into the message, since a wrong reading often causes one of each.
                const QSet<QString> invented = checked.names - all;
                const QSet<QString> missed = all - checked.names;
                faults.append(where + QStringLiteral("invented ") +
                              QStringList(invented.begin(), invented.end()).join(", ") +
                              QStringLiteral("; missed ") +
                              QStringList(missed.begin(), missed.end()).join(", "));
            }
            if (checked.cards != expectedCards) {
                const QSet<QString> invented = checked.cards - expectedCards;
                const QSet<QString> missed = expectedCards - checked.cards;
                faults.append(where + QStringLiteral("cards invented ") +
                              QStringList(invented.begin(), invented.end()).join(", ") +
                              QStringLiteral("; missed ") +
                              QStringList(missed.begin(), missed.end()).join(", "));
            }
        }
    }
    // Each number is converted to qlonglong because the format asks for that type, while the size
    // types differ between platforms.
    qInfo("%lld texts, %lld pairs checked, %lld cards, %lld similarity matches listed apart, %lld faults; "
          "the vocabulary knows %lld names, %lld of them drugs the data lacks",
          qlonglong(corpus.size()), qlonglong(pairs), qlonglong(cards), qlonglong(similar),
          qlonglong(faults.size()), qlonglong(shippedLookup().vocabulary->size()),
          qlonglong(shippedLookup().vocabulary->unlistedSize()));
    // Shows the first twenty faults only; the line above has the full number.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(QLatin1Char('\n'))));
}

void TestInteractions::reviewListsReadings() {
    // A text read otherwise than as a database name is written is an automatic match: the review lists
    // what it said, what it was read as and how.
    InteractionMemory memory;
    InteractionChecker checker({"INH 300 mg", "Aminophylline 225 mg", "Ciprofloxacin 500 mg"}, memory);
    checker.setDatabase(shippedLookup());
    checker.checkInteractions();
    QCOMPARE(drugs(checker), (QStringList{"isoniazid", "theophylline", "ciprofloxacin"}));
    // The card stands under theophylline, although the product named only aminophylline. That is
    // why the reading has to be open to review.
    QCOMPARE(pairs(checker.interactionResults()), QStringList{"theophylline | ciprofloxacin | serious"});
    QVERIFY(checker.unresolvedComponents().isEmpty());
    QVERIFY(checker.showsReviewButton());
    QCOMPARE(checker.reviewKeys(""), (QStringList{"inh", "aminophylline"}));
    QCOMPARE(checker.reviewKeys("AMINO"), QStringList{"aminophylline"});
    QCOMPARE(checker.matchOf("inh"), QStringLiteral("isoniazid"));
    QCOMPARE(checker.readingOf("inh"), QStringLiteral("abbreviation"));
    QCOMPARE(checker.matchOf("aminophylline"), QStringLiteral("theophylline"));
    // The kind of reading is told apart, an abbreviation here from another name there, so the
    // review can say how the name was reached.
    QCOMPARE(checker.readingOf("aminophylline"), QStringLiteral("other name"));

    // Deleting a reading takes its drug and its cards out.
    checker.deleteMatch("inh");
    QCOMPARE(drugs(checker), (QStringList{"theophylline", "ciprofloxacin"}));
    QCOMPARE(checker.reviewKeys(""), QStringList{"aminophylline"});
    // Changing one puts the user's match in its place, also in a later check of the same text.
    checker.changeMatch("aminophylline", "caffeine");
    // The drug the reading had brought in leaves, and the user's choice is appended at the end.
    QCOMPARE(drugs(checker), (QStringList{"ciprofloxacin", "caffeine"}));
    QCOMPARE(checker.matchOf("aminophylline"), QStringLiteral("caffeine"));
    // What the user chose is no reading any more, so there is no kind to show for it.
    QVERIFY(checker.readingOf("aminophylline").isEmpty());
    // Shares the memory with the first checker. The user's caffeine is therefore used again in
    // place of the built-in reading as theophylline.
    InteractionChecker later({"Aminophylline 225 mg", "Ciprofloxacin"}, memory);
    later.setDatabase(shippedLookup());
    later.checkInteractions();
    QCOMPARE(drugs(later), (QStringList{"caffeine", "ciprofloxacin"}));

    // Names read as written, and the paracetamol and vitamin tables, are no reading to review.
    InteractionMemory plain;
    InteractionChecker asWritten({"Paracetamol 500mg", "Cholecalciferol 1000 IU", "Warfarin Sodium 5mg"},
                                 plain);
    asWritten.setDatabase(shippedLookup());
    asWritten.checkInteractions();
    // Dropping a salt or a strength, and the everyday renamings, happen silently; listing them
    // would bury the readings that need a look.
    QVERIFY(plain.readings.isEmpty());
    QVERIFY(!asWritten.showsReviewButton());
}

void TestInteractions::unresolvedNamesNearestDatabaseNames() {
    // A known drug the database lacks (alfentanil, spelt as it sounds) stays unresolved, but names the
    // database names near it, one tap to take one.
    InteractionMemory memory;
    InteractionChecker checker({"Alfentanyl 500 mcg", "Linezolid 600 mg"}, memory);
    checker.setDatabase(shippedLookup());
    checker.checkInteractions();
    // Alfentanil and fentanyl share 5 of 9 and 7 bigrams, 10 / 16 or 0.625, which is over the
    // limit. Because alfentanil is a known drug it isn't replaced on its own, and fentanyl is only
    // suggested.
    QCOMPARE(checker.unresolvedComponents(), QStringList{"alfentanil"});
    QCOMPARE(checker.unresolvedSuggestions("alfentanil"), QStringList{"fentanyl"});
    checker.chooseForUnresolved("alfentanil", "fentanyl");
    checker.checkInteractions();
    // The card appears only after the user's own choice and the check that follows it.
    QCOMPARE(pairs(checker.interactionResults()), QStringList{"linezolid | fentanyl | contraindicated"});
    // A word near nothing names nothing.
    QVERIFY(checker.unresolvedSuggestions("qqqq").isEmpty());
}

void TestInteractions::dataSetMisspellingIsNoDrug() {
    // A data set's own misspelling, two letters from a database name, is no drug of its own that would
    // keep the user's text from its match; a name of its own is.
    const InteractionLookup lookup = prepareInteractionLookup(
        shippedData(), KnownDrugNames{shippedKnownNames(), {"Ciprofloxazine 500mg", "Zyxoprinol 10 mg"}});
    // The misspelling is left out of the vocabulary's known names because it lies so close to a
    // real one, 20 / 25 or 0.8. Known, it would count as a drug the data lacks and stay
    // unresolved.
    QVERIFY(!lookup.vocabulary->knowsUnlisted("ciprofloxazine"));
    QVERIFY(lookup.vocabulary->knowsUnlisted("zyxoprinol"));
    InteractionMemory memory;
    InteractionChecker checker({"Ciprofloxazine 500 mg", "Theophylline 200 mg"}, memory);
    checker.setDatabase(lookup);
    checker.checkInteractions();
    QCOMPARE(drugs(checker), (QStringList{"ciprofloxacin", "theophylline"}));
    // The result is an ordinary similarity match, kept in the memory and open to review like the
    // others.
    QCOMPARE(memory.finalizedMatches.value("ciprofloxazine"), QStringLiteral("ciprofloxacin"));
}

void TestInteractions::tradeLabelByHandedOverName() {
    // A card names the drug's trade name also when the data knows the drug under another name.
    const TradeNameToActive handedOver{{"Marevan", "Warfarin"},
                                       {"Aspocid", "Acetylsalicylic acid 75mg"},
                                       {"Cozaar", "Losartan Potassium 50mg"}};
    InteractionMemory memory;
    InteractionChecker checker({"Acetylsalicylic acid 75mg", "Losartan Potassium 50mg", "Warfarin"}, memory);
    checker.setDatabase(shippedLookup());
    checker.checkInteractions();
    QCOMPARE(drugs(checker), (QStringList{"aspirin", "losartan", "warfarin"}));
    // No product lists "aspirin". The original name, acetylsalicylic acid, leads to the trade
    // name, and the strength in the handed-over text doesn't get in the way.
    QCOMPARE(tradeLabel("aspirin", checker.originalName("aspirin"), handedOver), QStringLiteral("Aspocid"));
    QCOMPARE(tradeLabel("losartan", checker.originalName("losartan"), handedOver), QStringLiteral("Cozaar"));
    QCOMPARE(tradeLabel("warfarin", checker.originalName("warfarin"), handedOver), QStringLiteral("Marevan"));
    // A drug that belongs to no handed-over product keeps its own name as the label.
    QCOMPARE(tradeLabel("ibuprofen", "ibuprofen", handedOver), QStringLiteral("ibuprofen"));
}

void TestInteractions::productPiecesNeverPair() {
    // Calcium carbonate and vitamin D3 are listed as a pair; in one product they are no interaction.
    InteractionMemory memory;
    InteractionChecker one({"Calcium Carbonate, Cholecalciferol", "Levothyroxine Sodium"}, memory);
    one.setDatabase(shippedLookup());
    one.checkInteractions();
    QCOMPARE(pairs(one.interactionResults()), QStringList{"calcium carbonate | levothyroxine | monitor"});
    // Picked from the list, vitamin D3 is a drug of its own and meets the product's calcium.
    QCOMPARE(one.addDrug(QStringLiteral("vitamin d3")), InteractionChecker::AddOutcome::AlreadySelected);
    // As a piece of the product vitamin D3 counts as selected already, so adding it changes
    // nothing. It has to be removed and added again to stand on its own.
    one.removeDrug(QStringLiteral("vitamin d3"));
    one.addDrug(QStringLiteral("vitamin d3"));
    one.checkInteractions();
    QVERIFY(
        pairs(one.interactionResults()).contains(QStringLiteral("calcium carbonate | vitamin d3 | minor")));

    // No product of the sample data sets, nor any generated combination of listed pairs, pairs with itself.
    QStringList products = sampleIngredientTexts();
    const InteractionDatabasePtr db = shippedData();
    for (const QString& first : db->names()) {
        // Builds further products from pairs the data really lists, joined by a slash and with
        // strengths, so that each would raise a card if its pieces were allowed to meet.
        for (const char* second : {"warfarin", "potassium chloride", "vitamin d3", "aspirin"}) {
            if (db->find(first, QString::fromLatin1(second)))
                products.append(first + QStringLiteral(" 5mg/") + QString::fromLatin1(second) +
                                QStringLiteral(" 10 mg"));
        }
    }
    for (const QString& product : products) {
        // A new memory for each product, so that nothing learnt from one can hide or cause a card
        // in the next.
        InteractionMemory fresh;
        InteractionChecker checker({product}, fresh);
        checker.setDatabase(shippedLookup());
        checker.checkInteractions();
        QVERIFY2(checker.interactionResults().isEmpty(), qPrintable(product));
    }
}

void TestInteractions::productsSharingADrugStillPair() {
    // Two products that share an ingredient: their other ingredients meet, as products apart do, and the
    // shared one, a piece of each, meets the other product's drugs.
    const InteractionDatabase& db = *shippedData();
    // The precondition: if the data ever lost this pair, the test should say so here and not blame
    // the pairing below.
    QVERIFY(db.find("warfarin", "aspirin") || db.find("aspirin", "warfarin"));
    for (const QStringList& texts :
         {QStringList{"Paracetamol 500mg + Aspirin 300mg", "Paracetamol 500mg + Warfarin 5mg"},
          QStringList{"Aspirin 300mg, Paracetamol 500mg", "Warfarin 5mg / Paracetamol 500mg"},
          QStringList{"Aspirin 75mg + Clopidogrel 75mg", "Warfarin 5mg",
                      "Clopidogrel 75mg + Warfarin 1mg"}}) {
        InteractionMemory memory;
        InteractionChecker checker(texts, memory);
        checker.setDatabase(shippedLookup());
        checker.checkInteractions();
        QStringList found;
        // The direction of a card doesn't matter here, so both names are put in text order before
        // they are compared.
        for (const InteractionResult& r : checker.interactionResults())
            found.append(corpusPair(r.drug1, r.drug2));
        QVERIFY2(found.contains(corpusPair("aspirin", "warfarin")), qPrintable(texts.join(" & ")));
        // The shared ingredient must also meet the other product's drug: acetaminophen in the
        // first two sets of texts, clopidogrel in the third.
        if (texts.front().contains("Paracetamol"))
            QVERIFY2(found.contains(corpusPair("acetaminophen", "warfarin")), qPrintable(texts.join(" & ")));
        else
            QVERIFY2(found.contains(corpusPair("clopidogrel", "warfarin")), qPrintable(texts.join(" & ")));
    }
}

void TestInteractions::sampleSetNamesResolve() {
    // Every ingredient either sample data set names is a drug of the interaction data once cleaned up,
    // without a guess by similarity.
    const QStringList texts = sampleIngredientTexts();
    // Makes sure the samples were really read; with an empty list every check below would pass.
    QVERIFY(texts.size() > 100);
    const InteractionDatabasePtr db = shippedData();
    InteractionMemory memory;
    // The two clean-ups in the order a page runs them. The second needs the originals that the
    // first one left in the memory.
    const QStringList names = tolvanex::checkTimeCleanUp(tolvanex::openingCleanUp(texts, memory),
                                                         IngredientVocabulary(*db), memory);
    for (const QString& name : names)
        QVERIFY2(db->contains(name), qPrintable(name));
    InteractionChecker checker(texts, memory);
    // Given the plain database instead of the shipped lookup, the checker works without the list
    // of known names, so each sample ingredient has to be found in the data itself.
    checker.setDatabase(db);
    checker.checkInteractions();
    QVERIFY(checker.unresolvedComponents().isEmpty());
    QVERIFY(memory.finalizedMatches.isEmpty());
    // The checker arrives at the same names, in the same order, as the two clean-up functions
    // called by hand.
    QCOMPARE(drugs(checker), names);
}

void TestInteractions::tradeLabelAndHighlight_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("trade");
    QTest::addColumn<QString>("highlight");
    QTest::addColumn<bool>("highlighted");
    QTest::newRow("part of a combination") << "clavulanic acid"
                                           << "Augmentin"
                                           << "Clavulanic acid" << true;
    // Amoxicillin is in Augmentin as well as in Amoxil. The list is searched from the front, so
    // the product handed over first gives the name.
    QTest::newRow("first entry wins") << "amoxicillin"
                                      << "Augmentin"
                                      << "amoxicillin" << true;
    // Case and blanks are ignored on both sides: the handed-over name has blanks around it, and
    // the highlight text even has one inside.
    QTest::newRow("case and blanks") << "WARFARIN"
                                     << "Marevan"
                                     << "war farin" << true;
    QTest::newRow("not handed over") << "aspirin"
                                     << "aspirin"
                                     << "aspirin" << false;
    // An empty highlight text must not light up every entry, though an empty text is contained in
    // any other.
    QTest::newRow("no highlight") << "warfarin"
                                  << "Marevan"
                                  << "" << false;
}

void TestInteractions::tradeLabelAndHighlight() {
    QFETCH(QString, name);
    QFETCH(QString, trade);
    QFETCH(QString, highlight);
    QFETCH(bool, highlighted);
    // The last product has no active name. It must neither supply a trade name nor be highlighted,
    // which the rows expecting false would show.
    const TradeNameToActive handedOver{{"Augmentin", "Amoxicillin + Clavulanic Acid"},
                                       {"Amoxil", "amoxicillin"},
                                       {"Marevan", " Warfarin "},
                                       {"Unknown drug", QString()}};
    QCOMPARE(getTradeNameForHighlightedActiveName(name, handedOver), trade);
    QCOMPARE(tradeLabel(name, name, handedOver), trade);
    bool any = false;
    // A highlight counts if any entry lights up; which of them it is doesn't matter here.
    for (const TradeNameEntry& e : handedOver)
        any = any || shouldHighlight(e.activeName, highlight);
    QCOMPARE(any, highlighted);
}

void TestInteractions::shippedDatabase() {
    const QString path = QStringLiteral(TOLVANEX_SOURCE_DIR "/assets/drug_interactions.json");
    // The file is read a second time by the general parser, which lets the loop below visit each
    // listed pair without relying on the database under test.
    const Json document = json::readFile(path);
    const auto read = readInteractionDatabase(path);
    QVERIFY2(read, qPrintable(read.error()));
    const InteractionDatabasePtr db = read.value();
    QVERIFY(db->names().size() > 100);
    // The checker lower-cases names before it looks them up, and the synonym tables' names are there.
    for (const QString& name : db->names())
        QCOMPARE(name, name.toLower());
    // The renaming tables point at these names. One that is missing from the data would turn a
    // drug that was found into one that can't be checked.
    for (const QString& canonical : vitaminSynonyms())
        QVERIFY2(db->contains(canonical), qPrintable(canonical));
    for (const QString& canonical : paracetamolSynonyms())
        QVERIFY2(db->contains(canonical), qPrintable(canonical));
    // Every record has one of the four coloured severities and a description.
    const QStringList severities{"contraindicated", "serious", "monitor", "minor"};
    int records = 0;
    for (auto entry = document.begin(); entry != document.end(); ++entry) {
        const QString first = QString::fromStdString(entry.key());
        for (auto pair = entry.value()["detailed_interactions"].begin();
             pair != entry.value()["detailed_interactions"].end(); ++pair) {
            // Asks for each pair in the direction in which it is listed, because find() looks only
            // under its first name.
            const auto record = db->find(first, QString::fromStdString(pair.key()));
            QVERIFY(record);
            // The comparison keeps letter case, so the shipped data has to use these small
            // spellings, unlike the fixture with its "Serious" and "Monitor".
            QVERIFY2(severities.contains(record->severity), qPrintable(first));
            QVERIFY(record->description != QLatin1String("No description available"));
            ++records;
        }
    }
    // Shows that the loop above really had records to visit.
    QVERIFY(records > 300);
    QVERIFY(db->find("warfarin", "aspirin"));
}

QTEST_GUILESS_MAIN(TestInteractions)
#include "tst_interactions.moc"
