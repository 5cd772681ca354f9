#pragma once

// A data set's searched fields, normalised once after loading, so that a search does not normalise
// every field again for every query. Immutable once built; workers share it through
// std::shared_ptr<const SearchIndex>. A search over the index answers exactly what the variant's text
// match answers on the raw field texts.
//
// Each field of each record names a value: the field's JSON value as the pages read it (absent and
// null are one "absent" value; a text and a number that print alike are different values). Values
// are kept once each in a ValueTable, so equality tests and grouping work on ids, not on texts; an
// index built over a data set's own table shares it and copies no value.
//
// The values some searched field holds are the index's entries (a data set's table also holds the
// fields nobody searches, such as prices). Each entry keeps its normalised text as ids of words in a
// dictionary of distinct words, and the records' fields name entries, so the tables a search reads
// grow with what is searched, not with the whole data set.

#include "core/base/largebuffer.h"
#include "core/json/jsonutil.h"
#include "core/text/textmatcher.h"
#include "core/text/valuetable.h"

#include <QStringView>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tolvanex {

// The rows 0 .. count - 1, in order: what a search page lists for an empty query.
std::vector<int> everyRow(size_t count);

class SearchIndex {
public:
    using ValueId = ValueTable::ValueId;
    static constexpr ValueId kAbsent = ValueTable::kAbsent;
    static constexpr ValueId kNoValue = UINT32_MAX; // valueId() of a value no record holds

    // The group key of records without the key field (general search by trade name).
    static constexpr std::string_view kUnknownKey = "Unknown";

    // A normalised query, already tested against every distinct field text of the index that prepared
    // it; use it only with that index.
    struct Query {
        struct Word {
            uint32_t begin = 0;
            uint32_t size = 0;
        };
        MatcherVariant variant = MatcherVariant::Ordered;
        std::string text; // normalised
        std::vector<Word> words;
        std::vector<uint8_t> textMatches; // per entry of the index (below): 1 when its text matches
        bool isEmpty() const { return text.empty(); }
    };

    // The search pages' modes over the index's field numbers. General: a record matches when any of
    // generalFields matches, and is grouped by its groupField value (kUnknownKey when absent).
    // Anywhere: field must match. Start: field must match and, in lower case, begin with the first
    // character of the normalised query. Both group by the field's text.
    struct FieldSearch {
        enum class Mode { General, Start, Anywhere };
        Mode mode = Mode::General;
        std::vector<int> generalFields;
        int groupField = 0;
        int field = 0;
    };

    // Matching records grouped by key text: groups in the order of their first record, records in
    // data order within a group.
    struct Groups {
        std::vector<int> records;     // group after group
        std::vector<uint32_t> starts; // group g is records[starts[g], starts[g + 1])
        std::vector<ValueId> keys;    // group g's key (keyText)

        int size() const { return int(keys.size()); }
        bool empty() const { return keys.empty(); }
        std::span<const int> group(int g) const {
            return std::span<const int>(records).subspan(starts[size_t(g)],
                                                         starts[size_t(g) + 1] - starts[size_t(g)]);
        }
        int first(int g) const { return records[starts[size_t(g)]]; }
    };

    // Normalises each record's named fields once: a missing key or null gives "", a non-text value its
    // JSON text (as json::displayText shows it). A record that is not an object has only absent fields.
    // Throws JsonError when records is not a list.
    static std::shared_ptr<const SearchIndex> build(MatcherVariant variant, const Json& records,
                                                    const std::vector<std::string>& fieldNames);
    // Over records that already name their values in values: slots holds, record after record, the
    // value id of each named field (kAbsent when missing or null). Only the values the slots name are
    // normalised.
    static std::shared_ptr<const SearchIndex> build(MatcherVariant variant,
                                                    std::shared_ptr<const ValueTable> values,
                                                    std::vector<std::string> fieldNames,
                                                    LargeTable<ValueId> slots);

    Query prepare(QStringView rawQuery) const;

    // Same answer as flexibleMatch(variant(), rawFieldText, rawQuery).
    bool matches(int record, int field, const Query& query) const;

    // Records where any of the given fields matches, in data order. With cancel set while it runs the
    // search stops and returns an empty list.
    std::vector<int> search(const Query& query, const std::vector<int>& fields,
                            const std::atomic_bool* cancel = nullptr) const;
    std::vector<int> search(QStringView rawQuery, const std::vector<int>& fields) const;

    // The search pages' search: one pass, grouped. An empty query, or cancel set, gives no groups.
    Groups searchGroups(const Query& query, const FieldSearch& search,
                        const std::atomic_bool* cancel = nullptr) const;

    // A group's key as text (UTF-8).
    std::string_view keyText(ValueId key) const;

    // Values.
    ValueId valueAt(int record, int field) const;     // kAbsent out of range
    ValueId valueId(const Json& value) const;         // null: kAbsent; kNoValue when no field holds it
    ValueId valueIdOfKey(std::string_view key) const; // a ValueTable key; kNoValue when none holds it
    std::string_view valueText(ValueId value) const;  // as json::displayText shows it; "" when absent
    // Records, in data order, whose field holds value.
    std::vector<int> recordsWith(int field, ValueId value) const;

    int recordCount() const { return _recordCount; }
    int fieldCount() const { return int(_fieldNames.size()); }
    int fieldIndex(std::string_view name) const; // -1 when absent
    std::string normalized(int record, int field) const;
    MatcherVariant variant() const { return _variant; }

private:
    SearchIndex(MatcherVariant variant, std::vector<std::string> fieldNames);
    // Builds the tables from slots that name values of _values.
    void _index(LargeTable<ValueId> slots);
    uint32_t _entryOf(ValueId value) const; // UINT32_MAX when no field holds value
    uint32_t _groupOf(uint32_t entry) const { return _entryGroup.empty() ? entry : _entryGroup[entry]; }
    std::string_view _word(uint32_t id) const {
        return std::string_view(_wordText.data() + _wordEnds[id], _wordEnds[id + 1] - _wordEnds[id]);
    }
    std::vector<uint8_t> _wordPasses(const Query& query) const;
    size_t _entryCount() const { return _entryValue.size(); }

    MatcherVariant _variant;
    std::vector<std::string> _fieldNames;
    int _recordCount = 0;
    std::shared_ptr<const ValueTable> _values;
    // Field f of record r (slot r * fieldCount + f) names its entry.
    LargeTable<uint32_t> _slotValue;
    // Entries, in the order of their value ids: entry 0 is the absent value, entry 1 "Unknown".
    LargeTable<ValueId> _entryValue;
    // The entry a group key stands for (the text that reads the same as a number, say); empty when
    // every entry is its own.
    std::vector<uint32_t> _entryGroup;
    // The first character of the value in lower case when that is ASCII, else 0.
    LargeTable<char> _entryFirstLower;
    // Entry e's words are the word ids [_entryWordStarts[e], _entryWordStarts[e + 1]) of
    // _shortWordIds, or of _wordIds once the dictionary has outgrown 16-bit ids.
    LargeTable<uint32_t> _entryWordStarts;
    LargeTable<uint16_t> _shortWordIds;
    LargeTable<uint32_t> _wordIds;
    uint32_t _wordIdAt(size_t k) const { return _wordIds.empty() ? _shortWordIds[k] : _wordIds[k]; }
    // Distinct words, one after the other: word w is _wordText[_wordEnds[w], _wordEnds[w + 1]).
    std::string _wordText;
    std::vector<uint32_t> _wordEnds;
    std::vector<uint64_t> _wordMasks;
};

} // namespace tolvanex
