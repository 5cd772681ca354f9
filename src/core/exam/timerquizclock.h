#pragma once

// The quiz page's clock: the local time, a one-second periodic countdown and the one-shot break timer,
// at most one of each, both stopped when the clock goes with its page.

#include "core/exam/quizclock.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace tolvanex {

class TimerQuizClock : public QObject, public QuizClock {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TimerQuizClock)
public:
    // onTick runs every second while the countdown runs; onBreakOver once when a break's time is up.
    TimerQuizClock(std::function<void()> onTick, std::function<void()> onBreakOver,
                   QObject* parent = nullptr);

    QDateTime now() const override { return QDateTime::currentDateTime(); }
    void startCountdown() override { _countdown.start(); }
    void stopCountdown() override { _countdown.stop(); }
    void startBreak(int ms) override { _break.start(ms); }
    void stopBreak() override { _break.stop(); }

private:
    QTimer _countdown;
    QTimer _break;
};

} // namespace tolvanex
