/*
 * Works out the workspace's behaviour as plain functions of their arguments: catalogue entries,
 * tab icons, which tabs remain after closing, and where floating items go. Nothing here touches a
 * window or a tab list; each function returns the new state for its caller to apply. Tabs are
 * described by their old indices, and closing the active tab goes through the same path as closing
 * a given one.
 */
#include "core/shell/workspacerules.h"

#include <algorithm>

namespace tolvanex {

QString typedNewsText(const QString& text, int ticks) {
    return text.left(std::clamp(ticks, 0, int(text.size())));
}

QList<CatalogueEntry> productiveCatalogue() {
    using P = CataloguePage;
    return {
        {QStringLiteral("Prescriptions EGY"), P::PrescriptionsEgypt},
        {QStringLiteral("Prescriptions KSA"), P::PrescriptionsSaudi},
        {QStringLiteral("Ped. Calc."), P::PediatricCalculator},
        {QStringLiteral("Drugs Search EGY"), P::DrugSearchEgypt},
        {QStringLiteral("Drugs Search KSA"), P::DrugSearchSaudi},
        {QStringLiteral("Lab"), P::Lab},
        {QStringLiteral("Mindmaps"), P::Mindmaps},
        {QStringLiteral("Dictionary"), P::Dictionary},
        {QStringLiteral("EGY Drugs DB"), P::DrugCategories},
        {QStringLiteral("DUVA"), P::Exam},
        {QStringLiteral("Drugs Interactions"), P::Interactions},
        {QStringLiteral("Conditions"), P::Conditions},
        {QStringLiteral("Ultra Ped. Calc."), P::MultiDrugCalculator},
    };
}

// Offers the pages of productiveCatalogue() plus Web, in its own order. The DrugCategories entry
// is also labelled differently here, so the two lists cannot be swapped by label.
QList<CatalogueEntry> floatingCatalogue() {
    using P = CataloguePage;
    return {
        {QStringLiteral("Prescriptions EGY"), P::PrescriptionsEgypt},
        {QStringLiteral("Prescriptions KSA"), P::PrescriptionsSaudi},
        {QStringLiteral("Ped. Calc."), P::PediatricCalculator},
        {QStringLiteral("Web"), P::Web},
        {QStringLiteral("Drugs DB EGY"), P::DrugCategories},
        {QStringLiteral("Drugs Search EGY"), P::DrugSearchEgypt},
        {QStringLiteral("Drugs Search KSA"), P::DrugSearchSaudi},
        {QStringLiteral("Mindmaps"), P::Mindmaps},
        {QStringLiteral("Lab"), P::Lab},
        {QStringLiteral("Dictionary"), P::Dictionary},
        {QStringLiteral("DUVA"), P::Exam},
        {QStringLiteral("Conditions"), P::Conditions},
        {QStringLiteral("Drugs Interactions"), P::Interactions},
        {QStringLiteral("Ultra Ped. Calc."), P::MultiDrugCalculator},
    };
}

QString tabIconName(const QString& label) {
    struct Row {
        QStringList keywords;
        const char* icon;
    };
    // Built once and kept for later calls. Keywords must be in lower case, because the label is
    // lowered before the lookup and would never match a capital.
    static const QList<Row> rows = {
        {{"web"}, "public"},
        {{"prescriptions", "prescriptions egy", "prescriptions ksa", "rx egy", "rx ksa"}, "medication"},
        {{"ped. calc.", "ultra ped. calc.", "ped calc", "ultra ped"}, "calculate"},
        {{"drugs search", "drugs search egy", "drugs search ksa", "egy drugs db", "drugs egy", "drugs ksa",
          "egy db"},
         "search"},
        {{"lab"}, "science"},
        {{"mindmaps"}, "account_tree"},
        {{"dictionary"}, "menu_book"},
        {{"duva"}, "numbers"},
        {{"drugs interactions", "interactions"}, "merge"},
        {{"conditions"}, "medical_services"},
    };
    // A keyword has to equal the whole label, not just occur in it: "Lab" gives "science", while
    // "Lab 2" matches no row and falls through to the default icon.
    const QString key = label.toLower();
    for (const Row& row : rows)
        if (row.keywords.contains(key))
            return QString::fromLatin1(row.icon);
    return QStringLiteral("web");
}

namespace {
TabsAfter without(int count, int index, int current) {
    TabsAfter after;
    for (int i = 0; i < count; ++i)
        if (i != index)
            after.kept << i;
    // The current position keeps its number unless it now lies past the end. Closing tab 2 of
    // three while it is current leaves kept as {0, 1} and current as min(2, 1) = 1. The outer max
    // turns a negative position into 0.
    after.current = std::max(0, std::min(current, int(after.kept.size()) - 1));
    return after;
}
} // namespace

TabsAfter closeTabAt(int count, int current, int index) {
    // With no other tab to fall back on, nothing is kept and the leading true marks that case for
    // the caller.
    if (count < 2)
        return {true, {}, 0};
    return without(count, index, current);
}

TabsAfter closeOtherTabs(int count, int current, int index) {
    TabsAfter after;
    // There are no other tabs to close, so the list and the current position come back unchanged.
    if (count <= 1) {
        for (int i = 0; i < count; ++i)
            after.kept << i;
        after.current = current;
        return after;
    }
    // The survivor is named by its old index: with five tabs and index 3, kept is {3}, although
    // that tab is now at position 0. The index is not checked against count, so it must be a valid
    // one.
    after.kept = {index};
    return after;
}

TabsAfter closeActiveTab(int count, int current) {
    return closeTabAt(count, current, current);
}

QPointF snapSpeedDial(QPointF dropped, double windowWidth, double windowHeight) {
    constexpr double kMargin = 50;
    constexpr double kInset = 80;
    // Each axis snaps on its own, so a drop near a corner lands exactly in it. In a window 1000
    // wide, far is 920: 40 snaps to 0, 880 to 920 because it is at least 870, and 500 stays. The
    // near edge is tested first and wins where both margins overlap.
    const auto snap = [](double v, double far) {
        if (v <= kMargin)
            return 0.0;
        if (v >= far - kMargin)
            return far;
        return v;
    };
    return {snap(dropped.x(), windowWidth - kInset), snap(dropped.y(), windowHeight - kInset)};
}

bool speedDialOpensUp(double top, double windowHeight) {
    // Exactly halfway counts as the lower half: at height 800, a top of 400 opens upwards.
    return top >= windowHeight / 2;
}

QRectF resizeFloating(const QRectF& g, Corner corner, double dx, double dy) {
    const bool left = corner == Corner::TopLeft || corner == Corner::BottomLeft;
    const bool top = corner == Corner::TopLeft || corner == Corner::TopRight;
    // Dragging a left or top corner outwards gives a negative delta, which is subtracted and so
    // enlarges the window. Neither side shrinks below its minimum.
    const double width = std::max(kFloatingMinWidth, left ? g.width() - dx : g.width() + dx);
    const double height = std::max(kFloatingMinHeight, top ? g.height() - dy : g.height() + dy);
    // The origin moves only for the sides being dragged. With left 100 and width 500, dragging a
    // left corner by -20 gives left 80 and width 520, so the right edge stays at 600 as long as
    // the minimum width does not step in.
    return {left ? g.left() + dx : g.left(), top ? g.top() + dy : g.top(), width, height};
}

} // namespace tolvanex
