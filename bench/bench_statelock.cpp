// The UI thread's wait on a state file's lock path, for whatever stands there: nothing, an empty or
// garbage file, a folder, a link that names nothing, a file that may not be opened, the file of a
// program that died holding it, and the live lock of another process. Each round makes the thing
// afresh and times one change of the store made on the UI thread (statefile::submit, which only queues
// it on the store's writer); the answer is awaited outside the timing.
// - "longest_ms": the longest the UI thread waited in one change; "mean_ms" the mean.
// Pin it to one core for stable figures: taskset -c 2 build/dev/bench/bench_statelock

#include "core/storage/statefile.h"
#include "core/storage/statelock.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tolvanex;

namespace {

const char* const kKinds[] = {"none",
                              "empty file",
                              "garbage",
                              "folder",
                              "dangling link",
                              "unreadable file",
                              "dead program's lock",
                              "live lock of another process"};

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// Another process that holds the lock until told to let go; the pipes are its barrier, no sleep.
struct Holder {
    pid_t pid = -1;
    int release = -1;
    explicit Holder(const QString& lock) {
        int ready[2], go[2];
        if (::pipe(ready) != 0 || ::pipe(go) != 0)
            return;
        const QByteArray name = QFile::encodeName(lock);
        pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(name.constData(), O_RDWR | O_CREAT, 0644);
            ::flock(fd, LOCK_EX);
            char c = 1;
            (void)!::write(ready[1], &c, 1);
            (void)!::read(go[0], &c, 1);
            ::_exit(0);
        }
        char c;
        (void)!::read(ready[0], &c, 1);
        ::close(ready[0]);
        ::close(ready[1]);
        ::close(go[0]);
        release = go[1];
    }
    ~Holder() {
        if (pid <= 0)
            return;
        char c = 1;
        (void)!::write(release, &c, 1);
        ::close(release);
        ::waitpid(pid, nullptr, 0);
    }
};

void BM_UiWaitOnLockPath(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "bench_statelock";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    const int kind = static_cast<int>(state.range(0));
    state.SetLabel(kKinds[kind]);
    double longest = 0, total = 0;
    int rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = dir.filePath("store.json");
        const QString lock = statefile::lockPathOf(path);
        switch (kind) {
        case 1:
            put(lock, {});
            break;
        case 2:
            put(lock, QByteArray("\x01\xff not a lock"));
            break;
        case 3:
            QDir().mkpath(lock + "/inside");
            break;
        case 4:
            QFile::link(lock + ".nowhere", lock);
            break;
        case 5:
            put(lock, "x");
            QFile::setPermissions(lock, QFileDevice::Permissions());
            break;
        case 6:
            put(lock, "4194303\ntolvanex\nhost\n");
            break;
        default:
            break;
        }
        std::unique_ptr<Holder> holder;
        if (kind == 7)
            holder = std::make_unique<Holder>(lock);
        QObject context;
        bool answered = false;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        std::optional<statefile::Updated> u;
        statefile::submit(
            path,
            [](const std::optional<QByteArray>& current, QString*) -> std::optional<QByteArray> {
                return current.value_or(QByteArray()) + "x";
            },
            &context,
            [&answered, &u](const statefile::Updated& done) {
                answered = true;
                u = done;
            });
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        longest = std::max(longest, ms);
        total += ms;
        ++rounds;
        holder.reset();
        while (!answered)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (!u->ok())
            state.SkipWithError(qPrintable(u->error));
        state.ResumeTiming();
    }
    state.counters["longest_ms"] = longest;
    state.counters["mean_ms"] = rounds ? total / rounds : 0;
}

} // namespace

BENCHMARK(BM_UiWaitOnLockPath)->DenseRange(0, 7)->Iterations(50)->Unit(benchmark::kMillisecond);
