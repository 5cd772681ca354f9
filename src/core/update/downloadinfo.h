#pragma once

// download_info.json, the record of the installer download beside it in the updates folder. It is
// written whole each time, compact, with its keys in a fixed order, in one of three forms.

#include "core/json/jsonutil.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tolvanex::DownloadInfo {

inline constexpr const char* installerFileName = "tolvanex.exe";

// Local time in ISO 8601 with milliseconds and no zone: "2026-12-15T09:30:00.123".
QString timestamp(const QDateTime& time);

// validator: the server's strong ETag or Last-Modified of the file, kept so that a resume continues only
// the same file; left out of the record when the server gave none.
Json started(const QString& version, qint64 totalBytes, const QDateTime& time, const QString& validator = {});
Json inProgress(const QString& version, qint64 received, qint64 totalBytes, const QDateTime& time,
                const QString& validator = {});
Json complete(const QString& version, qint64 fileSize, const QDateTime& time);

// The fields the updater decides on, read tolerantly: a missing value is empty (or 0).
struct Record {
    QString fileName;
    QString version;
    QString status;
    qint64 lastByteReceived = 0;
    qint64 totalBytes = -1; // -1 when absent
    QString validator;      // empty when absent
};

// The validator of a HEAD answer that If-Range may carry: a strong ETag, else Last-Modified; empty when
// the answer has neither (a weak ETag cannot be used with a range).
QString validatorOf(const QByteArray& etag, const QByteArray& lastModified);

// The record in the file, or nothing when the file is missing. A file that is not a JSON object
// throws JsonError.
std::optional<Record> read(const QString& path);

// The text form of a value, as the record's readers compare it (a number 2 reads as "2").
QString textOf(const Json& value);

} // namespace tolvanex::DownloadInfo
