#include "ui/guides/routeofpresc.h"

#include "ui/guides/prescriptionspage.h"
#include "ui/kit/navigator.h"
#include "ui/kit/theme.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tolvanex {

namespace {

constexpr qreal kRadius = 15;
constexpr int kPadding = 16;

// The glass needs something to lie on: the menu's body is the theme's primary gradient.
class MenuBackground : public QWidget {
public:
    MenuBackground() { setObjectName("prescriptionMenuBody"); }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme& theme = Theme::current();
        QPainter p(this);
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, theme.primary);
        g.setColorAt(1, theme.primaryDark.isValid() ? theme.primaryDark : theme.primary.darker(140));
        p.fillRect(rect(), g);
    }
};

} // namespace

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
    path.addRoundedRect(r, kRadius, kRadius);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(255, 255, 255, 26)); // 10 %
    g.setColorAt(1, QColor(255, 255, 255, 13)); // 5 %
    p.fillPath(path, g);
    p.setPen(QPen(QColor(255, 255, 255, 51), 1.5)); // 20 %
    p.drawPath(path);
    if (hasFocus()) {
        p.setPen(QPen(QColor(255, 255, 255, 160), 2));
        p.drawRoundedRect(r.adjusted(3, 3, -3, -3), kRadius - 3, kRadius - 3);
    }

    QFont f = font();
    f.setPixelSize(18);
    p.setFont(f);
    const QRect textRect = rect().adjusted(8, 8, -8, -8);
    // The glow: the label blurred in the theme's light primary colour, under the white text.
    QColor glow = theme.primaryLight.isValid() ? theme.primaryLight : theme.primary.lighter(150);
    for (int i = 0; i < 3; ++i) {
        glow.setAlpha(90 - 25 * i);
        p.setPen(glow);
        const int d = 1 + i;
        for (const QPoint& o : {QPoint(-d, 0), QPoint(d, 0), QPoint(0, -d), QPoint(0, d)})
            p.drawText(textRect.translated(o), Qt::AlignCenter | Qt::TextWordWrap, _label);
    }
    p.setPen(Qt::white);
    p.drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, _label);
}

void GlassMenuTile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
}

void GlassMenuTile::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        Q_EMIT tapped();
    else
        QWidget::keyPressEvent(event);
}

route_presc_all::route_presc_all(Services& services, QWidget* parent)
    : Page(parent)
    , _services(services) {
    setObjectName("route_presc_all");
    setTitle(QStringLiteral("Prescription Type"));
    auto* body = new MenuBackground;
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    grid->setSpacing(kPadding);
    GlassMenuTile* egypt = _createMenuItem(QStringLiteral("GP EGYPT"), "gpEgyptTile");
    GlassMenuTile* saudi = _createMenuItem(QStringLiteral("GP Saudi Arabia"), "gpSaudiTile");
    connect(egypt, &GlassMenuTile::tapped, this, [this] {
        if (Navigator* nav = Navigator::of(this))
            nav->push(new PrescriptionsPage(_services));
    });
    connect(saudi, &GlassMenuTile::tapped, this, [this] {
        if (Navigator* nav = Navigator::of(this))
            nav->push(new PrescriptionsPageKSA(_services));
    });
    grid->addWidget(egypt, 0, 0, Qt::AlignTop);
    grid->addWidget(saudi, 0, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    setBody(body);
}

route_presc_all::~route_presc_all() = default;

GlassMenuTile* route_presc_all::_createMenuItem(const QString& label, const char* name) {
    auto* tile = new GlassMenuTile(label);
    tile->setObjectName(QLatin1String(name));
    return tile;
}

} // namespace tolvanex
