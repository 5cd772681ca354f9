/*
 * Adapts the Qt-typed matcher functions to the shared templates: text matches normalise both sides
 * first and then compare words, while word tests go straight to the template.
 */
#include "core/text/textmatcher.h"

#include "core/text/textmatchcore.h"

namespace tolvanex {

namespace {

using textmatch::utf16;

QString normalizeText(MatcherVariant variant, QStringView text) {
    // Latin-1 conversion loses nothing, because the normal form is pure ASCII.
    return QString::fromLatin1(textmatch::normalized(utf16(text), textmatch::formFor(variant)));
}

bool matchTexts(MatcherVariant variant, QStringView target, QStringView query) {
    const textmatch::Form form = textmatch::formFor(variant);
    const std::string normalizedQuery = textmatch::normalized(utf16(query), form);
    // A query such as "?!" normalises to nothing and so matches no target.
    if (normalizedQuery.empty())
        return false;
    return textmatch::matchNormalized(variant, textmatch::normalized(utf16(target), form), normalizedQuery);
}

} // namespace

namespace OrderedMatcher {
QString _normalizeString(QStringView text) {
    return normalizeText(MatcherVariant::Ordered, text);
}
bool _isFlexibleMatch(QStringView target, QStringView query) {
    // Order counts: "extra panadol" fails on "panadol extra", as "extra" uses up the last target
    // word.
    return matchTexts(MatcherVariant::Ordered, target, query);
}
bool _isFuzzyWordMatch(QStringView targetWord, QStringView queryWord) {
    // Words are compared as given, so case matters. Query "asprin" passes on "aspirin": 6 hits,
    // and 4 * 6 >= 3 * 6.
    return textmatch::orderedWordMatch(utf16(targetWord), utf16(queryWord));
}
} // namespace OrderedMatcher

namespace WholeTextMatcher {
QString _normalizeString(QStringView text) {
    return normalizeText(MatcherVariant::WholeText, text);
}
bool _isFlexibleMatch(QStringView target, QStringView query) {
    // Here "extra panadol" does match "panadol extra", since each query word restarts the target
    // scan.
    return matchTexts(MatcherVariant::WholeText, target, query);
}
bool _isFuzzyWordMatch(QStringView targetWord, QStringView queryWord) {
    // Unlike the ordered test, an empty word never matches.
    return textmatch::wholeWordMatch(utf16(targetWord), utf16(queryWord));
}
} // namespace WholeTextMatcher

QString _staticNormalizeString(QStringView text) {
    return normalizeText(MatcherVariant::DrugSearch, text);
}

bool _staticIsFlexibleMatch(QStringView target, QStringView query) {
    return matchTexts(MatcherVariant::DrugSearch, target, query);
}

bool _staticIsFuzzyWordMatch(QStringView targetWord, QStringView queryWord) {
    return textmatch::drugWordMatch(utf16(targetWord), utf16(queryWord));
}

QString normalizeFor(MatcherVariant variant, QStringView text) {
    return normalizeText(variant, text);
}

bool flexibleMatch(MatcherVariant variant, QStringView target, QStringView query) {
    return matchTexts(variant, target, query);
}

} // namespace tolvanex
