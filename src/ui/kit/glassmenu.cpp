#include "ui/kit/glassmenu.h"

#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tolvanex {

namespace {

constexpr qreal kGlassmenuRadius = 15;

} // namespace

GlassMenuBody::GlassMenuBody(QWidget* parent)
    : QWidget(parent) {}

GlassMenuBody::~GlassMenuBody() = default;

void GlassMenuBody::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::current();
    QPainter p(this);
    QLinearGradient g(rect().topLeft(), rect().bottomRight());
    g.setColorAt(0, theme.primary);
    g.setColorAt(1, theme.primaryDark.isValid() ? theme.primaryDark : theme.primary.darker(140));
    p.fillRect(rect(), g);
}

GlassMenuTile::GlassMenuTile(const QString& label, QWidget* parent)
    : QWidget(parent)
    , _label(label) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(label);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumSize(120, 120);
}

GlassMenuTile::~GlassMenuTile() = default;

void GlassMenuTile::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    QPainterPath path;
    path.addRoundedRect(r, kGlassmenuRadius, kGlassmenuRadius);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, _pressed ? OnDark::glassPressed : OnDark::glass); // the ink while pressed
    g.setColorAt(1, _pressed ? OnDark::glassPressedFaint : OnDark::glassFaint);
    p.fillPath(path, g);
    p.setPen(QPen(OnDark::glassRim, 1.5));
    p.drawPath(path);
    if (hasFocus()) {
        p.setPen(QPen(OnDark::glassFocus, 2));
        p.drawRoundedRect(r.adjusted(3, 3, -3, -3), kGlassmenuRadius - 3, kGlassmenuRadius - 3);
    }

    QFont f = font();
    f.setPixelSize(TextSize::titleSmall);
    p.setFont(f);
    const QRect textRect = rect().adjusted(Spacing::s, Spacing::s, -Spacing::s, -Spacing::s);
    // The glow: the label blurred in the theme's light primary colour, under the white text.
    QColor glow = theme.primaryLight.isValid() ? theme.primaryLight : theme.primary.lighter(150);
    for (int i = 0; i < 3; ++i) {
        glow.setAlpha(90 - 25 * i);
        p.setPen(glow);
        const int d = 1 + i;
        for (const QPoint& o : {QPoint(-d, 0), QPoint(d, 0), QPoint(0, -d), QPoint(0, d)})
            p.drawText(textRect.translated(o), Qt::AlignCenter | Qt::TextWordWrap, _label);
    }
    p.setPen(OnDark::text);
    p.drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, _label);
}

void GlassMenuTile::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        _pressed = true;
        update();
    }
}

void GlassMenuTile::mouseReleaseEvent(QMouseEvent* event) {
    const bool tap =
        _pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    _pressed = false;
    update();
    if (tap)
        Q_EMIT tapped();
}

void GlassMenuTile::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        Q_EMIT tapped();
    else
        QWidget::keyPressEvent(event);
}

} // namespace tolvanex
