#pragma once

// The lock that makes one change of a store at a time: the threads of this program queue on a mutex of
// the lock's path, other programs on the same documents folder on a lock file at that path, locked by
// the system (flock on POSIX, LockFileEx on Windows), so a lock dies with the program that held it.
// Whatever else stands at the path (an empty or garbage file, a folder, a link, a file we may not open,
// the file of a program that died) is not a running program's lock: it is taken over or moved aside.
//
// The UI thread never waits for a lock longer than kUiWait: a change that meets a held lock there goes
// to a worker (statefile::update), which waits up to kWorkerWait.

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

namespace tolvanex::statefile {

inline constexpr std::chrono::milliseconds kUiWait{4};
inline constexpr std::chrono::milliseconds kWorkerWait{5000};

// Whether the calling thread is the application's UI thread.
bool onUiThread();

// The wait the calling thread may spend on a lock: kUiWait on the UI thread, else kWorkerWait.
std::chrono::milliseconds waitForThisThread();

class StateLock {
public:
    enum class Outcome { Held, Busy, Failed };

    StateLock(const QString& lockPath, std::chrono::milliseconds wait);
    // quiet: the tests' hooks are not called (a look at a lock nobody waits for).
    StateLock(const QString& lockPath, std::chrono::milliseconds wait, bool quiet);
    ~StateLock();
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;

    bool isLocked() const { return _outcome == Outcome::Held; }
    Outcome outcome() const { return _outcome; }
    QString error() const { return _error; }

    // Tests only: called when another program (or thread) holds the lock, before this one waits; and
    // with a lock held, before its holder's work (the race point of two writers).
    static void setContendedHook(std::function<void(const QString& lockPath)> hook);
    static void setHeldHook(std::function<void(const QString& lockPath)> hook);
    static void runHeldHook(const QString& lockPath);

private:
    struct Held;
    std::unique_ptr<Held> _held;
    bool _quiet = false;
    Outcome _outcome = Outcome::Failed;
    QString _error;
};

} // namespace tolvanex::statefile
