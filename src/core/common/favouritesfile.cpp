#include "core/common/favouritesfile.h"

#include "core/json/jsonelements.h"
#include "core/storage/paths.h"
#include "core/storage/statefile.h"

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
    Contents c = load();
    SaveResult r;
    const std::string key = name.toStdString();
    const bool present = c.contains(name);
    r.change = (op == Op::Remove || (op == Op::Toggle && present)) ? Change::Removed : Change::Added;
    if (c.state == State::Unreadable) {
        // Its content is kept beside it, never deleted; the change then starts a new file.
        const Result<QString> aside = statefile::keepAside(path());
        if (!aside) {
            r.error =
                QStringLiteral("%1 could not be read and was left unchanged (%2)").arg(_fileName, c.error);
            return r;
        }
        r.movedAside = aside.value();
        r.change = Change::Added;
        if (op == Op::Remove) {
            r.change = Change::Removed;
            r.ok = true;
            return r;
        }
    }
    if (r.change == Change::Added) {
        if (present) {
            r.ok = true; // already there: keep its place
            return r;
        }
        c.object[key] = _values == Values::RepeatName ? key : std::string();
    } else {
        c.object.erase(key);
    }
    const QByteArray text = json::dump(c.object);
    r.ok = statefile::write(path(), text, &r.error);
    if (r.ok) {
        // Our own write: what these bytes decode to is known without decoding them. Should another
        // writer have replaced them meanwhile, the next load sees other bytes.
        c.state = State::Ok;
        c.error.clear();
        SeenFiles& seen = seenFiles();
        const QMutexLocker locked(&seen.lock);
        seen.files.insert(path(), Seen{text, std::move(c)});
    }
    return r;
}

bool FavouritesFile::ensureExists(QString* error) const {
    return statefile::createIfMissing(path(), json::dump(Json::object()), error);
}

} // namespace tolvanex
