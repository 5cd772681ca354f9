/*
 * Fetches the announced versions over HTTP and checks them before handing them on. A reply passes
 * the HTTP status, the transfer error and the JSON shape in turn, and the first to fail decides
 * what is reported. The JSON readers throw JsonError, which becomes an empty result here. One path
 * hands over the whole object, the other goes on to a single checked version text.
 */
#include "core/config/remoteconfig.h"

#include "core/config/appconfig.h"
#include "core/net/httpclient.h"

#include <QDebug>
#include <QUrl>

namespace tolvanex {

namespace RemoteConfig {

namespace {

QUrl address() {
    return QUrl(AppConfig::current().remoteConfigUrl());
}

// The body as an object; throws JsonError otherwise.
Json decodeObject(const QByteArray& body) {
    Json config = json::parse(body);
    json::requireObject(config, "remote config");
    return config;
}

} // namespace

void fetch(HttpClient& http, QObject* context, std::function<void(std::optional<Json>)> done) {
    http.get(address(), context, [done = std::move(done)](const HttpResponse& response) {
        // Status 0 goes on to the error test below, while a status such as 404 is reported by
        // number even if an error text came with it.
        if (response.status != 0 && response.status != 200) {
            qInfo().noquote() << QStringLiteral("Failed to fetch remote config: %1").arg(response.status);
            done(std::nullopt);
            return;
        }
        if (!response.error.isEmpty()) {
            qWarning().noquote() << QStringLiteral("Error fetching remote config: %1").arg(response.error);
            done(std::nullopt);
            return;
        }
        try {
            done(decodeObject(response.body));
        } catch (const JsonError& e) {
            qWarning().noquote() << QStringLiteral("Error fetching remote config: %1").arg(e.message());
            done(std::nullopt);
        }
    });
}

// error must not be null: it is written on each failure and left untouched on success.
std::optional<QString> versionFrom(const Json& config, const std::string& key, QString* error) {
    try {
        const QString value = json::text(config, key);
        if (!VersionText::isDataSetVersion(value)) {
            *error = QStringLiteral("\"%1\" is not a version number: %2")
                         .arg(QString::fromStdString(key), value.left(40));
            return std::nullopt;
        }
        return value;
    } catch (const JsonError& e) {
        *error = e.message();
        return std::nullopt;
    }
}

void readVersion(HttpClient& http, const std::string& key, QObject* context,
                 std::function<void(std::optional<QString> value, QString error, bool reached)> done) {
    // The callback holds its own copy of key, because the caller's reference may be gone when the
    // reply arrives.
    http.get(address(), context, [key, done = std::move(done)](const HttpResponse& response) {
        if (response.status != 0 && response.status != 200) {
            done(std::nullopt, QStringLiteral("Failed to load version info"), false);
            return;
        }
        if (!response.error.isEmpty()) {
            done(std::nullopt, response.error, false);
            return;
        }
        QString error;
        std::optional<QString> value;
        try {
            value = versionFrom(decodeObject(response.body), key, &error);
        } catch (const JsonError& e) {
            error = e.message();
        }
        // reached is true even for a body that fails to parse, because the repository did answer.
        done(value, value ? QString() : error, true);
    });
}

QString winVersionText(const Json& config) {
    if (!config.is_object())
        return QStringLiteral("1");
    const auto it = config.find("win_ver");
    if (it == config.end() || it->is_null())
        return QStringLiteral("1");
    return json::displayText(*it);
}

} // namespace RemoteConfig

namespace VersionText {

namespace {

// Nine digits reach at most 999999999, which fits a 32-bit int; ten could pass 2147483647.
bool isDigits(QStringView v) {
    if (v.isEmpty() || v.size() > 9)
        return false;
    for (const QChar c : v) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

bool isDataSetVersion(QStringView v) {
    return isDigits(v);
}

bool isProgramVersion(QStringView v) {
    if (v.isEmpty())
        return false;
    int parts = 0;
    // tokenize keeps empty parts, so "1..2" and "1." are refused by isDigits.
    for (const QStringView part : v.tokenize(u'.')) {
        if (++parts > 8 || !isDigits(part))
            return false;
    }
    return true;
}

} // namespace VersionText

} // namespace tolvanex
