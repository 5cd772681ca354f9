#pragma once

// The exam state files in the root of the documents folder: plain JSON, rewritten whole through the
// state-file writer. A missing or malformed file reads as absent; a failed write is ignored by callers.

#include "core/json/jsonutil.h"

#include <QString>
#include <optional>
#include <vector>

namespace tolvanex::examstate {

inline const QString kFlaggedFile = QStringLiteral("flagged_questions.json");
inline const QString kIncorrectFile = QStringLiteral("incorrect_questions.json");
inline const QString kMarkedFile = QStringLiteral("marked_for_review.json");
inline const QString kQuizStatsFile = QStringLiteral("quiz_stats.json");
inline const QString kTimedStatsFile = QStringLiteral("timed_stats.json");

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

} // namespace tolvanex::examstate
