/*
 * Paints the rows of the category pages by hand, in two forms. The delegate draws a card for a
 * list item from the model's display text and an optional subtitle function, while the detail row
 * is a widget that wraps its value and copies it through a real button. Each form has one geometry
 * helper: copyIconRect() places the icon of a card, and _textRect() serves both the measuring and
 * the painting of a detail row, which keeps the two in step.
 */
#include "ui/drugs/categoryrows.h"

#include "ui/kit/icons.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace tolvanex {

namespace {

constexpr int kRowCardRadius = Radius::box;
constexpr int kIconBox = 40;

QFont fontOf(int pixelSize, QFont::Weight weight = QFont::Normal) {
    QFont f = QApplication::font();
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

// Leaves the painter without a pen, which the hover overlay in the delegate's paint() relies on to
// stay free of an outline.
void paintCard(QPainter& p, const QRectF& box) {
    Elevation::paint(p, box, kRowCardRadius, Elevation::raised);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::current().darkCard());
    p.drawRoundedRect(box, kRowCardRadius, kRowCardRadius);
}

} // namespace

CategorySuggestionDelegate::CategorySuggestionDelegate(QColor titleColor,
                                                       std::function<QString(int)> subtitle, QObject* parent)
    : QStyledItemDelegate(parent)
    , _titleColor(titleColor)
    , _subtitle(std::move(subtitle)) {}

CategorySuggestionDelegate::~CategorySuggestionDelegate() = default;

// Static and built from the row's box alone, so a caller can find the icon without a delegate or a
// painted row. The delegate itself only draws the icon and handles no click.
QRect CategorySuggestionDelegate::copyIconRect(const QRect& row) {
    return QRect(row.right() - Spacing::s - kIconBox, row.center().y() - kIconBox / 2, kIconBox, kIconBox);
}

// The height depends on whether there is a subtitle function, not on the text it returns, so a row
// with an empty second line is as tall as its neighbours.
QSize CategorySuggestionDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return QSize(PanelSize::sidePanel, _subtitle ? ControlSize::badge : ControlSize::header);
}

void CategorySuggestionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const bool enabled = index.flags() & Qt::ItemIsEnabled;
    if (!enabled) { // the "No items found!" row
        p.setPen(Theme::current().secondaryText);
        p.setFont(fontOf(TextSize::body));
        p.drawText(option.rect, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
        p.restore();
        return;
    }
    const QRectF card =
        QRectF(option.rect).adjusted(Spacing::xs, Spacing::xxs + 1, -Spacing::xs, -Spacing::xxs - 1);
    paintCard(p, card);
    if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) {
        p.setBrush(OnDark::cardHover);
        p.drawRoundedRect(card, kRowCardRadius, kRowCardRadius);
    }
    const QRect icon = copyIconRect(option.rect);
    // The text ends a small gap before the icon's box, so a long title is cut with an ellipsis
    // instead of running under the icon.
    const QRect text = QRect(int(card.left()) + Spacing::l, int(card.top()),
                             icon.left() - int(card.left()) - Spacing::l - Spacing::xs, int(card.height()));
    const QString title = index.data(Qt::DisplayRole).toString();
    const QString subtitle = _subtitle ? _subtitle(index.row()) : QString();
    const QFont titleFont = fontOf(TextSize::bodyLarge, QFont::Medium);
    const QFont subFont = fontOf(TextSize::caption);
    p.setFont(titleFont);
    p.setPen(_titleColor);
    if (_subtitle) {
        const int titleH = QFontMetrics(titleFont).height(), subH = QFontMetrics(subFont).height();
        // Centres title, gap and subtitle as one block. With a text height of 60, lines of 22 and
        // 16 and a gap of 2, the block starts (60 - 40) / 2 = 10 below the top.
        const int top = text.top() + (text.height() - titleH - subH - Spacing::xxs) / 2;
        p.drawText(QRect(text.left(), top, text.width(), titleH), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(titleFont).elidedText(title, Qt::ElideRight, text.width()));
        p.setFont(subFont);
        p.setPen(OnDark::text);
        p.drawText(QRect(text.left(), top + titleH + Spacing::xxs, text.width(), subH),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(subFont).elidedText(subtitle, Qt::ElideRight, text.width()));
    } else {
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(titleFont).elidedText(title, Qt::ElideRight, text.width()));
    }
    const int glyph = 20;
    // The pixmap is requested at the device's pixel ratio and drawn into a 20 by 20 logical box,
    // which keeps it sharp on scaled screens.
    p.drawPixmap(QRect(icon.center() - QPoint(glyph / 2, glyph / 2), QSize(glyph, glyph)),
                 Icons::materialPixmap(QStringLiteral("content_copy"), glyph, OnDark::text,
                                       p.device()->devicePixelRatioF()));
    p.restore();
}

CategoryDetailRow::CategoryDetailRow(const QString& key, const QString& value, QWidget* parent)
    : QWidget(parent)
    , _key(key)
    , _value(value) {
    setObjectName(QStringLiteral("detailRow"));
    setAccessibleName(key);
    // Not Fixed: a fixed row is held to its size hint, worked out at whatever width it had then, and
    // cut off a second line that wraps at its real width. Its layout gives it heightForWidth instead.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The button is in no layout; resizeEvent() places it.
    _copy = new QToolButton(this);
    _copy->setObjectName(QStringLiteral("copyValue"));
    setVariant(_copy, Variant::roundIcon);
    _copy->setIcon(Icons::material(QStringLiteral("content_copy"), OnDark::text, 20));
    _copy->setIconSize(IconSize::compact);
    _copy->setFixedSize(kIconBox, kIconBox);
    _copy->setCursor(Qt::PointingHandCursor);
    // Copies without a notice.
    connect(_copy, &QToolButton::clicked, this, [this] { QApplication::clipboard()->setText(_value); });
}

CategoryDetailRow::~CategoryDetailRow() = default;

// The height is 0 because callers take only the position and the wrap width from it. A very narrow
// row still gets 40 pixels to wrap in, so the width never turns zero or negative.
QRect CategoryDetailRow::_textRect(int width) const {
    return QRect(Spacing::l, Spacing::m, qMax(40, width - Spacing::l - kIconBox - Spacing::m), 0);
}

int CategoryDetailRow::heightForWidth(int width) const {
    const QRect r = _textRect(width);
    const QFontMetrics key(fontOf(TextSize::bodyLarge, QFont::Medium)), value(fontOf(TextSize::body));
    // The tall rectangle puts no practical limit on the lines, so the result is the height the
    // value needs at this width. Font and wrap flag must match paintEvent(), or the last lines
    // would be cut.
    const int valueH = value.boundingRect(QRect(0, 0, r.width(), 100000), Qt::TextWordWrap, _value).height();
    // A short value still leaves room for the copy button and its margins. The key counts as one
    // line, since it is painted without wrapping.
    return qMax(kIconBox + 2 * Spacing::s, Spacing::m + key.height() + Spacing::xxs + valueH + Spacing::m);
}

QSize CategoryDetailRow::sizeHint() const {
    // A row that has no width yet is measured as if it were 400 wide.
    const int w = width() > 0 ? width() : 400;
    return QSize(w, heightForWidth(w));
}

// Runs on height changes too, so the button stays centred when the value wraps onto more lines.
void CategoryDetailRow::resizeEvent(QResizeEvent*) {
    _copy->move(width() - Spacing::s - kIconBox, (height() - kIconBox) / 2);
}

void CategoryDetailRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(Spacing::xxs, Spacing::xxs, -Spacing::xxs, -Spacing::xxs);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::current().darkCard());
    p.drawRoundedRect(card, Radius::medium, Radius::medium);
    const QRect r = _textRect(width());
    const QFont keyFont = fontOf(TextSize::bodyLarge, QFont::Medium);
    const int keyH = QFontMetrics(keyFont).height();
    p.setFont(keyFont);
    p.setPen(kCategoryTitleYellow);
    p.drawText(QRect(r.left(), r.top(), r.width(), keyH), Qt::AlignLeft | Qt::AlignVCenter, _key);
    p.setFont(fontOf(TextSize::body));
    p.setPen(OnDark::text);
    // The rectangle reaches past the bottom of the widget on purpose of the wrap: only its width
    // shapes the text, and the row's height already comes from heightForWidth().
    p.drawText(QRect(r.left(), r.top() + keyH + Spacing::xxs, r.width(), height()), Qt::TextWordWrap, _value);
}

} // namespace tolvanex
