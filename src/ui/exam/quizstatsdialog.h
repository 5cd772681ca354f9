#pragma once

// The quiz statistics dialog: the untimed and the timed statistics of the quiz page, each with its
// pie of correct against wrong answers, and the three resets in its menu, each confirmed first.

#include "ui/kit/frosteddialog.h"

class QToolButton;
class QVBoxLayout;

namespace tolvanex {

class QuizEngine;

class QuizStatsDialog : public FrostedDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuizStatsDialog)
public:
    enum class Reset { Quiz, Timed, All };

    QuizStatsDialog(QWidget* anyWidgetInWindow, QuizEngine& engine);
    ~QuizStatsDialog() override;

    // showStats: opens the dialog over the window.
    static QuizStatsDialog* showStats(QWidget* anyWidgetInWindow, QuizEngine& engine);

    // A menu entry: asks first, then resets, draws again and reports in a snack bar.
    void chooseReset(Reset reset);
    QToolButton* menuButton() const { return _menu; }

    static QString resetDoneText(Reset reset);

private:
    void _redraw();
    QWidget* _buildStatsSection(const QString& title, const struct StatsSection& s, bool timed);

    QuizEngine& _engine;
    bool _wide = false;
    QWidget* _sections = nullptr;
    QVBoxLayout* _sectionsLayout = nullptr;
    QToolButton* _menu = nullptr;
};

} // namespace tolvanex
