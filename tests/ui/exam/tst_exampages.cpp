// The exam page, its question list and the quiz screen, driven through their widgets.

#include "core/config/services.h"
#include "core/exam/examstate.h"
#include "core/exam/questionlistmodel.h"
#include "core/exam/quizengine.h"
#include "core/storage/statefile.h"
#include "drugtestdata.h"
#include "testenv.h"
#include "ui/exam/duva.h"
#include "ui/exam/enhancedquestionslist.h"
#include "ui/exam/quizpage.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/snackbar.h"
#include "uitesthelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace tolvanex;

class TestExamPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingBankIsReportedAndNothingEnabled();
    void listSearchesAndFlagsAreSaved();
    void listTapsArePressAndReleaseOnOneRow();
    void quizScreenFollowsTheEngine();
    void leavingIsConfirmed();
};

namespace {

void storeBank(int n) {
    Json bank = Json::array();
    for (int i = 0; i < n; ++i)
        bank.push_back({{"question_text", "Question " + std::to_string(i) + (i % 2 ? " about aspirin" : "")},
                        {"choices", {{"A", "yes"}, {"B", "no"}}},
                        {"correct_answer", "A"}});
    QVERIFY(statefile::write(questionFilePath(), testdata::encipher(json::dump(bank))));
}

} // namespace

void TestExamPages::missingBankIsReportedAndNothingEnabled() {
    TestEnv env;
    TestWindow w = makeTestWindow();
    auto* page = new Duva(env.services().network());
    w.nav->push(page);
    QTRY_VERIFY(!ModalOverlay::openDialogs(w.window.get()).isEmpty());
    QCOMPARE(SnackBar::current(page), Duva::kNotFoundSnack);
    auto* dialog = qobject_cast<AlertDialog*>(ModalOverlay::openDialogs(w.window.get()).first());
    QVERIFY(dialog);
    QVERIFY(dialog->findChild<QLabel*>() != nullptr);
    QVERIFY(!page->findChild<QToolButton*>("quizModeButton")->isEnabled());
    dialog->button(0)->click();
    QTRY_COMPARE(
        page->findChild<QLabel*>("errorText")->text(),
        QStringLiteral(
            "Error: Exception: Failed to load questions. Download the questions file from the manager."));
    QVERIFY(page->findChild<QAbstractButton*>("managerButton")->isEnabled());
}

void TestExamPages::listSearchesAndFlagsAreSaved() {
    TestEnv env;
    storeBank(45);
    QVERIFY(statefile::write(examstate::pathOf(examstate::kFlaggedFile), "[3]"));
    TestWindow w = makeTestWindow();
    auto* page = new Duva(env.services().network());
    w.nav->push(page);
    QTRY_VERIFY(page->questionsLoaded());
    EnhancedQuestionsList* list = page->questionList();
    QVERIFY(list);
    QCOMPARE(list->findChild<QLabel*>("shownCount")->text(), QStringLiteral("20 shown"));
    list->findChild<QLineEdit*>("searchField")->setText("ASPIRIN");
    QCOMPARE(list->model()->state().matchCount(), 22);

    list->_toggleFlag(0); // "Question 1 about aspirin"
    QCOMPARE(examstate::readPositionList(examstate::pathOf(examstate::kFlaggedFile)),
             (std::vector<int>{3, 1}));
    QVERIFY(list->model()->index(0).data(QuestionListModel::FlaggedRole).toBool());
    list->findChild<QPushButton*>("flaggedOnlyChip")->click();
    QCOMPARE(list->model()->state().matchCount(), 2);
    list->_toggleFlag(1); // unflag 3 while only flagged rows show: it leaves the list
    QCOMPARE(list->model()->state().matchCount(), 1);
    QCOMPARE(page->flaggedQuestions(), std::vector<int>{1});

    // A tap on a row opens its details.
    list->openDetails(0);
    QTRY_COMPARE(w.nav->top()->title(), QStringLiteral("Question Answer"));
}

void TestExamPages::listTapsArePressAndReleaseOnOneRow() {
    TestEnv env;
    storeBank(5);
    TestWindow w = makeTestWindow();
    auto* page = new Duva(env.services().network());
    w.nav->push(page);
    QTRY_VERIFY(page->questionsLoaded());
    auto* view = page->questionList()->findChild<QListView*>("questionList");
    QTRY_VERIFY(view->visualRect(view->model()->index(1, 0)).isValid());
    // A row's flag sits at its top left, inside the card's padding.
    const auto flagOf = [view](int row) {
        return view->visualRect(view->model()->index(row, 0)).topLeft() + QPoint(30, 27);
    };

    // Pressed on one row and let go on another: neither is tapped.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, flagOf(0));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, flagOf(1));
    QVERIFY(page->flaggedQuestions().empty());
    const QPoint body = view->visualRect(view->model()->index(1, 0)).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, flagOf(0));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, body);
    QCOMPARE(w.nav->top(), page);

    // A tap on a flag flags that row's question; a tap on a row opens it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, flagOf(1));
    QCOMPARE(page->flaggedQuestions(), std::vector<int>{1});
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, body);
    QTRY_COMPARE(w.nav->top()->title(), QStringLiteral("Question Answer"));
}

void TestExamPages::quizScreenFollowsTheEngine() {
    TestEnv env;
    storeBank(3);
    TestWindow w = makeTestWindow();
    auto* page = new Duva(env.services().network());
    w.nav->push(page);
    QTRY_VERIFY(page->questionsLoaded());
    page->findChild<QToolButton*>("quizModeButton")->click();
    QuizPage* quiz = page->quizPage();
    QVERIFY(quiz);
    QTRY_VERIFY(!quiz->engine()->isLoading());
    QCOMPARE(quiz->title(), QStringLiteral("Quiz Mode"));
    auto* next = quiz->findChild<QPushButton*>("nextButton");
    QVERIFY(!next->isEnabled());
    QTest::mouseClick(quiz->findChild<QWidget*>("option_B"), Qt::LeftButton);
    QVERIFY(next->isEnabled());
    QCOMPARE(quiz->findChild<QWidget*>("option_A")->property("tint").toInt(), int(OptionTint::Correct));
    QCOMPARE(quiz->findChild<QWidget*>("option_B")->property("tint").toInt(), int(OptionTint::Wrong));

    quiz->engine()->_startQuickReview();
    QCOMPARE(quiz->title(), QStringLiteral("Quick Review - 5 Minutes"));
    QCOMPARE(quiz->findChild<QLabel*>("remainingTime")->text(), QStringLiteral("Time Remaining: 0:05:00"));
    QCOMPARE(quiz->findChild<QLabel*>("questionCounter")->text(), QStringLiteral("Question 1/3"));
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(quiz->findChild<QWidget*>("option_A"), Qt::LeftButton);
        QCOMPARE(quiz->findChild<QWidget*>("option_A")->property("tint").toInt(), int(OptionTint::None));
        next->click();
    }
    QTRY_VERIFY(!ModalOverlay::openDialogs(w.window.get()).isEmpty());
    auto* results = qobject_cast<AlertDialog*>(ModalOverlay::openDialogs(w.window.get()).first());
    QCOMPARE(results->findChild<QLabel*>("resultLine2")->text(), QStringLiteral("Score: 100.00%"));
    results->button(0)->click(); // "OK" ends the timed quiz
    QTRY_VERIFY(!quiz->engine()->isTimedMode());
    QCOMPARE(quiz->title(), QStringLiteral("Quiz Mode"));
}

void TestExamPages::leavingIsConfirmed() {
    TestEnv env;
    TestWindow w = makeTestWindow();
    w.nav->push(new Page);
    auto* page = new Duva(env.services().network());
    w.nav->push(page);
    QTRY_VERIFY(!ModalOverlay::openDialogs(w.window.get()).isEmpty());
    ModalOverlay::openDialogs(w.window.get()).first()->dismiss(); // the load's error dialog
    QTRY_VERIFY(ModalOverlay::openDialogs(w.window.get()).isEmpty());

    w.nav->pop();
    QTRY_VERIFY(!ModalOverlay::openDialogs(w.window.get()).isEmpty());
    auto* exit = qobject_cast<AlertDialog*>(ModalOverlay::openDialogs(w.window.get()).first());
    exit->button(0)->click(); // "Cancel"
    QTRY_VERIFY(ModalOverlay::openDialogs(w.window.get()).isEmpty());
    QCOMPARE(w.nav->top(), page);
    w.nav->pop();
    QTRY_VERIFY(!ModalOverlay::openDialogs(w.window.get()).isEmpty());
    qobject_cast<AlertDialog*>(ModalOverlay::openDialogs(w.window.get()).first())
        ->button(1)
        ->click(); // "Exit"
    QTRY_COMPARE(w.nav->depth(), 1);
}

QTEST_MAIN(TestExamPages)
#include "tst_exampages.moc"
