/*
 * Turns the loosely written values of a dose record into numbers, age limits and note text. A dose
 * string goes through parseDoseText, which splits spans and reads each piece as an exact decimal;
 * unreadable pieces become 0, so a caller has to look at valid before using low or high.
 * dosingEntries walks a record and hands out pointers into it. An age note is first gathered by
 * ageNoteOf and then written by writeAgeNote, which ageNote reuses for plain text.
 */
#include "core/dose/dosetext.h"

#include <QRegularExpression>
#include <cmath>

namespace tolvanex::dose {

std::optional<double> readDecimal(const QString& text) {
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString t = text.trimmed();
    if (!decimal.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

namespace {

// A piece as the decimal it writes; 0 for one that is no number (or that no double could hold).
ExactNumber pieceValue(const QString& piece) {
    // readDecimal is only the filter here. The value is read again from the text, so that 0.1
    // stays the decimal 0.1 and not the nearest double.
    if (!readDecimal(piece))
        return ExactNumber();
    return ExactNumber::fromDecimalText(piece).value_or(ExactNumber());
}

} // namespace

DoseText parseSingleDose(const QString& text) {
    DoseText d;
    d.low = d.high = pieceValue(text);
    d.valid = d.low.isPositive(); // a dose of 0, or below it, is no dose
    return d;
}

DoseText parseDoseText(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("-|:|to"));
    if (!text.contains(separators))
        return parseSingleDose(text);
    DoseText d;
    d.span = true;
    const QStringList pieces = text.split(separators);
    d.valid = true;
    // Every piece has to be above 0, the middle ones too, though only the first and last become
    // the ends: "10-20-30" gives 10 and 30. A leading minus is a separator as well, so "-5" splits
    // into an empty piece, read as 0, and 5, and is invalid.
    for (const QString& piece : pieces) {
        if (!pieceValue(piece).isPositive())
            d.valid = false;
    }
    d.low = pieceValue(pieces.first());
    d.high = pieceValue(pieces.last());
    return d;
}

bool spanCovers(const QString& span, int ageMonths) {
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    auto bound = [](const QString& s) -> std::optional<long long> {
        if (s.isEmpty() || !digits.match(s).hasMatch())
            return std::nullopt;
        bool ok = false;
        const long long v = s.toLongLong(&ok);
        // A run of digits too long for a long long fails the conversion and counts as no bound.
        return ok ? std::optional<long long>(v) : std::nullopt;
    };
    const qsizetype colon = span.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        const auto from = bound(span); // digits alone: from that age on
        return from && ageMonths >= *from;
    }
    // The split is at the first colon only, so "1:2:3" has "2:3" as its upper bound and covers
    // nothing. "6:24" covers 6, 24 and the months between, ":24" leaves the lower end open, and a
    // bare ":" covers nothing.
    const QString fromText = span.left(colon);
    const QString toText = span.mid(colon + 1);
    const auto from = bound(fromText);
    const auto to = bound(toText);
    // A bound that is written but is not a whole number makes the span cover nothing.
    if ((!fromText.isEmpty() && !from) || (!toText.isEmpty() && !to) || (!from && !to))
        return false;
    if (from && ageMonths < *from)
        return false;
    if (to && ageMonths > *to)
        return false;
    return true;
}

QString doseTextOf(const Json& entry) {
    if (!entry.is_object() || !entry.contains("dose"))
        return QString();
    return json::displayText(entry["dose"]);
}

QString notesOf(const Json& entry) {
    if (!entry.is_object() || !entry.contains("notes"))
        return QString();
    return json::displayText(entry["notes"]);
}

QString unitOf(const Json& entry) {
    if (!entry.is_object() || !entry.contains("unit") || entry["unit"].is_null())
        return QString();
    const QString unit = json::displayText(entry["unit"]);
    // A unit that is present never comes back as a null string, so isNull() on the result tells an
    // absent or JSON null unit from an empty one.
    return unit.isNull() ? QStringLiteral("") : unit;
}

QString ageBoundText(QString bound) {
    // " years" holds no "m", so the second replacement cannot alter what the first one inserted.
    bound.replace(QLatin1Char('y'), QStringLiteral(" years"));
    bound.replace(QLatin1Char('m'), QStringLiteral(" months"));
    return bound;
}

namespace {

const QLatin1String kAgeSpecificLabel(" Is it Age specific ? :");
const QLatin1String kAgeRangeLabel(", Age range:");

// An age-limited entry's note: its range as written (absent when it gives none) and that range in words
// ("(for age below 2 years)"; empty for a range of another shape).
struct AgeNoteParts {
    bool shown = false;
    bool hasRange = false;
    QString range;
    QString reading;
};

AgeNoteParts ageNoteOf(const Json& entry) {
    AgeNoteParts note;
    if (!entry.is_object() || !entry.contains("age_specific") || entry["age_specific"] != "yes")
        return note;
    note.shown = true;
    if (!entry.contains("age_range") || !entry["age_range"].is_string())
        return note;
    note.hasRange = true;
    note.range = json::displayText(entry["age_range"]);
    // The colon's place picks the wording: ":2y" reads as below 2 years, "2y:" as older than 2
    // years, and "2y:6y" as a range with both ends. The outer colon is cut off before the bound is
    // put into words.
    const QString& range = note.range;
    if (range.startsWith(QLatin1Char(':'))) {
        note.reading = QStringLiteral("(for age below ") + ageBoundText(range.mid(1)) + QStringLiteral(")");
    } else if (range.endsWith(QLatin1Char(':'))) {
        note.reading =
            QStringLiteral("(for age older than ") + ageBoundText(range.chopped(1)) + QStringLiteral(")");
    } else if (range.contains(QLatin1Char(':'))) {
        const QStringList bounds = range.split(QLatin1Char(':'));
        note.reading = QStringLiteral("(for age in the range of ") + ageBoundText(bounds.at(0)) +
                       QStringLiteral(" and ") + ageBoundText(bounds.at(1)) + QStringLiteral(")");
    }
    return note;
}

} // namespace

void writeAgeNote(DoseLines& out, const Json& entry, const QString& pieceEnd) {
    const AgeNoteParts note = ageNoteOf(entry);
    if (!note.shown)
        return;
    // The note continues the entry's last line, hence the leading comma before the break.
    out.text(QStringLiteral(",\n"));
    out.add({kAgeSpecificLabel, QStringLiteral(" Yes") + pieceEnd});
    if (!note.hasRange)
        return;
    out.add({kAgeRangeLabel, QLatin1Char(' ') + note.range + pieceEnd});
    if (!note.reading.isEmpty()) {
        out.add({QString(), QStringLiteral(" "), note.reading});
        out.text(pieceEnd);
    }
}

QString ageNote(const Json& entry, const QString& lineEnd) {
    DoseLines lines;
    writeAgeNote(lines, entry, lineEnd);
    return linesText(lines.take());
}

std::vector<DosingEntry> dosingEntries(const Json& record, const std::vector<std::string>& extraDropped) {
    std::vector<DosingEntry> out;
    if (!record.is_object())
        return out;
    for (auto it = record.begin(); it != record.end(); ++it) {
        const std::string& key = it.key();
        if (key == kPrecautions || key == kContraindications || key == kG6pd)
            continue;
        if (std::find(extraDropped.begin(), extraDropped.end(), key) != extraDropped.end())
            continue;
        // The key is copied but the value is a pointer into record, so the record must outlive the
        // returned entries and stay unmodified while they are used.
        out.push_back({json::toQString(key), &it.value()});
    }
    return out;
}

std::vector<DosingEntry> dosingObjects(const Json& record, const std::vector<std::string>& extraDropped) {
    std::vector<DosingEntry> out = dosingEntries(record, extraDropped);
    std::erase_if(out, [](const DosingEntry& e) { return !e.value->is_object(); });
    return out;
}

} // namespace tolvanex::dose
