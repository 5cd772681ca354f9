#include "ui/calc/formicon.h"

#include "core/dose/alldrugs.h"
#include "ui/kit/huetint.h"
#include "ui/kit/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace tolvanex {

QLabel* formIconLabel(const QString& sourceFile, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("formIcon"));
    label->setFixedSize(size, size);
    setFormIcon(label, sourceFile);
    return label;
}

void setFormIcon(QLabel* label, const QString& sourceFile) {
    const int size = label->width();
    label->setProperty("sourceFile", sourceFile);
    const qreal ratio = label->devicePixelRatioF();
    QPixmap circle(QSize(size, size) * ratio);
    circle.setDevicePixelRatio(ratio);
    circle.fill(Qt::transparent);
    QPainter p(&circle);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath round;
    round.addEllipse(QRectF(0, 0, size, size));
    p.fillPath(round, Qt::black);
    const QImage picture =
        HueTint::cached(QStringLiteral(":/") + dose::iconOfTitle(dose::titleOfNameList(sourceFile)),
                        Theme::current().primary);
    if (!picture.isNull()) {
        p.setClipPath(round);
        const QSize fitted = picture.size().scaled(QSize(size, size), Qt::KeepAspectRatioByExpanding);
        const QRectF box((size - fitted.width()) / 2.0, (size - fitted.height()) / 2.0, fitted.width(),
                         fitted.height());
        p.drawImage(box, picture);
    }
    p.end();
    label->setPixmap(circle);
}

} // namespace tolvanex
