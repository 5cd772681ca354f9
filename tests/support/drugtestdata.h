#pragma once

// Small helpers of the drug data tests: enciphered data sets with the settings' key, files in place.

#include "core/config/appconfig.h"
#include "core/drugs/drugdataset.h"
#include "core/json/jsonutil.h"
#include "testcipher.h"
#include "testenv.h"
#include "testhttpserver.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace tolvanex::testdata {

using testcipher::encipher;

inline const QByteArray kEgyptPlain =
    R"([{"Name":"Augmentin 1 g 14 f.c. tabs","Active_Ingredient":"Amoxicillin, Clavulanic acid","Company":"GlaxoSmithKline","Category":"Antibiotic","Price":"167"},)"
    R"({"Name":"Hibiotic 1 g 14 f.c. tabs","Active_Ingredient":"Amoxicillin, Clavulanic acid","Company":"Amoun","Category":"Antibiotic","Price":"94"},)"
    R"({"Name":"Panadol 500 mg 24 tabs","Active_Ingredient":"Paracetamol","Company":"GlaxoSmithKline","Category":"Analgesic & Antipyretic","Price":"39"}])";

// Where the test server offers the newest Egyptian data set, version 12.
inline const QString kDataSetPath = QStringLiteral("/refs/heads/main/ds/ds_12.json");

// Has the server offer Egyptian data set 12 (Saudi 5) with 400 rows, enough that a slowed answer
// arrives in several chunks; returns the enciphered body it serves.
inline QByteArray serveLargeDataSet(TestHttpServer& server) {
    Json big = Json::array();
    for (int i = 0; i < 400; ++i)
        big.push_back({{"Name", "Augmentin " + std::to_string(i)}, {"Active_Ingredient", "Amoxicillin"}});
    const QByteArray body = encipher(json::dump(big));
    server.setBody("/main/set.json", R"({"ds_ver":"12","sds_ver":"5"})", "application/json");
    server.setBody(kDataSetPath, body);
    return body;
}

// Writes data to <folder>/<name>, creating the folder; an age in seconds sets the modification time
// that far in the past.
inline QString putFile(const QString& folder, const QString& name, const QByteArray& data,
                       int ageSeconds = 0) {
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return {};
    f.flush(); // a later flush would set the time to now again
    f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime);
    return path;
}

inline QByteArray readFile(const QString& path) {
    settleWrites();
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes exactly these bytes, failing the test where the file cannot be opened.
inline void writeRaw(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

inline QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace tolvanex::testdata
