// Screenshots of the exam pages: the list with a highlighted search, the flashcards and their custom
// session, each quiz mode with feedback, the marathon's break, the results, the statistics (empty and
// with answers) and the custom quiz dialog, and the reading page with bookmarks and its drawer, over the
// sample question bank.

#include "screenshots_exam.h"

#include "core/config/services.h"
#include "core/exam/quizengine.h"
#include "core/storage/paths.h"
#include "core/storage/statefile.h"
#include "ui/exam/duva.h"
#include "ui/exam/enhancedquestionslist.h"
#include "ui/exam/flashcardsview.h"
#include "ui/exam/quizpage.h"
#include "ui/exam/readingpage.h"
#include "ui/kit/modaloverlay.h"
#include "ui/kit/navigator.h"
#include "ui/shell/myapp.h"

#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>

namespace tolvanex {

namespace {

// Dismisses each overlay open over window, then settles without a test so that the closing has run
// before the next step or picture.
void closeDialogs(QWidget* window, const Settle& settle) {
    for (ModalOverlay* dialog : ModalOverlay::openDialogs(window))
        dialog->dismiss();
    settle({});
}

} // namespace

// Each result is joined with &=, which does not short-circuit, so one failed picture still lets
// the later ones be taken and only turns the return value false. The early return is for the
// question bank alone: without it no page is pushed. The shots share one Duva page and one quiz
// engine, so each step starts from the state the step before left.
bool shootExamPages(MyApp* app, const Shoot& shoot, const Settle& settle) {
    QFile sample(QStringLiteral(TOLVANEX_SAMPLE_QUESTIONS));
    if (!sample.open(QIODevice::ReadOnly) ||
        !statefile::write(Paths::inDocuments("duva/questions.json"), sample.readAll()))
        return false;
    // These four files are in place before the page is built, so reading them at any time from
    // construction on finds these values. Their write results do not count towards the return
    // value.
    statefile::write(Paths::inDocuments("flagged_questions.json"), "[1,4,9]");
    statefile::write(Paths::inDocuments("incorrect_questions.json"), "[2,7]");
    statefile::write(Paths::inDocuments("reading_progress.json"), R"({"currentIndex":12})");
    statefile::write(Paths::inDocuments("reading_bookmarks.json"), R"({"bookmarks":[14,3,12,40]})");

    auto* page = new Duva(app->services().network());
    app->navigator()->push(page);
    // The list shots need the questions, so nothing is searched or photographed before the bank
    // has loaded.
    settle([&] { return page->questionsLoaded(); });
    bool ok = shoot("exam-list");
    page->questionList()->findChild<QLineEdit*>("searchField")->setText(QStringLiteral("drug"));
    ok &= shoot("exam-list-search");
    page->questionList()->findChild<QLineEdit*>("searchField")->clear();

    EnhancedQuestionsList* list = page->questionList();
    list->setFlashcardChip(true);
    ok &= shoot("flashcard-question");
    list->flashcardsView()->turn();
    settle({});
    ok &= shoot("flashcard-answer");
    list->flashcardsView()->_showCustomSessionDialog();
    ok &= shoot("flashcard-custom-session");
    closeDialogs(app, settle);
    list->setFlashcardChip(false);

    page->toggleQuizMode();
    QuizPage* quiz = page->quizPage();
    // The engine is asked for questions only once it has stopped loading, since wrongKey
    // dereferences currentQuestion.
    settle([&] { return !quiz->engine()->isLoading(); });
    QuizEngine* e = quiz->engine();
    e->_resetStats(true, true);
    quiz->showStats();
    ok &= shoot("quiz-stats-empty");
    closeDialogs(app, settle);
    e->toggleRandomMode();
    // Looks at the question current at the time of the call, so it can be reused after each move.
    // It returns the first choice whose key is not the correct one: with keys A, B, C and A
    // correct it gives B, with C correct it gives A. A question without a known answer gives its
    // first choice, one without choices an empty string.
    auto wrongKey = [e] {
        const auto correct = correctAnswer(*e->currentQuestion());
        for (const QuestionChoice& c : questionChoices(*e->currentQuestion()))
            if (!correct || c.key != *correct)
                return c.key;
        return QString();
    };
    e->selectAnswer(wrongKey());
    ok &= shoot("quiz-plain-feedback");
    quiz->_toggleSpeedDial();
    ok &= shoot("quiz-options");
    // The second toggle folds the dial away again, so it does not cover the review picture.
    quiz->_toggleSpeedDial();

    e->_startReviewMode();
    e->selectAnswer(wrongKey());
    ok &= shoot("quiz-review-feedback");

    e->startTimedMode();
    e->selectAnswer(wrongKey());
    ok &= shoot("quiz-timed");
    e->_startQuickReview();
    e->selectAnswer(wrongKey());
    ok &= shoot("quiz-quick-review");
    e->_startMarathonMode();
    // Rounds 0, 3, 6 and 9 answer correctly and the other six wrongly, which gives the session a
    // mixed record. The correct branch dereferences correctAnswer, so those questions must have
    // one.
    for (int i = 0; i < 10; ++i) {
        e->selectAnswer(i % 3 ? wrongKey() : *correctAnswer(*e->currentQuestion()));
        e->goToNextQuestion();
    }
    ok &= shoot("quiz-marathon-break");
    // The break has to end before another answer is given for the plain marathon picture.
    e->_endBreak();
    e->selectAnswer(wrongKey());
    ok &= shoot("quiz-marathon");

    e->_startQuickReview();
    // A wrong answer falls on rounds 0, 4, 8, 12 and 16, so twenty rounds submit fifteen right and
    // five wrong.
    for (int i = 0; i < 20; ++i) {
        e->selectAnswer(i % 4 ? *correctAnswer(*e->currentQuestion()) : wrongKey());
        e->goToNextQuestion();
    }
    ok &= shoot("quiz-results");
    closeDialogs(app, settle);
    e->stopTimedMode();
    quiz->showStats();
    ok &= shoot("quiz-stats");
    closeDialogs(app, settle);
    quiz->_showCustomQuizDialog();
    ok &= shoot("quiz-custom");
    closeDialogs(app, settle);

    page->toggleReadingMode();
    ReadingPage* reading = page->readingPage();
    // A first picture lays out the page's covers; the second shows them as the user sees them.
    const auto shootLaidOut = [&](const QString& name) {
        app->grab();
        settle({});
        return shoot(name);
    };
    ok &= shootLaidOut("reading-continue");
    reading->_continueFromLastPosition();
    // Continuing scrolls the page over time; a picture taken before the scroll ends would show a
    // chance position.
    settle([&] { return !reading->isAutoScrolling(); });
    ok &= shoot("reading-midway");
    reading->openBookmarksDrawer();
    settle({});
    ok &= shootLaidOut("reading-bookmarks-drawer");
    reading->drawer()->close();
    app->navigator()->popToFirst();
    closeDialogs(app, settle);
    return ok;
}

} // namespace tolvanex
