#include "ui/kit/bottomsheet.h"

#include "ui/kit/motion.h"
#include "ui/kit/theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tolvanex {

namespace {
constexpr int topRadius = 16;
constexpr int kSheetMaxWidth = 640;
constexpr int handleArea = 28; // the strip at the top that holds the drag handle

class DragHandle : public QWidget {
public:
    explicit DragHandle(QWidget* parent)
        : QWidget(parent) {
        setObjectName("dragHandle");
        setFixedHeight(handleArea);
        setCursor(Qt::SizeVerCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor c = Theme::current().text;
        c.setAlphaF(0.3);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF((width() - 32) / 2.0, 12, 32, 4), 2, 2);
    }
};
} // namespace

BottomSheet::BottomSheet(QWidget* anyWidgetInWindow)
    : ModalOverlay(anyWidgetInWindow) {
    setObjectName("bottomSheet");
    setPanelRadius(topRadius);
    auto* lay = new QVBoxLayout(panel());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* handle = new DragHandle(panel());
    lay->addWidget(handle);
    panel()->installEventFilter(this);
    handle->installEventFilter(this);
    _anim = new QVariantAnimation(this);
    connect(_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _shown = v.toReal();
        layoutPanel();
    });
}

BottomSheet::~BottomSheet() = default;

void BottomSheet::setContent(QWidget* content) {
    if (_content)
        _content->deleteLater();
    _content = content;
    if (content)
        panel()->layout()->addWidget(content);
}

int BottomSheet::_sheetHeight() const {
    if (_heightFraction > 0)
        return qMax(handleArea, int(height() * qMin<qreal>(_heightFraction, 1.0)));
    const int want = panel()->layout()->sizeHint().height();
    return qMax(handleArea, qMin(want, height() * 9 / 16));
}

void BottomSheet::layoutPanel() {
    const int w = qMin(width(), kSheetMaxWidth);
    const int h = _sheetHeight();
    // The bottom corners sit below the window's edge so that only the top ones show.
    const int y = height() - int(h * _shown);
    panel()->setGeometry((width() - w) / 2, y, w, h + topRadius);
    QColor scrim = Named::scrim;
    scrim.setAlpha(int(Named::scrim.alpha() * qBound(0.0, _shown, 1.0)));
    setScrimColor(scrim);
}

void BottomSheet::aboutToOpen() {
    _shown = motion::enabled() ? 0 : 1;
    if (motion::enabled())
        _animateTo(1, false);
}

void BottomSheet::startClose() {
    if (!motion::enabled() || !isVisible()) {
        finishClose();
        return;
    }
    _animateTo(0, true);
}

void BottomSheet::_animateTo(qreal shown, bool thenClose) {
    _anim->stop();
    disconnect(_anim, &QVariantAnimation::finished, this, nullptr);
    _anim->setDuration(int(motion::sheetTransitionMs * qAbs(shown - _shown)) + 1);
    _anim->setStartValue(_shown);
    _anim->setEndValue(shown);
    _anim->setEasingCurve(thenClose ? QEasingCurve::InCubic : QEasingCurve::OutCubic);
    if (thenClose)
        connect(_anim, &QVariantAnimation::finished, this, &BottomSheet::finishClose);
    _anim->start();
}

bool BottomSheet::eventFilter(QObject* watched, QEvent* event) {
    if (isClosing() || !watched->isWidgetType())
        return ModalOverlay::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            _anim->stop();
            _dragStartY = int(e->globalPosition().y());
            _dragStartShown = _shown;
        }
        break;
    }
    case QEvent::MouseMove:
        if (_dragStartY >= 0) {
            const int dy = int(static_cast<QMouseEvent*>(event)->globalPosition().y()) - _dragStartY;
            _shown = qBound(0.0, _dragStartShown - qreal(dy) / _sheetHeight(), 1.0);
            layoutPanel();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (_dragStartY >= 0) {
            _dragStartY = -1;
            // Dragged down past a third of its height: let go and it closes.
            if (_shown < 2.0 / 3.0)
                dismiss();
            else if (motion::enabled())
                _animateTo(1, false);
            else {
                _shown = 1;
                layoutPanel();
            }
            return true;
        }
        break;
    default:
        break;
    }
    return ModalOverlay::eventFilter(watched, event);
}

} // namespace tolvanex
