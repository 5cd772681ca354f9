/*
 * Keeps the bookmarks as one JSON object in a file, with names as keys and addresses as string
 * values. Adding and removing both go through changeBookmarks, which edits the file's current
 * content under its lock; the queued forms run the same two functions later and hand the result to
 * a callback. Loading is separate and creates the file when it is absent. The remaining functions
 * work on text or on an object already loaded, touch no file, and treat anything but a JSON object
 * as holding no bookmarks.
 */
#include "core/web/bookmarks.h"

#include "core/storage/paths.h"
#include "core/storage/statefile.h"
#include "core/storage/storewriter.h"
#include "core/web/webaddress.h"

#include <QFileInfo>

namespace tolvanex::bookmarks {

namespace {

// The file as it stands: an object, or the reason it cannot be used.
Result<Json> decodeBookmarks(const QByteArray& text) {
    if (text.isEmpty())
        return Json::object(); // an empty file holds no bookmarks, as for every store
    try {
        Json value = json::parse(text);
        if (!value.is_object())
            return Failure{QStringLiteral("The bookmarks file holds no JSON object")};
        return value;
    } catch (const JsonError& e) {
        return Failure{e.message()};
    }
}

// Applies the same rules as decodeBookmarks, but to a file on disk.
Result<Json> readExisting(const QString& file) {
    // QFileInfo also reports size 0 for a missing file, so isFile is what tells an empty file from
    // none at all.
    if (QFileInfo(file).size() == 0 && QFileInfo(file).isFile())
        return Json::object();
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

// The first call leaves an empty object on disk. If that write fails, the caller gets the error
// and not an empty list.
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

namespace {

// One change of the bookmarks, made on the file's content of the moment under its lock; change holds
// copies only (it may run on a worker).
statefile::Updated changeBookmarks(std::function<bool(Json& object)> change, bool needsFile) {
    // The callback returns the new text, or nothing to leave the file alone. A filled refusal
    // makes that an error; without one, add sees the result as Unchanged.
    return statefile::update(path(),
                             [change, needsFile](const std::optional<QByteArray>& current,
                                                 QString* refusal) -> std::optional<QByteArray> {
                                 // remove needs a file to work on, while add does not and starts
                                 // from an empty object.
                                 if (!current && needsFile) {
                                     *refusal = QStringLiteral("There are no bookmarks");
                                     return std::nullopt;
                                 }
                                 Result<Json> existing =
                                     current ? decodeBookmarks(*current) : Result<Json>(Json::object());
                                 if (!existing) {
                                     *refusal = existing.error(); // a file we cannot read is never replaced
                                     return std::nullopt;
                                 }
                                 Json object = std::move(existing).value();
                                 if (!change(object))
                                     return std::nullopt;
                                 return json::dump(object);
                             });
}

} // namespace

SaveResult add(const QString& name, const QString& address) {
    const std::string key = json::toStd(name);
    const std::string value = json::toStd(address);
    const statefile::Updated u = changeBookmarks(
        [key, value](Json& object) {
            // The lookup and the insertion happen in one locked change, so no other locked change
            // can take the name in between. If "News" is already stored, adding "News" again keeps
            // the old address and reports NameTaken; "news" would be a new key.
            if (object.contains(key))
                return false;
            object[key] = value;
            return true;
        },
        false);
    if (u.outcome == statefile::Updated::Outcome::Unchanged)
        return {Saved::NameTaken, {}};
    // Deferred counts as success here and in remove, although it is kept apart from ok().
    if (!u.ok() && u.outcome != statefile::Updated::Outcome::Deferred)
        return {Saved::Failed, u.error};
    return {Saved::Ok, {}};
}

Status remove(const QString& name) {
    const std::string key = json::toStd(name);
    const statefile::Updated u = changeBookmarks(
        [key](Json& object) {
            // Erasing an unknown name does nothing and still returns true, so removing a bookmark
            // twice is no error as long as the file exists.
            object.erase(key);
            return true;
        },
        true);
    if (!u.ok() && u.outcome != statefile::Updated::Outcome::Deferred)
        return Failure{u.error};
    return {};
}

void queueAdd(const QString& name, const QString& address, QObject* context,
              std::function<void(const SaveResult&)> done) {
    // Queued under the lock path of the same file that add changes. The texts are captured by copy
    // because the call may outlive the caller's strings.
    statefile::queueWithAnswer(
        statefile::lockPathOf(path()), [name, address] { return add(name, address); }, context,
        std::move(done));
}

void queueRemove(const QString& name, QObject* context, std::function<void(const Status&)> done) {
    statefile::queueWithAnswer(
        statefile::lockPathOf(path()), [name] { return remove(name); }, context, std::move(done));
}

Candidate candidateFor(const QString& addressBarText, const QString& tabUrl) {
    if (addressBarText.isEmpty())
        return {{}, kEmptyUrl};
    // Tested before the scheme, so that the blank page is never offered as an address. The tab's
    // own address counts too: text typed into a blank tab is refused as well.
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
    // Lists each key, even one whose value is no string; addressOf returns an empty string for
    // such a name, as it does for an unknown one.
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
    // Both sides are lowered, so "NEWS" finds "Daily news". The hits keep their order and their
    // original spelling.
    const QString needle = text.toLower();
    QStringList out;
    for (const QString& n : names)
        if (n.toLower().contains(needle))
            out << n;
    return out;
}

} // namespace tolvanex::bookmarks
