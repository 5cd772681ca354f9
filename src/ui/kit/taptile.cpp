/*
 * Turns mouse, keyboard and assistive input into one tap. The mouse path is a small state machine
 * held in _pressed: a left press sets it, and a release, a hide or a move too far or outside
 * clears it through _letGo(). A tap comes from a release that still finds it set, from a key, or
 * from the accessible press action; each calls the virtual tap(), so an override sees them all.
 */
#include "ui/kit/taptile.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace tolvanex {

namespace {

// A tile as assistive technology sees it: a button, named by its label, whose press action taps it.
class TapTileAccessible : public QAccessibleWidget {
public:
    explicit TapTileAccessible(TapTile* tile)
        : QAccessibleWidget(tile, QAccessible::Button) {}

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override {
        if (name == pressAction())
            static_cast<TapTile*>(widget())->tap();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* tapTileAccessible(const QString&, QObject* object) {
    if (auto* tile = qobject_cast<TapTile*>(object))
        return new TapTileAccessible(tile);
    return nullptr;
}

} // namespace

TapTile::TapTile(const QString& label, QWidget* parent)
    : QWidget(parent) {
    // The static initialiser runs once, when the first tile is built, and later tiles share the
    // installed factory.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(tapTileAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setAccessibleName(label.trimmed());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

TapTile::~TapTile() = default;

void TapTile::tap() {
    Q_EMIT tapped();
}

void TapTile::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    _pressed = true;
    _pressedAt = event->position();
    pressStarted(_pressedAt);
    update();
}

void TapTile::mouseMoveEvent(QMouseEvent* event) {
    if (!_pressed)
        return QWidget::mouseMoveEvent(event);
    const QPointF moved = event->position() - _pressedAt;
    if (!rect().contains(event->position().toPoint()) ||
        moved.manhattanLength() > QApplication::startDragDistance())
        _letGo();
}

void TapTile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const bool tapped = _pressed && rect().contains(event->position().toPoint());
    // The press is judged before _letGo() clears it, and cleared before tap(), so a handler sees
    // the tile at rest. Nothing here touches the tile after tap().
    _letGo();
    if (tapped)
        tap();
}

void TapTile::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
        return QWidget::keyPressEvent(event);
    // A repeat is swallowed, not passed to the base class, so a held key does not reach the
    // parent.
    if (!event->isAutoRepeat())
        tap();
}

// A tile hidden under the pointer (its page covered) never hears the release.
void TapTile::hideEvent(QHideEvent* event) {
    _letGo();
    QWidget::hideEvent(event);
}

void TapTile::_letGo() {
    if (!_pressed)
        return;
    _pressed = false;
    update();
}

} // namespace tolvanex
