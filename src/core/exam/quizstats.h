#pragma once

// What the statistics dialog shows of one statistics map, the resets, and the custom quiz dialog's
// choices. The statistics maps are the quiz page's (quiz_stats.json untimed, timed_stats.json timed).

#include "core/exam/snapsteps.h"
#include "core/json/jsonutil.h"

#include <QDateTime>
#include <QString>

namespace tolvanex {

// One section of the dialog; every counter 0 when absent or not an integer.
struct StatsSection {
    qint64 total = 0;
    qint64 correct = 0;
    qint64 incorrect = 0;
    qint64 completed = 0; // timed only
    qint64 spent = 0;     // timed only, seconds

    static StatsSection of(const Json& stats);
    bool hasData() const { return total > 0; }
    double correctShare() const; // percent of total; 0 without answers
    QString correctText() const; // "3 (75.0%)"
};

// 3725 -> "1h 2m 5s", 125 -> "2m 5s", 59 -> "59s".
QString formatTimeSpent(qint64 seconds);

// A fresh statistics map at the moment of a reset: three zero counters and "lastSession", then for
// the timed map "totalTimeSpent" and "completedSessions".
Json resetStatsMap(bool timed, const QDateTime& now);
// "lastSession" as the files hold it: local time, milliseconds, no zone.
QString sessionTime(const QDateTime& now);

// The pie's two sectors in degrees, clockwise from twelve o'clock; both 0 when nothing was answered.
struct PieSweep {
    double correct = 0;
    double incorrect = 0;
};
PieSweep pieSweep(double correct, double incorrect);

// The custom quiz dialog's three choices, read from and handed back as the page's settings map.
struct CustomQuizChoices {
    int numberOfQuestions = 20;
    bool includeFlagged = false;
    bool includeIncorrect = false;

    static CustomQuizChoices from(const Json& settings);
    // {"numberOfQuestions", "includeFlagged", "includeIncorrect"}, in this order.
    Json toSettings() const;
};

// The quick actions: at most 20 of the flagged or of the wrongly answered questions.
inline constexpr int kQuickActionMost = 20;
Json quickActionSettings(int count, bool flagged);

} // namespace tolvanex
