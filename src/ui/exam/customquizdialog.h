#pragma once

// The custom quiz dialog "Create Custom Quiz": how many questions, whether only flagged or wrongly
// answered ones, and two quick actions. Its settings go back to the quiz page, which starts the quiz.

#include "core/exam/quizstats.h"
#include "core/json/jsonutil.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tolvanex {

class AlertDialog;
class SnapSlider;

class CustomQuizDialog : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomQuizDialog)
public:
    struct Args {
        Json currentSettings;
        int questionCount = 0;
        int flaggedCount = 0;
        int incorrectCount = 0;
        std::function<void(const Json& settings)> onSettingsChanged;
        std::function<void()> onStart;
    };

    explicit CustomQuizDialog(Args args, QWidget* parent = nullptr);

    // Opens the dialog over the window; the content is reachable as the dialog's content widget.
    static AlertDialog* showDialog(QWidget* anyWidgetInWindow, Args args);

    const CustomQuizChoices& choices() const { return _choices; }
    SnapSlider* slider() const { return _slider; }
    // "Start Quiz".
    void startQuiz();
    // The quick actions; the dialog stays open.
    void quickAction(bool flagged);

private:
    void _redraw();

    Args _args;
    SnapSteps _steps;
    CustomQuizChoices _choices;
    QLabel* _number = nullptr;
    SnapSlider* _slider = nullptr;
    QCheckBox* _flagged = nullptr;
    QCheckBox* _incorrect = nullptr;
};

} // namespace tolvanex
