#pragma once

// The Sørensen–Dice coefficient over character bigrams, the checker's measure of how alike two names are.
//
// Definition: both texts are lower-cased and every white-space character is removed. Equal results
// score 1 (also when shorter than two characters). Otherwise each text gives the multiset of its
// adjacent character pairs; a text under two characters has none and scores 0. The score is twice the
// size of the multiset intersection over the sum of both sizes, so a bigram repeated in one text counts
// only as often as it also occurs in the other.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tolvanex {

// A score as an exact fraction, so that thresholds such as "more than 0.6" are decided without rounding.
struct DiceScore {
    int common = 0; // bigrams shared, counted in both texts (twice the intersection)
    int total = 1;  // bigrams of both texts, at least 1; equal texts score 1 / 1

    double value() const { return double(common) / total; }
    // Is the score strictly above numerator / denominator?
    bool exceeds(int numerator, int denominator) const;
    static DiceScore one() { return {1, 1}; }
};

// A text prepared once for many comparisons: its normal form and its sorted bigrams.
class BigramProfile {
public:
    BigramProfile() = default;
    explicit BigramProfile(QStringView text);

    const QString& normalized() const { return _normalized; }
    const std::vector<std::uint32_t>& bigrams() const { return _bigrams; }

private:
    QString _normalized;
    std::vector<std::uint32_t> _bigrams; // two UTF-16 units each, sorted
};

// The profiles of many texts, kept in three buffers rather than two allocations per text: what an
// index of thousands of names holds. Profile i scores exactly as BigramProfile(text i) does.
class BigramProfiles {
public:
    void append(QStringView text);
    // The same for a text given as UTF-8 (ASCII texts are prepared without a QString in between).
    void appendUtf8(std::string_view text);
    size_t size() const { return _normalizedEnds.size(); }
    DiceScore score(const BigramProfile& query, size_t i) const;
    void squeeze();

private:
    void _appendBigrams();
    QString _normalized; // the normal forms back to back
    std::vector<qsizetype> _normalizedEnds;
    std::vector<std::uint32_t> _bigrams; // each profile's sorted bigrams back to back
    std::vector<std::uint32_t> _bigramEnds;
};

DiceScore diceScore(const BigramProfile& a, const BigramProfile& b);
double diceCoefficient(QStringView a, QStringView b);

} // namespace tolvanex
