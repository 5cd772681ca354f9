#include "core/dose/calculatorsession.h"

#include "core/dose/dosetext.h"
#include "core/text/numberformat.h"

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
        _result = json::toQString(_record.begin().key());
}

QString CalculatorSession::filterWeightText(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^\\d{0,2}(\\.\\d{0,2})?"));
    return pattern.match(text).captured(0);
}

QString CalculatorSession::typeWeight(const QString& text) {
    _weightText = filterWeightText(text);
    _weight = readDecimal(_weightText).value_or(0.0);
    _weightEstimated = false;
    return _weightText;
}

void CalculatorSession::applyAgeSelection(const AgeSelection& selection) {
    _weight = selection.weight;
    _weightText = formatFixed(selection.weight, 1);
    _weightEstimated = true;
    if (_spec->age == AgeUse::Label) {
        _years = selection.years;
        _months = selection.months;
    }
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
    if (!(_weight > 0)) {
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
    if (_weightEstimated) {
        _weight = selection->weight;
        _weightText = formatFixed(selection->weight, 1);
    }
    return _run();
}

CalculatorSession::Step CalculatorSession::_run() {
    DoseInputs in;
    in.weight = _weight;
    in.years = _years;
    in.months = _months;
    in.concentration = _drug.concentration;
    const DoseResult r = _spec->rule(_record, in, DoseMode::Page);
    if (r.showResult)
        _result = r.text;
    return {false, r.alerts};
}

void CalculatorSession::showInformation(Info which) {
    const char* key = which == Info::Precautions         ? kPrecautions
                      : which == Info::Contraindications ? kContraindications
                                                         : kG6pd;
    QString heading = which == Info::Precautions         ? QStringLiteral("Precautions :\n")
                      : which == Info::Contraindications ? QStringLiteral("Contraindications : \n")
                                                         : QStringLiteral("G6PD Deficiency : \n");
    if (!_loaded) {
        _result = heading + QString::fromLatin1(kDataNotLoaded);
        return;
    }
    if (!_record.contains(key) || _record[key].is_null()) {
        _result = heading + QStringLiteral("No information for this drug.");
        return;
    }
    QString body = json::displayText(_record[key]);
    if (which != Info::G6pd)
        body.remove(QLatin1Char(':'));
    _result = heading + body;
}

} // namespace tolvanex::dose
