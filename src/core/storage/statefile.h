#pragma once

// The one way user state reaches the disk: favourites, settings, sets, exam progress, bookmarks and
// download records. A write goes to a temporary file of its own beside the target, which is put on the
// disk and then renamed over the target, so a crash leaves the old file or the new one, never a torn
// one. Writes to one path are serialised.

#include "core/base/result.h"
#include "core/json/jsonutil.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QObject;

namespace tolvanex::statefile {

// A change of a store: given the file's current content (nullopt when there is none), the content to
// write, or nullopt to leave the file as it is (with a refusal to tell the user, or none when there is
// nothing to change). Runs under the store's lock, on the store's writer or the calling thread: it
// captures copies only.
using Edit =
    std::function<std::optional<QByteArray>(const std::optional<QByteArray>& current, QString* refusal)>;

struct Updated {
    enum class Outcome {
        Written,   // the edit's content is in place
        Unchanged, // the edit left the file as it was
        Refused,   // the edit refused the current content (error says why); the file is as it was
        Failed,    // the lock or the write failed (error says why); the file is as it was
        Deferred,  // update on the UI thread: the change went to the store's writer
    };
    Outcome outcome = Outcome::Failed;
    std::optional<QByteArray> content; // the file's content afterwards, when known
    QString error;
    bool ok() const { return outcome == Outcome::Written || outcome == Outcome::Unchanged; }
};
using Later = std::function<void(const Updated&)>;

// Applies edit to the file's current content and writes the result, under the file's lock, which is
// held across programs for the read, the edit and the rename, so two writers never lose each other's
// change. Runs on the calling thread, which waits for the lock as long as it may (statelock.h); on the
// UI thread a lock held elsewhere, or a change of this store still queued, sends the change to the
// store's writer (Deferred), and a failure there is told to the failure reporter. Pages use submit.
Updated update(const QString& path, const Edit& edit);

// Queues the change on the writer of path's store (storewriter.h) and returns at once: nothing is read
// or written on the calling thread. Changes of one store are applied one at a time in the order they
// were queued, each once, to the file's content of the moment. later gets the write's own answer
// (Written, Unchanged, Refused or Failed with the reason) on context's thread, and is dropped when
// context is gone; without a context a failure is told to the failure reporter.
void submit(const QString& path, Edit edit, QObject* context = nullptr, Later later = {});

// The file's bytes, or nullopt when there is none (a folder counts as none). error says why a file that
// is there could not be read.
std::optional<QByteArray> read(const QString& path, QString* error = nullptr);

// Where a queued change that failed with no one to answer is told (the shell shows it to the user).
// Called on the UI thread.
void setFailureReporter(std::function<void(const QString& path, const QString& error)> reporter);

// Writes data to path, creating missing parent folders. On failure returns false, leaves any
// existing file as it was and, when error is given, puts a reason there. A link is written through:
// the file it names is replaced, and the link stays. The permissions of an existing file are kept.
bool write(const QString& path, const QByteArray& data, QString* error = nullptr);

// Writes data to path only when nothing stands there, in one step, as write does: a file that another
// thread or program put there meanwhile, however late, is never replaced. True when a file is there
// afterwards (created says whether it is this one); false with the reason when none could be made.
// On a volume without hard links the file is created exclusively and written in place.
bool createIfMissing(const QString& path, const QByteArray& data, QString* error = nullptr,
                     bool* created = nullptr);

// The same for a JSON value, as compact text (indent -1) unless told otherwise.
bool writeJson(const QString& path, const Json& value, QString* error = nullptr, int indent = -1);

// The lock file of a state file: "<target name>..tolvanex.lock" beside it, there only while held.
QString lockPathOf(const QString& path);

// Whether a file name is one of the writer's own files beside a target: a temporary file (below) or a
// lock file. Never user state.
bool isWriterFile(const QString& fileName);

// Whether a file name has the shape of this writer's temporary files,
// "<target name>..tolvanex-XXXXXX.tmp" (six ASCII letters or digits). Only the writer makes such names
// (a typed set name cannot hold ".."); one found beside a target is left over from a write that was
// cut short, is removed by the next write of that target and is never user state.
bool isTemporaryName(const QString& fileName);

// Clears what writers that died left in folder: the temporary files and lock files of every target
// there but except (whose lock the caller holds). Each target's own lock is taken first, without
// waiting: a target whose lock a running writer holds keeps its files.
void clearDeadWriters(const QString& folder, const QString& except);

// Keeps a state file that cannot be read out of the way of the next write: renames it to a free name
// beside itself ("<name>.unreadable", then ".unreadable-2", ...) and gives that path. When it cannot
// be moved, the failure says why and the file is as it was.
Result<QString> keepAside(const QString& path);

} // namespace tolvanex::statefile
