/*
 * Finds the names most like a text by walking only those that share a character bigram with it.
 * The constructor turns the names into postings sorted by bigram, held in parallel arrays that
 * queries only read. Each query goes through _scored, which returns integer fractions in no
 * promised order, and its callers rank them. Names travel as positions in _names, so the lower
 * position settles equal scores. Texts too short to have a bigram bypass the postings through
 * _shortForms.
 */
#include "core/interactions/namebigramindex.h"

#include "core/text/stringsimilarity.h"

#include <algorithm>
#include <numeric>

namespace tolvanex {

namespace {

// One occurrence of a bigram in a name; a bigram the name repeats gives several equal ones.
struct IndexedBigram {
    std::uint32_t bigram;
    std::uint32_t name;
};

} // namespace

NameBigramIndex::NameBigramIndex(const QStringList& names)
    : _names(names) {
    std::vector<IndexedBigram> all;
    _bigramCount.reserve(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const BigramProfile profile(names.at(i));
        _bigramCount.push_back(std::uint32_t(profile.bigrams().size()));
        if (profile.normalized().size() < 2)
            _shortForms[profile.normalized()].push_back(std::uint32_t(i));
        for (std::uint32_t b : profile.bigrams())
            all.push_back({b, std::uint32_t(i)});
    }
    // Each name's bigrams come sorted and the names in order: one stable sort by bigram keeps the
    // postings of every bigram in ascending name order.
    std::stable_sort(all.begin(), all.end(),
                     [](const IndexedBigram& a, const IndexedBigram& b) { return a.bigram < b.bigram; });
    // The postings of key k run from _postingEnds[k - 1] (0 for the first key) up to
    // _postingEnds[k]. An end is known only when the next key starts, so the last one is added
    // after the loop.
    for (size_t i = 0; i < all.size(); ++i) {
        const bool newKey = _keys.empty() || _keys.back() != all[i].bigram;
        if (newKey) {
            if (!_keys.empty())
                _postingEnds.push_back(std::uint32_t(_postingNames.size()));
            _keys.push_back(all[i].bigram);
        } else if (_postingNames.back() == all[i].name) {
            // A repeat within one name lies next to its twin after the sort and raises the count:
            // "anan" gives an, an, na, hence an twice and na once.
            ++_postingCounts.back();
            continue;
        }
        _postingNames.push_back(all[i].name);
        _postingCounts.push_back(1);
    }
    if (!_keys.empty())
        _postingEnds.push_back(std::uint32_t(_postingNames.size()));
}

std::vector<NameBigramIndex::Scored> NameBigramIndex::_scored(const QString& text) const {
    const BigramProfile query(text);
    const std::vector<std::uint32_t>& bigrams = query.bigrams();
    const int q = int(bigrams.size());
    std::vector<Scored> out;
    if (q == 0) {
        // Under two characters only the same text scores (1); every other name scores 0.
        if (const auto it = _shortForms.constFind(query.normalized()); it != _shortForms.constEnd()) {
            for (std::uint32_t i : *it)
                out.push_back({i, 1, 1});
        }
        return out;
    }
    std::vector<std::uint32_t> shared(size_t(_names.size()), 0);
    std::vector<std::uint32_t> touched;
    for (size_t i = 0; i < bigrams.size();) {
        size_t j = i;
        while (j < bigrams.size() && bigrams[j] == bigrams[i])
            ++j;
        const std::uint32_t times = std::uint32_t(j - i);
        const auto key = std::lower_bound(_keys.begin(), _keys.end(), bigrams[i]);
        if (key != _keys.end() && *key == bigrams[i]) {
            const size_t k = size_t(key - _keys.begin());
            const std::uint32_t from = k == 0 ? 0 : _postingEnds[k - 1];
            for (std::uint32_t p = from; p < _postingEnds[k]; ++p) {
                std::uint32_t& s = shared[_postingNames[p]];
                // A zero count means the name is met for the first time, so it enters touched just
                // once.
                if (s == 0)
                    touched.push_back(_postingNames[p]);
                // A bigram is shared only as often as both sides hold it. Query "anan" (an twice,
                // na once) against "ana" (an, na) shares 1 + 1 = 2, which scores 2 * 2 / (3 + 2) =
                // 0.8.
                s += std::min<std::uint32_t>(times, _postingCounts[p]);
            }
        }
        i = j;
    }
    out.reserve(touched.size());
    for (std::uint32_t name : touched)
        out.push_back({name, int(2 * shared[name]), q + int(_bigramCount[name])});
    return out;
}

namespace {

// Cross-multiplying is exact where division could round: 2/4 and 4/8 both give 16, so neither is
// higher and position decides. It needs positive totals, and 64 bits keep the products from
// overflowing.
template <typename S> bool scoresHigher(const S& a, const S& b) {
    return std::int64_t(a.common) * b.total > std::int64_t(b.common) * a.total;
}

} // namespace

std::optional<NameBigramIndex::Best> NameBigramIndex::best(const QString& text) const {
    const std::vector<Scored> scored = _scored(text);
    const Scored* top = nullptr;
    for (const Scored& s : scored) {
        if (s.common == 0)
            continue;
        // The scored names come in the order their bigrams were met, so a tie has to compare
        // positions explicitly.
        if (!top || scoresHigher(s, *top) || (!scoresHigher(*top, s) && s.name < top->name))
            top = &s;
    }
    if (!top)
        return std::nullopt;
    return Best{qsizetype(top->name), DiceScore{top->common, top->total}};
}

std::optional<QString> NameBigramIndex::bestMatch(const QString& text) const {
    const std::optional<Best> top = best(text);
    // Exactly 3/5, such as 6 of 10, is not enough.
    if (!top || !top->score.exceeds(3, 5))
        return std::nullopt;
    return _names.at(top->at);
}

std::vector<NameBigramIndex::Best> NameBigramIndex::ranked(const QString& text, int limit) const {
    std::vector<Scored> scored = _scored(text);
    const auto end =
        std::remove_if(scored.begin(), scored.end(), [](const Scored& s) { return s.common == 0; });
    // A negative limit counts as 0, and the result is shorter than limit when fewer names share a
    // bigram.
    const size_t take = std::min(size_t(end - scored.begin()), size_t(std::max(limit, 0)));
    const auto order = [](const Scored& a, const Scored& b) {
        if (scoresHigher(a, b))
            return true;
        if (scoresHigher(b, a))
            return false;
        return a.name < b.name;
    };
    std::partial_sort(scored.begin(), scored.begin() + qsizetype(take), end, order);
    std::vector<Best> out;
    out.reserve(take);
    for (size_t i = 0; i < take; ++i)
        out.push_back({qsizetype(scored[i].name), DiceScore{scored[i].common, scored[i].total}});
    return out;
}

QStringList NameBigramIndex::mostSimilar(const QString& text, int limit) const {
    std::vector<Scored> scored = _scored(text);
    std::sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
        if (scoresHigher(a, b))
            return true;
        if (scoresHigher(b, a))
            return false;
        return a.name < b.name;
    });
    const size_t take = std::min(size_t(_names.size()), size_t(std::max(limit, 0)));
    QStringList out;
    out.reserve(qsizetype(take));
    // Keeps the zero-score filling below from repeating a name: with limit 5 and two scored names,
    // the first three others follow.
    std::vector<bool> taken(size_t(_names.size()), false);
    for (size_t i = 0; i < scored.size() && size_t(out.size()) < take; ++i) {
        out.append(_names.at(qsizetype(scored[i].name)));
        taken[scored[i].name] = true;
    }
    // Every other name scores 0: they follow in document order.
    for (qsizetype i = 0; i < _names.size() && size_t(out.size()) < take; ++i) {
        if (!taken[size_t(i)])
            out.append(_names.at(i));
    }
    return out;
}

} // namespace tolvanex
