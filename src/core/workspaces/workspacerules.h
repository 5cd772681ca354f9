#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

// Window-free rules of the two workspace modes: which tabs stay when tabs close, where the speed dial
// rests, how a floating window resizes.

namespace tolvanex {

// --- Tab arithmetic of productive mode. `leave` means the mode closes instead.
struct TabsAfter {
    bool leave = false; // the mode closes (the only tab was closed)
    QList<int> kept;    // indices of the old list that remain, in order
    int current = 0;    // the new current index
};
TabsAfter closeTabAt(int count, int current, int index);
TabsAfter closeOtherTabs(int count, int current, int index);
TabsAfter closeActiveTab(int count, int current);

// --- The productive speed dial: where a dropped dial rests and which way it opens.
QPointF snapSpeedDial(QPointF dropped, double windowWidth, double windowHeight);
bool speedDialOpensUp(double top, double windowHeight);

// --- Floating windows.
inline constexpr double kFloatingMinWidth = 200;
inline constexpr double kFloatingMinHeight = 300;
inline QRectF initialFloatingGeometry() {
    return {50, 50, 200, 400};
}
enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };
// The window's geometry after a drag of (dx, dy) on one corner handle. The moving edges follow the
// pointer fully even while the size is held at its minimum.
QRectF resizeFloating(const QRectF& geometry, Corner corner, double dx, double dy);

} // namespace tolvanex
