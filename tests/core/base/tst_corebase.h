/*
 * Test classes for one executable, where Qt Test calls a private slot once for each row its _data
 * namesake adds, or just once without one.
 */
#pragma once

#include <QObject>

class TestLatestResult : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deliveries_data();
    void deliveries();
    void deliveryStartsNextRun();
    void largeValuesAreFreedOffTheUiThread();
    void workStaysOffQtsGlobalPool();
};

class TestLargeBuffer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filesReadWhole_data();
    void filesReadWhole();
    void buffersMoveAndHoldTheirBytes();
    void tablesGrowPastHugePages();
    void arenaPiecesAreApartAndOutliveIt();
};

// The child of TestWorkerPool: ends its application object while its work still runs.
int runWorkAtExit(int argc, char** argv);

class TestWorkerPool : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Starts this executable again as a child process and checks its exit code and printed line.
    void workEndsBeforeTheApplication();
    void stretchesEndWhileThePoolIsBusy();
    void jobsRunBelowTheThreadsThatQueueThem();
};
