#pragma once

// The quiz page: the body of the exam page while its quiz mode is on. It draws the quiz engine's state
// (the question with its options and feedback, the timer header, Previous and Next, the options panel,
// the marathon's break view and the loading view) and opens the results and reset dialogs.

#include "core/exam/questionbank.h"
#include "core/exam/quizclock.h"
#include "ui/kit/page.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace tolvanex {

class FlowLayout;
class QuizEngine;
struct QuizResults;
class TimerQuizClock;

class QuizPage : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuizPage)
public:
    // folder holds the state files; empty means the documents folder.
    explicit QuizPage(QuestionBankPtr questions, QWidget* parent = nullptr);
    ~QuizPage() override;

    QuizEngine* engine() const { return _engine; }
    bool isSpeedDialOpen() const { return _isSpeedDialOpen; }

    void _toggleSpeedDial();
    void showQuizResults(const QuizResults& results);
    void showResetDialog();
    // The statistics dialog and the custom quiz dialog.
    void showStats();
    void _showCustomQuizDialog();

    static inline const QString kResetDone = QStringLiteral("Progress reset successfully");

private:
    QWidget* _buildLoadingScreen();
    QWidget* _buildEmptyScreen();
    QWidget* _buildBreakScreen();
    QWidget* _buildQuestionScreen();
    QWidget* _buildSpeedDialOption(const QColor& color, const QString& icon, const QString& label,
                                   std::function<void()> action, int count = -1);
    void _redraw();
    void _redrawClock();
    void _rebuildOptions();
    void _rebuildSpeedDial();
    void _applyWidth();

    SystemQuizRandom _random;
    TimerQuizClock* _clock = nullptr;
    QuizEngine* _engine = nullptr;
    bool _isSpeedDialOpen = false;
    bool _wide = false;
    int _shownIndex = -2; // which question the option rows were built for
    int _shownPosition = -2;

    QStackedWidget* _stack = nullptr;
    QWidget* _loading = nullptr;
    QWidget* _empty = nullptr;
    QWidget* _break = nullptr;
    QWidget* _question = nullptr;
    QWidget* _timerHeader = nullptr;
    QLabel* _remaining = nullptr;
    QLabel* _counter = nullptr;
    QLabel* _questionText = nullptr;
    QToolButton* _bookmark = nullptr;
    QVBoxLayout* _optionsLayout = nullptr;
    QList<QWidget*> _optionRows;
    QPushButton* _previous = nullptr;
    QPushButton* _next = nullptr;
    QPushButton* _moreOptions = nullptr;
    QWidget* _speedDial = nullptr;
    FlowLayout* _speedDialLayout = nullptr;
    QString _speedDialShape; // which chips the panel holds
    QLabel* _noOptions = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Shown again: what other pages and programs saved meanwhile is taken in.
    void showEvent(QShowEvent* event) override;
};

} // namespace tolvanex
