/*
 * Test classes that one main builds and runs together, with a child-process entry point for the
 * crash test.
 */
#pragma once

#include "testenv.h"

#include <QObject>
#include <memory>

class TestFavourites : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init before, and cleanup after, every test slot and every data row.
    void init();
    void cleanup();
    void firstSaveCreatesFolderAndKeepsOrder();
    void unreadableFileIsKept_data();
    void unreadableFileIsKept();
    void failedWriteKeepsOldFile();
    void killedWriterNeverTearsFile();
    void namesRoundTripByteForByte();
    void keptContentsFollowTheFile();
    void rewriteOfTheSameSizeAndTimesIsSeen();

private:
    std::unique_ptr<tolvanex::TestEnv> _env;
};

class TestSearchMode : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startTest_data();
    void startTest();
    void modes_data();
    void modes();
    void switchResetsChooser();
};

class TestServiceSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settingsFollowTheServices();
    void resultCarriesValueOrError();
};

// The child process of killedWriterNeverTearsFile.
int runFavouritesWriter(const QString& root);

class TestDataFileDownload : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Two managers share one URL; the second one's retry makes two requests in all, and both must
    // end saved.
    void retryOnAJoinedDownloadReachesEveryPage();
    // Four kinds, three depths (255, 256, 257) and two endings give 24 rows.
    void kindChecksAndLoadersAgreeOnTheNestingLimit_data();
    void kindChecksAndLoadersAgreeOnTheNestingLimit();
};
