/*
 * Turns the counts of a walk or timed quiz into the percentage, verdict and text lines of the
 * results dialog, and seconds into a clock text.
 */
#include "core/exam/quizresults.h"

#include "core/text/numberformat.h"

namespace tolvanex {

// The guard avoids a division by zero, and the cast keeps the fraction: 2 of 3 gives 66.67 rather
// than 0.
double QuizResults::score() const {
    return answered >= 1 ? static_cast<double>(correct) / answered * 100.0 : 0.0;
}

bool QuizResults::passed() const {
    // Compared in whole numbers: 10 of 20 is exactly the pass mark.
    return answered >= 1 && 2LL * correct >= answered;
}

QString QuizResults::title() const {
    return timed ? QStringLiteral("Timed Quiz Results") : QStringLiteral("Quiz Results");
}

QString QuizResults::scoreText() const {
    return formatFixed(score(), 2) + QLatin1Char('%');
}

QStringList QuizResults::lines() const {
    if (timed) {
        return {QStringLiteral("Total Questions: %1").arg(questionCount),
                QStringLiteral("Correct Answers: %1").arg(correct), QStringLiteral("Score: ") + scoreText(),
                QStringLiteral("Status: ") + (passed() ? QStringLiteral("PASSED") : QStringLiteral("FAILED")),
                QStringLiteral("Passing Score: 50% from %1").arg(questionCount)};
    }
    return {QStringLiteral("Correct Answers: %1").arg(correct),
            QStringLiteral("Incorrect Answers: %1").arg(answered - correct),
            QStringLiteral("Percentage: ") + scoreText()};
}

// 3725 gives 1 hour, 62 % 60 = 2 minutes and 5 seconds, so "1:02:05". A negative value shows as
// "0:00:00".
QString formatRemainingTime(int seconds) {
    const int s = qMax(0, seconds);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace tolvanex
