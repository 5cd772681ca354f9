#include "core/text/searchindex.h"

#include "core/text/textmatchcore.h"

#include <QString>
#include <algorithm>
#include <deque>
#include <exception>
#include <limits>
#include <thread>

namespace tolvanex {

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
class TextWordIds {
public:
    using value_type = uint32_t;
    TextWordIds(const uint32_t* begin, const uint32_t* end)
        : _at(begin)
        , _end(end) {}
    bool next(uint32_t& id) {
        if (_at == _end)
            return false;
        id = *_at++;
        return true;
    }

private:
    const uint32_t* _at;
    const uint32_t* _end;
};

// Keys of non-text values begin with a byte that UTF-8 text never holds, so that the number 5 and the
// text "5" stay two values.
constexpr char kValueTag = ValueTable::kNonTextTag;
constexpr uint32_t kLocalAbsent = UINT32_MAX;
constexpr SearchIndex::ValueId kUnknownValue = ValueTable::kUnknown;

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

// The values of a run of records, interned locally so that each distinct value is normalised once.
struct LocalValues {
    std::vector<uint32_t> slots;        // local value ids; kLocalAbsent for an absent or null field
    std::vector<std::string_view> keys; // into the records or into dumped
    std::deque<std::string> dumped;     // keys of non-text values
    std::string normalized;             // normalised texts of the keys, one after the other
    std::vector<uint32_t> normalizedEnds;
    std::vector<char> firstLower;
};

LocalValues collectValues(const Json::array_t& records, size_t from, size_t to,
                          const std::vector<std::string>& fieldNames, textmatch::Form form) {
    LocalValues out;
    out.slots.reserve((to - from) * fieldNames.size());
    Interner ids((to - from) * fieldNames.size() / 4);
    const auto keyOf = [&out](uint32_t id) {
        return out.keys[id];
    };
    std::string dumpedKey;
    for (size_t r = from; r < to; ++r) {
        const Json& record = records[r];
        for (const std::string& name : fieldNames) {
            const Json* value = nullptr;
            if (record.is_object()) {
                const auto it = record.find(name);
                if (it != record.end() && !it->is_null())
                    value = &*it;
            }
            if (!value) {
                out.slots.push_back(kLocalAbsent);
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
            const auto newId = uint32_t(out.keys.size());
            const uint32_t id = ids.intern(key, newId, keyOf);
            if (id == newId) {
                if (!value->is_string()) {
                    out.dumped.push_back(dumpedKey);
                    key = out.dumped.back();
                }
                out.keys.push_back(key);
                textmatch::appendNormalizedUtf8(out.normalized, shownText(key), form);
                checkSize(out.normalized.size());
                out.normalizedEnds.push_back(uint32_t(out.normalized.size()));
                out.firstLower.push_back(firstLowerAscii(shownText(key)));
            }
            out.slots.push_back(id);
        }
    }
    return out;
}

// Collecting and normalising is most of the building; large sets share it out among threads, in data
// order.
std::vector<LocalValues> collectAllValues(const Json& records, const std::vector<std::string>& fieldNames,
                                          textmatch::Form form) {
    const auto& list = records.get_ref<const Json::array_t&>();
    constexpr size_t recordsPerThread = 10000;
    const size_t threads = std::clamp<size_t>(list.size() / recordsPerThread, 1,
                                              std::max(1u, std::thread::hardware_concurrency()));
    std::vector<LocalValues> chunks(threads);
    if (threads == 1) {
        chunks[0] = collectValues(list, 0, list.size(), fieldNames, form);
        return chunks;
    }
    std::vector<std::exception_ptr> errors(threads);
    std::vector<std::thread> workers;
    for (size_t k = 0; k < threads; ++k) {
        workers.emplace_back([&, k] {
            try {
                chunks[k] = collectValues(list, list.size() * k / threads, list.size() * (k + 1) / threads,
                                          fieldNames, form);
            } catch (...) {
                errors[k] = std::current_exception();
            }
        });
    }
    for (std::thread& w : workers)
        w.join();
    for (const std::exception_ptr& e : errors) {
        if (e)
            std::rethrow_exception(e);
    }
    return chunks;
}

} // namespace

// Gathers the values into the index's tables.
struct SearchIndex::Builder {
    SearchIndex& index;
    Interner textIds;
    textmatch::Form form;

    Builder(SearchIndex& target, size_t expectedTexts, textmatch::Form textForm)
        : index(target)
        , textIds(expectedTexts)
        , form(textForm) {
        index._textOffsets.push_back(0);
    }

    uint32_t internText(std::string_view normalized) {
        const auto newId = uint32_t(index._textOffsets.size() - 1);
        const uint32_t id =
            textIds.intern(normalized, newId, [this](uint32_t t) { return index._textAt(t); });
        if (id == newId) {
            index._text += normalized;
            checkSize(index._text.size());
            index._textOffsets.push_back(uint32_t(index._text.size()));
        }
        return id;
    }

    void describeValue(std::string_view normalized, char firstLower) {
        index._valueText.push_back(internText(normalized));
        index._valueFirstLower.push_back(firstLower);
    }

    // Value 0 is "absent" (never looked up by key); value 1 is the text of the unknown group key.
    void describeFixedValues() {
        describeValue({}, 0);
        const std::string unknownNormalized = textmatch::normalized(
            textmatch::utf16(QString::fromUtf8(kUnknownKey.data(), qsizetype(kUnknownKey.size()))), form);
        describeValue(unknownNormalized, firstLowerAscii(kUnknownKey));
    }

    void add(ValueTable& values, const LocalValues& chunk) {
        std::vector<ValueId> global(chunk.keys.size());
        uint32_t begin = 0;
        for (size_t k = 0; k < chunk.keys.size(); ++k) {
            const uint32_t end = chunk.normalizedEnds[k];
            const std::string_view key = chunk.keys[k];
            if (!values.fits(key.size()))
                checkSize(std::numeric_limits<size_t>::max());
            const auto newId = ValueId(values.size());
            global[k] = values.intern(key);
            if (global[k] == newId)
                describeValue(std::string_view(chunk.normalized).substr(begin, end - begin), chunk.firstLower[k]);
            begin = end;
        }
        for (uint32_t local : chunk.slots)
            index._slotValue.push_back(local == kLocalAbsent ? kAbsent : global[local]);
    }

    // A non-text value is grouped with the text value that reads the same, when there is one. Only
    // the values some slot names need a group.
    void groupValues(const std::vector<uint8_t>* used) {
        const ValueTable& values = *index._values;
        const size_t count = values.size();
        index._valueGroup.resize(count);
        for (ValueId v = 0; v < count; ++v) {
            ValueId group = v;
            if (!used || (*used)[v]) {
                const std::string_view key = values.key(v);
                if (ValueTable::isNonText(key)) {
                    const ValueId text = values.find(key.substr(1));
                    if (text != Interner::npos)
                        group = text;
                }
            }
            index._valueGroup[v] = group;
        }
    }
};

SearchIndex::SearchIndex(MatcherVariant variant, std::vector<std::string> fieldNames)
    : _variant(variant)
    , _fieldNames(std::move(fieldNames)) {}

std::shared_ptr<const SearchIndex> SearchIndex::build(MatcherVariant variant, const Json& records,
                                                      const std::vector<std::string>& fieldNames) {
    json::requireArray(records, "data set");
    checkSize(records.size() * std::max<size_t>(1, fieldNames.size()));
    std::shared_ptr<SearchIndex> index(new SearchIndex(variant, fieldNames));
    const textmatch::Form form = textmatch::formFor(variant);
    index->_recordCount = int(records.size());
    const std::vector<LocalValues> chunks = collectAllValues(records, fieldNames, form);

    size_t expected = 0;
    for (const LocalValues& chunk : chunks)
        expected += chunk.keys.size();
    auto values = std::make_shared<ValueTable>(expected);
    Builder builder(*index, expected, form);
    index->_slotValue.reserve(records.size() * fieldNames.size());
    builder.describeFixedValues();
    for (const LocalValues& chunk : chunks)
        builder.add(*values, chunk);
    values->shrinkToFit();
    index->_values = std::move(values);
    builder.groupValues(nullptr);

    index->_text.shrink_to_fit();
    index->_collectWords();
    return index;
}

std::shared_ptr<const SearchIndex> SearchIndex::build(MatcherVariant variant,
                                                      std::shared_ptr<const ValueTable> values,
                                                      std::vector<std::string> fieldNames,
                                                      std::vector<ValueId> slots) {
    const size_t width = std::max<size_t>(1, fieldNames.size());
    checkSize(slots.size());
    std::shared_ptr<SearchIndex> index(new SearchIndex(variant, std::move(fieldNames)));
    const textmatch::Form form = textmatch::formFor(variant);
    index->_recordCount = index->_fieldNames.empty() ? 0 : int(slots.size() / width);
    const size_t count = values->size();
    std::vector<uint8_t> used(count, 0);
    for (ValueId v : slots)
        used[v] = 1;

    Builder builder(*index, count / 2, form);
    builder.describeFixedValues();
    index->_valueText.resize(count, 0); // text 0 is "", the absent value's
    index->_valueFirstLower.resize(count, 0);
    std::string normalized;
    for (ValueId v = ValueTable::kUnknown + 1; v < count; ++v) {
        if (!used[v])
            continue;
        const std::string_view shown = ValueTable::shownText(values->key(v));
        normalized.clear();
        textmatch::appendNormalizedUtf8(normalized, shown, form);
        index->_valueText[v] = builder.internText(normalized);
        index->_valueFirstLower[v] = firstLowerAscii(shown);
    }
    index->_values = std::move(values);
    index->_slotValue = std::move(slots);
    builder.groupValues(&used);

    index->_text.shrink_to_fit();
    index->_collectWords();
    return index;
}

// Runs once _text is complete, so the dictionary's views stay valid.
void SearchIndex::_collectWords() {
    Interner wordIds(_textOffsets.size());
    const auto wordOf = [this](uint32_t id) {
        return _words[id];
    };
    const size_t texts = _textOffsets.size() - 1;
    _textWordOffsets.reserve(texts + 1);
    _textWordOffsets.push_back(0);
    for (size_t t = 0; t < texts; ++t) {
        textmatch::WordCursor words(_textAt(uint32_t(t)));
        std::string_view w;
        while (words.next(w)) {
            const auto newId = uint32_t(_words.size());
            _words.push_back(w);
            const uint32_t id = wordIds.intern(w, newId, wordOf);
            if (id == newId)
                _wordMasks.push_back(textmatch::charMask(w));
            else
                _words.pop_back();
            _textWords.push_back(id);
        }
        _textWordOffsets.push_back(uint32_t(_textWords.size()));
    }
}

std::string_view SearchIndex::_textAt(uint32_t id) const {
    return std::string_view(_text.data() + _textOffsets[id], _textOffsets[id + 1] - _textOffsets[id]);
}

// The word test of every query word against every dictionary word: entry k * words + id.
// A dictionary word is skipped without a test only when more characters of the query word are absent
// from it than any passing test tolerates (a fuzzy hit may miss some, so presence of all is not needed).
std::vector<uint8_t> SearchIndex::_wordPasses(const Query& query) const {
    const size_t dictionary = _words.size();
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
            passes[k * dictionary + id] = textmatch::wordMatch(_variant, _words[id], w);
        }
    }
    return passes;
}

SearchIndex::Query SearchIndex::prepare(QStringView rawQuery) const {
    Query query;
    query.variant = _variant;
    query.text = textmatch::normalized(textmatch::utf16(rawQuery), textmatch::formFor(_variant));
    const size_t texts = _textOffsets.size() - 1;
    query.textMatches.assign(texts, 0);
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
    const size_t dictionary = _words.size();
    const auto test = [&](uint32_t id, uint32_t k) {
        return passes[k * dictionary + id] != 0;
    };
    for (size_t t = 0; t < texts; ++t) {
        const TextWordIds targets(_textWords.data() + _textWordOffsets[t],
                                  _textWords.data() + _textWordOffsets[t + 1]);
        QueryWordIds queryWords(query.words.size());
        query.textMatches[t] = _variant == MatcherVariant::WholeText
                                   ? textmatch::anyOrderMatch(targets, queryWords, test)
                                   : textmatch::inOrderMatch(targets, queryWords, test);
    }
    return query;
}

// Per value: does it match the query (and, fromStart, begin with the query's first character)?
std::vector<uint8_t> SearchIndex::_valueMatches(const Query& query, bool fromStart) const {
    const size_t count = _valueText.size();
    std::vector<uint8_t> matches(count);
    const uint8_t* textMatches = query.textMatches.data();
    if (fromStart) {
        const char first = query.text.front();
        for (size_t v = 0; v < count; ++v)
            matches[v] = textMatches[_valueText[v]] & uint8_t(_valueFirstLower[v] == first);
    } else {
        for (size_t v = 0; v < count; ++v)
            matches[v] = textMatches[_valueText[v]];
    }
    return matches;
}

bool SearchIndex::matches(int record, int field, const Query& query) const {
    if (record < 0 || record >= _recordCount || field < 0 || field >= fieldCount())
        return false;
    const uint32_t text = _valueText[valueAt(record, field)];
    return text < query.textMatches.size() && query.textMatches[text] != 0;
}

namespace {

// Records where any of the wanted fields holds a matching value, in data order. Without branches on
// the answer: hits are random, and mispredicted jumps would cost more than looking at every wanted
// field.
std::vector<int> matchingRecords(const std::vector<uint32_t>& slotValue, int recordCount, size_t stride,
                                 const std::vector<size_t>& wanted, const uint8_t* valueMatches,
                                 const std::atomic_bool* cancel) {
    std::vector<int> hits(static_cast<size_t>(recordCount));
    size_t found = 0;
    for (int r = 0; r < recordCount; ++r) {
        if (cancel && (r & 4095) == 0 && cancel->load(std::memory_order_relaxed))
            return {};
        const uint32_t* slot = slotValue.data() + size_t(r) * stride;
        uint8_t any = 0;
        for (size_t f : wanted)
            any |= valueMatches[slot[f]];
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
    if (query.text.empty() || query.textMatches.size() != _textOffsets.size() - 1)
        return {};
    std::vector<size_t> wanted;
    for (int f : fields) {
        if (f >= 0 && f < fieldCount())
            wanted.push_back(size_t(f));
    }
    const std::vector<uint8_t> valueMatches = _valueMatches(query, false);
    return matchingRecords(_slotValue, _recordCount, _fieldNames.size(), wanted, valueMatches.data(), cancel);
}

std::vector<int> SearchIndex::search(QStringView rawQuery, const std::vector<int>& fields) const {
    return search(prepare(rawQuery), fields);
}

SearchIndex::Groups SearchIndex::searchGroups(const Query& query, const FieldSearch& search,
                                              const std::atomic_bool* cancel) const {
    Groups groups;
    if (query.text.empty() || query.textMatches.size() != _textOffsets.size() - 1)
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
    const std::vector<uint8_t> valueMatches = _valueMatches(query, search.mode == FieldSearch::Mode::Start);
    const std::vector<int> hits =
        matchingRecords(_slotValue, _recordCount, _fieldNames.size(), wanted, valueMatches.data(), cancel);
    if (hits.empty())
        return groups;

    // Counting sort by key, groups in order of first appearance.
    const int keyField = general ? search.groupField : search.field;
    const bool keyValid = valid(keyField);
    std::vector<uint32_t> groupOf(_valueGroup.size(), UINT32_MAX);
    std::vector<uint32_t> hitGroup(hits.size());
    std::vector<uint32_t> counts;
    for (size_t i = 0; i < hits.size(); ++i) {
        ValueId key = keyValid ? valueAt(hits[i], keyField) : kAbsent;
        if (key == kAbsent)
            key = kUnknownValue;
        key = _valueGroup[key];
        uint32_t& g = groupOf[key];
        if (g == UINT32_MAX) {
            g = uint32_t(groups.keys.size());
            groups.keys.push_back(key);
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
    return _slotValue[size_t(record) * _fieldNames.size() + size_t(field)];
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
    if (value >= _valueGroup.size())
        return {};
    return shownText(_values->key(value));
}

std::vector<int> SearchIndex::recordsWith(int field, ValueId value) const {
    std::vector<int> found;
    if (field < 0 || field >= fieldCount() || value == kNoValue)
        return found;
    const size_t stride = _fieldNames.size();
    for (int r = 0; r < _recordCount; ++r) {
        if (_slotValue[size_t(r) * stride + size_t(field)] == value)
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

std::string_view SearchIndex::normalized(int record, int field) const {
    if (record < 0 || record >= _recordCount || field < 0 || field >= fieldCount())
        return {};
    return _textAt(_valueText[valueAt(record, field)]);
}

} // namespace tolvanex
