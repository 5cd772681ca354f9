/*
 * Feeds scroll offsets to a ScrollDirectionTracker and checks whether it is shown, which way it
 * points and how often it signals a change. Offsets are positions, not steps: each is judged
 * against the one before. A turn towards the end or the start shows the tracker, and an idle
 * interval without moves hides it but keeps the direction. Tests of hiding use 20 ms and wait for
 * it, while those that need it to stay shown use a minute.
 */
#include "core/shell/scrolldirectiontracker.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolvanex;

class TestScrollDirection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void directionWhileScrolling_data();
    void directionWhileScrolling();
    void hidesWhenScrollingStops();
    void sameDirectionAfterStopStaysHidden();
    void programMovesKeepItShownButSetNoDirection();
};

// Offsets fed one after another while scrolling goes on; a negative step count marks a program move.
void TestScrollDirection::directionWhileScrolling_data() {
    QTest::addColumn<QList<double>>("offsets");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("pointsToEnd");
    QTest::addColumn<int>("changes");

    QTest::newRow("first move to the end") << QList<double>{10} << true << true << 1;
    QTest::newRow("more moves to the end") << QList<double>{10, 20, 30} << true << true << 1;
    // A move from 0 to -10 goes to the start, which is where a fresh tracker already points, so
    // nothing is shown or signalled.
    QTest::newRow("first move to the start") << QList<double>{-10} << false << false << 0;
    QTest::newRow("start, then end") << QList<double>{-10, 5} << true << true << 1;
    // 10 shows it (one change), 20 goes the same way (none), and 15 is a step back that turns it
    // (the second), though the offset is still positive.
    QTest::newRow("turn back") << QList<double>{10, 20, 15} << true << false << 2;
    QTest::newRow("turn back and forth") << QList<double>{10, 5, 8} << true << true << 3;
    QTest::newRow("no change is no move") << QList<double>{0, 0} << false << false << 0;
}

void TestScrollDirection::directionWhileScrolling() {
    QFETCH(QList<double>, offsets);
    ScrollDirectionTracker tracker;
    tracker.setIdleInterval(60 * 1000); // never stops within the test
    QSignalSpy changed(&tracker, &ScrollDirectionTracker::changed);
    for (double offset : offsets)
        tracker.offsetChanged(offset);
    QTEST(tracker.visible(), "visible");
    QTEST(tracker.pointsToEnd(), "pointsToEnd");
    QTEST(int(changed.count()), "changes");
}

void TestScrollDirection::hidesWhenScrollingStops() {
    ScrollDirectionTracker tracker;
    tracker.setIdleInterval(20);
    tracker.setOffset(100);
    tracker.offsetChanged(120);
    QVERIFY(tracker.visible());
    QVERIFY(tracker.scrolling());
    // QTRY_VERIFY processes events while it waits; a plain QVERIFY would look before the 20 ms are
    // over.
    QTRY_VERIFY(!tracker.visible());
    QVERIFY(!tracker.scrolling());
    // It still points to the end: the direction survives hiding.
    QVERIFY(tracker.pointsToEnd());
}

void TestScrollDirection::sameDirectionAfterStopStaysHidden() {
    ScrollDirectionTracker tracker;
    tracker.setIdleInterval(20);
    tracker.offsetChanged(10);
    QTRY_VERIFY(!tracker.visible());
    // 10 to 40 repeats the direction kept from before the stop, so it stays hidden; 40 to 30 below
    // is a turn and shows it again.
    tracker.offsetChanged(40);
    QVERIFY(!tracker.visible());
    tracker.offsetChanged(30);
    QVERIFY(tracker.visible());
    QVERIFY(!tracker.pointsToEnd());
    QTRY_VERIFY(!tracker.visible());
    tracker.offsetChanged(20);
    QVERIFY(!tracker.visible());
}

void TestScrollDirection::programMovesKeepItShownButSetNoDirection() {
    ScrollDirectionTracker tracker;
    tracker.setIdleInterval(60 * 1000);
    tracker.offsetChanged(10);
    // The jump back to the start that the button itself animates.
    tracker.offsetChanged(5, false);
    tracker.offsetChanged(0, false);
    QVERIFY(tracker.visible());
    QVERIFY(tracker.pointsToEnd());
    // Alone, a program move shows nothing.
    ScrollDirectionTracker other;
    other.offsetChanged(50, false);
    QVERIFY(!other.visible());
    // A program move still counts as scrolling, even though it shows nothing.
    QVERIFY(other.scrolling());
}

QTEST_GUILESS_MAIN(TestScrollDirection)
#include "tst_scrolldirection.moc"
