#include "core/text/stringsimilarity.h"

#include <algorithm>

namespace tolvanex {

bool DiceScore::exceeds(int numerator, int denominator) const {
    return std::int64_t(common) * denominator > std::int64_t(numerator) * total;
}

BigramProfile::BigramProfile(QStringView text) {
    const QString lower = text.toString().toLower();
    _normalized.reserve(lower.size());
    for (QChar c : lower) {
        if (!c.isSpace())
            _normalized.append(c);
    }
    if (_normalized.size() < 2)
        return;
    _bigrams.reserve(_normalized.size() - 1);
    for (qsizetype i = 0; i + 1 < _normalized.size(); ++i)
        _bigrams.push_back(std::uint32_t(_normalized.at(i).unicode()) << 16 |
                           _normalized.at(i + 1).unicode());
    std::sort(_bigrams.begin(), _bigrams.end());
}

DiceScore diceScore(const BigramProfile& a, const BigramProfile& b) {
    if (a.normalized() == b.normalized())
        return DiceScore::one();
    const auto& x = a.bigrams();
    const auto& y = b.bigrams();
    const int total = int(x.size() + y.size());
    if (x.empty() || y.empty())
        return {0, std::max(total, 1)};
    // Both lists are sorted: a merge counts the multiset intersection.
    int shared = 0;
    auto i = x.begin();
    auto j = y.begin();
    while (i != x.end() && j != y.end()) {
        if (*i < *j) {
            ++i;
        } else if (*j < *i) {
            ++j;
        } else {
            ++shared;
            ++i;
            ++j;
        }
    }
    return {2 * shared, total};
}

double diceCoefficient(QStringView a, QStringView b) {
    return diceScore(BigramProfile(a), BigramProfile(b)).value();
}

} // namespace tolvanex
