/*
 * Plain arithmetic on tab indices, points and rectangles, without state or widgets. The three
 * close functions return the old indices that survive, so a caller can rebuild its tab list from
 * them.
 */
#include "core/workspaces/workspacerules.h"

#include <algorithm>

namespace tolvanex {

namespace {
TabsAfter without(int count, int index, int current) {
    TabsAfter after;
    for (int i = 0; i < count; ++i)
        if (i != index)
            after.kept << i;
    // Clamps into what is left: closing tab 2 of 3 while it is current keeps {0, 1} and gives
    // current 1.
    after.current = std::max(0, std::min(current, int(after.kept.size()) - 1));
    return after;
}
} // namespace

TabsAfter closeTabAt(int count, int current, int index) {
    if (count < 2)
        return {true, {}, 0};
    return without(count, index, current);
}

TabsAfter closeOtherTabs(int count, int current, int index) {
    TabsAfter after;
    if (count <= 1) {
        for (int i = 0; i < count; ++i)
            after.kept << i;
        after.current = current;
        return after;
    }
    // current keeps its default 0, the index of the one tab left.
    after.kept = {index};
    return after;
}

TabsAfter closeActiveTab(int count, int current) {
    return closeTabAt(count, current, current);
}

QPointF snapSpeedDial(QPointF dropped, double windowWidth, double windowHeight) {
    constexpr double kMargin = 50;
    constexpr double kInset = 80;
    const auto snap = [](double v, double far) {
        // In a window 1000 wide far is 920: x = 50 goes to 0, x = 870 goes to 920, x = 400 stays.
        if (v <= kMargin)
            return 0.0;
        if (v >= far - kMargin)
            return far;
        return v;
    };
    return {snap(dropped.x(), windowWidth - kInset), snap(dropped.y(), windowHeight - kInset)};
}

bool speedDialOpensUp(double top, double windowHeight) {
    return top >= windowHeight / 2;
}

QRectF resizeFloating(const QRectF& g, Corner corner, double dx, double dy) {
    const bool left = corner == Corner::TopLeft || corner == Corner::BottomLeft;
    const bool top = corner == Corner::TopLeft || corner == Corner::TopRight;
    // A left handle dragged by +30 takes a width of 250 to 220.
    const double width = std::max(kFloatingMinWidth, left ? g.width() - dx : g.width() + dx);
    const double height = std::max(kFloatingMinHeight, top ? g.height() - dy : g.height() + dy);
    return {left ? g.left() + dx : g.left(), top ? g.top() + dy : g.top(), width, height};
}

} // namespace tolvanex
