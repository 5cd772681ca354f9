#include "core/dose/amountfields.h"

#include "core/dose/entrylines.h"

namespace tolvanex::dose {

AmountFields amountFieldsFor(CalcForm form, const Json& record) {
    switch (form) {
    case CalcForm::Injection:
        return {false, takesSolvent(record)};
    case CalcForm::Infusion: // undiluted, it runs at the drug's own strength: no amount is read
        return {takesSolvent(record), takesSolvent(record)};
    default:
        return {};
    }
}

bool hasAmountFields(CalcForm form) {
    return form == CalcForm::Injection || form == CalcForm::Infusion;
}

QString filterAmountText(const QString& text) {
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    return digits;
}

double amountOf(const QString& kept) {
    bool ok = false;
    const double v = kept.toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace tolvanex::dose
