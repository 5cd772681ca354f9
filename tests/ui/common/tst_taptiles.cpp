/*
 * Puts three kinds of tile through the same taps, drags, keys and accessibility checks, using only
 * what they share as a TapTile. The data functions cross or list the kinds as rows, and each row
 * builds a fresh window and tile with buildTile(). A QSignalSpy is attached before the input is
 * sent, so the number of tapped signals is the result, read straight afterwards without waiting.
 * The gesture rows also require that the tile is not left looking pressed. TileKind has to be
 * known to Qt's meta-type system before a row can carry it.
 */
#include "tst_common.h"
#include "ui/common/featurecard.h"
#include "ui/dict/dictselect.h"
#include "ui/kit/glassmenu.h"
#include "ui/kit/page.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

using namespace tolvanex;

namespace {

// Every kind of tile the menus show, built in a shown window of its own (no navigator: a tap opens
// nothing, it only taps).
enum class TileKind { FeatureCard, GlassMenuTile, DictionaryMenuTile };

// The window is the tile's owner through Qt's parent chain, so the raw tile pointer is good only
// while window lives. Moving the struct moves the ownership and leaves the tile's address
// unchanged.
struct BuiltTile {
    std::unique_ptr<QWidget> window;
    TapTile* tile = nullptr;
};

BuiltTile buildTile(TileKind kind) {
    BuiltTile built;
    built.window = std::make_unique<QWidget>();
    built.window->resize(500, 500);
    switch (kind) {
    case TileKind::FeatureCard:
        // The trailing space is needed: accessibleButton() expects the name "Lab" from this label.
        built.tile = new FeatureCard(QStringLiteral("Lab "), QString(), built.window.get());
        built.tile->setGeometry(20, 20, 200, 200);
        break;
    case TileKind::GlassMenuTile: {
        auto* body = new GlassMenuBody(built.window.get());
        body->resize(built.window->size());
        built.tile =
            body->addTile(QStringLiteral("EGYPT"), QStringLiteral("egyptTile"), [] { return new Page; });
        break;
    }
    case TileKind::DictionaryMenuTile: {
        auto* menu = new dictselect(built.window.get());
        menu->resize(built.window->size());
        // findChild() gives null when no tile has this object name, so the tests check tile before
        // they use it.
        built.tile = menu->findChild<TapTile*>(QStringLiteral("wordPartsTile"));
        break;
    }
    }
    // Shown after the children exist, because a child added to a visible parent stays hidden until
    // it is shown itself.
    built.window->show();
    QApplication::setActiveWindow(built.window.get());
    if (!QTest::qWaitForWindowExposed(built.window.get()))
        qWarning("window not exposed");
    return built;
}

const std::pair<const char*, TileKind> kTileKinds[] = {
    {"feature card", TileKind::FeatureCard},
    {"glass menu tile", TileKind::GlassMenuTile},
    {"dictionary menu tile", TileKind::DictionaryMenuTile},
};

// Built by hand to set the auto-repeat flag. sendEvent() delivers at once and leaves the event
// with the caller, so it can live on the stack. No release follows, so a tap has to come from the
// press alone.
void pressTileKey(QWidget* tile, int key, bool autoRepeat) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(tile, &press);
}

} // namespace

// Has to stand outside the namespace, and before the first addColumn() or QFETCH that names the
// type.
Q_DECLARE_METATYPE(TileKind)

// A press and a release inside taps; a press let go outside, dragged or moved out and back does not, and
// neither does another button. Return, Enter and Space tap once, however long the key is held.
void TestTapTiles::gestures_data() {
    QTest::addColumn<TileKind>("kind");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("taps");
    const std::pair<const char*, int> gestures[] = {
        {"click", 1},        {"tremble", 1},     {"release outside", 0}, {"drag", 0},
        {"out and back", 0}, {"right click", 0}, {"Return", 1},          {"Enter", 1},
        {"Space", 1},        {"held Return", 1}, {"other key", 0},
    };
    // Three kinds times eleven gestures give 33 rows, named like "feature card: drag".
    for (const auto& [kindName, kind] : kTileKinds)
        for (const auto& [gesture, taps] : gestures)
            QTest::addRow("%s: %s", kindName, gesture) << kind << QString::fromLatin1(gesture) << taps;
}

void TestTapTiles::gestures() {
    QFETCH(TileKind, kind);
    QFETCH(QString, gesture);
    QFETCH(int, taps);
    const BuiltTile built = buildTile(kind);
    TapTile* tile = built.tile;
    QVERIFY(tile);
    // Keeps the dragged point inside the tile. With a drag distance of 10, the tile is over 30
    // wide and the point lies 12 right of the centre, so the distance alone cancels the tap.
    QVERIFY(tile->width() > 3 * QApplication::startDragDistance());
    QSignalSpy tapped(tile, &TapTile::tapped);
    const QPoint centre = tile->rect().center();
    const QPoint dragged = centre + QPoint(QApplication::startDragDistance() + 2, 0);
    if (gesture == "click") {
        QTest::mouseClick(tile, Qt::LeftButton, {}, centre);
    } else if (gesture == "tremble") {
        QTest::mousePress(tile, Qt::LeftButton, {}, centre);
        QVERIFY(tile->isPressed());
        QTest::mouseMove(tile, centre + QPoint(2, 1));
        QTest::mouseRelease(tile, Qt::LeftButton, {}, centre + QPoint(2, 1));
    } else if (gesture == "release outside") {
        QTest::mousePress(tile, Qt::LeftButton, {}, centre);
        QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(-5, centre.y()));
    } else if (gesture == "drag") {
        QTest::mousePress(tile, Qt::LeftButton, {}, centre);
        QTest::mouseMove(tile, dragged);
        QVERIFY(!tile->isPressed()); // the press is let go as the drag begins
        QTest::mouseRelease(tile, Qt::LeftButton, {}, dragged);
    } else if (gesture == "out and back") {
        // Starts 4 px from the left edge, so leaving takes a move of only 6 px to x = -2. That is
        // below a drag distance of 10, so going outside is what cancels the tap.
        QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(4, centre.y()));
        QTest::mouseMove(tile, QPoint(-2, centre.y()));
        QTest::mouseMove(tile, QPoint(4, centre.y()));
        QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(4, centre.y()));
    } else if (gesture == "right click") {
        QTest::mouseClick(tile, Qt::RightButton, {}, centre);
    } else if (gesture == "Return" || gesture == "Enter" || gesture == "Space") {
        const int key = gesture == "Return"  ? Qt::Key_Return
                        : gesture == "Enter" ? Qt::Key_Enter
                                             : Qt::Key_Space;
        pressTileKey(tile, key, false);
    } else if (gesture == "held Return") {
        // One real press and two auto-repeats, as a held key sends them, for a single tap.
        pressTileKey(tile, Qt::Key_Return, false);
        pressTileKey(tile, Qt::Key_Return, true);
        pressTileKey(tile, Qt::Key_Return, true);
    } else if (gesture == "other key") {
        pressTileKey(tile, Qt::Key_A, false);
    }
    QCOMPARE(tapped.count(), taps);
    QVERIFY(!tile->isPressed());
}

void TestTapTiles::accessibleButton_data() {
    QTest::addColumn<TileKind>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("feature card") << TileKind::FeatureCard << "Lab"; // the label trimmed
    QTest::newRow("glass menu tile") << TileKind::GlassMenuTile << "EGYPT";
    QTest::newRow("dictionary menu tile") << TileKind::DictionaryMenuTile << "Medical Word Parts";
}

// Assistive technology finds a button named by the label, whose press action taps it.
void TestTapTiles::accessibleButton() {
    QFETCH(TileKind, kind);
    QFETCH(QString, name);
    const BuiltTile built = buildTile(kind);
    QVERIFY(built.tile);
    // Qt keeps the returned interface in its own cache, so the test must not delete it.
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(built.tile);
    QVERIFY(button);
    QCOMPARE(button->role(), QAccessible::Button);
    QCOMPARE(button->text(QAccessible::Name), name);
    QAccessibleActionInterface* actions = button->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QSignalSpy tapped(built.tile, &TapTile::tapped);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(tapped.count(), 1);
}
