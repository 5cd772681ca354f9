#pragma once

// The one way user state reaches the disk: favourites, settings, sets, exam progress, bookmarks and
// download records. A write goes to a temporary file of its own beside the target, which is put on the
// disk and then renamed over the target, so a crash leaves the old file or the new one, never a torn
// one. Writes to one path are serialised.

#include "core/base/result.h"
#include "core/json/jsonutil.h"

#include <QByteArray>
#include <QString>

namespace tolvanex::statefile {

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

// Whether a file name has the shape of this writer's temporary files,
// "<target name>..tolvanex-XXXXXX.tmp" (six ASCII letters or digits). Only the writer makes such names
// (a typed set name cannot hold ".."); one found beside a target is left over from a write that was
// cut short, is removed by the next write of that target and is never user state.
bool isTemporaryName(const QString& fileName);

// Keeps a state file that cannot be read out of the way of the next write: renames it to a free name
// beside itself ("<name>.unreadable", then ".unreadable-2", ...) and gives that path. When it cannot
// be moved, the failure says why and the file is as it was.
Result<QString> keepAside(const QString& path);

} // namespace tolvanex::statefile
