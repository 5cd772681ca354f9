#pragma once

// A page's data read on a worker: while the read runs the page shows the spinner (or, for a page that
// is usable before its data arrive, stays as it is), then the page's own content, or one error body.
// With the spinner, what the data build comes one event-loop turn after they arrive, so that the
// frame showing the opened page is out first.
// The read returns Result<T> and never throws; the page chooses every word it shows.
//
//   PageLoad<ConditionsData> _load{this};
//   _load.start(PageLoadShows::Spinner, [] { return ConditionsData::load(); },
//               [this](ConditionsData data) { setBody(new ConditionsScreen(...)); },
//               [this](const QString& error) { _load.showError(QStringLiteral("Error: ") + ...); });

#include "core/base/latestresult.h"
#include "core/base/result.h"
#include "ui/kit/page.h"

#include <QString>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>
#include <utility>

namespace tolvanex {

// What the page shows while its data are read.
enum class PageLoadShows {
    Spinner, // the spinner alone as the page's body
    Page,    // the body the page has already (a page that finds nothing until its data arrive)
};

// The two bodies every loading page shares: the spinner, centred, and an error text, centred, plain and
// wrapped (objectName "loadError").
void showLoadingBody(Page* page);
void showLoadErrorBody(Page* page, const QString& text);

template <typename T> class PageLoad {
    Q_DISABLE_COPY_MOVE(PageLoad)
public:
    explicit PageLoad(Page* page)
        : _page(page)
        , _latest(page) {}

    // From the page's thread. read (returning Result<T>) runs on the worker pool: capture copies,
    // never the page. Its value goes to loaded(T), its failure text to failed(const QString&), both on
    // the page's thread and only while the page is alive; a later start() drops an earlier read.
    template <typename Read, typename Loaded, typename Failed>
    void start(PageLoadShows whileLoading, Read read, Loaded loaded, Failed failed) {
        const bool spinner = whileLoading == PageLoadShows::Spinner;
        if (spinner)
            showLoadingBody(_page);
        const int generation = ++_generation;
        _waiting = false;
        _latest.run(
            [read = std::move(read), thread = _thread]() mutable -> Result<T> {
                thread->store(QThread::currentThread());
                return read();
            },
            [this, spinner, generation, loaded = std::move(loaded),
             failed = std::move(failed)](Result<T> result) mutable {
                auto deliver = [loaded = std::move(loaded), failed = std::move(failed),
                                result = std::move(result)]() mutable {
                    if (result)
                        loaded(std::move(result).value());
                    else
                        failed(result.error());
                };
                if (!spinner)
                    return deliver();
                // A page that opens with the spinner shows it for a frame at least: the body the data
                // build comes in the next turn, once the frame that opened the page is out, so that
                // opening the page and building its body are never one long stretch of the UI thread.
                _waiting = true;
                QTimer::singleShot(0, _page, [this, generation, deliver = std::move(deliver)]() mutable {
                    if (generation != _generation)
                        return; // a later start() took over
                    _waiting = false;
                    deliver();
                });
            });
    }

    // The error body in place of whatever the page shows.
    void showError(const QString& text) { showLoadErrorBody(_page, text); }

    // A read whose result is still to come.
    bool isLoading() const { return _latest.isRunning() || _waiting; }
    // The thread the last read ran on (null before the first): never the page's.
    QThread* readThread() const { return _thread->load(); }

private:
    Page* _page;
    LatestResult<Result<T>> _latest;
    std::shared_ptr<std::atomic<QThread*>> _thread = std::make_shared<std::atomic<QThread*>>(nullptr);
    int _generation = 0;   // one more with every start()
    bool _waiting = false; // a result is in and waits for the next turn
};

} // namespace tolvanex
