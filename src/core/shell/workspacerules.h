#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>

// Window-free rules of the two workspace modes and the drawer's news box.

namespace tolvanex {

// --- The news box types its text one UTF-16 code unit per tick.
inline constexpr int kNewsTypingIntervalMs = 35;
inline constexpr char kNewsDefaultText[] = "Enjoy using the app.";
// What the box shows after `ticks` ticks of typing `text` (a character outside the Basic Multilingual
// Plane is two code units, so two ticks).
QString typedNewsText(const QString& text, int ticks);

// --- The page catalogue. An entry is identified by its label inside one mode.
enum class CataloguePage {
    PrescriptionsEgypt,
    PrescriptionsSaudi,
    PediatricCalculator,
    Web,
    DrugCategories,
    DrugSearchEgypt,
    DrugSearchSaudi,
    Mindmaps,
    Lab,
    Dictionary,
    Exam,
    Conditions,
    Interactions,
    MultiDrugCalculator,
};

struct CatalogueEntry {
    QString label;
    CataloguePage page;
};

// The productive picker's rows and the floating picker's options, in their order.
QList<CatalogueEntry> productiveCatalogue();
QList<CatalogueEntry> floatingCatalogue();
// The material icon name of a tab label: exact, case-insensitive keyword match, "web" otherwise.
QString tabIconName(const QString& label);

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
