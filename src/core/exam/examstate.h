#pragma once

// The exam state files in the root of the documents folder: plain JSON, rewritten whole through the
// state-file writer. A missing or malformed file reads as absent; a failed write is ignored by callers.
// Every write and every bank change holds the folder's ExamStateLock.

#include "core/json/jsonutil.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QLockFile;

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

// The exam state of one folder for one holder at a time: the threads of this program queue on a mutex,
// other programs using the same folder on a lock file beside the state files (exam_state.lock). A lock
// file left by a program that died is taken over. Waits at most wait for the lock; a holder that did
// not get it leaves the files alone. Not recursive: a holder never takes it again.
class ExamStateLock {
public:
    static constexpr std::chrono::milliseconds kWait{5000};

    explicit ExamStateLock(const QString& folder = QString(), std::chrono::milliseconds wait = kWait);
    ~ExamStateLock();
    ExamStateLock(const ExamStateLock&) = delete;
    ExamStateLock& operator=(const ExamStateLock&) = delete;

    bool isLocked() const { return _file != nullptr; }

    // Tests only: called when another program holds the lock file, before this one waits for it.
    static void setContendedHook(std::function<void()> hook);

private:
    std::unique_lock<std::timed_mutex> _threads;
    std::unique_ptr<QLockFile> _file;
};

} // namespace tolvanex::examstate
