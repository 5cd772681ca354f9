/*
 * Guards a path in two layers: a timed mutex for the threads of this program, then an
 * operating-system lock on a file against other programs. The constructor takes the mutex, then
 * repeats single attempts at the file until one is held, fails for good or runs out of time, and
 * the destructor undoes a held lock in reverse order. A caller must look at the outcome, because a
 * lock that was not got leaves an object that holds nothing.
 */
#include "core/storage/statelock.h"

#include "core/storage/filereplace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <mutex>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tolvanex::statefile {

namespace {

// Entries stay in the table for the life of the program, so two callers with one path share one
// mutex. The slot is a reference into the hash, which another insert may move, so it is used and
// copied out under tableLock.
std::shared_ptr<std::timed_mutex> threadLockFor(const QString& path) {
    static std::mutex tableLock;
    static QHash<QString, std::shared_ptr<std::timed_mutex>> locks;
    std::lock_guard guard(tableLock);
    auto& slot = locks[QFileInfo(path).absoluteFilePath()];
    if (!slot)
        slot = std::make_shared<std::timed_mutex>();
    return slot;
}

struct Hooks {
    std::mutex lock;
    std::function<void(const QString&)> contended;
    std::function<void(const QString&)> held;
};

Hooks& hooks() {
    static Hooks h;
    return h;
}

void runHook(std::function<void(const QString&)> Hooks::*which, const QString& path) {
    std::function<void(const QString&)> hook;
    {
        // The hook is copied under the lock and called after it, so a hook may itself set hooks,
        // or take long, without blocking on this mutex.
        std::lock_guard guard(hooks().lock);
        hook = hooks().*which;
    }
    if (hook)
        hook(path);
}

// Whether anything at all stands at path, a dangling link too.
bool somethingAt(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Moves whatever stands at path to a free name beside it, so a lock file can be made there.
bool moveAside(const QString& path, QString* error) {
    QString aside = path + QStringLiteral(".unreadable");
    for (int n = 2; somethingAt(aside); ++n)
        aside = path + QStringLiteral(".unreadable-%1").arg(n);
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(aside);
    // A rename that failed because nothing stands there any more counts as done: the holder may
    // have removed its own file since the open, and the caller just tries again.
    if (std::rename(from.constData(), to.constData()) == 0 || !somethingAt(path))
        return true;
    *error = QStringLiteral("Cannot move %1 aside: %2").arg(path, systemErrorText(errno));
    return false;
}

enum class Try { Held, Busy, Again, Failed };

} // namespace

struct StateLock::Held {
    std::shared_ptr<std::timed_mutex> mutex; // the table's entry for the path, alive while held
    std::unique_lock<std::timed_mutex> threads;
    QString path;
#ifdef Q_OS_WIN
    HANDLE handle = INVALID_HANDLE_VALUE;
#else
    int fd = -1;
#endif

    // One attempt at the lock file.
    Try tryFile(QString* error) {
#ifdef Q_OS_WIN
        const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
        handle = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD code = ::GetLastError();
            if (code == ERROR_SHARING_VIOLATION)
                return Try::Busy;
            return moveAside(path, error) ? Try::Again : Try::Failed;
        }
        BY_HANDLE_FILE_INFORMATION info{};
        if (!::GetFileInformationByHandle(handle, &info) ||
            (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
            ::CloseHandle(handle);
            handle = INVALID_HANDLE_VALUE;
            return moveAside(path, error) ? Try::Again : Try::Failed;
        }
        // The zeroed OVERLAPPED and the length of 1 name byte 0, which can be locked in an empty
        // file too; release must name the same range.
        OVERLAPPED at{};
        if (::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
            return Try::Held;
        ::CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
        return Try::Busy;
#else
        const QByteArray name = QFile::encodeName(path);
        // Never follows a link and never blocks on a pipe: what is not a plain file of ours is moved.
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) {
            const int why = errno;
            // These reasons lie in the folder or the volume, so moving the entry at path aside
            // would not help. A link refused by O_NOFOLLOW or a folder in the way goes on to
            // moveAside.
            if (why == ENOENT || why == ENOTDIR || why == EROFS || why == ENOSPC || why == EDQUOT) {
                *error = QStringLiteral("Cannot make the lock %1: %2").arg(path, systemErrorText(why));
                return Try::Failed;
            }
            return moveAside(path, error) ? Try::Again : Try::Failed;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            release();
            return moveAside(path, error) ? Try::Again : Try::Failed;
        }
        // The flock goes with this open descriptor, so the close in release gives it up. errno is
        // saved before that because close may change it.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int why = errno;
            release();
            if (why == EWOULDBLOCK || why == EINTR)
                return Try::Busy;
            *error = QStringLiteral("Cannot lock %1: %2").arg(path, systemErrorText(why));
            return Try::Failed;
        }
        // The holder before us removes its file as it lets go: the file we locked must still be the
        // one at the path, else another program has made a new one meanwhile.
        struct stat there {};
        // Say we open inode 7 while its holder unlinks it and lets go, and another program makes
        // inode 8 at the path. Our flock on 7 succeeds but shuts nobody out, since newcomers open
        // 8; 8 differs from 7, so the answer is Again. The device is compared too, as inode
        // numbers are unique only within one file system.
        if (::lstat(name.constData(), &there) != 0 || there.st_ino != opened.st_ino ||
            there.st_dev != opened.st_dev) {
            release();
            return Try::Again;
        }
        return Try::Held;
#endif
    }

    void release() {
#ifdef Q_OS_WIN
        if (handle != INVALID_HANDLE_VALUE) {
            OVERLAPPED at{};
            ::UnlockFileEx(handle, 0, 1, 0, &at);
            ::CloseHandle(handle);
            handle = INVALID_HANDLE_VALUE;
        }
#else
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
#endif
    }

    void unlock() {
#ifndef Q_OS_WIN
        // Closing first would let another program lock this file before the unlink, which would
        // then take the name from under its lock.
        if (fd >= 0)
            ::unlink(QFile::encodeName(path).constData()); // still ours: removed before it is let go
#endif
        release();
    }
};

bool onUiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

std::chrono::milliseconds waitForThisThread() {
    return onUiThread() ? kUiWait : kWorkerWait;
}

StateLock::StateLock(const QString& lockPath, std::chrono::milliseconds wait)
    : StateLock(lockPath, wait, false) {}

StateLock::StateLock(const QString& lockPath, std::chrono::milliseconds wait, bool quiet)
    : _held(std::make_unique<Held>())
    , _quiet(quiet) {
    // One deadline serves both layers: with a wait of 100 ms, a mutex got after 80 ms leaves 20 ms
    // for the file.
    const auto until = std::chrono::steady_clock::now() + wait;
    _held->path = QFileInfo(lockPath).absoluteFilePath();
    _held->mutex = threadLockFor(_held->path);
    _held->threads = std::unique_lock<std::timed_mutex>(*_held->mutex, std::defer_lock);
    if (!_held->threads.try_lock()) {
        if (!_quiet)
            runHook(&Hooks::contended, _held->path);
        if (!_held->threads.try_lock_until(until)) {
            _outcome = Outcome::Busy;
            _error =
                QStringLiteral("%1 is being changed by another page").arg(QFileInfo(lockPath).fileName());
            return;
        }
    }
    QDir().mkpath(QFileInfo(_held->path).path());
    // Each thing moved aside is one attempt; a bound keeps a folder that refuses every name from
    // turning this into a loop.
    constexpr int kAttempts = 16;
    bool toldContended = false;
    for (int attempt = 0; attempt < kAttempts;) {
        switch (_held->tryFile(&_error)) {
        case Try::Held:
            _outcome = Outcome::Held;
            _error.clear();
            return;
        case Try::Failed:
            _held->threads.unlock();
            _outcome = Outcome::Failed;
            return;
        // Only Again uses up an attempt; Busy is bounded by the deadline instead, so a long wait
        // is not cut off after 16 tries.
        case Try::Again:
            ++attempt;
            continue;
        case Try::Busy:
            break;
        }
        if (!toldContended) {
            toldContended = true;
            if (!_quiet)
                runHook(&Hooks::contended, _held->path);
            continue; // tried once more at once: the holder may have let go meanwhile
        }
        // Reached from the second Busy on, so even a wait of 0 makes two attempts at the file
        // before it gives up.
        if (std::chrono::steady_clock::now() >= until) {
            _held->threads.unlock();
            _outcome = Outcome::Busy;
            _error =
                QStringLiteral("%1 is being changed by another program").arg(QFileInfo(lockPath).fileName());
            return;
        }
        QThread::usleep(500);
    }
    _held->threads.unlock();
    _outcome = Outcome::Failed;
    if (_error.isEmpty())
        _error = QStringLiteral("Cannot make the lock %1").arg(lockPath);
}

StateLock::~StateLock() {
    if (_outcome != Outcome::Held)
        return;
    // The file goes before the mutex: a thread of this program woken by the mutex would otherwise
    // find the file still locked and have to poll for it.
    _held->unlock();
    _held->threads.unlock();
}

void StateLock::setContendedHook(std::function<void(const QString& lockPath)> hook) {
    std::lock_guard guard(hooks().lock);
    hooks().contended = std::move(hook);
}

void StateLock::setHeldHook(std::function<void(const QString& lockPath)> hook) {
    std::lock_guard guard(hooks().lock);
    hooks().held = std::move(hook);
}

void StateLock::runHeldHook(const QString& lockPath) {
    runHook(&Hooks::held, QFileInfo(lockPath).absoluteFilePath());
}

} // namespace tolvanex::statefile
