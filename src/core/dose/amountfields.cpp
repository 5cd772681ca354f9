#include "core/dose/amountfields.h"

#include "core/dose/entrylines.h"

#include <QRegularExpression>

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

QString withDecimalPoint(QString text) {
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

QString filterAmountText(const QString& text) {
    QString kept;
    for (const QChar c : withDecimalPoint(text)) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'))
            kept += c;
    }
    static const QRegularExpression pattern(QStringLiteral("^\\d*(\\.\\d{0,2})?"));
    return pattern.match(kept).captured(0);
}

ExactNumber amountOf(const QString& kept) {
    return ExactNumber::fromDecimalText(kept).value_or(ExactNumber());
}

} // namespace tolvanex::dose
