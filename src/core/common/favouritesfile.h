#pragma once

// One family's favourites: a JSON object in <documents>/favorites/<file name> whose keys are the item
// names in the order they were added. Every family of the program (drugs, conditions, lab items,
// calculator drugs, mind maps, ...) keeps its favourites through this class.

#include "core/json/jsonutil.h"

#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace tolvanex {

class FavouritesFile {
public:
    // Most families repeat the name as the value; the mind maps store an empty text.
    enum class Values { RepeatName, EmptyText };

    enum class State {
        Missing,   // no file yet: no favourites
        Ok,        // read and decoded
        Unreadable // exists, holds something, but cannot be read, is not JSON or is not an object
    };

    struct Contents {
        Json object = Json::object(); // empty unless state is Ok
        State state = State::Missing;
        QString error;             // why the file is unreadable
        QStringList names() const; // the keys in file order
        bool contains(const QString& name) const;
    };

    enum class Change { Added, Removed };

    struct SaveResult {
        bool ok = false;
        Change change = Change::Added; // what was (or would have been) done
        QString error;                 // why nothing was saved
        QString movedAside;            // an unreadable file was kept under this path first
    };

    // fileName is the family's file inside the favorites folder, e.g. "favoritedrugs.json".
    explicit FavouritesFile(QString fileName, Values values = Values::RepeatName);

    // "<documents>/favorites/<file name>", always with forward slashes.
    QString path() const;
    QString fileName() const { return _fileName; }

    // Never creates anything and never throws. The file is decoded once and kept while its bytes stay
    // the same, so asking again costs one read of the small file and no parse.
    Contents load() const;
    bool contains(const QString& name) const { return load().contains(name); }

    // Read the file, change the one name, write the whole object back (the folder is made when
    // missing). A file with no names (empty, white space, [] or null) is simply replaced. One that
    // cannot be read but holds something is first moved aside beside itself (movedAside says where),
    // so the change works and nothing is lost.
    SaveResult add(const QString& name) const;
    SaveResult remove(const QString& name) const;
    SaveResult toggle(const QString& name) const;

    // The same change queued on the file's writer (statefile::submit): the calling thread reads and
    // writes nothing, changes of the file are made one at a time in the order queued, and done gets
    // the write's own answer on context's thread (dropped when context is gone).
    enum class Op { Add, Remove, Toggle }; // a toggle goes by what the file holds when it is written
    using Answer = std::function<void(const SaveResult&)>;
    void queue(const QString& name, Op op, QObject* context, Answer done) const;

    // Writes "{}" when there is no file yet; leaves an existing file alone, also one that another thread
    // or program writes at the same moment (safe to call from a worker while the user taps a heart).
    bool ensureExists(QString* error = nullptr) const;

private:
    SaveResult _change(const QString& name, Op op) const;
    static Contents _decode(const QByteArray& text);

    QString _fileName;
    Values _values;
};

// The two drug families.
inline constexpr char kEgyptianFavouritesFile[] = "favoritedrugs.json";
inline constexpr char kSaudiFavouritesFile[] = "ksafavoritedrugs.json";

} // namespace tolvanex
