#pragma once

// What the load benchmarks measure besides time: the resident set and this thread's CPU time.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace tolvanex::bench {

// The resident set of this process, in bytes.
inline double residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() < 2 ? 0 : fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE));
}

// CPU time of this thread: on a shared core the wall clock also counts other programs' turns.
inline double threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// The page faults this process has taken so far (on a virtual machine a fresh 4 KB page costs about
// 13 µs: a load that copies its file into fresh memory spends much of its time here).
inline long pageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// Splits this thread's CPU time into steps: each lap adds the time since the last one to its step.
class StepClock {
public:
    void lap(double& into) {
        const double now = threadCpuNs();
        into += now - _at;
        _at = now;
    }
    // The next step starts now (the time since the last lap counts for none).
    void restart() { _at = threadCpuNs(); }

private:
    double _at = threadCpuNs();
};

} // namespace tolvanex::bench
