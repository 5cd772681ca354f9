/*
 * Runs the mind map pages, their favourites heart and picture viewer, and the two dictionary pages
 * against real widgets in a test window. Most tests write the files a page reads, push the page on
 * the window's navigator, wait for its asynchronous load, then drive it through method calls or
 * simulated input. Results are read back from widgets, signals, message history and files on disk.
 * The mind map pages also share process-wide globals, which are put back to starting values before
 * a test runs. Input files therefore have to be written, and signal spies attached, before the
 * push that starts loading.
 */
#include "core/common/suggestionroles.h"
#include "core/mindmaps/mindmapsearch.h"
#include "core/mindmaps/mindmapsmanager.h"
#include "core/net/httpclient.h"
#include "testcipher.h"
#include "testenv.h"
#include "testhttpserver.h"
#include "ui/common/searchcontrols.h"
#include "ui/dict/dictionarypage.h"
#include "ui/dict/dictselect.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/loadingbarrier.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/typeaheadfield.h"
#include "ui/mindmaps/uniquemindmapsearchpage.h"
#include "ui/mindmaps/updatemindmaps.h"
#include "ui/mindmaps/zoompanviewer.h"
#include "uitesthelpers.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace tolvanex;
using testcipher::encipher;
using testcipher::readFile;
using testcipher::writeFile;

namespace {

// Encodes a plain one-colour image entirely in memory, giving the tests bytes that an image
// decoder accepts. The buffer writes straight into the returned array and has to be open before
// the image is saved to it.
QByteArray png(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return out;
}

// A package whose mind maps are small pictures, titled as given.
QByteArray packageOf(const QStringList& titles) {
    // The package is one JSON object with the title as key and the picture as value, so a title
    // given twice would yield a single entry.
    Json package = Json::object();
    // PNG bytes are not valid JSON text, hence the Base64. The picture is encoded once and shared
    // by all titles, since the tests tell maps apart by title alone.
    const std::string picture = png(400, 300).toBase64().toStdString();
    for (const QString& t : titles)
        package[t.toStdString()] = picture;
    return json::dump(package);
}

// These globals outlive any single page, so a title or a found package left by one test would
// otherwise be seen by the next. The loading flag starts as true, the state of a page that has not
// finished loading.
void resetProcessWideState() {
    globalMindmapLoading = true;
    globalMindmapPackageFound = false;
    globalMindmapTitle.clear();
    globalMindmapFromBeginning = true;
}

// Returns the message texts recorded for the window, so a test can check a message without
// catching it while it is on screen.
QStringList snackTexts(QWidget* w) {
    return SnackBar::history(w);
}

} // namespace

class TestMindmapsDictPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() before each test function, and again before each row of a data-driven
    // one.
    void init() { resetProcessWideState(); }

    void mindmapPageLoadsSearchesAndShows();
    void mindmapPageWithoutPackage();
    void heartCreatedDisabledShowsStoredState();
    void heartToggleWritesEmptyValue();
    void favouriteMissingFromPackageChangesNothing();
    void closingDuringLoadingClearsTheBarrierFlag();
    void viewerStartsAgainOnEachChoice();
    void managerPageDialogs();
    void managerButtonsWaitForTheAddress();

    // Qt Test pairs this slot with the next one by the _data suffix; renaming one without the
    // other would leave the test without its rows.
    void dictionaryLoadErrorLeavesPageUsable_data();
    void dictionaryLoadErrorLeavesPageUsable();
    void dictionaryShowsChosenEntry();
    void dictionaryMenuOpensBothDictionaries();
};

void TestMindmapsDictPages::mindmapPageLoadsSearchesAndShows() {
    TestEnv env;
    QVERIFY(
        writeFile(mindmaps::packagePath(), packageOf({"Cardiology", "Neurocardiology", "Renal physiology"})));
    TestWindow w = makeTestWindow();
    HttpClient& http = env.services().http();
    auto* page = new UniqueMindmapSearchPage(http, nullptr, 0, 0);
    // The spy is attached before the push, because a signal sent earlier would not be recorded.
    QSignalSpy loaded(page, &UniqueMindmapSearchPage::loadingFinished);
    w.nav->push(page);
    QVERIFY(page->barrier()->isVisible()); // from the first frame of a run
    QVERIFY(loaded.wait(10000));
    QVERIFY(!page->barrier()->isVisible());
    QVERIFY(globalMindmapPackageFound);
    QVERIFY(page->favoritesButton()->isEnabled());
    QVERIFY(page->heart()->isEnabled());
    QCOMPARE(page->loadedMindmaps().size(), 3);

    // An empty query lists all titles. A query matches anywhere in the title and ignores case:
    // "cardio" finds the start of "Cardiology" and the middle of "Neurocardiology", but nothing in
    // "Renal physiology".
    QCOMPARE(page->suggestionsFor(""), QStringList({"Cardiology", "Neurocardiology", "Renal physiology"}));
    QCOMPARE(page->suggestionsFor("cardio"), QStringList({"Cardiology", "Neurocardiology"}));
    QVERIFY(!page->showsPicture());
    QVERIFY(page->chooseTitle("Renal physiology"));
    QVERIFY(page->showsPicture());
    QVERIFY(page->viewer()->hasPicture());
    // One choice has to reach three places: the viewer, the global title and the heart, which
    // would otherwise mark a different map as favourite.
    QCOMPARE(globalMindmapTitle, QString("Renal physiology"));
    QCOMPARE(page->heart()->name(), QString("Renal physiology"));
}

void TestMindmapsDictPages::mindmapPageWithoutPackage() {
    TestEnv env;
    TestWindow w = makeTestWindow();
    HttpClient& http = env.services().http();
    auto* page = new UniqueMindmapSearchPage(http, nullptr, 0, 0);
    QSignalSpy loaded(page, &UniqueMindmapSearchPage::loadingFinished);
    w.nav->push(page);
    // loadingFinished is expected after a failed load too, so code waiting for it is not left
    // hanging when there is no package.
    QVERIFY(loaded.wait(10000));
    QVERIFY(
        snackTexts(w.window.get())
            .contains(
                "Exception: Mindmaps directory does not exist check the manager to download the package."));
    QVERIFY(!page->favoritesButton()->isEnabled());
    QVERIFY(!page->heart()->isEnabled());
    // Searching without a package gives an empty list and also leaves a message pointing to the
    // Manager, which is why that message is checked after this call.
    QCOMPARE(page->suggestionsFor("cardio"), QStringList());
    QVERIFY(
        snackTexts(w.window.get()).contains("No mindmaps file found. Please download it from the Manager."));
    QVERIFY(!page->barrier()->isVisible());
}

void TestMindmapsDictPages::heartCreatedDisabledShowsStoredState() {
    // The heart of a page reopened before its loading has found the package: disabled, yet it shows the
    // stored state, and keeps showing it once enabled.
    TestEnv env;
    // Favourites are stored as an object whose keys are the titles; the key's presence marks the
    // favourite, and the value is an empty string.
    QVERIFY(writeFile(Paths::inDocuments("favorites/favoritemindmapsbs.json"), R"({"Asthma":""})"));
    TestWindow w = makeTestWindow();
    auto* heart = new MindMapButton("Asthma", true, w.window.get());
    heart->show();
    // Polls while events are processed, so the stored state may arrive some time after the heart
    // is shown.
    QTRY_VERIFY(heart->isFavourite());
    heart->setEnabled(true);
    QVERIFY(heart->isFavourite());
}

void TestMindmapsDictPages::heartToggleWritesEmptyValue() {
    TestEnv env;
    TestWindow w = makeTestWindow();
    auto* heart = new MindMapButton("Asthma", false, w.window.get());
    heart->show();
    QTRY_VERIFY(!heart->isFavourite());
    heart->click();
    settleWrites(); // the heart has its answer
    QVERIFY(heart->isFavourite());
    // The whole file is compared byte for byte, so extra spaces or a value other than the empty
    // string would fail here.
    QCOMPARE(readFile(Paths::inDocuments("favorites/favoritemindmapsbs.json")),
             QByteArray(R"({"Asthma":""})"));
    QVERIFY(snackTexts(w.window.get()).contains("This image has been added to your favorites!"));
    heart->click();
    settleWrites(); // the heart has its answer
    QVERIFY(!heart->isFavourite());
    QVERIFY(snackTexts(w.window.get()).contains("This image has been removed from your favorites!"));

    // Before any choice the heart has no title: a tap changes nothing.
    auto* empty = new MindMapButton(QString(), false, w.window.get());
    empty->show();
    empty->click();
    settleWrites(); // the heart has its answer
    QVERIFY(!empty->isFavourite());
    // Removing the last favourite leaves an empty object in the file, and the tap on the untitled
    // heart must not have added an empty key to it.
    QCOMPARE(readFile(Paths::inDocuments("favorites/favoritemindmapsbs.json")), QByteArray("{}"));
}

void TestMindmapsDictPages::favouriteMissingFromPackageChangesNothing() {
    TestEnv env;
    QVERIFY(writeFile(mindmaps::packagePath(), packageOf({"Asthma"})));
    TestWindow w = makeTestWindow();
    HttpClient& http = env.services().http();
    auto* page = new UniqueMindmapSearchPage(http, nullptr, 0, 0);
    QSignalSpy loaded(page, &UniqueMindmapSearchPage::loadingFinished);
    w.nav->push(page);
    QVERIFY(loaded.wait(10000));
    // A title absent from the package is refused with false and the page stays on its search view.
    // The choice of "Asthma" below shows that the refusal does not block later choices.
    QVERIFY(!page->chooseTitle("Gout"));
    QVERIFY(!page->showsPicture());
    QVERIFY(page->chooseTitle("Asthma"));
}

void TestMindmapsDictPages::closingDuringLoadingClearsTheBarrierFlag() {
    TestEnv env;
    QStringList titles;
    for (int i = 0; i < 30; ++i)
        titles << QString("Map %1").arg(i);
    QVERIFY(writeFile(mindmaps::packagePath(), packageOf(titles)));
    TestWindow w = makeTestWindow();
    HttpClient& http = env.services().http();
    auto* page = new UniqueMindmapSearchPage(http, nullptr, 0, 50);
    w.nav->push(page);
    // Ten of thirty maps is enough to prove loading has begun while leaving twenty to go, so the
    // page is deleted in mid-load.
    QTRY_VERIFY_WITH_TIMEOUT(page->loadedMindmaps().size() >= 10, 10000); // loading, not ended
    QVERIFY(globalMindmapLoading);
    // A direct delete runs the destructor at once, so the flag can be read on the next line
    // without returning to the event loop. It was true just before, so the change to false comes
    // from the deletion.
    delete page;
    QVERIFY(!globalMindmapLoading);
}

void TestMindmapsDictPages::viewerStartsAgainOnEachChoice() {
    TestWindow w = makeTestWindow();
    auto* viewer = new ZoomPanViewer(w.window.get());
    viewer->resize(300, 300);
    viewer->show();
    QVERIFY(viewer->setPicture(png(1200, 900)));
    // Factors multiply the current zoom, which starts at 1.0: 1.0 × 4 gives 4.0. The next factor
    // would give 400 and is held at kMaxScale; the tiny one after it is held at kMinScale.
    viewer->zoomBy(4, QPointF(150, 150));
    QCOMPARE(viewer->zoom(), 4.0);
    viewer->zoomBy(100, QPointF(150, 150));
    QCOMPARE(viewer->zoom(), ZoomPanViewer::kMaxScale);
    viewer->zoomBy(0.0001, QPointF(150, 150));
    QCOMPARE(viewer->zoom(), ZoomPanViewer::kMinScale);
    // Setting a picture discards the zoom left by the previous one, here kMinScale, and begins at
    // 1.0 again.
    QVERIFY(viewer->setPicture(png(1200, 900)));
    QCOMPARE(viewer->zoom(), 1.0);
    // Bytes that are no picture: a notice instead, no crash.
    QVERIFY(!viewer->setPicture("not a picture"));
    // A failed set also drops the picture shown before, so the viewer does not keep displaying an
    // outdated one.
    QVERIFY(!viewer->hasPicture());
}

void TestMindmapsDictPages::managerPageDialogs() {
    TestEnv env;
    TestWindow w = makeTestWindow();
    HttpClient& http = env.services().http();
    auto* page = new UpdateMindmaps(http);
    w.nav->push(page);
    // Looks the label up on each call, so it gives the current text, and it must not be called
    // once the page is gone.
    const auto status = [&] {
        return page->findChild<QLabel*>("statusText")->text();
    };
    QCOMPARE(status(), QString("Ready to download"));

    // No package has been written yet, so the request ends in a dialog about the folder and no
    // confirmation is asked.
    page->deleteFilesWithConfirmation();
    auto* noFolder = w.window->findChild<AlertDialog*>("noFolderDialog");
    QVERIFY(noFolder);
    noFolder->button(0)->click();

    QVERIFY(writeFile(mindmaps::packagePath(), "{}"));
    // Return keeps the files; "Delete" deletes them.
    page->deleteFilesWithConfirmation();
    // The helper reports success as an empty string; any other text says what went wrong and is
    // printed by the check below.
    const QString failure =
        returnOnDestructiveQuestion(w.window->findChild<AlertDialog*>("deleteConfirmDialog"), "Delete");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(QFile::exists(mindmaps::packagePath()));
    page->deleteFilesWithConfirmation();
    auto* confirm = w.window->findChild<AlertDialog*>("deleteConfirmDialog");
    QVERIFY(confirm);
    // Button 1 is the one that deletes, as the status and the vanished file confirm.
    confirm->button(1)->click();
    QCOMPARE(status(), QString("All files deleted successfully!"));
    QVERIFY(!QFile::exists(mindmaps::packagePath()));

    // With the package just deleted, the same call ends in a status text, unlike the first call,
    // made before any package was written, which opened a dialog.
    page->deleteFilesWithConfirmation();
    QCOMPARE(status(), QString("No files to delete."));
}

// While the package address is being fetched, "Delete Old Files" cannot be pressed (it used to be
// enabled, and then did nothing and said nothing); both buttons come back once the fetch has ended.
void TestMindmapsDictPages::managerButtonsWaitForTheAddress() {
    TestHttpServer server;
    QVERIFY(server.listen());
    // The server must already be listening for its base URL to be usable here. Being declared
    // first, it is also destroyed after the environment whose configuration callback refers to it.
    TestEnv env(QString(), [&server](AppConfig& c) { c.dataWebBase = server.baseUrl(); });
    // The reply is valid JSON but holds no download link, so the fetch completes and still ends in
    // the failure text awaited below.
    server.setBody("/raw/refs/heads/main/set.json", R"({"ds_ver":"3"})", "application/json");
    TestHttpServer::Behaviour stalled;
    // The 14-byte body goes out as 4 + 4 + 4 + 2 bytes with 300 ms delays, which keeps the fetch
    // running long enough to observe the disabled buttons.
    stalled.chunkBytes = 4;
    stalled.chunkDelayMs = 300;
    server.setBehaviour("/raw/refs/heads/main/set.json", stalled);
    TestWindow w = makeTestWindow();
    auto* page = new UpdateMindmaps(env.services().http());
    w.nav->push(page);
    auto* download = page->findChild<QPushButton*>("downloadButton");
    auto* remove = page->findChild<QPushButton*>("deleteButton");
    QVERIFY(download && remove);
    download->click();
    // No events are processed between the click and these checks, so the click handler itself must
    // set the status and disable both buttons before it returns.
    QCOMPARE(page->findChild<QLabel*>("statusText")->text(), QString("Fetching download link..."));
    QVERIFY(!remove->isEnabled());
    QVERIFY(!download->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(page->findChild<QLabel*>("statusText")->text(),
                              QString("Failed to retrieve the download link."), 10000);
    QVERIFY(remove->isEnabled());
    QVERIFY(download->isEnabled());
}

void TestMindmapsDictPages::dictionaryLoadErrorLeavesPageUsable_data() {
    QTest::addColumn<QByteArray>("fileText"); // null: no file
    // A null array differs from an empty one: the test checks isNull() and then writes no file at
    // all.
    QTest::newRow("missing asset") << QByteArray();
    // Well-formed JSON, but stored without enciphering, so loading has to fail before the entries
    // can be used.
    QTest::newRow("not decryptable") << QByteArray("[{\"BP\":\"blood pressure\"}]");
    // This one deciphers and parses, and fails later because the meaning is the number 3 where a
    // string is expected.
    QTest::newRow("a meaning that is not a text") << encipher("[{\"BP\": 3}]");
}

void TestMindmapsDictPages::dictionaryLoadErrorLeavesPageUsable() {
    QFETCH(QByteArray, fileText);
    TestEnv env;
    const QString path = env.root() + "/dict_abbr.json";
    if (!fileText.isNull())
        QVERIFY(writeFile(path, fileText));
    TestWindow w = makeTestWindow();
    auto* page = new dict_abbr(nullptr, path);
    w.nav->push(page);
    QTRY_VERIFY(!SnackBar::records(w.window.get()).isEmpty());
    const SnackBarMessage shown = SnackBar::records(w.window.get()).first();
    // The prefix is exactly 20 characters long, so a size above 20 demands that some reason
    // follows it.
    QVERIFY2(shown.text.startsWith("Error loading data: ") && shown.text.size() > 20, qPrintable(shown.text));
    QCOMPARE(shown.durationMs, 1000);
    // Neither the list-all query nor a term present in two of the test files may return anything,
    // so a failed load leaves no partial data behind.
    QCOMPARE(page->suggestionsFor(""), QStringList());
    QCOMPARE(page->suggestionsFor("BP"), QStringList());
    QVERIFY(page->isEnabled());
}

void TestMindmapsDictPages::dictionaryShowsChosenEntry() {
    TestEnv env;
    const QString path = env.root() + "/dict_rps.json";
    QVERIFY(writeFile(path, encipher(R"([{"cardi/o": {"type": "combining form", "definition": "heart"},
                                          "-itis": {"type": "suffix", "definition": "inflammation"}}])")));
    TestWindow w = makeTestWindow();
    auto* page = new dict_rps(nullptr, path);
    w.nav->push(page);
    // The file is an array holding a single object with two terms; the size counts the terms,
    // giving 2 and not 1.
    QTRY_COMPARE(page->dictData().size(), 2);
    // The non-null check shows that a read took place; the comparison then shows it ran off the
    // page's own thread, which keeps the interface responsive.
    QVERIFY(page->pageLoad().readThread() && page->pageLoad().readThread() != page->thread());
    // "heart" occurs only in the definition of "cardi/o", so general search has to look beyond the
    // terms.
    QCOMPARE(page->suggestionsFor("heart"), QStringList{"cardi/o"});

    // Rows show "type: definition" under the term while general search is on.
    TypeAheadField* field = page->searchField();
    field->setFocus();
    field->setText("itis");
    field->refreshSuggestions();
    QTRY_VERIFY(field->isPopupVisible());
    QListView* list = field->suggestionView();
    QVERIFY(list && list->model()->rowCount() == 1);
    const QModelIndex row = list->model()->index(0, 0);
    QCOMPARE(row.data().toString(), QString("-itis"));
    QCOMPARE(row.data(SuggestionSubtitleRole).toString(), QString("suffix: inflammation"));
    // Two lines: the term and its subtitle.
    QCOMPARE(row.data(SuggestionLinesRole).toInt(), 2);
    // The same spy serves the rest of the test, so its count accumulates: 1 after the tap, 3 after
    // the two keyboard choices, and no change from gestures that choose nothing.
    QSignalSpy chosen(field, &TypeAheadField::suggestionSelected);
    // A tap is a press and a release on the row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toString(), QString("-itis"));
    QCOMPARE(page->selectedTerm(), QString("-itis"));
    QVERIFY(!field->isPopupVisible());
    auto* panel = page->findChild<QLabel*>("entryPanel");
    QVERIFY(panel->isVisible());
    QVERIFY(panel->text().contains("Type: ") && panel->text().contains("inflammation"));

    // A press on one row and a release on another chooses nothing.
    field->setText("");
    field->refreshSuggestions();
    QTRY_VERIFY(field->isPopupVisible());
    QCOMPARE(field->suggestions(), QStringList({"cardi/o", "-itis"}));
    QTest::mousePress(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {},
                        list->visualRect(list->model()->index(1, 0)).center());
    QCOMPARE(chosen.count(), 1);

    // The keyboard: Down twice and Enter chooses the second row, Enter alone the first.
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    // The list opens with no row picked by the keyboard: the first Down reaches row 0, "cardi/o",
    // and the second row 1, "-itis".
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(page->selectedTerm(), QString("-itis"));
    field->refreshSuggestions();
    QTRY_VERIFY(field->isPopupVisible());
    // With no Down pressed, Enter falls back to row 0.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(page->selectedTerm(), QString("cardi/o"));
    QCOMPARE(chosen.count(), 3);

    // Without general search the rows are the terms alone, all of one height.
    SearchMode mode = page->searchControls()->mode();
    // The mode is a local copy, so the change has no effect until setMode() hands it back; the
    // other settings keep their values.
    mode.generalSearch = false;
    page->searchControls()->setMode(mode);
    field->refreshSuggestions();
    QCOMPARE(list->model()->index(0, 0).data(SuggestionSubtitleRole).toString(), QString());
    QCOMPARE(list->model()->index(0, 0).data(SuggestionLinesRole).toInt(), 1);
    // With this property QListView applies one item's size to all rows, which is only right while
    // no row has a subtitle.
    QVERIFY(list->uniformItemSizes());

    // Nothing found: one disabled "No items found!" row, which a tap does not choose.
    field->setText("no such term");
    field->refreshSuggestions();
    QTRY_VERIFY(field->isPopupVisible());
    // The notice is a row of the model but not a suggestion, so the suggestion list is empty while
    // the row count is 1.
    QVERIFY(field->suggestions().isEmpty());
    QCOMPARE(list->model()->rowCount(), 1);
    QCOMPARE(list->model()->index(0, 0).data().toString(), QString("No items found!"));
    QVERIFY(!(list->model()->flags(list->model()->index(0, 0)) & Qt::ItemIsEnabled));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    // Enter must not fall back to row 0 here, as it did above, because that row is the disabled
    // notice.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(chosen.count(), 3);
    QCOMPARE(page->selectedTerm(), QString("cardi/o"));
}

void TestMindmapsDictPages::dictionaryMenuOpensBothDictionaries() {
    TestWindow w = makeTestWindow();
    auto* menu = new dictselect;
    w.nav->push(menu);
    auto* tile = menu->findChild<QWidget*>("wordPartsTile");
    QVERIFY(tile);
    QTest::mouseClick(tile, Qt::LeftButton);
    QTRY_VERIFY(w.window->findChild<dict_rps*>());
    // Going back brings the menu to the front again; the same menu object is then used to open the
    // second dictionary.
    w.nav->pop();
    QTest::mouseClick(menu->findChild<QWidget*>("abbreviationsTile"), Qt::LeftButton);
    QTRY_VERIFY(w.window->findChild<dict_abbr*>());
}

// Supplies main() with the application object that widgets need. The moc output is included after
// it because a Q_OBJECT class defined in a .cpp file needs its meta-object code compiled where the
// class is visible.
QTEST_MAIN(TestMindmapsDictPages)
#include "tst_mindmapsdictpages.moc"
