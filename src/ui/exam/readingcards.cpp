/*
 * Lays out and paints the question cards of the reading list, and paints the pills of the page's
 * header. ReadingCardLayout turns one record, a row width, the wide flag and a base font into
 * rectangles and fonts, measured from the row's top left corner. The delegate builds such a layout
 * in sizeHint for the height and again in paint for the drawing, so both must pass the same inputs
 * or the text no longer fits its card. Heights are kept per question position and hold only for
 * one width and one wide setting.
 */
#include "ui/exam/readingcards.h"

#include "core/exam/readinglistmodel.h"
#include "ui/exam/examwidgets.h"
#include "ui/kit/icons.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace tolvanex {

QColor readingAccent() {
    const Theme& t = Theme::current();
    return t.dark ? t.primaryLight : t.primary;
}

ReadingPill::ReadingPill(const QString& icon, QColor colour, QWidget* parent)
    : QLabel(parent)
    , _icon(icon)
    , _colour(colour) {
    setTextSize(this, TextSize::caption, QFont::Bold);
    setMinimumHeight(ControlSize::readingChip);
}

// The spacing added to the text has to cover what paintEvent takes around it: 28 on the left for
// the icon and its gaps, 4 on the right. With less, the end of the text is cut.
QSize ReadingPill::sizeHint() const {
    return QSize(fontMetrics().horizontalAdvance(text()) + Spacing::l + Spacing::l + Spacing::s,
                 ControlSize::readingChip);
}

void ReadingPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half pixel inset keeps the outline, which is centred on the path, inside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 13, 13);
    p.fillPath(path, withAlpha(_colour, 15));
    p.setPen(QPen(withAlpha(_colour, 50), Stroke::hairline));
    p.drawPath(path);
    p.drawPixmap(QPointF(8, (height() - 16) / 2.0),
                 Icons::materialPixmap(_icon, 16, _colour, devicePixelRatioF()));
    p.setPen(_colour);
    p.setFont(font());
    p.drawText(QRectF(28, 0, width() - 32, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// Works from top to bottom with y as the running edge, since each part's place depends on the
// wrapped height of those above it. In a narrow row of 480 the padding is 16, so left is 24, right
// is 456 and top is 22. The minimum widths of 40 keep the text wrapping in very narrow rows.
ReadingCardLayout::ReadingCardLayout(const QuestionRecord& record, int position, int rowWidth, bool wide,
                                     const QFont& base) {
    const int pad = wide ? 20 : 16;
    badgeFont = textFont(base, wide ? TextSize::body : TextSize::caption, QFont::Bold);
    questionFont = textFont(base, wide ? TextSize::titleSmall : TextSize::bodyLarge, QFont::Medium);
    headingFont = textFont(base, wide ? TextSize::bodyLarge : TextSize::body, QFont::Bold);
    optionFont = textFont(base, wide ? TextSize::option : TextSize::optionCompact);
    optionBoldFont = textFont(base, wide ? TextSize::option : TextSize::optionCompact, QFont::Bold);
    questionText = tolvanex::questionText(record);

    const int left = kOuterH + pad;
    const int right = rowWidth - kOuterH - pad;
    const int top = kOuterTop + pad;
    const QString badgeText = QStringLiteral("Q%1").arg(position + 1);
    badge = QRect(left, top, QFontMetrics(badgeFont).horizontalAdvance(badgeText) + 20, kBadgeHeight);
    // The square reaches 4 past the right edge and 3 above the top, because paint insets the icon
    // by 4 on each side. With right at 456 the square starts at 428 and the 24 wide icon spans 432
    // to 456, flush with the panel below.
    mark = QRect(right - kMark + 4, top - 3, kMark, kMark);
    const int qLeft = badge.right() + 1 + Spacing::m;
    // The gap is measured to the visible icon, 4 inside its square, and not to the square itself.
    const int qWidth = qMax(40, mark.left() - Spacing::m + 4 - qLeft);
    const int qHeight = wrappedHeight(questionText, questionFont, qWidth);
    question = QRect(qLeft, top + 1, qWidth, qHeight);
    // The tallest of the three parts sets the height of this row, each counted from top: the
    // question starts 1 lower and the mark 3 higher. A question 20 high gives max(26, 21, 29) =
    // 29, one 40 high gives 41.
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
        // Without a known correct answer no option is marked.
        Option o{c.key, c.text, correct && *correct == c.key, {}, {}};
        const int textWidth = qMax(40, innerWidth - kOptionIndent);
        // Bold text runs wider and may wrap onto one more line, so the correct option is measured
        // in the font it is painted in.
        const int h = wrappedHeight(o.text, o.correct ? optionBoldFont : optionFont, textWidth);
        // A text 20 high gets the minimum line of 28 and sits 4 below its top; one 40 high gets a
        // line of 44 and sits 2 below.
        const int line = qMax(kOptionMinHeight, h + 4);
        o.lineRect = QRect(innerLeft, y, innerWidth, line);
        o.textRect = QRect(innerLeft + kOptionIndent, y + (line - h) / 2, textWidth, h);
        options.push_back(std::move(o));
        y += line;
    }
    y += Spacing::s;
    panel = QRect(left, panelTop, right - left, y - panelTop);
    // The card ends one padding below the panel; the outer margins belong to the row, so
    // neighbouring cards stay apart without any spacing in the view.
    height = y + pad + kOuterBottom;
    card = QRect(kOuterH, kOuterTop, rowWidth - 2 * kOuterH, height - kOuterTop - kOuterBottom);
}

// Repeats the arithmetic of the layout's mark without measuring any text, so a tap or a tooltip
// needs no full layout. The two must change together: a narrow row of 480 at the origin gives x
// 428 and y 19 in both. The result is in the row's own coordinates, not relative to its corner.
QRect readingMarkRect(const QRect& row, bool wide) {
    const int pad = wide ? 20 : 16;
    const int right = row.width() - ReadingCardLayout::kOuterH - pad;
    return QRect(row.left() + right - ReadingCardLayout::kMark + 4,
                 row.top() + ReadingCardLayout::kOuterTop + pad - 3, ReadingCardLayout::kMark,
                 ReadingCardLayout::kMark);
}

ReadingCardDelegate::ReadingCardDelegate(ReadingListModel* model, QObject* parent)
    : QStyledItemDelegate(parent)
    , _model(model) {}

// Padding and type differ between the two settings, so the kept heights are dropped. The view
// isn't told; the caller has it lay out its items again.
void ReadingCardDelegate::setWide(bool wide) {
    if (wide == _wide)
        return;
    _wide = wide;
    _heights.clear();
}

QSize ReadingCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // A view that asks before it knows its width gets the cards as last laid out.
    const int width = option.rect.width() > 0 ? option.rect.width() : (_width > 0 ? _width : kFirstWidth);
    // The loading row is answered first, so it neither changes the remembered width nor enters the
    // kept heights.
    if (index.data(ReadingListModel::LoadingRole).toBool())
        return QSize(width, kLoadingRowHeight);
    if (width != _width) {
        _width = width;
        _heights.clear();
    }
    const int position = _model->positionAt(index.row());
    auto it = _heights.constFind(position);
    // Keyed by position and not by row, so a height stays usable when the same question moves to
    // another row.
    if (it == _heights.constEnd()) {
        const ReadingCardLayout l(_model->recordAt(index.row()), position, width, _wide, option.font);
        it = _heights.insert(position, l.height);
    }
    return QSize(width, *it);
}

void ReadingCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    if (index.data(ReadingListModel::LoadingRole).toBool())
        return; // the view places a progress indicator there
    const Theme& theme = Theme::current();
    const int position = _model->positionAt(index.row());
    const bool current = position == _model->current();
    const bool marked = _model->data(index, ReadingListModel::BookmarkedRole).toBool();
    const ReadingCardLayout l(_model->recordAt(index.row()), position, option.rect.width(), _wide,
                              option.font);
    p->save();
    // The layout counts from the row's corner, so the painter is moved there instead of every
    // rectangle.
    p->translate(option.rect.topLeft());
    p->setRenderHint(QPainter::Antialiasing);

    // The card: raised, the current one higher with an outline (white on dark themes, the primary
    // on light ones, where white would not show).
    const QRectF box(l.card);
    Elevation::paint(*p, box, Radius::panel, current ? Elevation::card : Elevation::raised);
    QPainterPath path;
    path.addRoundedRect(box, Radius::panel, Radius::panel);
    p->fillPath(path, theme.card);
    if (current) {
        const QColor ring = theme.dark ? OnDark::text : readingAccent();
        // A faint band 6 wide lies under the sharp ring. Half of it falls outside the card, within
        // the row's outer margins.
        p->setPen(QPen(withAlpha(ring, 35), 6));
        p->drawPath(path);
        p->setPen(QPen(ring, Stroke::focus));
        p->drawPath(path);
    }

    // The badge: primary at 70 % with white text, inverted on the current card.
    QPainterPath badge;
    badge.addRoundedRect(QRectF(l.badge).adjusted(1, 1, -1, -1), Radius::panel, Radius::panel);
    if (current) {
        p->fillPath(badge, Named::invertedBadge);
        p->setPen(QPen(readingAccent(), 1.5));
        p->drawPath(badge);
        p->setPen(theme.primary);
    } else {
        p->fillPath(badge, withAlpha(theme.primary, 70));
        p->setPen(OnDark::text);
    }
    p->setFont(l.badgeFont);
    p->drawText(l.badge, Qt::AlignCenter, QStringLiteral("Q%1").arg(position + 1));

    p->setFont(l.questionFont);
    p->setPen(theme.text);
    p->drawText(l.question, ReadingCardLayout::kTextFlags, l.questionText);

    const QIcon icon = marked ? Icons::material(QStringLiteral("bookmark"), Named::orange)
                              : Icons::material(QStringLiteral("bookmark_border"), theme.secondaryText);
    icon.paint(p, l.mark.adjusted(4, 4, -4, -4));

    QPainterPath panel;
    panel.addRoundedRect(QRectF(l.panel), Radius::card, Radius::card);
    p->fillPath(panel, withAlpha(theme.text, 4));
    p->setFont(l.headingFont);
    p->setPen(theme.secondaryText);
    p->drawText(l.heading, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Choices:"));

    // The correct option green: ring, light fill, key and text bold.
    QFont keyFont = textFont(option.font, TextSize::optionKey, QFont::Bold);
    for (const ReadingCardLayout::Option& o : l.options) {
        const QRectF ring = l.ringRect(o);
        p->setPen(QPen(o.correct ? correctColour() : theme.divider, o.correct ? 2 : 1));
        // The brush is set for each option, as the green fill of the correct one would otherwise
        // carry over to those after it.
        p->setBrush(o.correct ? withAlpha(correctColour(), 20) : QColor(Qt::transparent));
        p->drawEllipse(ring);
        p->setFont(keyFont);
        p->setPen(o.correct ? correctColour() : theme.text);
        p->drawText(ring, Qt::AlignCenter, o.key);
        p->setFont(o.correct ? l.optionBoldFont : l.optionFont);
        p->setPen(o.correct ? readableTint(correctColour(), theme.card, theme.dark) : theme.text);
        p->drawText(o.textRect, ReadingCardLayout::kTextFlags, o.text);
    }
    p->restore();
}

} // namespace tolvanex
