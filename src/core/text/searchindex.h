#pragma once

// A data set's searched fields, normalised once after loading, so that a search does not normalise
// every field again for every query. Immutable once built; workers share it through
// std::shared_ptr<const SearchIndex>. A search over the index answers exactly what the variant's text
// match answers on the raw field texts.

#include "core/json/jsonutil.h"
#include "core/text/textmatcher.h"

#include <QStringView>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tolvanex {

class SearchIndex {
public:
    // A normalised query, ready to be matched against many fields.
    struct Query {
        struct Word {
            uint32_t begin = 0;
            uint32_t size = 0;
            uint64_t mask = 0;          // characters of the word
            uint32_t allowedMisses = 0; // characters that may be absent from a matching field
        };
        MatcherVariant variant = MatcherVariant::Ordered; // of the index that prepared it
        std::string text;                                 // normalised
        std::vector<Word> words;
        bool isEmpty() const { return text.empty(); }
    };

    // Normalises each record's named fields once: a missing key or null gives "", a non-text value its
    // JSON text (as json::displayText shows it). A record that is not an object has only empty fields.
    // Throws JsonError when records is not a list.
    static std::shared_ptr<const SearchIndex> build(MatcherVariant variant, const Json& records,
                                                    const std::vector<std::string>& fieldNames);

    Query prepare(QStringView rawQuery) const;

    // Same answer as flexibleMatch(variant(), rawFieldText, rawQuery).
    bool matches(int record, int field, const Query& query) const;

    // Records where any of the given fields matches, in data order. With cancel set while it runs the
    // search stops and returns an empty list.
    std::vector<int> search(const Query& query, const std::vector<int>& fields,
                            const std::atomic_bool* cancel = nullptr) const;
    std::vector<int> search(QStringView rawQuery, const std::vector<int>& fields) const;

    int recordCount() const { return _recordCount; }
    int fieldCount() const { return int(_fieldNames.size()); }
    int fieldIndex(std::string_view name) const; // -1 when absent
    std::string_view normalized(int record, int field) const;
    MatcherVariant variant() const { return _variant; }

private:
    SearchIndex(MatcherVariant variant, std::vector<std::string> fieldNames);
    bool _passesMasks(size_t slot, const Query& query) const;
    bool _matchesSlot(size_t slot, const Query& query) const;

    MatcherVariant _variant;
    std::vector<std::string> _fieldNames;
    int _recordCount = 0;
    // Field f of record r is slot r * fieldCount + f: its text is _text[_offsets[slot], _offsets[slot+1]).
    std::string _text;
    std::vector<uint32_t> _offsets;
    std::vector<uint64_t> _masks;
};

} // namespace tolvanex
