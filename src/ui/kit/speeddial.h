#pragma once

#include "ui/kit/openable.h"
#include "ui/kit/sizes.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QLabel;
class QToolButton;
class QVariantAnimation;

namespace tolvanex {

// A round 56 px floating action button that opens a column of labelled 56 px child buttons on a frosted
// panel, upwards or downwards, in 150 ms. A second tap on the button or a tap outside closes it; a tap
// on a child closes it and runs the child's action. The page places the dial (move()) inside itself;
// the panel covers the dial's parent widget while open.
class SpeedDial : public OpenableWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SpeedDial)
public:
    enum class Direction { Up, Down };
    static constexpr int kButtonSize = ControlSize::fab;
    static constexpr int kDurationMs = 150;

    explicit SpeedDial(QWidget* parent = nullptr);
    ~SpeedDial() override;

    // Children appear in the order added, the first nearest the main button. color is the hue of the
    // child button's fill (default: translucent white); the material icon `icon` is drawn in what reads
    // on that fill: dark on the light button, white on a colour, which is deepened until white reads on
    // it (childFill). Their buttons ("speedDialChild0", …) and labels are made as the dial first opens: a
    // page that holds a dial builds none of them as it opens.
    void addChild(const QString& icon, const QString& label, std::function<void()> action,
                  const QColor& color = {});
    // What a child button is filled with for a hue (invalid: the light button), and its icon's colour.
    static QColor childFill(const QColor& color);
    static QColor childInk(const QColor& color);
    void setDirection(Direction direction);
    Direction direction() const { return _direction; }
    // The main button's icon while closed (default: material "add"); open, it shows "close".
    void setIcon(const QIcon& icon);

    QAbstractButton* mainButton() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closing leaves the widget as it stands.
    void _openOrClose(bool open) override;

private:
    struct Child {
        QToolButton* button;
        QLabel* label;
    };
    struct Entry {
        QString icon;
        QString label;
        std::function<void()> action;
        QColor color;
    };

    void _ensureOverlay();
    // Makes the buttons and labels of the entries added since the last opening.
    void _makeChildren();
    void _layoutChildren(qreal t);
    QRect _panelRect() const;
    void _paintOverlay();
    void _setProgress(qreal t);
    void _updateMainIcon();

    QToolButton* _main;
    QPointer<QWidget> _overlay;
    QList<Entry> _entries;
    QList<Child> _children; // made for the first _children.size() entries
    QVariantAnimation* _animation;
    Direction _direction = Direction::Up;
    QIcon _icon;
    QImage _frost; // blurred snapshot of what lies behind the panel
    qreal _progress = 0;
};

} // namespace tolvanex
