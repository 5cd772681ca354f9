/*
 * Builds the result of a dose rule entry by entry, with the line breaks that the mode and the
 * layout call for. A rule reports each entry through dose, figures, line or invalidDose, or
 * through piece calls followed by one close, and fetches everything with take at the end. The
 * small helpers below apply one calculation to both ends of a dose and test what a solvent-based
 * rule needs.
 */
#include "core/dose/entrylines.h"

#include "core/dose/dosetext.h"

namespace tolvanex::dose {

DoseLine doseLine(const QString& key, const QString& value, const QString& word, const QString& notes,
                  bool lowerCase) {
    return keyedLine(
        key, (lowerCase ? QStringLiteral("dose: ") : QStringLiteral("Dose: ")) + value + QLatin1Char(' ') +
                 word + (lowerCase ? QStringLiteral(", notes: ") : QStringLiteral(", Notes: ")) + notes);
}

EntryWriter::EntryWriter(DoseMode mode, EntryLayout layout)
    : _mode(mode) {
    if (mode == DoseMode::AllDrugs && layout != EntryLayout::UnbrokenLines)
        _pieceEnd = QStringLiteral("\n");
    // Unlike _pieceEnd, this break depends on the layout alone and so applies on the page too.
    // With both set, a piece in the all-drugs text ends in two breaks.
    if (layout == EntryLayout::JoinedPieces)
        _afterPiece = QStringLiteral("\n");
}

void EntryWriter::invalidDose(const QString& key) {
    if (_mode == DoseMode::Page) {
        _result.alerts << invalidDoseMessage(key);
        return;
    }
    _lines.message(invalidDoseMessage(key));
    _lines.text(QStringLiteral("\n") + _afterPiece);
}

void EntryWriter::piece(const DoseLine& line) {
    _lines.add(line);
    _lines.text(_pieceEnd + _afterPiece);
}

void EntryWriter::close(const Json& entry) {
    writeAgeNote(_lines, entry, _pieceEnd + _afterPiece);
    _lines.text(QStringLiteral("\n\n") + _afterPiece);
}

void EntryWriter::line(const DoseLine& line, const Json& entry) {
    piece(line);
    close(entry);
}

void EntryWriter::dose(const QString& key, const QString& value, const QString& word, const QString& notes,
                       const Json& entry, bool lowerCase) {
    line(doseLine(key, value, word, notes, lowerCase), entry);
}

void EntryWriter::figures(const QString& key, const DoseFigures& values, int decimals, const QString& word,
                          const QString& notes, const Json& entry, unsigned sources, bool lowerCase) {
    // A fault line takes the place of the dose and its notes, but the entry is still closed with
    // its age note.
    if (!values.ok())
        line(figureFaultLine(key, values.fault, decimals, word, sources), entry);
    else
        dose(key, values.text, word, notes, entry, lowerCase);
}

DoseResult EntryWriter::take() {
    // This layout puts a break after each piece, as joining does between pieces, so the one after
    // the last has to go.
    if (!_afterPiece.isEmpty())
        _lines.dropLastBreak();
    _result.lines = _lines.take();
    // The result is moved out, so the writer is spent after this call.
    return std::move(_result);
}

DoseFigures doseValues(const DoseText& d, const std::function<ExactNumber(const ExactNumber&)>& value,
                       int decimals) {
    return doseFigures(value(d.low), value(d.high), d.span, decimals);
}

bool positiveAmount(const std::optional<ExactNumber>& amount) {
    return amount && amount->isPositive();
}

bool takesSolvent(const Json& record) {
    // Only the text "no" rules a solvent out; a missing "is_vial", or any other value, counts as
    // taking one.
    return !(record.is_object() && record.contains("is_vial") && record["is_vial"] == "no");
}

} // namespace tolvanex::dose
