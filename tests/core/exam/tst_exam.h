/*
 * Declares six QObject test classes and the entry points of two child processes, all served by one
 * executable. Qt Test finds the cases through the meta-object: each private slot here is either a
 * test or, when its name ends in _data, the function that fills the rows for the test of the same
 * name. main makes one object of each class and hands them to the runner together. Started with
 * "--reconcile" or "--exam-writer" and the matching number of arguments, it returns the child's
 * result instead, before any test object is made.
 */
#pragma once

#include <QObject>

// Follows a bank from stored bytes to searchable records, then checks the flags, position lists
// and counters kept beside it. The cases that write files make their TestEnv inside the test
// function, so every data row starts with a new one.
class TestQuestionBank : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void normalisesTexts_data();
    void normalisesTexts();
    void loadsTheStoredFile_data();
    void loadsTheStoredFile();
    void readsEveryRecordAsItsNormalisedDocument();
    void searchFindsWhatTheLowerCaseTextHolds();
    void checksDownloadedBytes();
    void recordAccessorsToleratePartialRecords();
    void flagToggles();
    void positionListsReadStrictly_data();
    void positionListsReadStrictly();
    void countersSaturate();
};

class TestBankRecord : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void carriesPositionsToTheSameQuestions();
    void twoPagesKeepEachOthersChanges();
    void aChangeRecordsEachStepDone();
    void duplicateTextsMoveByOccurrence();
    void sameBankTouchesNothing();
    void firstLoadKeepsPositions();
    void readingFilesMoveWithTheirQuestions();
    void pagesLoadingAtOnceMoveOnce();
    void aStopAtAnyStepIsFinishedByTheNextLoad();
    void emptyOrForeignBankKeepsPositions();
    void aPageOfAReplacedBankWritesNoPositions();
    void aDamagedChangeFileIsKeptAndNothingMoves();
    void aChangeFileThatCannotBeOpenedIsDamaged_data();
    void aChangeFileThatCannotBeOpenedIsDamaged();
    void aFailedWriteIsNotReportedAsDone();
    // main takes the "--reconcile" route only when there are exactly 3 arguments: program, flag
    // and folder. Another argument for this child means changing that count too, or the whole test
    // suite would run in the child's place.
    void twoProgramsMoveThePositionsOnce();
    // The writer child needs exactly 6 arguments in main: program, flag and four values.
    // args.mid(2) drops the first two, so runExamWriterChild receives just the four.
    void twoProgramsKeepEachOthersProgress_data();
    void twoProgramsKeepEachOthersProgress();
};

// The child process of twoProgramsMoveThePositionsOnce: "--reconcile <folder>".
int runExamReconcileChild(const QString& folder);
// The child process of twoProgramsKeepEachOthersProgress: "--exam-writer <folder> <file> <role> <n>".
int runExamWriterChild(const QStringList& args);

class TestQuizEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void freshPageAndRandomWalk();
    void sequentialWalkShowsResultsAtTheEnd();
    void previousTakesBackTheResultButNotTheCount();
    void wrongAnswersAreStoredOnceByFullListPosition();
    void changesWhileTheLockIsHeldLandOnce();
    void timedQuizSizes_data();
    void timedQuizSizes();
    void quickReviewCountsDownToZero();
    void timedQuizEndsByItsLastAnswer();
    void stopTimerKeepsThePosition();
    void marathonBreaks();
    void reviewMode();
    void customQuiz_data();
    void customQuiz();
    void emptyBankRefusesEveryStart();
    void statisticsFilesReadIndependently();
    void restartReadsBackTheFiles();
    void outOfRangePositionsAreNeverIndexed();
    void feedbackTintsOnlyOutsideTimedQuizzes();
    void resetProgressKeepsStoredLists();
    void statisticsResets();
    void aQuizOfAReplacedBankStoresNoPositions();
    void results_data();
    void results();
    void remainingTimeText_data();
    void remainingTimeText();
};

class TestQuestionList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void paging_data();
    void paging();
    void searchAndFlaggedOnly();
    void shuffleIsUndoneBySearch();
    void unflagInFlaggedOnlyRemovesTheRow();
    void highlight_data();
    void highlight();
    void highlightStaysInsideChangingLengths();
    void modelPagesAndFlags();
    void modelPassesTheTesterAtEveryStep_data();
    void modelPassesTheTesterAtEveryStep();
};

class TestQuestionFileManager : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensWithTheStoredFileOnly();
    void downloads_data();
    void downloads();
    void deletes();
    void retryRestartsAJoinedDownload();
};

class TestStudyTools : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void snapSteps_data();
    void snapSteps();
    void snapStepsFromOffAStop();
    void flashcardSessions();
    void statsSections_data();
    void statsSections();
    void customQuizChoices();
    void readingWindow_data();
    void readingWindow();
    void readingWindowRowsAndJumps();
    void readingResume_data();
    void readingResume();
    void readingBookmarks();
    void bookmarkTakenBackInFlightEndsRemoved();
    void readingListModel();
    void unreadableBookmarksAreKeptAside_data();
    void unreadableBookmarksAreKeptAside();
};
