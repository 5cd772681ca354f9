// The updater's pure rules: version order, the download record's forms, the save throttle and the
// exact text of the install scripts.

#include "core/platform/codesignature.h"
#include "core/platform/commandprocessor.h"
#include "core/update/downloadinfo.h"
#include "core/update/downloadprogress.h"
#include "core/update/installscripts.h"
#include "core/update/savethrottle.h"
#include "core/update/updateresult.h"
#include "core/update/updateservice.h"

#include <QTest>

using namespace tolvanex;

// Qt Test finds the tests through the meta-object, so a private slot runs because it is declared
// here. A slot named with a _data ending fills a table, and the slot of the same name without the
// ending then runs once for each row of it. The class has no fields, so no test depends on what
// another left behind.
class TestUpdateRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void compareVersions_data();
    void compareVersions();
    void recordFormsKeepKeyOrder();
    void textForms();
    void throttleSavesAfterMoreThanOneMiB();
    void throttleSavesAfterMoreThan500Ms();
    void installNowScript();
    void launcherScript();
    void autoInstallScript();
    void scriptPathsAreEscaped_data();
    void scriptPathsAreEscaped();
    void scriptsHoldOnlyPathsCmdReadsBack_data();
    void scriptsHoldOnlyPathsCmdReadsBack();
    void installerFileName();
    void commandLineForCmd_data();
    void commandLineForCmd();
    void nothingRunsWithoutThePlatform();
};

// The expected value is the sign seen from the remote side: 1 when remote is newer, 0 when both
// rank the same, -1 when it is older. Versions are compared part by part between the dots.
void TestUpdateRules::compareVersions_data() {
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("own");
    QTest::addColumn<int>("expected");
    QTest::newRow("2 > 1") << "2"
                           << "1" << 1;
    QTest::newRow("missing part counts 0") << "1.1"
                                           << "1" << 1;
    QTest::newRow("1.0 == 1") << "1.0"
                              << "1" << 0;
    QTest::newRow("equal") << "1"
                           << "1" << 0;
    QTest::newRow("older") << "0.9"
                           << "1" << -1;
    // The part "x" reads as 0, so this compares 1.0 with 1 and the two rank the same.
    QTest::newRow("non-number part counts 0") << "1.x"
                                              << "1" << 0;
    // The second parts compare as numbers, 10 against 9. As text "1.10" would sort before "1.9"
    // and the newer release would be missed.
    QTest::newRow("numeric, not text, order") << "1.10"
                                              << "1.9" << 1;
    // The missing parts of the remote version are filled with zeros here too: 1.0.0 is below
    // 1.0.1.
    QTest::newRow("own longer") << "1"
                                << "1.0.1" << -1;
    QTest::newRow("empty") << ""
                           << "1" << -1;
}

void TestUpdateRules::compareVersions() {
    QFETCH(QString, remote);
    QFETCH(QString, own);
    QFETCH(int, expected);
    QCOMPARE(UpdateService::compareVersions(remote, own), expected);
}

// The dumps are compared byte for byte, so the order of the keys, the absence of blanks and the
// form of the time are all part of the contract. Adding or moving a key in any of the three forms
// fails here.
void TestUpdateRules::recordFormsKeepKeyOrder() {
    // The last argument is milliseconds: 42 must come out as ".042", and 9:05:07 with its leading
    // zeros. The time is local and is written without a zone suffix.
    const QDateTime t(QDate(2026, 12, 15), QTime(9, 5, 7, 42));
    QCOMPARE(
        json::dump(DownloadInfo::started("1.5", 1000, t)),
        QByteArray(R"({"fileName":"tolvanex.exe","version":"1.5","totalBytes":1000,)"
                   R"("startedAt":"2026-12-15T09:05:07.042","lastByteReceived":0,"status":"downloading"})"));
    // The byte position comes before the time in this form and after it in the started one, and
    // the time's key is lastUpdated instead of startedAt.
    QCOMPARE(
        json::dump(DownloadInfo::inProgress("1.5", 300, 1000, t)),
        QByteArray(R"({"fileName":"tolvanex.exe","version":"1.5","totalBytes":1000,"lastByteReceived":300,)"
                   R"("lastUpdated":"2026-12-15T09:05:07.042","status":"downloading"})"));
    // The one size passed in fills two keys, totalBytes and fileSize, and lastByteReceived is gone
    // from the finished record.
    QCOMPARE(json::dump(DownloadInfo::complete("1.5", 1000, t)),
             QByteArray(R"({"fileName":"tolvanex.exe","version":"1.5","totalBytes":1000,)"
                        R"("completedAt":"2026-12-15T09:05:07.042","fileSize":1000,"status":"completed"})"));
}

void TestUpdateRules::textForms() {
    QCOMPARE(
        DownloadProgress({37, 370, 1000, false, false}).toString(),
        QString("DownloadProgress(percentage: 37, bytesReceived: 370, totalBytes: 1000, completed: false, "
                "cancelled: false)"));
    // The fields left unset show their defaults in the text: updateDownloaded prints false, and an
    // error that was never set prints as null.
    UpdateResult r;
    r.updateAvailable = true;
    r.remoteVersion = "1.5";
    r.fileName = "tolvanex.exe";
    QCOMPARE(r.toString(),
             QString("UpdateResult(updateAvailable: true, updateDownloaded: false, remoteVersion: 1.5, "
                     "fileName: tolvanex.exe, error: null)"));
}

void TestUpdateRules::throttleSavesAfterMoreThanOneMiB() {
    // 64 KiB chunks arriving at one instant: the sixteenth makes exactly 1 MiB, which is not more.
    SaveThrottle throttle;
    // reset() sets the baseline, time first and bytes second, that later due() calls measure from.
    // The clock stays at 1000 throughout, so only the byte count can make a save due.
    throttle.reset(1000, 0);
    qint64 received = 0;
    int savedAt = 0;
    // The loop ends at the first due save. Sixteen chunks are 1048576 bytes, exactly the limit,
    // and seventeen are 1114112. The bound of 40 stops a throttle that never fires, which leaves
    // savedAt at 0 and fails the comparison.
    for (int chunk = 1; chunk <= 40 && savedAt == 0; ++chunk) {
        received += 65536;
        if (throttle.due(1000, received))
            savedAt = chunk;
    }
    QCOMPARE(savedAt, 17);
}

void TestUpdateRules::throttleSavesAfterMoreThan500Ms() {
    SaveThrottle throttle;
    throttle.reset(1000, 0);
    // 1500 - 1000 is exactly 500 ms, which is not enough; one millisecond later the save is due
    // although just 10 bytes have arrived.
    QVERIFY(!throttle.due(1500, 10));
    QVERIFY(throttle.due(1501, 10));
    // After a save both baselines move, to time 1501 and byte 10. The byte limit is then counted
    // from 10, so 1048586 is not yet due and 1048587 is.
    throttle.reset(1501, 10);
    QVERIFY(!throttle.due(1501, 10 + 1048576));
    QVERIFY(throttle.due(1501, 11 + 1048576));
}

namespace {
const QString support = "C:/Users/Ann/AppData/Roaming/Tolvanex";
const QString program = "C:/Program Files/Tolvanex/Tolvanex.exe";
// The updates folder as the scripts must write it: backslashes in place of the forward slashes of
// support, and one at the end so that a file name can follow directly.
const QString dir = R"(C:\Users\Ann\AppData\Roaming\Tolvanex\updates\)";

// Builds one clean-up line of a script. The "if exist" guard skips files that were never made, and
// the line ends with its own newline so that several calls can be joined with +.
QString del(const QString& name) {
    return QString("if exist \"%1%2\" del /F /Q \"%1%2\" >nul 2>&1\n").arg(dir, name);
}
} // namespace

// Compares the whole script, because the order of its steps matters: Windows does not let the
// installer overwrite a running program, so the application is killed and given two seconds before
// the installer starts. The downloaded files are deleted after the installer has used them.
void TestUpdateRules::installNowScript() {
    const QString expected = QString("@echo off\n"
                                     "chcp 65001 >nul\n"
                                     "setlocal enabledelayedexpansion\n"
                                     "\n"
                                     "echo ======================================== >nul\n"
                                     "echo    Tolvanex Update Installer" +
                                     QString(11, ' ') +
                                     ">nul\n"
                                     "echo    Version: 1.5" +
                                     QString(19, ' ') +
                                     ">nul\n"
                                     "echo ======================================== >nul\n"
                                     "\n"
                                     "echo Step 1: Closing Tolvanex application... >nul\n"
                                     "taskkill /F /IM \"Tolvanex.exe\" >nul 2>&1\n"
                                     "timeout /t 2 /nobreak >nul\n"
                                     "\n"
                                     "echo Step 2: Installing update... >nul\n"
                                     "\"" +
                                     dir +
                                     "tolvanex.exe\" /SILENT /NORESTART\n"
                                     "\n"
                                     "echo Step 3: Cleaning up... >nul\n") +
                             del("tolvanex.exe") + del("download_info.json") + del("app_version.txt") +
                             del("install_now.bat") + del("launcher.bat") +
                             "\n"
                             "echo Step 4: Starting updated application... >nul\n"
                             "start \"\" \"C:\\Program Files\\Tolvanex\\Tolvanex.exe\"\n"
                             "\n"
                             "exit\n";
    // Both paths go in with forward slashes and are expected back with backslashes, so this also
    // covers the conversion.
    QCOMPARE(QString::fromUtf8(InstallScripts::installNow(support, "tolvanex.exe", "1.5", program)),
             expected);
    // Checks the hand-typed text above: each banner line must hold exactly 40 equal signs, since
    // "echo " in front and the blank behind leave no room for a longer or shorter run.
    QCOMPARE(expected.count("echo " + QString(40, '=') + " >nul\n"), 2);
}

// The script runs in two passes. Started without an argument it starts itself again through %~f0
// with the word "silent" and exits; the second pass sees that word, jumps to the label and runs
// install_now.bat. Without the argument check it would restart itself forever. The path keeps its
// forward slashes here, unlike in the other two scripts.
void TestUpdateRules::launcherScript() {
    QCOMPARE(QString::fromUtf8(InstallScripts::launcher(support)),
             QString("@echo off\n"
                     "chcp 65001 >nul\n" // the path is UTF-8: an Arabic user name must survive
                     "if \"%1\" == \"silent\" goto silent\n"
                     "start \"\" /B \"%~f0\" silent\n"
                     "exit\n"
                     "\n"
                     ":silent\n"
                     "\"C:/Users/Ann/AppData/Roaming/Tolvanex/updates/install_now.bat\"\n"
                     "exit\n"));
}

// This variant waits for the user to close the application instead of killing it. Every three
// seconds tasklist is piped into find, which sets errorlevel 0 when the name is there; "not
// errorlevel 1" therefore means still running, and the script goes back to the label.
void TestUpdateRules::autoInstallScript() {
    const QString expected =
        QString("@echo off\n"
                "chcp 65001 >nul\n"
                "setlocal enabledelayedexpansion\n"
                "\n"
                "echo Tolvanex Update - Waiting for application to close... >nul\n"
                "\n"
                ":check\n"
                "timeout /t 3 /nobreak >nul\n"
                "tasklist /FI \"IMAGENAME eq Tolvanex.exe\" 2>NUL | find /I \"Tolvanex.exe\" >NUL\n"
                "if not errorlevel 1 (\n"
                "    goto check\n"
                ")\n"
                "\n"
                "echo Starting installation... >nul\n"
                "\"" +
                dir +
                "tolvanex.exe\" /SILENT /NORESTART\n"
                "\n"
                ":: Cleanup ALL update files after installation\n") +
        del("tolvanex.exe") + del("download_info.json") + del("app_version.txt") +
        "if exist \"%~f0\" del /F /Q \"%~f0\" >nul 2>&1\n"
        "\n"
        ":: Start the updated application\n"
        "start \"\" \"C:\\Program Files\\Tolvanex\\Tolvanex.exe\"\n"
        "\n"
        "exit\n";
    // No version is passed, unlike to installNow(), as this script has no banner to show it in.
    QCOMPARE(QString::fromUtf8(InstallScripts::autoInstall(support, "tolvanex.exe", program)), expected);
}

// The delayed column says whether the script turns delayed expansion on, which decides whether an
// exclamation mark is special to cmd.
void TestUpdateRules::scriptPathsAreEscaped_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("delayed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "C:/a b/x" << true << R"(C:\a b\x)";
    // In a batch file %% stands for one percent sign. Left single, %PATH% would be replaced by the
    // variable's value and the path would point elsewhere.
    QTest::newRow("percent doubled") << "C:/100%PATH%/x" << true << R"(C:\100%%PATH%%\x)";
    // With delayed expansion on, a bare ! starts a variable name, so it becomes ^!. In a text that
    // holds a !, cmd also takes carets as escapes, so the path's own caret is doubled.
    QTest::newRow("bang with delayed expansion") << "C:/Hi!there^/x" << true << R"(C:\Hi^!there^^\x)";
    // Without a ! in the text cmd leaves carets alone, so doubling this one would change the path.
    QTest::newRow("caret alone stays") << "C:/a^b/x" << true << R"(C:\a^b\x)";
    QTest::newRow("bang without delayed expansion") << "C:/Hi!/x" << false << R"(C:\Hi!\x)";
}

void TestUpdateRules::scriptPathsAreEscaped() {
    QFETCH(QString, path);
    QFETCH(bool, delayed);
    QFETCH(QString, expected);
    QCOMPARE(InstallScripts::scriptPath(path, delayed), expected);

    // The same escaping reaches every line of a script that names the folder.
    if (delayed) {
        // The path is now used as the support folder of a full script. This is done for the
        // delayed rows alone, because installNow() turns delayed expansion on and escapes to
        // match.
        const QString script =
            QString::fromUtf8(InstallScripts::installNow(path, "tolvanex.exe", "2", program));
        QVERIFY(script.contains("\"" + expected + "\\updates\\tolvanex.exe\" /SILENT /NORESTART\n"));
        QVERIFY(script.contains("del /F /Q \"" + expected + "\\updates\\launcher.bat\""));
    }
}

void TestUpdateRules::scriptsHoldOnlyPathsCmdReadsBack_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("holds");
    QTest::newRow("Arabic") << QString::fromUtf8("C:\\Users\\أحمد\\AppData\\Roaming\\Tolvanex") << true;
    QTest::newRow("percent and bang") << "C:\\Users\\100%!\\x" << true;
    QTest::newRow("empty") << QString() << false;
    // Half of a surrogate pair has no UTF-8 form, so the path could not be read back from the
    // script as it was.
    QTest::newRow("lone surrogate") << QString("C:\\a") + QChar(0xD800) << false;
    QTest::newRow("control character") << "C:\\a\tb" << false;
    // The scripts put paths between double quotes, and a quote inside would end the path early.
    QTest::newRow("double quote") << "C:\\a\"b" << false;
    // The limit is inclusive: kMaxScriptPath characters fit, one more does not.
    QTest::newRow("at the length limit") << QString(InstallScripts::kMaxScriptPath, 'a') << true;
    QTest::newRow("over the length limit") << QString(InstallScripts::kMaxScriptPath + 1, 'a') << false;
    // Escaping a percent sign doubles it: the limit counts what the script holds.
    QTest::newRow("escaped over the limit")
        << QString(InstallScripts::kMaxScriptPath - 1, 'a') + "%" << false;
}

void TestUpdateRules::scriptsHoldOnlyPathsCmdReadsBack() {
    QFETCH(QString, path);
    QFETCH(bool, holds);
    QString why;
    QCOMPARE(InstallScripts::canHold(path, &why), holds);
    // The reason is filled exactly when the path is refused, so a caller can show it without a
    // second check.
    QCOMPARE(why.isEmpty(), holds);
}

void TestUpdateRules::installerFileName() {
    QVERIFY(InstallScripts::isInstallerFileName(u"tolvanex.exe"));
    // The name must match exactly, case included. The others would lead out of the folder, close
    // the quotes in the script and add a second command, or name no file.
    for (const char* bad : {"Tolvanex.exe", "../tolvanex.exe", "tolvanex.exe\" & calc", ""})
        QVERIFY2(!InstallScripts::isInstallerFileName(QString::fromUtf8(bad)), bad);
}

void TestUpdateRules::commandLineForCmd_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // empty: refused
    // The title arrives with its quotes and gets no second pair, while the path gains quotes
    // because of the blank in "Ann Lee".
    QTest::newRow("quoted title kept as it stands")
        << QStringList{"/c", "start", "/B", "\"Tolvanex Updater\"", R"(C:\Users\Ann Lee\launcher.bat)"}
        << R"(/c start /B "Tolvanex Updater" "C:\Users\Ann Lee\launcher.bat")";
    // Slashes in the path become backslashes, since cmd reads a slash as the start of a switch; /c
    // and /B are switches and keep theirs. The path has no blank and stays unquoted.
    QTest::newRow("path with forward slashes")
        << QStringList{"/c", "start", "/B", "\"Tolvanex Auto-Update\"",
                       "C:/Users/Ann/updates/auto_install.bat"}
        << R"(/c start /B "Tolvanex Auto-Update" C:\Users\Ann\updates\auto_install.bat)";
    // Outside quotes & would end the command and start another one.
    QTest::newRow("special characters quoted")
        << QStringList{"/c", R"(C:\a&b!\x.bat)"} << R"(/c "C:\a&b!\x.bat")";
    // On a command line, unlike in a batch file, %% does not stand for a percent sign, and quotes
    // do not stop %PATH% from being expanded. With no way to write it, the argument is refused.
    QTest::newRow("percent refused") << QStringList{"/c", R"(C:\100%PATH%\x.bat)"} << QString();
    QTest::newRow("stray quote refused") << QStringList{"/c", R"(C:\a"b\x.bat)"} << QString();
}

void TestUpdateRules::commandLineForCmd() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QString error;
    QCOMPARE(SystemCommandProcessor::nativeCommandLine(arguments, &error), expected);
    // A refusal gives an empty line together with an error text, and a success gives a line and no
    // error.
    QCOMPARE(error.isEmpty(), !expected.isEmpty());
}

void TestUpdateRules::nothingRunsWithoutThePlatform() {
#ifdef Q_OS_WIN
    // On Windows the call below would start a real cmd, so the test is reported as skipped there.
    QSKIP("The real command processor and signature check exist here");
#else
    SystemCommandProcessor commands;
    const CommandStart start = commands.startDetached({"/c", "exit"});
    QVERIFY(!start.started);
    QCOMPARE(start.error, QString("not supported on this platform"));
    SystemCodeSignature signature;
    // The file checked is the running test program itself, so the refusal does not come from a
    // missing file.
    QVERIFY(!signature.verify(QCoreApplication::applicationFilePath(), "Tolvanex").verified);
#endif
}

// The guiless main creates a QCoreApplication, which applicationFilePath() needs, and no window
// system. The .moc file is included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestUpdateRules)
#include "tst_updaterules.moc"
