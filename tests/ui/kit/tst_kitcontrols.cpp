// The glowing icon button and the floating scroll button.

#include "ui/kit/glowingiconbutton.h"
#include "ui/kit/scrollbutton.h"
#include "ui/kit/theme.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>

using namespace tolvanex;

// Qt Test runs each private slot as a test of its own, in the order declared. The first group
// covers the glow, from the shadow's numbers to the painted pixels; the second covers the scroll
// button, which each of its tests gets from a fresh Scrolling.
class TestKitControls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void glowEffectIsOneSoftShadow();
    void glowSwingsBetween24And36();
    void glowFollowsTheThemesLightPrimary();
    void glowingButtonRunsItsAction();
    void glowSurroundsTheButtonInATallRow();

    void firstMoveToEndShowsDownArrowAndJumpsToTheTrueEnd();
    void turnBackShowsUpArrowAndJumpsToTheStart();
    void firstMoveToStartStaysHidden();
    void hidesWhenScrollingStops();

private:
    // A 300 x 400 view over content 3000 high, so the bar has a long range to move in. The content
    // is a plain member, which decides how the destructor must work.
    struct Scrolling {
        QScrollArea area;
        QWidget content;
        ScrollButton* button = nullptr;
        explicit Scrolling(int contentHeight = 3000) {
            area.resize(300, 400);
            content.setFixedSize(280, contentHeight);
            area.setWidget(&content);
            button = new ScrollButton(&area, &area);
            // A minute without scrolling counts as idle here, so the button cannot hide by itself
            // in the middle of a test. hidesWhenScrollingStops() shortens this to 30 ms.
            button->tracker()->setIdleInterval(60 * 1000);
            area.show();
        }
        // setWidget() made the area the parent of content, which does not live on the heap. Taking
        // it back first leaves the area nothing to delete.
        ~Scrolling() { area.takeWidget(); }
        QScrollBar* bar() { return area.verticalScrollBar(); }
    };
};

// Factor 2.5 is the middle of the swing. Its blur of 30 fits 12 times the factor, which puts
// factors 2 and 3 at the 24 and 36 of the next test.
void TestKitControls::glowEffectIsOneSoftShadow() {
    const BoxShadow s = GlowingIconButtonStyle::glowEffect(QColor(0x80, 0xCB, 0xC4), 2.5);
    QCOMPARE(s.blurRadius, 30.0);
    QCOMPARE(s.spreadRadius, 1.0);
    QCOMPARE(s.offset, QPointF(0, 0));
    QCOMPARE(s.color.rgb(), QColor(0x80, 0xCB, 0xC4).rgb());
    QVERIFY(qAbs(s.color.alphaF() - 0.7) < 0.01);

    // Painted: strongest over the box, fading to nothing at its reach.
    const QImage img = s.render(QSizeF(48, 48));
    const int e = int(s.extent());
    QCOMPARE(img.size(), QSize(48 + 2 * e, 48 + 2 * e));
    const int centre = qAlpha(img.pixel(img.width() / 2, img.height() / 2));
    // The upper bound is the shadow's own alpha: 0.7 x 255 = 178.5, rounded up to 179.
    QVERIFY2(centre > 100 && centre <= 179, qPrintable(QString::number(centre)));
    QVERIFY(qAlpha(img.pixel(0, 0)) <= 1);
    QVERIFY(qAlpha(img.pixel(e / 2, img.height() / 2)) < qAlpha(img.pixel(e, img.height() / 2)));
}

void TestKitControls::glowSwingsBetween24And36() {
    CustomGlowingIconButton button(QIcon(), {});
    auto* controller = button.findChild<QVariantAnimation*>("customGlowingIconButton.controller");
    QVERIFY(controller);
    QCOMPARE(controller->loopCount(), -1);
    // Paused, the animation moves only when setCurrentTime() is called, so the values read do not
    // depend on the machine's speed.
    controller->pause();
    // A run is 4 s there and 4 s back, eased alike both ways.
    const QList<QPair<int, double>> moments = {{0, 2.0},    {2000, 2.5}, {4000, 3.0},
                                               {6000, 2.5}, {1000, -1},  {7000, -1}};
    // A factor of -1 marks a moment where only the blur's range is checked.
    for (const auto& [ms, factor] : moments) {
        controller->setCurrentTime(ms);
        if (factor > 0)
            QVERIFY2(qAbs(button.glowFactor() - factor) < 0.01, qPrintable(QString::number(ms)));
        QVERIFY(button.glow().blurRadius >= 24.0 && button.glow().blurRadius <= 36.0);
    }
    controller->setCurrentTime(1000);
    // One second into a run of four, a straight line from 2.0 to 3.0 would stand at 2.25. The
    // moment at 7000 ms lies one second before the end of the way back, so it must give the same
    // value.
    const double quarter = button.glowFactor();
    controller->setCurrentTime(7000);
    QVERIFY(qAbs(button.glowFactor() - quarter) < 0.01);
    // Ease-in-out: slower near the ends than a straight line.
    QVERIFY(quarter < 2.25);
}

void TestKitControls::glowFollowsTheThemesLightPrimary() {
    // Kept as a copy, because setCurrent() replaces what current() returns and the old theme is
    // needed again below.
    const Theme saved = Theme::current();
    CustomGlowingIconButton button(QIcon(), {});
    Theme other = saved;
    other.primaryLight = QColor(0xFF, 0xCC, 0x80);
    Theme::setCurrent(other);
    QCOMPARE(button.glow().color.rgb(), QColor(0xFF, 0xCC, 0x80).rgb());
    Theme::setCurrent(saved);
    QCOMPARE(button.glow().color.rgb(), saved.primaryLight.rgb());
}

void TestKitControls::glowingButtonRunsItsAction() {
    int pressed = 0;
    CustomGlowingIconButton button(QIcon(), [&] { ++pressed; });
    button.show();
    QTest::mouseClick(button.button(), Qt::LeftButton);
    QCOMPARE(pressed, 1);
}

// A row taller than the button stretches the widget; the glow still rings the round button only.
void TestKitControls::glowSurroundsTheButtonInATallRow() {
    QWidget sheet;
    // A filled white ground makes each pixel that is not white a trace of the glow.
    sheet.setAutoFillBackground(true);
    QPalette pal = sheet.palette();
    pal.setColor(QPalette::Window, Qt::white);
    sheet.setPalette(pal);
    sheet.resize(200, 300);
    auto* button = new CustomGlowingIconButton(QIcon(), {}, &sheet);
    button->setGeometry(76, 40, 48, 220);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    const QImage image = sheet.grab().toImage();
    // The round button's geometry is relative to its wrapper, while the grabbed image starts at
    // the sheet's corner.
    const QRect round = button->button()->geometry().translated(button->pos());
    QVERIFY(round.center().y() > 130 && round.center().y() < 170);
    const auto tinted = [&image](QPoint p) {
        return image.pixelColor(p) != QColor(Qt::white);
    };
    QVERIFY(tinted(QPoint(round.center().x(), round.top() - 4)));
    QVERIFY(tinted(QPoint(round.left() - 4, round.center().y())));
    // Far above and below the button, inside the stretched widget: no glow.
    QVERIFY(!tinted(QPoint(round.center().x(), 50)));
    QVERIFY(!tinted(QPoint(round.center().x(), 250)));
}

void TestKitControls::firstMoveToEndShowsDownArrowAndJumpsToTheTrueEnd() {
    Scrolling s;
    QVERIFY(s.button->isHidden());
    s.bar()->setValue(40);
    QVERIFY(s.button->isVisible());
    QVERIFY(s.button->pointsToEnd());
    // The content grows after the last notification: the jump still reaches its end.
    s.content.setFixedHeight(5000);
    QTRY_COMPARE(s.bar()->maximum(), 5000 - s.area.viewport()->height());
    QTest::mouseClick(s.button, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(s.bar()->value(), s.bar()->maximum(), 3000);
    // The animated jump itself sets no direction.
    QVERIFY(s.button->pointsToEnd());
}

void TestKitControls::turnBackShowsUpArrowAndJumpsToTheStart() {
    Scrolling s;
    s.bar()->setValue(400);
    s.bar()->setValue(300);
    QVERIFY(s.button->isVisible());
    QVERIFY(!s.button->pointsToEnd());
    QTest::mouseClick(s.button, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(s.bar()->value(), 0, 3000);
}

void TestKitControls::firstMoveToStartStaysHidden() {
    Scrolling s;
    // Tells the tracker where the view stands, so that the jump to 500 is no move and 450 becomes
    // the first one.
    s.button->tracker()->setOffset(500);
    s.bar()->setValue(500); // where the view starts, say restored by the page
    s.bar()->setValue(450);
    QVERIFY(s.button->isHidden());
}

void TestKitControls::hidesWhenScrollingStops() {
    Scrolling s;
    s.button->tracker()->setIdleInterval(30);
    s.bar()->setValue(100);
    QVERIFY(s.button->isVisible());
    QTRY_VERIFY(s.button->isHidden());
    // The same direction again leaves it hidden; a turn shows it.
    s.bar()->setValue(200);
    QVERIFY(s.button->isHidden());
    s.bar()->setValue(150);
    QVERIFY(s.button->isVisible());
}

QTEST_MAIN(TestKitControls)
#include "tst_kitcontrols.moc"
