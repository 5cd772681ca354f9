#pragma once

// What the results dialog shows after a walk or a timed quiz.

#include <QString>
#include <QStringList>

namespace tolvanex {

struct QuizResults {
    bool timed = false;
    int answered = 0; // answers of this walk or timed quiz, less those taken back
    int correct = 0;
    int questionCount = 0; // timed quizzes: the length of the quiz list

    double score() const; // percent; 0 without answers
    bool passed() const;  // 50 % or more

    QString title() const;     // "Timed Quiz Results" or "Quiz Results"
    QString scoreText() const; // "66.67%"
    // The dialog's lines, top to bottom: "Total Questions: 20", "Correct Answers: 10", "Score: 50.00%",
    // "Status: PASSED", "Passing Score: 50% from 20" for a timed quiz; "Correct Answers: 5",
    // "Incorrect Answers: 2", "Percentage: 71.43%" otherwise.
    QStringList lines() const;
};

// 10800 -> "3:00:00", 300 -> "0:05:00".
QString formatRemainingTime(int seconds);

} // namespace tolvanex
