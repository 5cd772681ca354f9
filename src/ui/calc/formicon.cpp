#include "ui/calc/formicon.h"

#include "core/dose/alldrugs.h"
#include "ui/kit/huetint.h"
#include "ui/kit/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

namespace tolvanex {

namespace {

QPixmap drawFormIcon(const QString& picturePath, int size, qreal ratio) {
    QPixmap circle(QSize(size, size) * ratio);
    circle.setDevicePixelRatio(ratio);
    circle.fill(Qt::transparent);
    QPainter p(&circle);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath round;
    round.addEllipse(QRectF(0, 0, size, size));
    p.fillPath(round, Named::blackSurface);
    const QImage picture = HueTint::cached(picturePath, Theme::current().primary);
    if (!picture.isNull()) {
        p.setClipPath(round);
        const QSize fitted = picture.size().scaled(QSize(size, size), Qt::KeepAspectRatioByExpanding);
        const QRectF box((size - fitted.width()) / 2.0, (size - fitted.height()) / 2.0, fitted.width(),
                         fitted.height());
        p.drawImage(box, picture);
    }
    p.end();
    return circle;
}

} // namespace

QPixmap formIconPixmap(const QString& sourceFile, int size, qreal ratio) {
    // A handful of forms at a size or two: each circle is drawn once per theme and kept.
    const QString picture = QStringLiteral(":/") + dose::iconOfTitle(dose::titleOfNameList(sourceFile));
    const QString key = QStringLiteral("formIcon|%1|%2|%3|%4")
                            .arg(picture)
                            .arg(size)
                            .arg(ratio)
                            .arg(Theme::current().primary.rgba());
    QPixmap circle;
    if (!QPixmapCache::find(key, &circle)) {
        circle = drawFormIcon(picture, size, ratio);
        QPixmapCache::insert(key, circle);
    }
    return circle;
}

QLabel* formIconLabel(const QString& sourceFile, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("formIcon"));
    label->setFixedSize(size, size);
    setFormIcon(label, sourceFile);
    return label;
}

void setFormIcon(QLabel* label, const QString& sourceFile) {
    label->setProperty("sourceFile", sourceFile);
    label->setPixmap(formIconPixmap(sourceFile, label->width(), label->devicePixelRatioF()));
}

} // namespace tolvanex
