#include "core/drugs/drugrecords.h"

#include "core/common/largebuffer.h"
#include "core/common/parallel.h"
#include "core/crypto/utf8repair.h"
#include "core/json/jsonlist.h"
#include "core/json/jsondom.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tolvanex {

// ---- DrugValue

DrugValue DrugValue::fromKey(std::string_view key) {
    DrugValue v;
    v._key = key;
    if (!ValueTable::isNonText(key)) {
        v._kind = Kind::Text;
        return v;
    }
    const char first = key.size() > 1 ? key[1] : '\0';
    v._kind = first == 't' || first == 'f' ? Kind::Bool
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
        if (int(slots[i].key) == k)
            return true;
    }
    return false;
}

Json DrugRecord::toJson() const {
    if (_json)
        return _json->is_object() ? *_json : Json::object();
    Json out = Json::object();
    forEachField([&out](std::string_view key, const DrugValue& value) { out[std::string(key)] = value.toJson(); });
    return out;
}

// ---- Building

namespace {

constexpr std::string_view kListWhat = "the drug data set";
constexpr std::string_view kRecordWhat = "each drug record";

// A set read from at least this much text builds its tables in pages of their own (see LargeBuffer).
constexpr size_t kOwnPagesFrom = size_t(256) << 10;

constexpr uint32_t kNoStarts[1] = {0};

} // namespace

// Adds records one member at a time. A repeated key within a record keeps its first place and takes
// the last value, as a parsed JSON object does. Past the most slots or value bytes a set can hold it
// takes no more and says it is too large (tooLarge).
class DrugRecordsBuilder {
public:
    // textBytes: the size of the text the records come from (0 when not known), to judge the room.
    explicit DrugRecordsBuilder(size_t textBytes)
        : _ownPages(textBytes >= kOwnPagesFrom)
        // The tables of a large text start in one arena, room that costs nothing until it is written:
        // about one record and one value per 100 bytes of text, one slot per 20, value texts of an
        // eighth of it.
        , _arena(_ownPages ? LargeArena(textBytes + textBytes / 8) : LargeArena())
        , _starts(_ownPages)
        , _slots(_ownPages)
        , _values(_ownPages ? std::make_shared<ValueTable>(_arena, textBytes / 128, textBytes / 8)
                            : std::make_shared<ValueTable>()) {
        if (_ownPages) {
            _starts.reserveIn(_arena, textBytes / 64 + 1);
            _slots.reserveIn(_arena, textBytes / 16);
        }
        _starts.push_back(0);
    }

    void beginRecord() { ++_record; }

    void add(std::string_view key, std::string_view valueKey, bool absent) {
        add(key, valueKey, absent, absent ? 0 : ValueTable::hashOf(valueKey));
    }
    // The same with the value key's hash worked out before (see prefetch).
    void add(std::string_view key, std::string_view valueKey, bool absent, uint64_t valueHash) {
        addUnder(_key(key), valueKey, absent, valueHash);
    }
    // The same for a key already known by its id (knownKey, guessedKey).
    void addUnder(uint32_t k, std::string_view valueKey, bool absent, uint64_t valueHash) {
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

    // The set: its tables and the value table's copied into one block of their exact size.
    DrugRecords finish() {
        DrugRecords out;
        // Slots and the value table first: they need eight-byte alignment, the starts four.
        const size_t slotBytes = _slots.size() * sizeof(DrugRecords::Slot);
        const size_t valueBytes = _values->frozenBytes();
        const size_t startBytes = _starts.size() * sizeof(uint32_t);
        const size_t total = slotBytes + valueBytes + startBytes;
        auto block = std::make_shared<LargeBuffer>(total);
        if (block->capacity() < total)
            throw std::bad_alloc();
        char* at = block->data();
        if (slotBytes)
            std::memcpy(at, _slots.data(), slotBytes);
        out._slots = reinterpret_cast<const DrugRecords::Slot*>(at);
        std::memcpy(at + slotBytes + valueBytes, _starts.data(), startBytes);
        out._starts = reinterpret_cast<const uint32_t*>(at + slotBytes + valueBytes);
        out._recordCount = _starts.size() - 1;
        out._slotCount = _slots.size();
        _starts = LargeTable<uint32_t>();
        _slots = LargeTable<DrugRecords::Slot>();
        _values->freezeInto(at + slotBytes, block);
        out._block = std::move(block);
        out._values = std::move(_values);
        out._keys = std::move(_keys);
        out._keyLookup = std::move(_keyLookup);
        return out;
    }

    // Takes the records another builder read from the runs that follow this one's, as if this builder
    // had read them itself: keys and values get the ids a single reading would have given them (in the
    // order first met), so the set is the same whatever the number of readers.
    void append(const DrugRecordsBuilder& part) {
        std::vector<uint32_t> keyOf(part._keys.size());
        for (size_t k = 0; k < part._keys.size(); ++k)
            keyOf[k] = _key(part._keys[k]);
        const ValueTable& values = *part._values;
        std::vector<ValueTable::ValueId> valueOf(values.size());
        valueOf[ValueTable::kAbsent] = ValueTable::kAbsent;
        for (ValueTable::ValueId v = 1; v < values.size(); ++v)
            valueOf[v] = _value(values.key(v));
        if (_slots.size() + part._slots.size() >= UINT32_MAX - 1) {
            _tooLarge = true;
            return;
        }
        _slots.reserve(_slots.size() + part._slots.size());
        for (const DrugRecords::Slot slot : part._slots)
            _slots.push_back({keyOf[slot.key], valueOf[slot.value]});
        const uint32_t base = _starts.back();
        _starts.reserve(_starts.size() + part._starts.size());
        for (size_t r = 1; r < part._starts.size(); ++r)
            _starts.push_back(base + part._starts[r]);
        _record += uint32_t(part._starts.size() - 1);
    }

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
        const uint32_t id = _keyLookup.intern(key, newId, [this](uint32_t k) { return std::string_view(_keys[k]); });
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

namespace {

// A member's value in the value table's form (`out`: the parser's own text, or `key` written for a
// value that is not a text); false for null. Numbers are written as the JSON writer writes them (the
// shortest text that reads back the same double, with ".0" on whole doubles).
bool valueKeyOf(simdjson::dom::element value, std::string& key, std::string_view& out) {
    using Type = simdjson::dom::element_type;
    char buffer[64];
    const auto setNonText = [&key](const char* begin, const char* end) {
        key.assign(1, ValueTable::kNonTextTag);
        key.append(begin, end);
    };
    out = {};
    switch (value.type()) {
    case Type::STRING: {
        out = value.get_string().value_unsafe();
        return true;
    }
    case Type::INT64: {
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value.get_int64().value_unsafe()).ptr;
        setNonText(buffer, end);
        out = key;
        return true;
    }
    case Type::UINT64: {
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value.get_uint64().value_unsafe()).ptr;
        setNonText(buffer, end);
        out = key;
        return true;
    }
    case Type::DOUBLE: {
        const char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value.get_double().value_unsafe());
        setNonText(buffer, end);
        out = key;
        return true;
    }
    case Type::BOOL:
        key.assign(1, ValueTable::kNonTextTag);
        key += value.get_bool().value_unsafe() ? "true" : "false";
        out = key;
        return true;
    case Type::NULL_VALUE:
        return false;
    case Type::ARRAY:
    case Type::OBJECT: {
        // The parser has bounded the nesting as the full parse does.
        const QByteArray text = json::dump(json::toJson(value));
        key.assign(1, ValueTable::kNonTextTag);
        key.append(text.constData(), size_t(text.size()));
        out = key;
        return true;
    }
    }
    return false;
}

bool isRecordTextBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// About this many bytes of the list are parsed at a time: the parser's buffers (several times the
// bytes they parse) stay small and are reused, so a set of any size costs no more memory for them
// than one run does.
constexpr size_t kRunBytes = 64 * 1024;

// Whether a run holds nothing but blanks: an empty list, or a stray comma ("[{},]") that the full
// parse reports.
bool isBlankRun(std::string_view run) {
    return std::all_of(run.begin(), run.end(), isRecordTextBlank);
}

// ---- The plain reader
//
// Almost every record of a data set is flat and plain: texts without escapes, numbers, true, false and
// null, no list or object inside. Such records are read straight from the text, with no parser in
// between; the first item of a run that is anything else, and every item after it in the run, is left
// to the parser (readRuns). What this reader takes is JSON beyond doubt, with the values the parser
// gives: it never decides a verdict.

bool isPlainBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The place of the quote that closes the text opening before p, or nullptr when the text holds an escape
// or a control character, or is not closed before `stop`. `*nonAscii` says whether it holds bytes above
// 0x7F. Eight bytes at a time while they lie before `readable` (the end of the memory that may be read).
const char* plainTextEnd(const char* p, const char* stop, const char* readable, bool* nonAscii) {
    constexpr uint64_t ones = 0x0101010101010101ull;
    constexpr uint64_t highs = 0x8080808080808080ull;
    uint64_t high = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: a quote, a backslash or a byte below 0x20 (below it as a signed byte, but
    // not above 0x7F) ends the run.
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    while (readable - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto above = unsigned(_mm_movemask_epi8(bytes));
        const auto marks =
            unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote),
                                                                 _mm_cmpeq_epi8(bytes, backslash)),
                                                    _mm_cmplt_epi8(bytes, space)))) &
            ~above;
        if (marks) {
            const int at = std::countr_zero(marks);
            high |= above & ((1u << at) - 1);
            p += at;
            *nonAscii = high != 0;
            return p < stop && *p == '"' ? p : nullptr;
        }
        high |= above;
        p += 16;
    }
#endif
    while (readable - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        const uint64_t quotes = word ^ (ones * uint64_t('"'));
        const uint64_t slashes = word ^ (ones * uint64_t('\\'));
        // A marked byte is a quote, a backslash or below 0x20; the lowest mark is always a true one.
        const uint64_t marks =
            (((quotes - ones) & ~quotes) | ((slashes - ones) & ~slashes) | ((word - ones * 0x20) & ~word)) & highs;
        if (marks) {
            const int at = std::countr_zero(marks) / 8;
            high |= word & highs & ((uint64_t(1) << (at * 8)) - 1);
            p += at;
            break;
        }
        high |= word & highs;
        p += 8;
    }
    for (; p < readable; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\' || c < 0x20)
            break;
        high |= c & 0x80;
    }
    *nonAscii = high != 0;
    return p < stop && *p == '"' ? p : nullptr;
}

// A text opening before p whose escapes are decoded into `out` as the parser decodes them: the place of
// its closing quote, or nullptr for what is left to the parser (a control character, an escape that is
// not JSON's, \u0000, a surrogate's escape, malformed UTF-8, no closing quote before `stop`).
const char* escapedTextEnd(const char* p, const char* stop, std::string& out) {
    out.clear();
    const auto hexDigit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    bool nonAscii = false;
    while (p < stop) {
        const char* const start = p;
        while (p < stop && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20) {
            nonAscii |= static_cast<unsigned char>(*p) >= 0x80;
            ++p;
        }
        out.append(start, p);
        if (p == stop || *p != '\\') {
            if (p == stop || *p != '"' || (nonAscii && !utf8::isValid(out.data(), out.size())))
                return nullptr;
            return p;
        }
        if (++p == stop)
            return nullptr;
        switch (*p) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
            if (stop - p < 5)
                return nullptr;
            unsigned code = 0;
            for (int i = 1; i <= 4; ++i) {
                const int digit = hexDigit(p[i]);
                if (digit < 0)
                    return nullptr;
                code = code * 16 + unsigned(digit);
            }
            if (code == 0 || (code >= 0xD800 && code <= 0xDFFF))
                return nullptr;
            if (code < 0x80) {
                out += char(code);
            } else if (code < 0x800) {
                out += char(0xC0 | (code >> 6));
                out += char(0x80 | (code & 0x3F));
            } else {
                out += char(0xE0 | (code >> 12));
                out += char(0x80 | ((code >> 6) & 0x3F));
                out += char(0x80 | (code & 0x3F));
            }
            p += 4;
            break;
        }
        default:
            return nullptr;
        }
        ++p;
    }
    return nullptr;
}

constexpr std::string_view kTrueKey = "\xFF" "true";
constexpr std::string_view kFalseKey = "\xFF" "false";

struct PendingMember {
    std::string_view key;
    std::string_view value;
    uint64_t hash = 0;
    bool present = true;
    uint32_t keyId = DrugRecordsBuilder::kNoKey; // when the key was known as it was read
};

// A record's members, hashed and their places fetched as they were read (so that the fetches wait for
// memory together instead of one after the other), looked up and added.
void addRecord(DrugRecordsBuilder& builder, const std::vector<PendingMember>& members) {
    builder.beginRecord();
    for (const PendingMember& pending : members) {
        if (pending.keyId != DrugRecordsBuilder::kNoKey)
            builder.addUnder(pending.keyId, pending.value, !pending.present, pending.hash);
        else
            builder.add(pending.key, pending.value, !pending.present, pending.hash);
    }
    builder.endRecord();
}

// What readPlainRecords gives for a text that is no list for sure.
constexpr size_t kNoList = std::string_view::npos;

// Reads the plain records at the start of `run` (list items between commas) into the builder; gives the
// place of the first item it left to the parser, or run.size() when it took them all. `readable` is the
// end of the memory the run lies in. Gives kNoList for what is no list for sure (a record not followed
// by a comma or the end of the run).
// With `closed`, run is instead the rest of the text after the list's opening bracket: the reader stops
// at the bracket that closes the list, sets *closed and gives its place.
size_t readPlainRecords(std::string_view run, const char* readable, DrugRecordsBuilder& builder,
                        std::vector<PendingMember>& members, std::deque<std::string>& nonTextKeys,
                        bool* closed = nullptr) {
    const char* const begin = run.data();
    const char* const end = begin + run.size();
    const char* p = begin;
    const auto skipBlanks = [&p, end] {
        while (p < end && isPlainBlank(*p))
            ++p;
    };
    // A plain text opening at p (its quote): its bytes, p after it; false when it is not plain.
    const auto plainText = [&p, end, readable](std::string_view& text) {
        bool nonAscii = false;
        const char* close = plainTextEnd(p + 1, end, readable, &nonAscii);
        if (!close)
            return false;
        text = std::string_view(p + 1, size_t(close - p - 1));
        if (nonAscii && !utf8::isValid(text.data(), text.size()))
            return false;
        p = close + 1;
        return true;
    };
    for (;;) {
        const char* const item = p;
        const size_t left = size_t(item - begin);
        skipBlanks();
        if (p == end)
            return kNoList; // a comma with no item after it (the caller has seen the run is not blank)
        if (closed && *p == ']') {
            if (item != begin)
                return kNoList; // a comma before the closing bracket
            *closed = true;
            return size_t(p - begin);
        }
        if (*p != '{')
            return left;
        ++p;
        members.clear();
        skipBlanks();
        if (p < end && *p == '}') {
            ++p;
        } else {
            uint32_t guess = builder.guessedKey();
            for (size_t m = 0;; ++m) {
                PendingMember pending;
                if (p == end || *p != '"')
                    return left;
                // The key most records have here is matched where it stands; any other is read and
                // looked up.
                if (guess != DrugRecordsBuilder::kNoKey && builder.keyStandsAsWritten(guess)) {
                    const std::string_view want = builder.keyText(guess);
                    const size_t n = want.size();
                    if (size_t(end - p) > n + 1 && p[n + 1] == '"' &&
                        textmatch::Interner::sameBytes(std::string_view(p + 1, n), want)) {
                        pending.key = std::string_view(p + 1, n);
                        pending.keyId = guess;
                        p += n + 2;
                    }
                }
                if (pending.keyId == DrugRecordsBuilder::kNoKey) {
                    if (!plainText(pending.key))
                        return left;
                    pending.keyId = builder.knownKey(pending.key);
                }
                guess = pending.keyId == DrugRecordsBuilder::kNoKey ? DrugRecordsBuilder::kNoKey
                                                                    : builder.guessAfter(pending.keyId);
                skipBlanks();
                if (p == end || *p != ':')
                    return left;
                ++p;
                skipBlanks();
                if (p == end)
                    return left;
                const char c = *p;
                if (c == '"') {
                    if (!plainText(pending.value)) {
                        // A text with escapes (a leaflet's path, quotes): decoded into the member's own
                        // string, which lives until the record is added.
                        while (nonTextKeys.size() <= m)
                            nonTextKeys.emplace_back();
                        std::string& decoded = nonTextKeys[m];
                        const char* const close = escapedTextEnd(p + 1, end, decoded);
                        if (!close)
                            return left;
                        pending.value = decoded;
                        p = close + 1;
                    }
                } else if (c == 't' || c == 'f' || c == 'n') {
                    const std::string_view word = c == 't' ? "true" : c == 'f' ? "false" : "null";
                    if (size_t(end - p) < word.size() || std::string_view(p, word.size()) != word)
                        return left;
                    p += word.size();
                    pending.present = c != 'n';
                    pending.value = c == 't' ? kTrueKey : kFalseKey;
                } else if (c == '-' || isDigit(c)) {
                    // JSON's number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
                    const char* const first = p;
                    if (*p == '-')
                        ++p;
                    if (p == end || !isDigit(*p))
                        return left;
                    if (*p == '0')
                        ++p;
                    else
                        while (p < end && isDigit(*p))
                            ++p;
                    bool whole = true;
                    if (p < end && *p == '.') {
                        whole = false;
                        if (++p == end || !isDigit(*p))
                            return left;
                        while (p < end && isDigit(*p))
                            ++p;
                    }
                    if (p < end && (*p == 'e' || *p == 'E')) {
                        whole = false;
                        if (++p < end && (*p == '+' || *p == '-'))
                            ++p;
                        if (p == end || !isDigit(*p))
                            return left;
                        while (p < end && isDigit(*p))
                            ++p;
                    }
                    while (nonTextKeys.size() <= m)
                        nonTextKeys.emplace_back();
                    std::string& key = nonTextKeys[m];
                    key.assign(1, ValueTable::kNonTextTag);
                    const std::string_view literal(first, size_t(p - first));
                    if (whole) {
                        // An integer the parser keeps as it is written; a leading zero cannot follow
                        // the sign or another digit here, and "-0" is left to the parser.
                        const size_t digits = literal.size() - (literal.front() == '-' ? 1 : 0);
                        if (digits > 18 || literal == "-0")
                            return left;
                        key.append(literal);
                    } else {
                        double number = 0;
                        const auto [stop, error] = std::from_chars(first, p, number);
                        if (error != std::errc() || stop != p || !std::isfinite(number))
                            return left;
                        char buffer[64];
                        key.append(buffer, nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, number));
                    }
                    pending.value = key;
                } else {
                    return left; // a list or an object inside, or no JSON
                }
                if (pending.present) {
                    pending.hash = ValueTable::hashOf(pending.value);
                    builder.prefetch(pending.hash);
                }
                members.push_back(pending);
                skipBlanks();
                if (p == end)
                    return left;
                if (*p == '}') {
                    ++p;
                    break;
                }
                if (*p != ',')
                    return left;
                ++p;
                skipBlanks();
            }
        }
        addRecord(builder, members);
        skipBlanks();
        if (p == end && !closed)
            return run.size();
        if (closed && p < end && *p == ']') {
            *closed = true;
            return size_t(p - begin);
        }
        if (p == end || *p != ',')
            return kNoList;
        ++p;
    }
}

// Reads runs of the list straight into records: the plain ones by the reader above, any other through
// simdjson's tape. `readable` is the end of the text the runs lie in; textBytes judges the builder's
// tables (0: ordinary heap memory). A run fails to read for anything the fast readers do not take as it
// stands (a syntax or UTF-8 error, a record that is not an object, nesting beyond the limit, a set too
// large): the full parse then gives the verdict.
class RunReader {
public:
    RunReader(const char* readable, size_t textBytes)
        : builder(textBytes)
        , _readable(readable) {}

    DrugRecordsBuilder builder;

    bool read(std::string_view run) {
        if (isBlankRun(run))
            return false;
        const size_t plain = readPlainRecords(run, _readable, builder, _members, _nonTextKeys);
        if (plain == kNoList || (plain < run.size() && !readParsed(run.substr(plain))))
            return false;
        return !builder.tooLarge();
    }

    // The list's items from the first one (after its opening bracket) as far as they are plain: the
    // place where the plain reader stopped (kNoList: no list), and whether that is the bracket that
    // closes the list.
    size_t readPlainFromStart(std::string_view afterOpening, bool* closed) {
        return readPlainRecords(afterOpening, _readable, builder, _members, _nonTextKeys, closed);
    }

    // The rest of a run from an item the plain reader left; blank, it hides a stray comma.
    bool readParsed(std::string_view rest) {
        if (isBlankRun(rest))
            return false;
        // Made when a run first needs it: most sets never do. Nesting deeper than the full parse takes
        // is refused by the parser itself (then the full parse gives its verdict).
        if (!_parser) {
            _parser.emplace();
            if (_parser->allocate(2 * kRunBytes, size_t(json::maxDepth)) != simdjson::SUCCESS)
                return false;
        }
        _piece.assign(1, '[');
        _piece.append(rest);
        _piece.push_back(']');
        _piece.reserve(_piece.size() + simdjson::SIMDJSON_PADDING);
        simdjson::dom::element root;
        if (_parser->parse(_piece.data(), _piece.size(), false).get(root) != simdjson::SUCCESS)
            return false;
        const simdjson::dom::array list = root.get_array().value_unsafe();
        for (const simdjson::dom::element element : list) {
            simdjson::dom::object record;
            if (element.get_object().get(record) != simdjson::SUCCESS)
                return false;
            _members.clear();
            size_t m = 0;
            for (const simdjson::dom::key_value_pair member : record) {
                if (m == _nonTextKeys.size())
                    _nonTextKeys.emplace_back();
                PendingMember pending;
                pending.key = member.key;
                pending.present = valueKeyOf(member.value, _nonTextKeys[m], pending.value);
                if (pending.present) {
                    pending.hash = ValueTable::hashOf(pending.value);
                    builder.prefetch(pending.hash);
                }
                _members.push_back(pending);
                ++m;
            }
            addRecord(builder, _members);
        }
        return true;
    }

private:
    const char* _readable;
    std::optional<simdjson::dom::parser> _parser;
    std::string _piece;
    // One record's members before they are added; a non-text value's key is written into a string of
    // its own (a deque keeps its strings in place as it grows) so that the views stay valid until the
    // record is added.
    std::vector<PendingMember> _members;
    std::deque<std::string> _nonTextKeys;
};

// Runs [begin, end) read into a builder; nothing when one of them fails.
std::optional<DrugRecordsBuilder> readRuns(const std::vector<std::string_view>& runs, size_t begin,
                                           size_t end, const char* readable, size_t textBytes) {
    RunReader reader(readable, textBytes);
    for (size_t i = begin; i < end; ++i) {
        if (!reader.read(runs[i]))
            return std::nullopt;
    }
    return std::move(reader.builder);
}

// A set this large is read by several threads at once, each taking a stretch of runs of its own, at
// least about 4 MB: below that, starting the threads and putting their records together cost more than
// they save. The stretches' tables are heap memory of each thread's own: on a virtual machine, mapping
// and unmapping in several threads at once makes every thread wait for the others.
constexpr size_t kRunsPerReader = 64;
constexpr unsigned kMostReaders = 8;

// The list read by one reader: the plain items from its start, then, from the first item that is not
// plain, run after run. Nothing when a run fails.
std::optional<DrugRecords> readAlone(std::string_view text, size_t open) {
    RunReader reader(text.data() + text.size(), text.size());
    const std::string_view afterOpening = text.substr(open + 1);
    bool closed = false;
    const size_t at = reader.readPlainFromStart(afterOpening, &closed);
    if (at == kNoList)
        return std::nullopt;
    if (closed) {
        if (!isBlankRun(afterOpening.substr(at + 1)) || reader.builder.tooLarge())
            return std::nullopt;
        return reader.builder.finish();
    }
    const std::vector<std::string_view> runs = json::listPieces(text, open, kRunBytes);
    if (runs.empty())
        return std::nullopt;
    const char* const stop = afterOpening.data() + at; // an item's start: after a comma, or the first
    for (const std::string_view run : runs) {
        if (run.data() >= stop) {
            if (!reader.read(run))
                return std::nullopt;
        } else if (run.data() + run.size() > stop) {
            if (!reader.readParsed(run.substr(size_t(stop - run.data()))))
                return std::nullopt;
        }
    }
    if (reader.builder.tooLarge())
        return std::nullopt;
    return reader.builder.finish();
}

// The fast reader: the list cut into runs of about kRunBytes, read run after run (by several threads
// for a large set), then put together. Nothing when a run fails, and for a zero byte or a document
// that is not a list: the full parse then gives the verdict.
std::optional<DrugRecords> readFast(std::string_view text, unsigned threads) {
    // The full parse reads a zero byte as the end of the text; simdjson does not.
    if (std::memchr(text.data(), 0, text.size()))
        return std::nullopt;
    const size_t open = text.find_first_not_of(" \t\n\r");
    if (open == std::string_view::npos || text[open] != '[')
        return std::nullopt;
    // One reader reads the list from its start with no cutting first, as long as its items are plain.
    const size_t aboutRuns = text.size() / kRunBytes + 1;
    if ((threads ? threads : std::min<size_t>({usableProcessors(), kMostReaders, aboutRuns / kRunsPerReader})) <= 1)
        return readAlone(text, open);
    const std::vector<std::string_view> runs = json::listPieces(text, open, kRunBytes);
    if (runs.empty())
        return std::nullopt;
    if (runs.size() == 1 && isBlankRun(runs[0]))
        return DrugRecords();
    const size_t readers = threads ? std::min<size_t>(threads, runs.size())
                                   : std::min<size_t>({usableProcessors(), kMostReaders, runs.size() / kRunsPerReader});
    if (readers <= 1) {
        std::optional<DrugRecordsBuilder> alone =
            readRuns(runs, 0, runs.size(), text.data() + text.size(), text.size());
        if (!alone)
            return std::nullopt;
        return alone->finish();
    }

    // Stretches of about equal bytes, in list order.
    std::vector<size_t> firstRun(readers + 1, runs.size());
    firstRun[0] = 0;
    size_t reader = 0, sum = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        while (reader + 1 < readers && sum >= text.size() * (reader + 1) / readers && firstRun[reader] < i)
            firstRun[++reader] = i;
        sum += runs[i].size();
    }
    for (size_t r = reader + 1; r <= readers; ++r)
        firstRun[r] = runs.size();

    std::vector<std::optional<DrugRecordsBuilder>> parts(readers);
    std::vector<char> failed(readers, 0);
    const auto readStretch = [&](size_t r) {
        if (firstRun[r] == firstRun[r + 1])
            return;
        // A stretch must not throw: memory running out in one fails it like a run that fails.
        try {
            parts[r] = readRuns(runs, firstRun[r], firstRun[r + 1], text.data() + text.size(), 0);
            failed[r] = !parts[r];
        } catch (...) {
            failed[r] = 1;
        }
    };
    runStretches(readers, readStretch);
    if (std::find(failed.begin(), failed.end(), 1) != failed.end())
        return std::nullopt;

    // The first stretch's ids are already those of a single reading: the others join it.
    DrugRecordsBuilder builder = parts[0] ? std::move(*parts[0]) : DrugRecordsBuilder(text.size());
    parts[0].reset();
    for (std::optional<DrugRecordsBuilder>& part : parts) {
        if (part)
            builder.append(*part);
        part.reset(); // its memory goes back before the next part's is used
    }
    if (builder.tooLarge())
        return std::nullopt;
    return builder.finish();
}

} // namespace

DrugRecords::DrugRecords()
    : _starts(kNoStarts)
    , _values(std::make_shared<ValueTable>()) {}

DrugRecords DrugRecords::fromJson(const Json& list) {
    json::requireArray(list, kListWhat);
    for (const Json& record : list)
        json::requireObject(record, kRecordWhat);
    DrugRecordsBuilder builder(0);
    for (const Json& record : list) {
        builder.beginRecord();
        for (const auto& [name, value] : record.items()) {
            const DrugValue v = DrugValue::of(&value);
            builder.add(name, v.key(), !v);
        }
        builder.endRecord();
    }
    if (builder.tooLarge())
        throw JsonError(std::string("The data set is too large."));
    return builder.finish();
}

DrugRecords DrugRecords::parse(std::string_view utf8, unsigned threads) {
    if (std::optional<DrugRecords> records = readFast(utf8, threads))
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
