/*
 * Declares the test suites that main() builds and hands to the runner. Qt Test calls their private
 * slots as tests in declaration order, but a slot ending in _data only supplies rows for its
 * namesake, and init() and cleanup() run around each row.
 */
#pragma once

#include "testenv.h"
#include "testhttpserver.h"
#include "uitesthelpers.h"

#include <QObject>
#include <QWidget>
#include <memory>

class TestSearchWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void labelVariants_data();
    void labelVariants();
    void chooserPolicy_data();
    void chooserPolicy();
    void switchSearchesChooserAndRadioRedraw();
    void switchKeepsChooserWhenAsked();
    void searchFieldSlot();
    void drugHelpTexts_data();
    void drugHelpTexts();
    void helpDialogLayoutAndClosing();
};

class TestFavouriteWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void heartAddsAndRemoves();
    void heartReadsOnceWhenShown();
    /* The "[]" row expects no kept copy; the other two must survive in
       favoritedrugs.json.unreadable. */
    void heartUnreadableFileKept_data();
    void heartUnreadableFileKept();
    void heartFailedSaveReported();
    void heartFamilyOptions();
    void dialogFilterOrderAndTap();
    void dialogActiveNames();

private:
    /* Rebuilt for each data row, so heartAddsAndRemoves can expect no favorites folder at its
       start. */
    std::unique_ptr<tolvanex::TestEnv> _env;
};

class TestPageLoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void spinnerBodyComesAfterTheDataAndOnlyTheLatest();
    void pageThatStaysTakesTheDataAtOnce();
};

class TestTapTiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gestures_data();
    void gestures();
    void accessibleButton_data();
    void accessibleButton();
};

class TestManagerPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void downloadShowsProgressAndResult();
    void failedDownloadOffersRetry_data();
    void failedDownloadOffersRetry();
    void slowDownloadCancelledOrClosed_data();
    void slowDownloadCancelledOrClosed();
    void upToDateOnlyWhenWhole();
    void deleteBehindConfirmation();
    void saudiManager();

private:
    /* Declared before _env, so if both are still held at destruction, the environment goes first. */
    std::unique_ptr<tolvanex::TestHttpServer> _server;
    std::unique_ptr<tolvanex::TestEnv> _env;
    QByteArray _body;
    QByteArray _old;
    QString _folder;
};
