#include "core/exam/quizengine.h"

#include "core/exam/bankrecord.h"
#include "core/exam/examstate.h"
#include "core/exam/quizstats.h"
#include "core/storage/statefile.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <unordered_set>

namespace tolvanex {

namespace {

Json defaultStats(bool timed) {
    Json stats = Json::object();
    stats["totalQuestions"] = 0;
    stats["correctAnswers"] = 0;
    stats["incorrectAnswers"] = 0;
    stats["lastSession"] = nullptr;
    if (timed) {
        stats["totalTimeSpent"] = 0;
        stats["completedSessions"] = 0;
    }
    return stats;
}

Json defaultCustomSettings() {
    Json settings = Json::object();
    settings["numberOfQuestions"] = 20;
    settings["includeFlagged"] = false;
    settings["includeIncorrect"] = false;
    settings["timeLimit"] = nullptr;
    return settings;
}

bool flagOf(const Json& settings, const char* key) {
    const auto it = settings.find(key);
    return it != settings.end() && it->is_boolean() && it->get<bool>();
}

std::optional<qint64> integerOf(const Json& settings, const char* key) {
    const auto it = settings.find(key);
    if (it == settings.end() || !it->is_number_integer())
        return std::nullopt;
    return examstate::counter(settings, key);
}

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

QuizEngine::QuizEngine(QuestionBankPtr questions, QuizRandom& random, QuizClock& clock, QString folder,
                       QObject* parent)
    : QObject(parent)
    , _questions(questions ? std::move(questions) : makeQuestionBank({}))
    , _random(random)
    , _clock(clock)
    , _folder(std::move(folder))
    , _customQuizSettings(defaultCustomSettings())
    , _quizStats(defaultStats(false))
    , _timedStats(defaultStats(true)) {}

QString QuizEngine::_path(const QString& fileName) const {
    return examstate::pathOf(fileName, _folder);
}

void QuizEngine::_initializeQuiz() {
    if (_questions->size() > 0) {
        // Each statistics file on its own: a damaged one never costs the other its counts.
        if (auto stats = examstate::readStats(_path(examstate::kQuizStatsFile)))
            _quizStats = std::move(*stats);
        if (auto stats = examstate::readStats(_path(examstate::kTimedStatsFile)))
            _timedStats = std::move(*stats);
        // Positions only when they are known to be this bank's.
        if (positionsShownFor(*_questions, _folder)) {
            if (auto list = examstate::readPositionList(_path(examstate::kIncorrectFile)))
                _incorrectQuestions = std::move(*list);
            if (auto list = examstate::readPositionList(_path(examstate::kFlaggedFile)))
                _flaggedQuestions = std::move(*list);
            if (auto list = examstate::readPositionList(_path(examstate::kMarkedFile)))
                _markedForReview = std::move(*list);
        }
    }
    _incorrectSeen = _incorrectQuestions;
    _markedSeen = _markedForReview;
    _quizStatsSeen = _quizStats;
    _timedStatsSeen = _timedStats;
    _isLoading = false;
    Q_EMIT changed();
}

void QuizEngine::takeInStoredState() {
    if (_isLoading || _questions->size() == 0)
        return;
    bool moved = false;
    const auto takeStats = [&](const QString& file, Json& mine, Json& seen) {
        std::optional<Json> current = examstate::readStats(_path(file));
        if (!current || *current == seen)
            return;
        mine = examstate::mergeStats(seen, mine, *current);
        seen = std::move(*current);
        moved = true;
    };
    takeStats(examstate::kQuizStatsFile, _quizStats, _quizStatsSeen);
    takeStats(examstate::kTimedStatsFile, _timedStats, _timedStatsSeen);
    if (positionsShownFor(*_questions, _folder)) {
        const auto takePositions = [&](const QString& file, std::vector<int>& mine, std::vector<int>& seen) {
            // A file that is gone holds no position; one that cannot be read vouches for nothing.
            std::optional<std::vector<int>> current = QFileInfo::exists(_path(file))
                                                          ? examstate::readPositionList(_path(file))
                                                          : std::vector<int>{};
            if (!current || *current == seen)
                return;
            mine = examstate::mergePositions(seen, mine, *current);
            seen = std::move(*current);
            moved = true;
        };
        takePositions(examstate::kIncorrectFile, _incorrectQuestions, _incorrectSeen);
        takePositions(examstate::kMarkedFile, _markedForReview, _markedSeen);
        std::vector<int> flaggedSeen = _flaggedQuestions; // the quiz never changes the flags itself
        takePositions(examstate::kFlaggedFile, _flaggedQuestions, flaggedSeen);
    }
    if (moved)
        Q_EMIT changed();
}

QuizMode QuizEngine::mode() const {
    if (_isReviewMode)
        return QuizMode::Review;
    if (_isQuickReviewMode)
        return QuizMode::QuickReview;
    if (_isMarathonMode)
        return QuizMode::Marathon;
    if (_isTimedMode)
        return _customQuizStarted ? QuizMode::CustomQuiz : QuizMode::TimedExam;
    return QuizMode::Plain;
}

QString QuizEngine::title() const {
    if (_isReviewMode)
        return QStringLiteral("Review Mode - Incorrect Answers");
    if (_isQuickReviewMode)
        return QStringLiteral("Quick Review - 5 Minutes");
    if (_isMarathonMode)
        return QStringLiteral("Marathon Mode");
    if (_isTimedMode)
        return QStringLiteral("Timed Quiz");
    return QStringLiteral("Quiz Mode");
}

int QuizEngine::activeCount() const {
    if (_isTimedMode)
        return static_cast<int>(_quizPositions.size());
    if (_isReviewMode)
        return static_cast<int>(_reviewList.size());
    return _questions->size();
}

int QuizEngine::_activePosition(int index) const {
    if (index < 0 || index >= activeCount())
        return -1;
    if (_isTimedMode)
        return _quizPositions[static_cast<size_t>(index)];
    if (_isReviewMode)
        return _reviewList[static_cast<size_t>(index)];
    return index;
}

int QuizEngine::currentPosition() const {
    return _activePosition(_currentIndex);
}

std::optional<QuestionRecord> QuizEngine::currentQuestion() const {
    const int position = currentPosition();
    if (position < 0)
        return std::nullopt;
    return _questions->records[static_cast<size_t>(position)];
}

OptionTint QuizEngine::optionTint(const QString& key) const {
    const std::optional<QuestionRecord> question = currentQuestion();
    if (_isTimedMode || !_selectedAnswer || !question)
        return OptionTint::None;
    const std::optional<QString> correct = correctAnswer(*question);
    if (correct && key == *correct)
        return OptionTint::Correct;
    if (key == *_selectedAnswer)
        return OptionTint::Wrong;
    return OptionTint::None;
}

int QuizEngine::reviewableCount() const {
    return validCount(_incorrectQuestions);
}

int QuizEngine::validCount(const std::vector<int>& positions) const {
    return static_cast<int>(
        std::count_if(positions.begin(), positions.end(), [this](int p) { return _questions->contains(p); }));
}

bool QuizEngine::isMarked() const {
    const int position = currentPosition();
    return position >= 0 && contains(_markedForReview, position);
}

QuizResults QuizEngine::results() const {
    QuizResults r;
    r.timed = _isTimedMode;
    r.answered = static_cast<int>(_answerResults.size());
    r.correct = static_cast<int>(std::count(_answerResults.begin(), _answerResults.end(), true));
    r.questionCount = static_cast<int>(_quizPositions.size());
    return r;
}

bool QuizEngine::canGoNext() const {
    if (_selectedAnswer)
        return true;
    const std::optional<QuestionRecord> question = currentQuestion();
    return question && questionChoices(*question).empty();
}

void QuizEngine::selectAnswer(const QString& key) {
    _selectedAnswer = key;
    Q_EMIT changed();
}

void QuizEngine::goToNextQuestion() {
    const int count = activeCount();
    if (count == 0) {
        Q_EMIT snackBar(kNoQuestions, kSnackMs);
        return;
    }
    if (_currentIndex >= count) {
        _currentIndex = 0;
        Q_EMIT changed();
        return;
    }
    if (_selectedAnswer) {
        const std::optional<QString> correct = correctAnswer(*currentQuestion());
        const bool isCorrect = correct && *_selectedAnswer == *correct;
        _answerResults.push_back(isCorrect);
        _updateStats(isCorrect);
        if (_isMarathonMode && !_isOnBreak) {
            ++_answeredSinceBreak;
            if (_answeredSinceBreak >= kAnswersBetweenBreaks && _currentIndex < count - 1)
                _startBreak();
        }
    }

    _questionHistory.push_back(_currentIndex);
    if (!_isTimedMode && _isRandomMode) {
        _currentIndex = _random.bounded(count);
    } else if (_currentIndex >= count - 1) {
        // The last question stays shown with its choice.
        if (_isTimedMode)
            _endByLastAnswer();
        else
            showQuizResults();
        Q_EMIT changed();
        return;
    } else {
        ++_currentIndex;
    }
    _selectedAnswer.reset();
    Q_EMIT changed();
}

void QuizEngine::goToPreviousQuestion() {
    if (_questionHistory.empty())
        return;
    _currentIndex = _questionHistory.back();
    _questionHistory.pop_back();
    _selectedAnswer.reset();
    if (!_answerResults.empty())
        _answerResults.pop_back();
    Q_EMIT changed();
}

void QuizEngine::_updateStats(bool correct) {
    Json& stats = _isTimedMode ? _timedStats : _quizStats;
    examstate::addToCounter(stats, "totalQuestions");
    if (correct) {
        examstate::addToCounter(stats, "correctAnswers");
    } else {
        examstate::addToCounter(stats, "incorrectAnswers");
        const int position = currentPosition();
        if (!contains(_incorrectQuestions, position)) {
            _incorrectQuestions.push_back(position);
            _saveIncorrectQuestions();
        }
    }
    stats["lastSession"] = json::toStd(sessionTime(_clock.now()));
    _saveStats();
}

void QuizEngine::toggleRandomMode() {
    _isRandomMode = !_isRandomMode;
    _questionHistory.clear();
    Q_EMIT changed();
}

void QuizEngine::_toggleMarkForReview() {
    const int position = currentPosition();
    if (position < 0)
        return;
    const auto it = std::find(_markedForReview.begin(), _markedForReview.end(), position);
    if (it != _markedForReview.end())
        _markedForReview.erase(it);
    else
        _markedForReview.push_back(position);
    Q_EMIT changed();
    _saveMarkedForReview();
}

void QuizEngine::_clearModeFlags() {
    _isTimedMode = false;
    _isReviewMode = false;
    _isQuickReviewMode = false;
    _isMarathonMode = false;
    _customQuizStarted = false;
}

void QuizEngine::startTimedMode() {
    _startTimed(Timed::Exam);
}

void QuizEngine::_startQuickReview() {
    _startTimed(Timed::QuickReview);
}

void QuizEngine::_startMarathonMode() {
    _startTimed(Timed::Marathon);
}

void QuizEngine::_startTimed(Timed kind) {
    const int n = _questions->size();
    if (n == 0) {
        Q_EMIT snackBar(kind == Timed::Exam          ? kNoQuestionsTimed
                        : kind == Timed::QuickReview ? kNoQuestionsQuick
                                                     : kNoQuestionsMarathon,
                        kSnackMs);
        return;
    }
    const int wanted = kind == Timed::Exam          ? kExamQuestions
                       : kind == Timed::QuickReview ? kQuickReviewQuestions
                                                    : kMarathonQuestions;
    // Each entry drawn on its own: a timed quiz may hold a question twice.
    std::vector<int> positions(static_cast<size_t>(qMin(n, wanted)));
    for (int& p : positions)
        p = _random.bounded(n);

    _clearModeFlags();
    _isQuickReviewMode = kind == Timed::QuickReview;
    _isMarathonMode = kind == Timed::Marathon;
    if (_isMarathonMode) {
        _answeredSinceBreak = 0;
        _isOnBreak = false;
    }
    _beginQuiz(std::move(positions), kind == Timed::QuickReview ? kQuickReviewSeconds : kExamSeconds);
}

void QuizEngine::_beginQuiz(std::vector<int> positions, int seconds) {
    _isTimedMode = true;
    _remainingTime = seconds;
    _quizPositions = std::move(positions);
    _currentIndex = 0;
    _selectedAnswer.reset();
    _questionHistory.clear();
    _answerResults.clear();
    Q_EMIT changed();
    _clock.startCountdown();
    _saveStats();
}

void QuizEngine::setCustomQuizSettings(Json settings) {
    _customQuizSettings = settings.is_object() ? std::move(settings) : Json::object();
    Q_EMIT changed();
}

void QuizEngine::_startCustomQuiz() {
    const int n = _questions->size();
    const qint64 wanted = integerOf(_customQuizSettings, "numberOfQuestions").value_or(20);

    std::vector<int> positions;
    std::unordered_set<int> seen;
    auto gather = [&](const std::vector<int>& list) {
        for (int p : list) {
            // A stored position outside this bank names no question.
            if (_questions->contains(p) && seen.insert(p).second)
                positions.push_back(p);
        }
    };
    if (flagOf(_customQuizSettings, "includeFlagged"))
        gather(_flaggedQuestions);
    if (flagOf(_customQuizSettings, "includeIncorrect"))
        gather(_incorrectQuestions);
    if (positions.empty()) {
        positions.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            positions[static_cast<size_t>(i)] = i;
        _random.shuffle(positions);
    } else if (static_cast<qint64>(positions.size()) > wanted) {
        _random.shuffle(positions);
    }
    if (static_cast<qint64>(positions.size()) > wanted)
        positions.resize(static_cast<size_t>(qMax<qint64>(0, wanted)));
    if (positions.empty()) {
        // Never a timed quiz without a question.
        Q_EMIT snackBar(kNoQuestions, kSnackMs);
        return;
    }

    const std::optional<qint64> limit = integerOf(_customQuizSettings, "timeLimit");
    _clearModeFlags();
    _customQuizStarted = true;
    _beginQuiz(std::move(positions),
               limit ? static_cast<int>(std::clamp<qint64>(*limit, 0, std::numeric_limits<int>::max()))
                     : kExamSeconds);
}

void QuizEngine::_startReviewMode() {
    std::vector<int> review;
    for (int p : _incorrectQuestions) {
        if (_questions->contains(p))
            review.push_back(p);
    }
    if (review.empty()) {
        Q_EMIT snackBar(kNoIncorrect, kSnackMs);
        return;
    }
    if (_isTimedMode)
        stopTimedMode();
    _clearModeFlags();
    _isReviewMode = true;
    _reviewList = std::move(review);
    _currentIndex = 0;
    _selectedAnswer.reset();
    _questionHistory.clear();
    _answerResults.clear();
    Q_EMIT changed();
}

void QuizEngine::stopTimedMode() {
    _isTimedMode = false;
    _isQuickReviewMode = false;
    _isMarathonMode = false;
    _customQuizStarted = false;
    _clock.stopCountdown();
    _quizPositions.clear();
    _questionHistory.clear();
    _isOnBreak = false;
    _clock.stopBreak();
    _selectedAnswer.reset();
    _answerResults.clear();
    Q_EMIT changed();
}

void QuizEngine::countdownTick() {
    if (!_isTimedMode)
        return;
    if (_remainingTime < 1) {
        _clock.stopCountdown();
        examstate::addToCounter(_timedStats, "completedSessions");
        _saveStats();
        showQuizResults();
        return;
    }
    --_remainingTime;
    examstate::addToCounter(_timedStats, "totalTimeSpent");
    Q_EMIT remainingTimeChanged();
}

void QuizEngine::_endByLastAnswer() {
    examstate::addToCounter(_timedStats, "completedSessions");
    _clock.stopCountdown();
    _saveStats();
    showQuizResults();
}

void QuizEngine::_startBreak() {
    _isOnBreak = true;
    _clock.startBreak(kBreakMs);
}

void QuizEngine::breakTimeUp() {
    if (_isOnBreak)
        _finishBreak();
}

void QuizEngine::_endBreak() {
    _clock.stopBreak();
    _finishBreak();
}

void QuizEngine::_finishBreak() {
    _isOnBreak = false;
    _answeredSinceBreak = 0;
    Q_EMIT changed();
}

void QuizEngine::_resetProgress() {
    _currentIndex = 0;
    _selectedAnswer.reset();
    _answerResults.clear();
    _questionHistory.clear();
    _remainingTime = kExamSeconds;
    _clock.stopCountdown();
    _quizPositions.clear();
    _reviewList.clear();
    _clearModeFlags();
    _isOnBreak = false;
    _clock.stopBreak();
    Q_EMIT changed();
}

void QuizEngine::settleOutOfRange() {
    if (!isOutOfRange())
        return;
    // With an empty active list this changes nothing and draws nothing again.
    if (_currentIndex == 0 && !_selectedAnswer && _questionHistory.empty())
        return;
    _currentIndex = 0;
    _selectedAnswer.reset();
    _questionHistory.clear();
    Q_EMIT changed();
}

void QuizEngine::_resetStats(bool resetUntimed, bool resetTimed) {
    const QDateTime now = _clock.now();
    if (resetUntimed)
        _quizStats = resetStatsMap(false, now);
    if (resetTimed)
        _timedStats = resetStatsMap(true, now);
    Q_EMIT changed();
    _saveStatsFile(examstate::kQuizStatsFile, _quizStats, _quizStatsSeen, resetUntimed);
    _saveStatsFile(examstate::kTimedStatsFile, _timedStats, _timedStatsSeen, resetTimed);
}

void QuizEngine::stopTimers() {
    _clock.stopCountdown();
    _clock.stopBreak();
}

void QuizEngine::showQuizResults() {
    Q_EMIT resultsReady(results());
}

void QuizEngine::_saveStats() {
    // Each file on its own, so a failure on one does not hold back the other.
    _saveStatsFile(examstate::kQuizStatsFile, _quizStats, _quizStatsSeen, false);
    _saveStatsFile(examstate::kTimedStatsFile, _timedStats, _timedStatsSeen, false);
}

void QuizEngine::_reportSaveFailure(const ExamWrite& write) {
    if (write.outcome == StateWrite::Failed)
        Q_EMIT snackBar(kSaveFailedPrefix + write.error, kExamMessageMs);
    else if (write.outcome == StateWrite::Stale)
        Q_EMIT snackBar(staleWriteText(_folder), kExamMessageMs);
}

void QuizEngine::_saveStatsFile(const QString& file, Json& mine, Json& seen, bool replace) {
    // The counts this page added since it last read or wrote the file go onto the file's counts of the
    // moment; a reset puts its map in place whole. Either way the page then holds the file's content.
    const Json sent = mine;
    const ExamEdit edit =
        replace ? ExamEdit([sent](const std::optional<Json>&) -> std::optional<Json> { return sent; })
                : statsEdit(seen, sent);
    editExamState(*_questions, file, _folder, edit, this, [this, sent, &mine, &seen](const ExamWrite& w) {
        _reportSaveFailure(w);
        if (w.outcome != StateWrite::Written || !w.content || !w.content->is_object())
            return;
        mine = examstate::mergeStats(sent, mine, *w.content); // with what was counted meanwhile
        seen = *w.content;
        Q_EMIT changed();
    });
}

void QuizEngine::_savePositions(const QString& fileName, std::vector<int>& mine, std::vector<int>& seen) {
    // Dropped when another load has moved the stored positions to another bank meanwhile.
    const std::vector<int> sent = mine;
    editExamState(*_questions, fileName, _folder, positionsEdit(seen, sent), this,
                  [this, sent, &mine, &seen](const ExamWrite& w) {
                      _reportSaveFailure(w);
                      if (w.outcome != StateWrite::Written)
                          return;
                      seen = positionsOf(w.content);
                      mine = examstate::mergePositions(sent, mine, seen);
                      Q_EMIT changed();
                  });
}

void QuizEngine::_saveIncorrectQuestions() {
    _savePositions(examstate::kIncorrectFile, _incorrectQuestions, _incorrectSeen);
}

void QuizEngine::_saveMarkedForReview() {
    _savePositions(examstate::kMarkedFile, _markedForReview, _markedSeen);
}

} // namespace tolvanex
