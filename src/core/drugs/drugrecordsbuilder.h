#pragma once

// Building a DrugRecords set record after record: what the readers of a data set's text write into.

#include "core/base/largebuffer.h"
#include "core/drugs/drugrecords.h"
#include "core/text/valuetable.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tolvanex {

// Adds records one member at a time. A repeated key within a record keeps its first place and takes
// the last value, as a parsed JSON object does. Past the most slots or value bytes a set can hold it
// takes no more and says it is too large (tooLarge).
class DrugRecordsBuilder {
public:
    // textBytes: the size of the text the records come from (0 when not known), to judge the room.
    explicit DrugRecordsBuilder(size_t textBytes);

    void beginRecord() { ++_record; }

    void add(std::string_view key, std::string_view valueKey, bool absent) {
        add(key, valueKey, absent, absent ? 0 : ValueTable::hashOf(valueKey));
    }
    // The same with the value key's hash worked out before (see prefetch).
    void add(std::string_view key, std::string_view valueKey, bool absent, uint64_t valueHash) {
        addUnder(_key(key), valueKey, absent, valueHash);
    }
    // The same for a key already known by its id (knownKey, guessedKey). It runs once per member, so it
    // is always put in its callers' loops, not called.
    [[gnu::always_inline]] void addUnder(uint32_t k, std::string_view valueKey, bool absent,
                                         uint64_t valueHash) {
        _lastKey = k;
        const ValueTable::ValueId v = absent ? ValueTable::kAbsent : _value(valueKey, valueHash);
        if (_seenIn[k] == _record) {
            _slots[_slotOf[k]].value = v;
            return;
        }
        if (_slots.size() >= UINT32_MAX - 1) {
            _tooLarge = true;
            return;
        }
        _seenIn[k] = _record;
        _slotOf[k] = uint32_t(_slots.size());
        _slots.push_back({k, v});
    }

    void endRecord() { _starts.push_back(uint32_t(_slots.size())); }

    // Whether a record or value did not fit: the records read are then not the set.
    bool tooLarge() const { return _tooLarge; }

    // Sets have a handful of keys and records repeat their order: the key the next member most likely
    // has is the one after the last member's (after a record's last key, the first one again); kNoKey
    // before any key is known.
    static constexpr uint32_t kNoKey = UINT32_MAX;
    uint32_t guessedKey() const { return _keys.empty() ? kNoKey : guessAfter(_lastKey); }
    uint32_t guessAfter(uint32_t k) const { return k + 1 < _keys.size() ? k + 1 : 0; } // kNoKey: 0
    // The id of a key met before, or kNoKey.
    uint32_t knownKey(std::string_view key) const {
        const uint32_t id = _keyLookup.find(key, [this](uint32_t k) { return std::string_view(_keys[k]); });
        return id == textmatch::Interner::npos ? kNoKey : id;
    }
    // Key k's text, and whether it reads as the same key where it stands between quotes in JSON text
    // (no quote, backslash or control character in it).
    std::string_view keyText(uint32_t k) const { return _keys[k]; }
    bool keyStandsAsWritten(uint32_t k) const { return _keyAsWritten[k] != 0; }

    // Fetches the place where a value of this hash is looked up first (see ValueTable::prefetch).
    void prefetch(uint64_t valueHash) const { _values->prefetch(valueHash); }
    void prefetchLikelyValue(uint64_t valueHash) const { _values->prefetchLikelyKey(valueHash); }

    // The set: its tables and the value table's copied into one block of their exact size.
    DrugRecords finish();

    // Takes the records another builder read from the runs that follow this one's, as if this builder
    // had read them itself: keys and values get the ids a single reading would have given them (in the
    // order first met), so the set is the same whatever the number of readers.
    void append(const DrugRecordsBuilder& part);

private:
    uint32_t _key(std::string_view key) {
        // The guessed key first (see guessedKey).
        if (!_keys.empty()) {
            const uint32_t guess = guessedKey();
            if (textmatch::Interner::sameBytes(_keys[guess], key))
                return guess;
        }
        return _lookUpKey(key);
    }
    uint32_t _lookUpKey(std::string_view key) {
        const auto newId = uint32_t(_keys.size());
        const uint32_t id =
            _keyLookup.intern(key, newId, [this](uint32_t k) { return std::string_view(_keys[k]); });
        if (id == newId) {
            _keys.emplace_back(key);
            _keyAsWritten.push_back(std::none_of(key.begin(), key.end(), [](char c) {
                return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
            }));
            _seenIn.push_back(0);
            _slotOf.push_back(0);
        }
        return id;
    }

    ValueTable::ValueId _value(std::string_view key) { return _value(key, ValueTable::hashOf(key)); }
    ValueTable::ValueId _value(std::string_view key, uint64_t hash) {
        if (!_values->fits(key.size())) {
            _tooLarge = true;
            return ValueTable::kAbsent;
        }
        return _values->intern(key, hash);
    }

    bool _ownPages;
    LargeArena _arena;
    LargeTable<uint32_t> _starts; // record r is _slots[_starts[r], _starts[r + 1])
    LargeTable<DrugRecords::Slot> _slots;
    std::shared_ptr<ValueTable> _values;
    std::vector<std::string> _keys;
    std::vector<char> _keyAsWritten; // per key: keyStandsAsWritten
    textmatch::Interner _keyLookup;
    std::vector<uint32_t> _seenIn; // per key: the last record that had it (records count from 1)
    std::vector<uint32_t> _slotOf; // per key: its slot in that record
    uint32_t _record = 0;
    uint32_t _lastKey = kNoKey; // the last member's key
    bool _tooLarge = false;
};

} // namespace tolvanex
