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

} // namespace tolvanex::dose
