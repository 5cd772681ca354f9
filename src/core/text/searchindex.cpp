#include "core/text/searchindex.h"

#include "core/text/textmatchcore.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <limits>
#include <thread>

namespace tolvanex {

namespace {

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

// Open-addressing set of ids of distinct strings; the caller keeps the strings and says what id names.
class Interner {
public:
    explicit Interner(size_t expected) {
        size_t capacity = 1024;
        while (capacity < expected * 2)
            capacity *= 2;
        _slots.assign(capacity, 0);
    }

    // The id of an equal string already added, or newId after adding it.
    template <class TextOf> uint32_t intern(std::string_view s, uint32_t newId, const TextOf& textOf) {
        if ((_count + 1) * 2 > _slots.size())
            _grow(textOf);
        const size_t mask = _slots.size() - 1;
        for (size_t i = std::hash<std::string_view>()(s) & mask;; i = (i + 1) & mask) {
            const uint32_t stored = _slots[i];
            if (stored == 0) {
                _slots[i] = newId + 1;
                ++_count;
                return newId;
            }
            if (textOf(stored - 1) == s)
                return stored - 1;
        }
    }

private:
    template <class TextOf> void _grow(const TextOf& textOf) {
        std::vector<uint32_t> old(_slots.size() * 2, 0);
        old.swap(_slots);
        const size_t mask = _slots.size() - 1;
        for (uint32_t stored : old) {
            if (stored == 0)
                continue;
            size_t i = std::hash<std::string_view>()(textOf(stored - 1)) & mask;
            while (_slots[i] != 0)
                i = (i + 1) & mask;
            _slots[i] = stored;
        }
    }

    std::vector<uint32_t> _slots; // id + 1, 0 when free
    size_t _count = 0;
};

void appendFieldText(std::string& out, const Json& record, const std::string& name, textmatch::Form form) {
    if (!record.is_object())
        return;
    const auto it = record.find(name);
    if (it == record.end() || it->is_null())
        return;
    if (it->is_string()) {
        textmatch::appendNormalizedUtf8(out, it->get_ref<const std::string&>(), form);
    } else {
        const QByteArray shown = json::dump(*it);
        textmatch::appendNormalizedUtf8(out, std::string_view(shown.constData(), size_t(shown.size())), form);
    }
}

// The normalised fields of a run of records, one after the other; ends[k] is where slot k ends.
struct NormalizedChunk {
    std::string text;
    std::vector<uint32_t> ends;
};

NormalizedChunk normalizeChunk(const Json::array_t& records, size_t from, size_t to,
                               const std::vector<std::string>& fieldNames, textmatch::Form form) {
    NormalizedChunk chunk;
    chunk.ends.reserve((to - from) * fieldNames.size());
    for (size_t r = from; r < to; ++r) {
        for (const std::string& name : fieldNames) {
            appendFieldText(chunk.text, records[r], name, form);
            if (chunk.text.size() > std::numeric_limits<uint32_t>::max())
                throw JsonError(std::string("The data set is too large to search."));
            chunk.ends.push_back(uint32_t(chunk.text.size()));
        }
    }
    return chunk;
}

// Normalising is most of the building; large sets share it out among threads, in data order.
std::vector<NormalizedChunk> normalizeFields(const Json& records, const std::vector<std::string>& fieldNames,
                                             textmatch::Form form) {
    const auto& list = records.get_ref<const Json::array_t&>();
    constexpr size_t recordsPerThread = 10000;
    const size_t threads = std::clamp<size_t>(list.size() / recordsPerThread, 1,
                                              std::max(1u, std::thread::hardware_concurrency()));
    std::vector<NormalizedChunk> chunks(threads);
    if (threads == 1) {
        chunks[0] = normalizeChunk(list, 0, list.size(), fieldNames, form);
        return chunks;
    }
    std::vector<std::exception_ptr> errors(threads);
    std::vector<std::thread> workers;
    for (size_t k = 0; k < threads; ++k) {
        workers.emplace_back([&, k] {
            try {
                chunks[k] = normalizeChunk(list, list.size() * k / threads, list.size() * (k + 1) / threads,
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

SearchIndex::SearchIndex(MatcherVariant variant, std::vector<std::string> fieldNames)
    : _variant(variant)
    , _fieldNames(std::move(fieldNames)) {}

std::shared_ptr<const SearchIndex> SearchIndex::build(MatcherVariant variant, const Json& records,
                                                      const std::vector<std::string>& fieldNames) {
    json::requireArray(records, "data set");
    std::shared_ptr<SearchIndex> index(new SearchIndex(variant, fieldNames));
    const textmatch::Form form = textmatch::formFor(variant);
    index->_recordCount = int(records.size());
    index->_slotText.reserve(records.size() * fieldNames.size());
    index->_textOffsets.push_back(0);
    const std::vector<NormalizedChunk> chunks = normalizeFields(records, fieldNames, form);
    Interner textIds(records.size() * fieldNames.size() / 4);
    const auto textOf = [&index](uint32_t id) {
        return index->_textAt(id);
    };
    std::string& text = index->_text;
    for (const NormalizedChunk& chunk : chunks) {
        uint32_t begin = 0;
        for (uint32_t end : chunk.ends) {
            const std::string_view field = std::string_view(chunk.text).substr(begin, end - begin);
            begin = end;
            const auto newId = uint32_t(index->_textOffsets.size() - 1);
            const uint32_t id = textIds.intern(field, newId, textOf);
            if (id == newId) {
                text += field;
                if (text.size() > std::numeric_limits<uint32_t>::max())
                    throw JsonError(std::string("The data set is too large to search."));
                index->_textOffsets.push_back(uint32_t(text.size()));
            }
            index->_slotText.push_back(id);
        }
    }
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

bool SearchIndex::matches(int record, int field, const Query& query) const {
    if (record < 0 || record >= _recordCount || field < 0 || field >= fieldCount())
        return false;
    const uint32_t text = _slotText[size_t(record) * _fieldNames.size() + size_t(field)];
    return text < query.textMatches.size() && query.textMatches[text] != 0;
}

std::vector<int> SearchIndex::search(const Query& query, const std::vector<int>& fields,
                                     const std::atomic_bool* cancel) const {
    std::vector<int> hits;
    if (query.text.empty() || query.textMatches.size() != _textOffsets.size() - 1)
        return hits;
    std::vector<size_t> wanted;
    for (int f : fields) {
        if (f >= 0 && f < fieldCount())
            wanted.push_back(size_t(f));
    }
    const size_t stride = _fieldNames.size();
    const uint8_t* textMatches = query.textMatches.data();
    // Without branches on the answer: hits are random, and mispredicted jumps would cost more than
    // looking at every wanted field.
    hits.resize(size_t(_recordCount));
    size_t found = 0;
    for (int r = 0; r < _recordCount; ++r) {
        if (cancel && (r & 4095) == 0 && cancel->load(std::memory_order_relaxed))
            return {};
        const uint32_t* slot = _slotText.data() + size_t(r) * stride;
        uint8_t any = 0;
        for (size_t f : wanted)
            any |= textMatches[slot[f]];
        hits[found] = r;
        found += any;
    }
    hits.resize(found);
    if (cancel && cancel->load(std::memory_order_relaxed))
        return {};
    return hits;
}

std::vector<int> SearchIndex::search(QStringView rawQuery, const std::vector<int>& fields) const {
    return search(prepare(rawQuery), fields);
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
    return _textAt(_slotText[size_t(record) * _fieldNames.size() + size_t(field)]);
}

} // namespace tolvanex
