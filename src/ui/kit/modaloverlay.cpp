#include "ui/kit/modaloverlay.h"

#include "ui/kit/dialogowner.h"
#include "ui/kit/page.h"
#include "ui/kit/plaintext.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

namespace tolvanex {

// The dialog's panel: paints through its overlay so that every dialog kind can give it its own look.
class OverlayPanel : public QWidget {
public:
    explicit OverlayPanel(ModalOverlay* overlay)
        : QWidget(overlay)
        , _overlay(overlay) {
        setObjectName("dialogPanel");
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        _overlay->paintPanel(p, rect());
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }

private:
    ModalOverlay* _overlay;
};

namespace {

// The page of every dialog alive (user-interface thread only); `page` is compared while the page is
// going, when its guarded pointer still holds.
struct Ownership {
    const Page* page = nullptr;
    bool abandoned = false; // closed with its page: no callback, no signal, gone at the next turn
};

QHash<const ModalOverlay*, Ownership>& ownership() {
    static QHash<const ModalOverlay*, Ownership> table;
    return table;
}

bool isAbandoned(const ModalOverlay* overlay) {
    return ownership().value(overlay).abandoned;
}

// The page a dialog opened for `w` belongs to: the nearest page around it, or, for a widget inside a
// dialog, that dialog's page.
const Page* owningPage(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (auto* page = qobject_cast<Page*>(w))
            return page;
        if (auto* overlay = qobject_cast<ModalOverlay*>(w))
            return ownership().value(overlay).page;
    }
    return nullptr;
}

} // namespace

Page* dialogOwnerPage(const ModalOverlay* dialog) {
    return const_cast<Page*>(ownership().value(dialog).page);
}

void closeDialogsOf(const Page* page) {
    QList<ModalOverlay*> owned;
    for (auto it = ownership().cbegin(); it != ownership().cend(); ++it)
        if (it.value().page == page && !it.value().abandoned)
            owned << const_cast<ModalOverlay*>(it.key());
    for (ModalOverlay* dialog : std::as_const(owned)) {
        // Nothing of the page may be reached any more: no callback, no signal, no focus handed back
        // into it, no guard asked.
        ownership()[dialog].abandoned = true;
        dialog->setResultCallback({});
        dialog->setDismissGuard({});
        dialog->blockSignals(true);
        dialog->hide();
        dialog->deleteLater();
    }
}

ModalOverlay::ModalOverlay(QWidget* anyWidgetInWindow)
    : QWidget(anyWidgetInWindow ? anyWidgetInWindow->window() : nullptr)
    , _window(anyWidgetInWindow ? anyWidgetInWindow->window() : nullptr) {
    Q_ASSERT(_window);
    installPlainTextLabels();
    ownership().insert(this, Ownership{owningPage(anyWidgetInWindow), false});
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
    _panel = new OverlayPanel(this);
    if (_window)
        _window->installEventFilter(this);
    _focusWatch =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { _keepFocus(now); });
}

ModalOverlay::~ModalOverlay() {
    // The widget's own destruction moves the focus and sends the window events; neither may reach
    // an overlay that is already half gone.
    disconnect(_focusWatch);
    if (_window)
        _window->removeEventFilter(this);
    ownership().remove(this);
}

void ModalOverlay::setScrimColor(const QColor& color) {
    _scrim = color;
    update();
}

void ModalOverlay::open() {
    if (_open || !_window)
        return;
    _open = true;
    _focusBefore = QApplication::focusWidget();
    raise();
    aboutToOpen();
    setGeometry(_window->rect());
    layoutPanel();
    show();
    // The overlay takes the focus so that keys stay here; Tab moves on into the panel, and a dialog with
    // a field focuses it itself after open().
    setFocus(Qt::PopupFocusReason);
}

void ModalOverlay::done(const QVariant& result) {
    if (_closed)
        return;
    _closed = true;
    _result = result;
    if (!_open) {
        finishClose();
        return;
    }
    startClose();
}

void ModalOverlay::finishClose() {
    if (isAbandoned(this))
        return;
    hide();
    if (_focusBefore && _focusBefore->isVisible())
        _focusBefore->setFocus(Qt::PopupFocusReason);
    // The callback may open the next dialog; this one is already out of the way.
    const QVariant result = _result;
    ResultCallback callback = std::move(_onResult);
    _onResult = nullptr;
    if (callback)
        callback(result);
    Q_EMIT finished(result);
    deleteLater();
}

QList<ModalOverlay*> ModalOverlay::openDialogs(const QWidget* anyWidgetInWindow) {
    QList<ModalOverlay*> list;
    if (!anyWidgetInWindow)
        return list;
    const auto children =
        anyWidgetInWindow->window()->findChildren<ModalOverlay*>(Qt::FindDirectChildrenOnly);
    for (ModalOverlay* o : children)
        if (o->isOpen() && !isAbandoned(o))
            list.append(o);
    return list;
}

void ModalOverlay::paintPanel(QPainter& painter, const QRect& rect) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::current().surface);
    painter.drawRoundedRect(QRectF(rect), _panelRadius, _panelRadius);
}

QPixmap ModalOverlay::grabBehind() const {
    if (!_window)
        return QPixmap();
    const qreal dpr = _window->devicePixelRatioF();
    QPixmap pm(_window->size() * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(_window->palette().color(QPalette::Window));
    QPainter p(&pm);
    for (QObject* child : _window->children()) {
        if (child == this)
            break; // siblings above this overlay are not behind it
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || !w->isVisible())
            continue;
        w->render(&p, w->pos(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    return pm;
}

void ModalOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), _scrim);
    if (!_panelShadow || !_panel->isVisible())
        return;
    Elevation::paint(p, QRectF(_panel->geometry()), _panelRadius, Elevation::dialog);
}

void ModalOverlay::mousePressEvent(QMouseEvent* event) {
    _pressOutside = !_panel->geometry().contains(event->position().toPoint());
    event->accept();
}

void ModalOverlay::mouseReleaseEvent(QMouseEvent* event) {
    const bool outside = !_panel->geometry().contains(event->position().toPoint());
    if (_pressOutside && outside && _dismissible && event->button() == Qt::LeftButton &&
        (!_dismissGuard || _dismissGuard()))
        dismiss();
    _pressOutside = false;
    event->accept();
}

void ModalOverlay::keyPressEvent(QKeyEvent* event) {
    // Every key ends here: nothing behind a modal dialog may react to it. A field that takes Enter
    // itself (a text area, a type-ahead field choosing its suggestion) keeps it; any other reaches here.
    if (event->key() == Qt::Key_Escape && _dismissible && (!_dismissGuard || _dismissGuard()))
        dismiss();
    else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat())
        _pressForEnter();
    event->accept();
}

void ModalOverlay::_pressForEnter() {
    if (!isOpen() || isClosing())
        return;
    QWidget* focus = QApplication::focusWidget();
    auto* focused = qobject_cast<QAbstractButton*>(focus);
    if (focused && isAncestorOf(focused) &&
        (qobject_cast<QPushButton*>(focused) || qobject_cast<QToolButton*>(focused))) {
        if (focused->isEnabled())
            focused->click();
        return;
    }
    if (_defaultButton && _defaultButton->isEnabled() && _defaultButton->isVisibleTo(this))
        _defaultButton->click();
}

void ModalOverlay::wheelEvent(QWheelEvent* event) {
    event->accept();
}

bool ModalOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _window && event->type() == QEvent::Resize && _open) {
        setGeometry(_window->rect());
        layoutPanel();
    }
    return QWidget::eventFilter(watched, event);
}

bool ModalOverlay::_isTopmost() const {
    const auto open = openDialogs(this);
    return !open.isEmpty() && open.last() == this;
}

void ModalOverlay::_keepFocus(QWidget* now) {
    if (!now || !isOpen() || now == this || isAncestorOf(now) || now->window() != _window)
        return;
    if (qobject_cast<ModalOverlay*>(now) || !_isTopmost())
        return;
    for (ModalOverlay* o : openDialogs(this))
        if (o->isAncestorOf(now))
            return;
    setFocus(Qt::PopupFocusReason);
}

} // namespace tolvanex
