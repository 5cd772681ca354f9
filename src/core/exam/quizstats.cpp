/*
 * Turns a statistics map into the figures and texts a dialog shows, builds the map a reset stores,
 * and carries custom quiz choices to and from their settings map. The functions keep no state
 * between calls: input comes in as JSON, plain numbers or a time chosen by the caller. A value
 * that is not an object gives the defaults of the struct asked for, so display code needs no check
 * of its own.
 */
#include "core/exam/quizstats.h"

#include "core/exam/examstate.h"
#include "core/text/numberformat.h"

#include <algorithm>
#include <limits>

namespace tolvanex {

StatsSection StatsSection::of(const Json& stats) {
    StatsSection s;
    if (!stats.is_object())
        return s;
    s.total = examstate::counter(stats, "totalQuestions");
    s.correct = examstate::counter(stats, "correctAnswers");
    s.incorrect = examstate::counter(stats, "incorrectAnswers");
    s.completed = examstate::counter(stats, "completedSessions");
    s.spent = examstate::counter(stats, "totalTimeSpent");
    return s;
}

// The test on total keeps an empty section from dividing by zero.
double StatsSection::correctShare() const {
    return total > 0 ? static_cast<double>(correct) / static_cast<double>(total) * 100.0 : 0.0;
}

QString StatsSection::correctText() const {
    // Each arg fills the lowest-numbered marker left, so correct goes into %1 and the share into
    // %2; the last percent sign has no digit after it and stays as text.
    return QStringLiteral("%1 (%2%)").arg(correct).arg(formatFixed(correctShare(), 1));
}

QString formatTimeSpent(qint64 seconds) {
    // Hours do not roll over into days, and a larger unit keeps the smaller ones even at zero:
    // 3600 gives "1h 0m 0s".
    const qint64 h = seconds / 3600;
    const qint64 m = seconds % 3600 / 60;
    const qint64 r = seconds % 60;
    if (h >= 1)
        return QStringLiteral("%1h %2m %3s").arg(h).arg(m).arg(r);
    if (m >= 1)
        return QStringLiteral("%1m %2s").arg(m).arg(r);
    return QStringLiteral("%1s").arg(r);
}

QString sessionTime(const QDateTime& now) {
    // Nothing is converted here: the digits are those of now as passed, so the caller must pass
    // local time.
    return now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

Json resetStatsMap(bool timed, const QDateTime& now) {
    Json stats = Json::object();
    stats["totalQuestions"] = 0;
    stats["correctAnswers"] = 0;
    stats["incorrectAnswers"] = 0;
    stats["lastSession"] = json::toStd(sessionTime(now));
    if (timed) {
        stats["totalTimeSpent"] = 0;
        stats["completedSessions"] = 0;
    }
    return stats;
}

PieSweep pieSweep(double correct, double incorrect) {
    const double sum = correct + incorrect;
    // Without this, two zeros would divide 0 by 0 and give NaN angles. With 3 correct and 1
    // incorrect the sectors are 270 and 90 degrees.
    if (sum == 0)
        return {};
    return {correct / sum * 360.0, incorrect / sum * 360.0};
}

CustomQuizChoices CustomQuizChoices::from(const Json& settings) {
    CustomQuizChoices c;
    if (!settings.is_object())
        return c;
    const auto n = settings.find("numberOfQuestions");
    // A fraction or a text leaves the default of 20 in place. The clamp comes before the cast, so
    // the number always fits an int and is never negative.
    if (n != settings.end() && n->is_number_integer())
        c.numberOfQuestions = static_cast<int>(std::clamp<qint64>(
            examstate::counter(settings, "numberOfQuestions"), 0, std::numeric_limits<int>::max()));
    // Only a JSON true counts; 1 or "true" reads as false. The type is tested first because
    // get<bool> throws on other types.
    const auto flag = [&](const char* key) {
        const auto it = settings.find(key);
        return it != settings.end() && it->is_boolean() && it->get<bool>();
    };
    c.includeFlagged = flag("includeFlagged");
    c.includeIncorrect = flag("includeIncorrect");
    return c;
}

Json CustomQuizChoices::toSettings() const {
    Json settings = Json::object();
    settings["numberOfQuestions"] = numberOfQuestions;
    settings["includeFlagged"] = includeFlagged;
    settings["includeIncorrect"] = includeIncorrect;
    return settings;
}

Json quickActionSettings(int count, bool flagged) {
    // Exactly one of the two flags is set: 35 flagged questions give 20, true, false.
    return CustomQuizChoices{std::min(count, kQuickActionMost), flagged, !flagged}.toSettings();
}

} // namespace tolvanex
