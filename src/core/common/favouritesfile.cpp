#include "core/common/favouritesfile.h"

#include "core/json/jsonelements.h"
#include "core/storage/paths.h"
#include "core/storage/statefile.h"
#include "core/storage/storewriter.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace tolvanex {

namespace {

// Empty, only white space, an empty list or null: a file with no names in it.
bool holdsNoNames(const QByteArray& text) {
    const QByteArray t = text.trimmed();
    if (t.isEmpty() || t == "null")
        return true;
    try {
        const Json doc = json::parse(t);
        return doc.is_array() && doc.empty();
    } catch (const JsonError&) {
        return false;
    }
}

// What each favourites file held when it was last read or written here: its bytes and what they decode
// to. A page asks for its family's favourites on every row and heart; the file is read each time (it
// is small), but decoded again only when its bytes are not the ones seen. The bytes are the key because
// nothing else is sure: a file another program rewrites with other names of the same length, within one
// tick of the file system's clock, keeps its size and its times.
struct Seen {
    QByteArray bytes;
    FavouritesFile::Contents contents;
};

struct SeenFiles {
    QMutex lock;
    QHash<QString, Seen> files;
};

SeenFiles& seenFiles() {
    static SeenFiles seen;
    return seen;
}

} // namespace

QStringList FavouritesFile::Contents::names() const {
    QStringList out;
    out.reserve(static_cast<qsizetype>(object.size()));
    for (auto it = object.begin(); it != object.end(); ++it)
        out << json::exactText(it.key());
    return out;
}

bool FavouritesFile::Contents::contains(const QString& name) const {
    return object.contains(name.toStdString());
}

FavouritesFile::FavouritesFile(QString fileName, Values values)
    : _fileName(std::move(fileName))
    , _values(values) {}

QString FavouritesFile::path() const {
    return Paths::documents() + QStringLiteral("/favorites/") + _fileName;
}

FavouritesFile::Contents FavouritesFile::load() const {
    const QString file = path();
    Contents c;
    QFile reader(file);
    SeenFiles& seen = seenFiles();
    if (!reader.exists()) {
        const QMutexLocker locked(&seen.lock);
        seen.files.remove(file);
        return c;
    }
    c.state = State::Unreadable;
    if (!reader.open(QIODevice::ReadOnly)) {
        c.error = reader.errorString();
        return c;
    }
    const QByteArray text = reader.readAll();
    {
        const QMutexLocker locked(&seen.lock);
        const auto it = seen.files.constFind(file);
        if (it != seen.files.constEnd() && it->bytes == text)
            return it->contents;
    }
    c = _decode(text);
    const QMutexLocker locked(&seen.lock);
    if (c.state == State::Ok)
        seen.files.insert(file, Seen{text, c});
    else
        seen.files.remove(file);
    return c;
}

FavouritesFile::Contents FavouritesFile::_decode(const QByteArray& text) {
    Contents c;
    if (holdsNoNames(text)) {
        c.state = State::Ok; // nothing to lose: the next change replaces it
        return c;
    }
    c.state = State::Unreadable;
    try {
        Json doc = json::parse(text);
        json::requireObject(doc, "the favourites file");
        c.object = std::move(doc);
        c.state = State::Ok;
    } catch (const JsonError& e) {
        c.error = e.message();
    }
    return c;
}

FavouritesFile::SaveResult FavouritesFile::add(const QString& name) const {
    return _change(name, Op::Add);
}

FavouritesFile::SaveResult FavouritesFile::remove(const QString& name) const {
    return _change(name, Op::Remove);
}

FavouritesFile::SaveResult FavouritesFile::toggle(const QString& name) const {
    return _change(name, Op::Toggle);
}

FavouritesFile::SaveResult FavouritesFile::_change(const QString& name, Op op) const {
    SaveResult r;
    const std::string key = name.toStdString();
    const bool repeatName = _values == Values::RepeatName;
    const QString file = path();
    r.change = op == Op::Remove ? Change::Removed : Change::Added;
    // The change is made on what the file holds at the moment of the write, under its lock: a name
    // another page or program added or removed meanwhile stays as they left it. The edit holds copies
    // only: when the lock is held elsewhere it runs on a worker.
    const statefile::Updated u =
        statefile::update(file,
                          [key, op, repeatName](const std::optional<QByteArray>& current,
                                                QString* refusal) -> std::optional<QByteArray> {
                              Contents c = current ? _decode(*current) : Contents{};
                              if (c.state == State::Unreadable) {
                                  *refusal = c.error;
                                  return std::nullopt;
                              }
                              const bool present = c.object.contains(key);
                              const bool removing = op == Op::Remove || (op == Op::Toggle && present);
                              if (removing == !present)
                                  return std::nullopt; // already as asked: an added name keeps its place
                              if (removing)
                                  c.object.erase(key);
                              else
                                  c.object[key] = repeatName ? key : std::string();
                              return json::dump(c.object);
                          });
    const bool unreadable = u.outcome == statefile::Updated::Outcome::Refused;
    const QString unreadableWhy = u.error;
    if (u.outcome == statefile::Updated::Outcome::Deferred) {
        // Made on a worker; a failure there is told to the user by the failure reporter.
        const bool present = load().contains(name);
        r.ok = true;
        r.change = (op == Op::Remove || (op == Op::Toggle && present)) ? Change::Removed : Change::Added;
        return r;
    }
    if (u.content)
        r.change = _decode(*u.content).contains(name) ? Change::Added : Change::Removed;
    else
        r.change = op == Op::Remove ? Change::Removed : Change::Added;
    if (unreadable) {
        // Its content is kept beside it, never deleted; the change then starts a new file.
        const Result<QString> aside = statefile::keepAside(file);
        if (!aside) {
            r.error = QStringLiteral("%1 could not be read and was left unchanged (%2)")
                          .arg(_fileName, unreadableWhy);
            return r;
        }
        SaveResult again = _change(name, op == Op::Remove ? Op::Remove : Op::Add);
        again.movedAside = aside.value();
        return again;
    }
    r.ok = u.ok();
    r.error = u.error;
    if (r.ok && u.content) {
        // What these bytes decode to is known; should another writer replace them, the next load sees
        // other bytes.
        Contents c = _decode(*u.content);
        SeenFiles& seen = seenFiles();
        const QMutexLocker locked(&seen.lock);
        seen.files.insert(file, Seen{*u.content, std::move(c)});
    }
    return r;
}

void FavouritesFile::queue(const QString& name, Op op, QObject* context, Answer done) const {
    // On the writer the change runs as on any thread but the UI thread: it waits for the lock, and a
    // file that cannot be read is kept aside there before the change starts a new one.
    statefile::queueWithAnswer(
        statefile::lockPathOf(path()), [file = *this, name, op] { return file._change(name, op); }, context,
        std::move(done));
}

bool FavouritesFile::ensureExists(QString* error) const {
    return statefile::createIfMissing(path(), json::dump(Json::object()), error);
}

} // namespace tolvanex
