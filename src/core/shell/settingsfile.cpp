#include "core/shell/settingsfile.h"

#include "core/json/jsonutil.h"
#include "core/storage/paths.h"
#include "core/storage/statefile.h"

#include <QFileInfo>

namespace tolvanex {

namespace {

// The file's object; throws JsonError when it cannot be read or is not an object.
Json readObject(const QString& path) {
    Json doc = json::readFile(path);
    json::requireObject(doc, "settings.json");
    return doc;
}

} // namespace

QString SettingsFile::path() {
    return Paths::inDocuments(QStringLiteral("settings.json"));
}

QString SettingsFile::themeChoice() {
    const QString file = path();
    if (!QFileInfo::exists(file))
        return {};
    try {
        const Json doc = readObject(file);
        const auto it = doc.find("theme");
        if (it == doc.end() || !it->is_string())
            return {};
        return QString::fromStdString(it->get<std::string>());
    } catch (const JsonError&) {
        return {};
    }
}

SettingsFile::StoreResult SettingsFile::storeTheme(const QString& themeFile, QString* error) {
    const QString file = path();
    Json doc = Json::object();
    if (QFileInfo::exists(file)) {
        // A file we cannot understand may still hold the user's other settings: never overwrite it.
        try {
            doc = readObject(file);
        } catch (const JsonError& e) {
            if (error)
                *error = e.message();
            return StoreResult::Unreadable;
        }
    }
    const std::string wanted = themeFile.toStdString();
    const auto it = doc.find("theme");
    if (it != doc.end() && it->is_string() && it->get<std::string>() == wanted)
        return StoreResult::Unchanged;
    doc["theme"] = wanted;
    return statefile::writeJson(file, doc, error) ? StoreResult::Written : StoreResult::WriteFailed;
}

} // namespace tolvanex
