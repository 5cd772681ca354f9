#include "core/dose/resultlines.h"

#include <QStringList>

namespace tolvanex::dose {

std::vector<std::vector<ResultSpan>> resultLineSpans(const QString& resultText) {
    std::vector<std::vector<ResultSpan>> lines;
    if (resultText.isEmpty())
        return lines;
    for (const QString& line : resultText.split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            lines.push_back(
                {{line.left(colon + 1), SpanStyle::Label}, {line.mid(colon + 1), SpanStyle::Plain}});
        else if (line.startsWith(QLatin1String("Warning")))
            lines.push_back({{line, SpanStyle::Warning}});
        else
            lines.push_back({{line, SpanStyle::Plain}});
    }
    return lines;
}

} // namespace tolvanex::dose
