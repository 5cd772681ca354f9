/*
 * Runs the reading page: a scrolling list of question cards, the bookmarks, the saved position,
 * and the notice, prompt and speed dial laid over them. The list shows a window of the bank that
 * grows near its end; _showRows derives the shown positions from the window, the bookmarks and the
 * bookmarks-only flag, and _redraw derives the header and overlays from the page's flags. Handlers
 * therefore change the state first, then the rows, then redraw. A jump moves the window around its
 * target, waits for the cards to be laid out, scrolls, and ends in _completeAutoScroll, which
 * saves the position.
 */
#include "ui/exam/readingpage.h"

#include "core/exam/bankrecord.h"
#include "core/exam/examstate.h"
#include "core/exam/readinglistmodel.h"
#include "ui/exam/bookmarksdrawer.h"
#include "ui/exam/examwidgets.h"
#include "ui/exam/readingcards.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/circularprogressindicator.h"
#include "ui/kit/icons.h"
#include "ui/kit/motion.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/speeddial.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>
#include <algorithm>

namespace tolvanex {

namespace {

constexpr int kToggleSnackMs = 1000;
constexpr int kClearedSnackMs = 4000;
constexpr int kDialMargin = 16;

// The cast is unchecked; it holds because the constructor sets a ReadingCardDelegate and nothing
// here replaces it.
ReadingCardDelegate* cardsOf(QStyledItemDelegate* delegate) {
    return static_cast<ReadingCardDelegate*>(delegate);
}

// The dim cover of the jump notice and the continue prompt: it takes every touch.
class Cover : public QWidget {
public:
    explicit Cover(QWidget* parent)
        : QWidget(parent) {
        // Mouse events that the cover or its panel leave unhandled stop here instead of going on
        // to the page.
        setAttribute(Qt::WA_NoMousePropagation);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Named::scrim);
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void wheelEvent(QWheelEvent* e) override { e->accept(); }
};

// The centred panel of a cover, in the dialog colour.
class CoverPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A widget can't paint outside its own rectangle, so the box is inset by 8 to leave the
        // shadow some room.
        const QRectF box = QRectF(rect()).adjusted(8, 8, -8, -8);
        Elevation::paint(p, box, Radius::panel, Elevation::dialog);
        QPainterPath path;
        path.addRoundedRect(box, Radius::panel, Radius::panel);
        p.fillPath(path, Theme::current().surface);
    }
};

// Centres the panel between stretches. The panel may come without a parent: adding the row to the
// cover's layout makes it the cover's child, which is then deleted with it. The cover starts
// hidden, and _redraw decides when it shows.
QWidget* coverWith(QWidget* parent, QWidget* panel) {
    auto* cover = new Cover(parent);
    auto* lay = new QVBoxLayout(cover);
    lay->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(panel);
    row->addStretch(1);
    lay->addLayout(row);
    lay->addStretch(1);
    cover->hide();
    return cover;
}

} // namespace

// A null bank is replaced by an empty one, so the other methods can use _questions without a
// check. _window takes its size from _questions, which must therefore be declared before it. The
// widgets are all built before the stored state is read, because the closing _showRows and _redraw
// touch the model, the labels, the covers and the drawer.
ReadingPage::ReadingPage(QuestionBankPtr questions, QString folder, QWidget* parent)
    : QWidget(parent)
    , _questions(questions ? std::move(questions) : makeQuestionBank({}))
    , _folder(std::move(folder))
    , _window(_questions->size())
    , _scrollAnimation(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("readingPage"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("readingHeader"));
    auto* hl = new QHBoxLayout(header);
    hl->setContentsMargins(Spacing::l, Spacing::m, Spacing::l, Spacing::m);
    hl->setSpacing(Spacing::s);
    _position = examLabel(QString(), header, TextSize::bodyLarge, QFont::Bold);
    _position->setObjectName(QStringLiteral("readingPosition"));
    _position->setWordWrap(false);
    hl->addWidget(_position);
    _onlyChip = new ReadingPill(QStringLiteral("bookmark"), Named::orange, header);
    _onlyChip->setObjectName(QStringLiteral("bookmarksOnlyChip"));
    _onlyChip->setText(QStringLiteral("Bookmarks Only"));
    hl->addWidget(_onlyChip);
    hl->addStretch(1);
    _countChip = new ReadingPill(QStringLiteral("bookmark"), readingAccent(), header);
    _countChip->setObjectName(QStringLiteral("bookmarkCount"));
    hl->addWidget(_countChip);
    lay->addWidget(header);
    auto* line = new QFrame(this);
    line->setFixedHeight(1);
    setVariant(line, Variant::divider);
    lay->addWidget(line);

    // The model is given the page's own bookmarks, so a change to them has to be followed by
    // bookmarksChanged or by new rows for the list to show it.
    _model = new ReadingListModel(_questions, _bookmarks, this);
    auto* view = new CardListView;
    _view = view;
    _view->setObjectName(QStringLiteral("readingList"));
    _delegate = new ReadingCardDelegate(_model, _view);
    _view->setModel(_model);
    _view->setItemDelegate(_delegate);
    _view->setFrameShape(QFrame::NoFrame);
    // The jump adds pixel distances to the scroll bar's value, which only works when the bar
    // counts pixels and not rows.
    _view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _view->verticalScrollBar()->setSingleStep(24);
    // The rows are laid out again when the view is resized, as the question and option texts wrap
    // at the new width.
    _view->setResizeMode(QListView::Adjust);
    // Cards differ in height with their texts; with uniform sizes the view would give all rows the
    // height of one.
    _view->setUniformItemSizes(false);
    _view->setSelectionMode(QAbstractItemView::NoSelection);
    _view->setFocusPolicy(Qt::NoFocus);
    _view->setSpacing(0);
    // A tap on a card's bookmark button toggles its bookmark; a tap anywhere else makes it current.
    view->onTap = [this](const QModelIndex& index, QPoint at) {
        const int position = index.data(ReadingListModel::PositionRole).toInt();
        // A row that stands for no question has a negative position and takes no taps.
        if (position < 0)
            return;
        if (readingMarkRect(_view->visualRect(index), cardsOf(_delegate)->wide()).contains(at))
            _toggleBookmark(position);
        else
            _updateCurrentQuestionIndex(position);
    };
    view->toolTipAt = [this](const QModelIndex& index, QPoint at, QRect& part) {
        part = readingMarkRect(_view->visualRect(index), cardsOf(_delegate)->wide());
        if (index.data(ReadingListModel::PositionRole).toInt() < 0 || !part.contains(at))
            return QString();
        return index.data(ReadingListModel::BookmarkedRole).toBool() ? QStringLiteral("Remove bookmark")
                                                                     : QStringLiteral("Add bookmark");
    };
    lay->addWidget(_view, 1);
    connect(_view->verticalScrollBar(), &QScrollBar::valueChanged, this, &ReadingPage::_scrollListener);
    // The loading row holds a progress indicator while it is there; it goes with its row.
    connect(_model, &QAbstractItemModel::rowsInserted, this, &ReadingPage::_placeLoadingIndicator);
    connect(_model, &QAbstractItemModel::modelReset, this, &ReadingPage::_placeLoadingIndicator);

    // The jump notice.
    auto* noticePanel = new CoverPanel;
    auto* nl = new QVBoxLayout(noticePanel);
    nl->setContentsMargins(Spacing::xxl, Spacing::xl, Spacing::xxl, Spacing::xl);
    nl->addWidget(new CircularProgressIndicator(noticePanel), 0, Qt::AlignHCenter);
    _noticeText = examLabel(QString(), noticePanel, TextSize::body);
    _noticeText->setAlignment(Qt::AlignCenter);
    nl->addWidget(_noticeText);
    _notice = coverWith(this, noticePanel);
    _notice->setObjectName(QStringLiteral("jumpNotice"));

    // The continue prompt: part of the page, closed only by its two buttons.
    auto* promptPanel = new CoverPanel;
    promptPanel->setMaximumWidth(PanelSize::readingWidth);
    auto* pl = new QVBoxLayout(promptPanel);
    pl->setContentsMargins(Spacing::xxl, Spacing::xl, Spacing::xxl, Spacing::l);
    pl->setSpacing(Spacing::l);
    pl->addWidget(
        examLabel(QStringLiteral("Continue Reading?"), promptPanel, TextSize::title, QFont::Medium));
    _promptText = examLabel(QString(), promptPanel, TextSize::body);
    _promptText->setObjectName(QStringLiteral("continueText"));
    pl->addWidget(_promptText);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* startOver = new QPushButton(QStringLiteral("Start Over"), promptPanel);
    startOver->setObjectName(QStringLiteral("startOverButton"));
    setVariant(startOver, Variant::text);
    auto* cont = new QPushButton(QStringLiteral("Continue"), promptPanel);
    cont->setObjectName(QStringLiteral("continueButton"));
    setVariant(cont, Variant::filled);
    actions->addWidget(startOver);
    actions->addWidget(cont);
    pl->addLayout(actions);
    connect(startOver, &QPushButton::clicked, this, &ReadingPage::_startFromBeginning);
    connect(cont, &QPushButton::clicked, this, &ReadingPage::_continueFromLastPosition);
    _prompt = coverWith(this, promptPanel);
    _prompt->setObjectName(QStringLiteral("continuePrompt"));

    _drawer = new BookmarksDrawer(this);

    // Both stored files are small and read at once; the progress sets the window.
    // Only when they are known to be this bank's; else the page starts at the top with none.
    const bool shown = positionsShownFor(*_questions, _folder);
    if (shown)
        _bookmarks.load(examstate::pathOf(kReadingBookmarksFile, _folder));
    const ReadingResume resume = resumeFrom(
        shown ? readReadingProgress(examstate::pathOf(kReadingProgressFile, _folder)) : std::nullopt,
        _questions->size());
    // The stored position is current at once, even while the prompt is still open: the prompt
    // names it, and Continue jumps to it. A stored index of 41 reads as question 42.
    _currentIndex = resume.current;
    _showContinueDialog = resume.prompt;
    _window.setAround(resume.current);
    _model->setCurrent(_currentIndex);
    _showRows();
    _redraw();
}

ReadingPage::~ReadingPage() {
    // The drawer is the page's even while a side sheet shows it.
    delete _drawer.data();
    // The list and its model read the page's bookmarks: they go before the page's own members do.
    delete _view;
    delete _model;
}

void ReadingPage::_saveReadingProgress() {
    // Both saves are dropped when another load has moved the stored positions to another bank meanwhile.
    const int current = _currentIndex;
    // Position and time are taken now and copied into the edit, so a later move of the page can't
    // change what this save writes. The edit ignores the file's former content and replaces it
    // whole.
    const QDateTime now = QDateTime::currentDateTime();
    editExamState(
        *_questions, kReadingProgressFile, _folder,
        [current, now](const std::optional<Json>&) -> std::optional<Json> {
            return readingProgressDocument(current, now);
        },
        this,
        [this](const ExamWrite& w) {
            if (w.outcome == StateWrite::Failed)
                SnackBar::showMessage(this, kSaveFailedPrefix + w.error, kExamMessageMs);
            else if (w.outcome == StateWrite::Stale)
                SnackBar::showMessage(this, staleWriteText(_folder), kExamMessageMs);
        });
}

void ReadingPage::_saveBookmarks() {
    // The bookmark this page added or removed is one edit, queued after the ones before it and made on
    // what the file holds then; the page takes in the result, with what other pages and programs
    // bookmarked meanwhile and its own saves still on their way on top.
    const QString path = examstate::pathOf(kReadingBookmarksFile, _folder);
    const ExamEdit edit = _bookmarks.queueSave(path, QDateTime::currentDateTime());
    editExamState(*_questions, kReadingBookmarksFile, _folder, edit, this, [this](const ExamWrite& w) {
        if (w.outcome == StateWrite::Failed)
            SnackBar::showMessage(this, kSaveFailedPrefix + w.error, kExamMessageMs);
        else if (w.outcome == StateWrite::Stale)
            SnackBar::showMessage(this, staleWriteText(_folder), kExamMessageMs);
        // The list is rebuilt only when taking in the result changes the bookmarks. After a plain
        // toggle the page already shows them, and a needless rebuild is spared.
        const std::vector<int> before = _bookmarks.inOrder();
        // Only a written edit hands over the file's content; after a failed or stale one there is
        // nothing to take in from it.
        _bookmarks.takeIn(w.outcome == StateWrite::Written ? w.content : std::nullopt);
        if (_bookmarks.inOrder() != before)
            _bookmarksTakenIn();
    });
}

// Brings the page in line with bookmarks that changed outside its own handlers. If none are left
// while only bookmarks are shown, the list would be empty, so the page returns to all questions
// from the first. The final _redraw also covers an empty bank, for which _loadQuestionsAroundIndex
// returns early.
void ReadingPage::_bookmarksTakenIn() {
    if (_bookmarks.isEmpty() && _showOnlyBookmarks) {
        _showOnlyBookmarks = false;
        _loadQuestionsAroundIndex(0);
    } else {
        _model->bookmarksChanged();
        _showRows();
    }
    _redraw();
}

void ReadingPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Another page or program may have changed the bookmarks while this page was not shown.
    if (!positionsShownFor(*_questions, _folder))
        return;
    // The comparison spares the list a rebuild each time the page is merely shown again.
    const std::vector<int> before = _bookmarks.inOrder();
    _bookmarks.refresh(examstate::pathOf(kReadingBookmarksFile, _folder));
    if (_bookmarks.inOrder() != before)
        _bookmarksTakenIn();
}

// --- the list ---

void ReadingPage::_placeLoadingIndicator() {
    if (!_model->loadingMore())
        return;
    // While more questions are loading, the loading row is the last one.
    const QModelIndex index = _model->index(_model->rowCount() - 1);
    // More than one model signal can arrive while the row exists; the indicator already there is
    // kept.
    if (_view->indexWidget(index))
        return;
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("loadingRow"));
    auto* hl = new QHBoxLayout(holder);
    hl->setContentsMargins(Spacing::panel, Spacing::panel, Spacing::panel, Spacing::panel);
    hl->addWidget(new CircularProgressIndicator(holder), 0, Qt::AlignCenter);
    _view->setIndexWidget(index, holder);
}

// Has to run after a change to the window, the bookmarks or the bookmarks-only flag, as _displayed
// isn't updated anywhere else here.
void ReadingPage::_showRows() {
    _displayed = _window.displayed(_bookmarks.sorted(), _showOnlyBookmarks);
    _model->setPositions(_displayed);
}

// The rectangle is in viewport coordinates and so moves with scrolling. It is null for a position
// the list doesn't show at the moment.
QRect ReadingPage::cardRect(int position) const {
    const int row = _model->rowOf(position);
    return row < 0 ? QRect() : _view->visualRect(_model->index(row));
}

QRect ReadingPage::optionRingRect(int position, int option) const {
    const QRect card = cardRect(position);
    if (card.isNull())
        return {};
    // Builds the layout again from the inputs the delegate paints with, then moves the ring from
    // the card's corner to viewport coordinates. The record can be indexed directly, since a
    // position without a row has already returned.
    const ReadingCardLayout l(_questions->records[static_cast<size_t>(position)], position, card.width(),
                              cardsOf(_delegate)->wide(), _view->font());
    if (option < 0 || option >= static_cast<int>(l.options.size()))
        return {};
    return l.ringRect(l.options[static_cast<size_t>(option)]).toAlignedRect().translated(card.topLeft());
}

QRect ReadingPage::bookmarkButtonRect(int position) const {
    const QRect card = cardRect(position);
    return card.isNull() ? QRect() : readingMarkRect(card, cardsOf(_delegate)->wide());
}

// Sets everything around the list from the flags, so it can be called after any change of state.
// One of three states results: the jump notice, the continue prompt, or plain reading. The notice
// wins over the prompt, and the dial shows only while reading.
void ReadingPage::_redraw() {
    _position->setText(QStringLiteral("Question %1/%2").arg(_currentIndex + 1).arg(_questions->size()));
    _onlyChip->setVisible(_showOnlyBookmarks);
    _countChip->setText(QString::number(_bookmarks.size()));
    // The pill's size hint follows its text, so the header has to lay it out again when the count
    // gains or loses a digit.
    _countChip->updateGeometry();
    _model->setLoadingMore(_isLoadingMore);
    // A target already inside the window is scrolled to without the notice. With no jump running
    // the target is -1 and the text would read question 0, but the notice is hidden then.
    const bool jumping = _isAutoScrolling && !_window.contains(_targetIndex);
    _noticeText->setText(
        QStringLiteral("Loading questions...\nJumping to question %1").arg(_targetIndex + 1));
    _notice->setVisible(jumping);
    _promptText->setText(QStringLiteral("You were reading question %1. Would you like to continue from where "
                                        "you left off?")
                             .arg(_currentIndex + 1));
    _prompt->setVisible(!jumping && _showContinueDialog);
    const bool reading = !jumping && !_showContinueDialog;
    // Comes before the dial is shown or hidden, because the first call is what creates it.
    _rebuildSpeedDial();
    _dial->setVisible(reading);
    if (!reading) {
        _dial->close();
        _drawer->close();
    }
    _drawer->refresh();
    _placeOverlays();
}

// The shape is 0 without bookmarks, with the panel as the only action, 1 when all questions are
// shown and 2 when only bookmarks are. An unchanged shape keeps the dial, so an open one isn't
// closed by every redraw.
void ReadingPage::_rebuildSpeedDial() {
    // The second action depends on the bookmarks and the view; the dial is built again when it changes.
    const int shape = _bookmarks.isEmpty() ? 0 : (_showOnlyBookmarks ? 2 : 1);
    if (_dial && shape == _dialShape)
        return;
    // The new dial takes over the old one's visibility; the very first counts as visible until
    // _redraw decides.
    const bool wasVisible = !_dial || _dial->isVisible();
    if (_dial) {
        // Later: the old dial's own action may be what changed its shape.
        _dial->close();
        // The old dial lives on until the event loop deletes it, so it is hidden now to keep two
        // from showing at once.
        _dial->hide();
        _dial->deleteLater();
    }
    _dialShape = shape;
    _dial = new SpeedDial(this);
    _dial->setIcon(Icons::material(QStringLiteral("menu"), OnDark::text));
    const Theme& theme = Theme::current();
    _dial->addChild(
        QStringLiteral("bookmark"), QStringLiteral("Bookmarks Panel"), [this] { openBookmarksDrawer(); },
        theme.primary);
    if (shape == 1)
        _dial->addChild(
            QStringLiteral("collections_bookmark"), QStringLiteral("Bookmarks Only"),
            [this] { _toggleShowOnlyBookmarks(); }, theme.primary);
    else if (shape == 2)
        _dial->addChild(
            QStringLiteral("library_books"), QStringLiteral("Show All"),
            [this] { _toggleShowOnlyBookmarks(); }, Named::orange);
    _dial->setVisible(wasVisible);
    _placeOverlays();
}

// The covers fill the page and the dial sits 16 from the right and bottom edges: in a page of 400
// by 700, a dial of 56 by 56 goes to 328, 628. Whatever is raised last lies on top, so the dial
// ends above the hidden covers and the list.
void ReadingPage::_placeOverlays() {
    _notice->setGeometry(rect());
    _prompt->setGeometry(rect());
    if (_dial)
        _dial->move(width() - _dial->width() - kDialMargin, height() - _dial->height() - kDialMargin);
    _notice->raise();
    _prompt->raise();
    if (_dial)
        _dial->raise();
}

void ReadingPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The width of the whole window counts, not the page's own. At 600 the cards are still narrow,
    // at 601 they are wide.
    const bool wide = window()->width() > kReadingWideWidth;
    if (wide != cardsOf(_delegate)->wide()) {
        // Larger padding and type: every card is measured again as the view lays it out.
        cardsOf(_delegate)->setWide(wide);
        _view->doItemsLayout();
    }
    _placeOverlays();
}

// --- position and window ---

void ReadingPage::_loadQuestionsAroundIndex(int position) {
    if (_questions->size() == 0)
        return;
    // The window moves first because _showRows reads it, and the redraw comes last because it
    // reads both the window and the current index. Nothing is saved here; that is left to the
    // callers.
    _window.setAround(position);
    _currentIndex = position;
    _model->setCurrent(position);
    _showRows();
    _redraw();
}

void ReadingPage::_updateCurrentQuestionIndex(int position) {
    // A position outside the window has no card to mark as current and is ignored. Otherwise the
    // set of rows stays as it is, and the new position is saved right away.
    if (!_window.contains(position))
        return;
    _currentIndex = position;
    _model->setCurrent(position);
    _redraw();
    _saveReadingProgress();
}

void ReadingPage::_scrollListener(int value) {
    // Runs for scrolling by hand and by animation alike, and often in a row near the end;
    // _loadMoreQuestions turns away the repeats.
    if (value >= _view->verticalScrollBar()->maximum() - kNearEnd)
        _loadMoreQuestions();
}

void ReadingPage::_loadMoreQuestions() {
    if (_isLoadingMore || !_window.canGrow())
        return;
    // Set before the delay starts, so further scrolling in the meantime can't queue a second
    // growth. The redraw then passes the flag to the model, which brings in the loading row.
    _isLoadingMore = true;
    _redraw();
    QTimer::singleShot(kLoadMoreDelayMs, this, &ReadingPage::_growWindow);
}

void ReadingPage::_growWindow() {
    _window.grow();
    _isLoadingMore = false;
    // The loading row is taken out before the longer list goes in, so that the new cards follow
    // directly on the last old one.
    _model->setLoadingMore(false);
    _showRows(); // the new cards come in at the end
    _redraw();
    // A jump that was waiting for its target to enter the window goes on from here.
    if (_isAutoScrolling && _window.contains(_targetIndex))
        _jumpToQuestionWithKey();
}

// --- the jump ---

void ReadingPage::_jumpToQuestionIndex(int position) {
    if (!_questions->contains(position))
        return; // a stored position that names no question here
    // Target and flag are set before the window moves, because the redraw inside that call reads
    // both to decide on the notice.
    _targetIndex = position;
    _isAutoScrolling = true;
    _loadQuestionsAroundIndex(position); // also makes it current
    QTimer::singleShot(0, this, [this] { _jumpToQuestionWithKey(); });
}

void ReadingPage::_jumpToQuestionWithKey() {
    // Reached from a timer and from _growWindow, by which time the jump may already have ended.
    if (!_isAutoScrolling)
        return;
    if (_window.contains(_targetIndex)) {
        // After the next frame, once the cards are laid out.
        QTimer::singleShot(0, this, [this] { _scrollToTarget(); });
        return;
    }
    // Asks for more questions and stops; _growWindow calls back once the target is inside the
    // window.
    if (_targetIndex >= _window.end())
        _loadMoreQuestions();
}

void ReadingPage::_scrollToTarget() {
    if (!_isAutoScrolling)
        return;
    if (_targetIndex < _window.start()) {
        _completeAutoScroll();
        return;
    }
    // Forces the layout now, so the rectangle read next reflects the new rows and not the previous
    // ones.
    _view->doItemsLayout();
    const QRect card = cardRect(_targetIndex);
    // A target without a row or without a height can't be measured, so its place is estimated
    // instead.
    if (card.isNull() || card.height() <= 0) {
        _jumpToQuestionWithEstimation();
        return;
    }
    // The card's top a tenth of the free height below the viewport's top.
    const int viewport = _view->viewport()->height();
    // card.top() counts from the viewport, so the bar's value is added to get a scroll offset.
    // With a viewport of 600, a card 200 high at 300 and the bar at 1000, the goal is 1000 + 300 -
    // 40 = 1260. A card taller than the viewport has no free height and goes flush to the top.
    const int to =
        _view->verticalScrollBar()->value() + card.top() - qRound(0.1 * qMax(0, viewport - card.height()));
    _animateScroll(to, kJumpScrollMs, [this] { _completeAutoScroll(); });
}

void ReadingPage::_jumpToQuestionWithEstimation() {
    QScrollBar* bar = _view->verticalScrollBar();
    if (_targetIndex < _window.start()) {
        _completeAutoScroll();
        return;
    }
    // Ends the jump like a measured scroll does, so the page leaves the jumping state even when
    // the card's real place is unknown.
    _animateScroll(estimatedOffset(_targetIndex, _window.start(), bar->maximum()), kJumpScrollMs,
                   [this] { _completeAutoScroll(); });
}

// Scrolls to an offset, clamped to the bar's range, and then calls done, which may be empty. With
// motion off, or already at the goal, done runs before this method returns, so callers should have
// their state ready first.
void ReadingPage::_animateScroll(int to, int ms, std::function<void()> done) {
    QScrollBar* bar = _view->verticalScrollBar();
    to = std::clamp(to, 0, bar->maximum());
    _scrollAnimation->stop();
    // Drops the handlers of the previous scroll. Left connected, they would pile up with each
    // call, and an earlier done would run again when the new scroll finishes.
    _scrollAnimation->disconnect(this);
    if (!motion::enabled() || bar->value() == to) {
        bar->setValue(to);
        if (done)
            done();
        return;
    }
    _scrollAnimation->setDuration(ms);
    _scrollAnimation->setEasingCurve(QEasingCurve::InOutCubic);
    _scrollAnimation->setStartValue(bar->value());
    _scrollAnimation->setEndValue(to);
    connect(_scrollAnimation, &QVariantAnimation::valueChanged, this,
            [bar](const QVariant& v) { bar->setValue(v.toInt()); });
    connect(_scrollAnimation, &QVariantAnimation::finished, this, [done = std::move(done)] {
        if (done)
            done();
    });
    _scrollAnimation->start();
}

void ReadingPage::_completeAutoScroll() {
    // The flag is cleared before the redraw, which brings the dial back. The saved position is the
    // jump's target, made current when the jump began.
    _isAutoScrolling = false;
    _targetIndex = -1;
    _redraw();
    _saveReadingProgress();
}

// --- the continue prompt ---

void ReadingPage::_continueFromLastPosition() {
    // Cleared before the jump, whose redraws would otherwise show the prompt again.
    _showContinueDialog = false;
    _redraw();
    _jumpToQuestionIndex(_currentIndex);
}

void ReadingPage::_startFromBeginning() {
    _currentIndex = 0;
    _showContinueDialog = false;
    _loadQuestionsAroundIndex(0);
    _saveReadingProgress();
    // Waits for the event loop, so the rows just set can be laid out before the list scrolls to
    // the top.
    QTimer::singleShot(0, this, [this] { _animateScroll(0, kTopScrollMs, {}); });
}

// --- bookmarks ---

void ReadingPage::_toggleBookmark(int position) {
    const bool now = _bookmarks.toggle(position);
    // Removing the last bookmark while only bookmarks are shown would leave an empty list, so the
    // page goes back to all questions.
    if (_bookmarks.isEmpty() && _showOnlyBookmarks) {
        _showOnlyBookmarks = false;
        _loadQuestionsAroundIndex(0);
    } else {
        _model->bookmarksChanged(position);
        // In the bookmarks-only view the card just unmarked has to leave the list, so the rows are
        // derived again.
        _showRows();
        _redraw();
    }
    _saveBookmarks();
    SnackBar::showMessage(this,
                          now ? QStringLiteral("Question %1 bookmarked").arg(position + 1)
                              : QStringLiteral("Bookmark removed"),
                          kToggleSnackMs);
}

void ReadingPage::_clearAllBookmarks() {
    // The answer comes later, when the page may be gone; the guarded pointer is null then and
    // nothing is cleared.
    QPointer<ReadingPage> self(this);
    AlertDialog* dialog =
        AlertDialog::showAlert(this, QStringLiteral("Clear All Bookmarks"),
                               QStringLiteral("Are you sure you want to remove all bookmarks?"),
                               {QStringLiteral("Cancel"), QStringLiteral("Clear All")}, [self](int index) {
                                   // The index follows the order of the button texts: 0 is Cancel,
                                   // 1 is Clear All. The destructive action set below uses the
                                   // same index.
                                   if (index == 1 && self)
                                       self->_clearAllNow();
                               });
    dialog->setObjectName(QStringLiteral("clearAllDialog"));
    dialog->setDestructiveAction(1);
}

void ReadingPage::_clearAllNow() {
    _bookmarks.clear();
    // With no bookmarks left the filter would show nothing, so it is switched off and the list
    // starts at the first question.
    if (_showOnlyBookmarks) {
        _showOnlyBookmarks = false;
        _loadQuestionsAroundIndex(0);
    } else {
        _model->bookmarksChanged();
        _redraw();
    }
    _saveBookmarks();
    SnackBar::showMessage(this, QStringLiteral("All bookmarks cleared"), kClearedSnackMs);
}

// Turning the filter off keeps the reader's place by loading around the current question. Turning
// it on may move to a bookmarked one.
void ReadingPage::_toggleShowOnlyBookmarks() {
    _showOnlyBookmarks = !_showOnlyBookmarks;
    if (_showOnlyBookmarks)
        _loadBookmarkedQuestions();
    else
        _loadQuestionsAroundIndex(_currentIndex);
    // Needed for the case where _loadBookmarkedQuestions finds nothing to jump to and only sets
    // the rows.
    _redraw();
}

void ReadingPage::_loadBookmarkedQuestions() {
    std::vector<int> valid;
    for (int p : _bookmarks.sorted()) {
        // A stored bookmark may name a position this bank doesn't have, which can't be jumped to.
        if (_questions->contains(p))
            valid.push_back(p);
    }
    if (valid.empty()) {
        // Nothing here to reach: the view shows what the window holds of the bookmarks (nothing).
        _showRows();
        return;
    }
    // Stays on the current question if it is bookmarked, else goes to the lowest bookmark. With 3,
    // 7 and 12 marked, a reader at 7 stays there and one at 5 lands on 3, which becomes current
    // and is saved when the jump ends.
    const bool currentMarked = std::find(valid.begin(), valid.end(), _currentIndex) != valid.end();
    _jumpToQuestionIndex(currentMarked ? _currentIndex : valid.front());
}

void ReadingPage::openBookmarksDrawer() {
    _drawer->open();
}

} // namespace tolvanex
