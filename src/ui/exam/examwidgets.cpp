/*
 * Draws the exam pages' colour chip, snapping slider and result pie by hand, and supplies the
 * labels, colours and scrolling columns around them. Mouse and keys on the slider all end in
 * setValue, which clamps and reports real changes only. Painting and hit testing share one track
 * rectangle, so the thumb stands where a press would put it. The chip likewise measures with the
 * fonts it paints with.
 */
#include "ui/exam/examwidgets.h"

#include "core/exam/quizstats.h"
#include "ui/kit/icons.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

constexpr int kChipIcon = 18;
constexpr int kExamwidgetsChipPadH = 14;
constexpr int kChipPadV = 8;
constexpr int kChipGap = 6;
constexpr int kExamwidgetsThumb = 10; // thumb radius
constexpr int kTrackInset = 12;

// Used for measuring in sizeHint and for drawing in paintEvent; a different font in one of them
// would cut the label off or leave a gap.
QFont chipFont(const QFont& base) {
    return textFont(base, TextSize::body, QFont::Medium);
}

QFont badgeFont(const QFont& base) {
    return textFont(base, TextSize::caption, QFont::Bold);
}

} // namespace

QColor correctColour() {
    return Named::green;
}

QColor wrongColour() {
    return Named::red;
}

// Replaces the colour's own alpha. The percentage has to be 0 to 100 and is rounded down: 10 gives
// 2550 / 100 = 25 of 255.
QColor withAlpha(QColor c, int percent) {
    c.setAlpha(percent * 255 / 100);
    return c;
}

QLabel* examLabel(const QString& text, QWidget* parent, int pixelSize, QFont::Weight weight) {
    auto* l = new QLabel(text, parent);
    // Plain text keeps a "<" or a tag in an exam text visible as written, where the label would
    // otherwise guess whether it is markup.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    setTextSize(l, pixelSize, weight);
    return l;
}

// Hands back the scroll area and, through body and column, the widget and layout to fill. The
// scroll area owns the body, so callers must not delete it or use it for longer.
QScrollArea* transparentColumn(QWidget* parent, QWidget*& body, QVBoxLayout*& column, int spacing) {
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    setVariant(scroll, Variant::transparent);
    body = new QWidget;
    column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    // The body gets its layout before it is handed over, as QScrollArea requires for the contents
    // to show.
    scroll->setWidget(body);
    return scroll;
}

ColourChip::ColourChip(const QColor& color, const QString& icon, const QString& label, int count,
                       QWidget* parent)
    : QAbstractButton(parent)
    , _color(color)
    , _icon(icon)
    , _count(count) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    // The name follows the label without its spaces: "To Review" becomes "chip_ToReview", so a new
    // label also changes the name.
    setObjectName(QStringLiteral("chip_") + QString(label).remove(QLatin1Char(' ')));
    setAccessibleName(label);
}

// Adds up the same steps that paintEvent walks along x. A label 60 wide needs 28 + 18 + 6 + 60 =
// 112; a count 7 wide adds 6 + 7 + 12 = 25. A negative count means no badge, while 0 is shown.
QSize ColourChip::sizeHint() const {
    const QFontMetrics fm(chipFont(font()));
    int w = kExamwidgetsChipPadH * 2 + kChipIcon + kChipGap + fm.horizontalAdvance(text());
    if (_count >= 0)
        w += kChipGap + QFontMetrics(badgeFont(font())).horizontalAdvance(QString::number(_count)) + 12;
    return QSize(w, qMax(kChipIcon, fm.height()) + 2 * kChipPadV);
}

void ColourChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    Elevation::paint(p, box, box.height() / 2, Elevation::chip, 0.5);
    QPainterPath pill;
    pill.addRoundedRect(box, box.height() / 2, box.height() / 2);
    const QColor card = Theme::current().card;
    // The card colour goes under the tint, because a fill of 10 percent alone would let the shadow
    // show through.
    p.fillPath(pill, card);
    p.fillPath(pill, withAlpha(_color, underMouse() ? 18 : 10));
    p.setPen(QPen(withAlpha(_color, 30), Stroke::hairline));
    p.drawPath(pill);

    // The writing in the chip's hue, in the shade that reads on its own fill (the count's badge, the
    // deepest of them, included).
    const QColor ink = readableOnOwnTint(_color, card, 20);
    qreal x = kExamwidgetsChipPadH;
    const QPixmap icon = Icons::materialPixmap(_icon, kChipIcon, ink, devicePixelRatioF());
    p.drawPixmap(QPointF(x, (height() - kChipIcon) / 2.0), icon);
    x += kChipIcon + kChipGap;
    p.setFont(chipFont(font()));
    p.setPen(ink);
    const int textWidth = QFontMetrics(p.font()).horizontalAdvance(text());
    p.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    x += textWidth + kChipGap;
    if (_count >= 0) {
        p.setFont(badgeFont(font()));
        const QString n = QString::number(_count);
        const QRectF badge(x, height() / 2.0 - 9, QFontMetrics(p.font()).horizontalAdvance(n) + 12, 18);
        QPainterPath b;
        b.addRoundedRect(badge, 9, 9);
        p.fillPath(b, withAlpha(_color, 20));
        p.drawText(badge, Qt::AlignCenter, n);
    }
}

// The starting value is clamped too, but without a signal.
SnapSlider::SnapSlider(const SnapSteps& steps, int value, QWidget* parent)
    : QWidget(parent)
    , _steps(steps)
    , _value(steps.clamp(value)) {
    setObjectName(QStringLiteral("snapSlider"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumWidth(PanelSize::narrowList);
    setAccessibleName(QStringLiteral("Number"));
}

QSize SnapSlider::sizeHint() const {
    return QSize(PanelSize::questionCard, ControlSize::iconButton);
}

// An unchanged value ends here, so dragging within one stop emits nothing and two connected
// controls can't call each other endlessly.
void SnapSlider::setValue(int value) {
    const int v = _steps.clamp(value);
    if (v == _value)
        return;
    _value = v;
    update();
    Q_EMIT valueChanged(_value);
}

// The inset of 12 keeps the thumb, 10 in radius, inside the widget at both ends. The width is at
// least 1, since _pressAt divides by it.
QRectF SnapSlider::_track() const {
    return QRectF(kTrackInset, height() / 2.0 - 2, qMax(1, width() - 2 * kTrackInset), 4);
}

QPoint SnapSlider::positionOf(double value) const {
    const QRectF t = _track();
    return QPoint(qRound(t.left() + _steps.fraction(value) * t.width()), height() / 2);
}

void SnapSlider::_moveTo(int value) {
    setValue(value);
}

// Turns a position into a value: with a widget 224 wide and steps from 10 to 50, the track runs
// from 12 over 200 pixels, so x = 112 gives 10 + 0.5 * 40 = 30 before snapping. A drag past an end
// gives a value out of range, which setValue clamps.
void SnapSlider::_pressAt(double x) {
    if (_steps.max <= _steps.min)
        return; // nothing to choose
    const QRectF t = _track();
    const double raw = _steps.min + (x - t.left()) / t.width() * (_steps.max - _steps.min);
    _moveTo(_steps.snap(raw));
}

void SnapSlider::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::current();
    const QColor active = theme.dark ? theme.primaryLight : theme.primary;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF t = _track();
    const double at = t.left() + _steps.fraction(_value) * t.width();
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(active, 25));
    p.drawRoundedRect(t, Radius::bar, Radius::bar);
    p.setBrush(active);
    p.drawRoundedRect(QRectF(t.left(), t.top(), at - t.left(), t.height()), Radius::bar, Radius::bar);
    // The stops, as the ticks of a divided slider.
    for (int k = 0; k <= _steps.divisions; ++k) {
        // Both ends have a stop, so 4 divisions give 5 ticks. Those up to the thumb lie on the
        // filled part and need the contrasting colour.
        const double x = t.left() + _steps.fraction(_steps.stopAt(k)) * t.width();
        p.setBrush(x <= at ? withAlpha(theme.onPrimary, 70) : withAlpha(active, 60));
        p.drawEllipse(QPointF(x, t.center().y()), 1.5, 1.5);
    }
    if (hasFocus()) {
        p.setBrush(withAlpha(active, 20));
        p.drawEllipse(QPointF(at, t.center().y()), kExamwidgetsThumb + 8, kExamwidgetsThumb + 8);
    }
    p.setBrush(_steps.max > _steps.min && isEnabled() ? active : theme.secondaryText);
    p.drawEllipse(QPointF(at, t.center().y()), kExamwidgetsThumb, kExamwidgetsThumb);
}

void SnapSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        _pressAt(event->position().x());
}

void SnapSlider::mouseMoveEvent(QMouseEvent* event) {
    // A move event's button() is empty, so the held buttons are asked instead.
    if (event->buttons() & Qt::LeftButton)
        _pressAt(event->position().x());
}

void SnapSlider::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        _moveTo(_steps.step(_value, -1));
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        _moveTo(_steps.step(_value, +1));
        break;
    case Qt::Key_Home:
        _moveTo(_steps.min);
        break;
    case Qt::Key_End:
        _moveTo(_steps.max);
        break;
    default:
        // Keys without a meaning here go to the base class, which leaves them for the parent
        // widget.
        QWidget::keyPressEvent(event);
    }
}

StatsPie::StatsPie(double correct, double incorrect, int side, QWidget* parent)
    : QWidget(parent)
    , _correct(correct)
    , _incorrect(incorrect) {
    setObjectName(QStringLiteral("statsPie"));
    setFixedSize(side, side);
}

void StatsPie::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double r = width() / 2.0 - 4;
    const QRectF square(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    // The sweeps are in degrees. Negative spans run clockwise from the top: with 270 correct and
    // 90 incorrect, the second slice starts at 90 - 270 = -180 and ends at -270, the top again. If
    // both are 0, only the outline is drawn.
    const PieSweep sweep = pieSweep(_correct, _incorrect);
    // QPainter counts angles anticlockwise from three o'clock, in sixteenths of a degree.
    p.setPen(Qt::NoPen);
    if (sweep.correct > 0 || sweep.incorrect > 0) {
        p.setBrush(correctColour());
        p.drawPie(square, 90 * 16, -qRound(sweep.correct * 16));
        p.setBrush(wrongColour());
        p.drawPie(square, qRound((90 - sweep.correct) * 16), -qRound(sweep.incorrect * 16));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(OnDark::text, Stroke::focus));
    p.drawEllipse(centre, r, r);
}

} // namespace tolvanex
