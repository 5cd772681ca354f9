#include "core/drugs/price.h"

#include <QRegularExpression>
#include <cmath>

namespace tolvanex {

namespace {

// The currency names the data sets write beside a price, longest first so that "L.E." wins over
// "LE" and "E£" over "£". Compared without regard to case.
constexpr QStringView kCurrencies[] = {u"riyals", u"riyal", u"pounds", u"pound", u"L.E.", u"L.E",
                                       u"EGP",    u"SAR",   u"S.R.",   u"S.R",   u"E£",   u"LE",
                                       u"SR",     u"£",     u"ريال",   u"ر.س",   u"جنيه", u"ج.م"};

// A name that ends (or begins) with a letter must not run on into a word: "SARX 5" and "APPLE" name
// no currency, "7E£" and "5 LE" do.
bool standsApart(QChar nameEnd, QChar neighbour) {
    return !(nameEnd.isLetter() && neighbour.isLetter());
}

// The text without one currency name at its start or its end, and the blanks beside it; the text as
// it was when it names none.
QStringView withoutCurrency(QStringView text, bool* found) {
    *found = false;
    for (QStringView name : kCurrencies) {
        if (text.size() <= name.size())
            continue;
        if (text.startsWith(name, Qt::CaseInsensitive) && standsApart(name.back(), text[name.size()])) {
            *found = true;
            return text.mid(name.size()).trimmed();
        }
        if (text.endsWith(name, Qt::CaseInsensitive) &&
            standsApart(name.front(), text[text.size() - name.size() - 1])) {
            *found = true;
            return text.first(text.size() - name.size()).trimmed();
        }
    }
    return text;
}

} // namespace

bool namesCurrency(QStringView text) {
    bool found = false;
    withoutCurrency(text.trimmed(), &found);
    return found;
}

std::optional<double> readPrice(const DrugValue& price) {
    if (price.isNumber()) {
        const std::optional<double> value = price.number();
        return value && std::isfinite(*value) ? value : std::nullopt;
    }
    if (!price.isText())
        return std::nullopt;
    const QString text = price.displayText();
    bool currency = false;
    const QStringView number = withoutCurrency(QStringView(text).trimmed(), &currency);
    // Digits, optionally grouped by threes with commas, then optionally a point and decimals.
    static const QRegularExpression plain(
        QStringLiteral("^(?:[0-9]{1,3}(?:,[0-9]{3})+|[0-9]+)(?:\\.[0-9]+)?$|^\\.[0-9]+$"));
    QString digits = number.toString();
    if (!plain.match(digits).hasMatch())
        return std::nullopt;
    digits.remove(QLatin1Char(','));
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

} // namespace tolvanex
