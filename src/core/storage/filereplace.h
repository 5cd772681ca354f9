#pragma once

// The two steps of replacing a file whole, shared by the state files and the downloads: the new
// content is put on the disk, then renamed over the old in one step, and the folder's own entry is put
// on the disk after it.

#include <QByteArrayView>
#include <QString>
#include <functional>

class QFile;

namespace tolvanex {

// Replaces target by source in one step: rename(2) on POSIX, MoveFileEx with REPLACE_EXISTING on
// Windows. A failure leaves the target as it was. After the rename the folder is synced (on Windows the
// move is written through), so that after a power cut the folder names the new file, not the old one.
bool replaceFileAtomically(const QString& source, const QString& target, QString* error);

// Puts source at target in one step unless something stands at target already (a hard link made
// where nothing is): a file another writer put there, however late, is never replaced. Source stays.
// The folder is synced after the link, as after a replace.
enum class Placed { Yes, TargetExists, Failed };
Placed placeFileIfAbsent(const QString& source, const QString& target, QString* error);

// Flushes an open file and asks the system to put it on the disk itself. On failure, *error (when
// given) says why, in the words of systemErrorText.
bool syncToDisk(QFile& file, QString* error = nullptr);

// Benchmarks only: called before every syncToDisk, on the thread that syncs (a disk whose sync is
// slow). Set while no write runs.
void setSyncSeam(std::function<void()> seam);

// Writes all of data to an open file that holds nothing buffered (opened Unbuffered, or only ever
// written through this). A short write is followed by another, so a failure always carries the
// system's reason: false with that reason in *error.
bool writeWhole(QFile& file, QByteArrayView data, QString* error);

// The system's text for an error number, except that a full disk or an exhausted quota reads "There
// is not enough space on the disk" on every system.
QString systemErrorText(int errorNumber);
inline const QString kDiskFullText = QStringLiteral("There is not enough space on the disk");

} // namespace tolvanex
