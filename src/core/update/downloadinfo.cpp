/*
 * Builds the JSON record of an installer download and reads it back for the updater. The three
 * builders begin with the same keys and add what their stage knows: started and inProgress give
 * the status "downloading", complete gives "completed". Nothing is written to disk here; the
 * caller saves the returned object. read turns a saved record into plain fields, whose status and
 * version texts the caller compares.
 */
#include "core/update/downloadinfo.h"

#include <QFile>

namespace tolvanex::DownloadInfo {

QString timestamp(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

namespace {

// The keys every stage of the record starts with, in the order the file has always had them.
Json recordOf(const QString& version, qint64 totalBytes) {
    Json j = Json::object();
    j["fileName"] = installerFileName;
    j["version"] = json::toStd(version);
    j["totalBytes"] = totalBytes;
    return j;
}

} // namespace

Json started(const QString& version, qint64 totalBytes, const QDateTime& time, const QString& validator) {
    Json j = recordOf(version, totalBytes);
    j["startedAt"] = json::toStd(timestamp(time));
    j["lastByteReceived"] = 0;
    j["status"] = "downloading";
    if (!validator.isEmpty())
        j["validator"] = json::toStd(validator);
    return j;
}

Json inProgress(const QString& version, qint64 received, qint64 totalBytes, const QDateTime& time,
                const QString& validator) {
    Json j = recordOf(version, totalBytes);
    j["lastByteReceived"] = received;
    j["lastUpdated"] = json::toStd(timestamp(time));
    j["status"] = "downloading";
    if (!validator.isEmpty())
        j["validator"] = json::toStd(validator);
    return j;
}

QString validatorOf(const QByteArray& etag, const QByteArray& lastModified) {
    const QByteArray tag = etag.trimmed();
    // The tag "abc" in its quotes passes, while W/"abc" begins with W and so falls through to
    // Last-Modified. The length test refuses a lone quote, which both starts and ends with one.
    if (tag.size() >= 2 && tag.startsWith('"') && tag.endsWith('"'))
        return QString::fromLatin1(tag);
    return QString::fromLatin1(lastModified.trimmed());
}

Json complete(const QString& version, qint64 fileSize, const QDateTime& time) {
    // The size of the finished file also becomes the total, so totalBytes and fileSize agree.
    Json j = recordOf(version, fileSize);
    j["completedAt"] = json::toStd(timestamp(time));
    j["fileSize"] = fileSize;
    j["status"] = "completed";
    return j;
}

QString textOf(const Json& value) {
    if (value.is_null())
        return {};
    return json::displayText(value);
}

std::optional<Record> read(const QString& path) {
    if (!QFile::exists(path))
        return std::nullopt;
    const Json j = json::readFile(path);
    json::requireObject(j, "download_info.json");
    // A missing key and a JSON null both come out as an empty string, so callers need only one
    // test.
    const auto field = [&j](const char* key) {
        return j.contains(key) ? textOf(j[key]) : QString();
    };
    Record r;
    r.fileName = field("fileName");
    r.version = field("version");
    r.status = field("status");
    if (j.contains("validator") && j["validator"].is_string())
        r.validator = field("validator");
    // A text such as "5" or a number with a fraction is passed over and the default 0 stays.
    if (j.contains("lastByteReceived") && j["lastByteReceived"].is_number_integer())
        r.lastByteReceived = j["lastByteReceived"].get<qint64>();
    if (j.contains("totalBytes") && j["totalBytes"].is_number_integer())
        r.totalBytes = j["totalBytes"].get<qint64>();
    return r;
}

} // namespace tolvanex::DownloadInfo
