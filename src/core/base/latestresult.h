#pragma once

// Runs work on a worker and keeps only the latest result: each run bumps a generation, and the result
// is handed back on the context object's thread only while it is still the newest and the context is
// alive. A search page holds one and calls run() on every keystroke; older searches that end later are
// dropped, and a page that has gone hears nothing.
//
//   LatestResult<Hits> _search{this};
//   _search.run([index = _index, query] { return index->search(query); },
//               [this](Hits hits) { _show(std::move(hits)); });

#include "core/base/workerpool.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QtConcurrent>
#include <memory>
#include <type_traits>
#include <utility>

namespace tolvanex {

template <typename T> class LatestResult {
    Q_DISABLE_COPY_MOVE(LatestResult)
public:
    // context: the object whose life bounds the deliveries, usually the page that owns this helper.
    explicit LatestResult(QObject* context)
        : _context(context)
        , _state(std::make_shared<State>()) {}
    // Whatever still runs is dropped.
    ~LatestResult() { cancel(); }

    // From the context's thread. work runs on the worker pool (`workerPool()`) and must not throw (report a
    // failure in T, e.g. a Result). It receives nothing from here: capture copies or immutable shared
    // values, never the page. When work ends and no later run or cancel() came in between, deliver(T)
    // runs on the context's thread, unless the context or this helper has gone. The returned future
    // says when the work has ended; its value belongs to the delivery.
    template <typename Work, typename Deliver> QFuture<T> run(Work work, Deliver deliver) {
        static_assert(std::is_convertible_v<std::invoke_result_t<Work>, T>,
                      "work must return the result type");
        const quint64 generation = ++_state->generation;
        _state->running = true;
        QFuture<T> future = QtConcurrent::run(
            &workerPool(), workerJob([work = std::move(work)]() mutable -> T { return work(); }));
        if (!_context)
            return future;
        auto* watcher = new QFutureWatcher<T>(_context);
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                         [watcher, state = _state, generation, deliver = std::move(deliver)]() mutable {
                             watcher->deleteLater();
                             if (state->generation != generation)
                                 return;
                             state->running = false;
                             deliver(watcher->future().takeResult());
                         });
        watcher->setFuture(future);
        return future;
    }

    // Drops the running work's result.
    void cancel() {
        ++_state->generation;
        _state->running = false;
    }

    // A run whose result is still to be delivered (never once the context has gone).
    bool isRunning() const { return _state->running && _context; }

private:
    // Shared with the deliveries in flight, so that one arriving after this helper has gone finds
    // a generation that is no longer its own.
    struct State {
        quint64 generation = 0;
        bool running = false;
    };

    QPointer<QObject> _context;
    std::shared_ptr<State> _state;
};

} // namespace tolvanex
