#pragma once

// Reading an ingredient text the way the interaction data names drugs: the text is normalised, cut into
// words, and every drug name the checker knows is found in it, longest first, at word boundaries (a word
// trie built once with the database): the data's own names, the synonym tables' keys, the drug names
// the data lacks (the known-names asset, and the active ingredients of the drug data sets as loaded),
// and the names the word list's rules derive from them (an acid's anion, an ester's "-yl" form). What is
// left is sorted by the never-drug word list (ingredientwords.json): salts, hydrates, forms, units,
// joiners. Only a rest that still holds a word of its own may be matched by similarity, and only to a
// name of the data whose score no known name reaches (misspeltName); a rest made only of salt or group
// words ("sodium chloride", "multivitamin") stays unresolved; any other rest vanishes. Every name read
// otherwise than the data writes it (an abbreviation, a label word of another language, a salt's or an
// ester's rule, a co- name, another name of the drug) says how it was read, and from what words, so that
// the checker can list it for review. Excipients are never read as drugs.

#include "core/base/result.h"
#include "core/interactions/interactiondatabase.h"
#include "core/interactions/namebigramindex.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace tolvanex {

// Every Unicode blank becomes an ASCII blank and every dash an ASCII hyphen, the accents of Latin letters
// are dropped ("paracétamol" is "paracetamol"), the text is NFKC-folded and lower-cased. The first step
// of every clean-up.
QString normalizeIngredientText(const QString& text);

// The words of a normalised text: runs of letters and digits. A number joined to the letters after it
// is a word of its own ("500mg" is "500" "mg"), as is a number after three or more letters
// ("paracetamol500"); a vitamin's digit after a letter or two stays on it ("b12", "d3"), and so does a
// number after a lone letter and a hyphen ("b-12" is "b12"). Spelling variants and label words of other
// languages are replaced ("sulphate" is "sulfate", "natrium" is "sodium"), a salt word of another
// language's ending is read in English ("sulfato", "chloridum", "phosphas"), a salt named before its
// metal is named after it ("cloruro de potasio": "potassium chloride"), iron's charge names its salt
// ("eisen ii": "ferrous"), and an acid named in another language's way is named in the English one
// ("acide folique", "Folsäure": "folic acid").
QStringList ingredientWords(const QString& normalized);

// The same words with where each comes from: the raw words of the text (runs of letters and digits, as
// written), and per word read, the raw words it was read from and whether a rule of another spelling or
// language changed it (a salt word's British spelling changes nothing).
struct IngredientWords {
    QStringList raw;
    QStringList words;
    QList<qsizetype> from; // per word: its first raw word
    QList<qsizetype> to;   // per word: past its last raw word
    QList<bool> changed;   // per word
};
IngredientWords readIngredientWords(const QString& normalized);

// How a never-drug word is read.
enum class NeverDrugKind {
    Salt,    // a salt, ester or metal ion: names a substance of its own only where no drug stands
    Hydrate, // water of crystallisation and solid forms
    Form,    // dosage forms and packs
    Unit,    // units and the words of a strength
    Joiner,  // parts two ingredients of one text ("and", "with")
    Link,    // ties a salt or strength to its drug ("as", "eq", "equivalent", "to")
    Group,   // names a group, never one drug ("vitamin", "multivitamin")
};
// The never-drug words of the data with their kinds.
const QHash<QString, NeverDrugKind>& neverDrugWords();
// The words a vitamin's letter needs before it to be a vitamin ("vitamin", "vitamins", "vit").
const QSet<QString>& vitaminWords();
// Names the drug data sets use for drugs the interaction data files under other names ("acetylsalicylic
// acid" → aspirin, "co-amoxiclav" → amoxicillin and clavulanic acid), keyed by their words joined by
// blanks; consulted after the paracetamol and vitamin tables.
const QHash<QString, QStringList>& ingredientSynonyms();
// The abbreviations that name a unit of a dose as well as a drug ("inh"): after a strength, its unit.
const QSet<QString>& unitAbbreviations();

// How a name was read: as the data writes it, or by which rule. Only a name read as written (or by the
// paracetamol and vitamin tables, whose replacements the chips and cards show) is not listed for review.
enum class ReadingKind {
    AsWritten,
    OtherName,    // another name, salt, ester or isomer the word list files under a drug of the data
    Abbreviation, // "inh", "kcl", "ass"
    CoName,       // a British co- name ("co-codamol")
    SaltOrEster,  // an acid's anion or an alcohol's ester form ("fusidate", "retinyl")
    LabelWord,    // a spelling or another language's word ("amoxycillin", "warfarinum", "codeinphosphat")
    Similarity,   // a misspelling matched by similarity
};
// What the review says of a reading: "other name", "abbreviation", "co- name", "salt or ester",
// "label word", "similarity"; empty for a name read as written.
QString readingKindText(ReadingKind kind);

// One piece of an ingredient text, read.
struct IngredientReading {
    enum class Kind {
        Known,   // names of the vocabulary: database names (one or several, for "co-amoxiclav")
        Rest,    // words of its own that the vocabulary does not know: may be matched by similarity
        Unnamed, // only salt or group words the vocabulary does not know: stays unresolved
    };
    struct Part {
        Kind kind;
        QStringList names;                        // Known only
        QString text;                             // the words read, joined by blanks
        ReadingKind how = ReadingKind::AsWritten; // Known only
        QString written;                          // the raw words the part was read from, joined by blanks
        bool operator==(const Part&) const = default;
    };
    QList<Part> parts; // in the order of the text
};

// What the checker knows beside the interaction data and the synonym tables.
struct KnownDrugNames {
    // Drug names the interaction data lacks (the known-names asset).
    QStringList names;
    // The drug data sets' active-ingredient texts as loaded, each once. What they name that the checker
    // does not already know is a known drug too, unless it is spelt within one letter of a name of the
    // data or a synonym: that is a misspelling of it, not a drug of its own.
    QStringList dataSetIngredients;
};

// The known-names asset: its groups' names, in order. A text that is not such a document is an error.
Result<QStringList> readKnownDrugNames(const QByteArray& text);
// The asset that ships with the program, read whole (for a worker).
inline constexpr const char* knownDrugNamesAssetPath = ":/assets/known_drug_names.json";
Result<QStringList> loadKnownDrugNames(const QString& path = QString::fromLatin1(knownDrugNamesAssetPath));

class IngredientVocabulary {
public:
    // The synonym tables' keys only: what is known before a database is in.
    IngredientVocabulary();
    // The database's names, the synonym tables' keys and the known drug names, with the names the word
    // list's rules derive from them. The synonym tables win over a database name written the same, as
    // they do when a name is replaced, and a known name that holds a name of the data ("ferrous
    // fumarate") is read as that name, never as a drug of its own. databaseIndex (over the database's
    // names) tells a data set's misspelling apart; without it one is built.
    explicit IngredientVocabulary(const InteractionDatabase& database, const KnownDrugNames& known = {},
                                  const NameBigramIndex* databaseIndex = nullptr);

    // Reads one piece (no "+", ",", "&" or "/" in it), already normalised.
    IngredientReading read(const QString& piece) const;

    // A known drug name that the interaction data does not list: it stays unresolved, never matched.
    bool knowsUnlisted(const QString& name) const { return _unlisted.contains(name); }
    // The database name a word the vocabulary does not know stands for as a misspelling: its nearest
    // known name (Sørensen–Dice over bigrams, strictly above 0.6) when that is a database name (scored by
    // databaseNames) or a synonym of one, and no name the data lacks scores as high. None otherwise: a
    // word nearest to a known drug of its own is never taken for a drug of the data.
    // A word one letter from a database name (or a synonym of one) is that name's misspelling also when a
    // name the data lacks scores higher, unless that name is one letter from it too ("fentanil" is
    // fentanyl, not alfentanil).
    std::optional<QString> misspeltName(const QString& word, const NameBigramIndex& databaseNames) const;

    // How many names the vocabulary knows (keys), and how many of them name a drug the data lacks.
    qsizetype size() const { return _keyCount; }
    qsizetype unlistedSize() const { return _unlistedKeys; }

private:
    struct Key {
        int target = -1; // into _targets; -1: no key ends here; a target without names is an excipient
        ReadingKind kind = ReadingKind::AsWritten;
        bool anion = false; // derived by the anion rule: after an ester's alcohol it names an ester
        bool lone = false;  // a vitamin table's key of one or two letters ("a", "bl"): a vitamin only
                            // with a vitamin word before it in the piece ("vitamins a"), never the
                            // letter of "hepatitis a vaccine" or of "i.e."
    };
    struct Found {
        qsizetype from;
        qsizetype to;
        int target;
        ReadingKind kind = ReadingKind::AsWritten;
        bool anion = false;
    };
    void _add(const QString& key, const QStringList& names, bool table = false,
              ReadingKind kind = ReadingKind::AsWritten, bool anion = false);
    int _addWords(const QStringList& words, const QStringList& names, bool table, ReadingKind kind,
                  bool anion);
    bool _startsKey(const QString& word) const;
    QString _nameForm(const QString& word) const;
    QStringList _wordForms(const QString& word) const;
    int _step(int node, const QString& word) const;
    int _targetOf(const QStringList& words) const;
    QList<Found> _mixedSalts(const QStringList& words, std::vector<bool>& used) const;
    bool _readsAsListed(const QString& name, const InteractionDatabase& database) const;
    void _addDataSetNames(const QStringList& texts, const InteractionDatabase& database,
                          const NameBigramIndex& databaseIndex);
    void _addDerivedNames();
    void _resolveTargets(const InteractionDatabase& database);
    void _buildIndexes(const InteractionDatabase& database);

    QHash<QString, int> _wordIds;
    QHash<quint64, int> _next; // node << 32 | word id → node
    std::vector<Key> _keys;    // per node; node 0 is the root
    QList<QStringList> _targets;
    QStringList _keyTexts;           // every key, its words joined by blanks, in the order added
    std::vector<int> _keyTarget;     // per key, its target
    QSet<QString> _unlisted;         // known names the data does not list
    NameBigramIndex _synonymIndex;   // keys standing for one database name, other than the name itself
    QStringList _synonymTargets;     // per key of _synonymIndex, its database name
    NameBigramIndex _unlistedIndex;  // keys standing for anything else: drugs the data lacks, combinations
    QHash<QString, QString> _folded; // one-word keys by their sounds (an empty key: two drugs alike)
    qsizetype _keyCount = 0;
    qsizetype _unlistedKeys = 0;
};

using IngredientVocabularyPtr = std::shared_ptr<const IngredientVocabulary>;

} // namespace tolvanex
