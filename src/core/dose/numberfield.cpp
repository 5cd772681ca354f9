#include "core/dose/numberfield.h"

#include <QRegularExpression>

namespace tolvanex::dose {

namespace {

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isSeparator(QChar c) {
    return c == QLatin1Char('.') || c == QLatin1Char(',');
}

// Digits that count towards a limit: leading zeros write nothing.
qsizetype significantDigits(QStringView digits) {
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == QLatin1Char('0'))
        ++first;
    return digits.size() - first;
}

// A separator followed by exactly three digits and then another separator, or a comma followed by
// exactly three digits at the end after a digit: a thousands separator, not a decimal point.
bool hasThousandsSeparator(const QString& written) {
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (!isSeparator(written[i]))
            continue;
        qsizetype j = i + 1;
        while (j < written.size() && isAsciiDigit(written[j]))
            ++j;
        if (j - i - 1 != 3)
            continue;
        if (j < written.size() && isSeparator(written[j]))
            return true;
        if (j == written.size() && written[i] == QLatin1Char(',') && i > 0)
            return true;
    }
    return false;
}

QString refusalOfCharacters(NumberKind kind, const QString& written) {
    const bool whole = kind == NumberKind::Years || kind == NumberKind::Months;
    for (const QChar c : written) {
        if (c.isDigit() && !isAsciiDigit(c))
            return QStringLiteral("Type the digits 0 to 9 (this field does not read \u0660 to \u0669)");
    }
    for (const QChar c : written) {
        if (c.isSpace())
            return QStringLiteral("Write the number without spaces");
    }
    for (const QChar c : written) {
        if (c == QLatin1Char('-') || c == QLatin1Char('+') || c == QChar(0x2212))
            return QStringLiteral("Write the number without a sign");
    }
    for (const QChar c : written) {
        if (c == QLatin1Char('e') || c == QLatin1Char('E'))
            return QStringLiteral("Write the number out in full (1000, not 1e3)");
    }
    for (const QChar c : written) {
        if (!isAsciiDigit(c) && !isSeparator(c))
            return whole ? QStringLiteral("Type digits only")
                         : QStringLiteral("Type digits and one decimal point only");
    }
    return QString();
}

} // namespace

QString numberFieldRefusal(NumberKind kind, const QString& written) {
    if (written.isEmpty())
        return QString();
    if (QString why = refusalOfCharacters(kind, written); !why.isEmpty())
        return why;
    if (kind == NumberKind::Years || kind == NumberKind::Months) {
        const bool years = kind == NumberKind::Years;
        if (written.contains(QLatin1Char('.')) || written.contains(QLatin1Char(',')))
            return years ? QStringLiteral("Years take whole numbers: put the months in Months")
                         : QStringLiteral("Months take whole numbers");
        if (significantDigits(written) > 2)
            return years ? QStringLiteral("Years take at most two digits")
                         : QStringLiteral("Months take at most two digits");
        return QString();
    }
    if (hasThousandsSeparator(written)) {
        static const QRegularExpression commaGroups(QStringLiteral("^\\d+(,\\d{3})+(\\.\\d*)?$"));
        if (commaGroups.match(written).hasMatch())
            return QStringLiteral("Write ") + QString(written).remove(QLatin1Char(',')) +
                   QStringLiteral(" without a separator");
        return QStringLiteral("Write the number with one decimal point and no separator");
    }
    const qsizetype point = [&] {
        for (qsizetype i = 0; i < written.size(); ++i)
            if (isSeparator(written[i]))
                return i;
        return written.size();
    }();
    const QStringView whole = QStringView(written).left(point);
    const QStringView decimals = point < written.size() ? QStringView(written).mid(point + 1) : QStringView();
    for (const QChar c : decimals) {
        if (isSeparator(c))
            return QStringLiteral("Write one decimal point only");
    }
    const bool weight = kind == NumberKind::Weight;
    if (decimals.size() > 2)
        return weight ? QStringLiteral("Weights take at most two decimals")
                      : QStringLiteral("Amounts take at most two decimals");
    if (weight && significantDigits(whole) > 2)
        return QStringLiteral("Weights take at most two digits before the point (99.99 kg)");
    return QString();
}

NumberField::Edit NumberField::edit(const QString& proposed) {
    // What the edit changed: the part of the shown text between a common beginning and a common end,
    // and what stands there now. The written text differs from the shown one only in its decimal comma,
    // so the same places hold in both.
    const qsizetype shortest = std::min(_shown.size(), proposed.size());
    qsizetype prefix = 0;
    while (prefix < shortest && _shown[prefix] == proposed[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shortest - prefix &&
           _shown[_shown.size() - 1 - suffix] == proposed[proposed.size() - 1 - suffix])
        ++suffix;
    const qsizetype removed = _shown.size() - prefix - suffix;
    const QString inserted = proposed.mid(prefix, proposed.size() - prefix - suffix);
    // Typed over a selection with the same characters: the field holds what the user wrote.
    if (removed == 0 && inserted.isEmpty()) {
        _refusal.clear();
        return {_shown, QString()};
    }
    // While a refusal stands, a key is not joined onto what the refused one left: only an edit that takes
    // something away is read again.
    if (refused() && removed == 0)
        return {_shown, _refusal};
    const QString written = _written.left(prefix) + inserted + _written.mid(prefix + removed);
    const QString why = numberFieldRefusal(_kind, written);
    if (!why.isEmpty()) {
        _refusal = why;
        return {_shown, _refusal};
    }
    _take(written);
    _refusal.clear();
    return {_shown, QString()};
}

void NumberField::set(const QString& text) {
    _take(numberFieldRefusal(_kind, text).isEmpty() ? text : QString());
    _refusal.clear();
}

void NumberField::_take(const QString& written) {
    _written = written;
    _shown = QString(written).replace(QLatin1Char(','), QLatin1Char('.'));
    _value = ExactNumber::fromDecimalText(_shown).value_or(ExactNumber());
}

QString weightFieldText(const ExactNumber& kilograms) {
    const ExactNumber shown = kilograms.rounded(2);
    return shown.rounded(1) == shown ? shown.fixed(1) : shown.fixed(2);
}

} // namespace tolvanex::dose
