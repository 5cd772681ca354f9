/*
 * Reads the news text inside resultOfRead, so a parsing or type error comes back as a failed
 * result, not an exception.
 */
#include "core/shell/newsinfo.h"

#include "core/json/jsonutil.h"
#include "core/shell/workspacerules.h"

namespace tolvanex {

Result<QString> newsInfoText(const QByteArray& body) {
    return resultOfRead([&] {
        const Json doc = json::parse(body);
        json::requireObject(doc, "The news");
        return json::has(doc, "info") ? json::text(doc, "info") : QString::fromLatin1(kNewsDefaultText);
    });
}

} // namespace tolvanex
