#include "core/text/numberformat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace tolvanex {

QString formatFixed(double value, int decimals, const QString& notFiniteText) {
    if (!std::isfinite(value))
        return notFiniteText;
    if (decimals < 0)
        decimals = 0;

    // glibc prints the exact decimal expansion of a double; 1100 places hold every digit of any
    // double's fraction, so the digit after the cut and everything after it are exact. More places than
    // that are asked for are zeros, but the digit after the cut must still be printed.
    const bool negative = std::signbit(value);
    const int places = std::max(decimals + 1, 1100);
    std::string digits(static_cast<size_t>(places) + 320, '\0'); // 309 integer digits at most
    const int n = std::snprintf(digits.data(), digits.size(), "%.*f", places, std::fabs(value));
    digits.resize(static_cast<size_t>(n > 0 ? n : 0));

    const size_t point = digits.find('.');
    std::string intPart = digits.substr(0, point);
    std::string frac = digits.substr(point + 1);
    const bool roundUp = frac[static_cast<size_t>(decimals)] >= '5'; // half or more: away from zero
    frac.resize(static_cast<size_t>(decimals));

    std::string kept = intPart + frac;
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9') {
            kept[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[static_cast<size_t>(i)];
    }
    const size_t intLen = kept.size() - static_cast<size_t>(decimals);
    std::string out = kept.substr(0, intLen);
    if (decimals > 0)
        out += '.' + kept.substr(intLen);

    const bool allZero = out.find_first_not_of("0.") == std::string::npos;
    if (negative && !allZero)
        out.insert(out.begin(), '-');
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

} // namespace tolvanex
