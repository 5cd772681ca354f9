#pragma once

#include <QString>

namespace tolvanex {

// The two folders the system keeps its files in. Tests redirect both into a temporary folder;
// the program itself never does.
class Paths {
public:
    // The user's documents folder: settings.json, favorites/, ds/, sds/ and the other downloads.
    static QString documents();
    // The application-support folder: updates/ of the self-updater.
    static QString applicationSupport();

    // documents() + "/" + relative, with no check that it exists.
    static QString inDocuments(const QString& relative);
    static QString inApplicationSupport(const QString& relative);

    // Points documents() at root + "/Documents" and applicationSupport() at root + "/Support",
    // creating both. An empty root restores the platform's folders.
    static void redirectForTests(const QString& root);
};

} // namespace tolvanex
