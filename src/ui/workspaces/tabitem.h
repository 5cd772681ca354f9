#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <functional>

namespace tolvanex {

// A tab of productive mode's bottom bar: the label's icon and its name (elided at 140 px); the current
// tab is a primary pill with a close button. A tap, a long press (500 ms) or a context-menu request
// calls onTap or onLongPress.
class TabItem : public QWidget {
    Q_DISABLE_COPY_MOVE(TabItem)
public:
    static constexpr int kLongPressMs = 500;

    std::function<void()> onTap, onLongPress;

    TabItem(const QString& name, bool current, std::function<void()> onClose, QWidget* parent = nullptr);
    ~TabItem() override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    bool _current;
    QElapsedTimer _held;
};

} // namespace tolvanex
