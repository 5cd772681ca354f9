/*
 * Reads, merges and writes the JSON behind the exam state files, which hold either a list of bank
 * positions or an object of statistics. The readers return nullopt for a missing, unparsable or
 * wrongly shaped file, so callers can tell that from an empty list or object. The two merge
 * functions are three-way: they take what changed between base and mine and apply it to current,
 * which keeps changes another writer made meanwhile. They touch no file and take no lock, so a
 * read, merge and write that must not interleave with another needs an ExamStateLock held around
 * the whole sequence.
 */
#include "core/exam/examstate.h"

#include "core/storage/paths.h"
#include "core/storage/statefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// An empty folder stands for the documents folder.
QString pathOf(const QString& fileName, const QString& folder) {
    return (folder.isEmpty() ? Paths::documents() : folder) + QLatin1Char('/') + fileName;
}

// One element that is not an integer or does not fit an int rejects the whole list, so a partly
// read list never passes for a complete one. Negative values and repeats are returned as stored.
std::optional<std::vector<int>> readPositionList(const QString& path) {
    const std::optional<Json> document = readJsonFile(path);
    if (!document || !document->is_array())
        return std::nullopt;
    std::vector<int> positions;
    positions.reserve(document->size());
    for (const Json& v : *document) {
        // Unsigned must be tested first, because is_number_integer is also true for unsigned
        // values. Read as qint64, 18446744073709551615 would become -1 and pass the range check
        // below.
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

// A missing key or a non-integer value, even 2.0, counts as 0, and an unsigned value above the
// qint64 range is capped at its maximum.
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
    // A sum can only overflow in the direction of by, so its sign picks the limit.
    if (qAddOverflow(counter(stats, key), by, &sum))
        sum = by > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    stats[key] = sum;
}

// Returns whether the list changed, so flagging a position already present gives false. New
// positions go to the end and the order of the rest is kept.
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

// With base {1, 2}, mine {2, 3} and current {1, 2, 5}, 1 was removed and 3 added by mine, so the
// result is {2, 5, 3}. Current's order comes first, and repeats are dropped.
std::vector<int> mergePositions(const std::vector<int>& base, const std::vector<int>& mine,
                                const std::vector<int>& current) {
    const auto has = [](const std::vector<int>& list, int p) {
        return std::find(list.begin(), list.end(), p) != list.end();
    };
    std::vector<int> out;
    out.reserve(current.size() + mine.size());
    for (int p : current)
        if (!(has(base, p) && !has(mine, p)) && !has(out, p))
            out.push_back(p);
    for (int p : mine)
        if (!has(base, p) && !has(out, p))
            out.push_back(p);
    return out;
}

// Integers merge by difference: base 10, mine 12 and current 15 give 17. Other values are replaced
// by mine when they changed. Keys absent from mine stay as current has them, so a removal is not
// carried over.
Json mergeStats(const Json& base, const Json& mine, const Json& current) {
    Json out = current.is_object() ? current : Json::object();
    if (!mine.is_object())
        return out;
    const Json none = Json::object();
    const Json& from = base.is_object() ? base : none;
    for (const auto& [key, value] : mine.items()) {
        const auto before = from.find(key);
        const bool changed = before == from.end() || *before != value;
        if (value.is_number_integer()) {
            const qint64 added =
                counter(mine, key.c_str()) - (before == from.end() ? 0 : counter(from, key.c_str()));
            // Skipping a zero difference leaves current's value untouched, even one that is not an
            // integer, which addToCounter would overwrite with 0.
            if (added != 0 || !out.contains(key))
                addToCounter(out, key.c_str(), added);
        } else if (changed || !out.contains(key)) {
            out[key] = value;
        }
    }
    return out;
}

ExamStateLock::ExamStateLock(const QString& folder)
    : ExamStateLock(folder, statefile::waitForThisThread()) {}

ExamStateLock::ExamStateLock(const QString& folder, std::chrono::milliseconds wait)
    : _lock(pathOf(kLockFile, folder), wait) {}

void ExamStateLock::setContendedHook(std::function<void()> hook) {
    // An empty hook is passed on as empty, since a wrapper around it would throw when called.
    if (!hook) {
        statefile::StateLock::setContendedHook({});
        return;
    }
    statefile::StateLock::setContendedHook([hook = std::move(hook)](const QString& lockPath) {
        if (lockPath.endsWith(kLockFile))
            hook();
    });
}

} // namespace tolvanex::examstate
