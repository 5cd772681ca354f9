#pragma once

// The longest gap of the UI thread: a 1 ms timer's ticks, and the UI thread's own processor time and
// page faults between them. Linux only, as the benchmarks are.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <sys/resource.h>

namespace tolvanex::bench {

// The UI thread's own processor time so far, in ns.
inline qint64 uiThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The page faults the UI thread has taken so far (on a virtual machine a fresh 4 KB page costs about
// 13 µs, so a turn that touches new memory spends much of its time here).
inline long uiThreadFaults() {
    rusage r{};
    getrusage(RUSAGE_THREAD, &r);
    return r.ru_minflt + r.ru_majflt;
}

// The longest wait between two ticks of a 1 ms timer on the UI thread: how late the UI thread would have
// drawn a frame at worst. On a shared core part of a wait may be other threads' turn (a load on a worker,
// the web engine's processes), so the most processor time the UI thread spent between two ticks is
// given too: that part is the UI thread's own work.
class GapProbe : public QObject {
public:
    GapProbe() {
        _clock.start();
        _lastCpu = uiThreadCpuNs();
        _lastFaults = uiThreadFaults();
        _timer.setTimerType(Qt::PreciseTimer);
        connect(&_timer, &QTimer::timeout, this, [this] {
            const qint64 now = _clock.nsecsElapsed();
            const qint64 cpu = uiThreadCpuNs();
            const long faults = uiThreadFaults();
            if (now - _last > _longest) {
                _longest = now - _last;
                _longestCpu = cpu - _lastCpu;
                _longestFaults = faults - _lastFaults;
            }
            _longestBusy = std::max(_longestBusy, cpu - _lastCpu);
            _last = now;
            _lastCpu = cpu;
            _lastFaults = faults;
        });
        _timer.start(1);
    }
    double longestMs() const { return double(_longest) / 1e6; }
    double longestBusyMs() const { return double(_longestBusy) / 1e6; }
    // The UI thread's own processor time in the longest gap (the rest of it other threads' turns).
    double longestGapCpuMs() const { return double(_longestCpu) / 1e6; }
    // The page faults the UI thread took in the longest gap.
    double longestGapFaults() const { return double(_longestFaults); }

private:
    QElapsedTimer _clock;
    QTimer _timer;
    qint64 _last = 0;
    qint64 _longest = 0;
    qint64 _lastCpu = 0;
    qint64 _longestBusy = 0;
    qint64 _longestCpu = 0;
    long _lastFaults = 0;
    long _longestFaults = 0;
};

} // namespace tolvanex::bench
