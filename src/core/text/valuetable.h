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
#include <cstring>
#include <memory>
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

    // ownPages: a table built within one load from a large file (see LargeBuffer).
    explicit ValueTable(size_t expected = 0, bool ownPages = false)
        : _keyTable(ownPages)
        , _endTable(ownPages)
        , _lookup(expected, ownPages) {
        _start();
    }
    // A table of one load's build whose tables start in pieces of the arena, with room for about
    // `expected` values of `keyBytes` in all.
    ValueTable(LargeArena& arena, size_t expected, size_t keyBytes)
        : _keyTable(true)
        , _endTable(true)
        , _lookup(expected, true, &arena) {
        _endTable.reserveIn(arena, expected + 2);
        _keyTable.reserveIn(arena, keyBytes);
        _start();
    }

    size_t size() const { return _endCount() - 1; }

    std::string_view key(ValueId v) const {
        const uint32_t* ends = _ends();
        return std::string_view(_keys() + ends[v], ends[v + 1] - ends[v]);
    }
    // The text a page shows: a text as it stands, any other value as its JSON text.
    static std::string_view shownText(std::string_view key) { return isNonText(key) ? key.substr(1) : key; }
    static bool isNonText(std::string_view key) { return !key.empty() && key.front() == kNonTextTag; }

    // The id of an equal key, or npos (textmatch::Interner::npos). Never kAbsent.
    ValueId find(std::string_view key) const {
        return _lookup.find(key, [this](ValueId v) { return this->key(v); });
    }

    // Building: the id of an equal key, added when new. The caller checks the size (limits below).
    ValueId intern(std::string_view key) { return intern(key, textmatch::Interner::hashOf(key)); }
    // The same with the key's hash worked out before (hashOf): a builder that fetches the places of
    // several keys at once (prefetch) before it looks them up.
    static uint64_t hashOf(std::string_view key) { return textmatch::Interner::hashOf(key); }
    void prefetch(uint64_t hash) const { _lookup.prefetch(hash); }
    // Then, once that place is likely in the cache, asks for the bytes of the key most likely the equal
    // one (see Interner::likelyId), so that the look-up compares bytes already fetched.
    void prefetchLikelyKey(uint64_t hash) const {
        const ValueId id = _lookup.likelyId(hash);
        if (id != textmatch::Interner::npos)
            __builtin_prefetch(_keys() + _ends()[id]);
    }
    ValueId intern(std::string_view key, uint64_t hash) {
        if (_frozen)
            _thaw();
        const auto newId = ValueId(_endTable.size() - 1);
        const char* const keys = _keyTable.data();
        const uint32_t* const ends = _endTable.data();
        const ValueId id = _lookup.intern(key, hash, newId, [keys, ends](ValueId v) {
            return std::string_view(keys + ends[v], ends[v + 1] - ends[v]);
        });
        if (id == newId) {
            _keyTable.append(key.data(), key.size());
            _endTable.push_back(uint32_t(_keyTable.size()));
        }
        return id;
    }
    // Whether the table can take another key of this size with 32-bit offsets and ids.
    bool fits(size_t keySize) const {
        return keyBytes() + keySize < UINT32_MAX - 1 && _endCount() < UINT32_MAX - 1;
    }

    // Room for this many key bytes and values, so that building does not grow the tables often.
    void reserve(size_t keyBytes, size_t values) {
        if (_frozen)
            _thaw();
        _keyTable.reserve(keyBytes);
        _endTable.reserve(values + 1);
        _lookup.reserve(values, [this](ValueId v) { return key(v); });
    }
    size_t keyBytes() const { return _frozen ? _frozenKeyBytes : _keyTable.size(); }

    // Gives back unused room (a table built on its own: its tables get their exact size).
    void shrinkToFit() {
        if (_frozen)
            return;
        auto block = std::make_shared<LargeBuffer>(frozenBytes());
        if (block->capacity() < frozenBytes())
            return; // keeps the tables as they are
        freezeInto(block->data(), block);
    }

    // The bytes of the frozen tables (one block: lookup slots, ends, key bytes), a multiple of eight.
    size_t frozenBytes() const {
        const size_t bytes = _lookup.frozenBytes() + _endCount() * sizeof(uint32_t) + keyBytes();
        return (bytes + 7) / 8 * 8;
    }
    // Copies the tables into `at` (frozenBytes() long, aligned to eight bytes) and reads them there from
    // then on; `owner` keeps that memory alive (it may hold other tables too).
    void freezeInto(char* at, std::shared_ptr<const void> owner) {
        const size_t lookup = _lookup.frozenBytes();
        const size_t ends = _endCount() * sizeof(uint32_t);
        const size_t keys = keyBytes();
        std::memcpy(at + lookup, _ends(), ends);
        if (keys)
            std::memcpy(at + lookup + ends, _keys(), keys);
        _lookup.freezeInto(at);
        _frozenEnds = reinterpret_cast<const uint32_t*>(at + lookup);
        _frozenEndCount = _endCount();
        _frozenKeys = at + lookup + ends;
        _frozenKeyBytes = keys;
        _frozen = std::move(owner);
        _keyTable = LargeTable<char>();
        _endTable = LargeTable<uint32_t>();
    }

    size_t bytes() const {
        return _frozen ? frozenBytes() : _keyTable.bytes() + _endTable.bytes() + _lookup.bytes();
    }

private:
    void _start() {
        _endTable.push_back(0);
        _endTable.push_back(0); // absent
        intern(kUnknownText);
    }
    // Adding to a frozen table: its tables become its own again (the block stays with whoever else
    // holds it).
    void _thaw() {
        _lookup.thaw();
        LargeTable<char> keys;
        keys.append(_frozenKeys, _frozenKeyBytes);
        LargeTable<uint32_t> ends;
        ends.append(_frozenEnds, _frozenEndCount);
        _keyTable = std::move(keys);
        _endTable = std::move(ends);
        _frozen.reset();
        _frozenKeys = nullptr;
        _frozenEnds = nullptr;
        _frozenEndCount = 0;
        _frozenKeyBytes = 0;
    }

    const char* _keys() const { return _frozen ? _frozenKeys : _keyTable.data(); }
    const uint32_t* _ends() const { return _frozen ? _frozenEnds : _endTable.data(); }
    size_t _endCount() const { return _frozen ? _frozenEndCount : _endTable.size(); }

    LargeTable<char> _keyTable;     // every key, one after the other (while building)
    LargeTable<uint32_t> _endTable; // value v is keys[ends[v], ends[v + 1])
    textmatch::Interner _lookup;
    // Once frozen: the same tables in a block `_frozen` keeps alive.
    std::shared_ptr<const void> _frozen;
    const char* _frozenKeys = nullptr;
    const uint32_t* _frozenEnds = nullptr;
    size_t _frozenEndCount = 0;
    size_t _frozenKeyBytes = 0;
};

} // namespace tolvanex
