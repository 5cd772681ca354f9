// Paints the pictures of the main page's feature cards and of the calculator menu's dosage forms: one medical
// illustration per card, 512 x 512, written as JPEG (.jfif). The page tints each picture with the theme's
// hue, so what matters here is the play of light and dark; the hues below only keep the files pleasant to
// look at on their own.
//
//   make-card-pictures <output folder>

#include "picturekit.h"

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cmath>
#include <cstdio>
#include <functional>

namespace cardpictures {

// Qt's integer HSL scale applies here: hue is in degrees, while saturation, lightness and alpha
// run from 0 to 255, not in percent. Lightness 120 is therefore a mid tone, not a bright one.
QColor hsl(int h, int s, int l, int a) {
    return QColor::fromHsl(h, s, l, a);
}

// Box blur of the alpha channel, three passes: close enough to a Gaussian for soft shadows.
QImage blurred(const QImage& source, int radius) {
    // The conversion gives a buffer of known pixel layout that can be overwritten, while the
    // caller's picture stays as it was for the later sharp draw.
    QImage img = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = img.width(), h = img.height();
    // One scratch line serves both directions, so it is sized for the longer side.
    std::vector<int> line(std::max(w, h));
    for (int pass = 0; pass < 3; ++pass) {
        // The first round blurs along columns and the second along rows. A box blur separates this
        // way, so the cost per pixel does not grow with the radius. Here n is the length of a line
        // and m the number of lines.
        for (int horizontal = 0; horizontal < 2; ++horizontal) {
            const int n = horizontal ? w : h, m = horizontal ? h : w;
            for (int j = 0; j < m; ++j) {
                // Maps position i on line j to a pixel, so the same loop below can walk rows and
                // columns alike.
                auto at = [&](int i) -> QRgb& {
                    return reinterpret_cast<QRgb*>(img.scanLine(horizontal ? j : i))[horizontal ? i : j];
                };
                // The results are written back into the same pixels, and the window still needs
                // the old values behind it, so it reads from this copy.
                for (int i = 0; i < n; ++i)
                    line[i] = qAlpha(at(i));
                // The window starts centred on position 0. Clamping repeats the border value
                // outside the image: with radius 9 the window has 19 samples, and ten of them are
                // line[0].
                int sum = 0;
                for (int i = -radius; i <= radius; ++i)
                    sum += line[std::clamp(i, 0, n - 1)];
                for (int i = 0; i < n; ++i) {
                    const int a = sum / (2 * radius + 1);
                    // Only the coverage survives. Black with alpha a is a valid premultiplied
                    // pixel, and it makes the result usable directly as a shadow.
                    at(i) = qRgba(0, 0, 0, a);
                    // Slides the window one step after the pixel is written. At i = 0 with radius
                    // 9 it adds line[10] and drops line[0], which stands in for position -9.
                    sum +=
                        line[std::clamp(i + radius + 1, 0, n - 1)] - line[std::clamp(i - radius, 0, n - 1)];
                }
            }
        }
    }
    // The result has the size of the source, so blur that would spread past the border is cut off
    // there.
    return img;
}

// The backdrop every card shares: a diagonal gradient, a soft light from above, faint plus signs and a
// few out-of-focus discs.
void paintBackdrop(QPainter& p, int hue, quint32 seed) {
    QLinearGradient g(0, 0, kSize, kSize);
    g.setColorAt(0, hsl(hue, 150, 120));
    // The second hue is wrapped to stay on the colour circle: 330 becomes 350, and 350 would
    // become 10.
    g.setColorAt(1, hsl((hue + 20) % 360, 170, 40));
    p.fillRect(0, 0, kSize, kSize, g);

    QRadialGradient light(kSize * 0.45, kSize * 0.25, kSize * 0.75);
    light.setColorAt(0, QColor(255, 255, 255, 90));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(0, 0, kSize, kSize, light);

    QRandomGenerator rng(seed);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 14; ++i) {
        // The upper bound is exclusive, so radii run from 14 to 73. Centres may fall near the
        // border, where the canvas cuts the disc.
        const double r = 14 + rng.bounded(60);
        const QPointF c(rng.bounded(kSize), rng.bounded(kSize));
        QRadialGradient disc(c, r);
        disc.setColorAt(0, QColor(255, 255, 255, 40));
        // The disc fades slowly over most of its radius and then drops to nothing at the rim, so
        // it looks like a blurred light without a hard edge.
        disc.setColorAt(0.8, QColor(255, 255, 255, 22));
        disc.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(disc);
        p.drawEllipse(c, r, r);
    }
    p.setPen(QPen(QColor(255, 255, 255, 26), 3, Qt::SolidLine, Qt::RoundCap));
    // Every second row is shifted by half a step: the row at y = 32 starts at x = 32, the next at
    // y = 96 starts at x = 64.
    for (int y = 32; y < kSize; y += 64)
        for (int x = 32 + (y / 64 % 2) * 32; x < kSize; x += 64) {
            p.drawLine(QPointF(x - 6, y), QPointF(x + 6, y));
            p.drawLine(QPointF(x, y - 6), QPointF(x, y + 6));
        }

    // The gradient's radius is 384, so it stays clear up to about 230 pixels from the centre. The
    // corners, about 362 away, get an alpha near 94, while the middle of each side gets only about
    // 18.
    QRadialGradient vignette(kSize / 2.0, kSize / 2.0, kSize * 0.75);
    vignette.setColorAt(0.6, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 110));
    p.fillRect(0, 0, kSize, kSize, vignette);
}

// Builds one card from back to front: backdrop, shadow, subject. The subject goes onto its own
// transparent layer first, because the shadow is derived from that layer's alpha.
QImage compose(int hue, quint32 seed, const std::function<void(QPainter&)>& subject) {
    QImage layer(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The enclosing block ends this painter before the layer is read for the shadow and the
        // final draw.
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        // The subject starts with default painter state plus antialiasing. It may leave its pen,
        // brush, font or clip changed, as this painter is used for nothing else.
        subject(p);
    }
    // A new QImage holds undefined pixels and this format has no alpha. That is fine only because
    // the backdrop's first fill covers the full square.
    QImage out(kSize, kSize, QImage::Format_RGB32);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    paintBackdrop(p, hue, seed);
    p.setOpacity(0.55);
    // The offset puts the shadow to the lower right, which suits the highlights that the shapes
    // carry at their upper left. Opacity has to go back to 1 before the subject is drawn, or the
    // backdrop would show through it.
    p.drawImage(QPointF(10, 18), blurred(layer, 9));
    p.setOpacity(1);
    p.drawImage(0, 0, layer);
    return out;
}

// The coordinates are those of the painter at drawing time, so inside a translated and rotated
// block the shading turns with the shape. Beyond top and bottom the end colours simply continue.
QLinearGradient vertical(double top, double bottom, const QColor& a, const QColor& b) {
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

void textBars(QPainter& p, double x, double y, double width, int rows, double gap, const QColor& c) {
    p.setPen(QPen(c, 9, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < rows; ++i) {
        // Varies the lengths so the bars look like lines of writing. Six rows get the factors 1,
        // 0.85, 0.6, 0.85, 1 and 0.6, since the test for every third row comes before the odd/even
        // one.
        const double w = width * (i % 3 == 2 ? 0.6 : (i % 2 ? 0.85 : 1.0));
        p.drawLine(QPointF(x, y + i * gap), QPointF(x + w, y + i * gap));
    }
}

// Draws around the origin with the length along x, then lets the transform place it. Positive
// angles turn clockwise because y points down. Colour a is for the left half before rotation, b
// for the right.
void capsule(QPainter& p, QPointF centre, double length, double thickness, double angle, const QColor& a,
             const QColor& b) {
    p.save();
    p.translate(centre);
    p.rotate(angle);
    const double r = thickness / 2;
    QPainterPath whole;
    // A corner radius of half the thickness makes the ends full semicircles.
    whole.addRoundedRect(QRectF(-length / 2, -r, length, thickness), r, r);
    QPainterPath left;
    left.addRect(QRectF(-length / 2, -r, length / 2, thickness));
    p.setPen(Qt::NoPen);
    // The whole body is painted in b and the left half then covers it in a, so no gap can open at
    // the seam. Light above and dark below make it look round.
    p.setBrush(vertical(-r, r, b.lighter(130), b.darker(130)));
    p.drawPath(whole);
    p.setBrush(vertical(-r, r, a.lighter(120), a.darker(140)));
    // The intersection keeps the rounded left end and cuts straight across the middle.
    p.drawPath(whole.intersected(left));
    p.setBrush(QColor(255, 255, 255, 90));
    // A gloss strip, scaled with the radius. For a thickness of 92, r is 46, so the strip starts
    // 32.2 above the axis and is inset 27.6 at each end.
    p.drawRoundedRect(QRectF(-length / 2 + r * 0.6, -r * 0.7, length - r * 1.2, r * 0.45), r * 0.2, r * 0.2);
    p.restore();
}

void tablet(QPainter& p, QPointF c, double r, const QColor& colour) {
    // The light sits up and to the left of the centre. The far rim is about 1.57 r from it, just
    // past the gradient's radius of 1.5 r, so the lower right reaches the darkest tone.
    QRadialGradient g(c - QPointF(r * 0.35, r * 0.45), r * 1.5);
    g.setColorAt(0, colour.lighter(115));
    g.setColorAt(1, colour.darker(135));
    p.setPen(QPen(colour.darker(150), 2));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(colour.darker(160), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c - QPointF(r * 0.6, 0), c + QPointF(r * 0.6, 0));
}

void prescription(QPainter& p) {
    const QRectF board(116, 64, 280, 360);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(board.top(), board.bottom(), hsl(28, 90, 120), hsl(24, 110, 70)));
    p.drawRoundedRect(board, 22, 22);
    p.setBrush(vertical(0, 1, Qt::white, Qt::white));
    p.setBrush(QColor(250, 251, 252));
    // The larger top margin leaves wood showing for the clip. The sheet spans x 138 to 374 and y
    // 108 to 402, and the text below is placed relative to it.
    const QRectF paper = board.adjusted(22, 44, -22, -22);
    p.drawRoundedRect(paper, 8, 8);
    p.setBrush(vertical(44, 112, hsl(210, 15, 200), hsl(210, 15, 110)));
    p.drawRoundedRect(QRectF(200, 44, 112, 52), 14, 14);
    p.setBrush(hsl(210, 10, 60));
    p.drawEllipse(QPointF(256, 62), 9, 9);

    // The point size of 1 is only a placeholder: setPixelSize replaces it, which ties the letters
    // to the canvas rather than to a screen's resolution.
    QFont f(QStringLiteral("DejaVu Serif"), 1, QFont::Bold);
    f.setPixelSize(86);
    f.setItalic(true);
    p.setFont(f);
    p.setPen(hsl(4, 170, 95));
    p.drawText(QRectF(paper.left() + 18, paper.top() + 8, 150, 100), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Rx"));
    // Six rows 30 apart start at y = 242 and end at 392, which still fits above the sheet's lower
    // edge at 402.
    textBars(p, paper.left() + 24, paper.top() + 134, paper.width() - 48, 6, 30, hsl(210, 25, 185));

    // A pen lying across the board.
    p.save();
    // The pen is drawn along the x axis with its nib on the right. The rotation by -50 lifts that
    // end, so the nib points up and to the right, at about (450, 237).
    p.translate(372, 330);
    p.rotate(-50);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(-14, 14, hsl(220, 120, 110), hsl(220, 140, 45)));
    p.drawRoundedRect(QRectF(-130, -14, 210, 28), 12, 12);
    p.setBrush(hsl(45, 60, 200));
    p.drawRect(QRectF(-60, -14, 16, 28));
    QPainterPath nib;
    nib.moveTo(80, -12);
    nib.lineTo(122, 0);
    nib.lineTo(80, 12);
    nib.closeSubpath();
    p.setBrush(hsl(45, 40, 170));
    p.drawPath(nib);
    p.restore();
}

void calculator(QPainter& p) {
    const QRectF body(136, 60, 240, 350);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(body.top(), body.bottom(), hsl(220, 30, 80), hsl(220, 35, 35)));
    p.drawRoundedRect(body, 30, 30);
    p.setBrush(QColor(255, 255, 255, 30));
    // The bottom offset cancels the body's height and leaves 40, so this sheen covers only y 66 to
    // 100 whatever the height of the body.
    p.drawRoundedRect(body.adjusted(6, 6, -6, -body.height() + 40), 24, 24);
    const QRectF screen(body.left() + 24, body.top() + 28, body.width() - 48, 74);
    p.setBrush(vertical(screen.top(), screen.bottom(), hsl(150, 80, 215), hsl(150, 60, 170)));
    p.drawRoundedRect(screen, 12, 12);
    QFont f(QStringLiteral("DejaVu Sans Mono"), 1, QFont::Bold);
    f.setPixelSize(44);
    p.setFont(f);
    p.setPen(hsl(160, 60, 45));
    p.drawText(screen.adjusted(12, 0, -14, 0), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("12.5"));
    const double key = 42, gap = 12;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // Columns step by 54 and rows by 60. The last row starts at y = 364 and ends at 406,
            // just inside the body's edge at 410, so a larger key or gap needs a taller body.
            const QRectF k(body.left() + 24 + c * (key + gap), body.top() + 124 + r * (key + gap + 6), key,
                           key);
            const bool accent = c == 3;
            // Needed on each round of keys because the pen set for the display text would
            // otherwise outline them.
            p.setPen(Qt::NoPen);
            p.setBrush(vertical(k.top(), k.bottom(), accent ? hsl(15, 200, 150) : hsl(220, 20, 235),
                                accent ? hsl(10, 190, 95) : hsl(220, 15, 180)));
            p.drawRoundedRect(k, 10, 10);
        }
    // A drop of medicine beside it.
    QPainterPath drop;
    drop.moveTo(404, 250);
    // The first control point equals the starting point and the last cubic ends the same way,
    // which gives a sharp tip. The arc between them runs from the left through the bottom to the
    // right, as Qt counts positive angles counter-clockwise.
    drop.cubicTo(404, 250, 360, 312, 360, 340);
    drop.arcTo(QRectF(360, 318, 88, 88), 180, 180);
    drop.cubicTo(448, 312, 404, 250, 404, 250);
    QRadialGradient dg(392, 330, 70);
    dg.setColorAt(0, hsl(200, 200, 210));
    dg.setColorAt(1, hsl(205, 200, 110));
    p.setPen(QPen(QColor(255, 255, 255, 180), 3));
    p.setBrush(dg);
    p.drawPath(drop);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QPointF(384, 340), 8, 14);
}

// Relies on painting order: the pills come first, then the handle, then the translucent lens,
// through which the capsule stays visible.
void drugSearch(QPainter& p) {
    capsule(p, QPointF(220, 240), 260, 92, -35, hsl(0, 170, 120), hsl(40, 40, 235));
    tablet(p, QPointF(130, 110), 40, hsl(200, 40, 235));
    // Magnifying glass over the capsule.
    const QPointF lens(270, 210);
    const double r = 104;
    p.save();
    p.translate(lens);
    p.rotate(45);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(-20, 20, hsl(30, 30, 90), hsl(30, 40, 40)));
    // The handle begins 108 from the lens centre, while the rim drawn later covers 93 to 115, so
    // the joint is hidden under the rim.
    p.drawRoundedRect(QRectF(r + 4, -22, 150, 44), 20, 20);
    p.setBrush(hsl(30, 20, 170));
    p.drawRect(QRectF(r - 4, -16, 24, 32));
    p.restore();
    QRadialGradient glass(lens - QPointF(30, 30), r * 1.4);
    glass.setColorAt(0, QColor(255, 255, 255, 120));
    glass.setColorAt(0.7, QColor(200, 230, 255, 60));
    glass.setColorAt(1, QColor(160, 200, 255, 90));
    p.setBrush(glass);
    // The rim is a 22 wide stroke with a gradient as its brush. It is set after the restore, so
    // its light comes from the top of the canvas and not along the tilted handle.
    p.setPen(QPen(vertical(lens.y() - r, lens.y() + r, hsl(210, 10, 230), hsl(210, 15, 110)), 22));
    p.drawEllipse(lens, r, r);
    p.setPen(QPen(QColor(255, 255, 255, 200), 8, Qt::SolidLine, Qt::RoundCap));
    // Arc angles are in sixteenths of a degree, counter-clockwise from three o'clock. This
    // reflection runs from 100 to 160 degrees, at the upper left.
    p.drawArc(QRectF(lens.x() - r + 26, lens.y() - r + 26, 2 * r - 52, 2 * r - 52), 100 * 16, 60 * 16);
}

void laboratory(QPainter& p) {
    // Erlenmeyer flask.
    QPainterPath flask;
    flask.moveTo(222, 84);
    flask.lineTo(290, 84);
    flask.lineTo(290, 196);
    flask.lineTo(384, 376);
    flask.quadTo(396, 412, 356, 412);
    flask.lineTo(156, 412);
    flask.quadTo(116, 412, 128, 376);
    flask.lineTo(222, 196);
    flask.closeSubpath();
    p.setPen(QPen(QColor(255, 255, 255, 230), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawPath(flask);
    QPainterPath liquid;
    // A plain rectangle wider than the flask: intersecting it with the outline gives a level
    // surface at y = 290 and sides that follow the glass.
    liquid.addRect(QRectF(100, 290, 320, 140));
    QRadialGradient lg(256, 300, 200);
    lg.setColorAt(0, hsl(130, 200, 170));
    lg.setColorAt(1, hsl(140, 200, 80));
    p.setPen(Qt::NoPen);
    p.setBrush(lg);
    p.drawPath(flask.intersected(liquid));
    p.setBrush(QColor(255, 255, 255, 170));
    // The first entry names its type so the list's element type can be deduced; the others then
    // need only braces. Three bubbles lie below the surface at y = 290 and three rise above it.
    for (auto [x, y, r] : {std::tuple{220, 350, 12},
                           {266, 320, 8},
                           {300, 372, 16},
                           {250, 238, 9},
                           {268, 190, 6},
                           {240, 140, 11}})
        p.drawEllipse(QPointF(x, y), r, r);
    p.setBrush(QColor(255, 255, 255, 235));
    // The lip comes last so that it hides the flask's straight top edge at y = 84.
    p.drawRoundedRect(QRectF(208, 70, 96, 22), 10, 10);

    // A test tube leaning on it.
    p.save();
    p.translate(392, 230);
    p.rotate(14);
    QPainterPath tube;
    tube.addRoundedRect(QRectF(-22, -130, 44, 230), 22, 22);
    p.setPen(QPen(QColor(255, 255, 255, 230), 6));
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawPath(tube);
    QPainterPath fill;
    // Wider than the tube and reaching past its foot, so the tube alone shapes the sides and the
    // rounded bottom of the filling.
    fill.addRect(QRectF(-30, 10, 60, 100));
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(10, 100, hsl(330, 200, 170), hsl(330, 200, 90)));
    p.drawPath(tube.intersected(fill));
    p.restore();
}

void mindMap(QPainter& p) {
    const QPointF centre(256, 228);
    struct Branch {
        double angle, length, size;
        int twigs;
    };
    // Angles are in degrees, with 0 to the right and positive values turning downward because y
    // grows that way; -90 is therefore the branch pointing up. Size is the radius of the end node.
    const Branch branches[] = {{-150, 150, 34, 2}, {-90, 140, 30, 1}, {-30, 150, 34, 2},
                               {30, 150, 30, 2},   {150, 150, 30, 2}, {90, 140, 28, 0}};
    auto point = [](QPointF from, double angle, double length) {
        const double a = angle * M_PI / 180.0;
        return from + QPointF(std::cos(a) * length, std::sin(a) * length);
    };
    for (const Branch& b : branches) {
        const QPointF end = point(centre, b.angle, b.length);
        QPainterPath curve;
        curve.moveTo(centre);
        // The control point lies 18 degrees off the branch at 60 percent of its length, so the
        // branches all bend in the same rotational sense.
        curve.quadTo(point(centre, b.angle - 18, b.length * 0.6), end);
        p.setPen(QPen(QColor(255, 255, 255, 220), 9, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
        for (int t = 0; t < b.twigs; ++t) {
            // The first twig leans 34 degrees one way, the second the other way. A branch with a
            // single twig gets only the -34 side: the upward branch at -90 has its twig at -124.
            const double ta = b.angle + (t ? 34 : -34);
            const QPointF twig = point(end, ta, 70);
            p.setPen(QPen(QColor(255, 255, 255, 170), 5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(end, twig);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 200));
            p.drawEllipse(twig, 13, 13);
        }
        // The node is painted after its branch and twigs to cover their line ends; the central
        // node does the same for the branches once the loop is done.
        QRadialGradient g(end - QPointF(8, 8), b.size * 1.3);
        g.setColorAt(0, hsl(45, 230, 200));
        g.setColorAt(1, hsl(35, 230, 120));
        p.setPen(QPen(Qt::white, 4));
        p.setBrush(g);
        p.drawEllipse(end, b.size, b.size);
    }
    QRadialGradient core(centre - QPointF(16, 18), 90);
    core.setColorAt(0, Qt::white);
    core.setColorAt(1, hsl(200, 40, 200));
    p.setPen(QPen(hsl(200, 60, 90), 5));
    p.setBrush(core);
    p.drawEllipse(centre, 62, 62);
    // A small brain outline in the central node.
    p.setPen(QPen(hsl(340, 160, 110), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath brain;
    brain.moveTo(centre + QPointF(0, -32));
    brain.cubicTo(centre + QPointF(-30, -44), centre + QPointF(-50, -10), centre + QPointF(-34, 8));
    brain.cubicTo(centre + QPointF(-44, 30), centre + QPointF(-16, 40), centre + QPointF(0, 30));
    brain.cubicTo(centre + QPointF(16, 40), centre + QPointF(44, 30), centre + QPointF(34, 8));
    brain.cubicTo(centre + QPointF(50, -10), centre + QPointF(30, -44), centre + QPointF(0, -32));
    // The line from the top to the bottom middle separates the two halves. The moves after it
    // start the short folds, which mirror each other about that line.
    brain.lineTo(centre + QPointF(0, 30));
    brain.moveTo(centre + QPointF(-22, -6));
    brain.quadTo(centre + QPointF(-10, 2), centre + QPointF(-18, 16));
    brain.moveTo(centre + QPointF(22, -6));
    brain.quadTo(centre + QPointF(10, 2), centre + QPointF(18, 16));
    p.drawPath(brain);
}

void globe(QPainter& p) {
    const QPointF c(256, 230);
    const double r = 150;
    QRadialGradient sea(c - QPointF(50, 60), r * 1.5);
    sea.setColorAt(0, hsl(195, 200, 200));
    sea.setColorAt(1, hsl(210, 200, 70));
    p.setPen(Qt::NoPen);
    p.setBrush(sea);
    p.drawEllipse(c, r, r);
    QPainterPath sphere;
    sphere.addEllipse(c, r, r);
    // Keeps the land, grid and shine inside the disc, so the curves need not follow its edge
    // exactly.
    p.setClipPath(sphere);
    // Continents, loosely.
    p.setBrush(hsl(110, 120, 150));
    QPainterPath land;
    land.moveTo(c + QPointF(-120, -70));
    land.cubicTo(c + QPointF(-60, -130), c + QPointF(0, -90), c + QPointF(-20, -40));
    land.cubicTo(c + QPointF(-40, 0), c + QPointF(-10, 30), c + QPointF(-40, 80));
    land.cubicTo(c + QPointF(-70, 120), c + QPointF(-100, 40), c + QPointF(-130, 10));
    land.closeSubpath();
    land.moveTo(c + QPointF(30, -110));
    land.cubicTo(c + QPointF(120, -120), c + QPointF(150, -40), c + QPointF(100, -10));
    land.cubicTo(c + QPointF(70, 10), c + QPointF(110, 90), c + QPointF(60, 110));
    land.cubicTo(c + QPointF(30, 60), c + QPointF(20, -40), c + QPointF(30, -110));
    p.drawPath(land);
    p.setPen(QPen(QColor(255, 255, 255, 150), 4));
    p.setBrush(Qt::NoBrush);
    // Narrow ellipses of full height pass for meridians seen at an angle; the straight line below
    // is the one facing the viewer.
    for (double w : {0.35, 0.7})
        p.drawEllipse(c, r * w, r);
    p.drawLine(c - QPointF(0, r), c + QPointF(0, r));
    for (double y : {-0.5, 0.0, 0.5}) {
        // Half the chord at that height, so each parallel ends on the rim: at y = 0.5 it is 150
        // times the root of 0.75, about 130.
        const double half = r * std::sqrt(1 - y * y);
        p.drawLine(c + QPointF(-half, y * r), c + QPointF(half, y * r));
    }
    QRadialGradient shine(c - QPointF(60, 70), r);
    shine.setColorAt(0, QColor(255, 255, 255, 110));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(c, r, r);
    // The clip must be off before this point is passed: half of the outline's width lies outside
    // the disc, and the orbit reaches 1.35 r.
    p.setClipping(false);
    p.setPen(QPen(QColor(255, 255, 255, 230), 6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    // An orbit around it.
    p.save();
    p.translate(c);
    p.rotate(-20);
    p.setPen(QPen(QColor(255, 255, 255, 200), 7, Qt::SolidLine, Qt::RoundCap));
    // Starts at 200 degrees and sweeps 300, which leaves a gap of 60 degrees on the left of the
    // tilted ellipse.
    p.drawArc(QRectF(-r * 1.35, -r * 0.42, r * 2.7, r * 0.84), 200 * 16, 300 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(hsl(45, 230, 170));
    p.drawEllipse(QPointF(r * 1.3, -r * 0.1), 16, 16);
    p.restore();
}

void drugs(QPainter& p) {
    // A blister strip behind the loose pills.
    p.save();
    p.translate(250, 190);
    p.rotate(-12);
    p.setPen(QPen(QColor(255, 255, 255, 200), 3));
    p.setBrush(vertical(-90, 90, hsl(210, 20, 225), hsl(210, 20, 160)));
    p.drawRoundedRect(QRectF(-170, -90, 340, 180), 20, 20);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            const QPointF at(-120 + c * 80, -40 + r * 80);
            QRadialGradient bubble(at - QPointF(10, 10), 40);
            bubble.setColorAt(0, QColor(255, 255, 255, 240));
            bubble.setColorAt(1, hsl(210, 30, 190));
            p.setPen(QPen(hsl(210, 20, 140), 2));
            p.setBrush(bubble);
            p.drawEllipse(at, 30, 30);
            // Leaves two pockets without a pill, the fourth in the upper row and the third in the
            // lower, so the strip looks partly used.
            if (r + c != 3) {
                p.setPen(Qt::NoPen);
                p.setBrush(hsl(20, 160, 150));
                p.drawEllipse(at, 18, 18);
            }
        }
    p.restore();
    capsule(p, QPointF(170, 330), 190, 70, 25, hsl(350, 180, 110), hsl(40, 30, 240));
    capsule(p, QPointF(350, 320), 170, 64, -40, hsl(200, 180, 100), hsl(50, 200, 180));
    tablet(p, QPointF(270, 395), 36, hsl(0, 0, 240));
    tablet(p, QPointF(430, 410), 30, hsl(40, 200, 190));
}

void dictionary(QPainter& p) {
    const double top = 110, bottom = 370;
    // Two pages of an open book.
    for (int side = 0; side < 2; ++side) {
        QPainterPath page;
        // Mirrors the page about the spine at x = 256, so one set of offsets draws both sides.
        const double s = side ? 1 : -1;
        page.moveTo(256, top + 20);
        page.cubicTo(256 + s * 60, top - 10, 256 + s * 150, top - 6, 256 + s * 200, top + 10);
        page.lineTo(256 + s * 200, bottom);
        page.cubicTo(256 + s * 150, bottom - 16, 256 + s * 60, bottom - 16, 256, bottom + 14);
        page.closeSubpath();
        p.setPen(QPen(hsl(30, 40, 150), 3));
        p.setBrush(vertical(top, bottom, hsl(40, 80, 250), hsl(40, 60, 220)));
        p.drawPath(page);
    }
    // The cover showing below the pages.
    QPainterPath cover;
    // The cover spans x 40 to 472, which is 16 more than the pages on each side. It is painted
    // after them and overlaps their lower edge.
    cover.moveTo(40, bottom + 2);
    cover.lineTo(40, bottom + 22);
    cover.cubicTo(120, bottom + 8, 200, bottom + 12, 256, bottom + 40);
    cover.cubicTo(312, bottom + 12, 392, bottom + 8, 472, bottom + 22);
    cover.lineTo(472, bottom + 2);
    cover.cubicTo(392, bottom - 10, 312, bottom - 6, 256, bottom + 18);
    cover.cubicTo(200, bottom - 6, 120, bottom - 10, 40, bottom + 2);
    p.setPen(Qt::NoPen);
    p.setBrush(hsl(220, 120, 70));
    p.drawPath(cover);
    // Left page: a red cross; right page: lines of text.
    p.setBrush(hsl(0, 190, 120));
    const QPointF c(150, 230);
    p.drawRoundedRect(QRectF(c.x() - 18, c.y() - 56, 36, 112), 6, 6);
    p.drawRoundedRect(QRectF(c.x() - 56, c.y() - 18, 112, 36), 6, 6);
    QFont f(QStringLiteral("DejaVu Serif"), 1, QFont::Bold);
    f.setPixelSize(40);
    p.setFont(f);
    p.setPen(hsl(220, 120, 70));
    // The dash is not an ASCII character, so the source has to be saved and compiled in an
    // encoding that keeps it.
    p.drawText(QRectF(290, 128, 140, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("A–Z"));
    textBars(p, 292, 196, 130, 5, 30, hsl(30, 30, 175));
}

void fallback(QPainter& p) {
    const QPointF c(256, 228);
    QRadialGradient g(c - QPointF(40, 50), 220);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, hsl(210, 30, 200));
    p.setPen(QPen(QColor(255, 255, 255, 230), 8));
    p.setBrush(g);
    p.drawEllipse(c, 150, 150);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(c.y() - 90, c.y() + 90, hsl(0, 200, 140), hsl(355, 200, 90)));
    QPainterPath cross;
    cross.addRoundedRect(QRectF(c.x() - 30, c.y() - 92, 60, 184), 12, 12);
    cross.addRoundedRect(QRectF(c.x() - 92, c.y() - 30, 184, 60), 12, 12);
    // The default odd-even rule would leave a hole where the two bars cross. The winding rule must
    // be set before simplified(), which then merges them into one outline.
    cross.setFillRule(Qt::WindingFill);
    p.drawPath(cross.simplified());
    // A pulse line across the disc.
    QPainterPath pulse;
    pulse.moveTo(60, 380);
    for (auto [x, y] :
         {std::pair{180, 380}, {206, 340}, {236, 430}, {266, 320}, {292, 400}, {312, 380}, {452, 380}})
        pulse.lineTo(x, y);
    p.setPen(QPen(Qt::white, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(pulse);
}

// The calculator menu's dosage forms.
void glassBody(QPainter& p, const QPainterPath& shape, int hue) {
    p.setPen(QPen(QColor(255, 255, 255, 220), 6));
    p.setBrush(vertical(shape.boundingRect().top(), shape.boundingRect().bottom(), hsl(hue, 160, 170),
                        hsl(hue, 170, 80)));
    p.drawPath(shape);
}

// The cross has a fixed size of 52, centred in the rectangle, so a label must be larger than that
// both ways. The smallest used here is 80 by 90, on the vials.
void label(QPainter& p, const QRectF& r) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(r, 10, 10);
    p.setBrush(hsl(0, 190, 120));
    const QPointF c = r.center();
    p.drawRect(QRectF(c.x() - 8, c.y() - 26, 16, 52));
    p.drawRect(QRectF(c.x() - 26, c.y() - 8, 52, 16));
}

void syrupBottle(QPainter& p) {
    QPainterPath bottle;
    bottle.addRoundedRect(QRectF(156, 170, 200, 270), 40, 40);
    // The neck reaches 10 into the body so that the two merge under the winding rule, without an
    // inner line when glassBody strokes them. The cap later hides the top of the neck.
    bottle.addRect(QRectF(216, 120, 80, 60));
    bottle.setFillRule(Qt::WindingFill);
    glassBody(p, bottle.simplified(), 25);
    p.setPen(Qt::NoPen);
    p.setBrush(hsl(220, 60, 230));
    p.drawRoundedRect(QRectF(206, 76, 100, 52), 10, 10);
    label(p, QRectF(186, 250, 140, 110));
}

void dropper(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(60, 170, hsl(0, 150, 150), hsl(0, 160, 90)));
    // The bulb ends at y = 180 and the glass starts at 176; the overlap avoids a gap between them.
    p.drawRoundedRect(QRectF(206, 60, 100, 120), 46, 46);
    QPainterPath tube;
    tube.moveTo(226, 176);
    tube.lineTo(286, 176);
    tube.lineTo(266, 330);
    tube.lineTo(246, 330);
    tube.closeSubpath();
    glassBody(p, tube, 200);
    QPainterPath drop;
    drop.moveTo(256, 360);
    drop.cubicTo(300, 420, 290, 460, 256, 460);
    drop.cubicTo(222, 460, 212, 420, 256, 360);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(360, 460, hsl(200, 200, 200), hsl(210, 200, 120)));
    p.drawPath(drop);
}

void vials(QPainter& p) {
    for (int i = 0; i < 2; ++i) {
        // The vials are 110 wide and 140 apart, leaving 30 between them. The body, neck and cap
        // overlap as in the syrup bottle.
        const double x = 130 + i * 140;
        QPainterPath vial;
        vial.addRoundedRect(QRectF(x, 190, 110, 230), 18, 18);
        vial.addRect(QRectF(x + 25, 150, 60, 50));
        vial.setFillRule(Qt::WindingFill);
        glassBody(p, vial.simplified(), 190 + i * 30);
        p.setPen(Qt::NoPen);
        p.setBrush(hsl(0, 170, 110));
        p.drawRoundedRect(QRectF(x + 15, 116, 80, 40), 8, 8);
        label(p, QRectF(x + 15, 260, 80, 90));
    }
}

void suppository(QPainter& p) {
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(150 + i * 106, 260 + (i % 2) * 30);
        // The three pieces fan out at -15, 0 and 15 degrees, and the middle one sits 30 lower.
        p.rotate(-15 + i * 15);
        QPainterPath s;
        s.moveTo(-40, 120);
        s.lineTo(-40, -20);
        s.cubicTo(-40, -110, 40, -110, 40, -20);
        s.lineTo(40, 120);
        s.closeSubpath();
        glassBody(p, s, 45);
        p.restore();
    }
}

void inhaler(QPainter& p) {
    QPainterPath body;
    body.addRoundedRect(QRectF(196, 90, 120, 260), 30, 30);
    glassBody(p, body, 210);
    QPainterPath mouth;
    mouth.addRoundedRect(QRectF(150, 330, 170, 90), 24, 24);
    // Body and mouthpiece are separate calls on purpose of the drawing order: the mouthpiece
    // overlaps the body's foot by 20 and keeps its own outline there.
    glassBody(p, mouth, 230);
    p.setPen(QPen(QColor(255, 255, 255, 160), 8, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i)
        p.drawArc(QRectF(70 - i * 28, 320 - i * 28, 100 + i * 56, 100 + i * 56), 120 * 16, 120 * 16);
}

void sachets(QPainter& p) {
    for (int i = 0; i < 2; ++i) {
        p.save();
        // The second sachet is painted over the edge of the first; the label is drawn inside the
        // same transform and so tilts with its sachet.
        p.translate(200 + i * 110, 260);
        p.rotate(-12 + i * 20);
        QPainterPath s;
        s.addRoundedRect(QRectF(-80, -140, 160, 280), 12, 12);
        glassBody(p, s, 160 + i * 40);
        p.setPen(QPen(QColor(255, 255, 255, 200), 4, Qt::DashLine));
        p.drawLine(QPointF(-70, -110), QPointF(70, -110));
        label(p, QRectF(-50, -40, 100, 100));
        p.restore();
    }
}

void drip(QPainter& p) {
    QPainterPath bag;
    bag.addRoundedRect(QRectF(166, 60, 180, 240), 40, 40);
    glassBody(p, bag, 195);
    label(p, QRectF(206, 130, 100, 100));
    p.setPen(QPen(QColor(255, 255, 255, 230), 10, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath line;
    line.moveTo(256, 300);
    line.lineTo(256, 360);
    line.cubicTo(256, 440, 380, 400, 400, 470);
    p.drawPath(line);
    p.setPen(Qt::NoPen);
    p.setBrush(hsl(200, 120, 220));
    // Painted after the tube, so the line seems to enter the chamber at the top and leave it
    // below.
    p.drawRoundedRect(QRectF(236, 330, 40, 60), 10, 10);
}

} // namespace cardpictures

using namespace cardpictures;

int main(int argc, char** argv) {
    // Has to happen before the application object is created, since that is when Qt picks its
    // platform. Offscreen lets the tool run without a display; a value already set by the user is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Needed even without a window, because drawing text uses the font system that it sets up. It
    // also removes Qt's own options from argc, so the check below counts only what is left.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-card-pictures <output folder>\n");
        return 2;
    }
    // The folder is not created here. If it does not exist, the first save fails and the program
    // ends with 1.
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Each entry gives the file's base name, the backdrop hue and the painting function. The order
    // matters as well, because seeds are handed out by position: inserting an entry changes the
    // backdrop discs of those after it.
    std::vector<Picture> pictures = {
        {"presc", 205, prescription}, {"calc", 260, calculator},    {"vesper_eye", 175, drugSearch},
        {"lab", 150, laboratory},     {"mindmaps", 285, mindMap},   {"web", 215, globe},
        {"drugs", 330, drugs},        {"med_dict", 25, dictionary}, {"default", 195, fallback},
        {"syrup", 25, syrupBottle},   {"drops", 200, dropper},      {"vials", 190, vials},
        {"supp", 45, suppository},    {"inhalation", 210, inhaler}, {"sachets", 160, sachets},
        {"Drips", 195, drip},
    };
    // The drug-category menu's tiles come after the others, so the seeds above stay as they were.
    for (const Picture& pic : categoryPictures())
        pictures.push_back(pic);
    quint32 seed = 7;
    for (const Picture& pic : pictures) {
        // The seed advances once per picture: the first card gets 7, and the sixteen listed above
        // use 7 to 22.
        const QImage img = compose(pic.hue, seed++, pic.paint);
        const QString path = out.filePath(QString::fromLatin1(pic.name) + ".jfif");
        // The format is named outright instead of being left to the .jfif suffix. A failed write
        // stops the run, and pictures saved earlier stay in the folder.
        if (!img.save(path, "JPEG", 85)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
