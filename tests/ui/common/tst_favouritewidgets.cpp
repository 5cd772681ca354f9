#include "core/storage/paths.h"
#include "drugtestdata.h"
#include "testenv.h"
#include "tst_common.h"
#include "ui/common/favouriteheart.h"
#include "ui/common/favouritesdialog.h"
#include "ui/common/toggleswitch.h"
#include "ui/kit/searchquery.h"
#include "ui/kit/snackbar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace tolvanex;
using namespace tolvanex::testdata;

namespace {

QString favPath(const QString& name) {
    return Paths::documents() + "/favorites/" + name;
}

// A heart shown inside the test window.
FavouriteHeart* showHeart(TestWindow& w, FavouriteHeartConfig config, const QString& name) {
    auto* heart = new FavouriteHeart(std::move(config), name, w.window.get());
    heart->show();
    return heart;
}

QList<int> durations(const QWidget* window) {
    QList<int> out;
    for (const SnackBarMessage& m : SnackBar::records(window))
        out << m.durationMs;
    return out;
}

QStringList rows(const FavouritesDialog* dialog) {
    QStringList out;
    for (int i = 0; i < dialog->list()->count(); ++i)
        out << dialog->list()->item(i)->text();
    return out;
}

} // namespace

void TestFavouriteWidgets::init() {
    _env = std::make_unique<TestEnv>();
}

void TestFavouriteWidgets::cleanup() {
    _env.reset();
}

void TestFavouriteWidgets::heartAddsAndRemoves() {
    TestWindow w = makeTestWindow();
    QVERIFY(!QDir(Paths::documents() + "/favorites").exists());
    FavouriteHeart* heart = showHeart(w, egyptDrugHeart(), "Panadol 500 mg 24 tabs");
    QVERIFY(!heart->isFavourite());
    QVERIFY(!QDir(Paths::documents() + "/favorites").exists()); // reading creates nothing
    QSignalSpy changed(heart, &FavouriteHeart::favouriteChanged);

    QTest::mouseClick(heart, Qt::LeftButton);
    settleWrites(); // the heart has its answer
    QVERIFY(heart->isFavourite());
    QCOMPARE(readFile(favPath("favoritedrugs.json")),
             QByteArray(R"({"Panadol 500 mg 24 tabs":"Panadol 500 mg 24 tabs"})"));
    QCOMPARE(SnackBar::history(w.window.get()), QStringList{"This drug has been added to your favorites!"});
    QCOMPARE(durations(w.window.get()), QList<int>{500});

    QTest::mouseClick(heart, Qt::LeftButton);
    settleWrites(); // the heart has its answer
    QVERIFY(!heart->isFavourite());
    QCOMPARE(readFile(favPath("favoritedrugs.json")), QByteArray("{}")); // an empty object, not no file
    QCOMPARE(SnackBar::history(w.window.get()).last(),
             QString("This drug has been removed from your favorites!"));
    QCOMPARE(changed.size(), 2);
    QVERIFY(!QFile::exists(favPath("ksafavoritedrugs.json"))); // the Saudi family is another file
}

void TestFavouriteWidgets::heartReadsOnceWhenShown() {
    writeRaw(favPath("ksafavoritedrugs.json"), R"({"Panadol":"Panadol","Augmentin":"Augmentin"})");
    TestWindow w = makeTestWindow();
    auto* heart = new FavouriteHeart(saudiDrugHeart(), "Augmentin");
    QVERIFY(!heart->isFavourite()); // nothing read before it shows
    heart->setParent(w.window.get());
    heart->show();
    QVERIFY(heart->isFavourite());
    QVERIFY(SnackBar::history(w.window.get()).isEmpty());

    // It does not read again by itself: a change made elsewhere shows on the next tap.
    writeRaw(favPath("ksafavoritedrugs.json"), R"({"Panadol":"Panadol"})");
    heart->hide();
    heart->show();
    QVERIFY(heart->isFavourite());
    QTest::mouseClick(heart, Qt::LeftButton); // the file does not hold it: the tap adds it
    settleWrites();                           // the heart has its answer
    QVERIFY(heart->isFavourite());
    QCOMPARE(SnackBar::history(w.window.get()), QStringList{"This drug has been added to your favorites!"});

    // Another name is read again.
    heart->setName("Concor");
    QVERIFY(!heart->isFavourite());
    heart->setName("Panadol");
    QVERIFY(heart->isFavourite());
}

void TestFavouriteWidgets::heartUnreadableFileKept_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("array") << QByteArray("[]");
    QTest::newRow("not json") << QByteArray(R"({"Panadol":"Pan)");
    QTest::newRow("text") << QByteArray(R"("Panadol")");
}

void TestFavouriteWidgets::heartUnreadableFileKept() {
    QFETCH(QByteArray, content);
    writeRaw(favPath("favoritedrugs.json"), content);
    TestWindow w = makeTestWindow();
    FavouriteHeart* heart = showHeart(w, egyptDrugHeart(), "Panadol");
    QVERIFY(!heart->isFavourite());
    QVERIFY(SnackBar::history(w.window.get()).isEmpty()); // the drug families read silently

    // The tap works; what the file held is kept beside it, and the user is told where.
    QTest::mouseClick(heart, Qt::LeftButton);
    settleWrites(); // the heart has its answer
    QVERIFY(heart->isFavourite());
    QCOMPARE(readFile(favPath("favoritedrugs.json")), QByteArray(R"({"Panadol":"Panadol"})"));
    QStringList expected{"This drug has been added to your favorites!"};
    if (content != "[]") {
        QCOMPARE(readFile(favPath("favoritedrugs.json.unreadable")), content);
        expected << "The old favourites file could not be read; it was kept as favoritedrugs.json.unreadable";
    }
    QCOMPARE(SnackBar::history(w.window.get()), expected);
}

void TestFavouriteWidgets::heartFailedSaveReported() {
    // A file where the folder should be: nothing can be saved.
    writeRaw(Paths::documents() + "/favorites", "not a folder");
    TestWindow w = makeTestWindow();
    FavouriteHeart* heart = showHeart(w, egyptDrugHeart(), "Panadol");
    QTest::mouseClick(heart, Qt::LeftButton);
    settleWrites();                 // the heart has its answer
    QVERIFY(!heart->isFavourite()); // not shown as done
    const QStringList shown = SnackBar::history(w.window.get());
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().startsWith("Error updating favorites: "));
    QVERIFY(shown.first().size() > QString("Error updating favorites: ").size()); // says why
    QCOMPARE(durations(w.window.get()), QList<int>{500});
    QCOMPARE(readFile(Paths::documents() + "/favorites"), QByteArray("not a folder"));
}

void TestFavouriteWidgets::heartFamilyOptions() {
    // The conditions' heart: an empty name says so and writes nothing; its own texts and errors.
    FavouriteHeartConfig conditions;
    conditions.fileName = "conditions.json";
    conditions.addedText = "This disease has been added to your favorites!";
    conditions.removedText = "This disease has been removed from your favorites!";
    conditions.emptyNameText = "Please select a disease first!";
    conditions.saveErrorPrefix = "Error updating prescriptions: ";
    // The lab heart reports a file that holds no object when it reads it, for 2 s.
    FavouriteHeartConfig lab;
    lab.fileName = "favoritelabitem.json";
    lab.addedText = "This lab item has been added to your favorites!";
    lab.durationMs = 1000;
    lab.readErrorPrefix = "Error: ";
    lab.readErrorMs = 2000;
    writeRaw(favPath("favoritelabitem.json"), R"(["CBC"])"); // holds a name, but not as an object

    TestWindow w = makeTestWindow();
    FavouriteHeart* empty = showHeart(w, conditions, "");
    QTest::mouseClick(empty, Qt::LeftButton);
    settleWrites(); // the heart has its answer
    QCOMPARE(SnackBar::history(w.window.get()), QStringList{"Please select a disease first!"});
    QVERIFY(!QDir(Paths::documents() + "/favorites").exists("conditions.json"));
    empty->setName("Asthma");
    QTest::mouseClick(empty, Qt::LeftButton);
    settleWrites(); // the heart has its answer
    QCOMPARE(SnackBar::history(w.window.get()).last(),
             QString("This disease has been added to your favorites!"));
    SnackBar::clear(w.window.get());

    showHeart(w, lab, "CBC");
    const QList<SnackBarMessage> shown = SnackBar::records(w.window.get());
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().text.startsWith("Error: "));
    QCOMPARE(shown.first().durationMs, 2000);
}

void TestFavouriteWidgets::dialogFilterOrderAndTap() {
    writeRaw(favPath("favoritedrugs.json"),
             R"({"Panadol Extra":"Panadol Extra","Augmentin":"Augmentin","panadol":"panadol"})");
    TestWindow w = makeTestWindow();
    QStringList opened;
    auto* dialog = FavouritesDialog::showFavourites(
        w.window.get(), FavouritesFile(kEgyptianFavouritesFile), [&](const QString& name) {
            // The dialog is out of the way when the action runs.
            QVERIFY(ModalOverlay::openDialogs(w.window.get()).isEmpty());
            opened << name;
        });
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->panel()->size(), QSize(400, 600));
    QVERIFY(!dialog->activeNamesSwitch());
    QCOMPARE(dialog->searchField()->placeholderText(), QString("Search"));
    QCOMPARE(rows(dialog), (QStringList{"Panadol Extra", "Augmentin", "panadol"})); // file order

    QTest::keyClicks(dialog->searchField(), "PANA");
    QCOMPARE(rows(dialog), (QStringList{"Panadol Extra", "panadol"}));
    QTest::keyClicks(dialog->searchField(), "x");
    QVERIFY(rows(dialog).isEmpty());
    dialog->searchField()->clear();
    QCOMPARE(rows(dialog), (QStringList{"Panadol Extra", "Augmentin", "panadol"}));
    // A long paste is cut at the one rule's length.
    dialog->searchField()->insert(QString(60000, QLatin1Char('p')));
    QCOMPARE(dialog->searchField()->text().size(), kMaxSearchQueryLength);
    QVERIFY(rows(dialog).isEmpty());
    dialog->searchField()->clear();

    QListWidget* list = dialog->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QCOMPARE(opened, QStringList{"Augmentin"});
    QVERIFY(ModalOverlay::openDialogs(w.window.get()).isEmpty());

    // A tap outside only closes; a missing file lists nothing.
    QFile::remove(favPath("favoritedrugs.json"));
    dialog = FavouritesDialog::showFavourites(w.window.get(), FavouritesFile(kEgyptianFavouritesFile),
                                              [&](const QString& name) { opened << name; });
    QTRY_VERIFY(dialog->isVisible());
    QVERIFY(rows(dialog).isEmpty());
    QPointer<FavouritesDialog> open = dialog;
    QTest::mouseClick(dialog, Qt::LeftButton, {}, outsideOf(dialog));
    QTRY_VERIFY(!open);
    QCOMPARE(opened, QStringList{"Augmentin"});

    // Names another page or program saves while the dialog is open show once the window is active
    // again, the search kept; a file that cannot be read now leaves the list as it was.
    dialog = FavouritesDialog::showFavourites(w.window.get(), FavouritesFile(kEgyptianFavouritesFile),
                                              [&](const QString& name) { opened << name; });
    QTRY_VERIFY(dialog->isVisible());
    QTest::keyClicks(dialog->searchField(), "pan");
    QVERIFY(FavouritesFile(kEgyptianFavouritesFile).add("Panadol Night").ok);
    QVERIFY(FavouritesFile(kEgyptianFavouritesFile).add("Brufen").ok);
    QEvent activated(QEvent::WindowActivate);
    QApplication::sendEvent(w.window.get(), &activated);
    QCOMPARE(dialog->names(), (QStringList{"Panadol Night", "Brufen"}));
    QCOMPARE(rows(dialog), QStringList{"Panadol Night"});
    writeRaw(favPath("favoritedrugs.json"), "not json");
    QApplication::sendEvent(w.window.get(), &activated);
    QCOMPARE(dialog->names(), (QStringList{"Panadol Night", "Brufen"}));
    dialog->dismiss();
}

void TestFavouriteWidgets::dialogActiveNames() {
    TestWindow w = makeTestWindow();
    FavouritesDialogConfig config;
    config.activeName = [](const QString& name) {
        return name == "Brufen" ? QString("Ibuprofen") : QString();
    };
    QString opened;
    auto* dialog = new FavouritesDialog(
        w.window.get(), {"Brufen", "Gone"}, [&](const QString& name) { opened = name; }, config);
    dialog->open();
    ToggleSwitch* sw = dialog->activeNamesSwitch();
    QVERIFY(sw && !sw->isChecked());
    QCOMPARE(rows(dialog), (QStringList{"Brufen", "Gone"}));
    sw->click();
    QCOMPARE(rows(dialog), (QStringList{"Ibuprofen", "N/A"}));
    // The filter works on the trade names even while the active names show.
    QTest::keyClicks(dialog->searchField(), "bru");
    QCOMPARE(rows(dialog), QStringList{"Ibuprofen"});
    QListWidget* list = dialog->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QCOMPARE(opened, QString("Brufen")); // the action gets the name, not what the row shows
}
