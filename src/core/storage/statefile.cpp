#include "core/storage/statefile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <algorithm>
#include <memory>
#include <mutex>

namespace tolvanex::statefile {

namespace {

std::shared_ptr<std::mutex> lockFor(const QString& path) {
    static std::mutex tableLock;
    static QHash<QString, std::shared_ptr<std::mutex>> locks;
    const QString key = QFileInfo(path).absoluteFilePath();
    std::lock_guard guard(tableLock);
    auto& slot = locks[key];
    if (!slot)
        slot = std::make_shared<std::mutex>();
    return slot;
}

bool fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
}

// The temporary files ("<name>.XXXXXX") that a writer killed mid-write leaves beside the target.
void removeLeftovers(const QString& path) {
    const QFileInfo target(path);
    const QString prefix = target.fileName() + QLatin1Char('.');
    QDir folder = target.absoluteDir();
    for (const QString& name :
         folder.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden)) {
        const QStringView suffix = QStringView(name).mid(prefix.size());
        if (std::all_of(suffix.begin(), suffix.end(),
                        [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; }))
            folder.remove(name);
    }
}

} // namespace

bool write(const QString& path, const QByteArray& data, QString* error) {
    const auto lock = lockFor(path);
    std::lock_guard guard(*lock);

    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(error, QStringLiteral("Cannot create the folder %1").arg(folder));

    removeLeftovers(path); // writes of this path are serialised: none of them is ours
    QSaveFile file(path);
    // Unbuffered, so a short write (disk full, file-size limit) shows in write()'s count: a buffered
    // QSaveFile in Qt 6.4 commits the truncated file and reports success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(error, file.errorString());
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(error, reason);
    }
    if (!file.commit())
        return fail(error, file.errorString());
    return true;
}

bool writeJson(const QString& path, const Json& value, QString* error, int indent) {
    return write(path, json::dump(value, indent), error);
}

} // namespace tolvanex::statefile
