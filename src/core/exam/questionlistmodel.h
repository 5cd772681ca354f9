#pragma once

// The question list as an item model: the first 20 matches, 15 more per step, and while more match a
// last row that offers "Load More" (or shows that a step is under way). Rows are drawn by the page's
// delegate; a large bank never builds a widget per question.

#include "core/exam/questionlist.h"

#include <QAbstractListModel>
#include <QPointer>

namespace tolvanex {

class QuestionListModel : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuestionListModel)
public:
    enum Role {
        PositionRole = Qt::UserRole + 1, // the question's position in the bank; -1 on the last row
        FlaggedRole,
        FooterRole,      // the "Load More" row
        LoadingMoreRole, // on the footer: a step is under way
    };
    static constexpr int kLoadMoreDelayMs = 100;

    QuestionListModel(QuestionBankPtr questions, QuizRandom& random, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QuestionListState& state() const { return _state; }
    QuestionRecord recordAt(int row) const;

    // The exam page's flagged positions, given again after every change.
    void setFlagged(std::vector<int> flagged);
    const std::vector<int>& flagged() const { return _flagged; }

    void filterQuestions(const QString& text);
    void _toggleFlaggedOnly();
    void _shuffleQuestions();
    // A row's flag button: what to hand to the exam page's flag callback ...
    QuestionListState::FlagToggle flagToggleAt(int row) const { return _state.flagToggleAt(row, _flagged); }
    // ... and what the list does once the page has changed its flags.
    void afterFlagToggled(int row, const QuestionListState::FlagToggle& toggle);

    // Shows 15 more rows after a short pause; does nothing while a step runs or when all are shown.
    void _loadMoreItems();

Q_SIGNALS:
    void countsChanged(); // rows shown, flagged count

private:
    void _reset(const std::function<void()>& change);

    QuestionListState _state;
    QuizRandom& _random;
    std::vector<int> _flagged;
    std::vector<char> _isFlagged; // by position
    // Whether the views were told of a last row: it leaves them in a step of its own before the
    // step's rows arrive, so every signal matches the rows the views know.
    bool _footerShown = false;
};

} // namespace tolvanex
