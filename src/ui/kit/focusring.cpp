#include "ui/kit/focusring.h"

#include "ui/kit/sizes.h"
#include "ui/kit/theme.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <algorithm>

namespace tolvanex {

namespace {

constexpr int kRingWidth = 2;
constexpr int kRingRadius = Radius::menu;

// Lies over its control (a child of it, raised above its other children) and lets every click through.
class FocusRing : public QWidget {
public:
    explicit FocusRing(QWidget* control)
        : QWidget(control) {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(control->rect());
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal half = kRingWidth / 2.0;
        paintFocusMark(p, QRectF(rect()).adjusted(half, half, -half, -half), kRingRadius,
                       Theme::current().link(), kRingWidth);
    }
};

bool drawsItsOwnFocus(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

class FocusRingFilter : public QObject {
public:
    using QObject::QObject;

    QPointer<FocusRing> ring;

protected:
    // The filter sees the events of every object, the engine's own among them, which are built without
    // the type information a member call on them is checked against under the sanitizers: nothing is
    // called on `watched` itself; a widget it is compared with is reached another way.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn: {
            // The focus widget is set before its FocusIn is sent.
            QWidget* control = QApplication::focusWidget();
            if (!control || static_cast<QObject*>(control) != watched)
                break;
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            _drop();
            if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) &&
                !drawsItsOwnFocus(control))
                ring = new FocusRing(control);
            break;
        }
        case QEvent::FocusOut:
            if (ring && watched == ring->parentWidget())
                _drop();
            break;
        case QEvent::Resize:
            if (ring && watched == ring->parentWidget())
                ring->setGeometry(ring->parentWidget()->rect());
            break;
        case QEvent::ChildAdded:
            // A child added later would cover the ring.
            if (ring && watched == ring->parentWidget())
                ring->raise();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void _drop() {
        if (ring) {
            ring->hide();
            ring->deleteLater();
        }
        ring = nullptr;
    }
};

QPointer<FocusRingFilter>& filter() {
    static QPointer<FocusRingFilter> f;
    return f;
}

} // namespace

void paintFocusMark(QPainter& painter, const QRectF& box, qreal radius, const QColor& colour, qreal width) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, width));
    painter.drawRoundedRect(box, radius, radius);
    const QColor halo =
        contrastRatio(colour, Named::focusHaloLight) >= contrastRatio(colour, Named::focusHaloDark)
            ? Named::focusHaloLight
            : Named::focusHaloDark;
    const QColor counter = halo == Named::focusHaloLight ? Named::focusHaloDark : Named::focusHaloLight;
    for (int band = 1; band <= 2; ++band) {
        const qreal in = band * width;
        painter.setPen(QPen(band == 1 ? halo : counter, width));
        painter.drawRoundedRect(box.adjusted(in, in, -in, -in), std::max<qreal>(0, radius - in),
                                std::max<qreal>(0, radius - in));
    }
    painter.restore();
}

void installFocusRing() {
    if (filter() || !qApp)
        return;
    filter() = new FocusRingFilter(qApp);
    qApp->installEventFilter(filter());
}

QWidget* shownFocusRing() {
    FocusRingFilter* f = filter();
    return f && f->ring && f->ring->isVisible() ? f->ring.data() : nullptr;
}

} // namespace tolvanex
