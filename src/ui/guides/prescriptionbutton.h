#pragma once

// PrescriptionButton: the favourite heart of the prescription pages (one favourites file per country)
// and of the conditions page. A tap with no condition selected says "Please select a disease first!"
// and stores nothing; otherwise it adds or removes the condition, and the heart shows what was saved.

#include "core/guides/prescriptions.h"
#include "ui/common/favouriteheart.h"

namespace tolvanex {

class PrescriptionButton : public FavouriteHeart {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrescriptionButton)
public:
    PrescriptionButton(FavouriteHeartConfig config, const QString& name, QWidget* parent = nullptr);
    ~PrescriptionButton() override;

    // favorites/prescriptions.json (Egypt) or favorites/prescriptionsKSA.json (Saudi Arabia).
    static FavouriteHeartConfig forCountry(PrescriptionCountry country);
    // favorites/conditions.json.
    static FavouriteHeartConfig forConditions();

    static constexpr int kSnackMs = 500;
};

} // namespace tolvanex
