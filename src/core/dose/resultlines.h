#pragma once

// How a single-drug calculator page colours its result text: per line, the part up to the first ":" as a
// label, a line that begins with "Warning" as a warning, anything else as plain text.

#include <QString>
#include <vector>

namespace tolvanex::dose {

enum class SpanStyle { Label, Plain, Warning };

struct ResultSpan {
    QString text;
    SpanStyle style;
};

// One list of spans per "\n"-separated line of the text, in order.
std::vector<std::vector<ResultSpan>> resultLineSpans(const QString& resultText);

} // namespace tolvanex::dose
