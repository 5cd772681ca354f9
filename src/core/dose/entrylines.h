#pragma once

// How the inhaler, vial and infusion rules write their result: the page form ends an entry's line after
// its notes, the all-drugs form ends the line and each piece of its age note with "\n"; both then close
// the entry with "\n\n". An invalid dose writes nothing for its entry: a snack bar on the page, an error
// line in the all-drugs text. The dose values never depend on the form.

#include "core/dose/dosefigures.h"
#include "core/dose/doserule.h"
#include "core/dose/dosetext.h"

#include <functional>

namespace tolvanex::dose {

class EntryWriter {
public:
    explicit EntryWriter(DoseMode mode)
        : _mode(mode) {}

    // "Error: Invalid dose value for K."
    void invalidDose(const QString& key);
    // The entry's line (a dose, or an error in its place), its age note, then the blank line.
    void line(const QString& text, const Json& entry);
    // "K: Dose: V W, Notes: N" ("K: dose: V W, notes: N" in lower case) as the entry's line: V the value
    // or span as written, W the unit's word.
    void dose(const QString& key, const QString& value, const QString& word, const QString& notes,
              const Json& entry, bool lowerCase = false);
    // The same with the values as the gate for shown doses let them through, or, where it did not, the
    // line naming the entry and what to check in their place; decimals, word and sources as that gate
    // takes them.
    void figures(const QString& key, const DoseFigures& values, int decimals, const QString& word,
                 const QString& notes, const Json& entry, unsigned sources, bool lowerCase = false);
    // An entry that shows no dose line but still its age note and the blank line.
    void withoutLine(const Json& entry);

    DoseResult take() { return std::move(_result); }

private:
    QString lineEnd() const;

    DoseMode _mode;
    DoseResult _result;
};

// A dose's one value, or its span's two ends, each worked out by value, through the gate for shown doses.
DoseFigures doseValues(const DoseText& d, const std::function<ExactNumber(const ExactNumber&)>& value,
                       int decimals);

// A check that stops a rule before any entry: a snack bar on the page, which keeps its result box; the
// whole result text in the all-drugs form.
DoseResult stopRule(const QString& message, DoseMode mode);

// An amount typed on a page or a card that a rule may use: present, finite and above 0.
bool positiveAmount(const std::optional<double>& amount);

// Whether a vial or infusion record asks for a solvent, on its page and on its all-drugs card: every
// record but one whose "is_vial" is "no" (an ampoule, or an infusion given undiluted).
bool takesSolvent(const Json& record);

} // namespace tolvanex::dose
