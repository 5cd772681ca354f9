#pragma once

#include <QString>
#include <QStringList>

namespace tolvanex {

// What came of starting a detached command.
struct CommandStart {
    bool started = false;
    qint64 processId = 0;
    QString error; // why it did not start
};

// Starts the operating system's command processor (Windows: cmd.exe) detached from the program, with
// the given arguments. An argument that carries its own double quotes (a window title for "start")
// is passed as it stands.
class CommandProcessor {
public:
    virtual ~CommandProcessor() = default;
    virtual CommandStart startDetached(const QStringList& arguments) = 0;
    // Whether the installer's scripts can run here at all.
    virtual bool canInstall() const { return true; }
};

// The real command processor. On Windows it builds cmd.exe's command line itself, because Qt's own
// quoting would wrap an already quoted title in a second pair of quotes. Elsewhere there is no
// cmd.exe, and every start fails.
class SystemCommandProcessor : public CommandProcessor {
public:
    CommandStart startDetached(const QStringList& arguments) override;
    bool canInstall() const override;

    // The command line cmd.exe receives, paths with backslashes; empty with error set when an argument cannot
    // be passed safely (a "%" would be expanded by cmd.exe, a stray double quote would end the quoting).
    static QString nativeCommandLine(const QStringList& arguments, QString* error);
};

} // namespace tolvanex
