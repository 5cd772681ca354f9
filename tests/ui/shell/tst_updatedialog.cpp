// The update-ready dialog and what its two choices lead to, over a recording updater; and the start-up
// offer of an installer downloaded in an earlier run, through the real updater on the main page.

#include "core/config/appconfig.h"
#include "core/net/httpclient.h"
#include "core/storage/paths.h"
#include "core/storage/statefile.h"
#include "core/update/downloadinfo.h"
#include "core/update/updater.h"
#include "core/update/updateservice.h"
#include "fakes/updatefakes.h"
#include "testenv.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/theme.h"
#include "ui/shell/mainpage.h"
#include "ui/shell/updatereadydialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace tolvanex;

namespace {

// Records the dialog's calls; each answer is given when the test says so.
class RecordingUpdater : public Updater {
public:
    // Counts the call and downloads nothing; a test that puts a MainPage over this updater waits
    // for the count to know the start-up work has run.
    void checkAndStartDownload() override { ++checks; }
    // Answers within the call and emits no completion, so a page over this updater starts with no
    // offer from an earlier run.
    void checkForDownloadedUpdate(std::function<void()> done) override { done(); }
    // Keeps the answer instead of giving it: a test can look at the waiting dialog, or delete the
    // page, between the request and its outcome. A second call would replace the kept callback.
    void installNow(const QString& fileName, const QString& version,
                    std::function<void(bool)> done) override {
        installs << fileName + " " + version;
        pendingInstall = std::move(done);
    }
    // Unlike installNow, answers before it returns, so scheduleResult has to be set before the
    // button is clicked.
    void scheduleInstallOnClose(const QString& fileName, std::function<void(bool)> done) override {
        schedules << fileName;
        done(scheduleResult);
    }
    // Only counts, so the test process lives on and can check whether the exit was asked for.
    void exitForInstallation() override { ++exits; }
    QString installBlocker() const override { return blocker; }

    int checks = 0;
    int exits = 0;
    QStringList installs;
    QStringList schedules;
    bool scheduleResult = true;
    // Empty means nothing stands in the way of an install; any other text is the reason shown to
    // the user.
    QString blocker;
    // Empty until installNow is called. Calling an empty std::function throws, so tests wait for
    // it to be filled before they answer.
    std::function<void(bool)> pendingInstall;
};

// Finds an open dialog by its object name. One that is still listed but no longer open is skipped,
// so a null result can mean closed as well as never shown; a match that is no AlertDialog gives
// null too.
AlertDialog* openDialog(const QWidget* window, const QString& objectName) {
    for (ModalOverlay* d : ModalOverlay::openDialogs(window))
        if (d->objectName() == objectName && d->isOpen())
            return qobject_cast<AlertDialog*>(d);
    return nullptr;
}

// A missing label reads as an empty string, so the comparison fails with both texts printed
// instead of crashing on a null pointer.
QString labelText(const QWidget* dialog, const QString& objectName) {
    const auto* l = dialog->findChild<QLabel*>(objectName);
    return l ? l->text() : QString();
}

} // namespace

// Every test gets a fresh window and a fresh recorder from init(), so the snack bar history and
// the call counts start from nothing each time.
class TestUpdateDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void offerShowsVersionAndChoices();
    void offerIgnoresTapOutsideAndEsc();
    void installNowStartedClosesProgram();
    void installNowFailedKeepsRunning();
    void installLaterReportsOutcome_data();
    void installLaterReportsOutcome();
    void blockedInstallSaysWhyAndStartsNothing();
    void pageGoneBeforeAnswerShowsNothing();
    void completionOpensDialogOnlyWhilePageExists();
    void earlierDownloadIsOfferedAtStartup();

private:
    std::unique_ptr<QWidget> _window;
    std::unique_ptr<RecordingUpdater> _updater;
};

void TestUpdateDialog::init() {
    _window = std::make_unique<QWidget>();
    _window->resize(500, 780);
    _window->show();
    QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
    _updater = std::make_unique<RecordingUpdater>();
}

void TestUpdateDialog::cleanup() {
    // The window goes first: pages and dialogs inside it were given the updater as a raw pointer,
    // which has to stay valid until they are gone.
    _window.reset();
    _updater.reset();
}

void TestUpdateDialog::offerShowsVersionAndChoices() {
    showUpdateReadyDialog(_window.get(), _updater.get(), "tolvanex.exe", "1.5");
    AlertDialog* d = openDialog(_window.get(), "updateReadyDialog");
    QVERIFY(d);
    QCOMPARE(labelText(d, "updateReadyTitle"), QString("Update Ready - v1.5"));
    QCOMPARE(labelText(d, "updateReadyText"), QString("A new version (v1.5) is ready to install!"));
    QCOMPARE(
        labelText(d, "updateReadyHint"),
        QString("Would you like to install it now? This dialog will appear each time you start the app until "
                "you decide."));
    QVERIFY(d->findChild<QLabel*>("updateReadyIcon"));
    QCOMPARE(d->buttons().size(), 2);
    QCOMPARE(d->button(0)->text(), QString("Install Later"));
    QCOMPARE(d->button(1)->text(), QString("Install Now"));
}

void TestUpdateDialog::offerIgnoresTapOutsideAndEsc() {
    showUpdateReadyDialog(_window.get(), _updater.get(), "tolvanex.exe", "1.5");
    AlertDialog* d = openDialog(_window.get(), "updateReadyDialog");
    QVERIFY(d);
    // The click lands in the top-left corner of the overlay, away from the buttons. As openDialog
    // skips a dialog that is closing, the check below would notice a dismissal that had only
    // begun.
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::keyClick(d, Qt::Key_Escape);
    QVERIFY(openDialog(_window.get(), "updateReadyDialog"));
    QVERIFY(_updater->installs.isEmpty() && _updater->schedules.isEmpty());
}

void TestUpdateDialog::installNowStartedClosesProgram() {
    showUpdateReadyDialog(_window.get(), _updater.get(), "tolvanex.exe", "1.5");
    // Button 1 is Install Now and button 0 is Install Later, the order checked in
    // offerShowsVersionAndChoices.
    QTest::mouseClick(openDialog(_window.get(), "updateReadyDialog")->button(1), Qt::LeftButton);

    QTRY_VERIFY(!openDialog(_window.get(), "updateReadyDialog"));
    AlertDialog* waiting = openDialog(_window.get(), "startingInstallationDialog");
    QVERIFY(waiting);
    QCOMPARE(labelText(waiting, "dialogTitle"), QString("Starting Installation"));
    QCOMPARE(labelText(waiting, "installationText"), QString("Preparing update installation..."));
    QVERIFY(!waiting->barrierDismissible());
    QCOMPARE(_updater->installs, QStringList{"tolvanex.exe 1.5"});
    // The answer is still held back, so the program must not have been told to exit yet.
    QCOMPARE(_updater->exits, 0);

    // From here the install counts as started: the waiting dialog closes, one message appears and
    // the exit is asked for once. The checks after the wait do not retry, so all of it must be
    // done by the time the dialog has closed.
    _updater->pendingInstall(true);
    QTRY_VERIFY(!openDialog(_window.get(), "startingInstallationDialog"));
    const auto shown = SnackBar::records(_window.get());
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QString("Installation starting... App will close in 3 seconds."));
    QCOMPARE(shown[0].durationMs, 3000);
    QCOMPARE(shown[0].background, fillUnderWhite(QColor(0x4C, 0xAF, 0x50)));
    QCOMPARE(_updater->exits, 1);
}

void TestUpdateDialog::installNowFailedKeepsRunning() {
    showUpdateReadyDialog(_window.get(), _updater.get(), "tolvanex.exe", "1.5");
    QTest::mouseClick(openDialog(_window.get(), "updateReadyDialog")->button(1), Qt::LeftButton);
    QTRY_VERIFY(_updater->pendingInstall);
    _updater->pendingInstall(false);
    QTRY_VERIFY(!openDialog(_window.get(), "startingInstallationDialog"));
    const auto shown = SnackBar::records(_window.get());
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QString("Failed to start installation. Please try again."));
    // A failure stays for the default time, not the 3000 ms of the success message, and the
    // program is not asked to exit.
    QCOMPARE(shown[0].durationMs, SnackBar::defaultDurationMs);
    QCOMPARE(shown[0].background, fillUnderWhite(QColor(0xF4, 0x43, 0x36)));
    QCOMPARE(_updater->exits, 0);
}

void TestUpdateDialog::installLaterReportsOutcome_data() {
    QTest::addColumn<bool>("scheduled");
    QTest::addColumn<QString>("text");
    QTest::newRow("scheduled") << true << "Update will install when you close the app";
    QTest::newRow("failed") << false << "Failed to start installation. Please try again.";
}

void TestUpdateDialog::installLaterReportsOutcome() {
    QFETCH(bool, scheduled);
    QFETCH(QString, text);
    _updater->scheduleResult = scheduled;
    showUpdateReadyDialog(_window.get(), _updater.get(), "tolvanex.exe", "1.5");
    QTest::mouseClick(openDialog(_window.get(), "updateReadyDialog")->button(0), Qt::LeftButton);
    QTRY_VERIFY(!openDialog(_window.get(), "updateReadyDialog"));
    QCOMPARE(_updater->schedules, QStringList{"tolvanex.exe"});
    QTRY_COMPARE(SnackBar::history(_window.get()), QStringList{text});
    // Compares two truths: the red fill must be there exactly when scheduling failed. In the
    // "scheduled" row both sides are false, in the "failed" row both are true.
    QCOMPARE(SnackBar::records(_window.get())[0].background == fillUnderWhite(QColor(0xF4, 0x43, 0x36)),
             !scheduled);
    QVERIFY(_updater->installs.isEmpty());
}

void TestUpdateDialog::blockedInstallSaysWhyAndStartsNothing() {
    _updater->blocker = "The update cannot be installed from this folder: because.";
    // Install Now first, then Install Later. Each round waits for its dialog to close, so the next
    // lookup finds the new one, and each leaves the same reason: the history must hold the text
    // twice.
    for (int choice : {1, 0}) {
        showUpdateReadyDialog(_window.get(), _updater.get(), "tolvanex.exe", "1.5");
        QTest::mouseClick(openDialog(_window.get(), "updateReadyDialog")->button(choice), Qt::LeftButton);
        QTRY_VERIFY(!openDialog(_window.get(), "updateReadyDialog"));
    }
    QTRY_COMPARE(SnackBar::history(_window.get()), QStringList(2, _updater->blocker));
    QVERIFY(!openDialog(_window.get(), "startingInstallationDialog"));
    QVERIFY(_updater->installs.isEmpty() && _updater->schedules.isEmpty());
    QCOMPARE(_updater->exits, 0);
}

// The dialog is opened for a child page but looked up through the window. The updater outlives the
// page, so its kept callback still runs after the delete; even a successful answer must then show
// no message and ask for no exit.
void TestUpdateDialog::pageGoneBeforeAnswerShowsNothing() {
    auto* page = new QWidget(_window.get());
    page->show();
    showUpdateReadyDialog(page, _updater.get(), "tolvanex.exe", "1.5");
    QTest::mouseClick(openDialog(_window.get(), "updateReadyDialog")->button(1), Qt::LeftButton);
    QTRY_VERIFY(_updater->pendingInstall);
    delete page;
    _updater->pendingInstall(true);
    QVERIFY(SnackBar::history(_window.get()).isEmpty());
    QCOMPARE(_updater->exits, 0);
}

void TestUpdateDialog::completionOpensDialogOnlyWhilePageExists() {
    auto* page = new MainPage(_updater.get(), _window.get());
    page->resize(_window->size());
    page->show();
    QTRY_COMPARE(_updater->checks, 1); // the start-up work ran once
    // The dialog is looked for right after the signal, without a retry, so it has to open while
    // the signal is being delivered. That is also why an immediate look is enough after the page
    // is deleted.
    Q_EMIT _updater->completion("tolvanex.exe", "1.6");
    AlertDialog* d = openDialog(_window.get(), "updateReadyDialog");
    QVERIFY(d);
    QCOMPARE(labelText(d, "updateReadyTitle"), QString("Update Ready - v1.6"));
    // Closes the dialog with an empty result, so neither button's choice is made.
    d->done(QVariant());
    QTRY_VERIFY(!openDialog(_window.get(), "updateReadyDialog"));

    delete page;
    Q_EMIT _updater->completion("tolvanex.exe", "1.7");
    QVERIFY(!openDialog(_window.get(), "updateReadyDialog"));
}

void TestUpdateDialog::earlierDownloadIsOfferedAtStartup() {
    // Nothing answers here: the version check that follows the offer fails quietly.
    TestEnv env("http://127.0.0.1:9/", [](AppConfig& c) {
        // The running version, 1, lies below the 1.5 recorded for the installer on disk.
        c.programVersion = "1";
        c.installerUrl = "http://127.0.0.1:9/tolvanex.exe";
    });
    const QString folder = Paths::applicationSupport() + "/updates/";
    QDir().mkpath(folder);
    QVERIFY(statefile::write(folder + "tolvanex.exe", "installer"));
    // The 9 is the length of the text "installer" written above, so the record agrees with the
    // file.
    QVERIFY(statefile::writeJson(folder + "download_info.json",
                                 DownloadInfo::complete("1.5", 9, QDateTime::currentDateTime())));

    // The fakes are declared before the service that uses them, so they are destroyed after it.
    FakeCommandProcessor commands;
    FakeCodeSignature signature;
    FakeAppExit appExit;
    Services& s = env.services();
    UpdateService service(s.http(), commands, signature, appExit, s.clock());
    {
        // The page has no parent, so it is its own window for the dialog and snack bar lookups. It
        // ends with this block, before the service it points to.
        MainPage page(&service);
        page.resize(500, 780);
        page.show();
        QTRY_VERIFY(openDialog(&page, "updateReadyDialog"));
        AlertDialog* d = openDialog(&page, "updateReadyDialog");
        QCOMPARE(labelText(d, "updateReadyTitle"), QString("Update Ready - v1.5"));
        QCOMPARE(labelText(d, "updateReadyText"), QString("A new version (v1.5) is ready to install!"));

        // Install Later, twice in one run (the offer comes again): one waiting script.
        QTest::mouseClick(d->button(0), Qt::LeftButton);
        QTRY_COMPARE(commands.starts.size(), 1);
        showUpdateReadyDialog(&page, &service, "tolvanex.exe", "1.5");
        QTest::mouseClick(openDialog(&page, "updateReadyDialog")->button(0), Qt::LeftButton);
        // Waits for the second message before counting again: a count of 1 read earlier would
        // prove nothing, as the second choice might not have been handled yet.
        QTRY_COMPARE(SnackBar::history(&page).size(), 2);
        QCOMPARE(commands.starts.size(), 1);
        QVERIFY(QFile::exists(folder + "auto_install.bat"));
        QTRY_VERIFY(!service.isLocked()); // the version check has ended
    }
}

QTEST_MAIN(TestUpdateDialog)
#include "tst_updatedialog.moc"
