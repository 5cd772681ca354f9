#pragma once

// The records of a drug data set in compact, immutable form, and the one way pages read a field.
//
// Every distinct value is kept once in a ValueTable (text bytes one after the other); a record is a
// run of slots, each naming a key of the set's key table and a value id, in the file's member order.
// With its search index a set takes about a fifth of the memory a general JSON document of it took.
// Sets are built straight from the parser's tape (no document in between) and never change afterwards.

#include "core/base/indexiterator.h"
#include "core/base/largebuffer.h"
#include "core/json/jsonutil.h"
#include "core/text/valuetable.h"

#include <QString>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvanex {

class DrugRecords;

// One field's value as a page reads it: absent (no key, or null), a text, a number, true/false, or a
// list or object (kept as its compact JSON text). Views into the set or into a JSON record stay valid
// as long as what they view; a value made from a non-text JSON value holds its own text.
class DrugValue {
public:
    enum class Kind : uint8_t { Absent, Text, Number, Bool, Nested };

    DrugValue() = default;
    // key in the value table's form (ValueTable); empty view with absent true for no value.
    static DrugValue fromKey(std::string_view key);
    // A JSON value; nullptr and null are absent.
    static DrugValue of(const Json* value);

    Kind kind() const { return _kind; }
    explicit operator bool() const { return _kind != Kind::Absent; }
    bool isText() const { return _kind == Kind::Text; }
    bool isNumber() const { return _kind == Kind::Number; }
    // The text of a text value; a JSON text of any other; empty when absent.
    std::string_view utf8() const { return ValueTable::shownText(key()); }
    // The value table's key ("" when absent).
    std::string_view key() const { return _owned.empty() ? _key : std::string_view(_owned); }
    // As the pages show a value: a text as it stands, any other value as its JSON text, absent as "".
    QString displayText() const;
    // The same, but absent reads "null" (pages that list every field).
    QString textForm() const;
    // A number's value (not for texts).
    std::optional<double> number() const;
    // Whether it is this text exactly.
    bool is(std::string_view text) const { return isText() && utf8() == text; }
    Json toJson() const;

    // Same kind and same JSON text; numbers by value (1 equals 1.0), as JSON values compare.
    friend bool operator==(const DrugValue& a, const DrugValue& b);

private:
    Kind _kind = Kind::Absent;
    std::string_view _key;
    std::string _owned; // the key of a non-text value made from JSON
};

// A record: one of a set's, or a JSON object (a custom set's copy, a details page's prepared record).
// Cheap to copy; views what it was made from.
class DrugRecord {
public:
    DrugRecord() = default;
    DrugRecord(const DrugRecords& set, int index)
        : _set(&set)
        , _index(index) {}
    // A JSON record; anything but an object is a record without fields.
    DrugRecord(const Json& record) // NOLINT(google-explicit-constructor): a JSON record reads alike
        : _json(&record) {}

    DrugValue value(std::string_view key) const;
    // The key is there (null included).
    bool contains(std::string_view key) const;
    // Every member in the record's order, null ones included.
    template <class F> void forEachField(const F& visit) const;
    // The record as JSON, members in its order.
    Json toJson() const;
    // The same record of the same set (or the same JSON object), not equal contents.
    friend bool operator==(const DrugRecord& a, const DrugRecord& b) {
        return a._set == b._set && a._index == b._index && a._json == b._json;
    }

private:
    const DrugRecords* _set = nullptr;
    int _index = -1;
    const Json* _json = nullptr;
};

// A field's value: the one accessor of every drug page (absent for a missing key or null).
inline DrugValue drugValue(const DrugRecord& record, std::string_view key) {
    return record.value(key);
}

class DrugRecords {
public:
    using ValueId = ValueTable::ValueId;

    DrugRecords();

    // The records of a data set's JSON text: it must be a list of objects, else a JsonError with the
    // words of a full parse (syntax, UTF-8, depth, "the drug data set must be a JSON list, ...",
    // "each drug record must be a JSON object, ..."), and no records at all.
    // A large set is read by several threads at once: as many as `threads`, or when 0 as many as the
    // set's size and the processors this process may use make worth it. The set is the same whatever
    // the number.
    static DrugRecords parse(std::string_view utf8, unsigned threads = 0);
    // The same from a parsed document.
    static DrugRecords fromJson(const Json& list);

    size_t size() const { return _recordCount; }
    bool empty() const { return size() == 0; }
    DrugRecord operator[](size_t r) const { return DrugRecord(*this, int(r)); }

    using iterator = IndexIterator<DrugRecords, DrugRecord>;
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, size()); }

    // Keys: each distinct member name of the set once.
    int keyCount() const { return int(_keys.size()); }
    int keyIndex(std::string_view key) const; // -1 when no record has it
    const std::string& keyName(int k) const { return _keys[size_t(k)]; }

    // The value id of record r's key k; ValueTable::kAbsent when missing or null.
    ValueId valueIdAt(size_t r, int k) const;
    DrugValue valueAt(size_t r, int k) const;
    DrugValue valueOf(ValueId id) const;
    const std::shared_ptr<const ValueTable>& values() const { return _values; }
    // Per record the value ids of the given keys (-1: none), record after record: a search index's
    // slots.
    LargeTable<ValueId> columns(const std::vector<int>& keys) const;

    // Bytes held (for the benchmarks' accounting).
    size_t bytes() const;

private:
    friend class DrugRecord;
    friend class DrugRecordsBuilder;
    struct Slot {
        uint32_t key;
        ValueId value;
    };
    const Slot* _slotsOf(size_t r, size_t* count) const {
        *count = _starts[r + 1] - _starts[r];
        return _slots + _starts[r];
    }

    std::vector<std::string> _keys;
    textmatch::Interner _keyLookup;
    // The tables, in one block with the value table's (one fault per 2 MB of a large set, and freed
    // at once): record r is _slots[_starts[r], _starts[r + 1]).
    std::shared_ptr<const LargeBuffer> _block;
    const uint32_t* _starts = nullptr;
    const Slot* _slots = nullptr;
    size_t _recordCount = 0;
    size_t _slotCount = 0;
    std::shared_ptr<const ValueTable> _values;
};

template <class F> void DrugRecord::forEachField(const F& visit) const {
    if (_json) {
        if (!_json->is_object())
            return;
        for (const auto& [key, value] : _json->items())
            visit(std::string_view(key), DrugValue::of(&value));
        return;
    }
    if (!_set)
        return;
    size_t count = 0;
    const DrugRecords::Slot* slots = _set->_slotsOf(size_t(_index), &count);
    for (size_t i = 0; i < count; ++i)
        visit(std::string_view(_set->_keys[slots[i].key]), _set->valueOf(slots[i].value));
}

} // namespace tolvanex
