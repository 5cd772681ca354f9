#include "ui/kit/snackbar.h"

#include "ui/kit/modaloverlay.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace tolvanex {

namespace {
constexpr int minHeight = 48;
constexpr int floatingMargin = 15;
constexpr int floatingBottom = 10;
constexpr int radius = 4;
} // namespace

SnackBar::SnackBar(QWidget* window)
    : QWidget(window) {
    setObjectName("snackBar");
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    _label = new QLabel(this);
    _label->setObjectName("snackBarText");
    _label->setWordWrap(true);
    _label->setTextFormat(Qt::PlainText);
    QFont f = _label->font();
    f.setPixelSize(14);
    _label->setFont(f);
    _label->setStyleSheet("color: white; background: transparent;");
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(16, 14, 16, 14);
    lay->addWidget(_label);
    _timer = new QTimer(this);
    _timer->setSingleShot(true);
    connect(_timer, &QTimer::timeout, this, &SnackBar::_finishCurrent);
    window->installEventFilter(this);
    hide();
}

SnackBar::~SnackBar() = default;

SnackBar* SnackBar::_of(const QWidget* anyWidgetInWindow, bool create) {
    if (!anyWidgetInWindow)
        return nullptr;
    QWidget* window = anyWidgetInWindow->window();
    if (auto* bar = window->findChild<SnackBar*>(QString(), Qt::FindDirectChildrenOnly))
        return bar;
    return create ? new SnackBar(window) : nullptr;
}

void SnackBar::show(QWidget* anyWidgetInWindow, const QString& text, int durationMs, const QColor& background,
                    bool floating) {
    SnackBar* bar = _of(anyWidgetInWindow, true);
    if (!bar)
        return;
    bar->_enqueue(
        {text, qMax(0, durationMs), background.isValid() ? background : defaultBackground, floating});
}

QStringList SnackBar::history(const QWidget* anyWidgetInWindow) {
    QStringList texts;
    for (const auto& m : records(anyWidgetInWindow))
        texts.append(m.text);
    return texts;
}

QList<SnackBarMessage> SnackBar::records(const QWidget* anyWidgetInWindow) {
    SnackBar* bar = _of(anyWidgetInWindow, false);
    return bar ? bar->_record : QList<SnackBarMessage>();
}

QString SnackBar::current(const QWidget* anyWidgetInWindow) {
    SnackBar* bar = _of(anyWidgetInWindow, false);
    return bar && bar->_showing ? bar->_current.text : QString();
}

void SnackBar::clear(const QWidget* anyWidgetInWindow) {
    SnackBar* bar = _of(anyWidgetInWindow, false);
    if (!bar)
        return;
    bar->_queue.clear();
    bar->_record.clear();
    bar->_timer->stop();
    bar->_showing = false;
    bar->QWidget::hide();
}

void SnackBar::_enqueue(const SnackBarMessage& message) {
    _record.append(message);
    _queue.push_back(message);
    if (!_showing)
        _showNext();
}

void SnackBar::_showNext() {
    if (_queue.empty()) {
        _showing = false;
        QWidget::hide();
        return;
    }
    _current = _queue.front();
    _queue.pop_front();
    _showing = true;
    _label->setText(_current.text);
    _place();
    QWidget::show();
    // Below any open dialog, above the pages.
    raise();
    for (ModalOverlay* dialog : ModalOverlay::openDialogs(this))
        dialog->raise();
    update();
    _timer->start(_current.durationMs);
}

void SnackBar::_finishCurrent() {
    _showing = false;
    _showNext();
}

void SnackBar::_place() {
    QWidget* window = parentWidget();
    if (!window)
        return;
    const bool floating = _current.floating;
    auto* lay = static_cast<QHBoxLayout*>(layout());
    const int left = floating ? floatingMargin : 0;
    const int w = window->width() - 2 * left;
    const int h = qMax(minHeight, _label->heightForWidth(qMax(1, w - 32)) + 28);
    const int bottom = floating ? floatingBottom : 0;
    // The floating bar's shadow is painted inside its own rect: leave room for it.
    const int pad = floating ? 4 : 0;
    setGeometry(left - pad, window->height() - bottom - h - pad, w + 2 * pad, h + 2 * pad);
    lay->setContentsMargins(16 + pad, 14 + pad, 16 + pad, 14 + pad);
}

void SnackBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!_current.floating) {
        p.fillRect(rect(), _current.background);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF body = QRectF(rect()).adjusted(4, 4, -4, -4);
    for (int i = 4; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 10 + 8 * (4 - i)));
        p.drawRoundedRect(body.adjusted(-i, -i + 2, i, i + 1), radius + i, radius + i);
    }
    p.setBrush(_current.background);
    p.drawRoundedRect(body, radius, radius);
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && _showing)
        _place();
    return QWidget::eventFilter(watched, event);
}

} // namespace tolvanex
