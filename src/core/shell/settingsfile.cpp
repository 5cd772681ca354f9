#include "core/shell/settingsfile.h"

#include "core/json/jsonutil.h"
#include "core/storage/paths.h"
#include "core/storage/statefile.h"
#include "core/storage/storewriter.h"

#include <QFileInfo>

namespace tolvanex {

namespace {

// The file's object; throws JsonError when it cannot be read or is not an object.
Json readObject(const QString& path) {
    if (QFileInfo(path).isFile() && QFileInfo(path).size() == 0)
        return Json::object(); // an empty file holds no settings, as for every store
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
    const std::string wanted = themeFile.toStdString();
    // Set on the file's content of the moment, under its lock: another program's other keys stay.
    const statefile::Updated u = statefile::update(
        path(),
        [wanted](const std::optional<QByteArray>& current, QString* refusal) -> std::optional<QByteArray> {
            Json doc = Json::object();
            if (current && !current->isEmpty()) {
                // A file we cannot understand may still hold the user's other settings: never overwrite it.
                try {
                    doc = json::parse(*current);
                    json::requireObject(doc, "settings.json");
                } catch (const JsonError& e) {
                    *refusal = e.message();
                    return std::nullopt;
                }
            }
            const auto it = doc.find("theme");
            if (it != doc.end() && it->is_string() && it->get<std::string>() == wanted)
                return std::nullopt;
            doc["theme"] = wanted;
            return json::dump(doc);
        });
    if (u.outcome == statefile::Updated::Outcome::Refused) {
        if (error)
            *error = u.error;
        return StoreResult::Unreadable;
    }
    if (u.outcome == statefile::Updated::Outcome::Unchanged)
        return StoreResult::Unchanged;
    if (u.ok() || u.outcome == statefile::Updated::Outcome::Deferred)
        return StoreResult::Written;
    if (error)
        *error = u.error;
    return StoreResult::WriteFailed;
}

void SettingsFile::queueTheme(const QString& themeFile, QObject* context,
                              std::function<void(StoreResult, const QString& error)> done) {
    statefile::queueWithAnswer(
        statefile::lockPathOf(path()),
        [themeFile] {
            QString error;
            const StoreResult r = storeTheme(themeFile, &error);
            return std::pair<StoreResult, QString>(r, error);
        },
        context,
        [done = std::move(done)](const std::pair<StoreResult, QString>& r) { done(r.first, r.second); });
}

} // namespace tolvanex
