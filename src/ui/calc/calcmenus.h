#pragma once

// The calculator's menus: the main menu of the seven dosage forms, the syrup menu ("All" and
// "Categories") and the syrup category menu of twelve categories. Each tile opens its page on the
// nearest navigator, so inside a workspace tab or window it opens there.

#include "ui/kit/page.h"

#include <functional>

namespace tolvanex {

class TileGrid;

// A menu page: the app bar "Select Drug Type" over a scrolling grid of tiles.
class CalcMenuPage : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalcMenuPage)
public:
    ~CalcMenuPage() override;
    TileGrid* grid() const { return _grid; }

protected:
    CalcMenuPage(const QString& name, std::function<int(int width)> columnsFor, QWidget* parent);

private:
    TileGrid* _grid = nullptr;
};

class ped_calc_route_main : public CalcMenuPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ped_calc_route_main)
public:
    explicit ped_calc_route_main(QWidget* parent = nullptr);
    ~ped_calc_route_main() override;

private:
    QWidget* _createMenuItem(const QString& label, const QString& picture, std::function<Page*()> page);
};

class ped_calc_route_all_syrup : public CalcMenuPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ped_calc_route_all_syrup)
public:
    explicit ped_calc_route_all_syrup(QWidget* parent = nullptr);
    ~ped_calc_route_all_syrup() override;

private:
    QWidget* _createMenuItem(const QString& label, std::function<Page*()> page);
};

class ped_calc_route_syrup : public CalcMenuPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ped_calc_route_syrup)
public:
    explicit ped_calc_route_syrup(QWidget* parent = nullptr);
    ~ped_calc_route_syrup() override;

private:
    QWidget* _createMenuItem(const QString& label, const QString& nameList);
};

} // namespace tolvanex
