// The download loop on the UI thread: a data-set download whose chunked body never ends, sent as fast
// as a server on another thread can write it, until the size limit stops the transfer.
// - "gap_ms": the longest wait between two ticks of a 1 ms timer on the UI thread while the body
//   streams to disk (a frame the user would see late); "busy_ms" the most processor time the UI thread
//   spent between two ticks; "mib" what was written before the limit stopped it.
// Pin it to one core for stable figures: taskset -c 2 build/bench/bench/bench_download

#include "core/net/filedownloader.h"
#include "core/net/httpclient.h"
#include "gapprobe.h"
#include "testhttpserver.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <memory>

using namespace tolvanex;

namespace {

// The endless body's server, on a thread of its own as a real server is.
class EndlessServer {
public:
    EndlessServer() {
        _server->setBody(QStringLiteral("/endless.json"), QByteArray(64 * 1024, 'x'));
        TestHttpServer::Behaviour endless;
        endless.endless = true;
        _server->setBehaviour(QStringLiteral("/endless.json"), endless);
        _server->moveToThread(&_thread);
        _thread.start();
        QMetaObject::invokeMethod(
            _server.get(), [this] { _server->listen(); }, Qt::BlockingQueuedConnection);
    }
    ~EndlessServer() {
        QMetaObject::invokeMethod(
            _server.get(), [this] { _server.reset(); }, Qt::BlockingQueuedConnection);
        _thread.quit();
        _thread.wait();
    }
    QUrl url() const { return _server->url(QStringLiteral("/endless.json")); }

private:
    QThread _thread;
    std::unique_ptr<TestHttpServer> _server = std::make_unique<TestHttpServer>();
};

void BM_DownloadGapEndlessBody(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "bench_download";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    EndlessServer server;
    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    HttpClient http(&network);
    const qint64 limit = qint64(state.range(0)) * 1024 * 1024;
    double gap = 0, busy = 0, mib = 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        FileDownloader downloader(&http);
        QEventLoop wait;
        DownloadOutcome outcome;
        QObject::connect(&downloader, &FileDownloader::finished, &wait, [&](const DownloadOutcome& o) {
            outcome = o;
            wait.quit();
        });
        double shown = 0; // what a manager page does with each report
        QObject::connect(&downloader, &FileDownloader::progress, &wait, [&](double f) { shown = f; });
        DownloadRequest request;
        request.url = server.url();
        request.targetPath = folder.filePath(QStringLiteral("ds_12.json"));
        request.maxBytes = limit;
        bench::GapProbe probe;
        downloader.start(request);
        wait.exec();
        benchmark::DoNotOptimize(shown);
        if (outcome.status != DownloadOutcome::Status::TooLarge) {
            state.SkipWithError("the limit did not stop the endless body");
            return;
        }
        gap = std::max(gap, probe.longestMs());
        busy = std::max(busy, probe.longestBusyMs());
        mib = double(outcome.bytesReceived) / (1024.0 * 1024.0);
    }
    state.counters["gap_ms"] = gap;
    state.counters["busy_ms"] = busy;
    state.counters["mib"] = mib;
}

} // namespace

BENCHMARK(BM_DownloadGapEndlessBody)->Arg(256)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
