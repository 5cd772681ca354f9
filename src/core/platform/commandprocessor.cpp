/*
 * Builds one command line out of separate arguments and starts cmd.exe detached with it. Every
 * argument is either made fit for cmd.exe or refused, and one refusal drops the whole line, so no
 * partial command ever runs. For example /c, start, "Up date" (with its own quotes) and C:/My
 * Dir/a.bat become /c start "Up date" "C:\My Dir\a.bat".
 */
#include "core/platform/commandprocessor.h"

#include <QProcess>
#include <QRegularExpression>

namespace tolvanex {

namespace {

// The size test keeps a lone double quote from counting as both the opening and the closing one. A
// further quote inside, as in "a"b", fails the test, and the caller then refuses the argument.
bool isQuotedAsItStands(const QString& argument) {
    return argument.size() >= 2 && argument.startsWith(QLatin1Char('"')) &&
           argument.endsWith(QLatin1Char('"')) &&
           !argument.mid(1, argument.size() - 2).contains(QLatin1Char('"'));
}

} // namespace

QString SystemCommandProcessor::nativeCommandLine(const QStringList& arguments, QString* error) {
    QStringList parts;
    for (QString argument : arguments) {
        // Paths go to cmd.exe with backslashes; switches such as /c keep their slash.
        if (argument.indexOf(QLatin1Char('/'), 1) > 0)
            argument.replace(QLatin1Char('/'), QLatin1Char('\\'));
        // cmd.exe expands %name% on its command line and offers no escape for it inside quotes.
        if (argument.contains(QLatin1Char('%'))) {
            if (error)
                *error = QStringLiteral("argument contains %: %1").arg(argument);
            return {};
        }
        if (isQuotedAsItStands(argument)) {
            parts << argument;
            continue;
        }
        if (argument.contains(QLatin1Char('"'))) {
            if (error)
                *error = QStringLiteral("argument contains a double quote: %1").arg(argument);
            return {};
        }
        // An empty argument is quoted too, or it would vanish from the line. The listed characters
        // separate or combine commands for cmd.exe: an unquoted a&b would run b as a second
        // command.
        const bool plain =
            !argument.isEmpty() && !argument.contains(QRegularExpression(QStringLiteral("[\\s&|<>^()!,;=]")));
        parts << (plain ? argument : QLatin1Char('"') + argument + QLatin1Char('"'));
    }
    return parts.join(QLatin1Char(' '));
}

CommandStart SystemCommandProcessor::startDetached(const QStringList& arguments) {
    CommandStart result;
#ifdef Q_OS_WIN
    const QString commandLine = nativeCommandLine(arguments, &result.error);
    // Starting with an empty line would open cmd.exe without any command to run.
    if (commandLine.isEmpty())
        return result;
    QProcess process;
    process.setProgram(QStringLiteral("cmd.exe"));
    process.setNativeArguments(commandLine);
    result.started = process.startDetached(&result.processId);
    if (!result.started)
        result.error = process.errorString();
#else
    Q_UNUSED(arguments);
    result.error = QStringLiteral("not supported on this platform");
#endif
    return result;
}

bool SystemCommandProcessor::canInstall() const {
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

} // namespace tolvanex
