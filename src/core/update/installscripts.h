#pragma once

// The batch scripts that install a downloaded program update: install_now.bat (close, install, clean
// up, start again), launcher.bat (runs install_now.bat in a detached copy of itself) and
// auto_install.bat (waits until the program has ended, then installs). UTF-8, one line feed per line.
//
// Paths that go into a script are quoted and escaped for cmd.exe: "%" is doubled, and where the script
// turns on delayed expansion a path holding "!" gets "^!" (and "^^" for its carets), so that no part of
// a folder name is ever read as a variable.

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace tolvanex::InstallScripts {

// The one installer file name the updater uses.
bool isInstallerFileName(QStringView fileName);

// supportPath is the application-support folder as the program knows it; programPath the absolute path
// of the running program, which the scripts start again after the installation.
QByteArray installNow(const QString& supportPath, const QString& fileName, const QString& version,
                      const QString& programPath);
QByteArray launcher(const QString& supportPath);
QByteArray autoInstall(const QString& supportPath, const QString& fileName, const QString& programPath);

// Whether a quoted script line can name path exactly. The scripts are UTF-8 and switch the command
// processor to UTF-8 first, so any language's letters work; a path that is not valid UTF-16 (a lone
// surrogate), holds a control character or a double quote, or is longer than kMaxScriptPath cannot be
// written so that cmd.exe reads it back. why (optional) gets a sentence for the user.
inline constexpr int kMaxScriptPath = 2000; // two paths and a command stay within cmd.exe's 8191
bool canHold(const QString& path, QString* why = nullptr);

// A path as a quoted script would need it (backslashes; "%" and, with delayed expansion, "!" escaped).
QString scriptPath(const QString& path, bool delayedExpansion);

} // namespace tolvanex::InstallScripts
