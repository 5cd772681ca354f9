#include "core/dose/calculatorsession.h"

#include "core/dose/dosetext.h"

#include <QRegularExpression>

namespace tolvanex::dose {

CalculatorSession::CalculatorSession(const DoseFormSpec& spec, SelectedDrug drug)
    : _spec(&spec)
    , _drug(std::move(drug)) {}

void CalculatorSession::setRecord(Json record) {
    if (_loaded)
        return;
    _loaded = true;
    _record = record.is_object() ? std::move(record) : Json::object();
    if (!_record.empty())
        _result = {DoseLine{QString(), json::toQString(_record.begin().key())}};
}

QString CalculatorSession::filterWeightText(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^\\d{0,2}(\\.\\d{0,2})?"));
    return pattern.match(withDecimalPoint(text)).captured(0);
}

QString CalculatorSession::typeWeight(const QString& text) {
    _weightText = filterWeightText(text);
    _weight = ExactNumber::fromDecimalText(_weightText).value_or(ExactNumber());
    _weightEstimated = false;
    return _weightText;
}

QString CalculatorSession::typeSolvent(const QString& text) {
    const QString kept = filterAmountText(text);
    _solvent = amountOf(kept);
    return kept;
}

QString CalculatorSession::typeDrugAmount(const QString& text) {
    const QString kept = filterAmountText(text);
    _drugAmount = amountOf(kept);
    return kept;
}

QString CalculatorSession::filterAgeText(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^\\d{0,2}"));
    return pattern.match(text).captured(0);
}

QString CalculatorSession::typeYears(const QString& text) {
    _yearsText = filterAgeText(text);
    _years = _yearsText.toInt();
    _ageGiven = !_yearsText.isEmpty() || !_monthsText.isEmpty();
    return _yearsText;
}

QString CalculatorSession::typeMonths(const QString& text) {
    _monthsText = filterAgeText(text);
    _months = _monthsText.toInt();
    _ageGiven = !_yearsText.isEmpty() || !_monthsText.isEmpty();
    return _monthsText;
}

void CalculatorSession::applyAgeSelection(const AgeSelection& selection) {
    _weight = selection.weight;
    _weightText = selection.weight.fixed(1);
    _weightEstimated = true;
    if (_spec->age != AgeUse::WeightOnly) {
        _years = selection.years;
        _months = selection.months;
        _yearsText = QString::number(selection.years);
        _monthsText = QString::number(selection.months);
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
    if (!_weight.isPositive()) {
        // The page that calculates once spends its one calculation on a missing weight too.
        _calculated = _spec->age == AgeUse::Fields;
        step.alerts << QString::fromLatin1(kInvalidWeight);
        return step;
    }
    if (!_loaded) {
        step.alerts << QString::fromLatin1(kDataNotLoaded);
        return step;
    }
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
    if (_weightEstimated) {
        _weight = selection->weight;
        _weightText = selection->weight.fixed(1);
    }
    return _run();
}

CalculatorSession::Step CalculatorSession::_run() {
    DoseInputs in;
    in.weight = _weight;
    in.years = _years;
    in.months = _months;
    in.ageGiven = _ageGiven;
    in.concentration = _drug.concentration;
    in.solventAmount = _solvent;
    in.drugAmount = _drugAmount;
    const DoseResult r = _spec->rule(_record, in, DoseMode::Page);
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
    if (!_record.contains(key) || _record[key].is_null()) {
        _result = linesOfText(heading + QStringLiteral("No information for this drug."));
        return;
    }
    QString body = json::displayText(_record[key]);
    if (which != Info::G6pd)
        body.remove(QLatin1Char(':'));
    _result = linesOfText(heading + body);
}

} // namespace tolvanex::dose
