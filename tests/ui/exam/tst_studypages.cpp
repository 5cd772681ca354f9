// The exam page's study tools driven through their widgets: flashcards and their custom session, the
// statistics dialog and its confirmed resets, the custom quiz dialog, and the reading page with its
// resume prompt, growing window, jumps, bookmarks drawer and bookmarks-only view.

#include "core/config/services.h"
#include "core/exam/examstate.h"
#include "core/exam/quizengine.h"
#include "core/exam/reading.h"
#include "core/exam/readinglistmodel.h"
#include "core/storage/paths.h"
#include "core/storage/statefile.h"
#include "drugtestdata.h"
#include "testenv.h"
#include "ui/exam/customquizdialog.h"
#include "ui/exam/duva.h"
#include "ui/exam/enhancedquestionslist.h"
#include "ui/exam/examwidgets.h"
#include "ui/exam/flashcardsview.h"
#include "ui/exam/quizpage.h"
#include "ui/exam/quizstatsdialog.h"
#include "ui/exam/readingpage.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/speeddial.h"
#include "uitesthelpers.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace tolvanex;

// Qt Test runs the private slots below one after another, as methods of a single object that holds
// no state between them. Apart from the pie test, which paints a bare widget, a test creates a
// TestEnv first, writes whatever state files it needs, and then builds its page, because the page
// picks the stored state up while loading. Some tests go through the full exam page, which loads
// an enciphered bank file; others hand a small in-memory bank straight to the quiz or reading
// page. Actions then go through clicks, keys or the page's own methods, and results are checked
// both in the widgets and in the files on disk.
class TestStudyPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void flashcardsFromTheList();
    void customSessionSliderStartsOffAStop();
    void statisticsResetOnlyAfterConfirmation();
    // Qt Test pairs this slot with the next by its _data suffix, calls it first, and runs the test
    // once for each row it adds. Renaming one without the other breaks the pair.
    void returnOnAResetQuestionKeepsTheData_data();
    void returnOnAResetQuestionKeepsTheData();
    void pieRunsClockwiseFromTwelve();
    void customQuizDialogClampsAndStarts();
    void readingResumesAndJumps();
    void readingPositionOutOfRangeStartsAtTheTop();
    void readingWindowGrowsNearTheEnd();
    void bookmarksDrawerAndView();
    void readingCardsMarkTheCorrectAnswer();
    void bookmarksOnlyViewFollowsTheBookmarks();
};

namespace {

// Builds n records whose correct answer is A. Odd positions carry an extra phrase, so i = 3 gives
// "Question 3 about aspirin" and i = 4 just "Question 4"; the drawer's search test depends on that
// split.
Json bankJson(int n) {
    Json bank = Json::array();
    for (int i = 0; i < n; ++i)
        bank.push_back({{"question_text", "Question " + std::to_string(i) + (i % 2 ? " about aspirin" : "")},
                        {"choices", {{"A", "yes " + std::to_string(i)}, {"B", "no"}}},
                        {"correct_answer", "A"}});
    return bank;
}

// Puts the bank where the exam page looks for it, enciphered as that page expects. QVERIFY returns
// from this helper alone: after a failed write the failure is recorded, but the calling test
// carries on.
void storeBank(int n) {
    QVERIFY(statefile::write(questionFilePath(), testdata::encipher(json::dump(bankJson(n)))));
}

// Makes the same questions as storeBank without a file, for pages that take their bank in the
// constructor. An n of 0 gives an empty bank.
QuestionBankPtr bankOf(int n) {
    std::vector<Json> records;
    for (const Json& r : bankJson(n))
        records.push_back(r);
    return makeQuestionBank(std::move(records));
}

// Pushes the page first and then lets the event loop run, as the bank arrives asynchronously.
// After ten seconds without it there is just a warning, and the page is returned all the same, so
// the test then fails at its first check on the questions.
Duva* openExam(TestEnv& env, TestWindow& w) {
    auto* page = new Duva(env.services().network());
    w.nav->push(page);
    if (!QTest::qWaitFor([&] { return page->questionsLoaded(); }, 10000))
        qWarning("bank not loaded");
    return page;
}

// Takes the last open overlay, the one on top. The result is null when nothing is open and also
// when the top dialog is of another type, so asking for QuizStatsDialog while a confirmation
// covers it gives null too.
template <typename T = AlertDialog> T* topDialog(QWidget* window) {
    const auto dialogs = ModalOverlay::openDialogs(window);
    return dialogs.isEmpty() ? nullptr : qobject_cast<T*>(dialogs.last());
}

// The shown one of the widgets of a name (one that is being replaced may still linger, hidden).
template <typename T> T* shownChild(QWidget* parent, const QString& name) {
    for (T* w : parent->findChildren<T*>(name)) {
        if (w->isVisible())
            return w;
    }
    return nullptr;
}

// Goes through rowOf because a row is not a position: the list may start later than question 0 or
// leave questions out. With a window starting at 23, question 28 is not in row 28.
QVariant cardData(ReadingPage* reading, int position, int role) {
    ReadingListModel* model = reading->listModel();
    return model->index(model->rowOf(position)).data(role);
}

// Waits for pending writes before reading, or an older position could come back. The optional
// tells a stored 0 from nothing usable in the file.
std::optional<qint64> storedProgress() {
    settleWrites();
    return readReadingProgress(Paths::inDocuments(kReadingProgressFile));
}

// Reads a state file as text once pending writes have finished. A file that can't be opened gives
// an empty string, the same as an empty file.
QString fileText(const QString& name) {
    settleWrites();
    QFile f(Paths::inDocuments(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

void TestStudyPages::flashcardsFromTheList() {
    TestEnv env;
    storeBank(3);
    QVERIFY(statefile::write(examstate::pathOf(examstate::kFlaggedFile), "[7]")); // beyond this bank
    TestWindow w = makeTestWindow();
    Duva* page = openExam(env, w);
    EnhancedQuestionsList* list = page->questionList();
    list->findChild<QPushButton*>("flashcardsChip")->click();
    FlashcardsView* cards = list->flashcardsView();
    QVERIFY(cards && cards->isVisible());
    // The count shown is one-based while currentIndex is zero-based, so the third and last card
    // further down is index 2.
    QCOMPARE(cards->findChild<QLabel*>("cardCount")->text(), QStringLiteral("Card 1/3"));
    QVERIFY(!cards->findChild<QPushButton*>("previousCard")->isEnabled());

    // A tap turns the card: the answer side sets the correct option apart.
    QTest::mouseClick(cards->card(), Qt::LeftButton);
    QVERIFY(cards->card()->answerSide());
    QCOMPARE(cards->findChild<QPushButton*>("turnCard")->text(), QStringLiteral("Show Question"));
    QVERIFY(cards->card()->findChild<QWidget*>("choice_A")->property("correct").toBool());
    QVERIFY(!cards->card()->findChild<QWidget*>("choice_B")->property("correct").toBool());

    // Flagging the shown card goes through the exam page, which saves it.
    const int shown = list->flashcards().currentPosition();
    cards->findChild<QToolButton*>("cardFlag")->click();
    // Flag 7 names no question in a bank of three, yet it stays in the saved set and the new flag
    // is appended after it. Stale flags are filtered when a session is built, not when flags are
    // saved.
    QCOMPARE(page->flaggedQuestions(), (std::vector<int>{7, shown}));
    QCOMPARE(cards->findChild<QToolButton*>("cardFlag")->toolTip(), QStringLiteral("Unflag card"));

    auto* next = cards->findChild<QPushButton*>("nextCard");
    // Three presses in all: the first goes from card 1 to 2, the second to 3, and the third has no
    // card to go to, so it opens the completion dialog and leaves the index at 2.
    next->click();
    QVERIFY(!cards->card()->answerSide()); // every move shows the question side
    next->click();
    next->click(); // on the last card
    auto* done = topDialog(w.window.get());
    QVERIFY(done);
    QCOMPARE(done->objectName(), QStringLiteral("sessionComplete"));
    QVERIFY(done->findChild<QLabel*>(QString(), Qt::FindChildrenRecursively) != nullptr);
    QCOMPARE(list->flashcards().currentIndex(), 2);
    done->button(0)->click();

    // Flagged cards only: the flag beyond the bank is left out.
    cards->findChild<QPushButton*>("flaggedFlashcardsChip")->click();
    QCOMPARE(list->flashcards().session(), std::vector<int>{shown});
    QVERIFY(cards->findChild<QLabel*>("flaggedCardsOnly")->isVisible());
    // Unflagging it keeps the card in the session.
    cards->findChild<QToolButton*>("cardFlag")->click();
    // The session is a list fixed when it was started. Taking the card out at once would pull it
    // away from under the user.
    QCOMPARE(list->flashcards().size(), 1);
    // A new flagged session is now empty: the list returns with its chip still selected.
    cards->findChild<QPushButton*>("flaggedFlashcardsChip")->click(); // off
    cards->findChild<QPushButton*>("flaggedFlashcardsChip")->click(); // on again, nothing valid flagged
    // The flagged set is now just 7, which lies beyond the bank, so the session would have no
    // cards and the flashcards close instead of showing an empty view.
    QVERIFY(!list->flashcards().isShown());
    QVERIFY(list->findChild<QPushButton*>("flashcardsChip")->isChecked());
    QVERIFY(!cards->isVisible());
}

void TestStudyPages::customSessionSliderStartsOffAStop() {
    TestEnv env;
    storeBank(23);
    TestWindow w = makeTestWindow();
    Duva* page = openExam(env, w);
    EnhancedQuestionsList* list = page->questionList();
    list->setFlashcardChip(true);
    AlertDialog* dialog = list->flashcardsView()->_showCustomSessionDialog();
    auto* content = dialog->findChild<CustomFlashcardSessionDialog*>();
    SnapSlider* slider = content->slider();
    // The stops run from 5 to 23 in steps of 6: 5, 11, 17, 23. The initial 20 is none of them, and
    // the slider must show it as it is until the user moves it.
    QCOMPARE(slider->value(), 20); // between the stops 17 and 23
    QCOMPARE(dialog->findChild<QLabel*>("rangeHint")->text(),
             QStringLiteral("Choose between 5 and 23 cards"));
    slider->setFocus();
    // From 20 one step left goes to the next stop below, 17, and not to 20 - 6 = 14, which is no
    // stop.
    QTest::keyClick(slider, Qt::Key_Left);
    QCOMPARE(slider->value(), 17);
    QCOMPARE(dialog->findChild<QLabel*>("numberText")->text(), QStringLiteral("Number of cards: 17"));
    // A press near a stop lands on it.
    QTest::mouseClick(slider, Qt::LeftButton, {}, slider->positionOf(10.5));
    QCOMPARE(slider->value(), 11);
    dialog->button(1)->click(); // "Start Session"
    QTRY_COMPARE(list->flashcards().size(), 11);
    QCOMPARE(list->flashcardsView()->findChild<QLabel*>("cardCount")->text(), QStringLiteral("Card 1/11"));
}

void TestStudyPages::statisticsResetOnlyAfterConfirmation() {
    TestEnv env;
    QVERIFY(statefile::write(examstate::pathOf(examstate::kQuizStatsFile),
                             R"({"totalQuestions":4,"correctAnswers":3,"incorrectAnswers":1})"));
    QVERIFY(statefile::write(examstate::pathOf(examstate::kTimedStatsFile), R"({"totalTimeSpent":3725})"));
    TestWindow w = makeTestWindow();
    auto* quiz = new QuizPage(bankOf(5));
    w.nav->push(quiz);
    // The engine loads its statistics files asynchronously; opening the dialog before that ends
    // could show zeros instead of the stored counts.
    QTRY_VERIFY(!quiz->engine()->isLoading());
    quiz->showStats();
    auto* stats = topDialog<QuizStatsDialog>(w.window.get());
    QVERIFY(stats);
    auto* quizSection = stats->findChild<QWidget*>("quizSection");
    // 3 of 4 questions is 75.0%.
    QCOMPARE(quizSection->findChild<QLabel*>("CorrectAnswers")->text(), QStringLiteral("3 (75.0%)"));
    QVERIFY(quizSection->findChild<StatsPie*>());
    auto* timedSection = stats->findChild<QWidget*>("timedSection");
    // The timed file holds a time but no question counts, so the section says it has no data and
    // still shows the time: 3725 s = 3600 + 2 × 60 + 5, or 1h 2m 5s.
    QVERIFY(timedSection->findChild<QWidget*>("noData"));
    QCOMPARE(timedSection->findChild<QLabel*>("TotalTimeSpent")->text(), QStringLiteral("1h 2m 5s"));

    // "Cancel" leaves everything as it was.
    stats->chooseReset(QuizStatsDialog::Reset::Quiz);
    auto* confirm = topDialog(w.window.get());
    QCOMPARE(confirm->objectName(), QStringLiteral("confirmReset"));
    confirm->button(0)->click();
    // Waits until the confirmation has gone and the statistics dialog is on top again; while the
    // confirmation is there, topDialog gives null for this type.
    QTRY_COMPARE(topDialog<QuizStatsDialog>(w.window.get()), stats);
    QCOMPARE(examstate::counter(quiz->engine()->quizStats(), "totalQuestions"), 4);

    // "Reset": the untimed statistics start again, the timed ones stay, the dialog shows the change.
    stats->chooseReset(QuizStatsDialog::Reset::Quiz);
    topDialog(w.window.get())->button(1)->click();
    QTRY_COMPARE(SnackBar::current(quiz), QStringLiteral("Quiz statistics reset successfully"));
    QVERIFY(stats->isOpen());
    // The section is looked up afresh, since the pointer taken before the reset need not survive a
    // rebuild of the dialog's content.
    QVERIFY(stats->findChild<QWidget*>("quizSection")->findChild<QWidget*>("noData"));
    // The files are checked as well as the dialog, so a reset that changed the memory alone would
    // fail here.
    QCOMPARE(examstate::counter(json::parse(fileText(examstate::kQuizStatsFile)), "totalQuestions"), 0);
    QCOMPARE(examstate::counter(json::parse(fileText(examstate::kTimedStatsFile)), "totalTimeSpent"), 3725);

    // "Reset Timed Stats" leaves the quiz statistics as they are.
    QVERIFY(statefile::write(examstate::pathOf(examstate::kQuizStatsFile), R"({"totalQuestions":2})"));
    QuizPage* again = new QuizPage(bankOf(5));
    w.nav->push(again);
    QTRY_VERIFY(!again->engine()->isLoading());
    again->showStats();
    auto* second = topDialog<QuizStatsDialog>(w.window.get());
    second->chooseReset(QuizStatsDialog::Reset::Timed);
    topDialog(w.window.get())->button(1)->click();
    QTRY_COMPARE(SnackBar::current(again), QStringLiteral("Timed statistics reset successfully"));
    QCOMPARE(examstate::counter(again->engine()->quizStats(), "totalQuestions"), 2);
    QCOMPARE(examstate::counter(json::parse(fileText(examstate::kQuizStatsFile)), "totalQuestions"), 2);
    QCOMPARE(examstate::counter(json::parse(fileText(examstate::kTimedStatsFile)), "totalTimeSpent"), 0);
    QCOMPARE(second->findChild<QWidget*>("quizSection")->findChild<QLabel*>("TotalQuestions")->text(),
             QStringLiteral("2"));
}

// Each question of the study tools whose action resets what the user did: Return presses "Cancel", never
// the action, which shows in the danger colour.
void TestStudyPages::returnOnAResetQuestionKeepsTheData_data() {
    // The question column is a key the test uses to choose which page to build and which reset to
    // ask for. The other two are the title and the action label expected in the dialog. QFETCH
    // needs the same names and types.
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("action");
    QTest::newRow("the quiz's progress") << "progress"
                                         << "Reset Progress"
                                         << "Reset";
    QTest::newRow("the quiz statistics") << "quizStats"
                                         << "Reset Quiz Stats?"
                                         << "Reset";
    QTest::newRow("the timed statistics") << "timedStats"
                                          << "Reset Timed Stats?"
                                          << "Reset";
    QTest::newRow("all statistics") << "allStats"
                                    << "Reset All Stats?"
                                    << "Reset";
    QTest::newRow("the bookmarks") << "bookmarks"
                                   << "Clear All Bookmarks"
                                   << "Clear All";
}

void TestStudyPages::returnOnAResetQuestionKeepsTheData() {
    QFETCH(QString, question);
    QFETCH(QString, title);
    QFETCH(QString, action);
    TestEnv env;
    QVERIFY(statefile::write(examstate::pathOf(examstate::kQuizStatsFile),
                             R"({"totalQuestions":4,"correctAnswers":3,"incorrectAnswers":1})"));
    QVERIFY(statefile::write(examstate::pathOf(examstate::kTimedStatsFile), R"({"totalTimeSpent":3725})"));
    QVERIFY(statefile::write(Paths::inDocuments(kReadingBookmarksFile), R"({"bookmarks":[12,3]})"));
    TestWindow w = makeTestWindow();
    QuizPage* quiz = nullptr;
    ReadingPage* reading = nullptr;
    int answered = 0;
    // The bookmarks question belongs to the reading page and the other four to the quiz page, so
    // one of the two pointers stays null and decides which checks run at the end.
    if (question == QLatin1String("bookmarks")) {
        reading = new ReadingPage(bankOf(20));
        w.nav->push(new Page);
        w.nav->top()->setBody(reading);
        // Clearing is asked for only once the stored bookmarks are in; before that there would be
        // nothing to lose.
        QTRY_VERIFY(!reading->bookmarks().isEmpty());
        reading->_clearAllBookmarks();
    } else {
        quiz = new QuizPage(bankOf(5));
        w.nav->push(quiz);
        QTRY_VERIFY(!quiz->engine()->isLoading());
        if (question == QLatin1String("progress")) {
            // Resetting progress needs some progress to lose: one option is picked and confirmed
            // with the next button, which records one result.
            QTest::mouseClick(quiz->findChild<QWidget*>("option_A"), Qt::LeftButton);
            quiz->findChild<QPushButton*>("nextButton")->click();
            answered = int(quiz->engine()->answerResults().size());
            QCOMPARE(answered, 1);
            quiz->showResetDialog();
        } else {
            quiz->showStats();
            auto* stats = topDialog<QuizStatsDialog>(w.window.get());
            QVERIFY(stats);
            // A key that is neither quizStats nor timedStats falls through to All. The title check
            // below tells a misspelt key from a real one.
            stats->chooseReset(question == QLatin1String("quizStats")    ? QuizStatsDialog::Reset::Quiz
                               : question == QLatin1String("timedStats") ? QuizStatsDialog::Reset::Timed
                                                                         : QuizStatsDialog::Reset::All);
        }
    }
    // The contents are taken with the question already open, not compared with what was written at
    // the start, because the answer given in the progress row has changed the statistics by now.
    const QString quizBefore = fileText(examstate::kQuizStatsFile);
    const QString timedBefore = fileText(examstate::kTimedStatsFile);
    AlertDialog* ask = topDialog(w.window.get());
    QVERIFY(ask);
    QCOMPARE(ask->findChild<QLabel*>("dialogTitle")->text(), title);
    // The helper gives back a description of what went wrong, or an empty string if Return kept
    // the data and the action has the danger colour and this label.
    const QString failure = returnOnDestructiveQuestion(ask, action);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    // fileText waits for pending writes, so a write set off by Return would show here even if it
    // came late.
    QCOMPARE(fileText(examstate::kQuizStatsFile), quizBefore);
    QCOMPARE(fileText(examstate::kTimedStatsFile), timedBefore);
    if (quiz) {
        // The stored 4 questions plus those answered here: 5 in the progress row and 4 in the
        // other quiz rows.
        QCOMPARE(examstate::counter(quiz->engine()->quizStats(), "totalQuestions"), 4 + answered);
        if (question == QLatin1String("progress"))
            QCOMPARE(int(quiz->engine()->answerResults().size()), answered);
    }
    if (reading) {
        QCOMPARE(reading->bookmarks().size(), 2);
        QCOMPARE(json::dump(json::parse(fileText(kReadingBookmarksFile))["bookmarks"]), QByteArray("[12,3]"));
    }
}

void TestStudyPages::pieRunsClockwiseFromTwelve() {
    // 3 right and 1 wrong: green from twelve clockwise to nine o'clock, red from nine to twelve.
    StatsPie pie(3, 1, 100);
    const QImage image = pie.grab().toImage();
    // The sample points lie 25 pixels from the centre (50, 50) in both directions, about 35 in a
    // straight line. That is well inside the radius and in the middle of a quarter, away from the
    // blended edges.
    const auto isGreen = [&](QPoint at) {
        return image.pixelColor(at) == correctColour();
    };
    const auto isRed = [&](QPoint at) {
        return image.pixelColor(at) == wrongColour();
    };
    QVERIFY(isGreen({75, 25})); // between twelve and three
    QVERIFY(isGreen({75, 75})); // between three and six
    QVERIFY(isGreen({25, 75})); // between six and nine
    QVERIFY(isRed({25, 25}));   // between nine and twelve
    // Only wrong answers: red all round.
    StatsPie wrong(0, 2, 100);
    const QImage all = wrong.grab().toImage();
    // Both points were green in the first pie.
    for (QPoint at : {QPoint(75, 25), QPoint(25, 75)})
        QCOMPARE(all.pixelColor(at), wrongColour());
}

void TestStudyPages::customQuizDialogClampsAndStarts() {
    TestEnv env;
    QVERIFY(
        statefile::write(examstate::pathOf(examstate::kIncorrectFile), "[2,9]")); // 9 lies beyond the bank
    TestWindow w = makeTestWindow();
    auto* quiz = new QuizPage(bankOf(3));
    w.nav->push(quiz);
    QTRY_VERIFY(!quiz->engine()->isLoading());
    quiz->_showCustomQuizDialog();
    auto* dialog = topDialog(w.window.get());
    auto* content = dialog->findChild<CustomQuizDialog*>();
    // The stored 20 is more than the bank holds: the dialog shows what it can offer.
    QCOMPARE(dialog->findChild<QLabel*>("numberText")->text(), QStringLiteral("Number of Questions: 5"));
    QCOMPARE(dialog->findChild<QLabel*>("rangeHint")->text(),
             QStringLiteral("Choose between 5 and 5 questions"));
    // No flagged question is stored, so the flagged option is greyed out and its quick action is
    // not there at all.
    QVERIFY(!content->findChild<QCheckBox*>("includeFlagged")->parentWidget()->isEnabled());
    QVERIFY(!dialog->findChild<QPushButton*>("flaggedOnlyQuick"));
    auto* incorrectOnly = dialog->findChild<QPushButton*>("incorrectOnlyQuick");
    // Of the stored 2 and 9 only 2 is in a bank of three, and the count on the button leaves the
    // other out.
    QCOMPARE(incorrectOnly->text(), QStringLiteral("Incorrect Only (1)"));

    // A quick action starts the quiz at once and leaves the dialog open.
    incorrectOnly->click();
    QVERIFY(quiz->engine()->isTimedMode());
    QCOMPARE(quiz->engine()->quizPositions(), std::vector<int>{2});
    QVERIFY(dialog->isOpen());

    // "Start Quiz" hands the dialog's own choices back and starts another quiz with them.
    content->findChild<QCheckBox*>("includeIncorrect")->setChecked(true);
    dialog->button(1)->click();
    QTRY_VERIFY(!dialog->isOpen());
    // The comparison is of text, so the order of the keys matters as well as the values.
    QCOMPARE(json::dump(quiz->engine()->customQuizSettings()),
             QByteArray(R"({"numberOfQuestions":5,"includeFlagged":false,"includeIncorrect":true})"));
    // Five questions were asked for, but one valid incorrect question exists, so the quiz has one
    // and isn't filled up with others.
    QCOMPARE(quiz->engine()->quizPositions(), std::vector<int>{2});
}

void TestStudyPages::readingResumesAndJumps() {
    TestEnv env;
    storeBank(30);
    QVERIFY(statefile::write(Paths::inDocuments(kReadingProgressFile), R"({"currentIndex":3})"));
    TestWindow w = makeTestWindow();
    Duva* page = openExam(env, w);
    page->findChild<QToolButton*>("readingModeButton")->click();
    ReadingPage* reading = page->readingPage();
    QVERIFY(reading);
    QVERIFY(reading->showContinueDialog());
    QVERIFY(reading->findChild<QWidget*>("continuePrompt")->isVisible());
    QVERIFY(!reading->speedDial()->isVisible());
    QCOMPARE(
        reading->findChild<QLabel*>("continueText")->text(),
        QStringLiteral("You were reading question 4. Would you like to continue from where you left off?"));
    // The window runs from 5 before the current question to 16 after it, end excluded, cut to the
    // bank. For position 3 that is max(0, -2) = 0 to 19, and it is already in place while the
    // prompt is still open.
    QCOMPARE(reading->readingWindow().start(), 0);
    QCOMPARE(reading->readingWindow().end(), 19);

    reading->findChild<QPushButton*>("continueButton")->click();
    QTRY_VERIFY(!reading->isAutoScrolling());
    QCOMPARE(reading->currentIndex(), 3);
    QCOMPARE(storedProgress(), std::optional<qint64>(3));
    // Both the new card and a neighbour are checked, so a model that marked everything as current
    // would fail.
    QVERIFY(cardData(reading, 3, ReadingListModel::CurrentRole).toBool());
    QVERIFY(!cardData(reading, 4, ReadingListModel::CurrentRole).toBool());
    QVERIFY(reading->speedDial()->isVisible());
    // The card itself was scrolled to: it lies in the viewport.
    const int top = reading->cardRect(3).top();
    QVERIFY2(top >= 0 && top < reading->listView()->viewport()->height(), qPrintable(QString::number(top)));

    // A tap on a card makes it current and saves it; a jump far away moves the window.
    QTest::mouseClick(reading->listView()->viewport(), Qt::LeftButton, {},
                      reading->cardRect(5).topLeft() + QPoint(30, 30));
    QCOMPARE(reading->currentIndex(), 5);
    QVERIFY(cardData(reading, 5, ReadingListModel::CurrentRole).toBool());
    QVERIFY(!cardData(reading, 3, ReadingListModel::CurrentRole).toBool());
    QCOMPARE(storedProgress(), std::optional<qint64>(5));
    // 28 - 5 = 23, and 28 + 16 = 44 is cut to the 30 questions of the bank.
    reading->_jumpToQuestionIndex(28);
    QCOMPARE(reading->readingWindow().start(), 23);
    QCOMPARE(reading->readingWindow().end(), 30);
    QTRY_VERIFY(!reading->isAutoScrolling());
    QCOMPARE(storedProgress(), std::optional<qint64>(28));
    // Positions run from 0 to 29, so 30 is the first one past the end. An accepted jump would have
    // started scrolling.
    reading->_jumpToQuestionIndex(30); // names no question: ignored
    QVERIFY(!reading->isAutoScrolling());

    // "Start Over" stores the first question at once.
    reading->_startFromBeginning();
    QCOMPARE(storedProgress(), std::optional<qint64>(0));
    // Back at question 0 the window is 0 to 16 again.
    QCOMPARE(reading->readingWindow().end(), 16);
}

void TestStudyPages::readingPositionOutOfRangeStartsAtTheTop() {
    // The first is one past the last question, the second is negative, and the third is not a
    // whole number. None may be rounded or moved to the nearest question.
    for (const char* stored :
         {R"({"currentIndex":30})", R"({"currentIndex":-4})", R"({"currentIndex":2.5})"}) {
        // A new environment in every round keeps the state of one case out of the next.
        TestEnv env;
        QVERIFY(statefile::write(Paths::inDocuments(kReadingProgressFile), stored));
        TestWindow w = makeTestWindow();
        auto* reading = new ReadingPage(bankOf(30));
        w.nav->push(new Page);
        w.nav->top()->setBody(reading);
        QVERIFY2(!reading->showContinueDialog(), stored);
        QCOMPARE(reading->currentIndex(), 0);
        QCOMPARE(reading->findChild<QLabel*>("readingPosition")->text(), QStringLiteral("Question 1/30"));
        QCOMPARE(reading->displayedPositions().front(), 0);
    }
    // An empty bank: question 1 of 0, nothing listed, no prompt, jumps ignored.
    TestEnv env;
    // 0 is a valid start for other banks but names no question in an empty one.
    QVERIFY(statefile::write(Paths::inDocuments(kReadingProgressFile), R"({"currentIndex":0})"));
    ReadingPage empty(bankOf(0));
    QCOMPARE(empty.findChild<QLabel*>("readingPosition")->text(), QStringLiteral("Question 1/0"));
    QVERIFY(empty.displayedPositions().empty());
    empty._jumpToQuestionIndex(0);
    QVERIFY(!empty.isAutoScrolling());
}

void TestStudyPages::readingWindowGrowsNearTheEnd() {
    TestEnv env;
    TestWindow w = makeTestWindow();
    auto* reading = new ReadingPage(bankOf(40));
    w.nav->push(new Page);
    w.nav->top()->setBody(reading);
    // Nothing is stored, so the current question is 0 and the window ends at 16.
    QCOMPARE(reading->readingWindow().end(), 16);
    QScrollBar* bar = reading->listView()->verticalScrollBar();
    // The scroll range is known only after the cards have been laid out; with a maximum of 0 the
    // next line would not move the bar.
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    // Reaching the bottom starts the loading at once, while the ten further questions come later.
    // That gap is when the loading row can be seen.
    QVERIFY(reading->isLoadingMore());
    QCOMPARE(reading->listModel()->rowCount(), 17); // 16 cards and the loading row
    QTRY_VERIFY(reading->findChild<QWidget*>("loadingRow") &&
                reading->findChild<QWidget*>("loadingRow")->isVisible());
    QTRY_COMPARE(reading->readingWindow().end(), 26);
    // Exactly the 26 cards: the loading row has left the model, and its widget follows.
    QCOMPARE(reading->listModel()->rowCount(), 26);
    QTRY_VERIFY(!reading->findChild<QWidget*>("loadingRow"));
    QCOMPARE(reading->readingWindow().start(), 0);
    QCOMPARE(reading->displayedPositions().size(), size_t(26));
    // Waits until the new cards have stretched the range and the view no longer counts as near the
    // end. A scroll bar reports only real changes of value, so setting an unchanged maximum would
    // start no further loading.
    QTRY_VERIFY(bar->value() < bar->maximum() - ReadingPage::kNearEnd);
    bar->setValue(bar->maximum());
    QTRY_COMPARE(reading->readingWindow().end(), 36);
    bar->setValue(bar->maximum());
    // 36 + 10 = 46 is cut to the 40 questions there are.
    QTRY_COMPARE(reading->readingWindow().end(), 40);
    bar->setValue(bar->maximum());
    QVERIFY(!reading->isLoadingMore()); // the end of the bank: no loading row
}

void TestStudyPages::bookmarksDrawerAndView() {
    TestEnv env;
    QVERIFY(statefile::write(Paths::inDocuments(kReadingBookmarksFile), R"({"bookmarks":[12,3,7,120]})"));
    QVERIFY(statefile::write(Paths::inDocuments(kReadingProgressFile), R"({"currentIndex":50})"));
    TestWindow w = makeTestWindow();
    auto* reading = new ReadingPage(bankOf(100));
    w.nav->push(new Page);
    w.nav->top()->setBody(reading);
    reading->_continueFromLastPosition();
    QTRY_VERIFY(!reading->isAutoScrolling());
    // The count on the page covers all stored bookmarks, 120 included, though the drawer lists
    // just the three that name a question.
    QCOMPARE(reading->findChild<QLabel*>("bookmarkCount")->text(), QStringLiteral("4"));

    // The speed dial opens the drawer.
    reading->speedDial()->open();
    auto* panelAction = shownChild<QAbstractButton>(reading, "speedDialChild0");
    QVERIFY(panelAction);
    QCOMPARE(panelAction->accessibleName(), QStringLiteral("Bookmarks Panel"));
    panelAction->click();
    BookmarksDrawer* drawer = reading->drawer();
    QTRY_VERIFY(drawer->isOpen());
    QCOMPARE(drawer->rows(), (std::vector<int>{3, 7, 12})); // 120 names no question here
    QCOMPARE(drawer->findChild<QLabel*>("bookmarksTitle")->text(), QStringLiteral("Bookmarks (3)"));
    drawer->searchField()->setText(QStringLiteral("ASPIRIN"));
    // The search ignores case. Questions 3 and 7 are odd and so mention aspirin; 12 is even and
    // drops out.
    QCOMPARE(drawer->rows(), (std::vector<int>{3, 7}));
    drawer->searchField()->setText(QStringLiteral("nothing like it"));
    QCOMPARE(drawer->findChild<QLabel*>("bookmarksEmpty")->text(), QStringLiteral("No matching bookmarks"));
    drawer->searchField()->clear();

    // A tap on a row jumps there and closes the drawer.
    QWidget* row = drawer->findChild<QWidget*>("bookmarkRow_7");
    // The drawer is still being laid out when it opens, and a click at x = 60 needs a row that
    // already has its width.
    QTRY_VERIFY(row->isVisible() && row->width() > 100);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(60, 20));
    QVERIFY(!drawer->isOpen());
    QTRY_VERIFY(!reading->isAutoScrolling());
    QCOMPARE(reading->currentIndex(), 7);

    // Bookmarking from a card: saved in insertion order, reported for a second.
    reading->listView()->scrollTo(reading->listModel()->index(reading->listModel()->rowOf(5)));
    // The button is painted by the list and is not a widget of its own, so the click goes to the
    // viewport at the button's place, which has to be in view first.
    QTRY_VERIFY(reading->listView()->viewport()->rect().contains(reading->bookmarkButtonRect(5).center()));
    QTest::mouseClick(reading->listView()->viewport(), Qt::LeftButton, {},
                      reading->bookmarkButtonRect(5).center());
    QVERIFY(cardData(reading, 5, ReadingListModel::BookmarkedRole).toBool());
    QCOMPARE(reading->currentIndex(), 7); // the button is not a tap on the card
    QCOMPARE(SnackBar::current(reading), QStringLiteral("Question 6 bookmarked"));
    QCOMPARE(SnackBar::records(reading).last().durationMs, 1000);
    // The new bookmark goes to the end, and 120 stays in the file although this bank has no such
    // question.
    QCOMPARE(json::dump(json::parse(fileText(kReadingBookmarksFile))["bookmarks"]),
             QByteArray("[12,3,7,120,5]"));
    // Another page or program bookmarks 9 and removes 120: the page takes it in when shown again,
    // and its next save keeps it.
    QVERIFY(statefile::write(Paths::inDocuments(kReadingBookmarksFile), R"({"bookmarks":[12,3,7,5,9]})"));
    // Showing the page again is what makes it read the file anew.
    reading->hide();
    reading->show();
    QCOMPARE(reading->findChild<QLabel*>("bookmarkCount")->text(), QStringLiteral("5"));
    // The count was 5 before as well, with 120 in place of 9, so it is this card that shows the
    // file was read.
    QVERIFY(cardData(reading, 9, ReadingListModel::BookmarkedRole).toBool());
    QVERIFY(statefile::write(Paths::inDocuments(kReadingBookmarksFile), R"({"bookmarks":[12,3,7,120,5,9]})"));
    // The page's own set has no 120 at this point, but the file has it back. That 120 outlives the
    // save shows the change is applied to the file's current content, not written from the page's
    // older copy.
    reading->_toggleBookmark(9);
    QCOMPARE(json::dump(json::parse(fileText(kReadingBookmarksFile))["bookmarks"]),
             QByteArray("[12,3,7,120,5]"));
    QCOMPARE(reading->findChild<QLabel*>("bookmarkCount")->text(), QStringLiteral("5"));

    // The bookmarks-only view, from a question that is not bookmarked: the lowest bookmark.
    reading->_jumpToQuestionIndex(50);
    QTRY_VERIFY(!reading->isAutoScrolling());
    reading->_toggleShowOnlyBookmarks();
    QTRY_VERIFY(!reading->isAutoScrolling());
    QCOMPARE(reading->currentIndex(), 3);
    // The view is in question order, not in the order of bookmarking, and leaves out 120.
    QCOMPARE(reading->displayedPositions(), (std::vector<int>{3, 5, 7, 12}));
    QVERIFY(reading->findChild<QWidget*>("bookmarksOnlyChip")->isVisible());
    // Turning it off, from the dial's "Show All", returns the window around the current question.
    SpeedDial* dial = reading->speedDial();
    dial->open();
    auto* showAll = shownChild<QAbstractButton>(reading, "speedDialChild1");
    QVERIFY(showAll);
    // This dial action is named after what it will do, so it reads "Show All" while the
    // bookmarks-only view is on.
    QCOMPARE(showAll->accessibleName(), QStringLiteral("Show All"));
    showAll->click();
    QTRY_VERIFY(!reading->showOnlyBookmarks());
    QCOMPARE(reading->readingWindow().start(), 0);
    // Questions 0 to 18 around question 3 (the window may already have grown at its end when the
    // view stands near its bottom).
    const std::vector<int> shown = reading->displayedPositions();
    QVERIFY(shown.size() >= 19);
    for (int i = 0; i < 19; ++i)
        QCOMPARE(shown[size_t(i)], i);

    // "Clear All" is asked first; then the view turns off and the set and file are empty.
    reading->_toggleShowOnlyBookmarks();
    QTRY_VERIFY(!reading->isAutoScrolling());
    reading->_clearAllBookmarks();
    auto* ask = topDialog(w.window.get());
    QCOMPARE(ask->objectName(), QStringLiteral("clearAllDialog"));
    ask->button(0)->click();
    QTRY_VERIFY(!reading->bookmarks().isEmpty());
    reading->_clearAllBookmarks();
    topDialog(w.window.get())->button(1)->click();
    QTRY_VERIFY(reading->bookmarks().isEmpty());
    QVERIFY(!reading->showOnlyBookmarks());
    QCOMPARE(reading->currentIndex(), 0);
    QCOMPARE(SnackBar::records(reading).last().text, QStringLiteral("All bookmarks cleared"));
    QCOMPARE(SnackBar::records(reading).last().durationMs, 4000);
    QCOMPARE(json::dump(json::parse(fileText(kReadingBookmarksFile))["bookmarks"]), QByteArray("[]"));
    reading->openBookmarksDrawer();
    QCOMPARE(drawer->findChild<QLabel*>("bookmarksEmpty")->text(), QStringLiteral("No bookmarks yet"));
    QVERIFY(!drawer->findChild<QPushButton*>("clearAllBookmarks")->isEnabled());

    // The drawer lies in a side sheet while open and goes with its page even then.
    QVERIFY(drawer->isOpen());
    // A QPointer becomes null when its object is destroyed, so the check below can see the drawer
    // go without touching freed memory.
    QPointer<BookmarksDrawer> open = drawer;
    // While open, the drawer sits in the main window's widget tree and not inside its page, so
    // deleting the page would not by itself take the drawer along.
    QVERIFY(open->window() == w.window.get());
    w.nav->pushReplacement(new Page);
    QTRY_VERIFY(!open);
    // The sheet that held the drawer must close too, or an empty overlay would stay over the next
    // page.
    QTRY_VERIFY(ModalOverlay::openDialogs(w.window.get()).isEmpty());
}

void TestStudyPages::readingCardsMarkTheCorrectAnswer() {
    TestEnv env;
    TestWindow w = makeTestWindow();
    std::vector<Json> records;
    // The third record names an answer that is not among its options, so no ring on that card may
    // be green.
    for (const char* correct : {"B", "C", "none"})
        records.push_back({{"question_text", "Which one?"},
                           {"choices", {{"A", "first"}, {"B", "second"}, {"C", "third"}}},
                           {"correct_answer", correct}});
    auto* reading = new ReadingPage(makeQuestionBank(std::move(records)));
    w.nav->push(new Page);
    w.nav->top()->setBody(reading);
    // The picture is taken once the last card has a valid place, which means the list has been
    // laid out.
    QTRY_VERIFY(reading->cardRect(2).isValid());
    const QImage image = reading->listView()->viewport()->grab().toImage();
    // The correct option's ring is green; the others are not.
    const auto greenIn = [&](QRect rect) {
        int n = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                // The rectangles are in logical pixels and the picture in device pixels, so on a
                // screen with a ratio of 2 the point (10, 5) is read at (20, 10).
                const QColor c = image.pixelColor(QPoint(x, y) * image.devicePixelRatio());
                // Green has to lead red and blue by more than 40, so white and grey don't count:
                // (60, 160, 80) adds one, (200, 200, 200) adds none.
                n += c.green() > 120 && c.green() > c.red() + 40 && c.green() > c.blue() + 40;
            }
        return n;
    };
    for (int position = 0; position < 3; ++position)
        for (int option = 0; option < 3; ++option) {
            const bool correct = (position == 0 && option == 1) || (position == 1 && option == 2);
            const int green = greenIn(reading->optionRingRect(position, option));
            // The ring is thin and its edges are blended, so more than 20 clearly green pixels are
            // enough for the correct option, while the others may not have a single one.
            QVERIFY2(
                correct ? green > 20 : green == 0,
                qPrintable(QStringLiteral("Q%1 option %2: %3").arg(position + 1).arg(option).arg(green)));
        }
}

void TestStudyPages::bookmarksOnlyViewFollowsTheBookmarks() {
    TestEnv env;
    QVERIFY(statefile::write(Paths::inDocuments(kReadingBookmarksFile), R"({"bookmarks":[3,40]})"));
    TestWindow w = makeTestWindow();
    auto* reading = new ReadingPage(bankOf(100));
    w.nav->push(new Page);
    w.nav->top()->setBody(reading);

    // A bookmarked current question is where the view goes, not the lowest bookmark.
    reading->_jumpToQuestionIndex(40);
    QTRY_VERIFY(!reading->isAutoScrolling());
    reading->_toggleShowOnlyBookmarks();
    QTRY_VERIFY(!reading->isAutoScrolling());
    QCOMPARE(reading->currentIndex(), 40);
    QCOMPARE(reading->readingWindow().start(), 35);
    // The view filters the window and not the whole bank: 3 is bookmarked as well, but lies before
    // the window's start at 35.
    QCOMPARE(reading->displayedPositions(), std::vector<int>{40});

    // Removing one bookmark keeps the view; removing the last one leaves it, around the first question.
    reading->_toggleBookmark(3);
    QVERIFY(reading->showOnlyBookmarks());
    QCOMPARE(reading->displayedPositions(), std::vector<int>{40});
    // The click removes the last bookmark from within the view that shows it. The view must switch
    // off at once, or the page would be left with an empty list.
    QTest::mouseClick(reading->listView()->viewport(), Qt::LeftButton, {},
                      reading->bookmarkButtonRect(40).center());
    QVERIFY(reading->bookmarks().isEmpty());
    QVERIFY(!reading->showOnlyBookmarks());
    QVERIFY(!reading->findChild<QWidget*>("bookmarksOnlyChip")->isVisible());
    QCOMPARE(reading->currentIndex(), 0);
    QCOMPARE(reading->readingWindow().start(), 0);
    QCOMPARE(reading->displayedPositions().front(), 0);
    // The usual first window, 0 to 16, with no filter any more.
    QCOMPARE(reading->displayedPositions().size(), size_t(16));
}

// Provides main() with an application object and runs the slots. The moc output is included after
// it because a Q_OBJECT class defined in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestStudyPages)
#include "tst_studypages.moc"
