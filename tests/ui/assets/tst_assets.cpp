// The program's resource bundle, read from an executable that links only tolvanex_ui: every listed asset
// must be there under ":/assets/", plain ones as they are and encrypted ones opening with the build's key.

#include "core/config/appconfig.h"
#include "core/crypto/encrypteddatafile.h"

#include <QFile>
#include <QTest>

using namespace tolvanex;

namespace {

// A file that cannot be opened reads as empty, so callers test for emptiness.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestAssets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bundleHoldsEveryListedAsset_data();
    void bundleHoldsEveryListedAsset();
};

void TestAssets::bundleHoldsEveryListedAsset_data() {
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<QString>("path");
    const QByteArray list = readAll(QStringLiteral(TOLVANEX_BINARY_DIR "/assets/asset-list.txt"));
    for (const QByteArray& line : list.split('\n')) {
        // The first space ends the kind and the rest is the path, so "encrypted a b.json" gives "a
        // b.json"; a line without a space, like the empty one after a final newline, adds no row.
        const qsizetype space = line.indexOf(' ');
        if (space < 0)
            continue;
        const QString path = QString::fromUtf8(line.mid(space + 1));
        QTest::newRow(qPrintable(path)) << (line.left(space) == "encrypted") << path;
    }
    // An unreadable list lands here too and skips the test instead of failing it.
    if (list.trimmed().isEmpty())
        QSKIP("no assets are listed yet");
}

void TestAssets::bundleHoldsEveryListedAsset() {
    QFETCH(bool, encrypted);
    QFETCH(QString, path);
    const QByteArray source = readAll(QStringLiteral(TOLVANEX_SOURCE_DIR "/assets/") + path);
    // Without this check, a missing source and an empty bundled file would compare equal.
    QVERIFY(!source.isEmpty());

    QFile bundled(QStringLiteral(":/assets/") + path);
    QVERIFY2(bundled.open(QIODevice::ReadOnly), qPrintable(path + " is not in the resources"));
    const QByteArray content = bundled.readAll();
    if (!encrypted) {
        QCOMPARE(content, source);
        return;
    }
    const AppConfig build = AppConfig::fromBuild();
    // Catches an asset listed as encrypted but bundled as plain bytes, before decryption is tried.
    QVERIFY(content != source);
    QCOMPARE(decryptDataFile(content, build.dataKey, build.dataIv), source);
}

QTEST_GUILESS_MAIN(TestAssets)
#include "tst_assets.moc"
