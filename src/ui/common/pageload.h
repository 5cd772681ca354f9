#pragma once

// A page's data read on a worker: while the read runs the page shows the spinner (or, for a page that
// is usable before its data arrive, stays as it is), then the page's own content, or one error body.
// The read returns Result<T> and never throws; the page chooses every word it shows.
//
//   PageLoad<ConditionsData> _load{this};
//   _load.start(PageLoadShows::Spinner, [] { return ConditionsData::load(); },
//               [this](ConditionsData data) { setBody(new ConditionsScreen(...)); },
//               [this](const QString& error) { _load.showError(QStringLiteral("Error: ") + ...); });

#include "core/common/latestresult.h"
#include "core/common/result.h"
#include "ui/kit/page.h"

#include <QString>
#include <QThread>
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
        if (whileLoading == PageLoadShows::Spinner)
            showLoadingBody(_page);
        _latest.run(
            [read = std::move(read), thread = _thread]() mutable -> Result<T> {
                thread->store(QThread::currentThread());
                return read();
            },
            [loaded = std::move(loaded), failed = std::move(failed)](Result<T> result) mutable {
                if (result)
                    loaded(std::move(result).value());
                else
                    failed(result.error());
            });
    }

    // The error body in place of whatever the page shows.
    void showError(const QString& text) { showLoadErrorBody(_page, text); }

    // A read whose result is still to come.
    bool isLoading() const { return _latest.isRunning(); }
    // The thread the last read ran on (null before the first): never the page's.
    QThread* readThread() const { return _thread->load(); }

private:
    Page* _page;
    LatestResult<Result<T>> _latest;
    std::shared_ptr<std::atomic<QThread*>> _thread = std::make_shared<std::atomic<QThread*>>(nullptr);
};

} // namespace tolvanex
