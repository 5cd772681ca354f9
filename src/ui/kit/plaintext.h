#pragma once

// Labels show their text as it stands. A QLabel left at its default text format (Qt::AutoText, which
// reads anything that looks like markup as markup) is switched to Qt::PlainText before it is first
// drawn, so a drug name, a file name or a typed text such as "<b>X</b>" or "<img src=...>" shows as
// those characters. A label that shows styled text asks for it with setTextFormat(Qt::RichText) and
// escapes every piece of data it styles (QString::toHtmlEscaped); tool tips are labels too.

class QLabel;

namespace tolvanex {

// Installs the rule for the whole application; idempotent. Pages, dialogs and the theme install it.
void installPlainTextLabels();

// Whether the label draws its text as markup (rich text asked for, or left to Qt's guess).
bool drawsMarkup(const QLabel* label);

} // namespace tolvanex
