/*
 * Runs webEngineBlockReason over a table of cases and checks when it answers with a reason and
 * when with an empty text. The root flag and the environment are passed in, each row building its
 * own QProcessEnvironment, so root's cases can be tried by a normal user.
 */
#include "core/platform/webenginecheck.h"

#include <QTest>

using namespace tolvanex;

class tst_webenginecheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void blockReason_data();
    void blockReason();
};

void tst_webenginecheck::blockReason_data() {
    QTest::addColumn<bool>("root");
    QTest::addColumn<QString>("disableSandbox"); // "<unset>" leaves the variable out
    QTest::addColumn<QString>("chromiumFlags");
    QTest::addColumn<bool>("blocked");
    const QString unset = QStringLiteral("<unset>");
    QTest::newRow("a normal user") << false << unset << unset << false;
    QTest::newRow("root, nothing set") << true << unset << unset << true;
    QTest::newRow("root, sandbox off") << true << "1" << unset << false;
    // The variable is present here but empty, unlike "<unset>", and that does not count as
    // switching the sandbox off.
    QTest::newRow("root, empty value") << true << "" << unset << true;
    QTest::newRow("root, --no-sandbox among the flags") << true << unset << "--foo --no-sandbox" << false;
    // "--no-sandboxes" begins with "--no-sandbox", so a plain substring search would let this row
    // through; the flag has to match as a whole word.
    QTest::newRow("root, other flags") << true << unset << "--no-sandboxes --single-process" << true;
}

void tst_webenginecheck::blockReason() {
    QFETCH(bool, root);
    QFETCH(QString, disableSandbox);
    QFETCH(QString, chromiumFlags);
    QFETCH(bool, blocked);
    QProcessEnvironment env;
    if (disableSandbox != QLatin1String("<unset>"))
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), disableSandbox);
    if (chromiumFlags != QLatin1String("<unset>"))
        env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), chromiumFlags);
    const QString reason = webEngineBlockReason(root, env);
    QCOMPARE(!reason.isEmpty(), blocked);
    if (blocked) {
        QVERIFY(reason.contains(QLatin1String("root")));
        QVERIFY(reason.contains(QLatin1String("scripts/run")));
    }
}

QTEST_GUILESS_MAIN(tst_webenginecheck)
#include "tst_webenginecheck.moc"
