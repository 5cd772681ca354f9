#pragma once

// The exam state files in the root of the documents folder: plain JSON, rewritten whole through the
// state-file writer. A missing or malformed file reads as absent; a failed write is ignored by callers.
// Every write and every bank change holds the folder's ExamStateLock.

#include "core/json/jsonutil.h"
#include "core/storage/statelock.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace tolvanex::examstate {

inline const QString kFlaggedFile = QStringLiteral("flagged_questions.json");
inline const QString kIncorrectFile = QStringLiteral("incorrect_questions.json");
inline const QString kMarkedFile = QStringLiteral("marked_for_review.json");
inline const QString kQuizStatsFile = QStringLiteral("quiz_stats.json");
inline const QString kTimedStatsFile = QStringLiteral("timed_stats.json");
inline const QString kLockFile = QStringLiteral("exam_state.lock");

// folder + "/" + fileName; an empty folder means the documents folder.
QString pathOf(const QString& fileName, const QString& folder = QString());

// A state file's JSON document: nullopt when missing, unreadable or not JSON.
std::optional<Json> readJsonFile(const QString& path);

// A JSON list of integers (positions in the question list). nullopt when the file is missing, unreadable,
// not JSON, not a list or holds anything but integers that fit an int.
std::optional<std::vector<int>> readPositionList(const QString& path);
bool writePositionList(const QString& path, const std::vector<int>& positions);

// A statistics object. nullopt when missing, unreadable or not a JSON object.
std::optional<Json> readStats(const QString& path);

// A counter of a statistics map: 0 when absent or not an integer; one beyond the largest qint64 reads
// as the largest.
qint64 counter(const Json& stats, const char* key);
// Adds by to the counter, writing it as an integer (appended when it was absent). The sum saturates at
// the ends of qint64.
void addToCounter(Json& stats, const char* key, qint64 by = 1);

// The flag callback of the exam page: true appends a position not yet listed, false removes its first
// occurrence. Returns whether the list changed (the file is rewritten either way).
bool applyFlag(std::vector<int>& flagged, int position, bool flag);

// What a page changed in its copy of a position list (from base to mine), applied to the file's current
// list: the positions it removed go, the ones it added are appended when not there; every other
// writer's change stays.
std::vector<int> mergePositions(const std::vector<int>& base, const std::vector<int>& mine,
                                const std::vector<int>& current);

// The same for a statistics object: each integer counter gains what mine added to base; any other key
// takes mine's value where mine changed it, else keeps current's.
Json mergeStats(const Json& base, const Json& mine, const Json& current);

// The exam state of one folder for one holder at a time: the threads of this program and other programs
// using the same folder take the store lock at exam_state.lock beside the state files (statelock.h), so
// a lock dies with its holder and whatever else stands there is taken over or moved aside. Waits at
// most wait for the lock (on the UI thread a few milliseconds by default); a holder that did not get it
// leaves the files alone. Not recursive: a holder never takes it again.
class ExamStateLock {
public:
    explicit ExamStateLock(const QString& folder = QString());
    ExamStateLock(const QString& folder, std::chrono::milliseconds wait);

    bool isLocked() const { return _lock.isLocked(); }
    // Another holder has it: worth trying again on a worker.
    bool isBusy() const { return _lock.outcome() == statefile::StateLock::Outcome::Busy; }
    QString error() const { return _lock.error(); }

    // Tests only: called when another program holds the lock file, before this one waits for it.
    static void setContendedHook(std::function<void()> hook);

private:
    statefile::StateLock _lock;
};

} // namespace tolvanex::examstate
