#include "core/web/bookmarks.h"

#include "core/storage/paths.h"
#include "core/storage/statefile.h"
#include "core/web/webaddress.h"

#include <QFileInfo>

namespace tolvanex::bookmarks {

namespace {

// The file as it stands: an object, or the reason it cannot be used.
Result<Json> readExisting(const QString& file) {
    try {
        Json value = json::readFile(file);
        if (!value.is_object())
            return Failure{QStringLiteral("The bookmarks file holds no JSON object")};
        return value;
    } catch (const JsonError& e) {
        return Failure{e.message()};
    }
}

} // namespace

QString path() {
    return Paths::inDocuments(QStringLiteral("bookmarks/websites.json"));
}

Result<Json> load() {
    const QString file = path();
    if (!QFileInfo::exists(file)) {
        QString error;
        if (!statefile::write(file, QByteArrayLiteral("{}"), &error))
            return Failure{error};
        return Json::object();
    }
    return readExisting(file);
}

QString SaveResult::message() const {
    switch (outcome) {
    case Saved::Ok:
        return kSaved;
    case Saved::NameTaken:
        return kAlreadySaved;
    case Saved::Failed:
        break;
    }
    return kSaveErrorPrefix + error;
}

SaveResult add(const QString& name, const QString& address) {
    const QString file = path();
    Json object = Json::object();
    if (QFileInfo::exists(file)) {
        Result<Json> existing = readExisting(file);
        if (!existing)
            return {Saved::Failed, existing.error()};
        object = std::move(existing).value();
    }
    const std::string key = json::toStd(name);
    if (object.contains(key))
        return {Saved::NameTaken, {}};
    object[key] = json::toStd(address);
    QString error;
    if (!statefile::writeJson(file, object, &error))
        return {Saved::Failed, error};
    return {Saved::Ok, {}};
}

Status remove(const QString& name) {
    const QString file = path();
    Result<Json> existing = readExisting(file);
    if (!existing)
        return Failure{existing.error()};
    Json object = std::move(existing).value();
    object.erase(json::toStd(name));
    QString error;
    if (!statefile::writeJson(file, object, &error))
        return Failure{error};
    return {};
}

Candidate candidateFor(const QString& addressBarText, const QString& tabUrl) {
    if (addressBarText.isEmpty())
        return {{}, kEmptyUrl};
    if (addressBarText == web::kBlankPage || tabUrl == web::kBlankPage)
        return {{}, kEmptyTab};
    if (addressBarText.startsWith(QLatin1String("http://")) ||
        addressBarText.startsWith(QLatin1String("https://")))
        return {addressBarText, {}};
    return {QStringLiteral("https://") + addressBarText, {}};
}

bool containsAddress(const Json& bookmarks, const QString& address) {
    if (!bookmarks.is_object())
        return false;
    const std::string wanted = json::toStd(address);
    for (const auto& [name, value] : bookmarks.items())
        if (value.is_string() && value.get_ref<const std::string&>() == wanted)
            return true;
    return false;
}

QStringList names(const Json& bookmarks) {
    QStringList out;
    if (!bookmarks.is_object())
        return out;
    for (const auto& [name, value] : bookmarks.items())
        out << json::toQString(name);
    return out;
}

QString addressOf(const Json& bookmarks, const QString& name) {
    if (!bookmarks.is_object())
        return QString();
    const auto it = bookmarks.find(json::toStd(name));
    if (it == bookmarks.end() || !it->is_string())
        return QString();
    return json::toQString(it->get<std::string>());
}

QStringList filter(const QStringList& names, const QString& text) {
    if (text.isEmpty())
        return names;
    const QString needle = text.toLower();
    QStringList out;
    for (const QString& n : names)
        if (n.toLower().contains(needle))
            out << n;
    return out;
}

} // namespace tolvanex::bookmarks
