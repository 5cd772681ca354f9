/*
 * Reads drug fields from a compact set or a plain JSON object through one value type. A value's
 * key string carries both its kind and its content, so classifying, comparing and writing back to
 * JSON all start from it. Loading tries the fast reader first and falls back to a full JSON parse
 * that feeds a builder. A lookup then goes from key name to key number, through the record's slots
 * to a value id, and on to the value table.
 */
#include "core/drugs/drugrecords.h"

#include "core/drugs/drugrecordsbuilder.h"
#include "core/drugs/recordrunreader.h"
#include "core/json/jsonlist.h"

#include <charconv>
#include <optional>

namespace tolvanex {

// ---- DrugValue

DrugValue DrugValue::fromKey(std::string_view key) {
    // The character after the one-character tag begins the JSON text and so tells the kind: "true"
    // gives Bool, "[1]" Nested, "-3" Number. Null must be sorted out before, as of() does, since
    // it would read as a Number here.
    DrugValue v;
    v._key = key;
    if (!ValueTable::isNonText(key)) {
        v._kind = Kind::Text;
        return v;
    }
    const char first = key.size() > 1 ? key[1] : '\0';
    v._kind = first == 't' || first == 'f'   ? Kind::Bool
              : first == '[' || first == '{' ? Kind::Nested
                                             : Kind::Number;
    return v;
}

DrugValue DrugValue::of(const Json* value) {
    if (!value || value->is_null())
        return {};
    if (value->is_string())
        return fromKey(value->get_ref<const std::string&>());
    std::string key(1, ValueTable::kNonTextTag);
    key += json::dump(*value).toStdString();
    DrugValue v = fromKey(key);
    // The view made by fromKey points into the local string, so it is dropped once that string
    // moves into _owned; key() then reads _owned.
    v._owned = std::move(key);
    v._key = {};
    return v;
}

QString DrugValue::displayText() const {
    if (_kind == Kind::Absent)
        return QString();
    const std::string_view text = utf8();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString DrugValue::textForm() const {
    return _kind == Kind::Absent ? QStringLiteral("null") : displayText();
}

std::optional<double> DrugValue::number() const {
    if (_kind != Kind::Number)
        return std::nullopt;
    const std::string_view text = utf8();
    double value = 0;
    // The whole text must be consumed and fit a double; a number out of range gives no value, not
    // a clipped one.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

Json DrugValue::toJson() const {
    switch (_kind) {
    case Kind::Absent:
        return Json();
    case Kind::Text:
        return Json(std::string(utf8()));
    default:
        return json::parse(utf8());
    }
}

bool operator==(const DrugValue& a, const DrugValue& b) {
    if (a._kind != b._kind)
        return false;
    // By value, because 1 and 1.0 differ as texts. The other kinds compare byte for byte, so equal
    // lists or objects need the same compact text.
    if (a._kind == DrugValue::Kind::Number)
        return a.number() == b.number();
    return a.utf8() == b.utf8();
}

// ---- DrugRecord

DrugValue DrugRecord::value(std::string_view key) const {
    if (_json) {
        if (!_json->is_object())
            return {};
        const auto it = _json->find(key);
        return it == _json->end() ? DrugValue() : DrugValue::of(&*it);
    }
    if (!_set)
        return {};
    return _set->valueAt(size_t(_index), _set->keyIndex(key));
}

bool DrugRecord::contains(std::string_view key) const {
    if (_json)
        return _json->is_object() && _json->contains(key);
    if (!_set)
        return false;
    const int k = _set->keyIndex(key);
    size_t count = 0;
    const DrugRecords::Slot* slots = _set->_slotsOf(size_t(_index), &count);
    for (size_t i = 0; i < count; ++i) {
        // A null member still has its slot, with kAbsent as its value, so comparing keys alone
        // finds it where value() reports nothing.
        if (int(slots[i].key) == k)
            return true;
    }
    return false;
}

Json DrugRecord::toJson() const {
    if (_json)
        return _json->is_object() ? *_json : Json::object();
    Json out = Json::object();
    forEachField(
        [&out](std::string_view key, const DrugValue& value) { out[std::string(key)] = value.toJson(); });
    return out;
}

// ---- DrugRecords

namespace {

constexpr std::string_view kListWhat = "the drug data set";
constexpr std::string_view kRecordWhat = "each drug record";

// The one start an empty set needs: record r ends at _starts[r + 1], so there is one entry more
// than records.
constexpr uint32_t kNoStarts[1] = {0};

} // namespace

DrugRecords::DrugRecords()
    : _starts(kNoStarts)
    , _values(std::make_shared<ValueTable>()) {}

DrugRecords DrugRecords::fromJson(const Json& list) {
    json::requireArray(list, kListWhat);
    // A list with one wrong entry, even the last, throws before anything is built.
    for (const Json& record : list)
        json::requireObject(record, kRecordWhat);
    DrugRecordsBuilder builder(0);
    for (const Json& record : list) {
        builder.beginRecord();
        for (const auto& [name, value] : record.items()) {
            const DrugValue v = DrugValue::of(&value);
            // A null goes in as absent but keeps its key, which contains() and forEachField() rely
            // on.
            builder.add(name, v.key(), !v);
        }
        builder.endRecord();
    }
    if (builder.tooLarge())
        throw JsonError(std::string("The data set is too large."));
    return builder.finish();
}

DrugRecords DrugRecords::parse(std::string_view utf8, unsigned threads) {
    if (std::optional<DrugRecords> records = readRecordsFast(utf8, threads))
        return std::move(*records);
    // The full parse's verdict, words and values, whatever simdjson made of the text.
    return fromJson(json::parseList(utf8));
}

int DrugRecords::keyIndex(std::string_view key) const {
    const uint32_t k = _keyLookup.find(key, [this](uint32_t id) { return std::string_view(_keys[id]); });
    return k == textmatch::Interner::npos ? -1 : int(k);
}

DrugRecords::ValueId DrugRecords::valueIdAt(size_t r, int k) const {
    if (r >= size() || k < 0)
        return ValueTable::kAbsent;
    size_t count = 0;
    const Slot* slots = _slotsOf(r, &count);
    for (size_t i = 0; i < count; ++i) {
        if (int(slots[i].key) == k)
            return slots[i].value;
    }
    return ValueTable::kAbsent;
}

DrugValue DrugRecords::valueOf(ValueId id) const {
    return id == ValueTable::kAbsent ? DrugValue() : DrugValue::fromKey(_values->key(id));
}

DrugValue DrugRecords::valueAt(size_t r, int k) const {
    return valueOf(valueIdAt(r, k));
}

LargeTable<DrugRecords::ValueId> DrugRecords::columns(const std::vector<int>& keys) const {
    const size_t width = keys.size();
    // A large set's table is memory of its own (one fault per 2 MB), and the index keeps it.
    LargeTable<ValueId> out;
    out.assign(size() * width, ValueTable::kAbsent);
    // Turns key numbers into column numbers once, so each record's slots are walked a single time.
    // With keys {4, -1, 2}, columnOf[4] is 0, columnOf[2] is 2, column 1 stays kAbsent, and record
    // 5 owns entries 15 to 17. Keys must be distinct, as a repeated one fills only its last
    // column.
    std::vector<int> columnOf(_keys.size(), -1);
    for (size_t c = 0; c < width; ++c) {
        if (keys[c] >= 0 && size_t(keys[c]) < _keys.size())
            columnOf[size_t(keys[c])] = int(c);
    }
    for (size_t r = 0; r < size(); ++r) {
        ValueId* row = out.data() + r * width;
        for (uint32_t s = _starts[r]; s < _starts[r + 1]; ++s) {
            const int c = columnOf[_slots[s].key];
            if (c >= 0)
                row[c] = _slots[s].value;
        }
    }
    return out;
}

size_t DrugRecords::bytes() const {
    return _values->bytes() + (_recordCount + 1) * sizeof(uint32_t) + _slotCount * sizeof(Slot);
}

} // namespace tolvanex
