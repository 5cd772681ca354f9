/*
 * Turns a selection of drug texts into interaction findings and keeps what chips, cards and the
 * review need to explain them. A check cleans the texts, resolves each entry to database names by
 * direct lookup, a remembered match or similarity, rewrites the selection, and pairs the names
 * across entries. Entries and their components are stored, so removing a drug can pair again
 * without reading texts afresh. Matches, readings and the severity filter live in the memory
 * object passed in. A database must be set before a check resolves anything; until then lookups
 * fall back to an empty one.
 */
#include "core/interactions/interactionchecker.h"

#include "core/interactions/ingredientcleanup.h"

#include <QRegularExpression>
#include <QSet>

namespace tolvanex {

namespace {

const QString arrow = QStringLiteral(" → ");

QString withoutWhiteSpace(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!c.isSpace())
            out.append(c);
    }
    return out;
}

// The hyphen stands last in the class, so it is a literal and not a range. It also cuts hyphenated
// names, which is why _resolve looks up the whole entry before splitting.
const QRegularExpression& componentSeparator() {
    static const QRegularExpression re(QStringLiteral("[\\/&+-]"));
    return re;
}

} // namespace

// The comparison ignores case, and a severity outside the four known words, an empty one included,
// becomes Other.
SeverityLevel severityLevel(const QString& severity) {
    const QString s = severity.toLower();
    if (s == QLatin1String("contraindicated"))
        return SeverityLevel::Contraindicated;
    if (s == QLatin1String("serious"))
        return SeverityLevel::Serious;
    if (s == QLatin1String("monitor"))
        return SeverityLevel::Monitor;
    if (s == QLatin1String("minor"))
        return SeverityLevel::Minor;
    return SeverityLevel::Other;
}

// Compares whole ingredients, not substrings: in "Amoxicillin + Clavulanic acid" the name
// "clavulanic acid" matches after trimming and lower-casing. The first product in the list wins,
// and a name found in none comes back unchanged, which tradeLabel reads as "not found".
QString getTradeNameForHighlightedActiveName(const QString& databaseName,
                                             const TradeNameToActive& tradeNameToActive) {
    static const QRegularExpression separator(QStringLiteral("[+,&]"));
    const QString wanted = databaseName.toLower();
    for (const TradeNameEntry& drug : tradeNameToActive) {
        for (const QString& part : drug.activeName.split(separator)) {
            if (part.trimmed().toLower() == wanted)
                return drug.tradeName;
        }
    }
    return databaseName;
}

QString tradeLabel(const QString& databaseName, const QString& handedOverAs,
                   const TradeNameToActive& tradeNameToActive) {
    const QString byName = getTradeNameForHighlightedActiveName(databaseName, tradeNameToActive);
    // An unchanged name means no product lists the database name. A second search makes sense only
    // with a different name to look for, the one the drug was handed over under.
    if (byName != databaseName || handedOverAs.isEmpty() || handedOverAs == databaseName)
        return byName;
    const QString wanted = handedOverAs.toLower();
    for (const TradeNameEntry& drug : tradeNameToActive) {
        if (splitIngredients(drug.activeName).contains(wanted))
            return drug.tradeName;
    }
    return databaseName;
}

bool shouldHighlight(const QString& activeName, const QString& highlightActiveName) {
    // Every string contains the empty string, so without this test an empty highlight would mark
    // every drug.
    if (highlightActiveName.isEmpty())
        return false;
    return withoutWhiteSpace(activeName.toLower()).contains(withoutWhiteSpace(highlightActiveName.toLower()));
}

// Names within one entry are not paired with each other, since j starts past i. The products list
// runs parallel to entryNames; an entry beyond its end has no known product and is paired. Two
// entries are skipped only when both belong to exactly one product and it is the same: {0} and {0}
// are skipped, {0, 1} and {0} are paired.
QList<InteractionResult> pairInteractions(const QList<QStringList>& entryNames,
                                          const InteractionDatabase& database,
                                          const QList<QSet<int>>& products) {
    QList<InteractionResult> found;
    const auto add = [&](const QString& p, const QString& q) {
        if (const auto record = database.find(p, q))
            found.append({p, q, record->severity, record->description});
    };
    for (qsizetype i = 0; i < entryNames.size(); ++i) {
        for (qsizetype j = i + 1; j < entryNames.size(); ++j) {
            // Pieces of one product never pair; a drug that stands in two products is a piece of each,
            // and meets every drug of the other.
            if (i < products.size() && j < products.size() && products.at(i).size() == 1 &&
                products.at(i) == products.at(j))
                continue;
            for (const QString& p : entryNames.at(i)) {
                for (const QString& q : entryNames.at(j)) {
                    if (p == q)
                        continue;
                    // Both directions are looked up because a record may be filed under either
                    // drug; the pass below keeps one of the two.
                    add(p, q);
                    add(q, p);
                }
            }
        }
    }
    // A pair found under both drugs, or met again through another entry: the first finding stays.
    QList<InteractionResult> out;
    QSet<std::pair<QString, QString>> seen;
    for (InteractionResult& r : found) {
        if (seen.contains({r.drug1, r.drug2}) || seen.contains({r.drug2, r.drug1}))
            continue;
        // The names are copied into the set before the result is moved out; after the move they
        // could no longer be relied on.
        seen.insert({r.drug1, r.drug2});
        out.append(std::move(r));
    }
    return out;
}

// A null database becomes an empty one, so all three members of the returned lookup are set. The
// vocabulary must be built before the index is moved into the result, because the move leaves the
// local pointer null.
InteractionLookup prepareInteractionLookup(InteractionDatabasePtr database, const KnownDrugNames& known) {
    InteractionLookup out;
    out.database = database ? std::move(database) : std::make_shared<InteractionDatabase>();
    auto similarity = std::make_shared<NameBigramIndex>(out.database->names());
    out.vocabulary = std::make_shared<IngredientVocabulary>(*out.database, known, similarity.get());
    out.similarity = std::move(similarity);
    return out;
}

namespace {

// What a page works with until its load is in: no names, the synonym tables only. Built at its first
// use (a check before the load is in, a failed load), not when a page opens: the vocabulary of the
// synonym tables takes some milliseconds, and a page's opening turn has none to spare.
const InteractionLookup& emptyInteractionLookup() {
    static const InteractionLookup empty = prepareInteractionLookup(nullptr);
    return empty;
}

// Gives the checker a shared empty database to hold instead of a null pointer, so _resolve and
// _repair can dereference _database without a test.
const InteractionDatabasePtr& noInteractionDatabase() {
    static const InteractionDatabasePtr none = std::make_shared<InteractionDatabase>();
    return none;
}

} // namespace

// The clean-up fills _products while _drugsToCheck is being initialised, so _products must be
// declared before it in the class. New product numbers start past the positions of the texts
// handed over: after three texts, the first drug picked by hand gets 3.
InteractionChecker::InteractionChecker(const QStringList& activeIngredients, InteractionMemory& memory)
    : _memory(memory)
    , _database(noInteractionDatabase())
    , _nextProduct(int(activeIngredients.size()))
    , _drugsToCheck(openingCleanUp(activeIngredients, memory, &_products)) {}

const IngredientVocabulary& InteractionChecker::_lookupVocabulary() const {
    return _vocabulary ? *_vocabulary : *emptyInteractionLookup().vocabulary;
}

const NameBigramIndex& InteractionChecker::_lookupSimilarity() const {
    return _similarity ? *_similarity : *emptyInteractionLookup().similarity;
}

// Changes the state alone. It is the state, not an empty database, that makes checkInteractions
// turn a check away.
void InteractionChecker::setLoading() {
    _state = DatabaseState::Loading;
}

// The vocabulary and the index are built over one database's names, so if one of the three is
// missing, all are rebuilt from the database given. Selection and results stay as they were until
// the next check.
void InteractionChecker::setDatabase(InteractionLookup lookup) {
    if (!lookup.database || !lookup.vocabulary || !lookup.similarity)
        lookup = prepareInteractionLookup(std::move(lookup.database));
    _database = std::move(lookup.database);
    _vocabulary = std::move(lookup.vocabulary);
    _similarity = std::move(lookup.similarity);
    _state = DatabaseState::Loaded;
}

void InteractionChecker::setDatabase(InteractionDatabasePtr database) {
    setDatabase(prepareInteractionLookup(std::move(database)));
}

void InteractionChecker::setLoadFailed() {
    _database = noInteractionDatabase();
    _vocabulary.reset();
    _similarity.reset();
    _state = DatabaseState::Failed;
}

// The name is recorded as picked from the list, which makes _resolve take it whole, separators
// included. Nothing is paired here: the drug has no components until the next check.
InteractionChecker::AddOutcome InteractionChecker::addDrug(const QString& name) {
    if (_drugsToCheck.contains(name))
        return AddOutcome::AlreadySelected;
    _drugsToCheck.append(name);
    // Picked on its own, the name is a product of its own, whatever it came from before.
    _products.insert(name, QSet<int>{_nextProduct++});
    _memory.drugsAddedFromListView.insert(name);
    return AddOutcome::Added;
}

// Adds the products of one name to those of another, so a drug reached from two products belongs
// to both. The owners are copied first, because operator[] may insert and move the hash's
// contents. A source without products leaves the target with an empty set at worst, which
// pairInteractions does not treat as a shared product.
void InteractionChecker::_takeProducts(const QString& name, const QString& from) {
    if (name == from)
        return;
    const QSet<int> owners = _products.value(from);
    _products[name].unite(owners);
}

// The selection can hold a name twice, as chooseForUnresolved appends without looking. The typed
// spelling is therefore kept until the last copy is gone.
void InteractionChecker::_removeFirst(const QString& entry) {
    _drugsToCheck.removeOne(entry);
    if (!_drugsToCheck.contains(entry))
        _typedFor.remove(entry);
}

void InteractionChecker::removeDrug(const QString& name) {
    if (!_drugsToCheck.contains(name))
        return;
    _removeFirst(name);
    _repair();
}

bool InteractionChecker::clearAllDrugs() {
    if (_drugsToCheck.isEmpty())
        return false;
    _drugsToCheck.clear();
    _products.clear();
    _results.clear();
    _components.clear();
    _typedFor.clear();
    _read.clear();
    return true;
}

// Returns the components that can be settled at once and puts the others in pending with the
// entry's index, for checkInteractions to match. With aspirin in the database and "ibuprofin"
// unknown, entry 2 "aspirin/ibuprofin" returns aspirin and leaves (2, "ibuprofin") pending.
// Components matched later are appended, so their order can differ from the text's.
QList<InteractionChecker::Component>
InteractionChecker::_resolve(const QString& entry, QList<std::pair<int, QString>>& pending, int index) {
    const QString lower = entry.toLower();
    if (_memory.drugsAddedFromListView.contains(entry))
        return {{entry, entry, false}};
    if (_database->contains(lower))
        return {{lower, lower, false}};
    QList<Component> out;
    const QStringList parts = lower.split(componentSeparator());
    for (const QString& part : parts) {
        const QString c = part.trimmed();
        // A lone letter left by the split ("l-arginine") is no component.
        if (c.isEmpty() || (c.size() < 2 && parts.size() > 1))
            continue;
        // A remembered match is asked before the database, so a match the user set for a component
        // holds even where the database has that name itself.
        if (_memory.finalizedMatches.contains(c)) {
            const QString m = _memory.finalizedMatches.value(c);
            _memory.originalPureActiveNames.insert(m, c);
            out.append({c, m, true});
        } else if (_database->contains(c)) {
            out.append({c, c, false});
        } else {
            pending.append({index, c});
        }
    }
    return out;
}

InteractionChecker::CheckOutcome InteractionChecker::checkInteractions() {
    // One drug has nothing to interact with, so old results are cleared whatever the database's
    // state. The two refusals after this leave selection and results untouched.
    if (_drugsToCheck.size() < 2) {
        _results.clear();
        return CheckOutcome::TooFewDrugs;
    }
    // Without the database every name would count as unresolved and leave the selection.
    if (_state == DatabaseState::NotLoaded || _state == DatabaseState::Loading)
        return CheckOutcome::DatabaseLoading;
    if (_state == DatabaseState::Failed)
        return CheckOutcome::DatabaseFailed;

    // Both lists are filled by the clean-up and must describe this check alone: _rests decides
    // what may be matched by similarity, _read what the review button considers. _unresolved is
    // not reset, because its components leave the selection and a later check would not meet them
    // again.
    _rests.clear();
    _read.clear();
    _drugsToCheck =
        checkTimeCleanUp(_drugsToCheck, _lookupVocabulary(), _memory, &_products, &_rests, &_read);

    QList<QList<Component>> components;
    QList<std::pair<int, QString>> pending;
    for (int i = 0; i < int(_drugsToCheck.size()); ++i)
        components.append(_resolve(_drugsToCheck.at(i), pending, i));
    // Similarity is tried only for components the clean-up reported as rests; others, such as bare
    // salt words, go straight to the unresolved. A match is remembered, so the next check finds it
    // in _resolve. An unresolved component inherits its entry's products, which
    // chooseForUnresolved passes on to the drug the user picks.
    for (const auto& [index, c] : pending) {
        if (_memory.drugsAddedFromListView.contains(c)) {
            components[index].append({c, c, false});
        } else if (const auto m = _rests.contains(c)
                                      ? _lookupVocabulary().misspeltName(c, _lookupSimilarity())
                                      : std::nullopt) {
            _memory.originalPureActiveNames.insert(*m, c);
            _memory.finalizedMatches.insert(c, *m);
            components[index].append({c, *m, true});
        } else {
            _unresolved.append(c);
            _takeProducts(c, _drugsToCheck.at(index));
        }
    }

    // Entries left without any resolved component leave the selection; an entry that stood for one
    // component takes its database name.
    const QSet<QString> before(_drugsToCheck.begin(), _drugsToCheck.end());
    QStringList corrected;
    QHash<QString, QList<Component>> byEntry;
    for (int i = 0; i < int(_drugsToCheck.size()); ++i) {
        const QList<Component>& parts = components.at(i);
        if (parts.isEmpty())
            continue;
        const QString& entry = _drugsToCheck.at(i);
        QString name = entry;
        // Only an entry that is one component from end to end is renamed. "aspirin/xyz" with just
        // aspirin resolved keeps its text, because the typed component is not the whole entry.
        if (parts.size() == 1 && parts.front().typed == entry.toLower()) {
            name = parts.front().matched;
            // The typed spelling is kept because the entry now carries the database name, and the
            // next check finds that directly, with no sign of a match. If the name was already
            // selected in its own right, it is not relabelled as a misspelling.
            if (name != entry && parts.front().viaMatch && !before.contains(name))
                _typedFor.insert(name, parts.front().typed);
        }
        // Products are merged before a duplicate is dropped. If "fentanil" from product 0 and
        // "fentanyl" from product 1 both end as fentanyl, the one entry left must own {0, 1}, or
        // its pairs with other drugs of product 0 or 1 could be skipped.
        _takeProducts(name, entry);
        if (byEntry.contains(name))
            continue;
        corrected.append(name);
        byEntry.insert(name, parts);
    }
    _drugsToCheck = corrected;
    _components = byEntry;
    for (auto it = _typedFor.begin(); it != _typedFor.end();) {
        if (_components.contains(it.key()))
            ++it;
        else
            it = _typedFor.erase(it);
    }
    _repair();
    return CheckOutcome::Checked;
}

// Pairs the selection again from the stored components, without clean-up or matching. Entries
// added since the last check have no components and are left out; names and products are appended
// together so that their indexes stay in step.
void InteractionChecker::_repair() {
    QList<QStringList> names;
    QList<QSet<int>> products;
    for (const QString& entry : _drugsToCheck) {
        const auto it = _components.constFind(entry);
        if (it == _components.constEnd())
            continue;
        QStringList matched;
        for (const Component& c : *it)
            matched.append(c.matched);
        names.append(matched);
        products.append(_products.value(entry));
    }
    _setResults(pairInteractions(names, *_database, products));
}

void InteractionChecker::_setResults(QList<InteractionResult> results) {
    _results = std::move(results);
    // A filter kept from earlier results never hides these: severities they lack are dropped.
    QSet<QString> present;
    for (const InteractionResult& r : _results)
        present.insert(r.severity);
    // If no selected severity is left, the filter is empty and everything is shown: a filter of
    // "Serious" over results that are all "Minor" disappears. Severities are compared exactly as
    // the data writes them.
    for (auto it = _memory.selectedSeverities.begin(); it != _memory.selectedSeverities.end();) {
        if (present.contains(*it))
            ++it;
        else
            it = _memory.selectedSeverities.erase(it);
    }
}

// Counts all results, whatever the filter, in the order each severity first appears. The hash
// holds positions in the list: Serious, Minor, Serious gives (Serious, 2), (Minor, 1).
QList<std::pair<QString, int>> InteractionChecker::countInteractionsBySeverity() const {
    QList<std::pair<QString, int>> counts;
    QHash<QString, qsizetype> at;
    for (const InteractionResult& r : _results) {
        const auto it = at.constFind(r.severity);
        if (it == at.constEnd()) {
            at.insert(r.severity, counts.size());
            counts.append({r.severity, 1});
        } else {
            ++counts[*it].second;
        }
    }
    return counts;
}

QList<InteractionResult> InteractionChecker::shownResults() const {
    if (_memory.selectedSeverities.isEmpty())
        return _results;
    QList<InteractionResult> out;
    for (const InteractionResult& r : _results) {
        if (_memory.selectedSeverities.contains(r.severity))
            out.append(r);
    }
    return out;
}

// Switching off the last selected severity leaves the filter empty, which shows all results rather
// than none.
void InteractionChecker::toggleSeverity(const QString& severity) {
    if (!_memory.selectedSeverities.remove(severity))
        _memory.selectedSeverities.insert(severity);
}

void InteractionChecker::showAllSeverities() {
    _memory.selectedSeverities.clear();
}

bool InteractionChecker::severitySelected(const QString& severity) const {
    return _memory.selectedSeverities.contains(severity);
}

bool InteractionChecker::allSeveritiesShown() const {
    return _memory.selectedSeverities.isEmpty();
}

// An entry renamed by a check shows the typed spelling before its new name. An entry that kept its
// text but has a matched component shows all its names: "aspirin/ibuprofin → aspirin + ibuprofen".
QString InteractionChecker::chipLabel(const QString& entry) const {
    if (const auto it = _typedFor.constFind(entry); it != _typedFor.constEnd())
        return *it + arrow + entry;
    if (const auto it = _components.constFind(entry); it != _components.constEnd()) {
        QStringList matched;
        bool viaMatch = false;
        for (const Component& c : *it) {
            matched.append(c.matched);
            viaMatch = viaMatch || c.viaMatch;
        }
        if (viaMatch)
            return entry + arrow + matched.join(QStringLiteral(" + "));
    }
    return vitaminLabel(entry);
}

// The current selection is asked before the memory, whose spelling may stem from an earlier check.
// A name with no other spelling on record is returned as it is.
QString InteractionChecker::originalName(const QString& databaseName) const {
    if (const auto it = _typedFor.constFind(databaseName); it != _typedFor.constEnd())
        return *it;
    for (const QList<Component>& parts : _components) {
        for (const Component& c : parts) {
            if (c.viaMatch && c.matched == databaseName)
                return c.typed;
        }
    }
    return _memory.originalPureActiveNames.value(databaseName, databaseName);
}

// The arrow appears only for a match of this selection; a spelling known from the memory alone is
// shown without it.
QString InteractionChecker::displayName(const QString& databaseName) const {
    bool matched = _typedFor.contains(databaseName);
    for (auto it = _components.cbegin(); !matched && it != _components.cend(); ++it) {
        for (const Component& c : *it)
            matched = matched || (c.viaMatch && c.matched == databaseName);
    }
    const QString original = originalName(databaseName);
    return matched && original != databaseName ? original + arrow + databaseName : original;
}

QString InteractionChecker::unresolvedReason(const QString& component) const {
    return _lookupVocabulary().knowsUnlisted(component) ? QStringLiteral("not in the interaction database")
                                                        : QString();
}

// Offers at most three names, each scoring above 3/5. The index holds database names only, so a
// component misspeltName refused because a drug the data lacks is nearer can still get suggestions
// here.
QStringList InteractionChecker::unresolvedSuggestions(const QString& component) const {
    const NameBigramIndex& index = _lookupSimilarity();
    QStringList out;
    for (const NameBigramIndex::Best& near : index.ranked(component.toLower(), 3)) {
        if (near.score.exceeds(3, 5))
            out.append(index.nameAt(near.at));
    }
    return out;
}

bool InteractionChecker::showsReviewButton() const {
    if (!_unresolved.isEmpty() || !_typedFor.isEmpty())
        return true;
    // A reading counts only while one of its names is still selected, since the memory can hold
    // readings of drugs already removed. Several names are stored in one string joined by " + ".
    for (const QString& written : _read) {
        if (!_memory.readings.contains(written))
            continue;
        for (const QString& name : _memory.readings.value(written).split(QStringLiteral(" + "))) {
            if (_drugsToCheck.contains(name))
                return true;
        }
    }
    for (const QString& entry : _drugsToCheck) {
        const auto it = _components.constFind(entry);
        if (it == _components.constEnd())
            continue;
        for (const Component& c : *it) {
            if (c.viaMatch)
                return true;
        }
    }
    return false;
}

QStringList InteractionChecker::findSimilarDrugs(const QString& text) const {
    return _lookupSimilarity().mostSimilar(text, 10);
}

// Matches come first, then readings that no match overrides, so a text held in both is listed
// once. An empty filter lets every key through.
QStringList InteractionChecker::reviewKeys(const QString& filter) const {
    const QString needle = filter.toLower();
    QStringList out;
    for (const QString& key : _memory.finalizedMatches.keys()) {
        if (key.toLower().contains(needle))
            out.append(key);
    }
    for (const QString& key : _memory.readings.keys()) {
        if (!_memory.finalizedMatches.contains(key) && key.toLower().contains(needle))
            out.append(key);
    }
    return out;
}

bool InteractionChecker::hasMatch(const QString& component) const {
    return _memory.finalizedMatches.contains(component) || _memory.readings.contains(component);
}

QString InteractionChecker::matchOf(const QString& component) const {
    if (_memory.finalizedMatches.contains(component))
        return _memory.finalizedMatches.value(component);
    return _memory.readings.value(component);
}

// Empty when a match exists, because the match then decides the name and the way the text was read
// no longer applies.
QString InteractionChecker::readingOf(const QString& component) const {
    if (_memory.finalizedMatches.contains(component) || !_memory.readings.contains(component))
        return {};
    return _memory.readingKinds.value(component);
}

// The names must be taken before the memory entry is removed. Results are not paired again here;
// deleteMatch does that itself when this returns true.
bool InteractionChecker::_forgetReading(const QString& written) {
    if (!_memory.readings.contains(written))
        return false;
    // The names it was read as leave the selection with it; a later check reads the text afresh.
    const QStringList names = _memory.readings.value(written).split(QStringLiteral(" + "));
    _memory.readings.remove(written);
    _memory.readingKinds.remove(written);
    _read.removeAll(written);
    for (const QString& name : names)
        _removeFirst(name);
    return true;
}

// The drug takes over the products noted for the component, so it is still not paired with the
// other pieces of its product. Results change at the next check, which also merges a name that is
// now selected twice.
void InteractionChecker::chooseForUnresolved(const QString& component, const QString& name) {
    _memory.finalizedMatches.insert(component, name);
    _unresolved.removeOne(component);
    _drugsToCheck.append(name);
    _takeProducts(name, component);
}

void InteractionChecker::changeMatch(const QString& component, const QString& name) {
    // A reading the user changes gives way to the user's match.
    if (!_memory.finalizedMatches.contains(component))
        _forgetReading(component);
    _memory.finalizedMatches.insert(component, name);
    _memory.originalPureActiveNames.insert(name, component);
    _takeProducts(name, component);
    _unresolved.removeOne(component);
    if (!_drugsToCheck.contains(name)) {
        _drugsToCheck.append(name);
        _typedFor.insert(name, component);
    }
}

// Without a match the text can still be a reading, which is forgotten and the rest paired again.
// With one, the matched name is fetched before the memory loses it, and removeDrug does the
// pairing.
void InteractionChecker::deleteMatch(const QString& component) {
    if (!_memory.finalizedMatches.contains(component)) {
        if (_forgetReading(component))
            _repair();
        return;
    }
    const QString matched = _memory.finalizedMatches.value(component);
    _memory.finalizedMatches.remove(component);
    _unresolved.removeOne(component);
    removeDrug(matched);
}

} // namespace tolvanex
