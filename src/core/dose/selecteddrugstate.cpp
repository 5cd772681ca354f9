/*
 * Carries a chosen drug from a selection page to its calculator through process-wide variables.
 * writeSelectedDrug works out the form and stores the names and concentration; selectedDrugFor
 * copies them out again for that form, so the write has to come first. Seven forms own a set of
 * variables, reached through variablesOf, while vitamins and category syrups share one set whose
 * two names swap roles. chooseSyrupCategory must run before a write from the category page,
 * because that write reads the vitamins flag to pick the calculator.
 */
#include "core/dose/selecteddrugstate.h"

#include "core/dose/dosetext.h"

#include <cmath>

namespace tolvanex::dose {

std::optional<double> readConcentration(const Json& record) {
    // The key is tested before the lookup, since operator[] on a const object must not be given a
    // missing key.
    if (!record.is_object() || !record.contains("conc"))
        return std::nullopt;
    const Json& conc = record["conc"];
    if (conc.is_number()) {
        const double v = conc.get<double>();
        return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    }
    if (conc.is_string())
        return readDecimal(json::displayText(conc));
    return std::nullopt;
}

namespace {

// An absent or null field gives no name; a value that is not text still becomes a name through its
// display text.
std::optional<QString> nameOf(const Json& record, const char* key) {
    if (!record.is_object() || !record.contains(key) || record[key].is_null())
        return std::nullopt;
    return json::displayText(record[key]);
}

} // namespace

namespace {

// The variables of a form that hands over the active name as its lookup name.
struct FormVariables {
    // These pointers own nothing. They aim at variables that live as long as the process, so a
    // copy of the struct stays usable.
    std::optional<QString>* lookupName;
    std::optional<QString>* tradeName;
    std::optional<double>* concentration; // nullptr: the form reads no "conc"
};

// Both callers take nullopt to mean the shared globalDrug variables, so a new form without a case
// here would be handled like a category syrup.
std::optional<FormVariables> variablesOf(CalcForm form) {
    switch (form) {
    case CalcForm::AllSyrup:
        return FormVariables{&globalAllSyrupDrugName, &globalAllSyrupTradeName, &globalAllSyrupConc};
    case CalcForm::OralDrops:
        return FormVariables{&globalDropsDrugName, &globalDropsTradeName, nullptr};
    case CalcForm::Sachets:
        return FormVariables{&globalSachetsDrugName, &globalSachetsTradeName, &globalSachetsConc};
    case CalcForm::Supp:
        return FormVariables{&globalSuppDrugName, &globalSuppTradeName, nullptr};
    case CalcForm::Inhaler:
        return FormVariables{&globalInhalerDrugName, &globalInhalerTradeName, nullptr};
    case CalcForm::Injection:
        return FormVariables{&globalInjDrugName, &globalInjTradeName, &globalInjConc};
    case CalcForm::Infusion:
        return FormVariables{&globalInfusionDrugName, &globalInfusionTradeName, &globalInfusionConc};
    case CalcForm::SyrupCategory:
    case CalcForm::Vitamins:
        break; // globalDrugName and globalDrugOtherName, whose meaning depends on the form
    }
    return std::nullopt;
}

CalcForm formOpenedBy(SelectionPage page, const Json& record) {
    switch (page) {
    case SelectionPage::AllSyrup:
        // Only the presence of the key counts: a record with "vit": false still opens the vitamins
        // calculator.
        return record.is_object() && record.contains("vit") ? CalcForm::Vitamins : CalcForm::AllSyrup;
    case SelectionPage::SyrupCategory:
        return globalVitaminsFlag.toLower().contains(QLatin1String("ok")) ? CalcForm::Vitamins
                                                                          : CalcForm::SyrupCategory;
    case SelectionPage::OralDrops:
        return CalcForm::OralDrops;
    case SelectionPage::Sachets:
        return CalcForm::Sachets;
    case SelectionPage::Supp:
        return CalcForm::Supp;
    case SelectionPage::Inhalations:
        return CalcForm::Inhaler;
    case SelectionPage::Injections:
        return CalcForm::Injection;
    case SelectionPage::Infusions:
        return CalcForm::Infusion;
    }
    return CalcForm::AllSyrup;
}

} // namespace

// The form is settled before anything is stored, because it decides which variables are written
// and, for the shared ones, in which order the names go.
CalcForm writeSelectedDrug(SelectionPage page, const Json& record) {
    const auto active = nameOf(record, "Active_Name");
    const auto trade = nameOf(record, "Trade_Name");
    const CalcForm form = formOpenedBy(page, record);
    // Names are stored even when absent, so a record without "Trade_Name" clears the previous
    // drug's trade name instead of leaving it beside the new one.
    if (const auto vars = variablesOf(form)) {
        *vars->lookupName = active;
        *vars->tradeName = trade;
        if (vars->concentration)
            *vars->concentration = readConcentration(record);
        return form;
    }
    // Vitamins are found by trade name; syrups of a category by active name.
    const bool vitamin = form == CalcForm::Vitamins;
    // With trade name "A" and active name "B", a vitamin stores A then B, a category syrup B then
    // A. selectedDrugFor undoes this by form.
    globalDrugName = vitamin ? trade : active;
    globalDrugOtherName = vitamin ? active : trade;
    globalDrugConc = readConcentration(record);
    return form;
}

void chooseSyrupCategory(const QString& nameList, bool vitamins) {
    globalCalcNames = nameList;
    // Any other category empties the flag, or an earlier "ok" would keep sending syrups to the
    // vitamins calculator.
    globalVitaminsFlag = vitamins ? QStringLiteral("ok") : QString();
}

// Pass the form that writeSelectedDrug returned: asking for Vitamins after a category syrup was
// written would exchange the trade and generic names. The result holds copies, so later writes
// don't reach it.
SelectedDrug selectedDrugFor(CalcForm form) {
    SelectedDrug d;
    d.form = form;
    if (const auto vars = variablesOf(form)) {
        d.lookupName = *vars->lookupName;
        d.tradeName = *vars->tradeName;
        d.genericName = *vars->lookupName;
        if (vars->concentration)
            d.concentration = *vars->concentration;
        return d;
    }
    const bool vitamin = form == CalcForm::Vitamins;
    d.lookupName = globalDrugName;
    d.tradeName = vitamin ? globalDrugName : globalDrugOtherName;
    d.genericName = vitamin ? globalDrugOtherName : globalDrugName;
    d.concentration = globalDrugConc;
    // For vitamins calcNames stays empty, although the category page may have loaded its list from
    // that path.
    if (!vitamin)
        d.calcNames = globalCalcNames;
    return d;
}

// The variables are listed by hand, names and concentrations in separate loops because their types
// differ. A variable added to the header has to be added here too, or its value carries over from
// one test to the next.
void resetSelectedDrugState() {
    for (auto* v :
         {&globalAllSyrupDrugName, &globalAllSyrupTradeName, &globalDrugName, &globalDrugOtherName,
          &globalDropsDrugName, &globalDropsTradeName, &globalSachetsDrugName, &globalSachetsTradeName,
          &globalSuppDrugName, &globalSuppTradeName, &globalInhalerDrugName, &globalInhalerTradeName,
          &globalInjDrugName, &globalInjTradeName, &globalInfusionDrugName, &globalInfusionTradeName})
        v->reset();
    for (auto* c :
         {&globalAllSyrupConc, &globalDrugConc, &globalSachetsConc, &globalInjConc, &globalInfusionConc})
        c->reset();
    globalCalcNames.clear();
    globalVitaminsFlag.clear();
}

} // namespace tolvanex::dose
