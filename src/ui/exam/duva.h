#pragma once

// The exam page "DUVA Questions": loads the question bank once per opening (after 500 ms, on a worker),
// keeps the flagged questions, and shows the question list, the quiz page or the reading page below its
// app bar. Its
// "Manager" button replaces it by the question file manager; leaving it is confirmed.

#include "core/base/latestresult.h"
#include "core/exam/examstate.h"
#include "core/exam/pendingcopy.h"
#include "core/exam/questionbank.h"
#include "ui/kit/page.h"

#include <QPointer>
#include <vector>

class QLabel;
class QNetworkAccessManager;
class QStackedWidget;
class QToolButton;

namespace tolvanex {

class EnhancedQuestionsList;
class QuizPage;
class ReadingPage;

class Duva : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Duva)
public:
    static constexpr int kLoadDelayMs = 500;

    // network: the run's network access manager, for the question file manager's downloads.
    explicit Duva(QNetworkAccessManager& network, QWidget* parent = nullptr);
    ~Duva() override;

    bool questionsLoaded() const { return _questionsLoaded; }
    bool isQuizMode() const { return _isQuizMode; }
    bool isReadingMode() const { return _isReadingMode; }
    const std::vector<int>& flaggedQuestions() const { return _flaggedQuestions; }
    EnhancedQuestionsList* questionList() const;
    QuizPage* quizPage() const;
    ReadingPage* readingPage() const;

    // The question list's flag callback.
    void onFlagToggle(int position, bool flag);
    void toggleQuizMode();
    void toggleReadingMode();
    void openManager();

    // The exit confirmation.
    void requestLeave(std::function<void(bool)> decide) override;

    static inline const QString kNotFoundSnack =
        QStringLiteral("Questions file not found. Please download it from the manager.");
    static inline const QString kFailedText =
        QStringLiteral("Failed to load questions. Download the questions file from the manager.");

protected:
    // Shown again: the flags other pages and programs saved meanwhile are taken in.
    void showEvent(QShowEvent* event) override;

private:
    void _startLoad();
    void _onLoaded(const QuestionBankLoad& load);
    void _showFailure();
    void _loadFlaggedQuestions();
    void _saveFlaggedQuestions();
    void _showMode();

    QNetworkAccessManager& _network;
    LatestResult<QuestionBankLoad> _load{this};
    QuestionBankPtr _questions;
    bool _questionsLoaded = false;
    bool _isQuizMode = false;
    bool _isReadingMode = false;
    std::vector<int> _flaggedQuestions; // the file's list with the flags on their way to it on top
    PendingCopy<std::vector<int>, examstate::mergePositions> _flaggedCopy;
    void _takeFlagged(std::vector<int> list);
    void _takeInStoredFlags();
    void _offerFreshStart();

    QStackedWidget* _stack = nullptr;
    QLabel* _error = nullptr;
    QToolButton* _quizToggle = nullptr;
    QToolButton* _readingToggle = nullptr;
    QPointer<EnhancedQuestionsList> _list;
    QPointer<QuizPage> _quiz;
    QPointer<ReadingPage> _reading;
};

} // namespace tolvanex
