/*
 * Runs a deck of cards over the shared bank: a start call copies question positions into _session,
 * shuffles them and goes to the first card, and the stepping methods then only move the index. The
 * record is looked up in the bank when a card is asked for, so the deck itself holds nothing but
 * positions. Each move to another card turns it back to the question side. The flagged-only choice
 * outlasts a session and changes only through its toggle.
 */
#include "core/exam/flashcards.h"

#include <algorithm>

namespace tolvanex {

// A null bank becomes an empty one, so the other methods use _questions without a null check.
FlashcardSession::FlashcardSession(QuestionBankPtr questions)
    : _questions(questions ? std::move(questions) : makeQuestionBank({})) {}

int FlashcardSession::currentPosition() const {
    // An empty session keeps index 0, which the comparison with size() catches.
    if (_currentFlashcardIndex < 0 || _currentFlashcardIndex >= size())
        return -1;
    return _session[static_cast<size_t>(_currentFlashcardIndex)];
}

std::optional<QuestionRecord> FlashcardSession::currentQuestion() const {
    const int p = currentPosition();
    if (!_questions->contains(p))
        return std::nullopt;
    return _questions->records[static_cast<size_t>(p)];
}

std::vector<int> FlashcardSession::_positions(const std::vector<int>& flagged) const {
    std::vector<int> out;
    if (_flaggedFlashcardsOnly) {
        for (int p : flagged) {
            if (_questions->contains(p))
                out.push_back(p);
        }
        return out;
    }
    out.resize(static_cast<size_t>(_questions->size()));
    for (int i = 0; i < _questions->size(); ++i)
        out[static_cast<size_t>(i)] = i;
    return out;
}

int FlashcardSession::available(const std::vector<int>& flagged) const {
    if (!_flaggedFlashcardsOnly)
        return _questions->size();
    // Same test as in _positions, repeated entries included, so the number equals the size of the
    // session a start would make.
    return static_cast<int>(
        std::count_if(flagged.begin(), flagged.end(), [this](int p) { return _questions->contains(p); }));
}

void FlashcardSession::_startFlashcardSession(const std::vector<int>& flagged, QuizRandom& random) {
    _isFlashcardMode = true;
    _currentFlashcardIndex = 0;
    _showAnswer = false;
    _session = _positions(flagged);
    random.shuffle(_session);
}

void FlashcardSession::_startCustomFlashcardSession(int count, const std::vector<int>& flagged,
                                                    QuizRandom& random) {
    _startFlashcardSession(flagged, random);
    // Cut after the shuffle, so the cards kept are a random draw: 50 positions and a count of 10
    // leave 10. A negative count keeps them all.
    if (count >= 0 && static_cast<size_t>(count) < _session.size())
        _session.resize(static_cast<size_t>(count));
}

void FlashcardSession::_toggleFlaggedFlashcards(const std::vector<int>& flagged, QuizRandom& random) {
    _flaggedFlashcardsOnly = !_flaggedFlashcardsOnly;
    _startFlashcardSession(flagged, random);
}

void FlashcardSession::shuffle(QuizRandom& random) {
    random.shuffle(_session);
    _currentFlashcardIndex = 0;
    _showAnswer = false;
}

bool FlashcardSession::_nextFlashcard() {
    // size() is signed, so an empty session compares 0 >= -1 and stops here.
    if (_currentFlashcardIndex >= size() - 1)
        return false;
    ++_currentFlashcardIndex;
    _showAnswer = false;
    return true;
}

void FlashcardSession::_previousFlashcard() {
    if (_currentFlashcardIndex <= 0)
        return;
    --_currentFlashcardIndex;
    _showAnswer = false;
}

QString sessionCompleteText(int cards) {
    return QStringLiteral("You've reviewed all %1 cards in this session.").arg(cards);
}

} // namespace tolvanex
