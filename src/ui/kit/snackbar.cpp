/*
 * Shows short messages one after another at the bottom of a top-level window. The static calls
 * reach the window's bar through _of, and showMessage settles the colour and duration before
 * _enqueue puts the message in both the waiting queue and the record. _showNext moves the front
 * message into _current, which placing and painting read, and starts a single-shot timer whose
 * timeout leads back to _showNext until the queue is empty. _showing tells _enqueue whether that
 * cycle is already running, so it must match what is on screen.
 */
#include "ui/kit/snackbar.h"

#include "ui/kit/modaloverlay.h"
#include "ui/kit/speeddial.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace tolvanex {

namespace {
// The least height of the visible bar, without the shadow padding _place adds to a floating one.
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
    // Text is shown as written; with automatic detection, a message holding tags could be rendered
    // as rich text.
    _label->setTextFormat(Qt::PlainText);
    setTextSize(_label, TextSize::body);
    setVariant(_label, Variant::onDark);
    _icon = new QLabel(this);
    _icon->setObjectName("snackBarIcon");
    _icon->setFixedSize(trailingIconSize, trailingIconSize);
    _icon->hide();
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(Spacing::l, Spacing::lead, Spacing::l, Spacing::lead);
    lay->setSpacing(Spacing::m);
    lay->addWidget(_label, 1);
    lay->addWidget(_icon, 0, Qt::AlignVCenter);
    _timer = new QTimer(this);
    _timer->setSingleShot(true);
    connect(_timer, &QTimer::timeout, this, &SnackBar::_finishCurrent);
    // No layout of the window manages the bar, so this filter is how it learns of a resize and
    // places itself again.
    window->installEventFilter(this);
    hide();
}

SnackBar::~SnackBar() = default;

// Gives the bar of the widget's window, or null for a null widget. A new bar becomes a direct
// child of the window, so the next call finds it and the window deletes it. Readers pass false, so
// asking for the history creates no bar.
SnackBar* SnackBar::_of(const QWidget* anyWidgetInWindow, bool create) {
    if (!anyWidgetInWindow)
        return nullptr;
    QWidget* window = anyWidgetInWindow->window();
    if (auto* bar = window->findChild<SnackBar*>(QString(), Qt::FindDirectChildrenOnly))
        return bar;
    return create ? new SnackBar(window) : nullptr;
}

void SnackBar::showMessage(QWidget* anyWidgetInWindow, const QString& text, int durationMs,
                           const QColor& background, bool floating) {
    SnackBarMessage message;
    message.text = text;
    message.durationMs = durationMs;
    message.background = background;
    message.floating = floating;
    showMessage(anyWidgetInWindow, message);
}

void SnackBar::showMessage(QWidget* anyWidgetInWindow, const SnackBarMessage& message) {
    SnackBar* bar = _of(anyWidgetInWindow, true);
    if (!bar)
        return;
    SnackBarMessage m = message;
    // A negative duration becomes 0, and a zero timer fires as soon as the event loop is free, so
    // the next message follows almost at once.
    m.durationMs = qMax(0, m.durationMs);
    if (!m.background.isValid())
        m.background = defaultBackground;
    // The text is white: a caller's light colour (the error red of a dark theme) is deepened under it.
    m.background = fillUnderWhite(m.background);
    bar->_enqueue(m);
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
    // With the timer stopped nothing else would reset this flag, and later messages would wait in
    // the queue for good.
    bar->_showing = false;
    bar->QWidget::hide();
}

void SnackBar::_enqueue(const SnackBarMessage& message) {
    // The record outlives the queue: showing a message leaves it here, and only clear() removes
    // it.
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
    // Copied before the pop destroys the front element; later repaints and resizes still need it.
    _current = _queue.front();
    _queue.pop_front();
    _showing = true;
    _label->setText(_current.text);
    _icon->setVisible(!_current.trailingIcon.isNull());
    _icon->setPixmap(
        _current.trailingIcon.isNull()
            ? QPixmap()
            : _current.trailingIcon.pixmap(QSize(trailingIconSize, trailingIconSize), devicePixelRatioF()));
    // Must follow the text and the icon, since the height depends on how the text wraps beside the
    // icon.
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

namespace {
constexpr char kKeptInSight[] = "snackBarKeepsClear";
} // namespace

// The mark is a property of the widget itself, so it goes when the widget does. _place reads it
// each time it runs.
void SnackBar::keepInSight(QWidget* area) {
    area->setProperty(kKeptInSight, true);
}

// Works out the bar's rectangle in window coordinates. In a 400 by 800 window, a floating bar of
// the minimum height has w = 370 and h = 48; with the pad of 4 the box is at (11, 738), 378 by 56,
// and the visible body spans 370 by 48, 10 pixels above the bottom edge.
void SnackBar::_place() {
    QWidget* window = parentWidget();
    if (!window)
        return;
    const bool floating = _current.floating;
    auto* lay = static_cast<QHBoxLayout*>(layout());
    const int left = floating ? floatingMargin : 0;
    const int w = window->width() - 2 * left;
    const int iconRoom = _current.trailingIcon.isNull() ? 0 : trailingIconSize + lay->spacing();
    const int h = qMax(minHeight, _label->heightForWidth(qMax(1, w - 2 * Spacing::l - iconRoom)) + 28);
    const int bottom = floating ? floatingBottom : 0;
    // The floating bar's shadow is painted inside its own rect: leave room for it.
    const int pad = floating ? 4 : 0;
    QRect box(left - pad, window->height() - bottom - h - pad, w + 2 * pad, h + 2 * pad);
    // A page's floating button and the controls it keeps in sight stay within reach: the bar sits above
    // them.
    QList<const QWidget*> clear;
    for (const SpeedDial* dial : window->findChildren<SpeedDial*>())
        if (dial->isVisibleTo(window))
            clear << dial->mainButton();
    for (const QWidget* area : window->findChildren<QWidget*>())
        if (area->property(kKeptInSight).toBool() && area->isVisibleTo(window))
            clear << area;
    for (const QWidget* kept : std::as_const(clear)) {
        const QRect keptBox(kept->mapTo(window, QPoint(0, 0)), kept->size());
        // The pad is taken off for the test, as a shadow may overlap a control. It is added back
        // in the move, so the visible body, not the box, ends Spacing::s above the control.
        if (keptBox.intersects(box.marginsRemoved(QMargins(pad, pad, pad, pad))))
            box.moveBottom(keptBox.top() - 1 - Spacing::s + pad);
    }
    setGeometry(box);
    // The pad also goes into the margins, so text and icon keep the same distance from the visible
    // body in both forms.
    lay->setContentsMargins(Spacing::l + pad, Spacing::lead + pad, Spacing::l + pad, Spacing::lead + pad);
}

void SnackBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!_current.floating) {
        p.fillRect(rect(), _current.background);
        return;
    }
    // These 4 pixels are the pad of _place; the two must change together or the body and its
    // contents drift apart.
    const QRectF body = QRectF(rect()).adjusted(4, 4, -4, -4);
    Elevation::paint(p, body, radius, Elevation::raised);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(_current.background);
    p.drawRoundedRect(body, radius, radius);
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
    // While nothing shows there is nothing to move: _showNext places the bar afresh for the next
    // message.
    if (watched == parentWidget() && event->type() == QEvent::Resize && _showing)
        _place();
    return QWidget::eventFilter(watched, event);
}

} // namespace tolvanex
