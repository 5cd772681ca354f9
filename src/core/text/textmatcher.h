#pragma once

// The tolerant text matchers of the search pages. Three variants, each a set of pure functions:
// normalise, text match (target first, query second) and word test (target word, query word).
// Each page uses exactly one variant. None holds state, so all are safe on any thread.

#include <QString>
#include <QStringView>

namespace tolvanex {

enum class MatcherVariant { Ordered, DrugSearch, WholeText };

// Ordered variant: punctuation becomes blanks; query words must match distinct target words in order.
namespace OrderedMatcher {
QString _normalizeString(QStringView text);
bool _isFlexibleMatch(QStringView target, QStringView query);
bool _isFuzzyWordMatch(QStringView targetWord, QStringView queryWord);
} // namespace OrderedMatcher

// Whole-text variant: punctuation is deleted; query words may match any target word in any order.
namespace WholeTextMatcher {
QString _normalizeString(QStringView text);
bool _isFlexibleMatch(QStringView target, QStringView query);
bool _isFuzzyWordMatch(QStringView targetWord, QStringView queryWord);
} // namespace WholeTextMatcher

// Drug-search variant: the ordered variant, plus a whole-query containment test first. Free functions
// so that the Egyptian drug search can run them on a worker thread.
QString _staticNormalizeString(QStringView text);
bool _staticIsFlexibleMatch(QStringView target, QStringView query);
bool _staticIsFuzzyWordMatch(QStringView targetWord, QStringView queryWord);

QString normalizeFor(MatcherVariant variant, QStringView text);
bool flexibleMatch(MatcherVariant variant, QStringView target, QStringView query);

} // namespace tolvanex
