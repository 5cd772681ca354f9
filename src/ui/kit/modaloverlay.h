#pragma once

#include "ui/kit/colours.h"
#include "ui/kit/sizes.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class QPainter;

#include <functional>

namespace tolvanex {

// The base of every dialog: a child of the top-level window that covers it, paints a scrim and holds one
// panel. Window-modal and non-blocking: open() shows it and returns, done() closes it, hands the result
// to the result callback and deletes it later. Input below it is blocked; keyboard focus stays inside.
class ModalOverlay : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModalOverlay)
public:
    using ResultCallback = std::function<void(const QVariant& result)>;

    // The overlay attaches to the window of `anyWidgetInWindow`.
    explicit ModalOverlay(QWidget* anyWidgetInWindow);
    ~ModalOverlay() override;

    // Esc or a tap on the scrim dismisses (result: an invalid QVariant). Default true.
    bool barrierDismissible() const { return _dismissible; }
    void setBarrierDismissible(bool dismissible) { _dismissible = dismissible; }
    QColor scrimColor() const { return _scrim; }
    void setScrimColor(const QColor& color);

    void setResultCallback(ResultCallback callback) { _onResult = std::move(callback); }
    // Asked before Esc or a tap on the scrim dismisses; false keeps the dialog open (a dialog holding
    // unsaved typed text asks the user first and calls dismiss() itself).
    void setDismissGuard(std::function<bool()> guard) { _dismissGuard = std::move(guard); }
    // The dialog's confirming button, which Enter (or Return) presses wherever the focus is in the dialog,
    // a field included; none unless set. A push or tool button that has the focus (Tab reached it) is
    // pressed instead. A disabled or hidden default button makes Enter do nothing.
    void setDefaultButton(QAbstractButton* button) { _defaultButton = button; }
    QAbstractButton* defaultButton() const { return _defaultButton; }
    void open();
    // Closes with a result; later calls are ignored.
    void done(const QVariant& result);
    void dismiss() { done(QVariant()); }
    bool isOpen() const { return _open && !_closed; }

    // The panel that holds the dialog's content; subclasses fill and place it.
    QWidget* panel() const { return _panel; }

    // The open dialogs of a window, bottom first (test hook and for stacking snack bars below them).
    static QList<ModalOverlay*> openDialogs(const QWidget* anyWidgetInWindow);

Q_SIGNALS:
    void finished(const QVariant& result);

protected:
    // Places the panel inside the overlay's rect; called on open and on every resize.
    virtual void layoutPanel() = 0;
    // Called once when the overlay is about to show, before the first layoutPanel().
    virtual void aboutToOpen() {}
    // Called when done() starts; the default closes at once. A subclass may animate and then call
    // finishClose().
    virtual void startClose() { finishClose(); }
    void finishClose();
    // Paints the panel's background (and its shadow, which the overlay paints around the panel). The
    // default: a Material surface with corners of panelRadius.
    virtual void paintPanel(QPainter& painter, const QRect& rect);
    void setPanelRadius(int radius) { _panelRadius = radius; }
    int panelRadius() const { return _panelRadius; }
    void setPanelShadow(bool shadow) { _panelShadow = shadow; }
    // The window below this overlay (and below every later sibling), painted into a pixmap.
    QPixmap grabBehind() const;
    QWidget* hostWindow() const { return _window; }
    bool isClosing() const { return _closed; }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class OverlayPanel;
    void _keepFocus(QWidget* now);
    bool _isTopmost() const;
    void _pressForEnter();

    QPointer<QWidget> _window;
    QMetaObject::Connection _focusWatch;
    QWidget* _panel = nullptr;
    QPointer<QWidget> _focusBefore;
    QPointer<QAbstractButton> _defaultButton;
    ResultCallback _onResult;
    std::function<bool()> _dismissGuard;
    QColor _scrim = Named::scrim;
    QVariant _result;
    bool _dismissible = true;
    bool _open = false;
    bool _closed = false;
    bool _pressOutside = false;
    bool _panelShadow = true;
    int _panelRadius = Radius::small;
};

} // namespace tolvanex
