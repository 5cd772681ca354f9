/*
 * Presents the list state to Qt views as flat rows: the shown matches, then a footer while more
 * remain. Search, flag filter and shuffle change the state inside a model reset, whereas loading
 * more removes and inserts single rows. Filtering reads the flag list kept here, so setFlagged()
 * has to come first. The row count follows _footerShown, not the state's hasMore(), so that member
 * must change in step with the row signals.
 */
#include "core/exam/questionlistmodel.h"

#include <QTimer>

namespace tolvanex {

// _state is declared before the members initialised from it, so it is ready when they read it.
// random is kept by reference and must outlive the model.
QuestionListModel::QuestionListModel(QuestionBankPtr questions, QuizRandom& random, QObject* parent)
    : QAbstractListModel(parent)
    , _state(std::move(questions))
    , _random(random)
    , _isFlagged(static_cast<size_t>(_state.questions().size()), 0)
    , _footerShown(_state.hasMore()) {}

int QuestionListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return _state.displayedCount() + (_footerShown ? 1 : 0);
}

QuestionRecord QuestionListModel::recordAt(int row) const {
    return _state.questions().records[static_cast<size_t>(_state.positionAt(row))];
}

QVariant QuestionListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    const bool footer = row >= _state.displayedCount();
    switch (role) {
    case FooterRole:
        return footer;
    case LoadingMoreRole:
        return footer && _state.isLoadingMore();
    case PositionRole:
        return footer ? -1 : _state.positionAt(row);
    case FlaggedRole:
        // Testing footer first keeps the footer from reporting the flag of the next match, which
        // is not shown yet.
        return !footer && _isFlagged[static_cast<size_t>(_state.positionAt(row))] != 0;
    case Qt::DisplayRole:
        return footer ? QVariant() : QVariant(questionText(recordAt(row)));
    default:
        return {};
    }
}

QHash<int, QByteArray> QuestionListModel::roleNames() const {
    auto names = QAbstractListModel::roleNames();
    names.insert(PositionRole, "position");
    names.insert(FlaggedRole, "flagged");
    names.insert(FooterRole, "footer");
    names.insert(LoadingMoreRole, "loadingMore");
    return names;
}

void QuestionListModel::setFlagged(std::vector<int> flagged) {
    _flagged = std::move(flagged);
    std::fill(_isFlagged.begin(), _isFlagged.end(), 0);
    for (int p : _flagged) {
        // Positions outside the bank stay in _flagged but get no slot here, which keeps the write
        // inside the table.
        if (_state.questions().contains(p))
            _isFlagged[static_cast<size_t>(p)] = 1;
    }
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {FlaggedRole});
    Q_EMIT countsChanged();
}

void QuestionListModel::_reset(const std::function<void()>& change) {
    beginResetModel();
    change();
    // Set before endResetModel(), since views ask for rowCount() again once the reset ends.
    _footerShown = _state.hasMore();
    endResetModel();
    Q_EMIT countsChanged();
}

void QuestionListModel::filterQuestions(const QString& text) {
    _reset([&] { _state.filterQuestions(text, _flagged); });
}

void QuestionListModel::_toggleFlaggedOnly() {
    _reset([&] { _state._toggleFlaggedOnly(_flagged); });
}

void QuestionListModel::_shuffleQuestions() {
    _reset([&] { _state._shuffleQuestions(_random); });
}

void QuestionListModel::afterFlagToggled(int row, const QuestionListState::FlagToggle& toggle) {
    if (_state.showFlaggedOnly() && !toggle.flag)
        _reset([&] { _state.afterFlagToggled(row, toggle); });
}

void QuestionListModel::_loadMoreItems() {
    if (!_state.beginLoadMore())
        return;
    const QModelIndex footer = index(_state.displayedCount());
    Q_EMIT dataChanged(footer, footer, {LoadingMoreRole});
    // Counts are read when the timer fires because a filter may have changed them during the
    // pause. Passing this as context drops the call if the model is destroyed first.
    QTimer::singleShot(kLoadMoreDelayMs, this, [this] {
        const int before = _state.displayedCount();
        const int after = qMin(before + QuestionListState::kMoreRows, _state.matchCount());
        if (after > before) {
            // From 35 of 50, the footer at row 35 is removed, then rows 35 to 49 are inserted.
            // From 20 of 50 it stays and ends up at row 35.
            if (after >= _state.matchCount() && _footerShown) {
                // The last row goes first, then the step's rows come in where it stood.
                beginRemoveRows(QModelIndex(), before, before);
                _footerShown = false;
                endRemoveRows();
            }
            beginInsertRows(QModelIndex(), before, after - 1);
            _state.finishLoadMore();
            endInsertRows();
        } else {
            // The matches changed during the pause and nothing more is left to show.
            _state.finishLoadMore();
        }
        if (_footerShown) {
            const QModelIndex footer = index(_state.displayedCount());
            Q_EMIT dataChanged(footer, footer, {LoadingMoreRole});
        }
        Q_EMIT countsChanged();
    });
}

} // namespace tolvanex
