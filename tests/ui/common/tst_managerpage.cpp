/*
 * Drives the drug data pages against a local HTTP server and checks the widgets and the data
 * folder together after each press. init() builds a new server, environment, served body and old
 * file before every test, so nothing carries over from one to the next. A test sets how the server
 * answers a path, pushes a page, clicks through PageView and waits until the manager is no longer
 * busy. Then it compares the status line, the buttons, the snack bars, and the names and bytes of
 * the files on disk.
 */
#include "core/drugs/drugdatasetmanager.h"
#include "drugtestdata.h"
#include "testhttpserver.h"
#include "tst_common.h"
#include "ui/common/datafilemanagerpage.h"
#include "ui/drugs/updateds.h"
#include "ui/drugs/updatedssaudi.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/navigator.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace tolvanex;
using namespace tolvanex::testdata;

namespace {

// Finds each widget by object name at every call and keeps only a borrowed pointer to the page.
// The page must therefore outlive each use of the view, and a renamed widget gives a null pointer
// here, not a build error.
struct PageView {
    DataFileManagerPage* page;
    QString status() const { return page->findChild<QLabel*>("statusText")->text(); }
    QLabel* downloading() const { return page->findChild<QLabel*>("downloadingText"); }
    QLabel* writing() const { return page->findChild<QLabel*>("writingText"); }
    QProgressBar* bar() const { return page->findChild<QProgressBar*>("progressBar"); }
    QPushButton* download() const { return page->findChild<QPushButton*>("downloadButton"); }
    QPushButton* remove() const { return page->findChild<QPushButton*>("deleteButton"); }
    QPushButton* retry() const { return page->findChild<QPushButton*>("retryButton"); }
    // Asks the manager, not the widgets, so a test can wait for the end of an action and then
    // judge separately what the page shows.
    bool busy() const { return page->manager()->isBusy(); }
    // Every button refuses a press while an action runs.
    bool buttonsEnabled() const {
        // isEnabled() does not depend on visibility, so the retry button counts here even while it
        // is hidden.
        return download()->isEnabled() && remove()->isEnabled() && retry()->isEnabled();
    }
};

// Sets only the pacing; the other fields keep their defaults. The pause comes with each chunk, so
// the two numbers bound the speed: 512 bytes at 40 ms is at most about 12.8 kB a second, 4096
// bytes at 10 ms about 410 kB a second.
TestHttpServer::Behaviour slowBody(int chunk, int delayMs) {
    TestHttpServer::Behaviour b;
    b.chunkBytes = chunk;
    b.chunkDelayMs = delayMs;
    return b;
}

} // namespace

void TestManagerPage::init() {
    _server = std::make_unique<TestHttpServer>();
    // The server has to listen before its base address goes to the environment. If this check
    // fails, init() returns early and Qt Test skips the test function.
    QVERIFY(_server->listen());
    _env = std::make_unique<TestEnv>(_server->baseUrl());
    // The returned bytes are what ds_12.json must hold after a download. _old plays the same part
    // for ds_11.json, to show that a failed attempt left it unchanged.
    _body = serveLargeDataSet(*_server);
    _old = encipher(kEgyptPlain);
    _folder = drugDataSetFolder(DrugCountry::Egypt);
}

void TestManagerPage::cleanup() {
    // The environment was built on the server's address, so it goes first, in the reverse order of
    // init().
    _env.reset();
    _server.reset();
}

void TestManagerPage::downloadShowsProgressAndResult() {
    putFile(_folder, "ds_11.json", _old, 100);
    // The pauses keep the download running long enough for the polls below to catch the bar
    // between empty and full.
    _server->setBehaviour(kDataSetPath, slowBody(1024, 20));
    TestWindow w = makeTestWindow();
    auto* page = new UpdateDS(_env->services().network());
    w.nav->push(page);
    PageView v{page};
    QCOMPARE(page->title(), QString("Update Data"));
    QCOMPARE(v.download()->text(), QString("Check for updates && Download")); // a plain "&", no shortcut
    QCOMPARE(v.remove()->text(), QString("Delete Drugs File"));
    // Idle: nothing looked at yet.
    QVERIFY(v.status().isEmpty());
    QCOMPARE(v.bar()->value(), 0);
    QVERIFY(!v.downloading()->isVisible() && !v.writing()->isVisible() && !v.retry()->isVisible());
    QVERIFY(v.download()->isEnabled() && v.remove()->isEnabled());

    QTest::mouseClick(v.download(), Qt::LeftButton);
    // Checked without a wait, so the click itself must disable the buttons. If the page waited for
    // the first answer, a second press could get in.
    QVERIFY(!v.download()->isEnabled() && !v.remove()->isEnabled()); // from the press on
    QTRY_VERIFY(v.bar()->value() > 0);
    QVERIFY(v.downloading()->isVisible());
    QVERIFY(v.downloading()->text().startsWith("Downloading: "));
    QVERIFY(v.downloading()->text().endsWith("%"));
    QVERIFY(!v.download()->isEnabled() && !v.remove()->isEnabled());
    QVERIFY(QFile::exists(_folder + "/ds_11.json")); // the old set stays until the new one is whole

    QTRY_VERIFY(!v.busy());
    QCOMPARE(v.status(), QString("Successfully written to storage"));
    QVERIFY(!v.downloading()->isVisible());
    QVERIFY(v.writing()->isVisible());
    QCOMPARE(v.writing()->text(), QString("Writing to storage: 100.00%"));
    QCOMPARE(v.bar()->value(), v.bar()->maximum());
    QVERIFY(!v.retry()->isVisible());
    QVERIFY(v.download()->isEnabled() && v.remove()->isEnabled());
    // Comparing the whole list proves three things at once: the new file is there, the old one is
    // gone and no partial file is left beside them.
    QCOMPARE(filesIn(_folder), QStringList{"ds_12.json"});
    QCOMPARE(readFile(_folder + "/ds_12.json"), _body);
    const QList<SnackBarMessage> snacks = SnackBar::records(w.window.get());
    // The one message is about the removed old file; the successful download itself is told only
    // in the status line.
    QCOMPARE(snacks.size(), 1);
    QCOMPARE(snacks.first().text, QString("Old files have been deleted."));
    QCOMPARE(snacks.first().durationMs, 4000);

    // A check that fails after that success: the bar and the lines are the failed attempt's, not a full
    // bar and "Writing to storage: 100.00%" under "Download failed".
    TestHttpServer::Behaviour unreachable;
    unreachable.dropBeforeBody = true;
    _server->setBehaviour("/main/set.json", unreachable);
    QTest::mouseClick(v.download(), Qt::LeftButton);
    QTRY_VERIFY(!v.busy());
    QCOMPARE(v.status(), QString("Download failed: the data server could not be reached"));
    QCOMPARE(v.bar()->value(), v.bar()->minimum());
    QVERIFY(!v.writing()->isVisible() && !v.downloading()->isVisible());
    QVERIFY(v.retry()->isVisible());
}

void TestManagerPage::failedDownloadOffersRetry_data() {
    QTest::addColumn<QString>("path"); // the request that fails
    // Not only HTTP codes: a negative value is this test's own sign for a connection dropped
    // before the body.
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("cutAfter");
    // An empty string skips the exact comparison; the test then only requires that the line does
    // not claim success.
    QTest::addColumn<QString>("said"); // the status line, when the case decides it
    QTest::newRow("404") << QString(kDataSetPath) << 404 << qint64(-1) << QString();
    QTest::newRow("cut short") << QString(kDataSetPath) << 0 << qint64(2000) << QString();
    // As with no network: the repository never answers, so not even the version is known.
    QTest::newRow("server unreachable") << QString("/main/set.json") << -1 << qint64(-1)
                                        << QString("Download failed: the data server could not be reached");
}

void TestManagerPage::failedDownloadOffersRetry() {
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(qint64, cutAfter);
    QFETCH(QString, said);
    putFile(_folder, "ds_11.json", _old, 100);
    TestHttpServer::Behaviour b;
    // Splits the column into two settings: 404 gives status 404 and no drop, 0 gives status 0 and
    // no drop, -1 gives status 0 and a drop.
    b.status = std::max(status, 0);
    b.cutAfterBytes = cutAfter;
    b.dropBeforeBody = status < 0;
    // Only this path misbehaves. In the two data set rows the version file is still answered, so
    // the failure comes while the data set itself is fetched.
    _server->setBehaviour(path, b);
    TestWindow w = makeTestWindow();
    auto* page = new UpdateDS(_env->services().network());
    w.nav->push(page);
    PageView v{page};

    QTest::mouseClick(v.download(), Qt::LeftButton);
    QTRY_VERIFY(!v.busy());
    QVERIFY(v.retry()->isVisible() && v.buttonsEnabled());
    QCOMPARE(v.retry()->text(), QString("Retry Download"));
    QVERIFY(!v.downloading()->isVisible() && !v.writing()->isVisible());
    QVERIFY(v.status() != QString("Successfully written to storage"));
    if (!said.isEmpty())
        QCOMPARE(v.status(), said);
    // "Error" must be the only message. One about deleted old files would mean that the old set
    // was removed before the new one was complete.
    QCOMPARE(SnackBar::history(w.window.get()), QStringList{"Error"});
    QCOMPARE(SnackBar::records(w.window.get()).first().durationMs, 4000);
    // The bar stands above the buttons, never over the lower one for its 4 s.
    auto* bar = w.window->findChild<SnackBar*>("snackBar");
    QVERIFY(bar && bar->isVisible());
    // geometry() of the button is relative to its parent, so mapTo() first brings its corner into
    // window coordinates to compare it with the bar.
    QVERIFY(
        !bar->geometry().intersects(QRect(v.remove()->mapTo(w.window.get(), QPoint()), v.remove()->size())));
    // The previous data set is still there, whole, and still the one the search pages take.
    QCOMPARE(filesIn(_folder), QStringList{"ds_11.json"});
    QCOMPARE(readFile(_folder + "/ds_11.json"), _old);
    QCOMPARE(currentDrugDataSetFile(DrugCountry::Egypt), _folder + "/ds_11.json");

    // Takes the failure away before the retry, then slows the good answer so that the progress
    // line can be seen.
    _server->clearBehaviours();
    _server->setBehaviour(kDataSetPath, slowBody(4096, 10));
    QTest::mouseClick(v.retry(), Qt::LeftButton);
    QVERIFY(!v.retry()->isEnabled() && !v.download()->isEnabled());
    QTRY_VERIFY(v.downloading()->isVisible());
    QVERIFY(!v.retry()->isVisible()); // gone once the retry runs
    QTRY_VERIFY(!v.busy());
    QCOMPARE(v.status(), QString("Successfully written to storage"));
    // The retry ends just as an undisturbed download does, with the old set replaced and nothing
    // left from the failed attempt.
    QCOMPARE(filesIn(_folder), QStringList{"ds_12.json"});
    QCOMPARE(readFile(_folder + "/ds_12.json"), _body);
}

void TestManagerPage::slowDownloadCancelledOrClosed_data() {
    QTest::addColumn<bool>("closePage");
    QTest::newRow("cancelled") << false;
    QTest::newRow("page closed") << true;
}

// Covers two ways to leave a running download: cancelling stops it and keeps the old file, while
// closing the page lets it run to its end. Both rows finish with the new file complete.
void TestManagerPage::slowDownloadCancelledOrClosed() {
    QFETCH(bool, closePage);
    putFile(_folder, "ds_11.json", _old, 100);
    _server->setBehaviour(kDataSetPath, slowBody(512, 40));
    TestWindow w = makeTestWindow();
    auto* page = new UpdateDS(_env->services().network());
    // A plain page goes underneath, so that pop() has a page to return to.
    w.nav->push(new Page);
    w.nav->push(page);
    PageView v{page};
    QTest::mouseClick(v.download(), Qt::LeftButton);
    QTRY_VERIFY(v.bar()->value() > 0);
    // Proves that the download is still under way; otherwise the test would cancel, or close the
    // page on, one that had already ended.
    QVERIFY(v.bar()->value() < v.bar()->maximum());

    if (!closePage) {
        page->dataSetManager()->cancelDownload();
        // No wait here: cancelDownload() must have ended the action by the time it returns.
        QVERIFY(!v.busy());
        QVERIFY(v.retry()->isVisible() && v.buttonsEnabled());
        QCOMPARE(filesIn(_folder), QStringList{"ds_11.json"});
        QCOMPARE(readFile(_folder + "/ds_11.json"), _old);
        // And the manager can try again.
        _server->clearBehaviours();
        QTest::mouseClick(v.retry(), Qt::LeftButton);
        QTRY_VERIFY(!v.busy());
        QCOMPARE(v.status(), QString("Successfully written to storage"));
    } else {
        // The download goes on without its page; the old set stays usable until the new one is whole.
        QPointer<Page> gone = page;
        // The page is deleted after this, perhaps only in a later turn of the event loop, hence
        // the wait on the QPointer. PageView v holds the same page and must not be used from here
        // on.
        w.nav->pop();
        QTRY_VERIFY(!gone);
        QCOMPARE(readFile(_folder + "/ds_11.json"), _old);
        QCOMPARE(currentDrugDataSetFile(DrugCountry::Egypt), _folder + "/ds_11.json");
        // The usual limit of five seconds would cover at most about 64 kB at 512 bytes per 40 ms,
        // so this wait gets a longer one.
        QTRY_COMPARE_WITH_TIMEOUT(filesIn(_folder), QStringList{"ds_12.json"}, 15000);
    }
    QCOMPARE(readFile(_folder + "/ds_12.json"), _body);
}

void TestManagerPage::upToDateOnlyWhenWhole() {
    TestWindow w = makeTestWindow();
    auto* page = new UpdateDS(_env->services().network());
    w.nav->push(page);
    PageView v{page};
    QStringList statuses;
    // Records the status line at every change of the manager. The final line alone could not show
    // that "Data is up-to-date" had appeared for a moment on the way.
    connect(page->manager(), &DataFileManager::changed, this, [&] { statuses << v.status(); });

    // A check by file name alone would accept this file, so the manager has to look at more than
    // the name before it skips the download.
    putFile(_folder, "ds_12.json", _body.left(_body.size() / 2)); // the right name, cut short
    QTest::mouseClick(v.download(), Qt::LeftButton);
    QTRY_VERIFY(!v.busy());
    QVERIFY(!statuses.contains("Data is up-to-date"));
    QCOMPARE(v.status(), QString("Successfully written to storage"));
    QCOMPARE(readFile(_folder + "/ds_12.json"), _body);

    QTest::mouseClick(v.download(), Qt::LeftButton);
    QTRY_VERIFY(!v.busy());
    QCOMPARE(v.status(), QString("Data is up-to-date"));
    // The one request belongs to the first press, which replaced the half file; the second press
    // found the file whole and added none.
    QCOMPARE(_server->requestCount(kDataSetPath), 1); // the whole file is not fetched again
}

void TestManagerPage::deleteBehindConfirmation() {
    putFile(_folder, "ds_11.json", _old);
    TestWindow w = makeTestWindow();
    auto* page = new UpdateDS(_env->services().network());
    w.nav->push(page);
    PageView v{page};

    // Returns null when no dialog opened or the last one is of another type, so the caller's check
    // fails cleanly instead of using a wrong pointer.
    auto openDialog = [&]() -> AlertDialog* {
        QTest::mouseClick(v.remove(), Qt::LeftButton);
        const auto dialogs = ModalOverlay::openDialogs(w.window.get());
        return dialogs.isEmpty() ? nullptr : qobject_cast<AlertDialog*>(dialogs.last());
    };
    for (const QString how : {"Cancel", "outside", "Return"}) {
        AlertDialog* dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel*>("dialogTitle")->text(), QString("Delete drugs data file?"));
        QCOMPARE(dialog->findChild<QLabel*>("dialogText")->text(),
                 QString("Are you sure you want to delete the drugs data file?"));
        // The order matters below: index 0 keeps the file and index 1 deletes it.
        QCOMPARE(dialog->button(0)->text(), QString("Cancel"));
        QCOMPARE(dialog->button(1)->text(), QString("Delete"));
        QCOMPARE(dialog->button(1)->property("variant").toString(), QString(Variant::danger));
        QPointer<AlertDialog> open = dialog;
        // Return is sent to whatever has the focus, so this branch also proves that the dialog
        // does not open with the focus on Delete.
        if (how == QLatin1String("Cancel"))
            QTest::mouseClick(dialog->button(0), Qt::LeftButton);
        else if (how == QLatin1String("Return")) // Return keeps the data set
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            QTest::mouseClick(dialog, Qt::LeftButton, {}, outsideOf(dialog));
        // The pointer turns null only when the dialog is deleted, so each round starts with a new
        // dialog and not a hidden old one.
        QTRY_VERIFY(!open);
        QCOMPARE(filesIn(_folder), QStringList{"ds_11.json"});
        QVERIFY(v.status().isEmpty());
    }
    AlertDialog* dialog = openDialog();
    QTest::mouseClick(dialog->button(1), Qt::LeftButton);
    // Read straight after the click: the deletion and its status line are done before the click
    // returns, with no action to wait for.
    QVERIFY(filesIn(_folder).isEmpty());
    QCOMPARE(v.status(), QString("Old files deleted"));
    QCOMPARE(SnackBar::history(w.window.get()), QStringList{"Old files have been deleted."});
}

// Runs the same steps on the Saudi page, which has its own server path, folder and file prefix.
// The old file is replaced here too, sds_4.json by sds_5.json, but without a snack bar.
void TestManagerPage::saudiManager() {
    const QByteArray saudi = encipher(R"([{"Trade Name":"Panadol","Scientific Name":"Paracetamol"}])");
    _server->setBody("/refs/heads/main/sds/sds_5.json", saudi);
    const QString folder = drugDataSetFolder(DrugCountry::Saudi);
    putFile(folder, "sds_4.json", _old, 100);
    TestWindow w = makeTestWindow();
    auto* page = new UpdateDSSaudi(_env->services().network());
    w.nav->push(page);
    PageView v{page};
    QCOMPARE(page->title(), QString("Update Data"));
    QTest::mouseClick(v.download(), Qt::LeftButton);
    QTRY_VERIFY(!v.busy());
    QCOMPARE(v.status(), QString("Successfully written to storage"));
    QCOMPARE(filesIn(folder), QStringList{"sds_5.json"});
    QCOMPARE(readFile(folder + "/sds_5.json"), saudi);
    QVERIFY(SnackBar::history(w.window.get()).isEmpty()); // the Saudi manager says nothing of old files
    QCOMPARE(filesIn(_folder), QStringList{});            // the Egyptian folder is not touched
}
