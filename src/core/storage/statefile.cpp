#include "core/storage/statefile.h"

#include "core/storage/filereplace.h"
#include "core/storage/statelock.h"
#include "core/storage/storewriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>

namespace tolvanex::statefile {

namespace {

// "<target name>" + kMark + six letters or digits + kEnding. The ".." keeps the shape apart from any
// name a user can give a set, and the random part apart from other writes.
const QString kMark = QStringLiteral("..tolvanex-");
const QString kEnding = QStringLiteral(".tmp");
const QString kLockEnding = QStringLiteral("..tolvanex.lock");
constexpr qsizetype kRandomLength = 6;
constexpr int kNameAttempts = 32;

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

bool isAsciiLetterOrDigit(QChar c) {
    return c.unicode() < 128 && c.isLetterOrNumber();
}

QString temporaryName(const QString& targetName) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString random(kRandomLength, Qt::Uninitialized);
    for (QChar& c : random)
        c = QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))]);
    return targetName + kMark + random + kEnding;
}

// What a write of this target that was cut short left beside it. Writes of one path hold its lock, in
// this program and in others, so none of these belongs to a write still running anywhere.
void removeLeftovers(const QFileInfo& target) {
    const QString name = target.fileName();
    QDir folder = target.absoluteDir();
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.size() == name.size() + kMark.size() + kRandomLength + kEnding.size() &&
            entry.startsWith(name) && isTemporaryName(entry))
            folder.remove(entry);
    }
}

// The file a write of path replaces: the one a link names, else path itself.
QString fileToReplace(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    return info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
}

} // namespace

bool isTemporaryName(const QString& fileName) {
    const qsizetype stem = fileName.size() - kMark.size() - kRandomLength - kEnding.size();
    if (stem < 1 || !fileName.endsWith(kEnding) || QStringView(fileName).mid(stem, kMark.size()) != kMark)
        return false;
    const QStringView random = QStringView(fileName).mid(stem + kMark.size(), kRandomLength);
    return std::all_of(random.begin(), random.end(), isAsciiLetterOrDigit);
}

namespace {

// The new content on the disk in a temporary file of the writer's own beside target (so that the
// rename or link stays on one volume), or nothing with the reason. Called with the target's lock held.
std::optional<QString> writeTemporaryBeside(const QFileInfo& target, const QByteArray& data, QString* error) {
    removeLeftovers(target);
    // Unbuffered, so that everything written goes through writeWhole, which names the reason of a
    // short write (a full disk, a file-size limit).
    QFile temp;
    bool opened = false;
    for (int attempt = 0; attempt < kNameAttempts && !opened; ++attempt) {
        temp.setFileName(target.absolutePath() + QLatin1Char('/') + temporaryName(target.fileName()));
        opened = temp.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered);
        if (!opened && !QFileInfo::exists(temp.fileName()))
            break; // not a name taken by chance: the folder refuses the file
    }
    if (!opened) {
        fail(error, temp.errorString());
        return std::nullopt;
    }
    const auto discard = [&](const QString& reason) -> std::optional<QString> {
        temp.close();
        temp.remove();
        fail(error, reason);
        return std::nullopt;
    };
    if (target.exists())
        temp.setPermissions(target.permissions());
    QString reason;
    // On the disk before it is put in place: after a power cut the old file or the whole new one is there.
    if (!writeWhole(temp, data, &reason) || !syncToDisk(temp, &reason))
        return discard(QStringLiteral("Cannot write %1: %2").arg(temp.fileName(), reason));
    temp.close();
    return temp.fileName();
}

bool makeFolderOf(const QString& path, QString* error) {
    const QString folder = QFileInfo(path).absolutePath();
    return QDir().mkpath(folder) || fail(error, QStringLiteral("Cannot create the folder %1").arg(folder));
}

} // namespace

namespace {

// The one place a state file is replaced: the target's lock already held.
bool replaceHeld(const QString& path, const QByteArray& data, QString* error) {
    if (!makeFolderOf(path, error))
        return false;
    const QFileInfo target(fileToReplace(path));
    if (target.exists() && !target.isWritable())
        return fail(error, QStringLiteral("Existing file %1 is not writable").arg(target.filePath()));
    const std::optional<QString> temp = writeTemporaryBeside(target, data, error);
    if (!temp)
        return false;
    QString reason;
    if (!replaceFileAtomically(*temp, target.filePath(), &reason)) {
        QFile::remove(*temp);
        return fail(error, reason);
    }
    return true;
}

std::function<void(const QString&, const QString&)>& failureReporter() {
    static std::function<void(const QString&, const QString&)> reporter;
    return reporter;
}

// The change with the lock waited for as long as wait.
Updated updateWaiting(const QString& path, const Edit& edit, std::chrono::milliseconds wait) {
    Updated u;
    const auto threads = lockFor(path);
    std::unique_lock guard(*threads, std::defer_lock);
    const StateLock lock(lockPathOf(path), wait);
    if (!lock.isLocked()) {
        u.outcome = lock.outcome() == StateLock::Outcome::Busy ? Updated::Outcome::Deferred
                                                               : Updated::Outcome::Failed;
        u.error = lock.error();
        return u;
    }
    guard.lock();
    StateLock::runHeldHook(lockPathOf(path));
    QString readError;
    const std::optional<QByteArray> current = read(path, &readError);
    if (!current && !readError.isEmpty()) {
        u.error = readError;
        return u;
    }
    QString refusal;
    std::optional<QByteArray> next = edit(current, &refusal);
    if (!next) {
        u.outcome = refusal.isEmpty() ? Updated::Outcome::Unchanged : Updated::Outcome::Refused;
        u.error = refusal;
        u.content = current;
        return u;
    }
    if (current && *current == *next) {
        u.outcome = Updated::Outcome::Unchanged;
        u.content = current;
        return u;
    }
    if (!replaceHeld(path, *next, &u.error))
        return u;
    u.outcome = Updated::Outcome::Written;
    u.content = std::move(next);
    return u;
}

} // namespace

namespace {

// The answer of a queued change, on the application's thread.
void answer(const QString& path, const Updated& done, const QPointer<QObject>& answerTo, bool hasContext,
            const Later& later) {
    const Updated told =
        done.outcome == Updated::Outcome::Deferred ? Updated{Updated::Outcome::Failed, {}, done.error} : done;
    if (hasContext) {
        if (later)
            answerWhileThere(answerTo, [later, told] { later(told); });
        return;
    }
    if (told.ok() || told.outcome == Updated::Outcome::Refused)
        return;
    answerWhileThere(QCoreApplication::instance(), [path, told] {
        if (failureReporter())
            failureReporter()(path, told.error);
    });
}

} // namespace

void submit(const QString& path, Edit edit, QObject* context, Later later) {
    QPointer<QObject> answerTo(context);
    const bool hasContext = context != nullptr;
    queueOnStoreWriter(lockPathOf(path),
                       [path, edit = std::move(edit), answerTo, hasContext, later = std::move(later)] {
                           answer(path, updateWaiting(path, edit, kWorkerWait), answerTo, hasContext, later);
                       });
}

Updated update(const QString& path, const Edit& edit) {
    // On the UI thread a change queued for this store before must land first: this one then queues.
    const bool ui = onUiThread();
    Updated u = ui && storeWriterBusy(lockPathOf(path)) ? Updated{Updated::Outcome::Deferred, {}, {}}
                                                        : updateWaiting(path, edit, waitForThisThread());
    if (u.outcome != Updated::Outcome::Deferred)
        return u;
    if (!ui)
        return Updated{Updated::Outcome::Failed, {}, u.error};
    // The UI thread does not wait: the store's writer does, and a failure is told to the reporter.
    submit(path, edit);
    return u;
}

std::optional<QByteArray> read(const QString& path, QString* error) {
    QFile file(path);
    if (!file.exists() || QFileInfo(path).isDir())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    return file.readAll();
}

void setFailureReporter(std::function<void(const QString& path, const QString& error)> reporter) {
    failureReporter() = std::move(reporter);
}

QString lockPathOf(const QString& path) {
    return fileToReplace(path) + kLockEnding;
}

bool isWriterFile(const QString& fileName) {
    return isTemporaryName(fileName) ||
           (fileName.endsWith(kLockEnding) && fileName.size() > kLockEnding.size());
}

bool write(const QString& path, const QByteArray& data, QString* error) {
    const Updated u = update(path, [data](const std::optional<QByteArray>&, QString*) { return data; });
    if (u.outcome == Updated::Outcome::Deferred)
        return true; // written by a worker; a failure there is told to the reporter
    return u.ok() || fail(error, u.error);
}

bool createIfMissing(const QString& path, const QByteArray& data, QString* error, bool* created) {
    if (created)
        *created = false;
    const StateLock held(lockPathOf(path), waitForThisThread());
    if (!held.isLocked())
        return fail(error, held.error());
    const auto lock = lockFor(path);
    std::lock_guard guard(*lock);
    if (!makeFolderOf(path, error))
        return false;
    const QFileInfo target(QFileInfo(path).absoluteFilePath());
    if (target.exists() || target.isSymLink())
        return true;
    const std::optional<QString> temp = writeTemporaryBeside(target, data, error);
    if (!temp)
        return false;
    QString reason;
    const Placed placed = placeFileIfAbsent(*temp, target.filePath(), &reason);
    QFile::remove(*temp);
    if (placed == Placed::TargetExists)
        return true;
    if (placed == Placed::Yes) {
        if (created)
            *created = true;
        return true;
    }
    // No hard links here: the file is made only where none is, and written in place.
    QFile file(target.filePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return QFileInfo::exists(target.filePath()) || QFileInfo(target.filePath()).isSymLink() ||
               fail(error, reason);
    QString why;
    if (!writeWhole(file, data, &why) || !syncToDisk(file, &why)) {
        file.close();
        file.remove();
        return fail(error, why);
    }
    if (created)
        *created = true;
    return true;
}

bool writeJson(const QString& path, const Json& value, QString* error, int indent) {
    return write(path, json::dump(value, indent), error);
}

void clearDeadWriters(const QString& folder, const QString& except) {
    const QDir dir(folder);
    const QString skip = QFileInfo(except).fileName();
    QSet<QString> targets;
    for (const QString& entry :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QString target;
        if (isTemporaryName(entry))
            target = entry.left(entry.size() - kMark.size() - kRandomLength - kEnding.size());
        else if (entry.endsWith(kLockEnding) && entry.size() > kLockEnding.size())
            target = entry.left(entry.size() - kLockEnding.size());
        if (!target.isEmpty() && target != skip)
            targets.insert(target);
    }
    for (const QString& target : targets) {
        const QString path = dir.filePath(target);
        // Let go at the end of the turn, the lock file goes with it.
        const StateLock lock(lockPathOf(path), std::chrono::milliseconds(0), true);
        if (lock.isLocked())
            removeLeftovers(QFileInfo(path));
    }
}

Result<QString> keepAside(const QString& path) {
    const auto lock = lockFor(path);
    std::lock_guard guard(*lock);
    QString aside = path + QStringLiteral(".unreadable");
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".unreadable-%1").arg(n);
    if (QFileInfo(path).isDir()) {
        if (!QDir().rename(path, aside))
            return Failure{QStringLiteral("Cannot move the folder %1 aside").arg(path)};
        return aside;
    }
    QFile file(path);
    if (!file.rename(aside))
        return Failure{file.errorString()};
    return aside;
}

} // namespace tolvanex::statefile
