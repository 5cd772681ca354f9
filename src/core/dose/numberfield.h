#pragma once

// The number fields of the dose calculators (weight, years, months, the amounts of drug and solvent), one
// rule per kind for every page and card: a field takes a text only as the number the user wrote, exactly,
// or refuses the edit where the user looks. A refused key or paste leaves the field as it was and a line
// beside it says why; while that line stands the field is refused, so no result may show a figure for it,
// and a later key is never joined onto the text the refused one left behind: only an edit that takes
// something away (a deletion, a cut, typing over a selection) is read again.
//
// What each kind takes: digits 0 to 9, leading zeros not counted (007 years is 7):
// - weight: at most two digits before the point and two after it (99.99 kg);
// - amount (ml): any number of digits before the point, at most two after it;
// - years, months: whole numbers of at most two digits.
// A decimal comma is read as the point and the field shows the point; a comma followed by three digits is a
// thousands separator, which no field takes. Empty, or a point alone, is no number (0).

#include "core/dose/exactnumber.h"

#include <QString>

namespace tolvanex::dose {

enum class NumberKind { Weight, Amount, Years, Months };

// Why a text is no number the field can take; empty when it is one.
QString numberFieldRefusal(NumberKind kind, const QString& written);

// One field's text, what it reads and the refusal that stands.
class NumberField {
public:
    explicit NumberField(NumberKind kind)
        : _kind(kind) {}

    struct Edit {
        QString text;    // what the field shows after the edit: the new text, or the one it kept
        QString refusal; // why the edit was refused; empty when it was taken
        bool taken() const { return refusal.isEmpty(); }
    };
    // The field's whole text after a key, a paste, a cut or a deletion. The same text again is the
    // user's typing over a selection with what it held: taken, and a refusal goes.
    Edit edit(const QString& proposed);
    // A text the program writes (the age selector's weight or age): taken whole, the refusal cleared.
    // The text is one the field takes; anything else leaves the field empty.
    void set(const QString& text);
    void clear() { set(QString()); }

    NumberKind kind() const { return _kind; }
    const QString& text() const { return _shown; }
    const QString& refusal() const { return _refusal; }
    bool refused() const { return !_refusal.isEmpty(); }
    bool isEmpty() const { return _shown.isEmpty(); }
    // The number the text writes; 0 when it is empty or a point alone.
    const ExactNumber& value() const { return _value; }

private:
    void _take(const QString& written);

    NumberKind _kind;
    QString _written; // as typed, a decimal comma kept: it tells a separator from a decimal comma
    QString _shown;   // as the field shows it, the decimal comma as a point
    QString _refusal;
    ExactNumber _value;
};

// The weight the age selector gives as the weight field writes it: its own decimal where it has at most
// two decimals (9.6 is "9.6", 12 is "12.0"), else at two decimals (12 + 1/6 kg is "12.17"). The weight
// used is the one the field shows.
QString weightFieldText(const ExactNumber& kilograms);

} // namespace tolvanex::dose
