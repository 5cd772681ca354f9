#pragma once

// The two steps of replacing a file whole, shared by the state files and the downloads: the new
// content is put on the disk, then renamed over the old in one step.

#include <QString>

class QFile;

namespace tolvanex {

// Replaces target by source in one step: rename(2) on POSIX, MoveFileEx with REPLACE_EXISTING on
// Windows. A failure leaves the target as it was.
bool replaceFileAtomically(const QString& source, const QString& target, QString* error);

// Puts source at target in one step unless something stands at target already (a hard link made
// where nothing is): a file another writer put there, however late, is never replaced. Source stays.
enum class Placed { Yes, TargetExists, Failed };
Placed placeFileIfAbsent(const QString& source, const QString& target, QString* error);

// Flushes an open file and asks the system to put it on the disk itself.
bool syncToDisk(QFile& file);

} // namespace tolvanex
