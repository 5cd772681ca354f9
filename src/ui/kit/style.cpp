#include "ui/kit/style.h"

#include "ui/kit/colours.h"
#include "ui/kit/resourcedata.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace tolvanex {

Status installProgramFont() {
    static const Status loaded = []() -> Status {
        for (const char* face : {"Roboto-Regular", "Roboto-Italic", "Roboto-Medium", "Roboto-Bold"}) {
            const QString path = QStringLiteral(":/fonts/%1.ttf").arg(QLatin1String(face));
            // From the resource's own bytes: neither the database nor the font engines copy the file.
            if (QFontDatabase::addApplicationFontFromData(resourceData(path)) < 0)
                return Failure{QStringLiteral("Cannot load the font %1").arg(path)};
        }
        return {};
    }();
    if (!loaded)
        return loaded;
    QFont font(kProgramFontFamily);
    font.setPixelSize(TextSize::body);
    QApplication::setFont(font);
    return {};
}

void setVariant(QWidget* widget, const char* variant) {
    widget->setProperty("variant", QString::fromLatin1(variant));
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

QFont textFont(QFont base, int pixelSize, QFont::Weight weight) {
    base.setPixelSize(pixelSize);
    base.setWeight(weight);
    return base;
}

void setTextSize(QWidget* widget, int pixelSize, QFont::Weight weight) {
    widget->setFont(textFont(widget->font(), pixelSize, weight));
}

namespace Elevation {

namespace {

int layersOf(int level) {
    return std::max(1, int(std::lround(level * 1.5)));
}

} // namespace

// A few widening, fading rounded rects, moved down by half the level: light from above.
void paint(QPainter& painter, const QRectF& box, qreal radius, int level, qreal opacity) {
    if (level <= 0 || opacity <= 0)
        return;
    const int layers = layersOf(level);
    const QRectF r = box.translated(0, level * 0.5);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = layers; i >= 1; --i) {
        QColor layer = Named::shadow;
        layer.setAlpha(int((4 + layers - i) * opacity));
        painter.setBrush(layer);
        painter.drawRoundedRect(r.adjusted(-i, -i * 0.5, i, i), radius + i, radius + i);
    }
    painter.restore();
}

QMarginsF extent(int level) {
    if (level <= 0)
        return {};
    const qreal layers = layersOf(level);
    return QMarginsF(layers, std::max(0.0, layers * 0.5 - level * 0.5), layers, layers + level * 0.5);
}

void apply(QWidget* widget, int level, qreal radius) {
    widget->setGraphicsEffect(new ElevationEffect(level, radius, widget));
}

} // namespace Elevation

ElevationEffect::ElevationEffect(int level, qreal radius, QObject* parent)
    : QGraphicsEffect(parent)
    , _level(level)
    , _radius(radius) {}

QRectF ElevationEffect::boundingRectFor(const QRectF& rect) const {
    return rect + Elevation::extent(_level);
}

void ElevationEffect::draw(QPainter* painter) {
    const QRectF box = sourceBoundingRect(Qt::LogicalCoordinates);
    const qreal radius = _radius < 0 ? std::min(box.width(), box.height()) / 2 : _radius;
    Elevation::paint(*painter, box, radius, _level);
    drawSource(painter);
}

} // namespace tolvanex
