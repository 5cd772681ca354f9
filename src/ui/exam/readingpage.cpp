#include "ui/exam/readingpage.h"

#include "core/exam/examstate.h"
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
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>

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

// One option line of a card: a small ring with the key, then the text; the correct one green.
class OptionLine : public QWidget {
public:
    OptionLine(const QuestionChoice& c, bool correct, int px, QWidget* parent)
        : QWidget(parent)
        , _key(c.key)
        , _correct(correct) {
        setObjectName(QStringLiteral("option_") + c.key);
        setProperty("correct", correct);
        auto* lay = new QHBoxLayout(this);
        lay->setContentsMargins(32, 2, 0, 2);
        QLabel* text = examLabel(c.text, this, px, correct ? QFont::Bold : QFont::Normal);
        if (correct)
            setVariant(text, Variant::success);
        lay->addWidget(text, 1);
        setMinimumHeight(28);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme& theme = Theme::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF ring(2, (height() - 22) / 2.0, 22, 22);
        p.setPen(QPen(_correct ? correctColour() : theme.divider, _correct ? 2 : 1));
        p.setBrush(_correct ? withAlpha(correctColour(), 20) : Qt::transparent);
        p.drawEllipse(ring);
        QFont f = font();
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(_correct ? correctColour() : theme.text);
        p.drawText(ring, Qt::AlignCenter, _key);
    }

private:
    QString _key;
    bool _correct;
};

// A question card: raised, the current one higher with an outline; a press anywhere but on its
// bookmark button makes it current.
class QuestionCard : public QWidget {
public:
    QuestionCard(int position, std::function<void(int)> onTap, QWidget* parent)
        : QWidget(parent)
        , _position(position)
        , _onTap(std::move(onTap)) {
        setObjectName(QStringLiteral("card_%1").arg(position));
        setCursor(Qt::PointingHandCursor);
    }
    void setCurrent(bool current) {
        if (current == _current)
            return;
        _current = current;
        setProperty("current", current);
        update();
    }
    bool isCurrent() const { return _current; }
    QLabel* badge = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme& theme = Theme::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(8, 6, -8, -10);
        Elevation::paint(p, box, 12, _current ? 4 : 2);
        QPainterPath path;
        path.addRoundedRect(box, 12, 12);
        p.fillPath(path, theme.card);
        if (_current) {
            // White on dark themes, as the reader expects; the primary on light ones, where white
            // would not show.
            const QColor ring = theme.dark ? QColor(Qt::white) : accent();
            p.setPen(QPen(withAlpha(ring, 35), 6));
            p.drawPath(path);
            p.setPen(QPen(ring, 2));
            p.drawPath(path);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && _onTap)
            _onTap(_position);
    }

private:
    int _position;
    std::function<void(int)> _onTap;
    bool _current = false;
};

// A card's "Q n" badge: primary at 70 % with white text, inverted on the current card.
class Badge : public QLabel {
public:
    using QLabel::QLabel;
    bool inverted = false;
    QSize sizeHint() const override { return QSize(fontMetrics().horizontalAdvance(text()) + 20, 26); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
        if (inverted) {
            p.fillPath(path, Qt::white);
            p.setPen(QPen(accent(), 1.5));
            p.drawPath(path);
            p.setPen(Theme::current().primary);
        } else {
            p.fillPath(path, withAlpha(Theme::current().primary, 70));
            p.setPen(Qt::white);
        }
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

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

    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("readingList"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    setVariant(_scroll, Variant::transparent);
    _listBody = new QWidget;
    _listLayout = new QVBoxLayout(_listBody);
    _listLayout->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, Spacing::xxl * 3);
    _listLayout->setSpacing(0);
    _loadingRow = new QWidget(_listBody);
    _loadingRow->setObjectName(QStringLiteral("loadingRow"));
    auto* ll = new QHBoxLayout(_loadingRow);
    ll->setContentsMargins(20, 20, 20, 20);
    ll->addWidget(new CircularProgressIndicator(_loadingRow), 0, Qt::AlignCenter);
    _loadingRow->hide();
    _listLayout->addWidget(_loadingRow);
    _listLayout->addStretch(1);
    _scroll->setWidget(_listBody);
    lay->addWidget(_scroll, 1);
    connect(_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &ReadingPage::_scrollListener);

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
    _rebuildCards();
    _redraw();
}

ReadingPage::~ReadingPage() = default;

void ReadingPage::_saveReadingProgress() {
    writeReadingProgress(examstate::pathOf(kReadingProgressFile, _folder), _currentIndex,
                         QDateTime::currentDateTime());
}

void ReadingPage::_saveBookmarks() {
    _bookmarks.save(examstate::pathOf(kReadingBookmarksFile, _folder), QDateTime::currentDateTime());
}

// --- the list ---

void ReadingPage::_rebuildCards() {
    // Later: a card's own button may be what asked for the rebuild.
    for (QWidget* card : std::as_const(_cards)) {
        _listLayout->removeWidget(card);
        card->hide();
        card->setParent(nullptr);
        card->deleteLater();
    }
    _cards.clear();
    _displayed = _window.displayed(_bookmarks.sorted(), _showOnlyBookmarks);
    for (size_t i = 0; i < _displayed.size(); ++i) {
        QWidget* card = _buildQuestionCard(_displayed[i]);
        _listLayout->insertWidget(static_cast<int>(i), card);
        _cards.insert(_displayed[i], card);
    }
}

void ReadingPage::_appendCards(int from) {
    if (_showOnlyBookmarks) {
        _rebuildCards();
        return;
    }
    for (int p = from; p < _window.end(); ++p) {
        QWidget* card = _buildQuestionCard(p);
        _listLayout->insertWidget(static_cast<int>(_displayed.size()), card);
        _cards.insert(p, card);
        _displayed.push_back(p);
    }
}

QWidget* ReadingPage::_buildQuestionCard(int position) {
    const Json& record = _questions->records[static_cast<size_t>(position)];
    auto* card = new QuestionCard(
        position, [this](int p) { _updateCurrentQuestionIndex(p); }, _listBody);
    const int pad = _wide ? 20 : 16;
    auto* lay = new QVBoxLayout(card);
    lay->setContentsMargins(8 + pad, 6 + pad, 8 + pad, 10 + pad);
    lay->setSpacing(Spacing::m);
    auto* top = new QHBoxLayout;
    top->setSpacing(Spacing::m);
    auto* badge = new Badge(QStringLiteral("Q%1").arg(position + 1), card);
    setTextSize(badge, _wide ? 14 : 12, QFont::Bold);
    card->badge = badge;
    top->addWidget(badge, 0, Qt::AlignTop);
    QLabel* text = examLabel(questionText(record), card, _wide ? 18 : 16, QFont::Medium);
    text->setObjectName(QStringLiteral("questionText"));
    top->addWidget(text, 1);
    auto* mark = new QToolButton(card);
    mark->setObjectName(QStringLiteral("bookmark_%1").arg(position));
    mark->setIconSize(QSize(24, 24));
    mark->setCursor(Qt::PointingHandCursor);
    connect(mark, &QToolButton::clicked, this, [this, position] { _toggleBookmark(position); });
    top->addWidget(mark, 0, Qt::AlignTop);
    lay->addLayout(top);

    auto* choices = new QFrame(card);
    choices->setObjectName(QStringLiteral("choicesPanel"));
    auto* cl = new QVBoxLayout(choices);
    cl->setContentsMargins(Spacing::m, Spacing::s, Spacing::m, Spacing::s);
    cl->setSpacing(Spacing::xs);
    QLabel* heading = examLabel(QStringLiteral("Choices:"), choices, _wide ? 16 : 14, QFont::Bold);
    setVariant(heading, Variant::secondary);
    cl->addWidget(heading);
    const std::optional<QString> correct = correctAnswer(record);
    for (const QuestionChoice& c : questionChoices(record))
        cl->addWidget(new OptionLine(c, correct && *correct == c.key, _wide ? 15 : 13, choices));
    lay->addWidget(choices);
    _refreshCardState(card, position);
    return card;
}

void ReadingPage::_refreshCard(int position) {
    if (QWidget* card = _cards.value(position))
        _refreshCardState(card, position);
}

void ReadingPage::_refreshCardState(QWidget* w, int position) {
    auto* card = static_cast<QuestionCard*>(w);
    const bool current = position == _currentIndex;
    card->setCurrent(current);
    static_cast<Badge*>(card->badge)->inverted = current;
    card->badge->update();
    auto* mark = card->findChild<QToolButton*>(QStringLiteral("bookmark_%1").arg(position));
    const bool marked = _bookmarks.contains(position);
    mark->setIcon(marked
                      ? Icons::material(QStringLiteral("bookmark"), orange())
                      : Icons::material(QStringLiteral("bookmark_border"), Theme::current().secondaryText));
    mark->setToolTip(marked ? QStringLiteral("Remove bookmark") : QStringLiteral("Add bookmark"));
    mark->setProperty("bookmarked", marked);
}

void ReadingPage::_redraw() {
    _position->setText(QStringLiteral("Question %1/%2").arg(_currentIndex + 1).arg(_questions->size()));
    _onlyChip->setVisible(_showOnlyBookmarks);
    _countChip->setText(QString::number(_bookmarks.size()));
    _countChip->updateGeometry();
    _loadingRow->setVisible(_isLoadingMore);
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
    if (wide != _wide) {
        _wide = wide;
        _rebuildCards();
    }
    _placeOverlays();
}

// --- position and window ---

void ReadingPage::_loadQuestionsAroundIndex(int position) {
    if (_questions->size() == 0)
        return;
    _window.setAround(position);
    _currentIndex = position;
    _rebuildCards();
    _redraw();
}

void ReadingPage::_updateCurrentQuestionIndex(int position) {
    if (!_window.contains(position))
        return;
    const int old = _currentIndex;
    _currentIndex = position;
    _refreshCard(old);
    _refreshCard(position);
    _redraw();
    _saveReadingProgress();
}

void ReadingPage::_scrollListener(int value) {
    if (value >= _scroll->verticalScrollBar()->maximum() - kNearEnd)
        _loadMoreQuestions();
}

void ReadingPage::_loadMoreQuestions() {
    if (_isLoadingMore || !_window.canGrow())
        return;
    _isLoadingMore = true;
    _redraw();
    QTimer::singleShot(kLoadMoreDelayMs, this, [this] {
        const int from = _window.end();
        _window.grow();
        _isLoadingMore = false;
        _appendCards(from);
        _redraw();
        if (_isAutoScrolling && _window.contains(_targetIndex))
            _jumpToQuestionWithKey();
    });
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
    _listBody->layout()->activate();
    QWidget* card = _cards.value(_targetIndex);
    if (!card || card->height() <= 0 || !card->isVisibleTo(_listBody)) {
        _jumpToQuestionWithEstimation();
        return;
    }
    // The card's top a tenth of the free height below the viewport's top.
    const int viewport = _scroll->viewport()->height();
    const int to = card->y() - qRound(0.1 * qMax(0, viewport - card->height()));
    _animateScroll(to, kJumpScrollMs, [this] { _completeAutoScroll(); });
}

void ReadingPage::_jumpToQuestionWithEstimation() {
    QScrollBar* bar = _scroll->verticalScrollBar();
    if (_targetIndex < _window.start()) {
        _completeAutoScroll();
        return;
    }
    _animateScroll(estimatedOffset(_targetIndex, _window.start(), bar->maximum()), kJumpScrollMs,
                   [this] { _completeAutoScroll(); });
}

void ReadingPage::_animateScroll(int to, int ms, std::function<void()> done) {
    QScrollBar* bar = _scroll->verticalScrollBar();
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
    } else if (_showOnlyBookmarks) {
        _rebuildCards();
        _redraw();
    } else {
        _refreshCard(position);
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
        for (int p : _displayed)
            _refreshCard(p);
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
        _rebuildCards();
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
