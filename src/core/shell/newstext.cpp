/*
 * Supplies the news text and how much of it has been typed so far.
 */
#include "core/shell/newstext.h"

#include "core/json/jsonutil.h"

#include <algorithm>

namespace tolvanex {

QString typedNewsText(const QString& text, int ticks) {
    // Clamping matters below zero, where left() would return the whole text. For "Enjoy", 3 ticks
    // give "Enj" and 9 give "Enjoy".
    return text.left(std::clamp(ticks, 0, int(text.size())));
}

Result<QString> newsInfoText(const QByteArray& body) {
    return resultOfRead([&] {
        const Json doc = json::parse(body);
        json::requireObject(doc, "The news");
        return json::has(doc, "info") ? json::text(doc, "info") : QString::fromLatin1(kNewsDefaultText);
    });
}

} // namespace tolvanex
