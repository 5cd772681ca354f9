/*
 * Lists the reading page's bookmarks in a drawer that moves between the page and a side sheet.
 * refresh() reads the bookmarks and questions from the page, filters them by the search text and
 * builds rows that call back into the page to remove a bookmark or jump to it. open() lays the
 * drawer into a new sheet, close() only asks that sheet to go, and _takeBack() returns the drawer
 * once the sheet has finished. While _sheet is null, refresh() updates the title, the button and
 * _rows but builds no row widgets.
 */
#include "ui/exam/bookmarksdrawer.h"

#include "core/exam/questionbank.h"
#include "core/exam/reading.h"
#include "ui/exam/examwidgets.h"
#include "ui/exam/readingcards.h"
#include "ui/exam/readingpage.h"
#include "ui/kit/icons.h"
#include "ui/kit/searchquery.h"
#include "ui/kit/sidesheet.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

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
        // The painted text is cut to two lines; the tooltip carries the whole question.
        setToolTip(_question);
        remove = new QToolButton(this);
        remove->setObjectName(QStringLiteral("removeBookmark_%1").arg(position));
        remove->setIcon(Icons::material(QStringLiteral("close"), Theme::current().secondaryText));
        remove->setIconSize(IconSize::small);
        remove->setToolTip(QStringLiteral("Remove bookmark"));
    }
    QToolButton* remove = nullptr;
    std::function<void()> onTap;

protected:
    void resizeEvent(QResizeEvent*) override {
        // A 32 px square that ends 4 px before the right edge. In a row 64 px high its top is at
        // (64 - 32) / 2 = 16.
        remove->setGeometry(width() - 36, (height() - 32) / 2, 32, 32);
    }
    void paintEvent(QPaintEvent*) override {
        const Theme& theme = Theme::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // underMouse() is read at paint time, so the hover tint relies on the enter and leave
        // handlers asking for a repaint. The current row keeps its stronger tint under the
        // pointer.
        if (_current || underMouse()) {
            QPainterPath bg;
            bg.addRoundedRect(QRectF(rect()).adjusted(0, 2, 0, -2), Radius::card, Radius::card);
            p.fillPath(bg, withAlpha(readingAccent(), _current ? 14 : 6));
        }
        const QRectF circle(Spacing::s, (height() - kCircle) / 2.0, kCircle, kCircle);
        p.setPen(Qt::NoPen);
        p.setBrush(_current ? readingAccent() : withAlpha(readingAccent(), 15));
        p.drawEllipse(circle);
        QFont f = font();
        f.setPixelSize(TextSize::caption);
        f.setBold(true);
        p.setFont(f);
        p.setPen(_current ? OnDark::text : readingAccent());
        // Positions count from 0 and labels from 1: position 0 is drawn as 1.
        p.drawText(circle, Qt::AlignCenter, QString::number(_position + 1));

        const qreal x = circle.right() + Spacing::m;
        // The text ends 40 px before the right edge, which leaves 4 px between it and the remove
        // button at width() - 36.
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
        // The layout is used only to find where the lines break; the text itself is drawn with
        // drawText below.
        layout.beginLayout();
        qreal y = 8 + tm.height() + 2;
        for (int line = 0; line < 2; ++line) {
            QTextLine l = layout.createLine();
            // A question that fits on one line has no second one, and an empty question may draw
            // nothing.
            if (!l.isValid())
                break;
            l.setLineWidth(w);
            QString text = _question.mid(l.textStart(), l.textLength());
            // When text remains after the second line, everything from that line's start is
            // elided, not just the wrapped part, which would fit and get no ellipsis. With 100
            // characters and a second line covering 40 to 77, 78 < 100 holds and the 60 characters
            // from 40 on are cut to the width.
            if (line == 1 && l.textStart() + l.textLength() < _question.size())
                text = sm.elidedText(_question.mid(l.textStart()), Qt::ElideRight, w);
            p.drawText(QRectF(x, y, w, sm.height()), Qt::AlignLeft | Qt::AlignVCenter, text.trimmed());
            y += sm.height();
        }
        layout.endLayout();
    }
    // Releasing outside the row drops the tap, so a press can be abandoned by dragging away.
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

BookmarksDrawer::BookmarksDrawer(ReadingPage* page)
    : QWidget(page)
    , _page(page) {
    setObjectName(QStringLiteral("bookmarksDrawer"));
    // As a child of the page the drawer would otherwise appear together with it.
    hide();
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(Spacing::l, Spacing::l, Spacing::l, Spacing::l);
    lay->setSpacing(Spacing::m);

    auto* header = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(
        Icons::materialPixmap(QStringLiteral("bookmark"), 24, readingAccent(), devicePixelRatioF()));
    header->addWidget(icon);
    _title = examLabel(QString(), this, TextSize::titleSmall, QFont::Bold);
    _title->setObjectName(QStringLiteral("bookmarksTitle"));
    header->addWidget(_title, 1);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("closeBookmarks"));
    close->setIcon(Icons::material(QStringLiteral("close"), Theme::current().text));
    close->setToolTip(QStringLiteral("Close bookmarks"));
    connect(close, &QToolButton::clicked, this, &BookmarksDrawer::close);
    header->addWidget(close);
    lay->addLayout(header);

    _search = new QLineEdit(this);
    capSearchQuery(_search);
    _search->setObjectName(QStringLiteral("bookmarkSearch"));
    _search->setPlaceholderText(QStringLiteral("Search bookmarks..."));
    _search->addAction(Icons::material(QStringLiteral("search"), Theme::current().secondaryText),
                       QLineEdit::LeadingPosition);
    _search->setClearButtonEnabled(true);
    _search->setMinimumHeight(ControlSize::iconButton);
    // Each edit of the search text rebuilds the list at once, without a delay.
    connect(_search, &QLineEdit::textChanged, this, &BookmarksDrawer::refresh);
    lay->addWidget(_search);

    _clearAll = new QPushButton(Icons::material(QStringLiteral("clear_all"), Theme::current().error, 18),
                                QStringLiteral("Clear All Bookmarks"), this);
    _clearAll->setObjectName(QStringLiteral("clearAllBookmarks"));
    setVariant(_clearAll, Variant::outlinedDanger);
    connect(_clearAll, &QPushButton::clicked, _page, &ReadingPage::_clearAllBookmarks);
    lay->addWidget(_clearAll);

    // Sets _list and _listLayout, which refresh() needs before it can build rows.
    lay->addWidget(transparentColumn(this, _list, _listLayout, Spacing::xs), 1);
}

BookmarksDrawer::~BookmarksDrawer() = default;

// A sheet that is still closing leaves _sheet set, so the sheet itself is asked as well.
bool BookmarksDrawer::isOpen() const {
    return _sheet && _sheet->isOpen();
}

void BookmarksDrawer::open() {
    if (isOpen())
        return;
    // Each opening lays the drawer into a side sheet of its own; the sheet hands it back to the page
    // when it has closed.
    auto* sheet = new SideSheet(_page);
    sheet->setObjectName(QStringLiteral("bookmarksSheet"));
    // A window exactly kReadingWideWidth wide still gets the 300 px sheet.
    sheet->setWidthRule([](int windowWidth) { return windowWidth > kReadingWideWidth ? 350 : 300; });
    _sheet = sheet;
    sheet->setContent(this);
    // The drawer can be opened again while the earlier sheet is still closing. That sheet's late
    // signal then finds another one in _sheet and must not pull the drawer out of it.
    connect(sheet, &ModalOverlay::finished, this, [this, sheet] {
        if (_sheet == sheet)
            _takeBack();
    });
    // Has to follow the assignment of _sheet, since without a sheet refresh() stops before the
    // rows.
    refresh();
    // Undoes the explicit hide() of the constructor or of _takeBack(); being placed in a sheet
    // does not do that.
    show();
    sheet->open();
    _search->setFocus();
}

// Only starts the closing; the drawer changes parent later, when the sheet reports that it has
// finished.
void BookmarksDrawer::close() {
    if (isOpen())
        _sheet->dismiss();
}

// Back under the page, the drawer no longer shares the sheet's lifetime and can be laid into the
// next one. Clearing _sheet first makes later refreshes skip the row widgets.
void BookmarksDrawer::_takeBack() {
    _sheet = nullptr;
    hide();
    setParent(_page);
}

void BookmarksDrawer::refresh() {
    const ReadingBookmarks& marks = _page->bookmarks();
    const QuestionBank& bank = *_page->_questions;
    _rows = marks.matching(bank, _search->text());
    // Counts the matches, not all bookmarks: with 10 bookmarks of which 3 match, the title reads
    // "Bookmarks (3)".
    _title->setText(QStringLiteral("Bookmarks (%1)").arg(_rows.size()));
    // Goes by all bookmarks, so a search without matches leaves the button enabled.
    _clearAll->setEnabled(!marks.isEmpty());
    if (!_sheet)
        return; // built when it opens
    // Later: a row's own button may be what asked for the refresh.
    while (QLayoutItem* item = _listLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // deleteLater() leaves the widget alive until the event loop runs, so it is hidden and
            // detached now to keep old rows from showing among the new ones.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        // takeAt() hands over the layout item without its widget, so the two are freed separately;
        // the stretch at the end has no widget at all.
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
        // The position indexes the bank directly, so _rows must come from the same bank that is
        // read here.
        auto* row = new BookmarkRow(p, questionText(bank.records[static_cast<size_t>(p)]),
                                    p == _page->currentIndex(), _list);
        connect(row->remove, &QToolButton::clicked, _page, [page = _page, p] { page->_toggleBookmark(p); });
        // If the jump causes a refresh, this row is only scheduled for deletion, so the running
        // callback stays valid for the close() that follows.
        row->onTap = [this, p] {
            _page->_jumpToQuestionIndex(p);
            close();
        };
        _listLayout->addWidget(row);
    }
    // Takes up the spare height, so a few rows stay at the top instead of spreading out.
    _listLayout->addStretch(1);
}

} // namespace tolvanex
