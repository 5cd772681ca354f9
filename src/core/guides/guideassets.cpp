#include "core/guides/guideassets.h"

namespace tolvanex {

QString exceptionText(const QString& message) {
    return QStringLiteral("Exception: ") + message;
}

GuideAssetError::GuideAssetError(const QString& message)
    : std::runtime_error(exceptionText(message).toStdString()) {}

QString GuideAssetError::message() const {
    return QString::fromUtf8(what());
}

GuideAssetPtr loadGuideAsset(const QString& path) {
    try {
        Json doc = json::readFile(path);
        json::requireObject(doc);
        return std::make_shared<const Json>(std::move(doc));
    } catch (const JsonError&) {
        throw GuideAssetError(QStringLiteral("Error loading data"));
    }
}

} // namespace tolvanex
