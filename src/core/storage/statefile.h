#pragma once

// The one way user state reaches the disk: favourites, settings, sets, exam progress, bookmarks and
// download records. A write goes to a temporary file beside the target and is renamed over it, so a
// crash leaves the old file or the new one, never a torn one. Writes to one path are serialised.

#include "core/json/jsonutil.h"

#include <QByteArray>
#include <QString>

namespace tolvanex::statefile {

// Writes data to path, creating missing parent folders. On failure returns false, leaves any
// existing file as it was and, when error is given, puts a reason there.
bool write(const QString& path, const QByteArray& data, QString* error = nullptr);

// The same for a JSON value, as compact text (indent -1) unless told otherwise.
bool writeJson(const QString& path, const Json& value, QString* error = nullptr, int indent = -1);

} // namespace tolvanex::statefile
