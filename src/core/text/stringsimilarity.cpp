/*
 * Scores how alike two texts are by the pairs of adjacent UTF-16 units they share, after
 * lower-casing and dropping white space. Each text becomes a normal form and a sorted list of
 * packed pairs, held alone in a BigramProfile or back to back in the shared buffers of
 * BigramProfiles. Scoring merges two such lists and keeps the result as a fraction, so thresholds
 * can be compared in integers.
 */
#include "core/text/stringsimilarity.h"

#include <algorithm>

namespace tolvanex {

namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char16_t asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : char16_t(static_cast<unsigned char>(c));
}

// The white space QChar::isSpace finds among ASCII characters.
bool isAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Appends the normal form of text: lower case, without white space.
void appendNormalized(QString& out, QStringView text) {
    const QString lower = text.toString().toLower();
    for (QChar c : lower) {
        if (!c.isSpace())
            out.append(c);
    }
}

void appendNormalizedUtf8(QString& out, std::string_view text) {
    // Lower-casing beyond ASCII needs Unicode rules, so one such byte sends the whole text through
    // QString; pure ASCII skips the conversion and gets the same normal form.
    if (!isAscii(text)) {
        appendNormalized(out, QString::fromUtf8(text.data(), qsizetype(text.size())));
        return;
    }
    for (char c : text) {
        if (!isAsciiSpace(c))
            out.append(QChar(asciiLower(c)));
    }
}

// Appends the sorted bigrams of a normal form.
void appendBigramsOf(std::vector<std::uint32_t>& out, QStringView normalized) {
    if (normalized.size() < 2)
        return;
    const size_t from = out.size();
    for (qsizetype i = 0; i + 1 < normalized.size(); ++i)
        out.push_back(std::uint32_t(normalized[i].unicode()) << 16 | normalized[i + 1].unicode());
    // Sorts only the new tail: earlier texts' pairs must stay within their recorded ranges.
    std::sort(out.begin() + std::ptrdiff_t(from), out.end());
}

DiceScore scoreOf(QStringView aNormal, std::span<const std::uint32_t> x, QStringView bNormal,
                  std::span<const std::uint32_t> y) {
    // Must come before the empty test: "a" and "A " have no pairs, yet are equal once normalised
    // and score one.
    if (aNormal == bNormal)
        return DiceScore::one();
    const int total = int(x.size() + y.size());
    // The floor of 1 keeps the denominator from being zero, as for "a" against "b".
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
            // Each pair is used up once: "aaa" (aa, aa) against "aa" (aa) shares 1 and gives 2/3.
            ++shared;
            ++i;
            ++j;
        }
    }
    return {2 * shared, total};
}

} // namespace

bool DiceScore::exceeds(int numerator, int denominator) const {
    // Cross-multiplies in 64 bits, which needs a positive denominator. The test is strict: 2/4
    // does not exceed 1/2, since 4 > 4 is false.
    return std::int64_t(common) * denominator > std::int64_t(numerator) * total;
}

BigramProfile::BigramProfile(QStringView text) {
    _normalized.reserve(text.size());
    appendNormalized(_normalized, text);
    appendBigramsOf(_bigrams, _normalized);
}

void BigramProfiles::append(QStringView text) {
    appendNormalized(_normalized, text);
    _appendBigrams();
}

void BigramProfiles::appendUtf8(std::string_view text) {
    appendNormalizedUtf8(_normalized, text);
    _appendBigrams();
}

void BigramProfiles::_appendBigrams() {
    // Read before the push below, while the last end is still where the new text starts; slicing
    // there keeps pairs from spanning two texts.
    const qsizetype from = _normalizedEnds.empty() ? 0 : _normalizedEnds.back();
    _normalizedEnds.push_back(_normalized.size());
    appendBigramsOf(_bigrams, QStringView(_normalized).sliced(from));
    _bigramEnds.push_back(std::uint32_t(_bigrams.size()));
}

DiceScore BigramProfiles::score(const BigramProfile& query, size_t i) const {
    // Ends are exclusive, so text i starts at the end of text i - 1; i must be an appended text's
    // index.
    const qsizetype from = i == 0 ? 0 : _normalizedEnds[i - 1];
    const std::uint32_t first = i == 0 ? 0 : _bigramEnds[i - 1];
    return scoreOf(query.normalized(), query.bigrams(),
                   QStringView(_normalized).sliced(from, _normalizedEnds[i] - from),
                   std::span<const std::uint32_t>(_bigrams).subspan(first, _bigramEnds[i] - first));
}

void BigramProfiles::squeeze() {
    _normalized.squeeze();
    _normalizedEnds.shrink_to_fit();
    _bigrams.shrink_to_fit();
    _bigramEnds.shrink_to_fit();
}

DiceScore diceScore(const BigramProfile& a, const BigramProfile& b) {
    return scoreOf(a.normalized(), a.bigrams(), b.normalized(), b.bigrams());
}

double diceCoefficient(QStringView a, QStringView b) {
    return diceScore(BigramProfile(a), BigramProfile(b)).value();
}

} // namespace tolvanex
