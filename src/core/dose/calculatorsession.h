#pragma once

// A single-drug calculator page without its widgets: the drug it opened for, its dose record, the weight
// field and the age, "Dose" with its age question, the information buttons and the result text. The
// page binds widgets to it; every form's page is this one session configured by its DoseFormSpec.

#include "core/dose/agetoweight.h"
#include "core/dose/amountfields.h"
#include "core/dose/doseforms.h"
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

    // The weight field keeps the longest beginning of its text that fits two digits, optionally "." and
    // two more digits (a comma is read as the point); the weight is that text as a number, 0 when it is
    // empty or ".".
    static QString filterWeightText(const QString& text);
    QString typeWeight(const QString& text); // returns the text the field keeps
    double weight() const { return _weight.toDouble(); }
    QString weightText() const { return _weightText; }

    // The years and months fields of a form that has them: at most two digits each; a field holding a
    // number (a typed 0 included) counts as an age given.
    static QString filterAgeText(const QString& text);
    QString typeYears(const QString& text); // returns the text the field keeps
    QString typeMonths(const QString& text);
    QString yearsText() const { return _yearsText; }
    QString monthsText() const { return _monthsText; }

    // The baby button's selection: weight, field text and, where the form keeps one, the age.
    void applyAgeSelection(const AgeSelection& selection);
    int years() const { return _years; }
    int months() const { return _months; }
    bool hasAge() const { return _years > 0 || _months > 0; }
    // "Age: 1 yr 1 mo", "Age:  7 mo"; empty while there is no age or the form keeps none.
    QString ageLabel() const;

    // The vial and infusion amounts (see amountfields.h): each returns the text its field keeps.
    QString typeSolvent(const QString& text);
    QString typeDrugAmount(const QString& text);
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

    const DoseFormSpec* _spec;
    SelectedDrug _drug;
    Json _record = Json::object();
    bool _loaded = false;
    ExactNumber _weight; // as typed, or exactly as the age table gives it
    QString _weightText;
    bool _weightEstimated = false; // the weight came from the age selector, not from typing
    int _years = 0;
    int _months = 0;
    QString _yearsText;
    QString _monthsText;
    bool _ageGiven = false;
    bool _calculated = false;
    std::optional<ExactNumber> _solvent;
    std::optional<ExactNumber> _drugAmount;
    std::vector<DoseLine> _result;
};

} // namespace tolvanex::dose
