// The pictures of the drug-category menu: human medicines, veterinary, herbals, cosmetics, supplements,
// complementary products, biologicals and biocides.

#include "picturekit.h"

#include <cmath>

namespace cardpictures {

namespace {

void human(QPainter& p) {
    // A person's outline beside a pill bottle.
    p.setPen(Qt::NoPen);
    // One brush serves both head and body, so its range of 80 to 430 takes in the top of the head
    // at y 88 and the foot of the body at y 430.
    p.setBrush(vertical(80, 430, hsl(210, 40, 245), hsl(210, 40, 200)));
    p.drawEllipse(QPointF(190, 150), 62, 62);
    QPainterPath body;
    body.moveTo(90, 430);
    // With both control points at y 260, the shoulders peak at y 302.5, which leaves a gap below
    // the head, whose lowest point is y 212.
    body.cubicTo(90, 260, 290, 260, 290, 430);
    body.closeSubpath();
    p.drawPath(body);
    QPainterPath bottle;
    bottle.addRoundedRect(QRectF(300, 220, 130, 200), 26, 26);
    glassBody(p, bottle, 25);
    // The pen is cleared again after glassBody, so the cap gets no outline whatever pen that call
    // leaves behind.
    p.setPen(Qt::NoPen);
    p.setBrush(hsl(0, 0, 245));
    p.drawRoundedRect(QRectF(310, 180, 110, 48), 10, 10);
    label(p, QRectF(320, 280, 90, 80));
}

void veterinary(QPainter& p) {
    // A paw print with a cross.
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(100, 420, hsl(30, 60, 245), hsl(30, 50, 205)));
    QPainterPath pad;
    pad.moveTo(256, 250);
    // The pad mirrors about x 256: each pair of matching x values adds up to 512, such as 350 and
    // 162. Move both sides together to keep it even.
    pad.cubicTo(350, 250, 390, 400, 320, 410);
    pad.cubicTo(280, 415, 232, 415, 192, 410);
    pad.cubicTo(122, 400, 162, 250, 256, 250);
    p.drawPath(pad);
    // Only the first entry names its type. Its doubles fix the element type for the whole list,
    // and the integers in the other entries are converted to match.
    for (auto [x, y, r] : {std::tuple{150.0, 210.0, 40.0}, {215, 140, 44}, {297, 140, 44}, {362, 210, 40}})
        p.drawEllipse(QPointF(x, y), r * 0.85, r);
    p.setBrush(hsl(0, 190, 120));
    // Both bars of the cross share the centre (256, 345), as 240 + 16 and 211 + 45 both give 256.
    p.drawRoundedRect(QRectF(240, 300, 32, 90), 6, 6);
    p.drawRoundedRect(QRectF(211, 329, 90, 32), 6, 6);
}

// Draws the leaf lying along the positive x axis from its base, then lets the painter move and
// turn it. Angles are in degrees and negative ones turn anticlockwise, so -90 points straight up.
// The save and restore pair keeps the transform, pen and brush from reaching the caller's next
// shape.
void leafShape(QPainter& p, QPointF base, double length, double angle, int hue) {
    p.save();
    p.translate(base);
    p.rotate(angle);
    QPainterPath leaf;
    leaf.moveTo(0, 0);
    leaf.cubicTo(length * 0.35, -length * 0.35, length * 0.8, -length * 0.25, length, 0);
    leaf.cubicTo(length * 0.8, length * 0.25, length * 0.35, length * 0.35, 0, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(-length * 0.3, length * 0.3, hsl(hue, 150, 150), hsl(hue, 170, 80)));
    p.drawPath(leaf);
    p.setPen(QPen(QColor(255, 255, 255, 170), 4, Qt::SolidLine, Qt::RoundCap));
    // The vein stops at nine tenths of the length, so its round cap stays inside the tip.
    p.drawLine(QPointF(8, 0), QPointF(length * 0.9, 0));
    p.restore();
}

// The leaves start at y 300, just below the rim at y 290, and are drawn first so that the bowl is
// painted over their bases. The first, 190 long at -70 degrees, ends near (321, 121).
void herbals(QPainter& p) {
    // A mortar with leaves rising from it.
    leafShape(p, QPointF(256, 300), 190, -70, 110);
    leafShape(p, QPointF(250, 300), 170, -120, 95);
    leafShape(p, QPointF(262, 300), 160, -30, 125);
    QPainterPath bowl;
    bowl.moveTo(130, 290);
    bowl.lineTo(382, 290);
    bowl.cubicTo(382, 400, 320, 430, 256, 430);
    bowl.cubicTo(192, 430, 130, 400, 130, 290);
    glassBody(p, bowl, 30);
}

void cosmetics(QPainter& p) {
    // A pump bottle and a cream jar.
    QPainterPath bottle;
    bottle.addRoundedRect(QRectF(120, 170, 130, 260), 30, 30);
    glassBody(p, bottle, 320);
    p.setPen(Qt::NoPen);
    p.setBrush(hsl(0, 0, 240));
    // The neck runs 6 units into both the bottle below and the pump head above, so no gap shows at
    // the joins.
    p.drawRect(QRectF(170, 120, 30, 56));
    p.drawRoundedRect(QRectF(150, 104, 90, 22), 8, 8);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRoundedRect(QRectF(140, 260, 90, 80), 12, 12);
    QPainterPath jar;
    jar.addRoundedRect(QRectF(270, 300, 160, 120), 24, 24);
    glassBody(p, jar, 350);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(262, 306, hsl(0, 0, 250), hsl(0, 0, 200)));
    // The lid is drawn after the jar because it covers the top 8 units of it, and it overhangs by
    // 8 on each side.
    p.drawRoundedRect(QRectF(262, 262, 176, 46), 14, 14);
}

void supplements(QPainter& p) {
    capsule(p, QPointF(190, 210), 210, 80, -30, hsl(40, 200, 140), hsl(40, 200, 190));
    capsule(p, QPointF(330, 300), 190, 74, 35, hsl(15, 190, 120), hsl(50, 200, 200));
    tablet(p, QPointF(170, 370), 42, hsl(0, 0, 240));
    tablet(p, QPointF(380, 170), 34, hsl(90, 120, 190));
}

void complementary(QPainter& p) {
    // A honey jar with a dipper.
    QPainterPath jar;
    jar.addRoundedRect(QRectF(150, 200, 212, 230), 50, 50);
    glassBody(p, jar, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(hsl(30, 120, 120));
    p.drawRoundedRect(QRectF(165, 160, 182, 50), 12, 12);
    p.setBrush(QColor(255, 255, 255, 210));
    // A hexagon label.
    QPainterPath hex;
    const QPointF c(256, 320);
    // Corners lie 52 from the centre at 60 degree steps, starting at (308, 320) and then about
    // (282, 365). The first must be a moveTo, or the outline would start from the path's origin.
    for (int i = 0; i < 6; ++i) {
        const double a = M_PI / 3 * i;
        const QPointF v = c + QPointF(std::cos(a) * 52, std::sin(a) * 52);
        i ? hex.lineTo(v) : hex.moveTo(v);
    }
    hex.closeSubpath();
    p.drawPath(hex);
    p.setPen(QPen(hsl(30, 80, 110), 12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(330, 190), QPointF(420, 80));
}

void biological(QPainter& p) {
    // A syringe beside a double helix.
    p.save();
    // The syringe is laid out along the x axis around its own origin, then tilted. The restore
    // below is needed because the helix uses untilted coordinates.
    p.translate(200, 260);
    p.rotate(-40);
    QPainterPath barrel;
    barrel.addRoundedRect(QRectF(-140, -32, 220, 64), 12, 12);
    glassBody(p, barrel, 200);
    p.setPen(Qt::NoPen);
    p.setBrush(hsl(0, 0, 235));
    p.drawRect(QRectF(80, -8, 70, 16));
    p.drawRect(QRectF(-200, -6, 60, 12));
    p.drawRoundedRect(QRectF(-214, -34, 16, 68), 6, 6);
    p.restore();
    p.setPen(QPen(QColor(255, 255, 255, 220), 8, Qt::SolidLine, Qt::RoundCap));
    for (int strand = 0; strand < 2; ++strand) {
        QPainterPath path;
        for (int i = 0; i <= 40; ++i) {
            const double y = 110 + i * 8;
            // The sine runs through one and a half turns over the 40 steps, and the second strand
            // is shifted by half a turn, which mirrors it about x 380. At step 10 the strands are
            // at about x 415 and 345. Dividing by 40.0 avoids integer division.
            const double x = 380 + std::sin(i / 40.0 * 2 * M_PI * 1.5 + strand * M_PI) * 50;
            i ? path.lineTo(x, y) : path.moveTo(x, y);
        }
        p.drawPath(path);
    }
    p.setPen(QPen(QColor(255, 255, 255, 140), 5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 2; i < 40; i += 4) {
        // This must stay the same formula as the strands, or the rungs would miss them. A negative
        // s only swaps the two ends of a rung.
        const double y = 110 + i * 8, s = std::sin(i / 40.0 * 2 * M_PI * 1.5) * 50;
        p.drawLine(QPointF(380 + s, y), QPointF(380 - s, y));
    }
}

void biocides(QPainter& p) {
    // A spray bottle and a shield.
    QPainterPath bottle;
    bottle.addRoundedRect(QRectF(130, 200, 150, 230), 26, 26);
    glassBody(p, bottle, 180);
    p.setPen(Qt::NoPen);
    p.setBrush(hsl(0, 0, 240));
    p.drawRoundedRect(QRectF(160, 140, 90, 66), 10, 10);
    p.drawRect(QRectF(100, 150, 70, 22));
    p.setBrush(QColor(255, 255, 255, 120));
    for (auto [x, y] : {std::pair{70.0, 130.0}, {60, 165}, {75, 195}})
        p.drawEllipse(QPointF(x, y), 8, 8);
    QPainterPath shield;
    shield.moveTo(370, 170);
    // The shield mirrors about x 370, with matching x values adding up to 740, and its last curve
    // ends at the starting point.
    shield.cubicTo(410, 190, 440, 190, 450, 180);
    shield.cubicTo(460, 300, 420, 370, 370, 400);
    shield.cubicTo(320, 370, 280, 300, 290, 180);
    shield.cubicTo(300, 190, 330, 190, 370, 170);
    glassBody(p, shield, 130);
    p.setPen(QPen(Qt::white, 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // drawPath fills even an open path with the current brush, so without this the tick would be
    // drawn as a filled triangle.
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(335, 285);
    tick.lineTo(362, 315);
    tick.lineTo(408, 250);
    p.drawPath(tick);
}

} // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid and later calls reuse the same entries.
const std::vector<Picture>& categoryPictures() {
    static const std::vector<Picture> pictures = {
        {"human", 210, human},
        {"vet", 35, veterinary},
        {"herbal", 120, herbals},
        {"cosmotics", 330, cosmetics},
        {"diet_supplement", 45, supplements},
        {"complementary", 30, complementary},
        {"biological", 195, biological},
        {"biocide", 165, biocides},
    };
    return pictures;
}

} // namespace cardpictures
