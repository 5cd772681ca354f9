#include "core/exam/examstate.h"

#include "core/storage/paths.h"
#include "core/storage/statefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QtNumeric>
#include <algorithm>
#include <limits>

namespace tolvanex::examstate {

std::optional<Json> readJsonFile(const QString& path) {
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    try {
        return json::parse(file.readAll());
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

QString pathOf(const QString& fileName, const QString& folder) {
    return (folder.isEmpty() ? Paths::documents() : folder) + QLatin1Char('/') + fileName;
}

std::optional<std::vector<int>> readPositionList(const QString& path) {
    const std::optional<Json> document = readJsonFile(path);
    if (!document || !document->is_array())
        return std::nullopt;
    std::vector<int> positions;
    positions.reserve(document->size());
    for (const Json& v : *document) {
        if (v.is_number_unsigned()) {
            if (v.get<quint64>() > static_cast<quint64>(std::numeric_limits<int>::max()))
                return std::nullopt;
            positions.push_back(static_cast<int>(v.get<quint64>()));
        } else if (v.is_number_integer()) {
            const qint64 n = v.get<qint64>();
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                return std::nullopt;
            positions.push_back(static_cast<int>(n));
        } else {
            return std::nullopt;
        }
    }
    return positions;
}

bool writePositionList(const QString& path, const std::vector<int>& positions) {
    Json list = Json::array();
    for (int p : positions)
        list.push_back(p);
    return statefile::writeJson(path, list);
}

std::optional<Json> readStats(const QString& path) {
    std::optional<Json> document = readJsonFile(path);
    if (!document || !document->is_object())
        return std::nullopt;
    return document;
}

qint64 counter(const Json& stats, const char* key) {
    const auto it = stats.find(key);
    if (it == stats.end() || !it->is_number_integer())
        return 0;
    if (it->is_number_unsigned())
        return static_cast<qint64>(
            std::min<quint64>(it->get<quint64>(), static_cast<quint64>(std::numeric_limits<qint64>::max())));
    return it->get<qint64>();
}

void addToCounter(Json& stats, const char* key, qint64 by) {
    // A count stops at the largest integer rather than wrapping round (or worse) after it.
    qint64 sum = 0;
    if (qAddOverflow(counter(stats, key), by, &sum))
        sum = by > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    stats[key] = sum;
}

bool applyFlag(std::vector<int>& flagged, int position, bool flag) {
    const auto it = std::find(flagged.begin(), flagged.end(), position);
    if (flag) {
        if (it != flagged.end())
            return false;
        flagged.push_back(position);
        return true;
    }
    if (it == flagged.end())
        return false;
    flagged.erase(it);
    return true;
}

namespace {

std::timed_mutex& examStateThreads() {
    static std::timed_mutex threads;
    return threads;
}

std::function<void()>& contendedHook() {
    static std::function<void()> hook;
    return hook;
}

} // namespace

ExamStateLock::ExamStateLock(const QString& folder, std::chrono::milliseconds wait)
    : _threads(examStateThreads(), std::defer_lock) {
    const auto until = std::chrono::steady_clock::now() + wait;
    if (!_threads.try_lock_until(until))
        return;
    const QString path = pathOf(kLockFile, folder);
    QDir().mkpath(QFileInfo(path).path()); // as the state writer makes the folder of a file it writes
    auto file = std::make_unique<QLockFile>(path);
    // The default stale time (30 s) is far beyond any holder's work and lets a lock file that holds no
    // owner (a program killed while making it) be taken over too.
    if (!file->tryLock(0)) {
        if (file->error() != QLockFile::LockFailedError)
            return;
        if (contendedHook())
            contendedHook()();
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (!file->tryLock(std::max<std::chrono::milliseconds>(left, std::chrono::milliseconds(0))))
            return;
    }
    _file = std::move(file);
}

ExamStateLock::~ExamStateLock() {
    if (_file)
        _file->unlock();
}

void ExamStateLock::setContendedHook(std::function<void()> hook) {
    contendedHook() = std::move(hook);
}

} // namespace tolvanex::examstate
