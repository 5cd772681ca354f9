/*
 * Walks an index through an active list of questions (the whole bank, the review list or a quiz
 * list) and records the answers. goToNextQuestion() is where a choice becomes an answer: it
 * updates counters, incorrect list and history before moving on. Clock calls drive the countdown
 * and breaks, and signals tell the screen to read the state again. Saves go out as edits through
 * editExamState(), and each reply is merged back, so the members may run ahead of the files.
 * _initializeQuiz() has to run first, since takeInStoredState() does nothing while loading.
 */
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

// Anything but a whole number, so also null or 20.0, gives no value and leaves the default to the
// caller.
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

// A null bank is replaced by an empty one, so the other methods use _questions without a null
// check. random and clock are held by reference and must outlive the engine.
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
    // The copies take the lists and maps as they now stand, loaded or default, because later saves
    // are worked out as differences from this starting point.
    _incorrectCopy.takeFile(_incorrectQuestions);
    _markedCopy.takeFile(_markedForReview);
    _quizStatsCopy.takeFile(_quizStats);
    _timedStatsCopy.takeFile(_timedStats);
    _isLoading = false;
    Q_EMIT changed();
}

void QuizEngine::takeInStoredState() {
    if (_isLoading || _questions->size() == 0)
        return;
    bool moved = false;
    // What the file holds now, with this page's changes on their way and those not yet queued on top.
    const auto takeIn = [&moved](auto& copy, auto& mine, auto current) {
        if (!current || *current == copy.file())
            return;
        // The old shown state has to be taken before takeFile() replaces it: what mine holds
        // beyond it is not yet queued, and rebase() carries that part over to the new state.
        const auto before = copy.shown();
        copy.takeFile(std::move(*current));
        mine = copy.rebase(before, mine, copy.shown());
        moved = true;
    };
    takeIn(_quizStatsCopy, _quizStats, examstate::readStats(_path(examstate::kQuizStatsFile)));
    takeIn(_timedStatsCopy, _timedStats, examstate::readStats(_path(examstate::kTimedStatsFile)));
    if (positionsShownFor(*_questions, _folder)) {
        // A file that is gone holds no position; one that cannot be read vouches for nothing.
        const auto stored = [this](const QString& file) -> std::optional<std::vector<int>> {
            return QFileInfo::exists(_path(file)) ? examstate::readPositionList(_path(file))
                                                  : std::vector<int>{};
        };
        takeIn(_incorrectCopy, _incorrectQuestions, stored(examstate::kIncorrectFile));
        takeIn(_markedCopy, _markedForReview, stored(examstate::kMarkedFile));
        // The quiz never changes the flags itself: it takes the file's list as it stands.
        if (std::optional<std::vector<int>> flagged = stored(examstate::kFlaggedFile);
            flagged && *flagged != _flaggedQuestions) {
            _flaggedQuestions = std::move(*flagged);
            moved = true;
        }
    }
    if (moved)
        Q_EMIT changed();
}

// The order of the tests matters: quick review and marathon also set _isTimedMode, so they have to
// be ruled out before the timed branch.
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

// Turns an index in the active list into a position in the bank. With a review list of {4, 9},
// index 1 gives 9 and index 2 gives -1.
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

// If B is chosen and A is right, A is Correct, B is Wrong and the rest stay None. Without a known
// right answer the chosen option is Wrong.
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

// goToNextQuestion() does not test this itself: called without a choice, it moves on and records
// no answer.
bool QuizEngine::canGoNext() const {
    if (_selectedAnswer)
        return true;
    const std::optional<QuestionRecord> question = currentQuestion();
    return question && questionChoices(*question).empty();
}

// Only remembers the choice. Nothing is counted until goToNextQuestion(), so the user can still
// change it without touching the statistics.
void QuizEngine::selectAnswer(const QString& key) {
    _selectedAnswer = key;
    Q_EMIT changed();
}

// Scores the choice, stores the place in the history, then picks the next index. The order matters
// because _updateStats() finds the question through _currentIndex, which must still point at the
// one answered.
void QuizEngine::goToNextQuestion() {
    const int count = activeCount();
    if (count == 0) {
        Q_EMIT snackBar(kNoQuestions, kSnackMs);
        return;
    }
    // An index past the end names no question, so it goes back to the first and the call ends
    // without scoring.
    if (_currentIndex >= count) {
        _currentIndex = 0;
        Q_EMIT changed();
        return;
    }
    if (_selectedAnswer) {
        const std::optional<QString> correct = correctAnswer(*currentQuestion());
        // A question without a known right answer counts as answered wrongly.
        const bool isCorrect = correct && *_selectedAnswer == *correct;
        _answerResults.push_back(isCorrect);
        _updateStats(isCorrect);
        // With 50 questions answered in turn, none during a break, breaks follow the 10th, 20th,
        // 30th and 40th answer; the 50th starts none because its index, 49, is the last. Answers
        // given during a break do not count towards the next one.
        if (_isMarathonMode && !_isOnBreak) {
            ++_answeredSinceBreak;
            if (_answeredSinceBreak >= kAnswersBetweenBreaks && _currentIndex < count - 1)
                _startBreak();
        }
    }

    _questionHistory.push_back(_currentIndex);
    // Timed quizzes ignore random mode, as their list was fixed at the start. Otherwise the next
    // index is drawn from the active list, possibly the same one again, and no last question ever
    // opens the results.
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
    // A choice left over from the previous question would be scored for the new one.
    _selectedAnswer.reset();
    Q_EMIT changed();
}

// Returns to the index the walk actually came from, which in random mode need not be the one
// before. What _updateStats() already recorded stays.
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
        // A position already listed is neither added twice nor saved again.
        if (!contains(_incorrectQuestions, position)) {
            _incorrectQuestions.push_back(position);
            _saveIncorrectQuestions();
        }
    }
    stats["lastSession"] = json::toStd(sessionTime(_clock.now()));
    _saveStats();
}

// Indexes stored under the old order are dropped, so there is no way back until the next move; the
// current question and its choice stay.
void QuizEngine::toggleRandomMode() {
    _isRandomMode = !_isRandomMode;
    _questionHistory.clear();
    Q_EMIT changed();
}

// Marks are kept by bank position, so a question marked in a timed quiz is also marked in the
// plain walk. changed() comes before the save, so the screen need not wait for the file.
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

// A bank of 30 questions gives an exam of 30 draws instead of 100, but a quick review of the full
// 20. With an empty bank the method returns before touching any state, so a mode already on stays.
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
    // Left over from an earlier marathon, a count of 7 would bring the first break after 3
    // answers, and a set _isOnBreak would keep answers from being counted at all.
    if (_isMarathonMode) {
        _answeredSinceBreak = 0;
        _isOnBreak = false;
    }
    _beginQuiz(std::move(positions), kind == Timed::QuickReview ? kQuickReviewSeconds : kExamSeconds);
}

// Both callers make sure that positions is not empty. The remaining time is set before the
// countdown starts, since a tick that finds less than 1 ends the quiz at once.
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

// A value that is not an object becomes an empty one, which _startCustomQuiz() reads as 20
// questions from the whole bank within kExamSeconds.
void QuizEngine::setCustomQuizSettings(Json settings) {
    _customQuizSettings = settings.is_object() ? std::move(settings) : Json::object();
    Q_EMIT changed();
}

// With flagged {3, 7} and incorrect {7, 12}, all in the bank and both switched on, the pool is 3,
// 7, 12. Asked for 2, it is shuffled and cut to two; asked for 20, it stays at three in that order
// and is not filled up from the bank.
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
    // The whole bank also serves when the lists switched on hold no position of this bank.
    if (positions.empty()) {
        positions.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            positions[static_cast<size_t>(i)] = i;
        _random.shuffle(positions);
    } else if (static_cast<qint64>(positions.size()) > wanted) {
        _random.shuffle(positions);
    }
    // The cut follows the shuffle, so it keeps a random selection rather than the head of the
    // list. A count below 0 is treated as 0.
    if (static_cast<qint64>(positions.size()) > wanted)
        positions.resize(static_cast<size_t>(qMax<qint64>(0, wanted)));
    if (positions.empty()) {
        // Never a timed quiz without a question.
        Q_EMIT snackBar(kNoQuestions, kSnackMs);
        return;
    }

    // Without a whole number the exam time applies. A negative limit becomes 0, which the first
    // countdownTick() takes as time up.
    const std::optional<qint64> limit = integerOf(_customQuizSettings, "timeLimit");
    _clearModeFlags();
    _customQuizStarted = true;
    _beginQuiz(std::move(positions),
               limit ? static_cast<int>(std::clamp<qint64>(*limit, 0, std::numeric_limits<int>::max()))
                     : kExamSeconds);
}

// Takes a filtered copy of the incorrect list, so the walk keeps its length and order when
// _incorrectQuestions grows or is rebased meanwhile.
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
    // Done only once there is something to review, so an empty list does not end a running quiz.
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

// Abandons the quiz: completedSessions is not raised and nothing is saved, so the time counted so
// far waits in _timedStats for the next _saveStats(). _currentIndex is kept and now counts in the
// whole bank, where it is valid because no quiz list is longer than the bank.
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

// A quick review of 300 seconds counts down on ticks 1 to 300; tick 301 finds 0 left and ends it.
// A tick arriving after the quiz was stopped is ignored.
void QuizEngine::countdownTick() {
    if (!_isTimedMode)
        return;
    if (_remainingTime < 1) {
        // Stopped first, so that no further tick counts the same session as completed again.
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

// _isTimedMode and the quiz list stay set, because results() reads both.
void QuizEngine::_endByLastAnswer() {
    examstate::addToCounter(_timedStats, "completedSessions");
    _clock.stopCountdown();
    _saveStats();
    showQuizResults();
}

// Emits no changed(), as its caller goToNextQuestion() does so at the end. countdownTick() does
// not look at _isOnBreak, so ticks during a break still use up quiz time.
void QuizEngine::_startBreak() {
    _isOnBreak = true;
    _clock.startBreak(kBreakMs);
}

// A break timer that fires after the break was ended by hand or the quiz was stopped finds the
// flag cleared and changes nothing.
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

// Returns to the plain walk at the first question. Statistics, stored lists, random mode and
// custom settings are kept.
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

// One reading of the clock gives both maps the same time stamp. Both files are saved even when
// just one is reset: for the other, false makes it an ordinary save of pending counts.
void QuizEngine::_resetStats(bool resetUntimed, bool resetTimed) {
    const QDateTime now = _clock.now();
    if (resetUntimed)
        _quizStats = resetStatsMap(false, now);
    if (resetTimed)
        _timedStats = resetStatsMap(true, now);
    Q_EMIT changed();
    _saveStatsFile(examstate::kQuizStatsFile, _quizStats, _quizStatsCopy, resetUntimed);
    _saveStatsFile(examstate::kTimedStatsFile, _timedStats, _timedStatsCopy, resetTimed);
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
    _saveStatsFile(examstate::kQuizStatsFile, _quizStats, _quizStatsCopy, false);
    _saveStatsFile(examstate::kTimedStatsFile, _timedStats, _timedStatsCopy, false);
}

void QuizEngine::_reportSaveFailure(const ExamWrite& write) {
    if (write.outcome == StateWrite::Failed)
        Q_EMIT snackBar(kSaveFailedPrefix + write.error, kExamMessageMs);
    else if (write.outcome == StateWrite::Stale)
        Q_EMIT snackBar(staleWriteText(_folder), kExamMessageMs);
}

void QuizEngine::_saveStatsFile(const QString& file, Json& mine, StatsCopy& copy, bool replace) {
    // What this page counted since its previous save is one edit, added once to the file's counts of
    // the moment; a reset puts its map in place whole. The page shows the file's content with its
    // edits still on their way on top.
    const StatsCopy::Change change = copy.queue(mine, replace);
    // A reset ignores the content it is handed and returns its own map. That map is copied into
    // the lambda, so later counting does not change what is sent.
    const ExamEdit edit =
        change.replace ? ExamEdit([sent = change.mine](const std::optional<Json>&) -> std::optional<Json> {
            return sent;
        })
                       : statsEdit(change.base, change.mine);
    editExamState(*_questions, file, _folder, edit, this, [this, &mine, &copy](const ExamWrite& w) {
        _reportSaveFailure(w);
        const bool written = w.outcome == StateWrite::Written && w.content && w.content->is_object();
        // Taken before answered() changes the copy, or rebase() could not tell which counts came
        // in during the write.
        const Json before = copy.shown();
        copy.answered(written ? w.content : std::nullopt);
        mine = StatsCopy::rebase(before, mine, copy.shown()); // with what was counted meanwhile
        Q_EMIT changed();
    });
}

// Follows the same cycle as _saveStatsFile(), without a replace case. The callback keeps
// references to mine and copy, so both have to be members of the engine, not locals.
void QuizEngine::_savePositions(const QString& fileName, std::vector<int>& mine, PositionsCopy& copy) {
    // Dropped when another load has moved the stored positions to another bank meanwhile.
    const PositionsCopy::Change change = copy.queue(mine);
    editExamState(*_questions, fileName, _folder, positionsEdit(change.base, change.mine), this,
                  [this, &mine, &copy](const ExamWrite& w) {
                      _reportSaveFailure(w);
                      const std::vector<int> before = copy.shown();
                      copy.answered(w.outcome == StateWrite::Written
                                        ? std::optional<std::vector<int>>(positionsOf(w.content))
                                        : std::nullopt);
                      mine = PositionsCopy::rebase(before, mine, copy.shown());
                      Q_EMIT changed();
                  });
}

void QuizEngine::_saveIncorrectQuestions() {
    _savePositions(examstate::kIncorrectFile, _incorrectQuestions, _incorrectCopy);
}

void QuizEngine::_saveMarkedForReview() {
    _savePositions(examstate::kMarkedFile, _markedForReview, _markedCopy);
}

} // namespace tolvanex
