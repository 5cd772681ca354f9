#pragma once

// A single-drug calculator page without its widgets: the drug it opened for, its dose record, the weight
// field and the age, "Dose" with its age question, the information buttons and the result text. The
// page binds widgets to it; every form's page is this one session configured by its DoseFormSpec.

#include "core/dose/agetoweight.h"
#include "core/dose/amountfields.h"
#include "core/dose/doseforms.h"
#include "core/dose/numberfield.h"
#include "core/dose/resultlines.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tolvanex::dose {

class CalculatorSession {
public:
    CalculatorSession(const DoseFormSpec& spec, SelectedDrug drug);

    const DoseFormSpec& spec() const { return *_spec; }
    const SelectedDrug& drug() const { return _drug; }

    // Loading ends once: the record (empty after a failure). The box then shows the record's first key.
    void setRecord(Json record);
    bool loaded() const { return _loaded; }
    const Json& record() const { return _record; }

    // The number fields (numberfield.h): each edit returns what the field shows and, when it was refused,
    // why. A refused edit clears the result, and "Dose" shows no figure while a refusal stands.
    using Edit = NumberField::Edit;
    Edit typeWeight(const QString& text);
    double weight() const { return _weight.value().toDouble(); }
    QString weightText() const { return _weight.text(); }

    // The years and months fields of a form that has them; a field holding a number (a typed 0 included)
    // counts as an age given.
    Edit typeYears(const QString& text);
    Edit typeMonths(const QString& text);
    QString yearsText() const { return _yearsField.text(); }
    QString monthsText() const { return _monthsField.text(); }

    // The first refusal that stands in any of the page's fields; empty when there is none.
    QString refusal() const;

    // The baby button's selection: the weight as the field writes it (weightFieldText), which is the
    // weight used, and, where the form keeps one, the age.
    void applyAgeSelection(const AgeSelection& selection);
    int years() const { return _years; }
    int months() const { return _months; }
    bool hasAge() const { return _years > 0 || _months > 0; }
    // "Age: 1 yr 1 mo", "Age:  7 mo"; empty while there is no age or the form keeps none.
    QString ageLabel() const;

    // The vial and infusion amounts (see amountfields.h).
    Edit typeSolvent(const QString& text);
    Edit typeDrugAmount(const QString& text);
    AmountFields amountFields() const { return amountFieldsFor(_spec->form, _record); }

    struct Step {
        bool needsAge = false;       // open the age selector, then call continueDose with its result
        bool newCalculation = false; // replace the page with a fresh one for the same drug
        QStringList alerts;          // snack bars, each for spec().alertMs
    };
    Step pressDose();
    // After the selector that "Dose" opened: nothing (cancelled) stops; an age serves the range lookup.
    // A weight typed by the user stays; a weight that only estimated the age is replaced by the new one.
    Step continueDose(const std::optional<AgeSelection>& selection);

    enum class Info { Precautions, Contraindications, G6pd };
    void showInformation(Info which);

    // The result box: the drug's name on opening, then a rule's lines or an information text.
    const std::vector<DoseLine>& resultLines() const { return _result; }
    QString resultText() const { return linesText(_result); }
    // A form that calculates once per page has done so: "Dose" reads "New Calculation".
    bool calculated() const { return _calculated; }
    QString doseButtonText() const;

private:
    Step _run();
    Edit _type(NumberField& field, const QString& text);

    const DoseFormSpec* _spec;
    SelectedDrug _drug;
    Json _record = Json::object();
    bool _loaded = false;
    NumberField _weight{NumberKind::Weight}; // as typed, or the age table's weight as the field shows it
    bool _weightEstimated = false;           // the weight came from the age selector, not from typing
    int _years = 0;
    int _months = 0;
    NumberField _yearsField{NumberKind::Years};
    NumberField _monthsField{NumberKind::Months};
    bool _ageGiven = false;
    bool _calculated = false;
    NumberField _solvent{NumberKind::Amount};
    NumberField _drugAmount{NumberKind::Amount};
    std::vector<DoseLine> _result;
};

} // namespace tolvanex::dose
