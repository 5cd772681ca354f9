#pragma once

// What the quiz engine needs of the world, handed in so that tests can drive it by hand: a random
// source for the draws and shuffles, and a clock that tells the local time and runs the countdown and
// the marathon break. The page's clock uses QTimers; a test's clock only records what runs and calls
// QuizEngine::countdownTick() and QuizEngine::breakTimeUp() itself.

#include <QDateTime>
#include <QRandomGenerator>
#include <vector>

namespace tolvanex {

class QuizRandom {
public:
    virtual ~QuizRandom() = default;
    // Uniform in [0, n); n >= 1.
    virtual int bounded(int n) = 0;

    // A uniform random permutation (Fisher-Yates).
    template <typename T> void shuffle(std::vector<T>& items) {
        for (int i = static_cast<int>(items.size()) - 1; i > 0; --i)
            std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(bounded(i + 1))]);
    }
};

class SystemQuizRandom : public QuizRandom {
public:
    int bounded(int n) override { return static_cast<int>(QRandomGenerator::global()->bounded(n)); }
};

class QuizClock {
public:
    virtual ~QuizClock() = default;
    virtual QDateTime now() const = 0; // local time
    // Starts the one-second countdown afresh (a running one is replaced) / stops it.
    virtual void startCountdown() = 0;
    virtual void stopCountdown() = 0;
    // Starts the one-shot break timer of ms milliseconds / stops it.
    virtual void startBreak(int ms) = 0;
    virtual void stopBreak() = 0;
};

} // namespace tolvanex
