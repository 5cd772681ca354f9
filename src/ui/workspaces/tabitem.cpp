#include "ui/workspaces/tabitem.h"

#include "core/workspaces/catalogue.h"
#include "ui/kit/appbar.h"
#include "ui/kit/icons.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace tolvanex {

TabItem::TabItem(const QString& name, bool current, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , _current(current) {
    setObjectName(QStringLiteral("tab_") + name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, current ? 4 : 12, 6);
    const QColor fg = current ? Theme::current().onPrimary : Theme::current().text;
    auto* icon = new QLabel;
    icon->setPixmap(Icons::materialPixmap(tabIconName(name), 20, fg));
    row->addWidget(icon);
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(fontMetrics().elidedText(name, Qt::ElideRight, 140));
    label->setToolTip(name);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, fg);
    label->setPalette(pal);
    row->addWidget(label);
    if (current) {
        auto* close = AppBar::makeIconButton(Icons::material(QStringLiteral("close"), fg, 18), tr("Close"));
        close->setObjectName(QStringLiteral("closeTabButton"));
        connect(close, &QToolButton::clicked, this, std::move(onClose));
        row->addWidget(close);
    }
    setCursor(Qt::PointingHandCursor);
}

TabItem::~TabItem() = default;

void TabItem::paintEvent(QPaintEvent*) {
    if (!_current)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::current().primary);
    p.drawRoundedRect(QRectF(rect()).adjusted(2, 6, -2, -6), 12, 12);
}

void TabItem::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        _held.start();
}

void TabItem::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !_held.isValid() || !rect().contains(e->position().toPoint()))
        return;
    const bool longPress = _held.elapsed() >= kLongPressMs;
    _held.invalidate();
    if (longPress ? bool(onLongPress) : bool(onTap))
        (longPress ? onLongPress : onTap)();
}

void TabItem::contextMenuEvent(QContextMenuEvent*) {
    if (onLongPress)
        onLongPress();
}

} // namespace tolvanex
