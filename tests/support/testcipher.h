#pragma once

// Test input as the program meets it: encrypted data files made with the settings' key and IV, and
// files written byte for byte. Link tolvanex_encipher to use it.

#include "core/config/appconfig.h"
#include "tools/encrypt-asset/encipher.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace tolvanex::testcipher {

inline QByteArray encipher(const QByteArray& plain) {
    const AppConfig& c = AppConfig::current();
    return tools::encipherToBase64(plain, QByteArray::fromBase64(c.dataKey.toLatin1()),
                                   QByteArray::fromBase64(c.dataIv.toLatin1()));
}

// Writes exactly these bytes, creating the folder; false when that fails.
inline bool writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace tolvanex::testcipher
