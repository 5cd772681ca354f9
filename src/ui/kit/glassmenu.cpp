/*
 * Paints a two-column menu in which body and tiles are separate widgets that agree only through
 * the theme. The body fills itself with a diagonal gradient; each tile, a child lying over it,
 * paints a black veil where one is needed, then the glass, a rim and the label. The veil is worked
 * out from the same two colours the body's gradient runs between, so a change to the gradient has
 * to go through the helpers here or labels may stop reading.
 */
#include "ui/kit/glassmenu.h"

#include "ui/kit/navigator.h"
#include "ui/kit/page.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QGridLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tolvanex {

namespace {

constexpr qreal kGlassmenuRadius = Radius::box;
constexpr int kGlassmenuColumns = 2;

// Without a dark primary the end is derived: darker(140) divides the HSV value by 1.4, so a value
// of 210 becomes 150.
QColor glassBodyEnd(const Theme& theme) {
    return theme.primaryDark.isValid() ? theme.primaryDark : theme.primary.darker(140);
}

// Where the body's gradient is lightest: the end that white reads on least.
QColor glassBodyLightest(const Theme& theme) {
    const QColor end = glassBodyEnd(theme);
    return contrastRatio(OnDark::text, theme.primary) <= contrastRatio(OnDark::text, end) ? theme.primary
                                                                                          : end;
}

} // namespace

GlassMenuBody::GlassMenuBody(QWidget* parent)
    : QWidget(parent) {}

GlassMenuBody::~GlassMenuBody() = default;

GlassMenuTile* GlassMenuBody::addTile(const QString& label, const QString& objectName,
                                      std::function<Page*()> opens) {
    // The grid is made with the first tile, so a body that never calls addTile stays free for
    // another layout; a widget holds just one, so the two ways must not be mixed.
    if (!_grid) {
        _grid = new QGridLayout(this);
        _grid->setContentsMargins(Spacing::l, Spacing::l, Spacing::l, Spacing::l);
        _grid->setSpacing(Spacing::l);
        for (int c = 0; c < kGlassmenuColumns; ++c)
            _grid->setColumnStretch(c, 1);
    }
    auto* tile = new GlassMenuTile(label, this);
    tile->setObjectName(objectName);
    // The navigator is looked up at the tap, not here, so the menu may be placed in one later.
    // Without one, opens is not called and no page is built.
    connect(tile, &GlassMenuTile::tapped, tile, [tile, opens = std::move(opens)] {
        if (Navigator* navigator = Navigator::of(tile))
            navigator->push(opens());
    });
    const int row = _tiles / kGlassmenuColumns;
    _grid->addWidget(tile, row, _tiles % kGlassmenuColumns, Qt::AlignTop);
    // The previous tile may have left stretch on this row, so it is taken back before the row
    // below gets it. The third tile (_tiles = 2) lands in row 1, column 0, and the stretch moves
    // from row 1 to row 2.
    _grid->setRowStretch(row, 0);
    _grid->setRowStretch(row + 1, 1); // the rows stay at the top
    ++_tiles;
    return tile;
}

QColor GlassMenuBody::veilUnderTiles(const Theme& theme) {
    return veilUnderWhite(glassBodyLightest(theme), OnDark::glass);
}

QColor GlassMenuBody::lightestTileGround(const Theme& theme) {
    // Laid from the bottom up in the order of painting: body, veil, glass.
    return laidOn(OnDark::glass, laidOn(veilUnderTiles(theme), glassBodyLightest(theme)));
}

void GlassMenuBody::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::current();
    QPainter p(this);
    QLinearGradient g(rect().topLeft(), rect().bottomRight());
    g.setColorAt(0, theme.primary);
    g.setColorAt(1, glassBodyEnd(theme));
    p.fillRect(rect(), g);
}

GlassMenuTile::GlassMenuTile(const QString& label, QWidget* parent)
    : TapTile(label, parent)
    , _label(label) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumSize(ControlSize::menuTile, ControlSize::menuTile);
}

GlassMenuTile::~GlassMenuTile() = default;

void GlassMenuTile::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half the 1.5 px rim falls outside the path; the inset of 0.75 keeps it from being cut off at
    // the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    QPainterPath path;
    path.addRoundedRect(r, kGlassmenuRadius, kGlassmenuRadius);
    // On a light primary the glass is darkened just so far that the white label reads.
    if (const QColor veil = GlassMenuBody::veilUnderTiles(theme); veil.alpha() > 0)
        p.fillPath(path, veil);
    const bool pressed = isPressed();
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, pressed ? OnDark::glassPressed : OnDark::glass); // the ink while pressed
    g.setColorAt(1, pressed ? OnDark::glassPressedFaint : OnDark::glassFaint);
    p.fillPath(path, g);
    p.setPen(QPen(OnDark::glassRim, 1.5));
    p.drawPath(path);

    QFont f = font();
    f.setPixelSize(TextSize::titleSmall);
    p.setFont(f);
    const QRect textRect = rect().adjusted(Spacing::s, Spacing::s, -Spacing::s, -Spacing::s);
    // The glow: the label blurred in the theme's light primary colour, under the white text.
    QColor glow = theme.primaryLight.isValid() ? theme.primaryLight : theme.primary.lighter(150);
    // Three rings of four copies each, shifted by 1, 2 and 3 px with alpha 90, 65 and 40, so the
    // glow fades outwards. The white label has to come last to lie on top.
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

} // namespace tolvanex
