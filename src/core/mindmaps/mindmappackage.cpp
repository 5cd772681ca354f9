#include "core/mindmaps/mindmappackage.h"

#include "core/config/appconfig.h"
#include "core/crypto/base64.h"
#include "core/crypto/encrypteddatafile.h"
#include "core/json/jsonelements.h"
#include "core/storage/paths.h"

#include <QHostAddress>

namespace tolvanex {

namespace mindmaps {

QString folder() {
    return Paths::inDocuments(QStringLiteral("mindmaps"));
}

QString packagePath() {
    return folder() + QStringLiteral("/merged_texts.json");
}

QString downloadPath() {
    return folder() + QStringLiteral("/temp_merged_texts.json");
}

QString remoteConfigCopy() {
    return Paths::inDocuments(QStringLiteral("set.json"));
}

QUrl remoteConfigUrl() {
    QString base = AppConfig::current().dataWebBase;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QStringLiteral("/raw/refs/heads/main/set.json?download="));
}

std::optional<QString> packageAddressFrom(QByteArrayView configBody) {
    try {
        const Json config = json::parse(std::string_view(configBody.data(), size_t(configBody.size())));
        if (!config.is_object())
            return std::nullopt;
        const auto it = config.find("mindmaps");
        if (it == config.end() || !it->is_string())
            return std::nullopt;
        return json::exactText(it->get_ref<const std::string&>());
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

bool isAllowedPackageUrl(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

Json parsePackage(QByteArrayView text) {
    Json doc = json::parse(std::string_view(text.data(), size_t(text.size())));
    json::requireObject(doc, "the mind-map package");
    return doc;
}

ImageFile decodeMember(const std::string& key, const Json& value) {
    const QString title = json::exactText(key);
    if (!value.is_string())
        throw JsonError(QStringLiteral("The picture of \"%1\" is not a text").arg(title));
    const std::string& text = value.get_ref<const std::string&>();
    ImageFile image{title, {}};
    QString error;
    if (!base64::decode(QByteArrayView(text.data(), qsizetype(text.size())), image.bytes, error))
        throw JsonError(QStringLiteral("The picture of \"%1\" is not Base64: %2").arg(title, error));
    return image;
}

} // namespace mindmaps

QByteArray performDecryption(const DecryptionParams& params) {
    return decryptDataFile(params.text, params.key, params.iv);
}

QByteArray checkMindmapPackage(const DecryptionParams& params) {
    QByteArray plain = performDecryption(params);
    // Every map as the page will decode it, one at a time, and at least one map.
    qsizetype maps = 0;
    json::forEachElement(std::string_view(plain.constData(), static_cast<size_t>(plain.size())),
                         json::Container::Object, "the mind-map package",
                         [&maps](const std::string* title, const Json& picture) {
                             mindmaps::decodeMember(*title, picture);
                             ++maps;
                         });
    if (maps == 0)
        throw JsonError(std::string("The mind-map package holds no mind maps"));
    return plain;
}

bool isMindmapPackageFile(const QByteArray& bytes, QString* error) {
    const AppConfig& config = AppConfig::current();
    try {
        checkMindmapPackage({bytes, config.dataKey, config.dataIv});
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

} // namespace tolvanex
