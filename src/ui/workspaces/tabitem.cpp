/*
 * Builds one tab and turns mouse input on it into callbacks. The constructor and setCurrent both
 * end in _applyLook, which reads _current for the colours, margin and close button, so the flag
 * must be set before the call. paintEvent reads the same flag for the pill. A press starts _held
 * and the release reads it, so the two handlers work as a pair.
 */
#include "ui/workspaces/tabitem.h"

#include "ui/kit/appbar.h"
#include "ui/kit/icons.h"
#include "ui/kit/sizes.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace tolvanex {

TabItem::TabItem(const QString& name, const QString& icon, bool current, std::function<void()> onClose,
                 QWidget* parent)
    : QWidget(parent)
    , _name(name)
    , _iconName(icon)
    , _current(current)
    , _onClose(std::move(onClose)) {
    setObjectName(QStringLiteral("tab_") + name);
    auto* row = new QHBoxLayout(this);
    _icon = new QLabel;
    row->addWidget(_icon);
    _label = new QLabel;
    _label->setTextFormat(Qt::PlainText);
    _label->setText(fontMetrics().elidedText(name, Qt::ElideRight, 140));
    _label->setToolTip(name);
    row->addWidget(_label);
    setCursor(Qt::PointingHandCursor);
    _applyLook();
}

void TabItem::setCurrent(bool current) {
    if (current == _current)
        return;
    _current = current;
    _applyLook();
    update();
}

void TabItem::_applyLook() {
    auto* row = static_cast<QHBoxLayout*>(layout());
    // The right margin depends on the state because in the current tab the close button, not the
    // label, ends the row.
    row->setContentsMargins(Spacing::m, Spacing::tight, _current ? Spacing::xs : Spacing::m, Spacing::tight);
    const QColor fg = _current ? Theme::current().onPrimary : Theme::current().text;
    _icon->setPixmap(Icons::materialPixmap(_iconName, 20, fg));
    QPalette pal = _label->palette();
    pal.setColor(QPalette::WindowText, fg);
    _label->setPalette(pal);
    // Made at most once: later switches only show or hide the button, so its click stays connected
    // a single time.
    if (_current && !_close) {
        _close = AppBar::makeIconButton(Icons::material(QStringLiteral("close"), fg, 18), tr("Close"));
        _close->setObjectName(QStringLiteral("closeTabButton"));
        connect(_close, &QToolButton::clicked, this, [this] {
            if (_onClose)
                _onClose();
        });
        row->addWidget(_close);
    }
    if (_close)
        _close->setVisible(_current);
}

TabItem::~TabItem() = default;

void TabItem::paintEvent(QPaintEvent*) {
    if (!_current)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::current().primary);
    // The inset leaves a gap around the pill: a tab of 100 by 40 gets one of 96 by 28.
    p.drawRoundedRect(QRectF(rect()).adjusted(2, 6, -2, -6), Radius::panel, Radius::panel);
}

void TabItem::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        _held.start();
}

void TabItem::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !_held.isValid() || !rect().contains(e->position().toPoint()))
        return;
    // Judged at release, so nothing fires while the button is down: 499 ms is a tap, 500 ms a long
    // press.
    const bool longPress = _held.elapsed() >= kLongPressMs;
    // Cleared before the callback runs, so another release counts only after a new press.
    _held.invalidate();
    // An empty std::function throws when called, so an unset callback is skipped.
    if (longPress ? bool(onLongPress) : bool(onTap))
        (longPress ? onLongPress : onTap)();
}

void TabItem::contextMenuEvent(QContextMenuEvent*) {
    if (onLongPress)
        onLongPress();
}

} // namespace tolvanex
