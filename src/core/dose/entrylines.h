#pragma once

// How every dose rule writes its result, one entry at a time: the entry's line (a dose, or an error in
// its place), its age note, then a blank line. The page form ends an entry's line after its notes, the
// all-drugs form ends the line and each piece of its age note with "\n"; both then close the entry with
// "\n\n". An invalid dose writes nothing for its entry: a snack bar on the page, an error line in the
// all-drugs text. The dose values never depend on the form.

#include "core/dose/dosefigures.h"
#include "core/dose/doserule.h"
#include "core/dose/dosetext.h"

#include <functional>

namespace tolvanex::dose {

// Where a rule's all-drugs form breaks its lines.
enum class EntryLayout {
    Standard,      // the all-drugs form ends each line and each age-note piece with "\n"
    UnbrokenLines, // neither form does (the all-syrups rule)
    JoinedPieces,  // as Standard, and every piece is followed by one more "\n" but the last (oral drops)
};

// "K: Dose: V W, Notes: N" ("K: dose: V W, notes: N" in lower case): V the value or span as written, W
// the unit's word (and whatever follows it, such as a raised dose's note).
DoseLine doseLine(const QString& key, const QString& value, const QString& word, const QString& notes,
                  bool lowerCase = false);

class EntryWriter {
public:
    explicit EntryWriter(DoseMode mode, EntryLayout layout = EntryLayout::Standard);

    // "Error: Invalid dose value for K."
    void invalidDose(const QString& key);
    // The entry's line, its age note, then the blank line.
    void line(const DoseLine& line, const Json& entry);
    // A line of an entry that shows more than one (range lines), before close.
    void piece(const DoseLine& line);
    // The entry's age note and the blank line, after its lines; an entry that shows no dose line writes
    // only this.
    void close(const Json& entry);
    // doseLine as the entry's line.
    void dose(const QString& key, const QString& value, const QString& word, const QString& notes,
              const Json& entry, bool lowerCase = false);
    // The same with the values as the gate for shown doses let them through, or, where it did not, the
    // line naming the entry and what to check in their place; decimals, word and sources as that gate
    // takes them.
    void figures(const QString& key, const DoseFigures& values, int decimals, const QString& word,
                 const QString& notes, const Json& entry, unsigned sources, bool lowerCase = false);

    DoseResult take();

private:
    DoseMode _mode;
    QString _pieceEnd;   // after a line and after each age-note piece
    QString _afterPiece; // after every piece, the closing blank line included
    DoseLines _lines;
    DoseResult _result;
};

// A dose's one value, or its span's two ends, each worked out by value, through the gate for shown doses.
DoseFigures doseValues(const DoseText& d, const std::function<ExactNumber(const ExactNumber&)>& value,
                       int decimals);

// An amount typed on a page or a card that a rule may use: present and above 0.
bool positiveAmount(const std::optional<ExactNumber>& amount);

// Whether a vial or infusion record asks for a solvent, on its page and on its all-drugs card: every
// record but one whose "is_vial" is "no" (an ampoule, or an infusion given undiluted).
bool takesSolvent(const Json& record);

} // namespace tolvanex::dose
