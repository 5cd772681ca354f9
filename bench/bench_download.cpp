// The download loops on the UI thread, with bodies sent as fast as a server on another thread can write
// them:
// - a data-set download whose chunked body never ends, until the size limit stops the transfer;
// - a leaflet whose body never ends (both repositories), until the leaflet limit stops each attempt,
//   and a normal leaflet of a few MiB with its length announced.
// - "gap_ms": the longest wait between two ticks of a 1 ms timer on the UI thread while the body
//   streams (a frame the user would see late); "busy_ms" the most processor time the UI thread spent
//   between two ticks; "mib" what was taken before the transfer ended.
// Pin it to one core for stable figures: taskset -c 2 build/bench/bench/bench_download

#include "core/config/downloadlimits.h"
#include "core/drugs/leafletloader.h"
#include "core/net/filedownloader.h"
#include "core/net/httpclient.h"
#include "core/platform/clock.h"
#include "gapprobe.h"
#include "testhttpserver.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

using namespace tolvanex;

namespace {

// A test server on a thread of its own, as a real server is; set up before it starts.
class ThreadedServer {
public:
    explicit ThreadedServer(const std::function<void(TestHttpServer&)>& setUp) {
        setUp(*_server);
        _server->moveToThread(&_thread);
        _thread.start();
        QMetaObject::invokeMethod(
            _server.get(), [this] { _server->listen(); }, Qt::BlockingQueuedConnection);
    }
    ~ThreadedServer() {
        QMetaObject::invokeMethod(
            _server.get(), [this] { _server.reset(); }, Qt::BlockingQueuedConnection);
        _thread.quit();
        _thread.wait();
    }
    QUrl url(const QString& path) const { return _server->url(path); }
    QString baseUrl() const { return _server->baseUrl(); }

private:
    QThread _thread;
    std::unique_ptr<TestHttpServer> _server = std::make_unique<TestHttpServer>();
};

void endless(TestHttpServer& server, const QString& path, const QByteArray& piece) {
    server.setBody(path, piece);
    TestHttpServer::Behaviour behaviour;
    behaviour.endless = true;
    server.setBehaviour(path, behaviour);
}

void ensureApp() {
    static int argc = 1;
    static char name[] = "bench_download";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

void BM_DownloadGapEndlessBody(benchmark::State& state) {
    ensureApp();
    ThreadedServer server(
        [](TestHttpServer& s) { endless(s, QStringLiteral("/endless.json"), QByteArray(64 * 1024, 'x')); });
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
        request.url = server.url(QStringLiteral("/endless.json"));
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

// One leaflet load as the viewer page runs it, a report read on each change.
struct LeafletRun {
    bool ok = false;
    QString error;
    double gap = 0, busy = 0, mib = 0;
};

LeafletRun loadLeaflet(HttpClient& http, const ThreadedServer& server, const QString& path) {
    Clock clock;
    LeafletLoader loader(http, clock, server.baseUrl() + QStringLiteral("second/"));
    QEventLoop wait;
    LeafletRun run;
    QObject::connect(&loader, &LeafletLoader::finished, &wait, [&](bool ok) {
        run.ok = ok;
        wait.quit();
    });
    int shown = 0;
    QObject::connect(&loader, &LeafletLoader::changed, &wait, [&] { shown = loader.percent(); });
    bench::GapProbe probe;
    loader.load(server.baseUrl() + path);
    wait.exec();
    benchmark::DoNotOptimize(shown);
    run.error = loader.errorText();
    run.gap = probe.longestMs();
    run.busy = probe.longestBusyMs();
    run.mib = double(std::max(loader.received(), qint64(loader.document().size()))) / (1024.0 * 1024.0);
    return run;
}

// Loads the leaflet at path once per iteration on a network of its own and reports the worst turn;
// expected tells a run that ended as it should.
void measureLeaflets(benchmark::State& state, const ThreadedServer& server, const QString& path,
                     const std::function<bool(const LeafletRun&)>& expected, const char* otherwise) {
    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    HttpClient http(&network);
    LeafletRun worst;
    for (auto _ : state) {
        const LeafletRun run = loadLeaflet(http, server, path);
        if (!expected(run)) {
            state.SkipWithError(otherwise);
            return;
        }
        worst.gap = std::max(worst.gap, run.gap);
        worst.busy = std::max(worst.busy, run.busy);
        worst.mib = run.mib;
    }
    state.counters["gap_ms"] = worst.gap;
    state.counters["busy_ms"] = worst.busy;
    state.counters["mib"] = worst.mib;
}

// Arg: the leaflet limit in MiB. Both repositories answer with a PDF header and then bytes without end.
void BM_LeafletGapEndlessBody(benchmark::State& state) {
    ensureApp();
    const QByteArray piece = "%PDF-1.4\n" + QByteArray(64 * 1024, 'p');
    ThreadedServer server([&](TestHttpServer& s) {
        endless(s, QStringLiteral("/main/leaf/endless.pdf"), piece);
        endless(s, QStringLiteral("/second/main/endless.pdf"), piece);
    });
    DownloadLimits limits = DownloadLimits::current();
    limits.leaflet = qint64(state.range(0)) * 1024 * 1024;
    const DownloadLimitsOverride limited(limits);
    measureLeaflets(
        state, server, QStringLiteral("main/leaf/endless.pdf"),
        [](const LeafletRun& run) {
            return !run.ok && run.error.startsWith(QStringLiteral("The file is larger"));
        },
        "the limit did not stop the endless leaflet");
}

// Arg: the leaflet's size in MiB, its length announced.
void BM_LeafletGapNormal(benchmark::State& state) {
    ensureApp();
    const QByteArray head = "%PDF-1.7\n";
    const QByteArray tail = "\n%%EOF\n";
    const QByteArray pdf =
        head + QByteArray(int(state.range(0)) * 1024 * 1024 - head.size() - tail.size(), 'p') + tail;
    ThreadedServer server(
        [&](TestHttpServer& s) { s.setBody(QStringLiteral("/main/leaf/normal.pdf"), pdf); });
    measureLeaflets(
        state, server, QStringLiteral("main/leaf/normal.pdf"), [](const LeafletRun& run) { return run.ok; },
        "the leaflet did not load");
}

} // namespace

BENCHMARK(BM_DownloadGapEndlessBody)->Arg(256)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LeafletGapEndlessBody)->Arg(64)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LeafletGapNormal)->Arg(4)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
