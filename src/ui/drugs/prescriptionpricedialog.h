#pragma once

// The prescription price dialog of a custom drug set: a row per drug with its price and a quantity the
// user steps up or down (never below one), and "Calculate Total Price", which shows the total.

#include "core/drugs/customsets.h"
#include "ui/kit/frosteddialog.h"

#include <vector>

class QListWidget;

namespace tolvanex {

class PrescriptionPriceDialog : public FrostedDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrescriptionPriceDialog)
public:
    PrescriptionPriceDialog(QWidget* anyWidgetInWindow, DrugCountry country, const std::vector<Json>& set);
    ~PrescriptionPriceDialog() override;

    const std::vector<customsets::PriceLine>& lines() const { return _lines; }
    void changeQuantity(int index, int delta);
    void showTotal();
    QListWidget* list() const { return _list; }

private:
    void _rebuild();

    std::vector<customsets::PriceLine> _lines;
    QListWidget* _list = nullptr;
};

} // namespace tolvanex
