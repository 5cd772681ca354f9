/*
 * Places a sheet at the bottom of its overlay from one number, the shown fraction kept by _slide.
 * Opening and closing run the slide, whose callbacks are layoutPanel and finishClose, while a drag
 * seen by the event filter sets the fraction directly. Both ways end in layoutPanel, which derives
 * the panel's position and the scrim's strength from it.
 */
#include "ui/kit/bottomsheet.h"

#include "ui/kit/motion.h"
#include "ui/kit/sheetslide.h"
#include "ui/kit/sizes.h"
#include "ui/kit/theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace tolvanex {

namespace {
constexpr int topRadius = Radius::chip;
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
        p.drawRoundedRect(QRectF((width() - 32) / 2.0, 12, 32, 4), Radius::bar, Radius::bar);
    }
};
} // namespace

BottomSheet::BottomSheet(QWidget* anyWidgetInWindow)
    : ModalOverlay(anyWidgetInWindow) {
    // A slide takes its share of the whole way's time; closing speeds up towards the edge.
    _slide = new SheetSlide(
        this, {motion::sheetTransitionMs, true, QEasingCurve::OutCubic, QEasingCurve::InCubic},
        [this] { layoutPanel(); }, [this] { finishClose(); });
    setObjectName("bottomSheet");
    setPanelRadius(topRadius);
    auto* lay = new QVBoxLayout(panel());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* handle = new DragHandle(panel());
    lay->addWidget(handle);
    // Filtering both panel and handle lets a drag start on either one.
    panel()->installEventFilter(this);
    handle->installEventFilter(this);
}

BottomSheet::~BottomSheet() = default;

void BottomSheet::setContent(QWidget* content) {
    // Deletion is deferred, so content may be replaced from within one of its own event handlers.
    if (_content)
        _content->deleteLater();
    _content = content;
    if (content)
        panel()->layout()->addWidget(content);
}

// In a window 800 high, a fraction of 0.5 gives 400; without a fraction, a hint of 600 is capped
// at 450 and one of 300 stays. The result is never below handleArea, so the drag code can divide
// by it.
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
    const qreal shown = _slide->shown();
    // With h = 400 in a height of 800, shown 0.5 puts the top at 600 and halves the scrim's alpha
    // from 138 to 69; shown 0 puts it at 800, out of sight.
    const int y = height() - int(h * shown);
    panel()->setGeometry((width() - w) / 2, y, w, h + topRadius);
    QColor scrim = Named::scrim;
    scrim.setAlpha(int(Named::scrim.alpha() * qBound(0.0, shown, 1.0)));
    setScrimColor(scrim);
}

void BottomSheet::aboutToOpen() {
    _slide->open();
}

void BottomSheet::startClose() {
    _slide->close();
}

bool BottomSheet::eventFilter(QObject* watched, QEvent* event) {
    if (isClosing() || !watched->isWidgetType())
        return ModalOverlay::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            // Stops a running slide so that it does not move the sheet against the pointer; the
            // drag continues from wherever the sheet stood.
            _slide->stop();
            // Global coordinates, because the panel moves under the pointer and local ones would
            // shift with it.
            _dragStartY = int(e->globalPosition().y());
            _dragStartShown = _slide->shown();
        }
        break;
    }
    case QEvent::MouseMove:
        if (_dragStartY >= 0) {
            const int dy = int(static_cast<QMouseEvent*>(event)->globalPosition().y()) - _dragStartY;
            // On a 400 px sheet, 100 px down from fully open gives 0.75, which springs back on
            // release; 140 px gives 0.65, which dismisses.
            _slide->setShown(qBound(0.0, _dragStartShown - qreal(dy) / _sheetHeight(), 1.0));
            layoutPanel();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (_dragStartY >= 0) {
            // Runs after a plain click too, which matters because the press may have stopped an
            // opening slide halfway.
            _dragStartY = -1;
            // Dragged down past a third of its height: let go and it closes.
            if (_slide->shown() < 2.0 / 3.0)
                dismiss();
            else if (motion::enabled())
                _slide->slideTo(1, false);
            else {
                _slide->setShown(1);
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
