/*
 * Presents an ascending list of bank positions as rows, with an optional loading row after them.
 * Texts come from the question bank and bookmark state from the page's own set at the moment of
 * each data call, so the model stores only positions, the current one and the loading flag.
 * Setters change that state and tell the views which rows are affected; a bookmark changed in the
 * set shows only after bookmarksChanged is called.
 */
#include "core/exam/readinglistmodel.h"

#include <algorithm>

namespace tolvanex {

ReadingListModel::ReadingListModel(QuestionBankPtr questions, const ReadingBookmarks& bookmarks,
                                   QObject* parent)
    : QAbstractListModel(parent)
    , _questions(questions ? std::move(questions) : makeQuestionBank({}))
    , _bookmarks(bookmarks) {}

int ReadingListModel::rowCount(const QModelIndex& parent) const {
    // A list has no children; only the invisible root has rows.
    if (parent.isValid())
        return 0;
    return static_cast<int>(_positions.size()) + (_loadingMore ? 1 : 0);
}

int ReadingListModel::positionAt(int row) const {
    return row >= 0 && row < static_cast<int>(_positions.size()) ? _positions[static_cast<size_t>(row)] : -1;
}

int ReadingListModel::rowOf(int position) const {
    // The binary search relies on the positions being ascending: in 4, 7, 9 position 7 is row 1
    // and 8 gives -1.
    const auto it = std::lower_bound(_positions.begin(), _positions.end(), position);
    return it != _positions.end() && *it == position ? static_cast<int>(it - _positions.begin()) : -1;
}

// The row must be a question's row: for the loading row positionAt gives -1, which is no index
// into the records.
QuestionRecord ReadingListModel::recordAt(int row) const {
    return _questions->records[static_cast<size_t>(positionAt(row))];
}

QVariant ReadingListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int position = positionAt(index.row());
    if (position < 0) // the loading row
        return role == LoadingRole ? QVariant(true) : (role == PositionRole ? QVariant(-1) : QVariant());
    switch (role) {
    case PositionRole:
        return position;
    case CurrentRole:
        return position == _current;
    case BookmarkedRole:
        return _bookmarks.contains(position);
    case LoadingRole:
        return false;
    case Qt::DisplayRole:
        return questionText(_questions->records[static_cast<size_t>(position)]);
    default:
        return {};
    }
}

void ReadingListModel::setPositions(std::vector<int> positions) {
    const size_t old = _positions.size();
    // The size is compared first because std::equal reads as many entries from the new list as the
    // old one has. From 3, 4 to 3, 4, 5, 6 rows 2 and 3 are inserted; 2, 3, 4 is a reset.
    const bool grows =
        positions.size() > old && std::equal(_positions.begin(), _positions.end(), positions.begin());
    if (positions == _positions)
        return;
    if (!grows) {
        beginResetModel();
        _positions = std::move(positions);
        endResetModel();
        return;
    }
    // The new rows go in before the loading row if there is one. The announcement must precede the
    // assignment, as views may still ask for the old rows until then.
    beginInsertRows(QModelIndex(), static_cast<int>(old), static_cast<int>(positions.size()) - 1);
    _positions = std::move(positions);
    endInsertRows();
}

void ReadingListModel::setCurrent(int position) {
    if (position == _current)
        return;
    const int old = _current;
    _current = position;
    // The row that loses the mark needs repainting as well as the one that gains it; positions not
    // shown are ignored.
    _rowChanged(old, CurrentRole);
    _rowChanged(position, CurrentRole);
}

void ReadingListModel::setLoadingMore(bool loading) {
    if (loading == _loadingMore)
        return;
    const int row = static_cast<int>(_positions.size());
    if (loading) {
        beginInsertRows(QModelIndex(), row, row);
        // The flag flips between begin and end because rowCount depends on it.
        _loadingMore = true;
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), row, row);
        _loadingMore = false;
        endRemoveRows();
    }
}

void ReadingListModel::bookmarksChanged(int position) {
    if (position >= 0) {
        _rowChanged(position, BookmarkedRole);
        return;
    }
    // The range ends at the last question, leaving out the loading row. No row is added or removed
    // here, even when only bookmarks are shown; that takes setPositions.
    if (!_positions.empty())
        Q_EMIT dataChanged(index(0), index(static_cast<int>(_positions.size()) - 1), {BookmarkedRole});
}

void ReadingListModel::_rowChanged(int position, int role) {
    const int row = rowOf(position);
    if (row >= 0)
        Q_EMIT dataChanged(index(row), index(row), {role});
}

} // namespace tolvanex
