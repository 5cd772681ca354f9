#pragma once

// The reading page: every question of the bank as a card with its choices and the correct one, in
// one list read in file order. The list holds a window of the bank around the reader's position that
// grows as the reader nears its end; the position is remembered in reading_progress.json and offered
// again on opening; a jump scrolls to the card itself, by an estimate only where the card is not laid
// out. Bookmarks (reading_bookmarks.json) are set on the cards, found in a drawer at the end side and
// can narrow the list to the bookmarked questions; a speed dial opens both.

#include "core/exam/questionbank.h"
#include "core/exam/reading.h"
#include "ui/exam/bookmarksdrawer.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QListView;
class QStyledItemDelegate;
class QVariantAnimation;

namespace tolvanex {

class ReadingListModel;
class SpeedDial;

class ReadingPage : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReadingPage)
public:
    static constexpr int kLoadMoreDelayMs = 300;
    static constexpr int kJumpScrollMs = 800;
    static constexpr int kTopScrollMs = 500;
    static constexpr int kNearEnd = 200;

    // folder holds the state files; empty means the documents folder.
    explicit ReadingPage(QuestionBankPtr questions, QString folder = QString(), QWidget* parent = nullptr);
    ~ReadingPage() override;

    int currentIndex() const { return _currentIndex; }
    const ReadingWindow& readingWindow() const { return _window; }
    bool showContinueDialog() const { return _showContinueDialog; }
    bool isAutoScrolling() const { return _isAutoScrolling; }
    bool isLoadingMore() const { return _isLoadingMore; }
    const ReadingBookmarks& bookmarks() const { return _bookmarks; }
    bool showOnlyBookmarks() const { return _showOnlyBookmarks; }
    // The positions the list shows, in order.
    const std::vector<int>& displayedPositions() const { return _displayed; }
    QListView* listView() const { return _view; }
    ReadingListModel* listModel() const { return _model; }
    // Where a shown question's card and its bookmark button lie in the list's viewport; null when the
    // question is not shown.
    QRect cardRect(int position) const;
    QRect bookmarkButtonRect(int position) const;
    // The ring of a card's option (counted in the order of its choices).
    QRect optionRingRect(int position, int option) const;
    BookmarksDrawer* drawer() const { return _drawer; }
    SpeedDial* speedDial() const { return _dial; }

    void _continueFromLastPosition();
    void _startFromBeginning();
    void _loadQuestionsAroundIndex(int position);
    void _jumpToQuestionIndex(int position);
    void _updateCurrentQuestionIndex(int position);
    void _loadMoreQuestions();
    // What the extension does once its pause is over: ten more questions at the end.
    void _growWindow();
    void _toggleBookmark(int position);
    void _clearAllBookmarks(); // asks first
    void _toggleShowOnlyBookmarks();
    void openBookmarksDrawer();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class BookmarksDrawer;
    void _saveReadingProgress();
    void _saveBookmarks();
    void _bookmarksTakenIn(); // shows the bookmarks after they changed from outside this page
    void _loadBookmarkedQuestions();
    void _scrollListener(int value);
    void _jumpToQuestionWithKey();
    void _scrollToTarget();
    void _jumpToQuestionWithEstimation();
    void _completeAutoScroll();
    void _animateScroll(int to, int ms, std::function<void()> done);
    void _clearAllNow();

    void _showRows();
    void _placeLoadingIndicator();
    void _redraw(); // header, overlays, dial
    void _rebuildSpeedDial();
    void _placeOverlays();

    QuestionBankPtr _questions;
    QString _folder;
    ReadingWindow _window;
    int _currentIndex = 0;
    bool _showContinueDialog = false;
    bool _isLoadingMore = false;
    bool _isAutoScrolling = false;
    int _targetIndex = -1;
    ReadingBookmarks _bookmarks;
    bool _showOnlyBookmarks = false;
    std::vector<int> _displayed;

    QLabel* _position = nullptr;
    QLabel* _onlyChip = nullptr;
    QLabel* _countChip = nullptr;
    ReadingListModel* _model = nullptr;
    QListView* _view = nullptr;
    QStyledItemDelegate* _delegate = nullptr;
    QWidget* _notice = nullptr;
    QLabel* _noticeText = nullptr;
    QWidget* _prompt = nullptr;
    QLabel* _promptText = nullptr;
    SpeedDial* _dial = nullptr;
    int _dialShape = -1; // which children the dial was built with
    QPointer<BookmarksDrawer> _drawer;
    QVariantAnimation* _scrollAnimation = nullptr;
};

} // namespace tolvanex
