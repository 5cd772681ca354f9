#include "core/text/searchindex.h"

#include "core/text/textmatchcore.h"

#include <limits>

namespace tolvanex {

namespace {

// Yields the words of a prepared query to the shared matcher.
class PreparedWords {
public:
    explicit PreparedWords(const SearchIndex::Query& query)
        : _query(query) {}
    bool next(std::string_view& word) {
        if (_next >= _query.words.size())
            return false;
        const auto& w = _query.words[_next++];
        word = std::string_view(_query.text.data() + w.begin, w.size);
        return true;
    }

private:
    const SearchIndex::Query& _query;
    size_t _next = 0;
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

} // namespace

SearchIndex::SearchIndex(MatcherVariant variant, std::vector<std::string> fieldNames)
    : _variant(variant)
    , _fieldNames(std::move(fieldNames)) {}

std::shared_ptr<const SearchIndex> SearchIndex::build(MatcherVariant variant, const Json& records,
                                                      const std::vector<std::string>& fieldNames) {
    json::requireArray(records, "data set");
    std::shared_ptr<SearchIndex> index(new SearchIndex(variant, fieldNames));
    const textmatch::Form form = textmatch::formFor(variant);
    const size_t slots = records.size() * fieldNames.size();
    index->_recordCount = int(records.size());
    index->_offsets.reserve(slots + 1);
    index->_masks.reserve(slots);
    index->_text.reserve(slots * 16);
    index->_offsets.push_back(0);
    for (const Json& record : records) {
        for (const std::string& name : fieldNames) {
            const size_t begin = index->_text.size();
            appendFieldText(index->_text, record, name, form);
            if (index->_text.size() > std::numeric_limits<uint32_t>::max())
                throw JsonError(std::string("The data set is too large to search."));
            index->_offsets.push_back(uint32_t(index->_text.size()));
            index->_masks.push_back(textmatch::charMask(
                std::string_view(index->_text).substr(begin, index->_text.size() - begin)));
        }
    }
    index->_text.shrink_to_fit();
    return index;
}

SearchIndex::Query SearchIndex::prepare(QStringView rawQuery) const {
    Query query;
    query.variant = _variant;
    query.text = textmatch::normalized(textmatch::utf16(rawQuery), textmatch::formFor(_variant));
    if (query.text.empty())
        return query;
    textmatch::WordCursor words(query.text);
    std::string_view w;
    while (words.next(w)) {
        Query::Word word;
        word.begin = uint32_t(w.data() - query.text.data());
        word.size = uint32_t(w.size());
        word.mask = textmatch::charMask(w);
        word.allowedMisses = uint32_t(textmatch::allowedMisses(_variant, w.size()));
        query.words.push_back(word);
    }
    return query;
}

// An exact prefilter: it rejects a field only when some query word has more characters absent from the
// whole field than any passing word test could tolerate. A fuzzy hit may miss characters, so a field
// need not hold every character of the query.
bool SearchIndex::_passesMasks(size_t slot, const Query& query) const {
    const uint64_t fieldMask = _masks[slot];
    for (const Query::Word& word : query.words) {
        const uint64_t absent = word.mask & ~fieldMask;
        if (absent == 0)
            continue;
        if (word.allowedMisses == 0)
            return false;
        uint32_t misses = 0;
        for (uint32_t k = 0; k < word.size; ++k) {
            const int bit = textmatch::charBit(query.text[word.begin + k]);
            if ((absent >> bit) & 1)
                ++misses;
        }
        if (misses > word.allowedMisses)
            return false;
    }
    return true;
}

bool SearchIndex::_matchesSlot(size_t slot, const Query& query) const {
    if (query.text.empty() || !_passesMasks(slot, query))
        return false;
    const std::string_view target(_text.data() + _offsets[slot], _offsets[slot + 1] - _offsets[slot]);
    PreparedWords words(query);
    return textmatch::matchNormalizedWords(_variant, target, query.text, words);
}

bool SearchIndex::matches(int record, int field, const Query& query) const {
    if (record < 0 || record >= _recordCount || field < 0 || field >= fieldCount())
        return false;
    return _matchesSlot(size_t(record) * _fieldNames.size() + size_t(field), query);
}

std::vector<int> SearchIndex::search(const Query& query, const std::vector<int>& fields,
                                     const std::atomic_bool* cancel) const {
    std::vector<int> hits;
    if (query.text.empty())
        return hits;
    std::vector<size_t> wanted;
    for (int f : fields) {
        if (f >= 0 && f < fieldCount())
            wanted.push_back(size_t(f));
    }
    const size_t stride = _fieldNames.size();
    for (int r = 0; r < _recordCount; ++r) {
        if (cancel && (r & 1023) == 0 && cancel->load(std::memory_order_relaxed))
            return {};
        const size_t base = size_t(r) * stride;
        for (size_t f : wanted) {
            if (_matchesSlot(base + f, query)) {
                hits.push_back(r);
                break;
            }
        }
    }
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
    const size_t slot = size_t(record) * _fieldNames.size() + size_t(field);
    return std::string_view(_text.data() + _offsets[slot], _offsets[slot + 1] - _offsets[slot]);
}

} // namespace tolvanex
