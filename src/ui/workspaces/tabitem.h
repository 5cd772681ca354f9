#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

namespace tolvanex {

// A tab of productive mode's bottom bar: its page's icon and its name (elided at 140 px); the current
// tab is a primary pill with a close button. A tap, a long press (500 ms) or a context-menu request
// calls onTap or onLongPress. A tab stays while its page is open: becoming current or no longer current
// changes its look in place (setCurrent), so a tap never deletes the tab it came from.
class TabItem : public QWidget {
    Q_DISABLE_COPY_MOVE(TabItem)
public:
    static constexpr int kLongPressMs = 500;

    std::function<void()> onTap, onLongPress;

    TabItem(const QString& name, const QString& icon, bool current, std::function<void()> onClose,
            QWidget* parent = nullptr);
    ~TabItem() override;

    bool isCurrent() const { return _current; }
    void setCurrent(bool current);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    void _applyLook();

    QString _name;
    QString _iconName; // a material icon
    bool _current;
    std::function<void()> _onClose;
    QLabel* _icon = nullptr;
    QLabel* _label = nullptr;
    QToolButton* _close = nullptr; // made when the tab is first current
    QElapsedTimer _held;
};

} // namespace tolvanex
