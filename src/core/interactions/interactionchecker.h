#pragma once

// The interaction checker's state, apart from anything drawn: the selection of names under check, the
// database once loaded, the check (clean-up, resolution and matching, pairing), the results with their
// severity filter, and what the match dialogs change. One per checker page; the matching memory it is
// given outlives it.

#include "core/interactions/ingredientcleanup.h"
#include "core/interactions/ingredientvocabulary.h"
#include "core/interactions/interactiondatabase.h"
#include "core/interactions/interactionmemory.h"
#include "core/interactions/namebigramindex.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <utility>

namespace tolvanex {

// One drug as the opening page hands it over: its trade name and its active-ingredient text, a null
// text when the drug has none. Kept in the order given.
struct TradeNameEntry {
    QString tradeName;
    QString activeName;
    bool operator==(const TradeNameEntry&) const = default;
};
using TradeNameToActive = QList<TradeNameEntry>;

// What a page hands the checker: the ingredient texts to check, and every drug's trade name with its
// ingredient text for the result cards' labels.
struct InteractionHandOver {
    QStringList activeIngredients;
    TradeNameToActive tradeNameToActive;
};

// One interacting pair: "drug1" is the drug under whose entry the record stands.
struct InteractionResult {
    QString drug1;
    QString drug2;
    QString severity;
    QString description;
    bool operator==(const InteractionResult&) const = default;
};

enum class SeverityLevel { Contraindicated, Serious, Monitor, Minor, Other };
// Compared in lower case; anything else (also "unknown") is Other.
SeverityLevel severityLevel(const QString& severity);

// The trade name whose active-ingredient text, split at "+", "," and "&" and trimmed, has a part equal
// (in lower case) to the database name; the first such entry wins; else the database name itself.
QString getTradeNameForHighlightedActiveName(const QString& databaseName,
                                             const TradeNameToActive& tradeNameToActive);

// A result card's trade label: the trade name found for the database name, or else the trade name of the
// drug whose ingredients, cleaned up, hold the name the database name was handed over as ("Aspocid" for
// aspirin handed over as "Acetylsalicylic acid 75mg"); else the database name itself.
QString tradeLabel(const QString& databaseName, const QString& handedOverAs,
                   const TradeNameToActive& tradeNameToActive);

// Does a handed-over ingredient text contain the highlighted name, both in lower case and stripped of
// all white space? Nothing is highlighted without a name.
bool shouldHighlight(const QString& activeName, const QString& highlightActiveName);

// The pairing: for every pair of entries, each entry standing for its components' database names, the
// record under the first and then under the second; of a pair found both ways only the first stays. With
// products (one set per entry), two entries that are pieces of the same one product alone are no pair:
// the pieces of one product never interact with each other, and pieces of different products always do
// (a drug in two products meets the other drugs of both).
QList<InteractionResult> pairInteractions(const QList<QStringList>& entryNames,
                                          const InteractionDatabase& database,
                                          const QList<QSet<int>>& products = {});

// A loaded database with what a check reads it by: the vocabulary its clean-up recognises names with
// and the bigram index its similarity matching scores with. Built once, on the worker that loads it.
struct InteractionLookup {
    InteractionDatabasePtr database;
    IngredientVocabularyPtr vocabulary;
    NameBigramIndexPtr similarity;
};
// Builds the index and the vocabulary of a database (an empty one for none), with the drug names it lacks.
InteractionLookup prepareInteractionLookup(InteractionDatabasePtr database, const KnownDrugNames& known = {});

class InteractionChecker {
public:
    InteractionChecker(const QStringList& activeIngredients, InteractionMemory& memory);

    enum class DatabaseState { NotLoaded, Loading, Loaded, Failed };
    void setLoading();
    void setDatabase(InteractionLookup lookup);
    // Builds the lookup here; a page builds it on its loading worker.
    void setDatabase(InteractionDatabasePtr database);
    void setLoadFailed();
    DatabaseState databaseState() const { return _state; }
    const InteractionDatabase& database() const { return *_database; }

    // Selection.
    const QStringList& drugsToCheck() const { return _drugsToCheck; }
    enum class AddOutcome { Added, AlreadySelected };
    AddOutcome addDrug(const QString& name); // a name picked from the database list
    void removeDrug(const QString& name);    // also drops the pairs it took part in
    bool clearAllDrugs();                    // false when there was nothing to clear

    // The check.
    enum class CheckOutcome { Checked, TooFewDrugs, DatabaseLoading, DatabaseFailed };
    CheckOutcome checkInteractions();

    const QList<InteractionResult>& interactionResults() const { return _results; }
    const QStringList& unresolvedComponents() const { return _unresolved; }
    // Why a component stayed unresolved, when the checker knows: "not in the interaction database" for a
    // known drug the data does not list; else empty.
    QString unresolvedReason(const QString& component) const;
    // The database names nearest to an unresolved component (scoring above 0.6, the best first, at most
    // three): a misspelling that a known name outscored still names them, one tap to take one.
    QStringList unresolvedSuggestions(const QString& component) const;
    // The vocabulary the checks read names with.
    const IngredientVocabulary& vocabulary() const { return _lookupVocabulary(); }

    // Severity filter (process-wide).
    QList<std::pair<QString, int>> countInteractionsBySeverity() const; // in order of first occurrence
    QList<InteractionResult> shownResults() const;
    void toggleSeverity(const QString& severity);
    void showAllSeverities();
    bool severitySelected(const QString& severity) const;
    bool allSeveritiesShown() const;

    // Labels.
    QString chipLabel(const QString& entry) const;
    // The name a result card shows for a database name: the name as handed over, and "typed → matched"
    // when a match stood in for what was typed.
    QString displayName(const QString& databaseName) const;
    // The name as handed over, which the drugs bucket highlights.
    QString originalName(const QString& databaseName) const;

    // The page's two match buttons. A match the checker made on its own can always be reviewed: the
    // review button shows while a name of the selection stands for a match, or for a text the last check
    // read otherwise than a database name is written, also when nothing is left unresolved.
    bool showsUnresolvedButton() const { return !_unresolved.isEmpty(); }
    bool showsReviewButton() const;

    // Match dialogs.
    QStringList findSimilarDrugs(const QString& text) const; // up to 10, best first
    // The matched components and the texts read otherwise than written (matches first), containing filter.
    QStringList reviewKeys(const QString& filter) const;
    bool hasMatch(const QString& component) const;
    // What a reviewed component stands for: its match, or the names it was read as, joined by " + ".
    QString matchOf(const QString& component) const;
    // How a text was read when it is no match but a reading ("abbreviation", "other name", ...); else
    // empty.
    QString readingOf(const QString& component) const;
    void chooseForUnresolved(const QString& component, const QString& name);
    void changeMatch(const QString& component, const QString& name);
    void deleteMatch(const QString& component);

private:
    struct Component {
        QString typed;   // the text as the check met it
        QString matched; // its database name
        bool viaMatch;   // matched by similarity or from the memory of matches
    };
    QList<Component> _resolve(const QString& entry, QList<std::pair<int, QString>>& pending, int index);
    void _setResults(QList<InteractionResult> results);
    void _repair();
    void _removeFirst(const QString& entry);
    bool _forgetReading(const QString& written);
    void _takeProducts(const QString& name, const QString& from);
    // The loaded lookup's, or until one is in, the synonym tables' alone.
    const IngredientVocabulary& _lookupVocabulary() const;
    const NameBigramIndex& _lookupSimilarity() const;

    InteractionMemory& _memory;
    InteractionDatabasePtr _database;
    IngredientVocabularyPtr _vocabulary; // null until a lookup is in
    NameBigramIndexPtr _similarity;      // null until a lookup is in
    // The rests of the last clean-up: the only names a check may match by similarity.
    QSet<QString> _rests;
    DatabaseState _state = DatabaseState::NotLoaded;
    // Which products each name of the selection (or unresolved component) comes from; a name picked
    // from the list is a product of its own.
    ProductsOfNames _products;
    int _nextProduct = 0;
    QStringList _drugsToCheck;
    QStringList _unresolved;
    QList<InteractionResult> _results;
    // Each entry of the last check with its components; entries added since have none.
    QHash<QString, QList<Component>> _components;
    // An entry that a match put in place of what was typed → what was typed.
    QHash<QString, QString> _typedFor;
    // The texts the last check read otherwise than a database name is written.
    QStringList _read;
};

} // namespace tolvanex
