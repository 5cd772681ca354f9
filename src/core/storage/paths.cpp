/*
 * Each folder lookup reads one process-wide root string: while it is empty the platform's writable
 * location is given, otherwise a fixed subfolder of that root, so a redirect holds for later calls
 * and not for paths already handed out.
 */
#include "core/storage/paths.h"

#include <QDir>
#include <QStandardPaths>

namespace tolvanex {

namespace {

QString& redirectedRoot() {
    static QString root;
    return root;
}

QString standardFolder(QStandardPaths::StandardLocation location) {
    const QString path = QStandardPaths::writableLocation(location);
    // Qt gives an empty path when it finds no such location; inDocuments would then yield a path
    // at the file system's root.
    return path.isEmpty() ? QDir::homePath() : path;
}

} // namespace

QString Paths::documents() {
    if (!redirectedRoot().isEmpty())
        return redirectedRoot() + QStringLiteral("/Documents");
    return standardFolder(QStandardPaths::DocumentsLocation);
}

QString Paths::applicationSupport() {
    if (!redirectedRoot().isEmpty())
        return redirectedRoot() + QStringLiteral("/Support");
    return standardFolder(QStandardPaths::AppLocalDataLocation);
}

QString Paths::inDocuments(const QString& relative) {
    return documents() + QLatin1Char('/') + relative;
}

QString Paths::inApplicationSupport(const QString& relative) {
    return applicationSupport() + QLatin1Char('/') + relative;
}

void Paths::redirectForTests(const QString& root) {
    redirectedRoot() = root;
    if (!root.isEmpty()) {
        QDir().mkpath(documents());
        QDir().mkpath(applicationSupport());
    }
}

} // namespace tolvanex
