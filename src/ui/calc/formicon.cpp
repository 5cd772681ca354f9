#include "ui/calc/formicon.h"

#include "core/base/workerpool.h"
#include "core/dose/alldrugs.h"
#include "ui/kit/huetint.h"
#include "ui/kit/theme.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPointer>

namespace tolvanex {

namespace {

QPixmap drawFormIcon(const QImage& picture, int size, qreal ratio) {
    QPixmap circle(QSize(size, size) * ratio);
    circle.setDevicePixelRatio(ratio);
    circle.fill(Qt::transparent);
    QPainter p(&circle);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath round;
    round.addEllipse(QRectF(0, 0, size, size));
    p.fillPath(round, Named::blackSurface);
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

// The form pictures a worker is tinting, each with what to run on the UI thread once it is there.
using FormTintWaiters = QList<QPair<QPointer<QObject>, std::function<void()>>>;
QHash<QString, FormTintWaiters>& formTintsUnderWay() {
    static QHash<QString, FormTintWaiters> underWay; // the UI thread's
    return underWay;
}

// Tints the picture on a worker, once however many ask meanwhile, then runs then() while context lives.
void tintFormPicture(const QString& path, const QColor& color, QObject* context, std::function<void()> then) {
    const QString key = path + QLatin1Char('|') + QString::number(color.rgba());
    QHash<QString, FormTintWaiters>& underWay = formTintsUnderWay();
    const bool started = underWay.contains(key);
    underWay[key].append({QPointer<QObject>(context), std::move(then)});
    if (started)
        return;
    startOnWorkers([path, color, key] {
        HueTint::cached(path, color);
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [key] {
                    for (const auto& [caller, run] : formTintsUnderWay().take(key))
                        if (caller)
                            run();
                },
                Qt::QueuedConnection);
    });
}

} // namespace

QPixmap formIconPixmap(const QString& sourceFile, int size, qreal ratio, QObject* context,
                       std::function<void()> whenDrawn) {
    // A handful of forms at a size or two: each circle is drawn once per theme and kept.
    const QString picture = QStringLiteral(":/") + dose::iconOfTitle(dose::titleOfNameList(sourceFile));
    const QColor color = Theme::current().primary;
    const QString key =
        QStringLiteral("formIcon|%1|%2|%3|%4").arg(picture).arg(size).arg(ratio).arg(color.rgba());
    QPixmap circle;
    if (QPixmapCache::find(key, &circle))
        return circle;
    const std::optional<QImage> tinted = HueTint::ready(picture, color);
    if (!tinted && context) {
        // Tinting takes time in proportion to the picture's pixels: a worker does it, and the circle
        // shows alone until then.
        tintFormPicture(picture, color, context, std::move(whenDrawn));
        return drawFormIcon(QImage(), size, ratio);
    }
    circle = drawFormIcon(tinted ? *tinted : HueTint::cached(picture, color), size, ratio);
    QPixmapCache::insert(key, circle);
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
    label->setPixmap(
        formIconPixmap(sourceFile, label->width(), label->devicePixelRatioF(), label, [label, sourceFile] {
            if (label->property("sourceFile").toString() == sourceFile)
                setFormIcon(label, sourceFile);
        }));
}

} // namespace tolvanex
