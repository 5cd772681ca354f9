#pragma once

// The question list of the exam page: a search field with a shuffle button, the "Flagged Only" filter,
// a flag per question and paging; a tap on a question opens its details page.

#include "core/exam/flashcards.h"
#include "core/exam/questionbank.h"
#include "core/exam/quizclock.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

namespace tolvanex {

class FlashcardsView;
class QuestionListModel;

class EnhancedQuestionsList : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EnhancedQuestionsList)
public:
    using FlagToggle = std::function<void(int position, bool flag)>;

    EnhancedQuestionsList(QuestionBankPtr questions, std::vector<int> flaggedQuestions,
                          FlagToggle onFlagToggle, QWidget* parent = nullptr);
    ~EnhancedQuestionsList() override;

    // The exam page's flags after every change (and once its flagged file has been read).
    void setFlaggedQuestions(std::vector<int> flagged);

    QuestionListModel* model() const { return _model; }
    QListView* view() const { return _view; }
    void filterQuestions(const QString& text);
    void _toggleFlag(int row);
    void openDetails(int row);

    // The flashcards: the "Flashcards" chip starts a session (or leaves flashcard mode).
    const FlashcardSession& flashcards() const { return _flashcards; }
    void setFlashcardChip(bool selected);
    FlashcardsView* flashcardsView() const { return _flashcardsView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _updateHeader();
    void _placeLoadingIndicator();
    void _showFlashcardsOrList();

    SystemQuizRandom _random;
    QuestionListModel* _model = nullptr;
    FlagToggle _onFlagToggle;
    QWidget* _header = nullptr;
    QLineEdit* _search = nullptr;
    QPushButton* _flaggedOnly = nullptr;
    QLabel* _shown = nullptr;
    QLabel* _flaggedCount = nullptr;
    QStackedWidget* _stack = nullptr;
    QListView* _view = nullptr;
    QLabel* _emptyTitle = nullptr;
    QLabel* _emptyHint = nullptr;
    QPushButton* _flashcardsChip = nullptr;
    QStackedWidget* _views = nullptr; // the list, or the flashcards
    QWidget* _listView = nullptr;
    FlashcardsView* _flashcardsView = nullptr;
    FlashcardSession _flashcards;
};

} // namespace tolvanex
