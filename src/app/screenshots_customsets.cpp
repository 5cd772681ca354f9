// Screenshots of the custom drug set dialogs over a set of five Egyptian drugs.

#include "screenshots_customsets.h"

#include "core/drugs/customsets.h"
#include "ui/drugs/customsetdialogs.h"
#include "ui/drugs/prescriptionpricedialog.h"
#include "ui/kit/modaloverlay.h"
#include "ui/kit/navigator.h"
#include "ui/kit/page.h"
#include "ui/shell/myapp.h"

#include <QLineEdit>

namespace tolvanex::screenshots {

namespace {

// settle({}) passes an empty condition: there is nothing particular to wait for, the window just
// gets time to redraw.
void closeAll(QWidget* window, const std::function<void(const std::function<bool()>&)>& settle) {
    for (ModalOverlay* dialog : ModalOverlay::openDialogs(window))
        dialog->dismiss();
    settle({});
}

} // namespace

bool shootCustomSets(MyApp* app, const Shoot& shoot, const Settle& settle) {
    // The prices come in several shapes, a whole number, decimals, a price per pack and "Unknown",
    // so the price dialog is shown coping with each. Warfarin beside aspirin and ibuprofen gives
    // the interaction checker something to find. Being static, the vector outlives this call.
    static std::vector<Json> set{
        json::parse(std::string_view(
            R"({"Name":"Augmentin 1 g","Active_Ingredient":"Amoxicillin, Clavulanic acid","Price":"167"})")),
        json::parse(std::string_view(
            R"({"Name":"Panadol Extra","Active_Ingredient":"Paracetamol, Caffeine","Price":"39.50"})")),
        json::parse(std::string_view(
            R"({"Name":"Brufen 400 mg","Active_Ingredient":"Ibuprofen","Price":"28 E£/20 tab"})")),
        json::parse(
            std::string_view(R"({"Name":"Marevan 5 mg","Active_Ingredient":"Warfarin","Price":"22.25"})")),
        json::parse(
            std::string_view(R"({"Name":"Aspocid 75 mg","Active_Ingredient":"Aspirin","Price":"Unknown"})"))};
    QWidget* window = app;
    Navigator* nav = app->navigator();
    auto* setDialog = new CustomDrugSetDialog(window, app->services(), DrugCountry::Egypt, set);
    setDialog->open();
    // The name matters beyond the picture: the set is saved under it, and the edit step below
    // looks for "Cardiac follow-up.json".
    setDialog->nameField()->setText(QStringLiteral("Cardiac follow-up"));
    settle({});
    bool ok = shoot(QStringLiteral("customset-dialog"));

    setDialog->calculatePrice();
    settle({});
    // The newest overlay is the last in the list. The set dialog is still open beneath, so the
    // list is not empty; if the last one is no price dialog, the cast gives null and the price
    // pictures are skipped.
    auto* price = qobject_cast<PrescriptionPriceDialog*>(ModalOverlay::openDialogs(window).last());
    if (price) {
        // Positions count from 0 in the set above: 0 is Augmentin 1 g and 3 is Marevan 5 mg.
        price->changeQuantity(0, 1);
        price->changeQuantity(3, 2);
        ok &= shoot(QStringLiteral("customset-price"));
        price->showTotal();
        settle({});
        ok &= shoot(QStringLiteral("customset-price-total"));
        // The total lies over the price dialog, so it goes first. The set dialog stays open, as
        // the interaction check is started from it.
        ModalOverlay::openDialogs(window).last()->dismiss();
        price->dismiss();
        settle({});
    }

    setDialog->checkInteractions();
    // The checker opens as a page on the navigator, so a depth above 1 shows that it has arrived.
    // This counts on the navigator standing at its first page when the function is called.
    settle([&] { return nav && nav->depth() > 1; });
    ok &= shoot(QStringLiteral("customset-interactions"));
    if (nav && nav->depth() > 1)
        nav->pop();
    settle({});
    // Has to come before the list is opened, or the set would be missing from it.
    setDialog->save();
    settle({});
    closeAll(window, settle);

    // Four more sets, saved with no drugs, so that the list has several entries.
    for (const QString& name : {QStringLiteral("Winter flu"), QStringLiteral("Diabetes clinic"),
                                QStringLiteral("Paediatric fever"), QStringLiteral("Hypertension")})
        customsets::saveNewSet(DrugCountry::Egypt, name, false, QStringLiteral("notes"), nullptr, {});
    CustomSetsDialog* sets = CustomSetsDialog::showSets(window, DrugCountry::Egypt);
    settle({});
    ok &= shoot(QStringLiteral("customsets-list"));
    if (sets) {
        // The entry is found by its path, so the order in which the list sorts its sets does not
        // matter.
        sets->openEntry(sets->paths().indexOf(customsets::setFolder(DrugCountry::Egypt) +
                                              QStringLiteral("/Cardiac follow-up.json")));
        settle({});
        ok &= shoot(QStringLiteral("customsets-edit"));
    }
    closeAll(window, settle);
    return ok;
}

} // namespace tolvanex::screenshots
