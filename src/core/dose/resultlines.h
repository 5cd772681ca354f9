#pragma once

// A calculator's result as the lines it shows. A rule writes each line's parts as what they are (the
// entry's name as its label, the dose as its text, an age range's reading as its age note), and a page
// colours a line from those parts, never from what its text happens to read like: an entry named
// "Dose 1:2 years" is one label. Only a free text (a record's information text) is read into lines by its
// look, the part up to a line's first ":" as its label.

#include <QString>
#include <utility>
#include <vector>

namespace tolvanex::dose {

struct DoseLine {
    DoseLine() = default;
    DoseLine(QString label, QString text, QString ageNote = QString(), bool warning = false)
        : label(std::move(label))
        , text(std::move(text))
        , ageNote(std::move(ageNote))
        , warning(warning) {}

    QString label;   // shown first in the label colour, its ":" included ("K:"); empty: no label
    QString text;    // the rest of the line as shown (" Dose: 5.0 ml, Notes: N")
    QString ageNote; // an age range read in words, last on the line ("(for age below 2 years)")
    bool warning = false;

    QString shown() const { return label + text + ageNote; }
    bool operator==(const DoseLine&) const = default;
};

// "K:" and " rest": the line of an entry named key.
DoseLine keyedLine(const QString& key, const QString& rest);

// The lines as one text, "\n" between lines (a result's copy and its tests read it so).
QString linesText(const std::vector<DoseLine>& lines);

// Builds lines piece by piece, as a rule writes its text: every "\n" in a piece ends the line it is on.
class DoseLines {
public:
    // A labelled piece: its label starts the line when nothing is on it yet, else it is more of the text.
    void add(const DoseLine& piece);
    void text(const QString& text) { add({QString(), text}); }
    // An "Error: ..." message of this calculator, "Error:" as its label.
    void message(const QString& message);
    // Takes back the last line break written (the line after it is empty).
    void dropLastBreak();

    bool isEmpty() const { return _lines.empty(); }
    std::vector<DoseLine> take() { return std::move(_lines); }

private:
    DoseLine& current();
    std::vector<DoseLine> _lines;
};

// A free text read into lines: up to a line's first ":" its label, and a line without one that begins
// with "Warning" a warning.
std::vector<DoseLine> linesOfText(const QString& text);

// How a single-drug page shows its lines: per line, the label and the rest, or the line alone.
enum class SpanStyle { Label, Plain, Warning };
struct ResultSpan {
    QString text;
    SpanStyle style;
};
std::vector<std::vector<ResultSpan>> resultLineSpans(const std::vector<DoseLine>& lines);

} // namespace tolvanex::dose
