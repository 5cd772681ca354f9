/*
 * Draws a round button that fans out a column of labelled action buttons over a veiled page. The
 * dial itself stays small, so the children live on an overlay that covers the dial's parent and is
 * made at the first opening. addChild stores entries, _makeChildren turns them into widgets, and
 * _openOrClose lays them out, takes the frost picture and starts the animation. Each animation
 * step goes through _setProgress, which sets the overlay's opacity and the children's positions
 * from the same value. Painting and taps on the overlay and labels are handled in eventFilter.
 */
#include "ui/kit/speeddial.h"

#include "ui/kit/icons.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVariantAnimation>

namespace tolvanex {

namespace {

constexpr int kRowGap = 12;   // between child buttons
constexpr int kLabelGap = 12; // between a label and its button
constexpr int kPanelMargin = 12;
constexpr int kChildSlide = 16; // how far the children travel while they fade in

// Gives the colour as #AARRGGBB, alpha first, which is the order Qt style sheets read: opaque red
// becomes #ffff0000.
QString dialCss(const QColor& c) {
    return c.name(QColor::HexArgb);
}

// A cheap frosted-glass blur: shrink and smooth-scale back, twice.
QImage frosted(const QImage& image) {
    if (image.isNull())
        return image;
    QImage out = image;
    for (int pass = 0; pass < 2; ++pass) {
        // A 240 by 120 picture goes down to 20 by 10 and back up. The lower bound matters for thin
        // ones: 300 by 5 would round to 25 by 0, which cannot be scaled back, so it becomes 25 by
        // 1.
        const QSize small = (out.size() / 12).expandedTo(QSize(1, 1));
        out = out.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  .scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return out;
}

} // namespace

SpeedDial::SpeedDial(QWidget* parent)
    : OpenableWidget(parent)
    , _main(new QToolButton(this))
    , _animation(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("speedDial"));
    setFixedSize(kButtonSize + Spacing::m, kButtonSize + Spacing::m); // room for the button's shadow
    const Theme& theme = Theme::current();
    _main->setObjectName(QStringLiteral("speedDialButton"));
    _main->setGeometry(6, 4, kButtonSize, kButtonSize);
    _main->setIconSize(IconSize::large);
    _main->setCursor(Qt::PointingHandCursor);
    setVariant(_main, Variant::fab);
    Elevation::apply(_main, Elevation::card);
    connect(_main, &QToolButton::clicked, this, &SpeedDial::toggle);
    _icon = Icons::material(QStringLiteral("add"), theme.onPrimary);
    _updateMainIcon();

    _animation->setDuration(kDurationMs);
    _animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { _setProgress(v.toReal()); });
    // Runs at the end of both directions, so _open decides: after closing the overlay is hidden
    // and stops catching taps, after opening it stays.
    connect(_animation, &QVariantAnimation::finished, this, [this] {
        if (!_open && _overlay)
            _overlay->hide();
    });
}

SpeedDial::~SpeedDial() {
    // The overlay is a child of the dial's host, not of the dial, so it would otherwise outlive
    // it. Its buttons and labels go with it.
    delete _overlay;
}

QAbstractButton* SpeedDial::mainButton() const {
    return _main;
}

void SpeedDial::setIcon(const QIcon& icon) {
    _icon = icon;
    _updateMainIcon();
}

void SpeedDial::_updateMainIcon() {
    // Reads _open, so the flag must be set before the call. An icon given while the dial is open
    // is kept and appears on closing.
    _main->setIcon(_open ? Icons::material(QStringLiteral("close"), Theme::current().onPrimary) : _icon);
}

void SpeedDial::setDirection(Direction direction) {
    _direction = direction;
    if (_overlay && _overlay->isVisible())
        _layoutChildren(_progress);
}

// Makes the overlay once, beside the dial in the same parent, so it can cover the whole page. If
// the dial has since moved to another parent the overlay follows, with its children; setParent
// also hides it, and opening shows it again.
void SpeedDial::_ensureOverlay() {
    QWidget* host = parentWidget() ? parentWidget() : window();
    if (!_overlay) {
        _overlay = new QWidget(host);
        _overlay->setObjectName(QStringLiteral("speedDialOverlay"));
        _overlay->installEventFilter(this);
        // One effect on the overlay fades the veil, the panel and the children together.
        _overlay->setGraphicsEffect(new QGraphicsOpacityEffect(_overlay));
        _overlay->hide();
    } else if (_overlay->parentWidget() != host) {
        _overlay->setParent(host);
    }
}

// The fill of a child button. childInk makes the same test for a valid colour, so fill and icon
// colour stay a matching pair.
QColor SpeedDial::childFill(const QColor& color) {
    // A translucent hue is taken at its lightest, over a white page.
    return color.isValid() ? fillUnderWhite(laidOn(color, Named::whitePage)) : Named::lightButton;
}

QColor SpeedDial::childInk(const QColor& color) {
    // The light button at its darkest is laid on a black page.
    return color.isValid() ? OnDark::text
                           : readableOn(Named::grey800, laidOn(Named::lightButton, Named::blackPage));
}

void SpeedDial::addChild(const QString& icon, const QString& label, std::function<void()> action,
                         const QColor& color) {
    _entries.append({icon, label, std::move(action), color});
    if (_open)
        _makeChildren();
}

void SpeedDial::_makeChildren() {
    _ensureOverlay();
    // Starts after the widgets already made, so each entry gets its pair once: with three entries
    // and two pairs, only index 2 is built. This relies on _children keeping the order of
    // _entries.
    for (qsizetype i = _children.size(); i < _entries.size(); ++i) {
        const Entry& entry = _entries.at(i);
        auto* button = new QToolButton(_overlay);
        button->setObjectName(QStringLiteral("speedDialChild%1").arg(i));
        // The button shows only an icon, so the label's text serves as its name for assistive
        // tools.
        button->setAccessibleName(entry.label);
        button->setIcon(Icons::material(entry.icon, childInk(entry.color)));
        button->setIconSize(IconSize::standard);
        button->setFixedSize(kButtonSize, kButtonSize);
        button->setCursor(Qt::PointingHandCursor);
        setVariant(button, Variant::fabMini);
        if (entry.color.isValid()) // a caller's own colour for this entry; the shape stays the variant's
            button->setStyleSheet(
                QStringLiteral("QToolButton { background: %1; } QToolButton:hover { background: %2; }")
                    .arg(dialCss(childFill(entry.color)), dialCss(childFill(entry.color).lighter(110))));
        auto* text = new QLabel(entry.label, _overlay);
        text->setObjectName(QStringLiteral("speedDialLabel%1").arg(i));
        setVariant(text, Variant::tag);
        text->adjustSize();
        // The label is part of its entry: a tap on it acts as the button does.
        text->setCursor(Qt::PointingHandCursor);
        text->installEventFilter(this);
        // Queued: the action may close the page that holds this dial.
        connect(button, &QToolButton::clicked, this, [this, action = entry.action] {
            close();
            if (action)
                QMetaObject::invokeMethod(this, action, Qt::QueuedConnection);
        });
        _children.append({button, text});
    }
}

void SpeedDial::_openOrClose(bool open) {
    // Asking for the current state does nothing: no second frost picture, no restarted animation,
    // no repeated openChanged.
    if (open == _open)
        return;
    if (open) {
        // Comes first because it also makes sure the overlay exists and has the right host.
        _makeChildren();
        QWidget* host = _overlay->parentWidget();
        _open = true;
        _updateMainIcon();
        _overlay->setGeometry(host->rect());
        // Laid out at the end position, because _panelRect measures the children where they are
        // and the frost is to cover their final place.
        _layoutChildren(1.0);
        // The frost is a blurred picture of what lies behind the panel, taken before the panel shows.
        const QRect panel = _panelRect();
        _frost = panel.isEmpty() ? QImage() : frosted(host->grab(panel).toImage());
        _overlay->show();
        _overlay->raise();
        // Raised after the overlay, so the main button stays on top and can still be tapped to
        // close.
        raise();
    } else {
        _open = false;
        _updateMainIcon();
    }
    _animation->stop();
    // Starts from the present progress, so a dial reopened at 0.4 on its way to closed goes from
    // 0.4 to 1 without a jump.
    _animation->setStartValue(_progress);
    _animation->setEndValue(open ? 1.0 : 0.0);
    _animation->start();
    // Sent when the movement starts, not when it ends.
    Q_EMIT openChanged(open);
}

void SpeedDial::_setProgress(qreal t) {
    _progress = t;
    if (!_overlay)
        return;
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(_overlay->graphicsEffect()))
        effect->setOpacity(t);
    _layoutChildren(t);
    _overlay->update();
}

// Places the children in the overlay's coordinates. The dial's own geometry can be used directly
// because the overlay covers the host from its top left corner.
void SpeedDial::_layoutChildren(qreal t) {
    const QPoint centre = geometry().topLeft() + _main->geometry().center();
    const int hostWidth = _overlay ? _overlay->width() : 0;
    // Labels go to the side with more room: in a 400 wide host, a dial centred at x = 360 has them
    // on the left.
    const bool labelsLeft = centre.x() > hostWidth / 2;
    const int step = (_direction == Direction::Up ? -1 : 1);
    for (int i = 0; i < _children.size(); ++i) {
        const Child& child = _children.at(i);
        const int y =
            centre.y() + step * (i + 1) * (kButtonSize + kRowGap) - step * qRound((1 - t) * kChildSlide);
        const QRect button(centre.x() - kButtonSize / 2, y - kButtonSize / 2, kButtonSize, kButtonSize);
        child.button->setGeometry(button);
        const QSize size = child.label->sizeHint();
        // QRect::right() is the last column inside the button, hence the extra 1 to make both gaps
        // equal.
        const int x = labelsLeft ? button.left() - kLabelGap - size.width() : button.right() + 1 + kLabelGap;
        child.label->setGeometry(QRect(QPoint(x, y - size.height() / 2), size));
    }
}

QRect SpeedDial::_panelRect() const {
    QRect area;
    for (const Child& child : _children)
        area |= child.button->geometry() | child.label->geometry();
    // An empty area is returned unwidened; with the margins it would become a 24 by 24 panel with
    // nothing in it.
    return area.isEmpty() ? area : area.adjusted(-kPanelMargin, -kPanelMargin, kPanelMargin, kPanelMargin);
}

void SpeedDial::_paintOverlay() {
    QPainter painter(_overlay);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(_overlay->rect(), Named::speedDialVeil);
    const QRect panel = _panelRect();
    if (panel.isEmpty())
        return;
    // Drawn where the panel lies at the end, so the frost stays put while the children slide in.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(panel), Radius::chip, Radius::chip);
    painter.save();
    painter.setClipPath(shape);
    if (!_frost.isNull())
        painter.drawImage(panel.topLeft() + QPoint(0, 0), _frost);
    painter.fillPath(shape, Theme::current().dark ? OnDark::glass : OnDark::glassOnLight);
    // The clip is lifted before the outline, as it would cut away the outer half of the line.
    painter.restore();
    painter.setPen(QPen(OnDark::outline, Stroke::hairline));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

bool SpeedDial::eventFilter(QObject* watched, QEvent* event) {
    for (const Child& child : _children) {
        if (watched != child.label)
            continue;
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            return true; // not the overlay's: a tap outside the children closes the dial
        if (type == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton &&
                child.label->rect().contains(mouse->position().toPoint()))
                child.button->click();
            return true;
        }
        break;
    }
    if (watched == _overlay) {
        if (event->type() == QEvent::Paint) {
            _paintOverlay();
            // The picture is complete, so the overlay's own paint handler is skipped; the children
            // still paint themselves on top.
            return true;
        }
        // A tap outside the children closes the dial.
        if (event->type() == QEvent::MouseButtonPress) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tolvanex
