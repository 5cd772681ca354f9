/*
 * Assembles the batch scripts as lists of lines and returns them as UTF-8 bytes; saving and
 * running them is left to the caller. installNow and autoInstall share one head and one block that
 * installs and removes the update, and differ in how they get the program out of the way: the
 * first kills it, the second polls until it has ended. A path passes through scriptPath before it
 * is quoted, except in launcher, which does its own escaping. canHold tells beforehand whether a
 * path can survive this.
 */
#include "core/update/installscripts.h"

#include <QStringList>

namespace tolvanex::InstallScripts {

namespace {

// Windows compares image names without regard to case, so this also matches a running
// tolvanex.exe, the installer. The kill and the waiting loop therefore have to come before the
// line that runs the installer.
const QString programImage = QStringLiteral("Tolvanex.exe");

// Adds the quotes and nothing else: the text must already be escaped and hold no double quote,
// which canHold refuses in a path.
QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// "<support>\updates\<name>", ready for a script with delayed expansion on.
QString updateFile(const QString& supportPath, const QString& name) {
    return scriptPath(supportPath + QStringLiteral("/updates/") + name, true);
}

// One arg call fills both places. A second, chained call would search the inserted path too, and a
// folder name with a percent sign and a digit could be taken for a marker.
QString deleteIfExists(const QString& path) {
    return QStringLiteral("if exist %1 del /F /Q %1 >nul 2>&1").arg(quoted(path));
}

// The first lines of a script that reads its paths as UTF-8 with delayed expansion on.
QStringList delayedExpansionHead() {
    // The code page is switched before the first line that holds a path, because cmd.exe decodes
    // each line as it comes to it.
    return {QStringLiteral("@echo off"), QStringLiteral("chcp 65001 >nul"),
            QStringLiteral("setlocal enabledelayedexpansion"), QString()};
}

// Runs the installer silently, then removes it and the update's records; cleanUp heads the removal.
QStringList installThenRemoveUpdate(const QString& installer, const QString& supportPath,
                                    const QString& cleanUp) {
    // cmd.exe waits for a program that a batch file runs directly, so the removal begins after the
    // installer process has ended.
    return {
        quoted(installer) + QStringLiteral(" /SILENT /NORESTART"),
        QString(),
        cleanUp,
        deleteIfExists(installer),
        deleteIfExists(updateFile(supportPath, QStringLiteral("download_info.json"))),
        deleteIfExists(updateFile(supportPath, QStringLiteral("app_version.txt"))),
    };
}

QByteArray joined(const QStringList& lines) {
    QByteArray text;
    for (const QString& line : lines)
        text += line.toUtf8() + '\n';
    return text;
}

} // namespace

// The comparison is exact, so a name with a folder in front or with other capitals, such as
// "Tolvanex.exe", is refused.
bool isInstallerFileName(QStringView fileName) {
    return fileName == QLatin1String("tolvanex.exe");
}

bool canHold(const QString& path, QString* why) {
    const auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (path.isEmpty())
        return refuse(QStringLiteral("the folder path is empty"));
    if (!path.isValidUtf16())
        return refuse(QStringLiteral("the folder name holds a character that cannot be written as text"));
    for (const QChar c : path)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('"'))
            return refuse(QStringLiteral("the folder name holds a control character or a double quote"));
    // The length is taken after escaping, in the longer of the two forms: a path with 1001 percent
    // signs already counts at least 2002 characters and is refused.
    if (scriptPath(path, true).size() > kMaxScriptPath)
        return refuse(QStringLiteral("the folder path is longer than %1 characters").arg(kMaxScriptPath));
    return true;
}

// Carets are doubled before the exclamation marks are escaped; the other way round, the carets
// just added would be doubled as well. With delayed expansion "C:/50%/a^b!" becomes
// "C:\50%%\a^^b^!". Without an exclamation mark the carets stay single, since delayed expansion
// then leaves them alone.
QString scriptPath(const QString& path, bool delayedExpansion) {
    QString out = path;
    out.replace(QLatin1Char('/'), QLatin1Char('\\'));
    out.replace(QStringLiteral("%"), QStringLiteral("%%"));
    if (delayedExpansion && out.contains(QLatin1Char('!'))) {
        out.replace(QStringLiteral("^"), QStringLiteral("^^"));
        out.replace(QStringLiteral("!"), QStringLiteral("^!"));
    }
    return out;
}

// The pause of two seconds after the forced kill gives Windows time to let go of the program's
// files before the installer replaces them. In the start line the empty quotes are the window
// title; without them start would take the quoted program path for the title.
QByteArray installNow(const QString& supportPath, const QString& fileName, const QString& version,
                      const QString& programPath) {
    const QString installer = updateFile(supportPath, fileName);
    return joined(
        delayedExpansionHead() +
        QStringList{
            QStringLiteral("echo ======================================== >nul"),
            QStringLiteral("echo    Tolvanex Update Installer           >nul"),
            QStringLiteral("echo    Version: %1                   >nul").arg(version),
            QStringLiteral("echo ======================================== >nul"),
            QString(),
            QStringLiteral("echo Step 1: Closing Tolvanex application... >nul"),
            QStringLiteral("taskkill /F /IM \"%1\" >nul 2>&1").arg(programImage),
            QStringLiteral("timeout /t 2 /nobreak >nul"),
            QString(),
            QStringLiteral("echo Step 2: Installing update... >nul"),
        } +
        installThenRemoveUpdate(installer, supportPath, QStringLiteral("echo Step 3: Cleaning up... >nul")) +
        QStringList{
            deleteIfExists(updateFile(supportPath, QStringLiteral("install_now.bat"))),
            deleteIfExists(updateFile(supportPath, QStringLiteral("launcher.bat"))),
            QString(),
            QStringLiteral("echo Step 4: Starting updated application... >nul"),
            QStringLiteral("start \"\" ") + quoted(scriptPath(programPath, true)),
            QString(),
            QStringLiteral("exit"),
        });
}

QByteArray launcher(const QString& supportPath) {
    // No delayed expansion here; the path keeps the forward slashes the program formed it with.
    QString installNowPath = supportPath + QStringLiteral("/updates/install_now.bat");
    // cmd.exe turns two percent signs in a batch line into one, so a folder "50%" has to be
    // written as "50%%". An exclamation mark needs nothing here.
    installNowPath.replace(QStringLiteral("%"), QStringLiteral("%%"));
    return joined({
        QStringLiteral("@echo off"),
        // The path below is UTF-8; without this cmd.exe reads it in the OEM code page.
        QStringLiteral("chcp 65001 >nul"),
        QStringLiteral("if \"%1\" == \"silent\" goto silent"),
        QStringLiteral("start \"\" /B \"%~f0\" silent"),
        QStringLiteral("exit"),
        QString(),
        QStringLiteral(":silent"),
        quoted(installNowPath),
        QStringLiteral("exit"),
    });
}

// find returns 0 while the program is still listed, which makes "if not errorlevel 1" true and
// sends the script back to :check. Each round waits three seconds first, so the loop does not keep
// the processor busy.
QByteArray autoInstall(const QString& supportPath, const QString& fileName, const QString& programPath) {
    const QString installer = updateFile(supportPath, fileName);
    return joined(
        delayedExpansionHead() +
        QStringList{
            QStringLiteral("echo Tolvanex Update - Waiting for application to close... >nul"),
            QString(),
            QStringLiteral(":check"),
            QStringLiteral("timeout /t 3 /nobreak >nul"),
            QStringLiteral("tasklist /FI \"IMAGENAME eq %1\" 2>NUL | find /I \"%1\" >NUL").arg(programImage),
            QStringLiteral("if not errorlevel 1 ("),
            QStringLiteral("    goto check"),
            QStringLiteral(")"),
            QString(),
            QStringLiteral("echo Starting installation... >nul"),
        } +
        installThenRemoveUpdate(installer, supportPath,
                                QStringLiteral(":: Cleanup ALL update files after installation")) +
        QStringList{
            QStringLiteral("if exist \"%~f0\" del /F /Q \"%~f0\" >nul 2>&1"),
            QString(),
            QStringLiteral(":: Start the updated application"),
            QStringLiteral("start \"\" ") + quoted(scriptPath(programPath, true)),
            QString(),
            QStringLiteral("exit"),
        });
}

} // namespace tolvanex::InstallScripts
