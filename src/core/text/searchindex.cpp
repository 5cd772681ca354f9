#include "core/text/searchindex.h"

#include "core/text/textmatchcore.h"

#include <QString>
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <numeric>

namespace tolvanex {

std::vector<int> everyRow(size_t count) {
    std::vector<int> rows(count);
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

namespace {

using textmatch::Interner;

// Yields 0, 1, ... for the words of a query.
class QueryWordIds {
public:
    using value_type = uint32_t;
    explicit QueryWordIds(size_t count)
        : _count(uint32_t(count)) {}
    bool next(uint32_t& k) {
        if (_next >= _count)
            return false;
        k = _next++;
        return true;
    }

private:
    uint32_t _count;
    uint32_t _next = 0;
};

// Yields the dictionary ids of one text's words.
template <class Id> class TextWordIds {
public:
    using value_type = uint32_t;
    TextWordIds(const Id* begin, const Id* end)
        : _at(begin)
        , _end(end) {}
    bool next(uint32_t& id) {
        if (_at == _end)
            return false;
        id = *_at++;
        return true;
    }

private:
    const Id* _at;
    const Id* _end;
};

// The text match of every entry, over the ids of its words (ids[starts[e], starts[e + 1])).
template <class Id, class Test>
void matchEntries(MatcherVariant variant, const uint32_t* starts, const Id* ids, size_t entries,
                  size_t queryWords, const Test& test, uint8_t* out) {
    for (size_t e = 0; e < entries; ++e) {
        const TextWordIds<Id> targets(ids + starts[e], ids + starts[e + 1]);
        QueryWordIds words(queryWords);
        out[e] = variant == MatcherVariant::WholeText ? textmatch::anyOrderMatch(targets, words, test)
                                                      : textmatch::inOrderMatch(targets, words, test);
    }
}

// Keys of non-text values begin with a byte that UTF-8 text never holds, so that the number 5 and the
// text "5" stay two values.
constexpr char kValueTag = ValueTable::kNonTextTag;
constexpr uint32_t kNoEntry = UINT32_MAX;

void checkSize(size_t size) {
    if (size > std::numeric_limits<uint32_t>::max() - 1)
        throw JsonError(std::string("The data set is too large to search."));
}

std::string_view shownText(std::string_view key) {
    return ValueTable::shownText(key);
}

// The first character of a text in lower case (as QString::toLower gives it), when that is ASCII;
// else 0. A few non-ASCII capitals lower to an ASCII letter first (U+0130, the Kelvin sign).
char firstLowerAscii(std::string_view utf8) {
    if (utf8.empty())
        return 0;
    const auto lead = static_cast<unsigned char>(utf8.front());
    if (lead < 0x80)
        return lead >= 'A' && lead <= 'Z' ? char(lead + ('a' - 'A')) : char(lead);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    const QString lower = QString::fromUtf8(utf8.data(), qsizetype(std::min(length, utf8.size()))).toLower();
    return !lower.isEmpty() && lower.front().unicode() < 0x80 ? char(lower.front().unicode()) : 0;
}

uint32_t hashWord(std::string_view w) {
    const uint64_t h = textmatch::Interner::hashOf(w);
    return uint32_t(h ^ (h >> 32));
}

// Each slot's value becomes its entry: its rank among the values in use (one bit each in used, rank
// holding the number of bits before each block of 64).
void rankSlotsPortable(uint32_t* slots, size_t count, const uint64_t* used, const uint32_t* rank) {
    for (size_t i = 0; i < count; ++i) {
        const uint32_t v = slots[i];
        slots[i] = rank[v >> 6] + uint32_t(std::popcount(used[v >> 6] & ((uint64_t(1) << (v & 63)) - 1)));
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same with the processor's own bit count, a call each otherwise (a large set has millions of slots).
__attribute__((target("popcnt"))) void rankSlotsPopcnt(uint32_t* slots, size_t count, const uint64_t* used,
                                                       const uint32_t* rank) {
    for (size_t i = 0; i < count; ++i) {
        const uint32_t v = slots[i];
        slots[i] =
            rank[v >> 6] + uint32_t(__builtin_popcountll(used[v >> 6] & ((uint64_t(1) << (v & 63)) - 1)));
    }
}
#endif

void rankSlots(LargeTable<uint32_t>& slots, const uint64_t* used, const uint32_t* rank) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (__builtin_cpu_supports("popcnt")) {
        rankSlotsPopcnt(slots.data(), slots.size(), used, rank);
        return;
    }
#endif
    rankSlotsPortable(slots.data(), slots.size(), used, rank);
}

// The distinct words of the index while it is built: ids in an open-addressing table over the
// index's own word list.
class WordDictionary {
public:
    WordDictionary(std::string& text, std::vector<uint32_t>& ends, std::vector<uint64_t>& masks)
        : _text(text)
        , _ends(ends)
        , _masks(masks)
        , _slots(1024, 0) {
        _ends.assign(1, 0);
    }

    uint32_t intern(std::string_view w) {
        const size_t mask = _slots.size() - 1;
        for (size_t i = hashWord(w) & mask;; i = (i + 1) & mask) {
            const uint32_t stored = _slots[i];
            if (stored == 0) {
                const auto id = uint32_t(_masks.size());
                _text.append(w);
                checkSize(_text.size());
                _ends.push_back(uint32_t(_text.size()));
                _masks.push_back(textmatch::charMask(w));
                _slots[i] = id + 1;
                if (_masks.size() * 2 > _slots.size())
                    _grow();
                return id;
            }
            const uint32_t id = stored - 1;
            if (textmatch::Interner::sameBytes(_word(id), w))
                return id;
        }
    }

private:
    std::string_view _word(uint32_t id) const {
        return std::string_view(_text.data() + _ends[id], _ends[id + 1] - _ends[id]);
    }
    void _grow() {
        std::vector<uint32_t> slots(_slots.size() * 2, 0);
        const size_t mask = slots.size() - 1;
        for (uint32_t id = 0; id < _masks.size(); ++id) {
            size_t i = hashWord(_word(id)) & mask;
            while (slots[i] != 0)
                i = (i + 1) & mask;
            slots[i] = id + 1;
        }
        _slots.swap(slots);
    }

    std::string& _text;
    std::vector<uint32_t>& _ends;
    std::vector<uint64_t>& _masks;
    std::vector<uint32_t> _slots; // id + 1, 0 when free
};

} // namespace

SearchIndex::SearchIndex(MatcherVariant variant, std::vector<std::string> fieldNames)
    : _variant(variant)
    , _fieldNames(std::move(fieldNames)) {}

std::shared_ptr<const SearchIndex> SearchIndex::build(MatcherVariant variant, const Json& records,
                                                      const std::vector<std::string>& fieldNames) {
    json::requireArray(records, "data set");
    checkSize(records.size() * std::max<size_t>(1, fieldNames.size()));
    std::shared_ptr<SearchIndex> index(new SearchIndex(variant, fieldNames));
    index->_recordCount = int(records.size());
    auto values = std::make_shared<ValueTable>(records.size());
    LargeTable<ValueId> slots;
    slots.reserve(records.size() * fieldNames.size());
    std::string dumpedKey;
    for (const Json& record : records) {
        for (const std::string& name : fieldNames) {
            const Json* value = nullptr;
            if (record.is_object()) {
                const auto it = record.find(name);
                if (it != record.end() && !it->is_null())
                    value = &*it;
            }
            if (!value) {
                slots.push_back(kAbsent);
                continue;
            }
            std::string_view key;
            if (value->is_string()) {
                key = value->get_ref<const std::string&>();
            } else {
                const QByteArray shown = json::dump(*value);
                dumpedKey.assign(1, kValueTag);
                dumpedKey.append(shown.constData(), size_t(shown.size()));
                key = dumpedKey;
            }
            if (!values->fits(key.size()))
                checkSize(std::numeric_limits<size_t>::max());
            slots.push_back(values->intern(key));
        }
    }
    values->shrinkToFit();
    index->_values = std::move(values);
    index->_index(std::move(slots));
    return index;
}

std::shared_ptr<const SearchIndex> SearchIndex::build(MatcherVariant variant,
                                                      std::shared_ptr<const ValueTable> values,
                                                      std::vector<std::string> fieldNames,
                                                      LargeTable<ValueId> slots) {
    const size_t width = std::max<size_t>(1, fieldNames.size());
    checkSize(slots.size());
    std::shared_ptr<SearchIndex> index(new SearchIndex(variant, std::move(fieldNames)));
    index->_recordCount = index->_fieldNames.empty() ? 0 : int(slots.size() / width);
    index->_values = std::move(values);
    index->_index(std::move(slots));
    return index;
}

void SearchIndex::_index(LargeTable<ValueId> slots) {
    const ValueTable& values = *_values;
    const textmatch::Form form = textmatch::formFor(_variant);

    // The entries are the values some slot names, with absent and "Unknown" always among them; an
    // entry's number is its rank among them, so entries keep the order of their values.
    const size_t blocks = (values.size() + 63) / 64;
    std::vector<uint64_t> used(blocks, 0);
    used[0] |= (uint64_t(1) << kAbsent) | (uint64_t(1) << ValueTable::kUnknown);
    for (ValueId v : slots)
        used[v >> 6] |= uint64_t(1) << (v & 63);
    std::vector<uint32_t> rank(blocks);
    uint32_t entries = 0;
    for (size_t b = 0; b < blocks; ++b) {
        rank[b] = entries;
        entries += uint32_t(std::popcount(used[b]));
    }
    const auto isUsed = [&used](ValueId v) {
        return ((used[v >> 6] >> (v & 63)) & 1) != 0;
    };
    const auto entryOf = [&used, &rank](ValueId v) {
        return rank[v >> 6] + uint32_t(std::popcount(used[v >> 6] & ((uint64_t(1) << (v & 63)) - 1)));
    };
    rankSlots(slots, used.data(), rank.data());
    _slotValue = std::move(slots);

    // Each entry's words are counted first, so that the word lists take their room once.
    std::string scratch;
    // The tables take exactly their room, faulted in at once.
    _entryValue.reserveExact(entries);
    _entryWordStarts.reserveExact(size_t(entries) + 1);
    _entryWordStarts.push_back(0);
    size_t wordCount = 0;
    for (size_t b = 0; b < blocks; ++b) {
        for (uint64_t bits = used[b]; bits != 0; bits &= bits - 1) {
            const auto v = ValueId(b * 64 + size_t(std::countr_zero(bits)));
            _entryValue.push_back(v);
            wordCount += textmatch::normalizedWordCount(shownText(values.key(v)), form, scratch);
            checkSize(wordCount);
            _entryWordStarts.push_back(uint32_t(wordCount));
        }
    }
    _shortWordIds.reserveExact(wordCount);
    _entryFirstLower.reserveExact(entries);

    WordDictionary dictionary(_wordText, _wordEnds, _wordMasks);
    for (uint32_t e = 0; e < entries; ++e) {
        const std::string_view key = values.key(_entryValue[e]);
        const std::string_view shown = shownText(key);
        textmatch::forEachNormalizedWord(shown, form, scratch, [&](std::string_view w) {
            const uint32_t id = dictionary.intern(w);
            if (!_wordIds.empty()) {
                _wordIds.push_back(id);
            } else if (id <= UINT16_MAX) {
                _shortWordIds.push_back(uint16_t(id));
            } else {
                _wordIds.reserveExact(wordCount);
                for (const uint16_t shortId : _shortWordIds)
                    _wordIds.push_back(shortId);
                _wordIds.push_back(id);
                _shortWordIds = LargeTable<uint16_t>();
            }
        });
        _entryFirstLower.push_back(firstLowerAscii(shown));
        // A non-text value is grouped with the text that reads the same, when a field holds it.
        if (ValueTable::isNonText(key)) {
            const ValueId text = values.find(shown);
            if (text != textmatch::Interner::npos && isUsed(text)) {
                if (_entryGroup.empty()) {
                    _entryGroup.resize(entries);
                    std::iota(_entryGroup.begin(), _entryGroup.end(), 0u);
                }
                _entryGroup[e] = entryOf(text);
            }
        }
    }
}

// The word test of every query word against every dictionary word: entry k * words + id.
// A dictionary word is skipped without a test only when more characters of the query word are absent
// from it than any passing test tolerates (a fuzzy hit may miss some, so presence of all is not needed).
std::vector<uint8_t> SearchIndex::_wordPasses(const Query& query) const {
    const size_t dictionary = _wordMasks.size();
    std::vector<uint8_t> passes(query.words.size() * dictionary, 0);
    for (size_t k = 0; k < query.words.size(); ++k) {
        const std::string_view w(query.text.data() + query.words[k].begin, query.words[k].size);
        const uint64_t wordMask = textmatch::charMask(w);
        const size_t allowed = textmatch::allowedMisses(_variant, w.size());
        for (size_t id = 0; id < dictionary; ++id) {
            const uint64_t absent = wordMask & ~_wordMasks[id];
            if (absent != 0) {
                size_t misses = 0;
                for (char c : w)
                    misses += (absent >> textmatch::charBit(c)) & 1;
                if (misses > allowed)
                    continue;
            }
            passes[k * dictionary + id] = textmatch::wordMatch(_variant, _word(uint32_t(id)), w);
        }
    }
    return passes;
}

SearchIndex::Query SearchIndex::prepare(QStringView rawQuery) const {
    Query query;
    query.variant = _variant;
    query.text = textmatch::normalized(textmatch::utf16(rawQuery), textmatch::formFor(_variant));
    const size_t entries = _entryCount();
    query.textMatches.assign(entries, 0);
    if (query.text.empty())
        return query;
    textmatch::WordCursor words(query.text);
    std::string_view w;
    while (words.next(w))
        query.words.push_back({uint32_t(w.data() - query.text.data()), uint32_t(w.size())});

    // The text match over word ids. It leaves out the whole-query containment test of the drug-search
    // and whole-text matchers: a query contained in a text has each word contained, in order, in the
    // text's words, which the word tests accept anyway, so the answer is the same.
    const std::vector<uint8_t> passes = _wordPasses(query);
    const size_t dictionary = _wordMasks.size();
    const auto test = [&](uint32_t id, uint32_t k) {
        return passes[k * dictionary + id] != 0;
    };
    if (_wordIds.empty())
        matchEntries(_variant, _entryWordStarts.data(), _shortWordIds.data(), entries, query.words.size(),
                     test, query.textMatches.data());
    else
        matchEntries(_variant, _entryWordStarts.data(), _wordIds.data(), entries, query.words.size(), test,
                     query.textMatches.data());
    return query;
}

bool SearchIndex::matches(int record, int field, const Query& query) const {
    if (record < 0 || record >= _recordCount || field < 0 || field >= fieldCount())
        return false;
    const uint32_t entry = _slotValue[size_t(record) * _fieldNames.size() + size_t(field)];
    return entry < query.textMatches.size() && query.textMatches[entry] != 0;
}

namespace {

// Records where any of the wanted fields holds a matching entry, in data order. Without branches on
// the answer: hits are random, and mispredicted jumps would cost more than looking at every wanted
// field.
std::vector<int> matchingRecords(const LargeTable<uint32_t>& slotValue, int recordCount, size_t stride,
                                 const std::vector<size_t>& wanted, const uint8_t* entryMatches,
                                 const std::atomic_bool* cancel) {
    std::vector<int> hits(static_cast<size_t>(recordCount));
    size_t found = 0;
    for (int r = 0; r < recordCount; ++r) {
        if (cancel && (r & 4095) == 0 && cancel->load(std::memory_order_relaxed))
            return {};
        const uint32_t* slot = slotValue.data() + size_t(r) * stride;
        uint8_t any = 0;
        for (size_t f : wanted)
            any |= entryMatches[slot[f]];
        hits[found] = r;
        found += any;
    }
    hits.resize(found);
    if (cancel && cancel->load(std::memory_order_relaxed))
        return {};
    return hits;
}

} // namespace

std::vector<int> SearchIndex::search(const Query& query, const std::vector<int>& fields,
                                     const std::atomic_bool* cancel) const {
    if (query.text.empty() || query.textMatches.size() != _entryCount())
        return {};
    std::vector<size_t> wanted;
    for (int f : fields) {
        if (f >= 0 && f < fieldCount())
            wanted.push_back(size_t(f));
    }
    return matchingRecords(_slotValue, _recordCount, _fieldNames.size(), wanted, query.textMatches.data(),
                           cancel);
}

std::vector<int> SearchIndex::search(QStringView rawQuery, const std::vector<int>& fields) const {
    return search(prepare(rawQuery), fields);
}

SearchIndex::Groups SearchIndex::searchGroups(const Query& query, const FieldSearch& search,
                                              const std::atomic_bool* cancel) const {
    Groups groups;
    if (query.text.empty() || query.textMatches.size() != _entryCount())
        return groups;
    const bool general = search.mode == FieldSearch::Mode::General;
    const auto valid = [this](int f) {
        return f >= 0 && f < fieldCount();
    };
    std::vector<size_t> wanted;
    if (general) {
        for (int f : search.generalFields) {
            if (valid(f))
                wanted.push_back(size_t(f));
        }
    } else if (valid(search.field)) {
        wanted.push_back(size_t(search.field));
    }
    // Start also wants the field to begin, in lower case, with the query's first character.
    std::vector<uint8_t> startMatches;
    const uint8_t* entryMatches = query.textMatches.data();
    if (search.mode == FieldSearch::Mode::Start) {
        const char first = query.text.front();
        startMatches.resize(_entryCount());
        for (size_t e = 0; e < startMatches.size(); ++e)
            startMatches[e] = entryMatches[e] & uint8_t(_entryFirstLower[e] == first);
        entryMatches = startMatches.data();
    }
    const std::vector<int> hits =
        matchingRecords(_slotValue, _recordCount, _fieldNames.size(), wanted, entryMatches, cancel);
    if (hits.empty())
        return groups;

    // Counting sort by key, groups in order of first appearance.
    const int keyField = general ? search.groupField : search.field;
    const bool keyValid = valid(keyField);
    const size_t stride = _fieldNames.size();
    std::vector<uint32_t> groupOf(_entryCount(), UINT32_MAX);
    std::vector<uint32_t> hitGroup(hits.size());
    std::vector<uint32_t> counts;
    for (size_t i = 0; i < hits.size(); ++i) {
        uint32_t key = keyValid ? _slotValue[size_t(hits[i]) * stride + size_t(keyField)] : 0;
        if (key == 0)
            key = 1; // the entries of the absent value and of "Unknown"
        key = _groupOf(key);
        uint32_t& g = groupOf[key];
        if (g == UINT32_MAX) {
            g = uint32_t(groups.keys.size());
            groups.keys.push_back(_entryValue[key]);
            counts.push_back(0);
        }
        ++counts[g];
        hitGroup[i] = g;
    }
    groups.starts.resize(counts.size() + 1);
    groups.starts[0] = 0;
    for (size_t g = 0; g < counts.size(); ++g)
        groups.starts[g + 1] = groups.starts[g] + counts[g];
    std::vector<uint32_t> next(groups.starts.begin(), groups.starts.end() - 1);
    groups.records.resize(hits.size());
    for (size_t i = 0; i < hits.size(); ++i)
        groups.records[next[hitGroup[i]]++] = hits[i];
    if (cancel && cancel->load(std::memory_order_relaxed))
        return {};
    return groups;
}

std::string_view SearchIndex::keyText(ValueId key) const {
    return valueText(key);
}

SearchIndex::ValueId SearchIndex::valueAt(int record, int field) const {
    if (record < 0 || record >= _recordCount || field < 0 || field >= fieldCount())
        return kAbsent;
    return _entryValue[_slotValue[size_t(record) * _fieldNames.size() + size_t(field)]];
}

SearchIndex::ValueId SearchIndex::valueId(const Json& value) const {
    if (value.is_null())
        return kAbsent;
    if (value.is_string())
        return valueIdOfKey(value.get_ref<const std::string&>());
    const QByteArray shown = json::dump(value);
    std::string key(1, kValueTag);
    key.append(shown.constData(), size_t(shown.size()));
    return valueIdOfKey(key);
}

SearchIndex::ValueId SearchIndex::valueIdOfKey(std::string_view key) const {
    const uint32_t id = _values->find(key);
    return id == Interner::npos ? kNoValue : id;
}

std::string_view SearchIndex::valueText(ValueId value) const {
    if (value >= _values->size())
        return {};
    return shownText(_values->key(value));
}

uint32_t SearchIndex::_entryOf(ValueId value) const {
    const auto at = std::lower_bound(_entryValue.begin(), _entryValue.end(), value);
    return at != _entryValue.end() && *at == value ? uint32_t(at - _entryValue.begin()) : kNoEntry;
}

std::vector<int> SearchIndex::recordsWith(int field, ValueId value) const {
    std::vector<int> found;
    const uint32_t entry = _entryOf(value);
    if (field < 0 || field >= fieldCount() || entry == kNoEntry)
        return found;
    const size_t stride = _fieldNames.size();
    for (int r = 0; r < _recordCount; ++r) {
        if (_slotValue[size_t(r) * stride + size_t(field)] == entry)
            found.push_back(r);
    }
    return found;
}

int SearchIndex::fieldIndex(std::string_view name) const {
    for (size_t i = 0; i < _fieldNames.size(); ++i) {
        if (_fieldNames[i] == name)
            return int(i);
    }
    return -1;
}

std::string SearchIndex::normalized(int record, int field) const {
    std::string text;
    if (record < 0 || record >= _recordCount || field < 0 || field >= fieldCount())
        return text;
    const uint32_t entry = _slotValue[size_t(record) * _fieldNames.size() + size_t(field)];
    for (uint32_t k = _entryWordStarts[entry]; k < _entryWordStarts[entry + 1]; ++k) {
        if (k != _entryWordStarts[entry])
            text.push_back(' ');
        text.append(_word(_wordIdAt(k)));
    }
    return text;
}

} // namespace tolvanex
