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
        std::vector<uint8_t> textMatches; // per distinct field text of the index: 1 when it matches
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
    void _collectWords();
    std::vector<uint8_t> _wordPasses(const Query& query) const;
    std::string_view _textAt(uint32_t id) const;

    MatcherVariant _variant;
    std::vector<std::string> _fieldNames;
    int _recordCount = 0;
    // Data sets repeat themselves (companies, categories, ingredients): each distinct normalised text
    // is kept once, and field f of record r (slot r * fieldCount + f) names its text.
    std::vector<uint32_t> _slotText;
    std::string _text; // distinct texts, one after the other
    std::vector<uint32_t> _textOffsets;
    // The words of each distinct text as ids into a dictionary of distinct words.
    std::vector<uint32_t> _textWordOffsets;
    std::vector<uint32_t> _textWords;
    std::vector<std::string_view> _words; // views into _text
    std::vector<uint64_t> _wordMasks;
};

} // namespace tolvanex
