/*
 * Declares two groups of Qt Test cases. Qt Test finds the private slots through the meta-object
 * and runs them in declaration order, with init() before and cleanup() after each case or data
 * row; the members are what these calls can share.
 */
#pragma once

#include "testenv.h"
#include "testhttpserver.h"

#include <QObject>
#include <memory>

class TestDataSets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    /* The _data suffix ties this to loadOutcomes(), which runs once per row added here. */
    void loadOutcomes_data();
    void loadOutcomes();
    void flagsFollowLoads();
    void loadOutlivesItsPage();
    void overtakenLoadIsDropped();
    void versionNotice_data();
    void versionNotice();
    void fileNameVersions_data();
    void fileNameVersions();
    void sampleRepositoryLoads();

private:
    std::unique_ptr<tolvanex::TestEnv> _env;
};

class TestDataSetManager : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void progressTexts_data();
    void progressTexts();
    void freshDownload();
    void replacesOlderSet();
    void upToDateOnlyWhenWhole();
    void failedDownloadKeepsOldSet_data();
    void failedDownloadKeepsOldSet();
    void slowDownloadCancelled();
    void noContentLength();
    void badRemoteVersionChangesNothing_data();
    void badRemoteVersionChangesNothing();
    void busyRefusesSecondAction();
    void deleteFiles();
    void downloadOutlivesPage();
    void badBodyNeverReplacesSet_data();
    void badBodyNeverReplacesSet();
    void secondPageJoinsRunningDownload();
    void stalledDownloadRestartsFromNewPage();

private:
    /* Declared before _env, so if both are still set at destruction, the server outlives the
       environment. */
    std::unique_ptr<tolvanex::TestHttpServer> _server;
    std::unique_ptr<tolvanex::TestEnv> _env;
    QByteArray _body;
    QString _folder;
};
