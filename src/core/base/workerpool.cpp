#include "core/base/workerpool.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace tolvanex {

namespace {

// Work still running when the application object goes away (a load, a tint) would go on using what
// its end tears down: Qt's own pool, the picture caches, the program's other statics. So that work
// ends first, in the application object's destructor.
void waitForWorkers() {
    workerPool().waitForDone();
}

} // namespace

QThreadPool& workerPool() {
    static QThreadPool pool; // also waits for what still runs when the program ends
    static const bool waitsAtExit = [] {
        qAddPostRoutine(waitForWorkers);
        return true;
    }();
    (void)waitsAtExit;
    return pool;
}

} // namespace tolvanex
