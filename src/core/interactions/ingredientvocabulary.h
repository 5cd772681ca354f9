#pragma once

// Reading an ingredient text the way the interaction data names drugs: the text is normalised, cut into
// words, and the data's own names and the synonym tables' keys are found in it, longest first, at word
// boundaries (a word trie built once with the database). What is left is sorted by the never-drug word
// list (ingredientwords.json): salts, hydrates, forms, units, joiners. Only a rest that still holds a
// word of its own may be matched by similarity; a rest made only of salt or group words ("sodium
// chloride", "multivitamin") stays unresolved; any other rest vanishes.

#include "core/interactions/interactiondatabase.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace tolvanex {

// Every Unicode blank becomes an ASCII blank and every dash an ASCII hyphen, the text is NFKC-folded
// and lower-cased. The first step of every clean-up.
QString normalizeIngredientText(const QString& text);

// The words of a normalised text: runs of letters and digits. A number joined to the letters after it
// is a word of its own ("500mg" is "500" "mg"), as is a number after three or more letters
// ("paracetamol500"); a vitamin's digit after a letter or two stays on it ("b12", "d3"), and so does a
// number after a lone letter and a hyphen ("b-12" is "b12"). Spelling variants are replaced ("sulphate"
// is "sulfate").
QStringList ingredientWords(const QString& normalized);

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
// Names the drug data sets use for drugs the interaction data files under other names ("acetylsalicylic
// acid" → aspirin, "co-amoxiclav" → amoxicillin and clavulanic acid), keyed by their words joined by
// blanks; consulted after the paracetamol and vitamin tables.
const QHash<QString, QStringList>& ingredientSynonyms();

// One piece of an ingredient text, read.
struct IngredientReading {
    enum class Kind {
        Known,   // names of the vocabulary: database names (one or several, for "co-amoxiclav")
        Rest,    // words of its own that the vocabulary does not know: may be matched by similarity
        Unnamed, // only salt or group words the vocabulary does not know: stays unresolved
    };
    struct Part {
        Kind kind;
        QStringList names; // Known only
        QString text;      // the words read, joined by blanks
        bool operator==(const Part&) const = default;
    };
    QList<Part> parts; // in the order of the text
};

class IngredientVocabulary {
public:
    // The synonym tables' keys only: what is known before a database is in.
    IngredientVocabulary();
    // The database's names and the synonym tables' keys. The synonym tables win over a database name
    // written the same, as they do when a name is replaced.
    explicit IngredientVocabulary(const InteractionDatabase& database);

    // Reads one piece (no "+", ",", "&" or "/" in it), already normalised.
    IngredientReading read(const QString& piece) const;

private:
    struct Key {
        int target = -1;   // into _targets; -1: no key ends here
        bool lone = false; // a key of one or two letters alone ("a", "bl"): a vitamin only when the
                           // piece holds no word of its own beside it ("d" of "vitamin a, d, e"),
                           // never the letter of "hepatitis a vaccine"
    };
    void _add(const QString& key, const QStringList& names);
    int _step(int node, const QString& word) const;

    QHash<QString, int> _wordIds;
    QHash<quint64, int> _next; // node << 32 | word id → node
    std::vector<Key> _keys;    // per node; node 0 is the root
    QList<QStringList> _targets;
};

using IngredientVocabularyPtr = std::shared_ptr<const IngredientVocabulary>;

} // namespace tolvanex
