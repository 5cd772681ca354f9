/*
 * Supplies the heart's settings as ready configurations. forCountry looks the favourites file up
 * by country and forConditions uses one fixed file; both go through diseaseHeart, so their texts
 * and times stay the same and the file name is what differs.
 */
#include "ui/guides/prescriptionbutton.h"

#include "core/guides/conditions.h"

namespace tolvanex {

namespace {

// fileName is the one value that varies. The three times all come from kSnackMs, so changing that
// constant changes the saved, empty-name and error messages together.
FavouriteHeartConfig diseaseHeart(const QString& fileName) {
    FavouriteHeartConfig c;
    c.fileName = fileName;
    c.addedText = QStringLiteral("This disease has been added to your favorites!");
    c.removedText = QStringLiteral("This disease has been removed from your favorites!");
    c.durationMs = PrescriptionButton::kSnackMs;
    c.emptyNameText = QStringLiteral("Please select a disease first!");
    c.emptyNameMs = PrescriptionButton::kSnackMs;
    c.saveErrorPrefix = QStringLiteral("Error updating prescriptions: ");
    c.saveErrorMs = PrescriptionButton::kSnackMs;
    return c;
}

} // namespace

PrescriptionButton::PrescriptionButton(FavouriteHeartConfig config, const QString& name, QWidget* parent)
    : FavouriteHeart(std::move(config), name, parent) {
    setObjectName("PrescriptionButton");
}

PrescriptionButton::~PrescriptionButton() = default;

FavouriteHeartConfig PrescriptionButton::forCountry(PrescriptionCountry country) {
    return diseaseHeart(prescriptionFileInfo(country).favouritesFile);
}

FavouriteHeartConfig PrescriptionButton::forConditions() {
    return diseaseHeart(QString::fromLatin1(kConditionsFavouritesFile));
}

} // namespace tolvanex
