#pragma once

// The one reader of a drug's price, for the set price dialog and the list sorts of both countries, and
// the one price text of result rows and list cards. A price is read only when it is certain: a JSON
// number, or a text that is one plain decimal number, with thousands separators in groups of three
// ("1,250.50" is 1250.50) and at most one currency name before or after it ("SAR 31.20", "7 E£").
// Anything else ("12.5 SAR/10", "1,25", "1.2.3", "-4", a word) is unreadable.

#include "core/drugs/drugrecords.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace tolvanex {

// The price's value; nothing when the price is absent, null or unreadable.
std::optional<double> readPrice(const DrugValue& price);
inline std::optional<double> readPrice(const Json* price) {
    return readPrice(DrugValue::of(price));
}

// Whether the text already names a currency at its start or end ("SAR 11.90", "13.40 SR", "7 E£").
bool namesCurrency(QStringView text);

} // namespace tolvanex
