/*
 * Keeps the rows of a searchable question list: _filtered holds bank positions in display order
 * and _displayedCount says how many of them are shown. Filtering, the flagged-only toggle,
 * shuffling and the removal of a row each hand a new position list to _setMatches, which also
 * returns the display to the first rows. Further rows come through beginLoadMore followed by
 * finishLoadMore. Apart from that state, _highlightOccurrences cuts a text into plain and matching
 * pieces.
 */
#include "core/exam/questionlist.h"

#include <algorithm>

namespace tolvanex {

QuestionListState::QuestionListState(QuestionBankPtr questions)
    : _questions(questions ? std::move(questions) : makeQuestionBank({})) {
    std::vector<int> all(static_cast<size_t>(_questions->size()));
    for (int i = 0; i < _questions->size(); ++i)
        all[static_cast<size_t>(i)] = i;
    _setMatches(std::move(all));
}

void QuestionListState::_setMatches(std::vector<int> matches) {
    _filtered = std::move(matches);
    _displayedCount = qMin(kFirstRows, matchCount());
}

std::vector<int> QuestionListState::_matching(const std::vector<int>& flagged) const {
    const int n = _questions->size();
    // A table by position, so each question costs one lookup instead of a search through flagged.
    // Positions outside the bank are skipped, as they would index past its end.
    std::vector<char> isFlagged;
    if (_showFlaggedOnly) {
        isFlagged.assign(static_cast<size_t>(n), 0);
        for (int p : flagged) {
            if (_questions->contains(p))
                isFlagged[static_cast<size_t>(p)] = 1;
        }
    }
    std::vector<int> matches;
    // Walks in bank order, so filtering again undoes an earlier shuffle.
    for (int i = 0; i < n; ++i) {
        if (_showFlaggedOnly && !isFlagged[static_cast<size_t>(i)])
            continue;
        if (!_questions->searchTextContains(i, _needle))
            continue;
        matches.push_back(i);
    }
    return matches;
}

void QuestionListState::filterQuestions(const QString& text, const std::vector<int>& flagged) {
    _searchQuery = text;
    _needle = SearchNeedle(text);
    _setMatches(_matching(flagged));
}

void QuestionListState::_toggleFlaggedOnly(const std::vector<int>& flagged) {
    _showFlaggedOnly = !_showFlaggedOnly;
    // Uses the needle of the last filterQuestions call, so the search stays in force.
    _setMatches(_matching(flagged));
}

void QuestionListState::_shuffleQuestions(QuizRandom& random) {
    // Shuffles all matches, not just the displayed rows, so rows not yet shown can come to the
    // top.
    std::vector<int> matches = _filtered;
    random.shuffle(matches);
    _setMatches(std::move(matches));
}

QuestionListState::FlagToggle QuestionListState::flagToggleAt(int row,
                                                              const std::vector<int>& flagged) const {
    const int position = positionAt(row);
    return {position, std::find(flagged.begin(), flagged.end(), position) == flagged.end()};
}

void QuestionListState::afterFlagToggled(int row, const FlagToggle& toggle) {
    // A row leaves the list only when its flag was removed in the flagged-only view. The list must
    // not have changed since flagToggleAt, because the row is erased by index.
    if (!_showFlaggedOnly || toggle.flag || row < 0 || row >= matchCount())
        return;
    std::vector<int> matches = _filtered;
    matches.erase(matches.begin() + row);
    _setMatches(std::move(matches));
}

bool QuestionListState::beginLoadMore() {
    if (_isLoadingMore || !hasMore())
        return false;
    _isLoadingMore = true;
    return true;
}

void QuestionListState::finishLoadMore() {
    // The list may have been filtered since beginLoadMore, so the cap is the present match count.
    _displayedCount = qMin(_displayedCount + kMoreRows, matchCount());
    _isLoadingMore = false;
}

std::vector<TextPiece> _highlightOccurrences(const QString& text, const QString& search) {
    if (search.isEmpty())
        return {{0, static_cast<int>(text.size()), false}};

    // Lower-case the text one character at a time, remembering where each lowered unit came from, so a
    // match in the lowered text maps back onto whole characters of the text.
    QString lowered;
    std::vector<int> origin; // lowered unit -> start of its character in text
    // Lowering can change the length: "İ" becomes two units. With equal lengths, units are taken
    // to correspond one to one and origin stays empty.
    const bool sameLength = text.toLower().size() == text.size();
    if (sameLength) {
        lowered = text.toLower();
    } else {
        lowered.reserve(text.size() + 8);
        origin.reserve(static_cast<size_t>(text.size()) + 8);
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype width = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
            const QString piece = text.mid(i, width).toLower();
            lowered += piece;
            // For "İa" origin becomes {0, 0, 1}: a match of "a" at lowered unit 2 maps back to
            // text position 1.
            origin.insert(origin.end(), static_cast<size_t>(piece.size()), static_cast<int>(i));
            i += width;
        }
    }
    const auto startOf = [&](qsizetype unit) -> int {
        if (sameLength)
            return static_cast<int>(unit);
        return unit >= static_cast<qsizetype>(origin.size()) ? static_cast<int>(text.size())
                                                             : origin[static_cast<size_t>(unit)];
    };
    // The end of the character that holds lowered unit (unit - 1).
    const auto endOf = [&](qsizetype unitEnd) -> int {
        if (sameLength)
            return static_cast<int>(unitEnd);
        const int begin = origin[static_cast<size_t>(unitEnd - 1)];
        qsizetype next = unitEnd;
        // Steps over the remaining units of the same character, so a match ending inside it covers
        // it whole: "i" in "İa" highlights "İ".
        while (next < static_cast<qsizetype>(origin.size()) && origin[static_cast<size_t>(next)] == begin)
            ++next;
        return startOf(next);
    };

    const QString needle = search.toLower();
    std::vector<TextPiece> pieces;
    int current = 0; // in text
    qsizetype from = 0;
    while (true) {
        const qsizetype found = lowered.indexOf(needle, from);
        if (found < 0 || needle.isEmpty())
            break;
        // The previous piece may have been widened to a whole character in which this match
        // starts; qMax keeps pieces from overlapping.
        const int begin = qMax(current, startOf(found));
        const int end = endOf(found + needle.size());
        if (begin > current)
            pieces.push_back({current, begin - current, false});
        if (end > begin) {
            pieces.push_back({begin, end - begin, true});
            current = end;
        }
        // Moves on even when no piece was added, so the loop ends. Matches do not overlap: "aa" is
        // found once in "aaa".
        from = found + needle.size();
    }
    // Added even when empty, so the pieces cover the whole text in order: "ty" in "Duty" gives {0,
    // 2, false}, {2, 2, true}, {4, 0, false}.
    pieces.push_back({current, static_cast<int>(text.size()) - current, false});
    return pieces;
}

} // namespace tolvanex
