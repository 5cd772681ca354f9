// Screenshots of the exam pages: the list with a highlighted search, each quiz mode with feedback, the
// marathon's break and the results dialog, over the sample question bank.

#include "screenshots_exam.h"

#include "core/exam/quizengine.h"
#include "core/storage/paths.h"
#include "core/storage/statefile.h"
#include "ui/exam/duva.h"
#include "ui/exam/enhancedquestionslist.h"
#include "ui/exam/quizpage.h"
#include "ui/kit/modaloverlay.h"
#include "ui/kit/navigator.h"
#include "ui/shell/myapp.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QThread>
#include <cstdio>

namespace tolvanex {

namespace {

void settleFor(int ms, const std::function<bool()>& ready = {}) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (ready && ready())
            break;
        QThread::msleep(5);
    }
    QApplication::processEvents();
}

bool shot(QWidget* window, const QString& folder, const QString& name) {
    settleFor(150);
    const QString path = folder + "/" + name + ".png";
    if (!window->grab().save(path))
        return false;
    std::printf("%s\n", qPrintable(path));
    return true;
}

void closeDialogs(QWidget* window) {
    for (ModalOverlay* dialog : ModalOverlay::openDialogs(window))
        dialog->dismiss();
    settleFor(100);
}

} // namespace

bool shootExamPages(MyApp* app, const QString& folder, const QString& prefix) {
    QFile sample(QStringLiteral(TOLVANEX_SAMPLE_QUESTIONS));
    if (!sample.open(QIODevice::ReadOnly) ||
        !statefile::write(Paths::inDocuments("duva/questions.json"), sample.readAll()))
        return false;
    statefile::write(Paths::inDocuments("flagged_questions.json"), "[1,4,9]");
    statefile::write(Paths::inDocuments("incorrect_questions.json"), "[2,7]");

    auto* page = new Duva;
    app->navigator()->push(page);
    settleFor(3000, [&] { return page->questionsLoaded(); });
    bool ok = shot(app, folder, prefix + "exam-list");
    page->questionList()->findChild<QLineEdit*>("searchField")->setText(QStringLiteral("drug"));
    ok &= shot(app, folder, prefix + "exam-list-search");

    page->toggleQuizMode();
    QuizPage* quiz = page->quizPage();
    settleFor(500, [&] { return !quiz->engine()->isLoading(); });
    QuizEngine* e = quiz->engine();
    e->toggleRandomMode();
    auto wrongKey = [e] {
        const auto correct = correctAnswer(*e->currentQuestion());
        for (const QuestionChoice& c : questionChoices(*e->currentQuestion()))
            if (!correct || c.key != *correct)
                return c.key;
        return QString();
    };
    e->selectAnswer(wrongKey());
    ok &= shot(app, folder, prefix + "quiz-plain-feedback");
    quiz->_toggleSpeedDial();
    ok &= shot(app, folder, prefix + "quiz-options");
    quiz->_toggleSpeedDial();

    e->_startReviewMode();
    e->selectAnswer(wrongKey());
    ok &= shot(app, folder, prefix + "quiz-review-feedback");

    e->startTimedMode();
    e->selectAnswer(wrongKey());
    ok &= shot(app, folder, prefix + "quiz-timed");
    e->_startQuickReview();
    e->selectAnswer(wrongKey());
    ok &= shot(app, folder, prefix + "quiz-quick-review");
    e->_startMarathonMode();
    for (int i = 0; i < 10; ++i) {
        e->selectAnswer(i % 3 ? wrongKey() : *correctAnswer(*e->currentQuestion()));
        e->goToNextQuestion();
    }
    ok &= shot(app, folder, prefix + "quiz-marathon-break");
    e->_endBreak();
    e->selectAnswer(wrongKey());
    ok &= shot(app, folder, prefix + "quiz-marathon");

    e->_startQuickReview();
    for (int i = 0; i < 20; ++i) {
        e->selectAnswer(i % 4 ? *correctAnswer(*e->currentQuestion()) : wrongKey());
        e->goToNextQuestion();
    }
    ok &= shot(app, folder, prefix + "quiz-results");
    closeDialogs(app);
    e->stopTimedMode();
    app->navigator()->popToFirst();
    closeDialogs(app);
    settleFor(100);
    return ok;
}

} // namespace tolvanex
