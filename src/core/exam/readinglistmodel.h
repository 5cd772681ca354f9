#pragma once

// The reading page's list as an item model: one row per shown question (the window of the bank, or the
// bookmarked questions inside it) and, while the window grows, a last row for the progress indicator.
// The page's delegate paints the rows, so a view builds only what is on screen and a growth of the
// window adds rows at the end without touching the others.

#include "core/exam/questionbank.h"
#include "core/exam/reading.h"

#include <QAbstractListModel>
#include <vector>

namespace tolvanex {

class ReadingListModel : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReadingListModel)
public:
    enum Role {
        PositionRole = Qt::UserRole + 1, // the question's position in the bank; -1 on the loading row
        CurrentRole,
        BookmarkedRole,
        LoadingRole, // the loading row
    };

    // bookmarks is read on every call and outlives the model.
    ReadingListModel(QuestionBankPtr questions, const ReadingBookmarks& bookmarks, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const QuestionBank& questions() const { return *_questions; }
    const std::vector<int>& positions() const { return _positions; }
    int positionAt(int row) const; // -1 outside the questions' rows
    int rowOf(int position) const; // -1 when the position is not shown
    QuestionRecord recordAt(int row) const;

    // The shown positions, ascending. A list that only adds positions after the last one inserts
    // those rows; any other change resets the model.
    void setPositions(std::vector<int> positions);
    void setCurrent(int position);
    int current() const { return _current; }
    void setLoadingMore(bool loading);
    bool loadingMore() const { return _loadingMore; }
    // One question's bookmark changed, or (-1) any of them.
    void bookmarksChanged(int position = -1);

private:
    void _rowChanged(int position, int role);

    QuestionBankPtr _questions;
    const ReadingBookmarks& _bookmarks;
    std::vector<int> _positions;
    int _current = -1;
    bool _loadingMore = false;
};

} // namespace tolvanex
