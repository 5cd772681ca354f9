#pragma once

#include <QString>

namespace tolvanex {

// Every number shown to a user goes through here. Fixed decimals, rounding half away from zero on the
// exact binary value of the double (6.25 -> "6.3", 1.875 -> "1.88", while 2.675, which is stored as
// 2.67499..., gives "2.67"). printf rounds ties to even and would show "6.2".
// A value that is not finite is never shown as "inf" or "nan": it gives notFiniteText.
QString formatFixed(double value, int decimals, const QString& notFiniteText = QStringLiteral("-"));

} // namespace tolvanex
