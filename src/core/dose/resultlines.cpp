/*
 * Builds result lines from pieces and converts them to and from plain text and styled spans.
 * DoseLines always writes at the end of its last line, so the order of the calls is the order of
 * the text, and a line is created only once something needs it.
 */
#include "core/dose/resultlines.h"

#include <QStringList>

namespace tolvanex::dose {

DoseLine keyedLine(const QString& key, const QString& rest) {
    return {key + QLatin1Char(':'), QLatin1Char(' ') + rest};
}

QString linesText(const std::vector<DoseLine>& lines) {
    QString text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        text += lines[i].shown();
    }
    return text;
}

// Creates the first line on demand, so isEmpty() stays true until something is written.
DoseLine& DoseLines::current() {
    if (_lines.empty())
        _lines.emplace_back();
    return _lines.back();
}

void DoseLines::add(const DoseLine& piece) {
    if (!piece.label.isEmpty()) {
        DoseLine& line = current();
        // On a line already begun the label is plain text: "A:" added after "x" gives the text
        // "xA:" and no label.
        if (line == DoseLine())
            line.label = piece.label;
        else if (line.ageNote.isEmpty())
            line.text += piece.label;
        else
            line.ageNote += piece.label;
    }
    // Splitting an empty text gives one empty part, so a piece with only a label adds no break.
    const QStringList parts = piece.text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            // Without this call a break at the very start would add one line instead of two, and
            // the blank first line would be lost.
            current(); // a break ends the line it is on, an empty one included
            _lines.emplace_back();
        }
        if (parts[i].isEmpty())
            continue;
        // The age note is shown last, so text that follows one must join it to keep the order
        // written.
        DoseLine& line = current();
        (line.ageNote.isEmpty() ? line.text : line.ageNote) += parts[i];
    }
    if (!piece.ageNote.isEmpty())
        current().ageNote += piece.ageNote;
}

void DoseLines::message(const QString& message) {
    static const QString kError = QStringLiteral("Error:");
    if (message.startsWith(kError))
        add({kError, message.mid(kError.size())});
    else
        text(message);
}

void DoseLines::dropLastBreak() {
    if (_lines.size() > 1 && _lines.back() == DoseLine())
        _lines.pop_back();
}

std::vector<DoseLine> linesOfText(const QString& text) {
    std::vector<DoseLine> lines;
    if (text.isEmpty())
        return lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // The colon is tested first, so "Warning: x" becomes a label with text and is not flagged
        // as a warning.
        if (colon >= 0)
            lines.push_back({line.left(colon + 1), line.mid(colon + 1)});
        else
            lines.push_back({QString(), line, QString(), line.startsWith(QLatin1String("Warning"))});
    }
    return lines;
}

std::vector<std::vector<ResultSpan>> resultLineSpans(const std::vector<DoseLine>& lines) {
    std::vector<std::vector<ResultSpan>> spans;
    for (const DoseLine& line : lines) {
        const QString rest = line.text + line.ageNote;
        if (!line.label.isEmpty())
            spans.push_back({{line.label, SpanStyle::Label}, {rest, SpanStyle::Plain}});
        else
            spans.push_back({{rest, line.warning ? SpanStyle::Warning : SpanStyle::Plain}});
    }
    return spans;
}

} // namespace tolvanex::dose
