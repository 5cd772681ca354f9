/*
 * Checks that the settings in force follow the lifetime of nested service objects, and that a
 * result holds either a value or an error text.
 */
#include "core/base/result.h"
#include "core/config/services.h"
#include "testservices.h"
#include "tst_corecommon.h"

#include <QTest>

using namespace tolvanex;

// The settings in force are those of the innermost live services, and come back when they go.
void TestServiceSettings::settingsFollowTheServices() {
    const QString build = AppConfig::fromBuild().dataRawBase;
    QCOMPARE(AppConfig::current().dataRawBase, build);
    {
        TestServices outer([](AppConfig& c) { c.dataRawBase = "http://127.0.0.1:1/"; });
        QCOMPARE(AppConfig::current().dataRawBase, QString("http://127.0.0.1:1/"));
        {
            TestServices inner([](AppConfig& c) { c.dataKey = "inner"; });
            QCOMPARE(AppConfig::current().dataKey, QString("inner"));
            QCOMPARE(&inner.services().network(), &inner.network);
        }
        // Leaving the inner scope brings back the outer settings, not the build's: the address is
        // still the outer one, while the key, which the outer services left alone, is the build's
        // again.
        QCOMPARE(AppConfig::current().dataRawBase, QString("http://127.0.0.1:1/"));
        QCOMPARE(AppConfig::current().dataKey, AppConfig::fromBuild().dataKey);
    }
    QCOMPARE(AppConfig::current().dataRawBase, build);
}

void TestServiceSettings::resultCarriesValueOrError() {
    const Result<int> good = 7;
    // A failure converts to a result of any value type; `valueOr` then gives the fallback, here 3.
    const Result<int> bad = Failure{"no such file"};
    QVERIFY(good.ok() && !bad.ok());
    QCOMPARE(good.value(), 7);
    QCOMPARE(bad.valueOr(3), 3);
    QCOMPARE(bad.error(), QString("no such file"));
    QVERIFY(good.error().isEmpty());
    const Status failed = Failure{"disk full"};
    QVERIFY(!failed && Status().ok());
}
