/*
 * Checks the rules for closing tabs, snapping a dropped speed dial, choosing its opening direction
 * and resizing a floating window, by calling free functions and comparing the values they return.
 * Where a slot has a partner ending in _data, QTest runs the partner first to fill a table, then
 * the slot once per row, with QFETCH reading columns by name. No state passes between rows.
 */
#include "core/workspaces/workspacerules.h"

#include <QTest>

using namespace tolvanex;

// Lets the QTest table hold a Corner as a column; the macro has to stand outside the namespace.
Q_DECLARE_METATYPE(tolvanex::Corner)

class TestWorkspaceRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void closeTabs_data();
    void closeTabs();
    void snapping_data();
    void snapping();
    void openingDirection();
    void resize_data();
    void resize();
};

void TestWorkspaceRules::closeTabs_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("leave");
    QTest::addColumn<QList<int>>("kept");
    QTest::addColumn<int>("after");
    // [A, B, C, D] with C current.
    QTest::newRow("close left of current") << "at" << 4 << 2 << 0 << false << QList<int>{1, 2, 3} << 2;
    // The index left over counts within the kept tabs: with 3 of 0..3 closed, only 0..2 remain, so
    // the current index drops to 2.
    QTest::newRow("close current last") << "at" << 4 << 3 << 3 << false << QList<int>{0, 1, 2} << 2;
    QTest::newRow("close right of current") << "at" << 4 << 1 << 3 << false << QList<int>{0, 1, 2} << 1;
    QTest::newRow("close only tab") << "at" << 1 << 0 << 0 << true << QList<int>{} << 0;
    QTest::newRow("others of one") << "others" << 1 << 0 << 0 << false << QList<int>{0} << 0;
    QTest::newRow("others of four") << "others" << 4 << 0 << 2 << false << QList<int>{2} << 0;
    QTest::newRow("active of one") << "active" << 1 << 0 << 0 << true << QList<int>{} << 0;
    // The -1 is never used, as closeActiveTab takes no index.
    QTest::newRow("active middle") << "active" << 3 << 1 << -1 << false << QList<int>{0, 2} << 1;
    QTest::newRow("active last") << "active" << 3 << 2 << -1 << false << QList<int>{0, 1} << 1;
}

void TestWorkspaceRules::closeTabs() {
    QFETCH(QString, action);
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(int, index);
    QFETCH(bool, leave);
    QFETCH(QList<int>, kept);
    QFETCH(int, after);
    // Whatever is neither "at" nor "others" runs as closeActiveTab, so a mistyped action would
    // test the wrong function.
    const TabsAfter r = action == "at"       ? closeTabAt(count, current, index)
                        : action == "others" ? closeOtherTabs(count, current, index)
                                             : closeActiveTab(count, current);
    QCOMPARE(r.leave, leave);
    // When the last tab goes, only the leave flag counts; the kept and after columns of such rows
    // are fillers.
    if (!leave) {
        QCOMPARE(r.kept, kept);
        QCOMPARE(r.current, after);
    }
}

void TestWorkspaceRules::snapping_data() {
    QTest::addColumn<QPointF>("dropped");
    QTest::addColumn<QPointF>("rest");
    // A window of 1000 x 700.
    QTest::newRow("near left") << QPointF(30, 300) << QPointF(0, 300);
    QTest::newRow("just off right") << QPointF(869, 300) << QPointF(869, 300);
    // 870 lies exactly 50 short of the resting place 920 (1000 - 80) and still snaps; 869 is 51
    // away and stays.
    QTest::newRow("near right") << QPointF(870, 300) << QPointF(920, 300);
    QTest::newRow("top edge") << QPointF(300, 50) << QPointF(300, 0);
    QTest::newRow("just off top") << QPointF(300, 51) << QPointF(300, 51);
    QTest::newRow("near bottom") << QPointF(300, 570) << QPointF(300, 620);
    // Positions outside the window are pulled in on both axes at once: -20 to 0, and 900 to 620
    // (700 - 80).
    QTest::newRow("corner") << QPointF(-20, 900) << QPointF(0, 620);
}

void TestWorkspaceRules::snapping() {
    QFETCH(QPointF, dropped);
    QFETCH(QPointF, rest);
    QCOMPARE(snapSpeedDial(dropped, 1000, 700), rest);
}

void TestWorkspaceRules::openingDirection() {
    QVERIFY(!speedDialOpensUp(349, 700));
    // Exactly half the height already counts as opening up.
    QVERIFY(speedDialOpensUp(350, 700));
}

void TestWorkspaceRules::resize_data() {
    QTest::addColumn<Corner>("corner");
    QTest::addColumn<QPointF>("delta");
    QTest::addColumn<QRectF>("after");
    QTest::newRow("bottom-right floors")
        << Corner::BottomRight << QPointF(-50, -150) << QRectF(50, 50, 200, 300);
    QTest::newRow("bottom-right grows") << Corner::BottomRight << QPointF(40, 10) << QRectF(50, 50, 240, 410);
    // The start is 200 x 400 at (50, 50). Width cannot go below 200, so dragging the left edge by
    // 30 moves the whole window to x = 80.
    QTest::newRow("top-left slides at min") << Corner::TopLeft << QPointF(30, 0) << QRectF(80, 50, 200, 400);
    // Above the minimum the opposite corner stays put: 40 + 210 = 250 and 30 + 420 = 450, as at
    // the start.
    QTest::newRow("top-left grows") << Corner::TopLeft << QPointF(-10, -20) << QRectF(40, 30, 210, 420);
    QTest::newRow("top-right") << Corner::TopRight << QPointF(25, 30) << QRectF(50, 80, 225, 370);
    QTest::newRow("bottom-left") << Corner::BottomLeft << QPointF(-5, -200) << QRectF(45, 50, 205, 300);
}

void TestWorkspaceRules::resize() {
    QFETCH(Corner, corner);
    QFETCH(QPointF, delta);
    QFETCH(QRectF, after);
    QCOMPARE(resizeFloating(initialFloatingGeometry(), corner, delta.x(), delta.y()), after);
}

QTEST_APPLESS_MAIN(TestWorkspaceRules)
#include "tst_workspacerules.moc"
