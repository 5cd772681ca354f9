#pragma once

// The question list's search, "Flagged Only" filter, shuffle and paging, and the highlighting of the
// search text in a question. The list page shows the first displayedCount() matches as rows.

#include "core/exam/questionbank.h"
#include "core/exam/quizclock.h"

#include <QString>
#include <vector>

namespace tolvanex {

class QuestionListState {
public:
    static constexpr int kFirstRows = 20;
    static constexpr int kMoreRows = 15;

    explicit QuestionListState(QuestionBankPtr questions);

    const QuestionBank& questions() const { return *_questions; }
    // The matches in their current order, as positions in the bank.
    const std::vector<int>& filteredQuestions() const { return _filtered; }
    int matchCount() const { return static_cast<int>(_filtered.size()); }
    int displayedCount() const { return _displayedCount; }
    bool hasMore() const { return _displayedCount < matchCount(); }
    int positionAt(int row) const { return _filtered[static_cast<size_t>(row)]; }
    const QString& searchQuery() const { return _searchQuery; }
    bool showFlaggedOnly() const { return _showFlaggedOnly; }

    // A plain, case-blind substring test over the whole question text, in bank order (undoes a shuffle).
    void filterQuestions(const QString& text, const std::vector<int>& flagged);
    void _toggleFlaggedOnly(const std::vector<int>& flagged);
    void _shuffleQuestions(QuizRandom& random);

    // A row's flag button: the position and its new flag state, for the exam page's flag callback.
    struct FlagToggle {
        int position;
        bool flag;
    };
    FlagToggle flagToggleAt(int row, const std::vector<int>& flagged) const;
    // After the exam page took the toggle: with "Flagged Only" on, an unflagged row leaves the list.
    void afterFlagToggled(int row, const FlagToggle& toggle);

    // Paging: begin refuses while a step runs or when nothing more matches; finish shows 15 more rows.
    bool isLoadingMore() const { return _isLoadingMore; }
    bool beginLoadMore();
    void finishLoadMore();

private:
    void _setMatches(std::vector<int> matches);
    std::vector<int> _matching(const std::vector<int>& flagged) const;

    QuestionBankPtr _questions;
    std::vector<int> _filtered;
    QString _searchQuery;
    SearchNeedle _needle;
    int _displayedCount = 0;
    bool _isLoadingMore = false;
    bool _showFlaggedOnly = false;
};

// One piece of a question text: [start, start + length) of the text itself, highlighted or plain.
struct TextPiece {
    int start;
    int length;
    bool highlighted;
};

// The text cut into plain pieces and the case-blind, non-overlapping occurrences of search, left to
// right. Pieces always lie inside the text, also where lower-casing changes a text's length.
std::vector<TextPiece> _highlightOccurrences(const QString& text, const QString& search);

} // namespace tolvanex
