/*
 * Keeps the state of one drug's calculator page and takes it from loading through typed input to a
 * result. Edits pass through _type into the number fields, pressDose checks the fields and the
 * record in a fixed order, and _run copies the values into a DoseInputs for the form's rule. When
 * pressDose answers needsAge, the caller gets an age and returns through continueDose, which goes
 * on to _run. The rule's lines and the information texts share _result, so each replaces what the
 * box showed before.
 */
#include "core/dose/calculatorsession.h"

#include "core/dose/dosetext.h"

namespace tolvanex::dose {

// Only the address of spec is kept, so it must outlive the session; the rows doseFormSpec returns
// do.
CalculatorSession::CalculatorSession(const DoseFormSpec& spec, SelectedDrug drug)
    : _spec(&spec)
    , _drug(std::move(drug)) {}

void CalculatorSession::setRecord(Json record) {
    // A second record is ignored, so the data cannot change under a result already worked out from
    // the first.
    if (_loaded)
        return;
    _loaded = true;
    // Anything but an object becomes an empty object, so later code can look up keys without
    // testing the kind again.
    _record = record.is_object() ? std::move(record) : Json::object();
    if (!_record.empty())
        _result = {DoseLine{QString(), json::toQString(_record.begin().key())}};
}

CalculatorSession::Edit CalculatorSession::_type(NumberField& field, const QString& text) {
    Edit edit = field.edit(text);
    // A figure worked out before stands for another number than the one the user is writing now.
    if (!edit.taken())
        _result.clear();
    return edit;
}

CalculatorSession::Edit CalculatorSession::typeWeight(const QString& text) {
    // Taken before the edit, because an edit that leaves the text unchanged, such as a widget
    // repeating the weight applyAgeSelection set, must not count as typing. If it did,
    // continueDose would keep the old estimate instead of the new age's weight.
    const QString before = _weight.text();
    Edit edit = _type(_weight, text);
    // A weight typed over the age selector's is the typed one.
    if (edit.taken() && edit.text != before)
        _weightEstimated = false;
    return edit;
}

CalculatorSession::Edit CalculatorSession::typeSolvent(const QString& text) {
    return _type(_solvent, text);
}

CalculatorSession::Edit CalculatorSession::typeDrugAmount(const QString& text) {
    return _type(_drugAmount, text);
}

CalculatorSession::Edit CalculatorSession::typeYears(const QString& text) {
    Edit edit = _type(_yearsField, text);
    // An empty field converts to 0, the same as a typed 0, so the number alone cannot tell whether
    // an age was given; _ageGiven records that.
    _years = _yearsField.text().toInt();
    _ageGiven = !_yearsField.isEmpty() || !_monthsField.isEmpty();
    return edit;
}

CalculatorSession::Edit CalculatorSession::typeMonths(const QString& text) {
    Edit edit = _type(_monthsField, text);
    _months = _monthsField.text().toInt();
    // Either field is enough: 7 months with the years left empty is an age, and only emptying both
    // takes it back.
    _ageGiven = !_yearsField.isEmpty() || !_monthsField.isEmpty();
    return edit;
}

QString CalculatorSession::refusal() const {
    // An amount field the record hides (an ampoule's solvent) is read by no rule: what it refused is
    // out of sight and holds nothing back.
    const AmountFields shown = amountFields();
    // The order here decides which refusal is reported when several stand: the weight first, then
    // the age, then the amounts.
    const NumberField* fields[] = {&_weight, &_yearsField, &_monthsField,
                                   shown.drugAmount ? &_drugAmount : nullptr,
                                   shown.solvent ? &_solvent : nullptr};
    for (const NumberField* field : fields) {
        if (field && field->refused())
            return field->refusal();
    }
    return QString();
}

void CalculatorSession::applyAgeSelection(const AgeSelection& selection) {
    _weight.set(weightFieldText(selection.weight));
    _weightEstimated = true;
    // A form that uses only the weight drops the age itself, so hasAge stays false there.
    if (_spec->age != AgeUse::WeightOnly) {
        _years = selection.years;
        _months = selection.months;
        // The fields are filled along with the numbers because typeYears and typeMonths work out
        // _ageGiven from both fields: after a selection of 2 years, emptying the months still
        // leaves an age given.
        _yearsField.set(QString::number(selection.years));
        _monthsField.set(QString::number(selection.months));
        _ageGiven = true;
    }
}

QString CalculatorSession::doseButtonText() const {
    return _calculated ? QStringLiteral("New Calculation") : QStringLiteral("Dose");
}

QString CalculatorSession::ageLabel() const {
    if (_spec->age != AgeUse::Label || !hasAge())
        return QString();
    QString label = QStringLiteral("Age: ");
    if (_years >= 1)
        label += QString::number(_years) + QStringLiteral(" yr");
    // Added even when a part is absent: 2 years and 0 months read "Age: 2 yr " with a space at the
    // end.
    label += QStringLiteral(" ");
    if (_months >= 1)
        label += QString::number(_months) + QStringLiteral(" mo");
    return label;
}

CalculatorSession::Step CalculatorSession::pressDose() {
    Step step;
    if (_calculated) {
        step.newCalculation = true;
        return step;
    }
    // A refused key or paste stands: the fields do not hold the numbers the user wrote.
    if (const QString why = refusal(); !why.isEmpty()) {
        step.alerts << why;
        return step;
    }
    if (!_weight.value().isPositive()) {
        // The page that calculates once spends its one calculation on a missing weight too.
        _calculated = _spec->age == AgeUse::Fields;
        step.alerts << QString::fromLatin1(kInvalidWeight);
        return step;
    }
    // Tested after the weight, so a missing weight is reported even while the record is still
    // loading.
    if (!_loaded) {
        step.alerts << QString::fromLatin1(kDataNotLoaded);
        return step;
    }
    // needsAge may be null, and such a form never asks. An age of 0 years and 0 months counts as
    // none here, even when it was selected.
    if (_spec->needsAge && _spec->needsAge(_record) && !hasAge()) {
        step.needsAge = true;
        return step;
    }
    return _run();
}

CalculatorSession::Step CalculatorSession::continueDose(const std::optional<AgeSelection>& selection) {
    if (!selection) {
        Step step;
        step.alerts << QStringLiteral("Age selection is required for this calculation");
        return step;
    }
    _years = selection->years;
    _months = selection->months;
    _ageGiven = true;
    if (_weightEstimated)
        _weight.set(weightFieldText(selection->weight));
    // Goes straight to the rule instead of back through pressDose, which would ask again after a
    // selection of 0 years and 0 months.
    return _run();
}

CalculatorSession::Step CalculatorSession::_run() {
    DoseInputs in;
    in.weight = _weight.value();
    in.years = _years;
    in.months = _months;
    in.ageGiven = _ageGiven;
    in.concentration = _drug.concentration;
    in.solventAmount = _solvent.value();
    in.drugAmount = _drugAmount.value();
    const DoseResult r = _spec->rule(_record, in, DoseMode::Page);
    // When the rule shows no result, the box keeps its former text and only the alerts report what
    // happened.
    if (r.showResult)
        _result = r.lines;
    // A missing age does not spend the one calculation: the user types it and presses "Dose" again.
    if (_spec->age == AgeUse::Fields && !r.askedForAge)
        _calculated = true;
    Step step;
    step.alerts = r.alerts;
    return step;
}

void CalculatorSession::showInformation(Info which) {
    const char* key = which == Info::Precautions         ? kPrecautions
                      : which == Info::Contraindications ? kContraindications
                                                         : kG6pd;
    QString heading = which == Info::Precautions         ? QStringLiteral("Precautions :\n")
                      : which == Info::Contraindications ? QStringLiteral("Contraindications : \n")
                                                         : QStringLiteral("G6PD Deficiency : \n");
    if (!_loaded) {
        _result = linesOfText(heading + QString::fromLatin1(kDataNotLoaded));
        return;
    }
    // contains is tested first, so the key is read only where it exists; a null value counts as no
    // information.
    if (!_record.contains(key) || _record[key].is_null()) {
        _result = linesOfText(heading + QStringLiteral("No information for this drug."));
        return;
    }
    QString body = json::displayText(_record[key]);
    // The colons go before the heading is joined on, so the heading keeps its own: "Take: with
    // food" becomes "Take with food" under "Precautions :".
    if (which != Info::G6pd)
        body.remove(QLatin1Char(':'));
    _result = linesOfText(heading + body);
}

} // namespace tolvanex::dose
