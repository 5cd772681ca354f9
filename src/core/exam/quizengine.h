#pragma once

// The quiz page's state machine: a plain practice walk over the whole bank (random or in file order), a
// review walk over the wrongly answered questions, and four timed quizzes (timed exam, quick review,
// marathon with its breaks, custom quiz), each over a quiz list of its own with a countdown. Answers are
// counted in quiz_stats.json (untimed) or timed_stats.json (timed); wrong ones are kept in
// incorrect_questions.json and marks in marked_for_review.json.
//
// The engine holds no timer and reads no clock of its own: QuizClock runs the countdown and the break
// and calls countdownTick() and breakTimeUp(); QuizRandom makes every draw. Positions stored in the files
// that name no question of the bank in hand are kept in the files but never used as an index.

#include "core/exam/bankrecord.h"
#include "core/exam/examstate.h"
#include "core/exam/pendingcopy.h"
#include "core/exam/questionbank.h"
#include "core/exam/quizclock.h"
#include "core/exam/quizresults.h"

#include <QObject>
#include <optional>
#include <vector>

namespace tolvanex {

enum class QuizMode { Plain, Review, TimedExam, CustomQuiz, QuickReview, Marathon };

enum class OptionTint { None, Correct, Wrong };

class QuizEngine : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuizEngine)
public:
    static constexpr int kExamSeconds = 10800;
    static constexpr int kQuickReviewSeconds = 300;
    static constexpr int kExamQuestions = 100;
    static constexpr int kQuickReviewQuestions = 20;
    static constexpr int kMarathonQuestions = 50;
    static constexpr int kAnswersBetweenBreaks = 10;
    static constexpr int kBreakMinutes = 5;
    static constexpr int kBreakMs = kBreakMinutes * 60 * 1000;
    static constexpr int kSnackMs = 4000;

    // folder holds the state files; empty means the documents folder.
    QuizEngine(QuestionBankPtr questions, QuizRandom& random, QuizClock& clock, QString folder = QString(),
               QObject* parent = nullptr);

    // Reads the state files (nothing for an empty bank) and ends loading.
    void _initializeQuiz();
    // Reads the state files again and takes in what other pages and programs wrote since they were last
    // read or written here, with this engine's changes not yet saved kept on top (the page is shown
    // again). A file that cannot be read now is left as it was held.
    void takeInStoredState();

    // --- what the screen draws ---
    bool isLoading() const { return _isLoading; }
    QuizMode mode() const;
    QString title() const; // "Quiz Mode", "Timed Quiz", ...
    bool isTimedMode() const { return _isTimedMode; }
    bool isReviewMode() const { return _isReviewMode; }
    bool isQuickReviewMode() const { return _isQuickReviewMode; }
    bool isMarathonMode() const { return _isMarathonMode; }
    bool isRandomMode() const { return _isRandomMode; }
    bool isOnBreak() const { return _isOnBreak; }

    const QuestionBank& questions() const { return *_questions; }
    int activeCount() const;
    int currentIndex() const { return _currentIndex; }
    // The position is outside the active list: the screen shows its loading view, then calls
    // settleOutOfRange().
    bool isOutOfRange() const { return _currentIndex < 0 || _currentIndex >= activeCount(); }
    int currentPosition() const; // full-list position of the current question; -1 when out of range
    std::optional<QuestionRecord> currentQuestion() const;
    const std::optional<QString>& selectedAnswer() const { return _selectedAnswer; }
    OptionTint optionTint(const QString& key) const; // feedback outside timed quizzes
    bool canGoPrevious() const { return !_questionHistory.empty(); }
    // An option is chosen, or the question has none to choose: it is passed unanswered.
    bool canGoNext() const;
    int remainingTime() const { return _remainingTime; }
    QString remainingTimeText() const { return formatRemainingTime(_remainingTime); }
    int answeredSinceBreak() const { return _answeredSinceBreak; }

    const std::vector<bool>& answerResults() const { return _answerResults; }
    const std::vector<int>& questionHistory() const { return _questionHistory; }
    const std::vector<int>& quizPositions() const { return _quizPositions; } // the quiz list
    const std::vector<int>& incorrectQuestions() const { return _incorrectQuestions; }
    const std::vector<int>& markedForReview() const { return _markedForReview; }
    const std::vector<int>& flaggedQuestions() const { return _flaggedQuestions; }
    // How many wrongly answered positions name a question of this bank ("Review Incorrect" badge).
    int reviewableCount() const;
    // How many entries of a stored list name a question of this bank.
    int validCount(const std::vector<int>& positions) const;
    bool isMarked() const; // the current question
    const Json& quizStats() const { return _quizStats; }
    const Json& timedStats() const { return _timedStats; }
    const Json& customQuizSettings() const { return _customQuizSettings; }
    QuizResults results() const;

    // --- what the controls do ---
    void selectAnswer(const QString& key);
    void goToNextQuestion();
    void goToPreviousQuestion();
    void toggleRandomMode();
    void _toggleMarkForReview();
    void startTimedMode();
    void _startQuickReview();
    void _startMarathonMode();
    // Replaces the settings whole ({"numberOfQuestions", "includeFlagged", "includeIncorrect"}).
    void setCustomQuizSettings(Json settings);
    void _startCustomQuiz();
    void _startReviewMode();
    void stopTimedMode();
    void _endBreak();
    void _resetProgress();
    void settleOutOfRange();
    // The statistics dialog's resets: fresh maps stamped with the time of the reset, both files written.
    void _resetStats(bool resetUntimed, bool resetTimed);

    // --- what the clock calls ---
    void countdownTick();
    void breakTimeUp();

    // The page is closing: both timers stop.
    void stopTimers();

    static inline const QString kNoQuestions = QStringLiteral("No questions available");
    static inline const QString kNoQuestionsTimed = QStringLiteral("No questions available for timed mode");
    static inline const QString kNoQuestionsQuick = QStringLiteral("No questions available for quick review");
    static inline const QString kNoQuestionsMarathon =
        QStringLiteral("No questions available for marathon mode");
    static inline const QString kNoIncorrect = QStringLiteral("No incorrect questions to review");

Q_SIGNALS:
    // Whatever the screen draws has changed, apart from the countdown ...
    void changed();
    // ... which ticks on its own: only the remaining time changed.
    void remainingTimeChanged();
    void snackBar(const QString& text, int durationMs);
    // showQuizResults: the results dialog opens with these values.
    void resultsReady(const tolvanex::QuizResults& results);

private:
    enum class Timed { Exam, QuickReview, Marathon };
    void _startTimed(Timed kind);
    void _beginQuiz(std::vector<int> positions, int seconds);
    void _clearModeFlags();
    void _updateStats(bool correct);
    void _endByLastAnswer();
    void _startBreak();
    void _finishBreak();
    void showQuizResults();
    void _saveStats();
    void _saveIncorrectQuestions();
    void _saveMarkedForReview();
    int _activePosition(int index) const;
    QString _path(const QString& fileName) const;

    QuestionBankPtr _questions;
    QuizRandom& _random;
    QuizClock& _clock;
    QString _folder;

    bool _isLoading = true;
    int _currentIndex = 0;
    std::optional<QString> _selectedAnswer;
    std::vector<bool> _answerResults;
    std::vector<int> _questionHistory;
    bool _isRandomMode = true;
    bool _isTimedMode = false;
    bool _isReviewMode = false;
    bool _isQuickReviewMode = false;
    bool _isMarathonMode = false;
    bool _customQuizStarted = false; // tells a custom quiz from the timed exam (same flags and title)
    std::vector<int> _quizPositions; // the quiz list
    std::vector<int> _reviewList;    // review mode: the valid entries of the incorrect list
    int _remainingTime = kExamSeconds;
    int _answeredSinceBreak = 0;
    bool _isOnBreak = false;
    Json _customQuizSettings;
    std::vector<int> _incorrectQuestions;
    std::vector<int> _markedForReview;
    std::vector<int> _flaggedQuestions;
    Json _quizStats;
    Json _timedStats;
    // Each file as last read or written here, with this page's changes on their way to it: a save
    // queues what changed since the previous one, as an edit of its own.
    using PositionsCopy = PendingCopy<std::vector<int>, examstate::mergePositions>;
    using StatsCopy = PendingCopy<Json, examstate::mergeStats>;
    PositionsCopy _incorrectCopy;
    PositionsCopy _markedCopy;
    StatsCopy _quizStatsCopy;
    StatsCopy _timedStatsCopy;
    void _saveStatsFile(const QString& file, Json& mine, StatsCopy& copy, bool replace);
    void _savePositions(const QString& fileName, std::vector<int>& mine, PositionsCopy& copy);
    void _reportSaveFailure(const ExamWrite& write);
};

} // namespace tolvanex

Q_DECLARE_METATYPE(tolvanex::QuizResults)
