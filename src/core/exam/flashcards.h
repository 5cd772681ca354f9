#pragma once

// The flashcards of the question list: a shuffled session of every question, or of the flagged ones,
// shown one card at a time, question side first. A session is a snapshot of positions in the bank:
// flags changed during it do not change it. Flagged positions that name no question of this bank are
// left out.

#include "core/exam/questionbank.h"
#include "core/exam/quizclock.h"

#include <vector>

namespace tolvanex {

class FlashcardSession {
public:
    explicit FlashcardSession(QuestionBankPtr questions);

    bool isFlashcardMode() const { return _isFlashcardMode; }
    void setFlashcardMode(bool on) { _isFlashcardMode = on; }
    bool flaggedOnly() const { return _flaggedFlashcardsOnly; }
    // The flashcards view replaces the list only with a session to show.
    bool isShown() const { return _isFlashcardMode && !_session.empty(); }

    const std::vector<int>& session() const { return _session; }
    int size() const { return static_cast<int>(_session.size()); }
    int currentIndex() const { return _currentFlashcardIndex; }
    bool showAnswer() const { return _showAnswer; }
    // The shown card's position in the bank; -1 without a session.
    int currentPosition() const;
    std::optional<QuestionRecord> currentQuestion() const;
    bool canGoPrevious() const { return _currentFlashcardIndex > 0; }

    // Every question, or the flagged ones in a session of flagged cards, shuffled.
    void _startFlashcardSession(const std::vector<int>& flagged, QuizRandom& random);
    // The same, cut to the first cards up to count.
    void _startCustomFlashcardSession(int count, const std::vector<int>& flagged, QuizRandom& random);
    // "Flagged Flashcards": flips the choice and starts a new session.
    void _toggleFlaggedFlashcards(const std::vector<int>& flagged, QuizRandom& random);
    // "Shuffle Flashcards": the same cards in a new order, from the first card.
    void shuffle(QuizRandom& random);
    void turn() { _showAnswer = !_showAnswer; }
    // False on the last card: the session is complete and the card stays.
    bool _nextFlashcard();
    void _previousFlashcard();

    // What the custom session dialog can draw from.
    int available(const std::vector<int>& flagged) const;

private:
    std::vector<int> _positions(const std::vector<int>& flagged) const;

    QuestionBankPtr _questions;
    bool _isFlashcardMode = false;
    std::vector<int> _session;
    int _currentFlashcardIndex = 0;
    bool _showAnswer = false;
    bool _flaggedFlashcardsOnly = false;
};

// "You've reviewed all 12 cards in this session."
QString sessionCompleteText(int cards);

} // namespace tolvanex
