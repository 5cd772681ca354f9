#pragma once

// A calculator's number field on screen (weight, years, months, an amount): every edit goes through the
// field's NumberField (core/dose/numberfield.h). A refused key or paste puts back the text the field
// held, the cursor where it stood, and the line below the field says why; a taken edit hides the line.

#include "core/dose/numberfield.h"

#include <functional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace tolvanex {

// The line that says why an edit was refused, hidden until one is; objectName is the field's with
// "Refusal" after it ("weightFieldRefusal").
QLabel* makeRefusalLine(const QLineEdit* field);
// That line, once the field and its line are in their widget.
QLabel* refusalLineOf(const QLineEdit* field);

// `edit` reads the field's whole text after an edit and returns what the field shows and why it was
// refused; `after` runs once the field and its line show the outcome.
void bindNumberField(QLineEdit* field, QLabel* line,
                     std::function<dose::NumberField::Edit(const QString&)> edit,
                     std::function<void(const dose::NumberField::Edit&)> after = {});

// The field and its line as the program set them (the age selector): the text, no refusal.
void showNumberField(QLineEdit* field, QLabel* line, const QString& text);

} // namespace tolvanex
