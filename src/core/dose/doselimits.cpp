#include "core/dose/doselimits.h"

#include "core/dose/dosefigures.h"

#include <QStringList>

namespace tolvanex::dose {

std::optional<ExactNumber> recordMax(const Json& record) {
    if (!record.is_object() || !record.contains("Max") || !record["Max"].is_number())
        return std::nullopt;
    const ExactNumber max(record["Max"].get<double>());
    if (!max.isPositive())
        return std::nullopt;
    return max;
}

namespace {

ExactNumber oneUnit() {
    return ExactNumber::fraction(1, 1);
}

// Why a figure differs from the dose worked out.
enum Departure : unsigned { Rounded = 1, Raised = 2, Capped = 4 };

struct LimitedEnd {
    ExactNumber value;
    unsigned why = 0;
    bool refused = false; // one whole unit would be more than 1.5 times this dose
};

LimitedEnd limitEnd(const ExactNumber& exact, const std::optional<ExactNumber>& max,
                    const CountedUnit& unit) {
    LimitedEnd end{exact};
    if (!exact.isNumber() || exact < ExactNumber())
        return end; // no dose: the gate refuses it
    if (!unit.volume) {
        if (exact < ExactNumber::fraction(2, 3)) {
            end.refused = true;
            return end;
        }
        if (exact < oneUnit()) {
            end.value = oneUnit();
            end.why = Raised;
        } else if (unit.whole) {
            end.value = exact.rounded(0);
            end.why = Rounded;
        }
    }
    // No figure as the line writes it stands above Max: a dose that rounds above it at the form's decimals
    // is capped too, at the largest figure of those decimals within Max (a whole unit: the largest whole
    // number not above it; 2.00 sachets within a Max of 2.005).
    if (max && (end.value > *max || end.value.rounded(unit.decimals) > *max)) {
        end.value = max->floored(unit.decimals);
        end.why = Capped;
    }
    return end;
}

// The dose worked out as a note names it, at two decimals: "less than 0.01" where they read 0, and "just
// below 3.50" where the two decimals would round to another whole unit than the dose itself does.
QString workedOut(const ExactNumber& v, const CountedUnit& unit) {
    const ExactNumber shown = v.rounded(2);
    if (!shown.isPositive())
        return QStringLiteral("less than 0.01");
    if (shown > v && !(shown.rounded(unit.decimals) == v.rounded(unit.decimals)))
        return QStringLiteral("just below ") + shown.fixed(2);
    return shown.fixed(2);
}

// "0.83 sachets", "0.83 to 1.65 sachets"
QString workedOut(const ExactNumber& low, const ExactNumber& high, bool span, const CountedUnit& unit) {
    QString exact = workedOut(low, unit);
    if (span)
        exact += QStringLiteral(" to ") + workedOut(high, unit);
    return exact + QLatin1Char(' ') + unit.word;
}

// Max as the record writes it: 2.005, 4 (a record's 4.0 reads as the number 4).
QString maxText(const ExactNumber& max) {
    return max.decimalText();
}

// " (the dose works out at 0.83 to 1.65 sachets; raised to one whole sachet)"
QString departureNote(const ExactNumber& low, const ExactNumber& high, bool span, unsigned why,
                      const LimitedEnd& capped, const std::optional<ExactNumber>& max,
                      const CountedUnit& unit) {
    QStringList reasons;
    if (why & Raised)
        reasons << QStringLiteral("raised to one whole ") + unit.one;
    if (why & Rounded)
        reasons << QStringLiteral("rounded to whole ") + unit.many;
    if ((why & Capped) && max) {
        if (capped.value == *max)
            reasons << QStringLiteral("capped at the record's Max of ") + maxText(*max);
        else if (unit.whole)
            reasons << QStringLiteral("the most whole ") + unit.many +
                           QStringLiteral(" within the record's Max of ") + maxText(*max);
        else
            reasons << QStringLiteral("capped within the record's Max of ") + maxText(*max);
    }
    return QStringLiteral(" (the dose works out at ") + workedOut(low, high, span, unit) +
           QStringLiteral("; ") + reasons.join(QStringLiteral("; ")) + QLatin1Char(')');
}

// One whole unit over the dose, rounded up at two decimals so that it never reads as less than it is.
QString timesTheDose(const ExactNumber& exact) {
    const ExactNumber factor = oneUnit() / exact;
    if (factor > ExactNumber(1000.0))
        return QStringLiteral("more than 1000");
    ExactNumber shown = factor.rounded(2);
    if (shown < factor)
        shown = shown + ExactNumber::fraction(1, 100);
    return shown.fixed(2);
}

DoseLine belowOneUnitLine(const QString& key, const ExactNumber& low, const ExactNumber& high, bool span,
                          const ExactNumber& refused, const CountedUnit& unit) {
    return keyedLine(key, QStringLiteral("Warning: This dose works out at ") +
                              workedOut(low, high, span, unit) + QStringLiteral("; one whole ") + unit.one +
                              QStringLiteral(" is ") + timesTheDose(refused) + QStringLiteral(" times ") +
                              (span ? QStringLiteral("its lower end") : QStringLiteral("that")) +
                              QStringLiteral(". Use a lower strength or another form."));
}

} // namespace

CountedDose countedDose(const QString& key, const ExactNumber& low, const ExactNumber& high, bool span,
                        const std::optional<ExactNumber>& max, const CountedUnit& unit, unsigned sources) {
    CountedDose out;
    if (!unit.volume && max && *max < oneUnit()) {
        out.instead = maxBelowOneUnitLine(key, *max, unit.one);
        return out;
    }
    const LimitedEnd a = limitEnd(low, max, unit);
    const LimitedEnd b = span ? limitEnd(high, max, unit) : a;
    if (a.refused || b.refused) {
        const ExactNumber& smaller = !b.refused || (a.refused && low <= high) ? low : high;
        out.instead = belowOneUnitLine(key, low, high, span, smaller, unit);
        return out;
    }
    const DoseFigures f = doseFigures(a.value, b.value, span, unit.decimals);
    if (!f.ok()) {
        out.instead = figureFaultLine(key, f.fault, unit.decimals, unit.many, sources);
        return out;
    }
    out.figures = f.text;
    out.word = !span && unit.whole && a.value == oneUnit() ? unit.wordForOne : unit.word;
    // A figure that only rounding at its decimals parts from the dose worked out needs no note.
    const auto departs = [&](const ExactNumber& exact, const LimitedEnd& end) {
        return end.why != 0 && !(exact.rounded(2) == end.value.rounded(unit.decimals));
    };
    const bool lowDeparts = departs(low, a);
    const bool highDeparts = span && departs(high, b);
    if (lowDeparts || highDeparts) {
        const unsigned why = (lowDeparts ? a.why : 0) | (highDeparts ? b.why : 0);
        out.word += departureNote(low, high, span, why, (b.why & Capped) && highDeparts ? b : a, max, unit);
    }
    return out;
}

DoseLine missingMaxLine(const QString& key) {
    return keyedLine(
        key, QStringLiteral("Error: No valid maximum dose (Max) for this drug, dose not calculated."));
}

DoseLine maxBelowOneUnitLine(const QString& key, const ExactNumber& max, const QString& unit) {
    return keyedLine(key, QStringLiteral("Error: The maximum dose (Max ") + maxText(max) +
                              QStringLiteral(") is below one ") + unit +
                              QStringLiteral(", dose not calculated."));
}

DoseLine missingAgeLine(const QString& key) {
    return keyedLine(
        key, QStringLiteral("Error: Please enter the patient's age (years and months) for this dose."));
}

} // namespace tolvanex::dose
