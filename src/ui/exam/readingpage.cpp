#include "ui/exam/readingpage.h"

#include "core/exam/examstate.h"
#include "core/exam/readinglistmodel.h"
#include "ui/exam/examwidgets.h"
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

constexpr int kReadingWideWidth = 600;
constexpr int kToggleSnackMs = 1000;
constexpr int kClearedSnackMs = 4000;
constexpr int kDialMargin = 16;

QColor accent() {
    const Theme& t = Theme::current();
    return t.dark ? t.primaryLight : t.primary;
}

QColor orange() {
    return QColor(0xff, 0x98, 0x00);
}

// A pill with an icon and a text, painted in one colour.
class Pill : public QLabel {
public:
    Pill(const QString& icon, QColor colour, QWidget* parent)
        : QLabel(parent)
        , _icon(icon)
        , _colour(colour) {
        setTextSize(this, TextSize::caption, QFont::Bold);
        setMinimumHeight(26);
    }
    QSize sizeHint() const override {
        return QSize(fontMetrics().horizontalAdvance(text()) + 16 + 16 + 8, 26);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 13, 13);
        p.fillPath(path, withAlpha(_colour, 15));
        p.setPen(QPen(withAlpha(_colour, 50), 1));
        p.drawPath(path);
        p.drawPixmap(QPointF(8, (height() - 16) / 2.0),
                     Icons::materialPixmap(_icon, 16, _colour, devicePixelRatioF()));
        p.setPen(_colour);
        p.setFont(font());
        p.drawText(QRectF(28, 0, width() - 32, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    QString _icon;
    QColor _colour;
};

// A card's parts, laid out for one row width: the "Q n" badge, the question beside it, the bookmark
// button at the right, and the "Choices:" panel with one line per option. Measuring and painting share
// it, so a card is as tall as what it paints.
struct CardLayout {
    static constexpr int kOuterH = 8, kOuterTop = 6, kOuterBottom = 10; // the card inside its row
    static constexpr int kBadgeHeight = 26;
    static constexpr int kMark = 32; // the bookmark button's square
    static constexpr int kRing = 22;
    static constexpr int kOptionIndent = 32;
    static constexpr int kOptionMinHeight = 28;

    struct Option {
        QString key;
        QString text;
        bool correct;
        QRect textRect; // the row's option text; its ring sits left of it
        QRect lineRect;
    };

    QRect card, badge, question, mark, panel, heading;
    QString questionText;
    std::vector<Option> options;
    QFont badgeFont, questionFont, headingFont, optionFont, optionBoldFont;
    int height = 0;

    CardLayout(const Json& record, int position, int rowWidth, bool wide, const QFont& base) {
        const int pad = wide ? 20 : 16;
        badgeFont = textFont(base, wide ? 14 : 12, QFont::Bold);
        questionFont = textFont(base, wide ? 18 : 16, QFont::Medium);
        headingFont = textFont(base, wide ? 16 : 14, QFont::Bold);
        optionFont = textFont(base, wide ? 15 : 13);
        optionBoldFont = textFont(base, wide ? 15 : 13, QFont::Bold);
        questionText = tolvanex::questionText(record);

        const int left = kOuterH + pad;
        const int right = rowWidth - kOuterH - pad;
        const int top = kOuterTop + pad;
        const QString badgeText = QStringLiteral("Q%1").arg(position + 1);
        badge = QRect(left, top, QFontMetrics(badgeFont).horizontalAdvance(badgeText) + 20, kBadgeHeight);
        mark = QRect(right - kMark + 4, top - 3, kMark, kMark);
        const int qLeft = badge.right() + 1 + Spacing::m;
        const int qWidth = qMax(40, mark.left() - Spacing::m + 4 - qLeft);
        const int qHeight = wrappedHeight(questionText, questionFont, qWidth);
        question = QRect(qLeft, top + 1, qWidth, qHeight);
        int y = top + std::max({kBadgeHeight, qHeight + 1, kMark - 3}) + Spacing::m;

        const int panelTop = y;
        y += Spacing::s;
        const int innerLeft = left + Spacing::m;
        const int innerWidth = qMax(40, right - left - 2 * Spacing::m);
        const int headingHeight = QFontMetrics(headingFont).height();
        heading = QRect(innerLeft, y, innerWidth, headingHeight);
        y += headingHeight;
        const std::optional<QString> correct = correctAnswer(record);
        for (const QuestionChoice& c : questionChoices(record)) {
            y += Spacing::xs;
            Option o{c.key, c.text, correct && *correct == c.key, {}, {}};
            const int textWidth = qMax(40, innerWidth - kOptionIndent);
            const int h = wrappedHeight(o.text, o.correct ? optionBoldFont : optionFont, textWidth);
            const int line = qMax(kOptionMinHeight, h + 4);
            o.lineRect = QRect(innerLeft, y, innerWidth, line);
            o.textRect = QRect(innerLeft + kOptionIndent, y + (line - h) / 2, textWidth, h);
            options.push_back(std::move(o));
            y += line;
        }
        y += Spacing::s;
        panel = QRect(left, panelTop, right - left, y - panelTop);
        height = y + pad + kOuterBottom;
        card = QRect(kOuterH, kOuterTop, rowWidth - 2 * kOuterH, height - kOuterTop - kOuterBottom);
    }

    QRectF ringRect(const Option& o) const {
        return QRectF(o.lineRect.left() + 2, o.lineRect.top() + (o.lineRect.height() - kRing) / 2.0, kRing,
                      kRing);
    }

    static int wrappedHeight(const QString& text, const QFont& font, int width) {
        return QFontMetrics(font).boundingRect(QRect(0, 0, width, 1 << 20), kTextFlags, text).height();
    }
    static constexpr int kTextFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
};

// The bookmark button's square of a card in a row.
QRect markRect(const QRect& row, bool wide) {
    const int pad = wide ? 20 : 16;
    const int right = row.width() - CardLayout::kOuterH - pad;
    return QRect(row.left() + right - CardLayout::kMark + 4, row.top() + CardLayout::kOuterTop + pad - 3,
                 CardLayout::kMark, CardLayout::kMark);
}

// Paints the question cards and measures them once per width: a growth of the window measures only
// the new cards, and only the cards on screen are painted.
class ReadingCardDelegate : public QStyledItemDelegate {
public:
    ReadingCardDelegate(ReadingListModel* model, QObject* parent)
        : QStyledItemDelegate(parent)
        , _model(model) {}

    void setWide(bool wide) {
        if (wide == _wide)
            return;
        _wide = wide;
        _heights.clear();
    }
    bool wide() const { return _wide; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // A view that asks before it knows its width gets the cards as last laid out.
        const int width = option.rect.width() > 0 ? option.rect.width() : (_width > 0 ? _width : kFirstWidth);
        if (index.data(ReadingListModel::LoadingRole).toBool())
            return QSize(width, kLoadingRowHeight);
        if (width != _width) {
            _width = width;
            _heights.clear();
        }
        const int position = _model->positionAt(index.row());
        auto it = _heights.constFind(position);
        if (it == _heights.constEnd()) {
            const CardLayout l(_model->recordAt(index.row()), position, width, _wide, option.font);
            it = _heights.insert(position, l.height);
        }
        return QSize(width, *it);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.data(ReadingListModel::LoadingRole).toBool())
            return; // the view places a progress indicator there
        const Theme& theme = Theme::current();
        const int position = _model->positionAt(index.row());
        const bool current = position == _model->current();
        const bool marked = _model->data(index, ReadingListModel::BookmarkedRole).toBool();
        const CardLayout l(_model->recordAt(index.row()), position, option.rect.width(), _wide, option.font);
        p->save();
        p->translate(option.rect.topLeft());
        p->setRenderHint(QPainter::Antialiasing);

        // The card: raised, the current one higher with an outline (white on dark themes, the primary
        // on light ones, where white would not show).
        const QRectF box(l.card);
        Elevation::paint(*p, box, 12, current ? 4 : 2);
        QPainterPath path;
        path.addRoundedRect(box, 12, 12);
        p->fillPath(path, theme.card);
        if (current) {
            const QColor ring = theme.dark ? QColor(Qt::white) : accent();
            p->setPen(QPen(withAlpha(ring, 35), 6));
            p->drawPath(path);
            p->setPen(QPen(ring, 2));
            p->drawPath(path);
        }

        // The badge: primary at 70 % with white text, inverted on the current card.
        QPainterPath badge;
        badge.addRoundedRect(QRectF(l.badge).adjusted(1, 1, -1, -1), 12, 12);
        if (current) {
            p->fillPath(badge, Qt::white);
            p->setPen(QPen(accent(), 1.5));
            p->drawPath(badge);
            p->setPen(theme.primary);
        } else {
            p->fillPath(badge, withAlpha(theme.primary, 70));
            p->setPen(Qt::white);
        }
        p->setFont(l.badgeFont);
        p->drawText(l.badge, Qt::AlignCenter, QStringLiteral("Q%1").arg(position + 1));

        p->setFont(l.questionFont);
        p->setPen(theme.text);
        p->drawText(l.question, CardLayout::kTextFlags, l.questionText);

        const QIcon icon = marked ? Icons::material(QStringLiteral("bookmark"), orange())
                                  : Icons::material(QStringLiteral("bookmark_border"), theme.secondaryText);
        icon.paint(p, l.mark.adjusted(4, 4, -4, -4));

        QPainterPath panel;
        panel.addRoundedRect(QRectF(l.panel), 8, 8);
        p->fillPath(panel, withAlpha(theme.text, 4));
        p->setFont(l.headingFont);
        p->setPen(theme.secondaryText);
        p->drawText(l.heading, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Choices:"));

        // The correct option green: ring, light fill, key and text bold.
        QFont keyFont = textFont(option.font, 11, QFont::Bold);
        for (const CardLayout::Option& o : l.options) {
            const QRectF ring = l.ringRect(o);
            p->setPen(QPen(o.correct ? correctColour() : theme.divider, o.correct ? 2 : 1));
            p->setBrush(o.correct ? withAlpha(correctColour(), 20) : QColor(Qt::transparent));
            p->drawEllipse(ring);
            p->setFont(keyFont);
            p->setPen(o.correct ? correctColour() : theme.text);
            p->drawText(ring, Qt::AlignCenter, o.key);
            p->setFont(o.correct ? l.optionBoldFont : l.optionFont);
            p->setPen(o.correct ? readableTint(correctColour(), theme.card, theme.dark) : theme.text);
            p->drawText(o.textRect, CardLayout::kTextFlags, o.text);
        }
        p->restore();
    }

    static constexpr int kLoadingRowHeight = 76; // 20 of padding around the indicator
    static constexpr int kFirstWidth = 480;

private:
    ReadingListModel* _model;
    bool _wide = false;
    mutable int _width = -1;
    mutable QHash<int, int> _heights; // by position, for _width and _wide
};

ReadingCardDelegate* cardsOf(QStyledItemDelegate* delegate) {
    return static_cast<ReadingCardDelegate*>(delegate);
}

// The dim cover of the jump notice and the continue prompt: it takes every touch.
class Cover : public QWidget {
public:
    explicit Cover(QWidget* parent)
        : QWidget(parent) {
        setAttribute(Qt::WA_NoMousePropagation);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, 138)); // 54 %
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
        const QRectF box = QRectF(rect()).adjusted(8, 8, -8, -8);
        Elevation::paint(p, box, 12, 8);
        QPainterPath path;
        path.addRoundedRect(box, 12, 12);
        p.fillPath(path, Theme::current().surface);
    }
};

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

// A row of the bookmarks drawer: a circle with the number, "Q n" over the question cut to two lines,
// and a remove button; the current question's row is tinted.
class BookmarkRow : public QWidget {
public:
    static constexpr int kHeight = 64;
    static constexpr int kCircle = 32;

    BookmarkRow(int position, QString question, bool current, QWidget* parent)
        : QWidget(parent)
        , _position(position)
        , _question(std::move(question))
        , _current(current) {
        setObjectName(QStringLiteral("bookmarkRow_%1").arg(position));
        setProperty("current", current);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(kHeight);
        setToolTip(_question);
        remove = new QToolButton(this);
        remove->setObjectName(QStringLiteral("removeBookmark_%1").arg(position));
        remove->setIcon(Icons::material(QStringLiteral("close"), Theme::current().secondaryText));
        remove->setIconSize(QSize(18, 18));
        remove->setToolTip(QStringLiteral("Remove bookmark"));
    }
    QToolButton* remove = nullptr;
    std::function<void()> onTap;

protected:
    void resizeEvent(QResizeEvent*) override {
        remove->setGeometry(width() - 36, (height() - 32) / 2, 32, 32);
    }
    void paintEvent(QPaintEvent*) override {
        const Theme& theme = Theme::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (_current || underMouse()) {
            QPainterPath bg;
            bg.addRoundedRect(QRectF(rect()).adjusted(0, 2, 0, -2), 8, 8);
            p.fillPath(bg, withAlpha(accent(), _current ? 14 : 6));
        }
        const QRectF circle(Spacing::s, (height() - kCircle) / 2.0, kCircle, kCircle);
        p.setPen(Qt::NoPen);
        p.setBrush(_current ? accent() : withAlpha(accent(), 15));
        p.drawEllipse(circle);
        QFont f = font();
        f.setPixelSize(TextSize::caption);
        f.setBold(true);
        p.setFont(f);
        p.setPen(_current ? QColor(Qt::white) : accent());
        p.drawText(circle, Qt::AlignCenter, QString::number(_position + 1));

        const qreal x = circle.right() + Spacing::m;
        const qreal w = width() - x - 40;
        QFont title = font();
        title.setPixelSize(TextSize::body);
        title.setBold(true);
        p.setFont(title);
        p.setPen(theme.text);
        const QFontMetricsF tm(title);
        p.drawText(QRectF(x, 8, w, tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Q%1").arg(_position + 1));
        QFont sub = font();
        sub.setPixelSize(TextSize::caption);
        p.setFont(sub);
        p.setPen(theme.secondaryText);
        const QFontMetricsF sm(sub);
        // Two lines at most, the second cut with an ellipsis.
        QTextLayout layout(_question, sub);
        layout.beginLayout();
        qreal y = 8 + tm.height() + 2;
        for (int line = 0; line < 2; ++line) {
            QTextLine l = layout.createLine();
            if (!l.isValid())
                break;
            l.setLineWidth(w);
            QString text = _question.mid(l.textStart(), l.textLength());
            if (line == 1 && l.textStart() + l.textLength() < _question.size())
                text = sm.elidedText(_question.mid(l.textStart()), Qt::ElideRight, w);
            p.drawText(QRectF(x, y, w, sm.height()), Qt::AlignLeft | Qt::AlignVCenter, text.trimmed());
            y += sm.height();
        }
        layout.endLayout();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap)
            onTap();
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    int _position;
    QString _question;
    bool _current;
};

} // namespace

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
    _onlyChip = new Pill(QStringLiteral("bookmark"), orange(), header);
    _onlyChip->setObjectName(QStringLiteral("bookmarksOnlyChip"));
    _onlyChip->setText(QStringLiteral("Bookmarks Only"));
    hl->addWidget(_onlyChip);
    hl->addStretch(1);
    _countChip = new Pill(QStringLiteral("bookmark"), accent(), header);
    _countChip->setObjectName(QStringLiteral("bookmarkCount"));
    hl->addWidget(_countChip);
    lay->addWidget(header);
    auto* line = new QFrame(this);
    line->setFixedHeight(1);
    setVariant(line, Variant::divider);
    lay->addWidget(line);

    _model = new ReadingListModel(_questions, _bookmarks, this);
    auto* view = new CardListView;
    _view = view;
    _view->setObjectName(QStringLiteral("readingList"));
    _delegate = new ReadingCardDelegate(_model, _view);
    _view->setModel(_model);
    _view->setItemDelegate(_delegate);
    _view->setFrameShape(QFrame::NoFrame);
    _view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _view->verticalScrollBar()->setSingleStep(24);
    _view->setResizeMode(QListView::Adjust);
    _view->setUniformItemSizes(false);
    _view->setSelectionMode(QAbstractItemView::NoSelection);
    _view->setFocusPolicy(Qt::NoFocus);
    _view->setSpacing(0);
    // A tap on a card's bookmark button toggles its bookmark; a tap anywhere else makes it current.
    view->onTap = [this](const QModelIndex& index, QPoint at) {
        const int position = index.data(ReadingListModel::PositionRole).toInt();
        if (position < 0)
            return;
        if (markRect(_view->visualRect(index), cardsOf(_delegate)->wide()).contains(at))
            _toggleBookmark(position);
        else
            _updateCurrentQuestionIndex(position);
    };
    view->toolTipAt = [this](const QModelIndex& index, QPoint at, QRect& part) {
        part = markRect(_view->visualRect(index), cardsOf(_delegate)->wide());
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
    promptPanel->setMaximumWidth(420);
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
    _bookmarks.load(examstate::pathOf(kReadingBookmarksFile, _folder));
    const ReadingResume resume =
        resumeFrom(readReadingProgress(examstate::pathOf(kReadingProgressFile, _folder)), _questions->size());
    _currentIndex = resume.current;
    _showContinueDialog = resume.prompt;
    _window.setAround(resume.current);
    _model->setCurrent(_currentIndex);
    _showRows();
    _redraw();
}

ReadingPage::~ReadingPage() {
    // The list and its model read the page's bookmarks: they go before the page's own members do.
    delete _view;
    delete _model;
}

void ReadingPage::_saveReadingProgress() {
    writeReadingProgress(examstate::pathOf(kReadingProgressFile, _folder), _currentIndex,
                         QDateTime::currentDateTime());
}

void ReadingPage::_saveBookmarks() {
    _bookmarks.save(examstate::pathOf(kReadingBookmarksFile, _folder), QDateTime::currentDateTime());
}

// --- the list ---

void ReadingPage::_placeLoadingIndicator() {
    if (!_model->loadingMore())
        return;
    const QModelIndex index = _model->index(_model->rowCount() - 1);
    if (_view->indexWidget(index))
        return;
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("loadingRow"));
    auto* hl = new QHBoxLayout(holder);
    hl->setContentsMargins(20, 20, 20, 20);
    hl->addWidget(new CircularProgressIndicator(holder), 0, Qt::AlignCenter);
    _view->setIndexWidget(index, holder);
}

void ReadingPage::_showRows() {
    _displayed = _window.displayed(_bookmarks.sorted(), _showOnlyBookmarks);
    _model->setPositions(_displayed);
}

QRect ReadingPage::cardRect(int position) const {
    const int row = _model->rowOf(position);
    return row < 0 ? QRect() : _view->visualRect(_model->index(row));
}

QRect ReadingPage::optionRingRect(int position, int option) const {
    const QRect card = cardRect(position);
    if (card.isNull())
        return {};
    const CardLayout l(_questions->records[static_cast<size_t>(position)], position, card.width(),
                       cardsOf(_delegate)->wide(), _view->font());
    if (option < 0 || option >= static_cast<int>(l.options.size()))
        return {};
    return l.ringRect(l.options[static_cast<size_t>(option)]).toAlignedRect().translated(card.topLeft());
}

QRect ReadingPage::bookmarkButtonRect(int position) const {
    const QRect card = cardRect(position);
    return card.isNull() ? QRect() : markRect(card, cardsOf(_delegate)->wide());
}

void ReadingPage::_redraw() {
    _position->setText(QStringLiteral("Question %1/%2").arg(_currentIndex + 1).arg(_questions->size()));
    _onlyChip->setVisible(_showOnlyBookmarks);
    _countChip->setText(QString::number(_bookmarks.size()));
    _countChip->updateGeometry();
    _model->setLoadingMore(_isLoadingMore);
    const bool jumping = _isAutoScrolling && !_window.contains(_targetIndex);
    _noticeText->setText(
        QStringLiteral("Loading questions...\nJumping to question %1").arg(_targetIndex + 1));
    _notice->setVisible(jumping);
    _promptText->setText(QStringLiteral("You were reading question %1. Would you like to continue from where "
                                        "you left off?")
                             .arg(_currentIndex + 1));
    _prompt->setVisible(!jumping && _showContinueDialog);
    const bool reading = !jumping && !_showContinueDialog;
    _rebuildSpeedDial();
    _dial->setVisible(reading);
    if (!reading) {
        _dial->close();
        _drawer->close();
    }
    _drawer->refresh();
    _placeOverlays();
}

void ReadingPage::_rebuildSpeedDial() {
    // The second action depends on the bookmarks and the view; the dial is built again when it changes.
    const int shape = _bookmarks.isEmpty() ? 0 : (_showOnlyBookmarks ? 2 : 1);
    if (_dial && shape == _dialShape)
        return;
    const bool wasVisible = !_dial || _dial->isVisible();
    if (_dial) {
        // Later: the old dial's own action may be what changed its shape.
        _dial->close();
        _dial->hide();
        _dial->deleteLater();
    }
    _dialShape = shape;
    _dial = new SpeedDial(this);
    _dial->setIcon(Icons::material(QStringLiteral("menu"), Qt::white));
    const Theme& theme = Theme::current();
    _dial->addChild(
        Icons::material(QStringLiteral("bookmark"), Qt::white), QStringLiteral("Bookmarks Panel"),
        [this] { openBookmarksDrawer(); }, theme.primary);
    if (shape == 1)
        _dial->addChild(
            Icons::material(QStringLiteral("collections_bookmark"), Qt::white),
            QStringLiteral("Bookmarks Only"), [this] { _toggleShowOnlyBookmarks(); }, theme.primary);
    else if (shape == 2)
        _dial->addChild(
            Icons::material(QStringLiteral("library_books"), Qt::white), QStringLiteral("Show All"),
            [this] { _toggleShowOnlyBookmarks(); }, orange());
    _dial->setVisible(wasVisible);
    _placeOverlays();
}

void ReadingPage::_placeOverlays() {
    _notice->setGeometry(rect());
    _prompt->setGeometry(rect());
    _drawer->setGeometry(rect());
    if (_dial)
        _dial->move(width() - _dial->width() - kDialMargin, height() - _dial->height() - kDialMargin);
    _notice->raise();
    _prompt->raise();
    if (_dial)
        _dial->raise();
    _drawer->raise();
}

void ReadingPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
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
    _window.setAround(position);
    _currentIndex = position;
    _model->setCurrent(position);
    _showRows();
    _redraw();
}

void ReadingPage::_updateCurrentQuestionIndex(int position) {
    if (!_window.contains(position))
        return;
    _currentIndex = position;
    _model->setCurrent(position);
    _redraw();
    _saveReadingProgress();
}

void ReadingPage::_scrollListener(int value) {
    if (value >= _view->verticalScrollBar()->maximum() - kNearEnd)
        _loadMoreQuestions();
}

void ReadingPage::_loadMoreQuestions() {
    if (_isLoadingMore || !_window.canGrow())
        return;
    _isLoadingMore = true;
    _redraw();
    QTimer::singleShot(kLoadMoreDelayMs, this, &ReadingPage::_growWindow);
}

void ReadingPage::_growWindow() {
    _window.grow();
    _isLoadingMore = false;
    _model->setLoadingMore(false);
    _showRows(); // the new cards come in at the end
    _redraw();
    if (_isAutoScrolling && _window.contains(_targetIndex))
        _jumpToQuestionWithKey();
}

// --- the jump ---

void ReadingPage::_jumpToQuestionIndex(int position) {
    if (!_questions->contains(position))
        return; // a stored position that names no question here
    _targetIndex = position;
    _isAutoScrolling = true;
    _loadQuestionsAroundIndex(position); // also makes it current
    QTimer::singleShot(0, this, [this] { _jumpToQuestionWithKey(); });
}

void ReadingPage::_jumpToQuestionWithKey() {
    if (!_isAutoScrolling)
        return;
    if (_window.contains(_targetIndex)) {
        // After the next frame, once the cards are laid out.
        QTimer::singleShot(0, this, [this] { _scrollToTarget(); });
        return;
    }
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
    _view->doItemsLayout();
    const QRect card = cardRect(_targetIndex);
    if (card.isNull() || card.height() <= 0) {
        _jumpToQuestionWithEstimation();
        return;
    }
    // The card's top a tenth of the free height below the viewport's top.
    const int viewport = _view->viewport()->height();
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
    _animateScroll(estimatedOffset(_targetIndex, _window.start(), bar->maximum()), kJumpScrollMs,
                   [this] { _completeAutoScroll(); });
}

void ReadingPage::_animateScroll(int to, int ms, std::function<void()> done) {
    QScrollBar* bar = _view->verticalScrollBar();
    to = std::clamp(to, 0, bar->maximum());
    _scrollAnimation->stop();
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
    _isAutoScrolling = false;
    _targetIndex = -1;
    _redraw();
    _saveReadingProgress();
}

// --- the continue prompt ---

void ReadingPage::_continueFromLastPosition() {
    _showContinueDialog = false;
    _redraw();
    _jumpToQuestionIndex(_currentIndex);
}

void ReadingPage::_startFromBeginning() {
    _currentIndex = 0;
    _showContinueDialog = false;
    _loadQuestionsAroundIndex(0);
    _saveReadingProgress();
    QTimer::singleShot(0, this, [this] { _animateScroll(0, kTopScrollMs, {}); });
}

// --- bookmarks ---

void ReadingPage::_toggleBookmark(int position) {
    const bool now = _bookmarks.toggle(position);
    if (_bookmarks.isEmpty() && _showOnlyBookmarks) {
        _showOnlyBookmarks = false;
        _loadQuestionsAroundIndex(0);
    } else {
        _model->bookmarksChanged(position);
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
    QPointer<ReadingPage> self(this);
    AlertDialog* dialog =
        AlertDialog::showAlert(this, QStringLiteral("Clear All Bookmarks"),
                               QStringLiteral("Are you sure you want to remove all bookmarks?"),
                               {QStringLiteral("Cancel"), QStringLiteral("Clear All")}, [self](int index) {
                                   if (index == 1 && self)
                                       self->_clearAllNow();
                               });
    dialog->setObjectName(QStringLiteral("clearAllDialog"));
    setVariant(dialog->button(1), Variant::danger);
}

void ReadingPage::_clearAllNow() {
    _bookmarks.clear();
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

void ReadingPage::_toggleShowOnlyBookmarks() {
    _showOnlyBookmarks = !_showOnlyBookmarks;
    if (_showOnlyBookmarks)
        _loadBookmarkedQuestions();
    else
        _loadQuestionsAroundIndex(_currentIndex);
    _redraw();
}

void ReadingPage::_loadBookmarkedQuestions() {
    std::vector<int> valid;
    for (int p : _bookmarks.sorted()) {
        if (_questions->contains(p))
            valid.push_back(p);
    }
    if (valid.empty()) {
        // Nothing here to reach: the view shows what the window holds of the bookmarks (nothing).
        _showRows();
        return;
    }
    const bool currentMarked = std::find(valid.begin(), valid.end(), _currentIndex) != valid.end();
    _jumpToQuestionIndex(currentMarked ? _currentIndex : valid.front());
}

void ReadingPage::openBookmarksDrawer() {
    _drawer->open();
}

// --- the drawer ---

BookmarksDrawer::BookmarksDrawer(ReadingPage* page)
    : QWidget(page)
    , _page(page)
    , _slide(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("bookmarksDrawer"));
    hide();
    _panel = new QWidget(this);
    _panel->setObjectName(QStringLiteral("bookmarksPanel"));
    _panel->setAutoFillBackground(true);
    QPalette pal = _panel->palette();
    pal.setColor(QPalette::Window, Theme::current().surface);
    _panel->setPalette(pal);
    auto* lay = new QVBoxLayout(_panel);
    lay->setContentsMargins(Spacing::l, Spacing::l, Spacing::l, Spacing::l);
    lay->setSpacing(Spacing::m);

    auto* header = new QHBoxLayout;
    auto* icon = new QLabel(_panel);
    icon->setPixmap(Icons::materialPixmap(QStringLiteral("bookmark"), 24, accent(), devicePixelRatioF()));
    header->addWidget(icon);
    _title = examLabel(QString(), _panel, TextSize::titleSmall, QFont::Bold);
    _title->setObjectName(QStringLiteral("bookmarksTitle"));
    header->addWidget(_title, 1);
    auto* close = new QToolButton(_panel);
    close->setObjectName(QStringLiteral("closeBookmarks"));
    close->setIcon(Icons::material(QStringLiteral("close"), Theme::current().text));
    close->setToolTip(QStringLiteral("Close bookmarks"));
    connect(close, &QToolButton::clicked, this, &BookmarksDrawer::close);
    header->addWidget(close);
    lay->addLayout(header);

    _search = new QLineEdit(_panel);
    _search->setObjectName(QStringLiteral("bookmarkSearch"));
    _search->setPlaceholderText(QStringLiteral("Search bookmarks..."));
    _search->addAction(Icons::material(QStringLiteral("search"), Theme::current().secondaryText),
                       QLineEdit::LeadingPosition);
    _search->setClearButtonEnabled(true);
    _search->setMinimumHeight(40);
    connect(_search, &QLineEdit::textChanged, this, &BookmarksDrawer::refresh);
    lay->addWidget(_search);

    _clearAll = new QPushButton(Icons::material(QStringLiteral("clear_all"), Theme::current().error, 18),
                                QStringLiteral("Clear All Bookmarks"), _panel);
    _clearAll->setObjectName(QStringLiteral("clearAllBookmarks"));
    setVariant(_clearAll, Variant::outlinedDanger);
    connect(_clearAll, &QPushButton::clicked, _page, &ReadingPage::_clearAllBookmarks);
    lay->addWidget(_clearAll);

    lay->addWidget(transparentColumn(_panel, _list, _listLayout, Spacing::xs), 1);

    _slide->setDuration(kDurationMs);
    _slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(_slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { _place(v.toReal()); });
    connect(_slide, &QVariantAnimation::finished, this, [this] {
        if (!_open)
            hide();
    });
}

int BookmarksDrawer::_panelWidth() const {
    return qMin(width(), window()->width() > kReadingWideWidth ? 350 : 300);
}

void BookmarksDrawer::_place(qreal t) {
    _t = t;
    const int w = _panelWidth();
    _panel->setGeometry(width() - qRound(w * t), 0, w, height());
    update();
}

void BookmarksDrawer::open() {
    if (_open)
        return;
    _open = true;
    refresh();
    show();
    raise();
    _search->setFocus();
    _slide->stop();
    if (!motion::enabled()) {
        _place(1);
        return;
    }
    _slide->setStartValue(_t);
    _slide->setEndValue(1.0);
    _slide->start();
}

void BookmarksDrawer::close() {
    if (!_open)
        return;
    _open = false;
    _slide->stop();
    if (!motion::enabled()) {
        _place(0);
        hide();
        return;
    }
    _slide->setStartValue(_t);
    _slide->setEndValue(0.0);
    _slide->start();
}

void BookmarksDrawer::refresh() {
    const ReadingBookmarks& marks = _page->bookmarks();
    const QuestionBank& bank = *_page->_questions;
    _rows = marks.matching(bank, _search->text());
    _title->setText(QStringLiteral("Bookmarks (%1)").arg(_rows.size()));
    _clearAll->setEnabled(!marks.isEmpty());
    if (!_open && !isVisible())
        return; // built when it opens
    // Later: a row's own button may be what asked for the refresh.
    while (QLayoutItem* item = _listLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    const Theme& theme = Theme::current();
    if (_rows.empty()) {
        auto* empty = new QWidget(_list);
        auto* el = new QVBoxLayout(empty);
        el->setContentsMargins(0, Spacing::xxl, 0, 0);
        auto* icon = new QLabel(empty);
        icon->setPixmap(Icons::materialPixmap(QStringLiteral("bookmark_border"), 64, theme.secondaryText,
                                              devicePixelRatioF()));
        icon->setAlignment(Qt::AlignCenter);
        el->addWidget(icon);
        QLabel* text = examLabel(marks.isEmpty() ? QStringLiteral("No bookmarks yet")
                                                 : QStringLiteral("No matching bookmarks"),
                                 empty, TextSize::bodyLarge);
        text->setObjectName(QStringLiteral("bookmarksEmpty"));
        text->setAlignment(Qt::AlignCenter);
        setVariant(text, Variant::secondary);
        el->addWidget(text);
        _listLayout->addWidget(empty);
        _listLayout->addStretch(1);
        return;
    }
    for (int p : _rows) {
        auto* row = new BookmarkRow(p, questionText(bank.records[static_cast<size_t>(p)]),
                                    p == _page->currentIndex(), _list);
        connect(row->remove, &QToolButton::clicked, _page, [page = _page, p] { page->_toggleBookmark(p); });
        row->onTap = [this, p] {
            _page->_jumpToQuestionIndex(p);
            close();
        };
        _listLayout->addWidget(row);
    }
    _listLayout->addStretch(1);
}

void BookmarksDrawer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, qRound(138 * _t)));
    const QRect panel = _panel->geometry();
    Elevation::paint(p, panel, 0, 8, _t);
}

void BookmarksDrawer::mousePressEvent(QMouseEvent* event) {
    if (!_panel->geometry().contains(event->position().toPoint()))
        close();
    event->accept();
}

void BookmarksDrawer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BookmarksDrawer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _place(_t);
}

} // namespace tolvanex
