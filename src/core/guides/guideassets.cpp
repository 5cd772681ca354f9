/*
 * Loads a JSON object as shared read-only data and gives one fixed message for any failure.
 */
#include "core/guides/guideassets.h"

namespace tolvanex {

QString exceptionText(const QString& message) {
    return QStringLiteral("Exception: ") + message;
}

Result<GuideAssetPtr> loadGuideAsset(const QString& path) {
    Result<GuideAssetPtr> asset = resultOfRead([&] {
        Json doc = json::readFile(path);
        json::requireObject(doc);
        // Moving doc avoids copying the tree; copies of the returned pointer share it.
        return GuideAssetPtr(std::make_shared<const Json>(std::move(doc)));
    });
    if (!asset) // whatever the cause, the page says the same
        return Failure{exceptionText(QStringLiteral("Error loading data"))};
    return asset;
}

} // namespace tolvanex
