#pragma once

// The flashcards view of the question list: a header with the card count and its buttons, one card
// that turns between its question and answer sides with a cross-fade, and Previous, turn and Next.
// The custom session dialog offers a number of cards on a slider whose stops need not be multiples of 5.

#include "core/exam/flashcards.h"
#include "core/exam/snapsteps.h"

#include <QWidget>
#include <functional>

class QGraphicsOpacityEffect;
class QLabel;
class QPushButton;
class QToolButton;
class QVariantAnimation;

namespace tolvanex {

class AlertDialog;
class FlashcardCard;
class SnapSlider;

class FlashcardsView : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlashcardsView)
public:
    struct Hooks {
        std::function<const std::vector<int>&()> flagged; // the exam page's flagged positions
        std::function<void(int position, bool flag)> onFlagToggle;
        std::function<void()> backToList;
        std::function<void()> sessionChanged; // a new session began (it may be empty)
    };

    FlashcardsView(FlashcardSession& session, QuizRandom& random, Hooks hooks, QWidget* parent = nullptr);

    // Draws the session's state again (a new card, a turn, a flag).
    void redraw();

    void turn();
    void _nextFlashcard();
    void _previousFlashcard();
    void _toggleFlagInFlashcards();
    void _toggleFlaggedFlashcards();
    void shuffle();
    // Opens the custom session dialog.
    AlertDialog* _showCustomSessionDialog();
    void _startCustomFlashcardSession(int count);

    FlashcardCard* card() const { return _card; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _showSessionCompleteDialog();

    FlashcardSession& _session;
    QuizRandom& _random;
    Hooks _hooks;
    bool _wide = false;
    QLabel* _count = nullptr;
    QLabel* _flaggedOnlyText = nullptr;
    QToolButton* _flag = nullptr;
    QPushButton* _flaggedChip = nullptr;
    FlashcardCard* _card = nullptr;
    QPushButton* _previous = nullptr;
    QPushButton* _turn = nullptr;
    QPushButton* _next = nullptr;
};

// The card: a rounded panel with a soft shadow and a thin border; a tap turns it.
class FlashcardCard : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlashcardCard)
public:
    static constexpr int kFadeMs = 300;

    explicit FlashcardCard(QWidget* parent = nullptr);
    // Shows a side of a question; with fade, the old side fades out as the new one fades in.
    void show(const std::optional<QuestionRecord>& question, bool answerSide, bool wide, bool fade);
    bool isFading() const;
    bool answerSide() const { return _answerSide; }

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* _buildFlashcardFront(const QuestionRecord& question, bool wide);
    QWidget* _buildFlashcardBack(const QuestionRecord& question, bool wide);
    QWidget* _buildSide(const QuestionRecord& question, bool wide, bool back);

    QWidget* _side = nullptr;
    QLabel* _old = nullptr; // the side that fades out
    QGraphicsOpacityEffect* _oldEffect = nullptr;
    QGraphicsOpacityEffect* _newEffect = nullptr;
    QVariantAnimation* _fade = nullptr;
    bool _answerSide = false;
};

// "Custom Flashcard Session": the number of cards, 5 to M on the slider.
class CustomFlashcardSessionDialog : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomFlashcardSessionDialog)
public:
    CustomFlashcardSessionDialog(int totalCards, QWidget* parent = nullptr);
    static AlertDialog* showDialog(QWidget* anyWidgetInWindow, int totalCards,
                                   std::function<void(int)> onStart);

    int numberOfCards() const { return _numberOfCards; }
    SnapSlider* slider() const { return _slider; }

private:
    SnapSteps _steps;
    int _numberOfCards;
    QLabel* _text = nullptr;
    SnapSlider* _slider = nullptr;
};

} // namespace tolvanex
