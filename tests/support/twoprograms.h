#pragma once

// Two programs changing one store at once, met at the race point on every run and never by a sleep.
// Each program is the test executable run again with arguments of the test's choice (its main hands
// them to the child's code). The first program is held with the store's lock taken, before it reads the
// store; the second meets that lock and is held there; the first is let go only then, and the second
// once the first has ended. Each child says where it is on its standard output, one line at a time, and
// waits for a line on its standard input at its hold.

#include "core/storage/statelock.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdio>

namespace tolvanex::twoprograms {

enum class Role { First, Second };

inline Role roleNamed(const QString& name) {
    return name == QLatin1String("first") ? Role::First : Role::Second;
}

// In a child, before its change: the first holds at its first lock taken, the second at the first lock it
// finds held, each until the parent sends a line.
inline void holdAtRacePoint(Role role) {
    const auto hold = [](const char* where) {
        static std::atomic_bool once{false};
        if (once.exchange(true))
            return;
        std::fputs(where, stdout);
        std::fflush(stdout);
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            return;
    };
    if (role == Role::First)
        statefile::StateLock::setHeldHook([hold](const QString&) { hold("held\n"); });
    else
        statefile::StateLock::setContendedHook([hold](const QString&) { hold("waiting\n"); });
}

// In a child, after its change: what became of it, for the parent to check.
inline int report(const QByteArray& result) {
    std::printf("done %s\n", result.constData());
    std::fflush(stdout);
    return 0;
}

struct Outcome {
    QByteArray first, second; // each child's report; empty when the run failed
    QString failure;          // what went wrong in the run
    bool ok() const { return failure.isEmpty(); }
};

inline QByteArray lineOf(QProcess& child) {
    while (!child.canReadLine())
        if (!child.waitForReadyRead(60000))
            return "(nothing)";
    return child.readLine().trimmed();
}

// Runs the two children with their arguments and gives their reports.
inline Outcome run(const QStringList& firstArguments, const QStringList& secondArguments) {
    Outcome out;
    QProcess first, second;
    first.setProgram(QCoreApplication::applicationFilePath());
    first.setArguments(firstArguments);
    second.setProgram(QCoreApplication::applicationFilePath());
    second.setArguments(secondArguments);
    const auto expect = [&out](QProcess& child, const QByteArray& what, const char* who) {
        const QByteArray line = lineOf(child);
        if (!line.startsWith(what) && out.failure.isEmpty())
            out.failure = QStringLiteral("%1 said \"%2\" where \"%3\" was due")
                              .arg(QLatin1String(who), QString::fromUtf8(line), QString::fromUtf8(what));
        return line;
    };
    const auto finish = [&out](QProcess& child, const char* who) {
        child.closeWriteChannel();
        if ((!child.waitForFinished(60000) || child.exitCode() != 0) && out.failure.isEmpty())
            out.failure = QStringLiteral("the %1 program did not end well: %2")
                              .arg(QLatin1String(who), QString::fromUtf8(child.readAllStandardError()));
    };
    first.start();
    expect(first, "held", "first");
    second.start();
    expect(second, "waiting", "second");
    first.write("go\n");
    out.first = expect(first, "done", "first").mid(5);
    finish(first, "first");
    second.write("go\n");
    out.second = expect(second, "done", "second").mid(5);
    finish(second, "second");
    if (!out.ok()) {
        first.kill();
        second.kill();
        first.waitForFinished();
        second.waitForFinished();
    }
    return out;
}

} // namespace tolvanex::twoprograms
