/*
 * Locates the package on disk and its address in the remote configuration, and turns package text
 * into mind maps. forEachPackageMember() walks the parsed text and passes views to a visitor:
 * readPackage() copies them for later decoding, while checkMindmapPackage() decodes each at once
 * and drops the picture. decodePicture() is the step shared by both decodeMember() forms and the
 * check, so page and manager refuse the same pictures with the same messages.
 */
#include "core/mindmaps/mindmappackage.h"

#include "core/config/appconfig.h"
#include "core/crypto/base64.h"
#include "core/crypto/encrypteddatafile.h"
#include "core/json/jsondom.h"
#include "core/json/jsonelements.h"
#include "core/storage/paths.h"

#include <QHostAddress>
#include <functional>
#include <unordered_map>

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
    // All trailing slashes go, since the path added below brings its own: "base//" gives
    // "base/raw/...".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QStringLiteral("/raw/refs/heads/main/set.json?download="));
}

// A JSON syntax error, a wrong type and a missing member all give the same empty result, so the
// caller has one case to handle.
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
    // No name is looked up: a host that is not a literal IP address gives a null QHostAddress,
    // which is not loopback. Over plain http only "localhost" and literal loopback addresses pass.
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

Json parsePackage(QByteArrayView text) {
    Json doc = json::parse(std::string_view(text.data(), size_t(text.size())));
    json::requireObject(doc, "the mind-map package");
    return doc;
}

namespace {

ImageFile decodePicture(std::string_view key, std::optional<std::string_view> text) {
    const QString title = json::exactText(key);
    // An absent text stands for a value of another JSON type. An empty string is still a text and
    // goes on to the Base64 decoder.
    if (!text)
        throw JsonError(QStringLiteral("The picture of \"%1\" is not a text").arg(title));
    ImageFile image{title, {}};
    QString error;
    if (!base64::decode(QByteArrayView(text->data(), qsizetype(text->size())), image.bytes, error))
        throw JsonError(QStringLiteral("The picture of \"%1\" is not Base64: %2").arg(title, error));
    return image;
}

} // namespace

ImageFile decodeMember(const std::string& key, const Json& value) {
    return decodePicture(key, value.is_string()
                                  ? std::optional<std::string_view>(value.get_ref<const std::string&>())
                                  : std::nullopt);
}

ImageFile decodeMember(PackageMember& member) {
    ImageFile image = decodePicture(
        member.title, member.picture ? std::optional<std::string_view>(*member.picture) : std::nullopt);
    // Reached only after a successful decode, so a throw leaves the text in place. Decoding the
    // same member a second time would fail as "not a text".
    member.picture.reset();
    return image;
}

// The views given to visit point into data owned by dom, which ends with this call, so a visitor
// that keeps them must copy, as readPackage() does. An exception thrown by visit passes through
// and ends the walk.
void forEachPackageMember(
    QByteArrayView text,
    const std::function<void(std::string_view, std::optional<std::string_view>)>& visit) {
    const json::Dom dom(std::string_view(text.data(), size_t(text.size())));
    if (!json::isObject(dom.root()))
        throw JsonError(std::string("the mind-map package must be a JSON object, not ") +
                        json::typeName(dom.root()));
    const json::DomObject package = json::objectOf(dom.root());
    // A title listed twice keeps its first place and takes its last value.
    std::vector<std::pair<std::string_view, json::DomElement>> members;
    members.reserve(package.size());
    // Maps each title to its index in members, which finds a repeat without searching the list.
    std::unordered_map<std::string_view, size_t> places;
    for (const simdjson::dom::key_value_pair member : package) {
        // members.size() is the index a new title is about to take. For A=1, B=2, A=3 the third
        // step finds A at index 0 and overwrites its value, giving A=3, B=2.
        const auto [place, added] = places.try_emplace(member.key, members.size());
        if (added)
            members.emplace_back(member.key, member.value);
        else
            members[place->second].second = member.value;
    }
    // Visiting waits until all members are collected, because a later repeat may still replace a
    // value.
    for (const auto& [title, value] : members)
        visit(title, json::isString(value) ? std::optional(json::stringOf(value)) : std::nullopt);
}

std::vector<PackageMember> readPackage(QByteArrayView text) {
    std::vector<PackageMember> members;
    forEachPackageMember(text, [&members](std::string_view title, std::optional<std::string_view> picture) {
        members.push_back(
            {std::string(title), picture ? std::optional<std::string>(*picture) : std::nullopt});
    });
    return members;
}

} // namespace mindmaps

QByteArray performDecryption(const DecryptionParams& params) {
    return decryptDataFile(params.text, params.key, params.iv);
}

QByteArray checkMindmapPackage(const DecryptionParams& params) {
    QByteArray plain = performDecryption(params);
    // Every map as the page reads and decodes it (readPackage), one at a time, and at least one map.
    qsizetype maps = 0;
    mindmaps::forEachPackageMember(plain,
                                   [&maps](std::string_view title, std::optional<std::string_view> picture) {
                                       // Decoded only for the exception a bad picture throws; the
                                       // result is dropped at once, so the check holds one decoded
                                       // picture at a time.
                                       mindmaps::decodePicture(title, picture);
                                       ++maps;
                                   });
    // readPackage() accepts "{}" as an empty list, but here it is refused, so an empty package is
    // not stored. A repeated title counts as one map.
    if (maps == 0)
        throw JsonError(std::string("The mind-map package holds no mind maps"));
    return plain;
}

bool isMindmapPackageFile(const QByteArray& bytes, QString* error) {
    const AppConfig& config = AppConfig::current();
    try {
        // The decrypted text is discarded, as only the outcome matters here. error may be null and
        // is left untouched on success.
        checkMindmapPackage({bytes, config.dataKey, config.dataIv});
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

} // namespace tolvanex
