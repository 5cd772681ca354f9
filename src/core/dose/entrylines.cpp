#include "core/dose/entrylines.h"

#include "core/dose/dosetext.h"

#include <cmath>

namespace tolvanex::dose {

QString EntryWriter::lineEnd() const {
    return _mode == DoseMode::AllDrugs ? QStringLiteral("\n") : QString();
}

void EntryWriter::invalidDose(const QString& key) {
    if (_mode == DoseMode::Page)
        _result.alerts << invalidDoseMessage(key);
    else
        _result.text += invalidDoseMessage(key) + QStringLiteral("\n");
}

void EntryWriter::line(const QString& text, const Json& entry) {
    _result.text += text + lineEnd();
    withoutLine(entry);
}

void EntryWriter::dose(const QString& key, const QString& value, const QString& word, const QString& notes,
                       const Json& entry, bool lowerCase) {
    line(key + (lowerCase ? QStringLiteral(": dose: ") : QStringLiteral(": Dose: ")) + value +
             QStringLiteral(" ") + word +
             (lowerCase ? QStringLiteral(", notes: ") : QStringLiteral(", Notes: ")) + notes,
         entry);
}

void EntryWriter::figures(const QString& key, const DoseFigures& values, int decimals, const QString& word,
                          const QString& notes, const Json& entry, unsigned sources, bool lowerCase) {
    if (!values.ok())
        line(figureFaultLine(key, values.fault, decimals, word, sources), entry);
    else
        dose(key, values.text, word, notes, entry, lowerCase);
}

void EntryWriter::withoutLine(const Json& entry) {
    _result.text += ageNote(entry, lineEnd()) + QStringLiteral("\n\n");
}

DoseFigures doseValues(const DoseText& d, const std::function<ExactNumber(const ExactNumber&)>& value,
                       int decimals) {
    return doseFigures(value(d.low), value(d.high), d.span, decimals);
}

DoseResult stopRule(const QString& message, DoseMode mode) {
    DoseResult r;
    if (mode == DoseMode::Page) {
        r.showResult = false;
        r.alerts << message;
    } else {
        r.text = message;
    }
    return r;
}

bool positiveAmount(const std::optional<double>& amount) {
    return amount && std::isfinite(*amount) && *amount > 0;
}

bool takesSolvent(const Json& record) {
    return !(record.is_object() && record.contains("is_vial") && record["is_vial"] == "no");
}

} // namespace tolvanex::dose
