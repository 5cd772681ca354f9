#pragma once

// The texts a signal carried: what a manager's snackBar(text, ms) signal asked the page to show.

#include <QSignalSpy>
#include <QStringList>

// The first argument of every emission the spy recorded, as text, in order.
inline QStringList firstArgumentTexts(const QSignalSpy& spy) {
    QStringList out;
    for (const auto& args : spy)
        out << args.at(0).toString();
    return out;
}
