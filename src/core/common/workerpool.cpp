#include "core/common/workerpool.h"

#include <QThreadPool>

namespace tolvanex {

QThreadPool& workerPool() {
    static QThreadPool pool; // waits for what still runs when the program ends
    return pool;
}

} // namespace tolvanex
