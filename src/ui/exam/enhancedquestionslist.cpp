/*
 * Builds the searchable question list with its chips and counts, and switches between it and the
 * flashcards. Search text, shuffle, filter and paging requests go to the model, whose
 * countsChanged and dataChanged signals bring the header, the empty state and the progress
 * indicator up to date. A flag travels in a loop: it leaves through the callback, and the owner's
 * new list comes back through setFlaggedQuestions into the model, where the flashcards read it
 * too. The delegate paints the rows, and its flag rectangle also decides what a tap or a tooltip
 * refers to.
 */
#include "ui/exam/enhancedquestionslist.h"

#include "core/exam/questionlistmodel.h"
#include "ui/exam/examwidgets.h"
#include "ui/exam/flashcardsview.h"
#include "ui/exam/questiondetailspage.h"
#include "ui/kit/circularprogressindicator.h"
#include "ui/kit/focusring.h"
#include "ui/kit/icons.h"
#include "ui/kit/navigator.h"
#include "ui/kit/rowkeys.h"
#include "ui/kit/searchquery.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTextDocument>

namespace tolvanex {

namespace {

constexpr int kCardMargin = 6;
constexpr int kPad = 12;
constexpr int kFlagSize = 24;
constexpr int kFooterHeight = 48;

// The question text with each occurrence of the search text bold on yellow, in the text's own case.
QString highlightedHtml(const QString& text, const QString& search) {
    // The text is cut first and each piece escaped afterwards, so the offsets stay those of the
    // raw text and a search for "lt" can't match inside the "&lt;" that a "<" turns into. The
    // three-argument arg() fills its places in one pass, so a "%1" within a question is left
    // alone.
    QString html;
    for (const TextPiece& p : _highlightOccurrences(text, search)) {
        const QString piece = text.mid(p.start, p.length).toHtmlEscaped();
        html += p.highlighted
                    ? QStringLiteral("<span style=\"background-color:%1; color:%2;\"><b>%3</b></span>")
                          .arg(Named::yellow.name(), Named::textOnYellow.name(), piece)
                    : piece;
    }
    return html;
}

// Paints a question as a card with its flag and the highlighted text, or the last row as "Load
// More". Measuring and painting share _document and textWidth, so a change to one of the paddings
// must keep sizeHint, paint and flagRect in step.
class QuestionDelegate : public QStyledItemDelegate {
public:
    QuestionDelegate(QuestionListModel* model, QAbstractItemView* view)
        : QStyledItemDelegate(view)
        , _model(model)
        , _view(view) {}

    // The area that counts as the flag, 4 pixels larger on each side than the icon that paint
    // draws. For a row at (0, 0) the card starts at (6, 3), the icon at (18, 15), and this
    // rectangle at (14, 11) with a side of 32.
    static QRect flagRect(const QRect& row) {
        const QRect card = row.adjusted(kCardMargin, kCardMargin / 2, -kCardMargin, -kCardMargin / 2);
        return QRect(card.left() + kPad - 4, card.top() + kPad - 4, kFlagSize + 8, kFlagSize + 8);
    }

    // Lays the text out for sizeHint and for paint alike, so the height a row reserves comes from
    // the same font, margin and markup that are drawn. The margin is set to 0 because a
    // QTextDocument otherwise adds its own around the text.
    void _document(QTextDocument& doc, const QModelIndex& index, int width, const QFont& font) const {
        doc.setDefaultFont(font);
        doc.setDocumentMargin(0);
        doc.setTextWidth(width);
        doc.setHtml(highlightedHtml(index.data().toString(), _model->state().searchQuery()));
    }

    // What remains beside the flag: both card margins, the flag, and a pad before it, after it and
    // at the right edge go off. A row 400 wide leaves 400 - 12 - 36 - 24 = 328 for the text.
    int textWidth(int rowWidth) const { return rowWidth - 2 * kCardMargin - 3 * kPad - kFlagSize; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.data(QuestionListModel::FooterRole).toBool())
            return QSize(option.rect.width(), kFooterHeight);
        QTextDocument doc;
        _document(doc, index, qMax(100, textWidth(option.rect.width())), option.font);
        // The card is kCardMargin lower than its row, half of it above and half below. A text 40
        // high gives a row of 40 + 24 + 6 = 70 and a card of 64, with 12 free above and below the
        // text; a single short line still gets the flag's height.
        return QSize(option.rect.width(), qMax(kFlagSize, int(doc.size().height())) + 2 * kPad + kCardMargin);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const Theme& theme = Theme::current();
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (index.data(QuestionListModel::FooterRole).toBool()) {
            // While a step runs the row holds a progress indicator (the view places it).
            if (!index.data(QuestionListModel::LoadingMoreRole).toBool()) {
                p->setPen(theme.dark ? theme.primaryLight : theme.primary);
                QFont f = option.font;
                f.setBold(true);
                p->setFont(f);
                p->drawText(option.rect, Qt::AlignCenter, QStringLiteral("Load More"));
            }
            p->restore();
            return;
        }
        const QRect card = option.rect.adjusted(kCardMargin, kCardMargin / 2, -kCardMargin, -kCardMargin / 2);
        QPainterPath path;
        path.addRoundedRect(card, Radius::medium, Radius::medium);
        p->fillPath(path, option.state & QStyle::State_MouseOver ? theme.card.darker(104) : theme.card);
        p->setPen(QPen(theme.divider, Stroke::hairline));
        p->drawPath(path);

        const bool flagged = index.data(QuestionListModel::FlaggedRole).toBool();
        const QPixmap flag =
            Icons::materialPixmap(flagged ? "flag" : "outlined_flag", kFlagSize,
                                  flagged ? Named::red600 : Named::grey, p->device()->devicePixelRatioF());
        p->drawPixmap(card.left() + kPad, card.top() + kPad, flag);

        QTextDocument doc;
        _document(doc, index, textWidth(option.rect.width()), option.font);
        // The layout draws from (0, 0), so the painter's origin moves to the text's corner. The
        // restore() below must come before the focus mark, which is given in the view's
        // coordinates again.
        p->translate(card.left() + 2 * kPad + kFlagSize, card.top() + kPad);
        QAbstractTextDocumentLayout::PaintContext ctx;
        // Text without a colour of its own takes the palette's, so it follows the theme, while the
        // highlighted spans keep the colour written in their markup.
        ctx.palette.setColor(QPalette::Text, theme.text);
        doc.documentLayout()->draw(p, ctx);
        p->restore();
        // The keyboard's row: Return, Enter or Space opens it.
        if (_view->hasFocus() && _view->currentIndex() == index)
            paintFocusMark(*p, QRectF(card).adjusted(1, 1, -1, -1), 9, theme.link(), Stroke::focus);
    }

private:
    QuestionListModel* _model;
    QAbstractItemView* _view;
};

} // namespace

// Builds both pages' frame and the list page; the flashcards view itself is made on first use. The
// flags go into the model before any signal is connected, so nothing here reacts to them until the
// closing _updateHeader.
EnhancedQuestionsList::EnhancedQuestionsList(QuestionBankPtr questions, std::vector<int> flaggedQuestions,
                                             FlagToggle onFlagToggle, QWidget* parent)
    : QWidget(parent)
    , _onFlagToggle(std::move(onFlagToggle))
    , _flashcards(questions) {
    setObjectName("enhancedQuestionsList");
    const Theme& theme = Theme::current();
    // Read before the pointer is moved into the model below. A null bank counts as empty, which
    // leaves the "Flashcards" chip disabled.
    const bool hasQuestions = questions && questions->size() > 0;
    _model = new QuestionListModel(std::move(questions), _random, this);
    _model->setFlagged(std::move(flaggedQuestions));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _views = new QStackedWidget(this);
    outer->addWidget(_views);
    _listView = new QWidget;
    _views->addWidget(_listView);
    auto* lay = new QVBoxLayout(_listView);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    _header = new QWidget(_listView);
    QWidget* header = _header;
    header->setObjectName("listHeader");
    auto* hl = new QVBoxLayout(header);
    hl->setContentsMargins(Spacing::m, Spacing::m, Spacing::m, Spacing::m);
    hl->setSpacing(Spacing::snug);
    _search = new QLineEdit(header);
    capSearchQuery(_search);
    _search->setObjectName("searchField");
    _search->setPlaceholderText(QStringLiteral("Search Questions"));
    _search->setClearButtonEnabled(false);
    _search->addAction(Icons::material("search", theme.secondaryText), QLineEdit::LeadingPosition);
    QAction* shuffle =
        _search->addAction(Icons::material("shuffle", theme.primary), QLineEdit::TrailingPosition);
    shuffle->setObjectName("shuffleAction");
    shuffle->setToolTip(QStringLiteral("Shuffle Questions"));
    _search->setMinimumHeight(ControlSize::iconButton);
    // Each change of the text filters at once, whether it was typed, pasted or set by code.
    connect(_search, &QLineEdit::textChanged, this, &EnhancedQuestionsList::filterQuestions);
    connect(shuffle, &QAction::triggered, this, [this] { _model->_shuffleQuestions(); });
    hl->addWidget(_search);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(Spacing::s);
    _flashcardsChip =
        new QPushButton(Icons::material("style", theme.dark ? theme.primaryLight : theme.primary, 16),
                        QStringLiteral("Flashcards"), header);
    _flashcardsChip->setObjectName("flashcardsChip");
    _flashcardsChip->setCheckable(true);
    _flashcardsChip->setCursor(Qt::PointingHandCursor);
    _flashcardsChip->setEnabled(hasQuestions);
    setVariant(_flashcardsChip, Variant::chip);
    // clicked is not emitted by setChecked(), so _showFlashcardsOrList can correct the chip
    // without starting or ending a session again. The "Flagged Only" chip relies on the same when
    // _updateHeader sets it.
    connect(_flashcardsChip, &QPushButton::clicked, this, [this](bool on) { setFlashcardChip(on); });
    chips->addWidget(_flashcardsChip);
    _flaggedOnly =
        new QPushButton(Icons::material("flag", Named::red600, 16), QStringLiteral("Flagged Only"), header);
    _flaggedOnly->setObjectName("flaggedOnlyChip");
    _flaggedOnly->setCheckable(true);
    _flaggedOnly->setCursor(Qt::PointingHandCursor);
    setVariant(_flaggedOnly, Variant::chip);
    connect(_flaggedOnly, &QPushButton::clicked, this, [this] { _model->_toggleFlaggedOnly(); });
    chips->addWidget(_flaggedOnly);
    chips->addStretch(1);
    auto* counts = new QVBoxLayout;
    counts->setSpacing(0);
    _shown = new QLabel(header);
    _shown->setObjectName("shownCount");
    setVariant(_shown, Variant::secondary);
    _flaggedCount = new QLabel(header);
    _flaggedCount->setObjectName("flaggedCount");
    setVariant(_flaggedCount, Variant::warning);
    counts->addWidget(_shown, 0, Qt::AlignRight);
    counts->addWidget(_flaggedCount, 0, Qt::AlignRight);
    chips->addLayout(counts);
    hl->addLayout(chips);
    lay->addWidget(header);

    // This inner stack swaps the rows for the empty state and leaves the header usable, while
    // _views swaps the whole list page, header included, for the flashcards. The view must be
    // added first: _updateHeader picks the pages by index.
    _stack = new QStackedWidget(_listView);
    auto* view = new CardListView;
    _view = view;
    _view->setObjectName("questionList");
    _view->setModel(_model);
    // A view doesn't take ownership of its delegate; this one is freed with the view because it is
    // constructed as its child.
    _view->setItemDelegate(new QuestionDelegate(_model, _view));
    _view->setFrameShape(QFrame::NoFrame);
    // Scrolling by pixels also makes the scroll bar count in pixels, which the distance for
    // loading more rows below depends on.
    _view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Texts wrap to the view's width, so the row heights change with it. Adjust lays the rows out
    // again on a resize, and sizes must not be taken as uniform.
    _view->setResizeMode(QListView::Adjust);
    _view->setUniformItemSizes(false);
    // Move events without a pressed button are needed for the hover shade that the delegate paints
    // under the pointer.
    _view->setMouseTracking(true);
    _view->setSelectionMode(QAbstractItemView::NoSelection);
    _view->viewport()->setAttribute(Qt::WA_Hover);
    // A tap on a row's flag flags it; a tap on the rest of the row opens it.
    view->onTap = [this](const QModelIndex& index, QPoint at) {
        // The row is compared with the count before anything else, since the "Load More" row
        // stands for no question. With 20 questions displayed, rows 0 to 19 are questions and row
        // 20 loads more.
        const int row = index.row();
        if (row >= _model->state().displayedCount())
            return _model->_loadMoreItems();
        if (QuestionDelegate::flagRect(_view->visualRect(index)).contains(at))
            return _toggleFlag(row);
        openDetails(row);
    };
    // The keys open the row as a tap on it does, or load the next rows on "Load More".
    openRowsByKeys(_view, [this](const QModelIndex& index) {
        if (index.row() >= _model->state().displayedCount())
            return _model->_loadMoreItems();
        openDetails(index.row());
    });
    view->toolTipAt = [this](const QModelIndex& index, QPoint at, QRect& part) {
        // The rectangle is handed back as the part of the row the tip belongs to; an empty string
        // means no tip. The wording names what a tap would do, so it is the opposite of the
        // present state.
        part = QuestionDelegate::flagRect(_view->visualRect(index));
        if (index.data(QuestionListModel::FooterRole).toBool() || !part.contains(at))
            return QString();
        return index.data(QuestionListModel::FlaggedRole).toBool() ? QStringLiteral("Unflag question")
                                                                   : QStringLiteral("Flag question");
    };
    // Near the end of the list, the next rows come in.
    connect(_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // With a maximum of 2000, loading starts from 1900 on. A list that can scroll by 100
        // pixels or less meets the condition at any change of the value.
        if (value >= _view->verticalScrollBar()->maximum() - 100)
            _model->_loadMoreItems();
    });
    _stack->addWidget(_view);

    auto* empty = new QWidget;
    empty->setObjectName("emptyState");
    auto* el = new QVBoxLayout(empty);
    el->addStretch(1);
    auto* icon = new QLabel(empty);
    icon->setPixmap(Icons::materialPixmap("search_off", 72, theme.secondaryText, devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    _emptyTitle = new QLabel(empty);
    _emptyTitle->setObjectName("emptyTitle");
    QFont tf = _emptyTitle->font();
    tf.setPixelSize(TextSize::titleSmall);
    tf.setBold(true);
    _emptyTitle->setFont(tf);
    _emptyHint = new QLabel(empty);
    _emptyHint->setObjectName("emptyHint");
    setVariant(_emptyHint, Variant::secondary);
    for (QLabel* l : {icon, _emptyTitle, _emptyHint}) {
        l->setAlignment(Qt::AlignCenter);
        el->addWidget(l);
    }
    el->addStretch(1);
    _stack->addWidget(empty);
    lay->addWidget(_stack, 1);

    connect(_model, &QuestionListModel::countsChanged, this, &EnhancedQuestionsList::_updateHeader);
    // While a step runs, its row holds a progress indicator.
    connect(_model, &QAbstractItemModel::dataChanged, this, &EnhancedQuestionsList::_placeLoadingIndicator);
    // The model was filled before countsChanged was connected, so the first texts, chip states and
    // page have to be set here, once all the widgets exist.
    _updateHeader();
}

// Brings the last row's widget in line with the model. It runs on dataChanged, when a step may
// have begun or ended, and from _updateHeader, when the count and with it the last row may have
// moved.
void EnhancedQuestionsList::_placeLoadingIndicator() {
    const QuestionListState& s = _model->state();
    if (!s.hasMore())
        return; // a row that goes takes its indicator with it
    // The row after the last question; it is there only while hasMore() holds, hence the check
    // before it.
    const QModelIndex footer = _model->index(s.displayedCount());
    if (!s.isLoadingMore()) {
        _view->setIndexWidget(footer, nullptr); // "Load More" again
        return;
    }
    // dataChanged may come several times during one step; keeping the widget lets its animation
    // run on instead of starting over.
    if (_view->indexWidget(footer))
        return;
    auto* holder = new QWidget;
    holder->setObjectName("loadingMoreIndicator");
    auto* hl = new QHBoxLayout(holder);
    hl->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new CircularProgressIndicator(holder);
    spinner->setDiameter(24);
    spinner->setStrokeWidth(3);
    hl->addWidget(spinner, 0, Qt::AlignCenter);
    // The view takes ownership of the holder and deletes it when another widget, or none, is set
    // for this row.
    _view->setIndexWidget(footer, holder);
}

// The width that counts is the window's, not this widget's: at 600 the header keeps the smaller
// margins, from 601 on it has the larger ones.
void EnhancedQuestionsList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // More room around the header on a wide window.
    const int pad = window()->width() > 600 ? Spacing::l : Spacing::m;
    _header->layout()->setContentsMargins(pad, pad, pad, pad);
}

EnhancedQuestionsList::~EnhancedQuestionsList() = default;

// The model comes first, because the flashcards read their flags from it while they redraw. They
// don't exist before the first session is shown.
void EnhancedQuestionsList::setFlaggedQuestions(std::vector<int> flagged) {
    _model->setFlagged(std::move(flagged));
    if (_flashcardsView)
        _flashcardsView->redraw();
}

// The click has already toggled the chip by itself, so _showFlashcardsOrList sets it again from
// the session. If no session came about, the chip goes back to unchecked.
void EnhancedQuestionsList::setFlashcardChip(bool selected) {
    if (selected)
        _flashcards._startFlashcardSession(_model->flagged(), _random);
    else
        _flashcards.setFlashcardMode(false);
    _showFlashcardsOrList();
}

// Follows the session's state, which has to be changed before this is called. The chip shows
// whether flashcard mode is on, but the page depends on isShown(), a separate question. The view
// is built once and kept for later sessions, which only redraw it.
void EnhancedQuestionsList::_showFlashcardsOrList() {
    _flashcardsChip->setChecked(_flashcards.isFlashcardMode());
    if (!_flashcards.isShown()) {
        _views->setCurrentWidget(_listView);
        return;
    }
    if (!_flashcardsView) {
        FlashcardsView::Hooks hooks;
        // The written return type makes the lambda pass on the model's own list; without it, a
        // copy would be returned.
        hooks.flagged = [this]() -> const std::vector<int>& {
            return _model->flagged();
        };
        hooks.onFlagToggle = [this](int position, bool flag) {
            if (_onFlagToggle)
                _onFlagToggle(position, flag); // the exam page saves and hands the flags back
        };
        hooks.backToList = [this] {
            _flashcards.setFlashcardMode(false);
            _showFlashcardsOrList();
        };
        // A change of the session comes back through the same path, so the view is redrawn or
        // left, whichever the new state asks for.
        hooks.sessionChanged = [this] {
            _showFlashcardsOrList();
        };
        _flashcardsView = new FlashcardsView(_flashcards, _random, std::move(hooks));
        _views->addWidget(_flashcardsView);
    } else {
        _flashcardsView->redraw();
    }
    _views->setCurrentWidget(_flashcardsView);
}

void EnhancedQuestionsList::filterQuestions(const QString& text) {
    _model->filterQuestions(text);
}

// The toggle is worked out before the callback runs, because the owner may hand new flags to the
// model during that call and the row could then yield the opposite toggle. The model gets the same
// toggle afterwards, also when there is no callback.
void EnhancedQuestionsList::_toggleFlag(int row) {
    const auto toggle = _model->flagToggleAt(row);
    if (_onFlagToggle)
        _onFlagToggle(toggle.position, toggle.flag); // the exam page saves and hands the flags back
    _model->afterFlagToggled(row, toggle);
}

// Expects a question's row; the tap and key handlers sort out "Load More" beforehand. Without a
// Navigator around this widget nothing happens, and no page is created.
void EnhancedQuestionsList::openDetails(int row) {
    if (Navigator* nav = Navigator::of(this))
        nav->push(new QuestionDetailsPage(_model->recordAt(row), this));
}

// Derives the header and the visible page from the model's state alone, so it can be called at any
// time and as often as needed.
void EnhancedQuestionsList::_updateHeader() {
    const QuestionListState& s = _model->state();
    _placeLoadingIndicator();
    // Counts the question rows on display, without "Load More"; with further matches still to be
    // loaded it is lower than the number of matches.
    _shown->setText(QStringLiteral("%1 shown").arg(s.displayedCount()));
    _flaggedCount->setVisible(s.showFlaggedOnly());
    // The size of the whole flag list, whatever the search text leaves of it on display.
    _flaggedCount->setText(QStringLiteral("%1 flagged").arg(_model->flagged().size()));
    _flaggedOnly->setChecked(s.showFlaggedOnly());
    // Enabled while something is flagged (or to switch the filter off again).
    _flaggedOnly->setEnabled(!_model->flagged().empty() || s.showFlaggedOnly());
    // With the filter on, its own message wins, even if the search text is what left the list
    // empty.
    _emptyTitle->setText(s.showFlaggedOnly() ? QStringLiteral("No flagged questions found")
                                             : QStringLiteral("No questions found"));
    _emptyHint->setText(s.showFlaggedOnly() ? QStringLiteral("Flag some questions to see them here")
                                            : QStringLiteral("Try changing your search terms"));
    _stack->setCurrentIndex(s.displayedCount() > 0 ? 0 : 1);
}

} // namespace tolvanex
