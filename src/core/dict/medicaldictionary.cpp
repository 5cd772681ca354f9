/*
 * Reads a dictionary document into a flat list of entries and answers searches over it. load
 * reads, decrypts and parses; parse folds the groups and then builds the search index from the
 * finished list. A hit is a position in _entries, so index records and entries must stay in the
 * same order. The search mode given to search must also be given to the subtitle functions, or the
 * rows would not show the texts that were searched.
 */
#include "core/dict/medicaldictionary.h"

#include "core/common/searchmode.h"
#include "core/crypto/encrypteddatafile.h"
#include "core/text/searchindex.h"

#include <QHash>

namespace tolvanex {

namespace {

// The fields of the search index, one record per entry.
constexpr char kTermField[] = "t";
constexpr char kTypeField[] = "y";       // word parts
constexpr char kDefinitionField[] = "d"; // word parts
constexpr char kMeaningField[] = "m";    // abbreviations
constexpr int kTerm = 0;

// A missing key and a null value both give an empty string, so callers cannot tell them apart;
// other values go through displayText.
QString fieldOf(const Json& entry, const char* key) {
    const auto it = entry.find(key);
    if (it == entry.end() || it->is_null())
        return QString();
    return json::displayText(*it);
}

DictionaryEntry entryOf(DictionaryKind kind, const std::string& term, const Json& value) {
    DictionaryEntry e;
    e.term = QString::fromStdString(term);
    e.termBreaks = int(e.term.count(QLatin1Char('\n')));
    if (kind == DictionaryKind::Abbreviations) {
        if (!value.is_string())
            throw JsonError(QStringLiteral("The meaning of \"%1\" is not a text").arg(e.term));
        e.meaning = QString::fromStdString(value.get<std::string>());
        e.subtitleBreaks = int(e.meaning.count(QLatin1Char('\n')));
        return e;
    }
    // A word part whose value is not an object is kept, not rejected: its term can still be found,
    // while type and definition stay empty.
    e.isObject = value.is_object();
    if (e.isObject) {
        e.isEmptyObject = value.empty();
        e.type = fieldOf(value, "type");
        e.definition = fieldOf(value, "definition");
    }
    // The subtitle joins type and definition on one line, so their breaks simply add up: none in
    // the type and two in the definition make 2 breaks, shown as 3 lines.
    e.subtitleBreaks = int(e.type.count(QLatin1Char('\n')) + e.definition.count(QLatin1Char('\n')));
    return e;
}

} // namespace

MedicalDictionary::MedicalDictionary()
    : MedicalDictionary(DictionaryKind::WordParts) {}

MedicalDictionary::MedicalDictionary(DictionaryKind kind)
    : _kind(kind) {}

QString MedicalDictionary::assetPath(DictionaryKind kind) {
    return kind == DictionaryKind::WordParts ? QStringLiteral(":/assets/dict_rps.json")
                                             : QStringLiteral(":/assets/dict_abbr.json");
}

MedicalDictionary MedicalDictionary::parse(DictionaryKind kind, QByteArrayView jsonText) {
    const Json doc = json::parse(std::string_view(jsonText.data(), size_t(jsonText.size())));
    json::requireArray(doc, "the dictionary");
    MedicalDictionary d(kind);
    // Maps each term to its position in d._entries, so a repeated term is found without scanning
    // the list.
    QHash<QString, int> places;
    for (const Json& group : doc) {
        json::requireObject(group, "a dictionary group");
        for (auto it = group.begin(); it != group.end(); ++it) {
            DictionaryEntry e = entryOf(kind, it.key(), it.value());
            const auto place = places.constFind(e.term);
            if (place != places.constEnd()) {
                // With groups {a: 1, b: 2} and {a: 3}, the result is a with 3 at position 0 and b
                // with 2 at position 1. The positions already stored in places stay right because
                // entries are replaced, never removed.
                d._entries[size_t(*place)] = std::move(e); // a later group's value, in the first place
            } else {
                places.insert(e.term, int(d._entries.size()));
                d._entries.push_back(std::move(e));
            }
        }
    }
    // The index copies the texts, so it is built only after the last group, when no entry can be
    // replaced any more.
    d._buildIndex();
    return d;
}

Result<MedicalDictionary> MedicalDictionary::load(DictionaryKind kind) {
    return load(kind, assetPath(kind));
}

Result<MedicalDictionary> MedicalDictionary::load(DictionaryKind kind, const QString& path) {
    return resultOfRead([&] { return parse(kind, _decryptJsonBytes(json::readBytes(path))); });
}

// Writes one record per entry, in entry order. Skipping an entry here would shift the later hits
// onto the wrong terms.
void MedicalDictionary::_buildIndex() {
    Json records = Json::array();
    for (const DictionaryEntry& e : _entries) {
        Json r = Json::object();
        r[kTermField] = e.term.toStdString();
        if (_kind == DictionaryKind::WordParts) {
            r[kTypeField] = e.type.toStdString();
            r[kDefinitionField] = e.definition.toStdString();
        } else {
            r[kMeaningField] = e.meaning.toStdString();
        }
        records.push_back(std::move(r));
    }
    // The order of this list gives the field numbers that search passes: term 0, then type 1 and
    // definition 2, or meaning 1. Change both places together.
    const std::vector<std::string> fields =
        _kind == DictionaryKind::WordParts
            ? std::vector<std::string>{kTermField, kTypeField, kDefinitionField}
            : std::vector<std::string>{kTermField, kMeaningField};
    _index = SearchIndex::build(MatcherVariant::Ordered, records, fields);
}

// Compares whole terms, case included, in a linear scan; parse leaves no duplicates, so the first
// match is the only one.
int MedicalDictionary::indexOf(const QString& term) const {
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].term == term)
            return int(i);
    }
    return -1;
}

std::vector<int> MedicalDictionary::search(const QString& query, bool generalSearch,
                                           bool fromBeginning) const {
    // Tested before the index, so an empty query needs none; on a dictionary without entries it
    // lists zero rows.
    if (query.isEmpty())
        return everyRow(_entries.size());
    std::vector<int> out;
    // Only parse builds an index; a dictionary made by a constructor has none and finds nothing.
    if (!_index)
        return out;
    if (generalSearch) {
        // A word part that is not an object has empty type and definition fields, which match nothing.
        const std::vector<int> fields =
            _kind == DictionaryKind::WordParts ? std::vector<int>{0, 1, 2} : std::vector<int>{0, 1};
        // Returns before the start test, so fromBeginning has no effect in general search.
        return _index->search(query, fields);
    }
    out = _index->search(query, {kTerm});
    if (fromBeginning) {
        // The start test only narrows the hits of the term search, and erase_if keeps the
        // remaining ones in their order.
        std::erase_if(out, [&](int i) {
            return !searchmode::passesStart(StartTest::LowerFieldTypedQuery, _entries[size_t(i)].term, query,
                                            nullptr);
        });
    }
    return out;
}

QString MedicalDictionary::subtitle(int i, bool generalSearch) const {
    return subtitleOf(_kind, at(i), generalSearch);
}

QString MedicalDictionary::subtitleOf(DictionaryKind kind, const DictionaryEntry& e, bool generalSearch) {
    if (!generalSearch)
        return QString();
    if (kind == DictionaryKind::Abbreviations)
        return e.meaning;
    if (!e.isObject)
        return QString();
    // An object without type and definition still gives ": ", not an empty text, and
    // subtitleLinesOf counts that as one line.
    return e.type + QStringLiteral(": ") + e.definition;
}

// Must follow the same cases as subtitleOf, since row heights rest on this count while the text
// comes from there. A meaning with one break gives 2 lines; an empty meaning gives 0.
int MedicalDictionary::subtitleLinesOf(DictionaryKind kind, const DictionaryEntry& e, bool generalSearch) {
    if (!generalSearch)
        return 0;
    if (kind == DictionaryKind::Abbreviations)
        return e.meaning.isEmpty() ? 0 : e.subtitleBreaks + 1;
    if (!e.isObject)
        return 0;
    return e.subtitleBreaks + 1;
}

MedicalDictionary::SuggestionRows MedicalDictionary::suggestionRows(const QString& query, bool generalSearch,
                                                                    bool fromBeginning) const {
    // Both lists are filled from the same hits, so terms[n] and subtitles[n] belong together; a
    // row without a subtitle gets an empty string to keep them aligned.
    const std::vector<int> hits = search(query, generalSearch, fromBeginning);
    SuggestionRows rows;
    rows.terms.reserve(qsizetype(hits.size()));
    rows.subtitles.reserve(qsizetype(hits.size()));
    for (int i : hits) {
        rows.terms.append(_entries[size_t(i)].term);
        rows.subtitles.append(subtitle(i, generalSearch));
    }
    return rows;
}

// The position must lie within the dictionary, as at() does not check it.
bool MedicalDictionary::hasPanel(int i) const {
    const DictionaryEntry& e = at(i);
    if (e.term.isEmpty())
        return false;
    if (_kind == DictionaryKind::Abbreviations)
        return !e.meaning.isEmpty();
    // Emptiness concerns the whole object: one with other keys but neither type nor definition
    // still has a panel.
    return e.isObject && !e.isEmptyObject;
}

} // namespace tolvanex
