#pragma once

// The distinct values of a data set's fields, each kept once under an id: a drug data set's records
// name their values by id, and its search index shares the same table instead of copying the texts.
//
// A value's key is its text for a JSON text, and for any other value kNonTextTag followed by its
// compact JSON text ("5", "12.5", "true", "[1,2]"), so that the number 5 and the text "5" stay two
// values. UTF-8 text never holds the tag byte. Id 0 is "absent" (a missing key or null; never looked
// up by key), id 1 the text "Unknown".

#include "core/text/interner.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolvanex {

class ValueTable {
public:
    using ValueId = uint32_t;
    static constexpr ValueId kAbsent = 0;
    static constexpr ValueId kUnknown = 1;
    static constexpr char kNonTextTag = '\xFF';
    static constexpr std::string_view kUnknownText = "Unknown";

    explicit ValueTable(size_t expected = 0)
        : _lookup(expected) {
        _ends.push_back(0);
        _ends.push_back(0); // absent
        intern(kUnknownText);
    }

    size_t size() const { return _ends.size() - 1; }

    std::string_view key(ValueId v) const {
        return std::string_view(_keys.data() + _ends[v], _ends[v + 1] - _ends[v]);
    }
    // The text a page shows: a text as it stands, any other value as its JSON text.
    static std::string_view shownText(std::string_view key) {
        return isNonText(key) ? key.substr(1) : key;
    }
    static bool isNonText(std::string_view key) { return !key.empty() && key.front() == kNonTextTag; }

    // The id of an equal key, or npos (textmatch::Interner::npos). Never kAbsent.
    ValueId find(std::string_view key) const {
        return _lookup.find(key, [this](ValueId v) { return this->key(v); });
    }

    // Building: the id of an equal key, added when new. The caller checks the size (limits below).
    ValueId intern(std::string_view key) {
        const auto newId = ValueId(size());
        const ValueId id = _lookup.intern(key, newId, [this](ValueId v) { return this->key(v); });
        if (id == newId) {
            _keys.append(key);
            _ends.push_back(uint32_t(_keys.size()));
        }
        return id;
    }
    // Whether the table can take another key of this size with 32-bit offsets and ids.
    bool fits(size_t keySize) const {
        return _keys.size() + keySize < UINT32_MAX - 1 && _ends.size() < UINT32_MAX - 1;
    }

    // Room for this many key bytes and values, so that building does not grow the tables often.
    void reserve(size_t keyBytes, size_t values) {
        _keys.reserve(keyBytes);
        adviseHugePages(_keys.data(), _keys.capacity());
        _ends.reserve(values + 1);
        adviseHugePages(_ends.data(), _ends.capacity() * sizeof(uint32_t));
        _lookup.reserve(values, [this](ValueId v) { return key(v); });
    }
    size_t keyBytes() const { return _keys.size(); }

    // Gives back unused room when it is more than an eighth of a table.
    void shrinkToFit() {
        if (_keys.capacity() - _keys.size() > _keys.size() / 8)
            _keys.shrink_to_fit();
        if (_ends.capacity() - _ends.size() > _ends.size() / 8)
            _ends.shrink_to_fit();
    }

    size_t bytes() const { return _keys.capacity() + _ends.capacity() * sizeof(uint32_t); }

private:
    std::string _keys;          // every key, one after the other
    std::vector<uint32_t> _ends; // value v is _keys[_ends[v], _ends[v + 1])
    textmatch::Interner _lookup;
};

} // namespace tolvanex
