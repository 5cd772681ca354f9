#pragma once

// Shared values that may be large (a loaded data set and its index): whoever lets go of the last
// reference, the value is freed on a worker when that happens on the UI thread, so replacing or closing
// a large list never holds up a frame. Elsewhere, and once the application object is gone, it is freed
// where it is let go.

#include "core/base/workerpool.h"

#include <QCoreApplication>
#include <QThread>
#include <memory>
#include <utility>

namespace tolvanex {

struct FreeOffUiThread {
    template <typename T> void operator()(T* value) const {
        const QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread())
            startOnWorkers([value] { delete value; });
        else
            delete value;
    }
};

template <typename T, typename... Args> std::shared_ptr<T> makeSharedFreedOffUiThread(Args&&... args) {
    return std::shared_ptr<T>(new T(std::forward<Args>(args)...), FreeOffUiThread{});
}

} // namespace tolvanex
