// The drug-category menu, the category and cosmetics pages over the bundled sample databases, and the
// leaflet viewer over the sample repository's password-protected leaflets.

#include "core/drugs/drugcategories.h"
#include "core/drugs/leafletloader.h"
#include "testenv.h"
#include "testhttpserver.h"
#include "ui/common/featurecard.h"
#include "ui/common/tilegrid.h"
#include "ui/drugs/categoryrows.h"
#include "ui/drugs/drugspage.h"
#include "ui/drugs/drugtypepage.h"
#include "ui/drugs/leafletviewerpage.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/typeaheadfield.h"
#include "uitesthelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFrame>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QTest>

using namespace tolvanex;

namespace {

// Turns the page's record indexes into trade names in the order shown, so a comparison checks both
// the hits and their order.
QStringList shownNames(const DrugsPage* page) {
    QStringList out;
    for (int i : page->shownRecords())
        out << categoryText(page->dataSet()->record(i), kTradeNameKey);
    return out;
}

// Sets the text in one step and refreshes by hand, so callers can compare the suggestions on the
// next line without waiting.
void type(TypeAheadField* field, const QString& text) {
    field->setFocus();
    field->setText(text);
    field->refreshSuggestions();
}

// The macro has to be a string literal, because it is joined to "/repo" at compile time.
QString repoDir() {
    return QStringLiteral(TOLVANEX_BINARY_DIR "/repo");
}

} // namespace

// QtTest runs init() before and cleanup() after every test slot, so each test has its own server
// and its request counts start from zero.
class tst_categorypages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The server has to listen before its base address is read, and the address has to be known
    // before the environment is configured with it.
    void init() {
        _server = std::make_unique<TestHttpServer>();
        QVERIFY(_server->listen());
        // Two roots stand for two repositories. A fallback base ending in "leaf2/" leads to paths
        // under "/leaf2/main/", which are served from the leaf2 folder.
        _server->serveDirectory(QStringLiteral("/main/"), repoDir());
        _server->serveDirectory(QStringLiteral("/leaf2/main/"),
                                QDir(repoDir()).filePath(QStringLiteral("leaf2")));
        const QString base = _server->baseUrl();
        _env = std::make_unique<TestEnv>(base,
                                         [base](AppConfig& c) { c.leafletFallbackBase = base + "leaf2/"; });
    }
    // The environment goes first, because its services are set up to talk to the server.
    void cleanup() {
        _env.reset();
        _server.reset();
    }

    void menuOpensTheChosenCategory();
    void categoryPageSearchesAndShowsDetails();
    void detailRowsFitTheirWrappedText();
    void categoryLoadFailure();
    void cosmeticsConfiguration();
    void cosmeticsAnswersAQueryTypedWhileLoading();
    void leafletShownFromMemory();
    void leafletFromTheSecondRepository();
    void leafletFailuresAndRetry();
    void leafletRotation();

private:
    // Builds the address from a record's path and dereferences the result unchecked, so pdfPath
    // has to be one that yields a link. Of "D:\EDA\Leaflets\Concor 5_mg.pdf" only the file name is
    // kept, requested as "/main/leaf/Concor 5_mg.pdf". The page uses the services of _env; a test
    // with another configuration has to build its own.
    LeafletViewerPage* openLeaflet(TestWindow& w, const QString& pdfPath) {
        auto* page = new LeafletViewerPage(_env->services().http(), _env->services().clock(),
                                           _env->services().config(),
                                           *_generateRawLink(pdfPath, _env->services().config().dataRawBase));
        w.nav->push(page);
        return page;
    }

    // Declared before _env, so that plain destruction, which runs in reverse, also takes the
    // environment down first.
    std::unique_ptr<TestHttpServer> _server;
    std::unique_ptr<TestEnv> _env;
};

// The labels are compared first because the taps below pick tiles by index: 3 is Cosmetics and 1
// is Veterinary. Reordering the menu means changing these indexes too.
void tst_categorypages::menuOpensTheChosenCategory() {
    TestWindow w = makeTestWindow();
    auto* menu =
        new DrugTypePage(_env->services().http(), _env->services().clock(), _env->services().config());
    w.nav->push(menu);
    QStringList labels;
    for (QWidget* tile : menu->grid()->tiles())
        labels << static_cast<FeatureCard*>(tile)->label();
    QCOMPARE(labels, (QStringList{"Human ", "Veterinary", "Herbals", "Cosmetics", "Supplements",
                                  "Complementary", "Biological", "Biocides"}));
    QCOMPARE(menu->grid()->columns(), 2);

    auto* cosmeticsTile = static_cast<FeatureCard*>(menu->grid()->tiles()[3]);
    QTest::mouseClick(cosmeticsTile, Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<cosmetics*>(w.nav->top()));
    // The tap sets the global file name even for cosmetics, whose page is built without it.
    QCOMPARE(globalDrugTypeFile, QStringLiteral("assets/cosmetics.json"));
    w.nav->pop();
    QTRY_COMPARE(w.nav->top(), menu);

    QTest::mouseClick(menu->grid()->tiles()[1], Qt::LeftButton);
    QTRY_VERIFY(w.nav->top() != menu);
    auto* page = qobject_cast<DrugsPage*>(w.nav->top());
    // cosmetics derives from DrugsPage, so the cast to DrugsPage alone would also accept the wrong
    // page.
    QVERIFY(page && !qobject_cast<cosmetics*>(page));
    QCOMPARE(globalDrugTypeFile, QStringLiteral("assets/vet_drugs.json"));
    QTRY_VERIFY(!page->loading());
    QVERIFY(page->recordNamed(QStringLiteral("Ivomec 1%")) >= 0); // every bundled category loads
}

void tst_categorypages::categoryPageSearchesAndShowsDetails() {
    TestWindow w = makeTestWindow();
    // Stands in for the tap on the menu, which would set the global before the page is made.
    globalDrugTypeFile = QStringLiteral("assets/human_pharm.json");
    auto* page = new DrugsPage(_env->services().http(), _env->services().clock(), _env->services().config());
    w.nav->push(page);
    QTRY_VERIFY(!page->loading());

    type(page->searchField(), QStringLiteral("amoxicillin"));
    QCOMPARE(shownNames(page), QStringList{"Augmentin 1 g"});
    QVERIFY(page->searchField()->isPopupVisible());
    // The copy icon copies the trade name and chooses nothing.
    QListWidget* list = page->searchField()->suggestionList();
    const QRect row = list->visualItemRect(list->item(0));
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the list. 20 px in from the right edge hits the icon; the later click, 60 px left of the
    // centre, hits the text and chooses the record.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.right() - 20, row.center().y()));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Augmentin 1 g"));
    QVERIFY(!page->chosenRecord());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center() - QPoint(60, 0));
    // chosenRecord() may still be empty while this polls; -1 stands for that, as no record has a
    // negative index.
    QTRY_COMPARE(page->chosenRecord().value_or(-1), page->recordNamed(QStringLiteral("Augmentin 1 g")));
    // The path is kept out of the listed details and serves only to give the button its address.
    QVERIFY(!page->detailKeys().contains(QStringLiteral("PDF Path")));
    QCOMPARE(page->detailKeys().first(), QStringLiteral("Trade Name"));
    QVERIFY(page->leafletButton());
    QCOMPARE(*page->leafletAddress(),
             _server->baseUrl() + "main/leaf/Augmentin 1g.pdf"); // no "_": as it stands

    // Records with an empty or no "PDF Path" have no leaflet button.
    for (const char* name : {"Antinal 200 mg", "Flagyl 500 mg"}) {
        // Chooses by record index, without going through the suggestion list.
        page->chooseRecord(page->recordNamed(QString::fromLatin1(name)));
        QVERIFY2(!page->leafletButton(), name);
    }
    // The button opens the viewer on the record's address.
    page->chooseRecord(page->recordNamed(QStringLiteral("Augmentin 1 g")));
    // Augmentin had to be chosen again, because the loop above left a record without a button.
    QTest::mouseClick(page->leafletButton(), Qt::LeftButton);
    auto* viewer = qobject_cast<LeafletViewerPage*>(w.nav->top());
    QVERIFY(viewer);
    QCOMPARE(viewer->leafletAddress(), *page->leafletAddress());
}

void tst_categorypages::detailRowsFitTheirWrappedText() {
    TestWindow w = makeTestWindow(); // the program's default 500 px
    globalDrugTypeFile = QStringLiteral("assets/human_pharm.json");
    auto* page = new DrugsPage(_env->services().http(), _env->services().clock(), _env->services().config());
    w.nav->push(page);
    QTRY_VERIFY(!page->loading());
    page->chooseRecord(page->recordNamed(QStringLiteral("Congestal")));
    // An empty list counts as not fitting, so the polling goes on until the rows exist instead of
    // passing with nothing checked. Each row then needs at least the height its text takes at the
    // row's current width.
    const auto rowsFit = [&] {
        const QList<CategoryDetailRow*> rows = page->findChildren<CategoryDetailRow*>();
        if (rows.isEmpty())
            return false;
        for (const CategoryDetailRow* row : rows)
            if (!row->isVisible() || row->height() < row->heightForWidth(row->width()))
                return false;
        return true;
    };
    // "Generics" wraps onto two lines at this width; its row is tall enough for both, also after the
    // window changes width.
    QTRY_VERIFY(rowsFit());
    // Wide first and then narrow again: on the way back to 500 px a row laid out for 700 px has to
    // grow. Each check polls, because the layout follows the resize through later events.
    w.window->resize(700, 780);
    QTRY_VERIFY(rowsFit());
    w.window->resize(500, 780);
    QTRY_VERIFY(rowsFit());
}

void tst_categorypages::categoryLoadFailure() {
    TestWindow w = makeTestWindow();
    globalDrugTypeFile = QStringLiteral("assets/none.json");
    auto* page = new DrugsPage(_env->services().http(), _env->services().clock(), _env->services().config());
    w.nav->push(page);
    QTRY_VERIFY(!page->loading());
    // Checked for null first, since null would also differ from the page's thread. Together the
    // two lines show that the read took place, and off the page's own thread, even though it
    // failed.
    QVERIFY(page->pageLoad().readThread());
    QVERIFY(page->pageLoad().readThread() != page->thread());
    // After a failure the data set is there but empty, so the search below still has something to
    // run on.
    QCOMPARE(page->dataSet()->size(), 0);
    // Polled, because the message need not be there at the moment loading() turns false.
    QTRY_VERIFY(!SnackBar::history(w.window.get()).isEmpty());
    QVERIFY(SnackBar::history(w.window.get()).first().startsWith(QStringLiteral("Error loading data: ")));
    type(page->searchField(), QString());
    QVERIFY(page->searchField()->suggestions().isEmpty());
    QVERIFY(page->searchField()->isPopupVisible()); // "No items found!"
}

void tst_categorypages::cosmeticsConfiguration() {
    TestWindow w = makeTestWindow();
    globalDrugTypeFile = QStringLiteral("assets/human_pharm.json"); // not read by the cosmetics page
    auto* page = new cosmetics(_env->services().config());
    w.nav->push(page);
    QTRY_VERIFY(!page->loading());
    QVERIFY(page->pageLoad().readThread());
    QVERIFY(page->pageLoad().readThread() != page->thread());
    QVERIFY(page->recordNamed(QStringLiteral("Cetaphil Gentle Skin Cleanser")) >= 0);
    // Found through "Generics", which it never shows.
    type(page->searchField(), QStringLiteral("kojic"));
    QCOMPARE(shownNames(page), QStringList{"Starville Whitening Cream"});
    // shownRecords() holds indexes into the data set, the same numbers chooseRecord() takes.
    page->chooseRecord(page->shownRecords().front());
    QCOMPARE(page->detailKeys(),
             (QStringList{"Trade Name", "Registration No", "Applicant", "Dosage Form", "Registration Date"}));
    QVERIFY(!page->leafletButton());
    // A divider after every entry but the last, the hidden "Generics" included.
    int fields = 0;
    // Counts the stored fields and not the visible rows, because the dividers follow the former: a
    // record of six fields has five dividers, even with one field hidden.
    page->dataSet()
        ->record(*page->chosenRecord())
        .forEachField([&fields](std::string_view, const DrugValue&) { ++fields; });
    QCOMPARE(page->findChildren<QFrame*>(QStringLiteral("detailDivider")).size(), fields - 1);
    // A product without a trade name: an empty card title, "null" copied.
    const int nameless = page->recordNamed(QStringLiteral("null"));
    // A missing trade name reads as the text "null", so recordNamed() finds the product under it.
    QVERIFY(nameless >= 0);
    QCOMPARE(DrugsPage::suggestionCopyText(page->dataSet()->record(nameless)), QStringLiteral("null"));
}

void tst_categorypages::cosmeticsAnswersAQueryTypedWhileLoading() {
    TestWindow w = makeTestWindow();
    auto* page = new cosmetics(_env->services().config());
    w.nav->push(page);
    // Typed before the load has run: nothing to list yet ...
    QVERIFY(page->loading());
    type(page->searchField(), QStringLiteral("micellar"));
    QVERIFY(page->searchField()->suggestions().isEmpty());
    // ... and answered as soon as the data are there, with no further keystroke.
    QTRY_VERIFY(!page->loading());
    // Compared without polling: the pending query has to be answered by the time loading() turns
    // false.
    QCOMPARE(page->searchField()->suggestions(), QStringList{"Garnier Micellar Cleansing Water"});
}

void tst_categorypages::leafletShownFromMemory() {
    TestWindow w = makeTestWindow();
    LeafletViewerPage* page = openLeaflet(w, QStringLiteral("D:\\EDA\\Leaflets\\Panadol Extra_500mg.pdf"));
    QVERIFY(!page->controlBar()->isVisible()); // none while downloading
    QTRY_COMPARE(page->document()->status(), QPdfDocument::Status::Ready);
    // The page numbers below depend on this count. currentPage() starts at zero, so the last of
    // three pages is 2, the one before it 1 and the first 0.
    QCOMPARE(page->document()->pageCount(), 3);
    QVERIFY(page->viewing());
    QTRY_VERIFY(page->controlBar()->isVisible());
    // Opened from the bytes that arrived: one request in all.
    QCOMPARE(_server->requestCount(QStringLiteral("/main/leaf/Panadol Extra_500mg.pdf")), 1);
    // The total is needed as well, because a request to the second repository would not show in
    // the count for the first path.
    QCOMPARE(_server->requests().size(), 1);

    QTest::mouseClick(page->controlBar()->findChild<QWidget*>(QStringLiteral("lastPage")), Qt::LeftButton);
    QTRY_COMPARE(page->currentPage(), 2);
    QTest::mouseClick(page->controlBar()->findChild<QWidget*>(QStringLiteral("previousPage")),
                      Qt::LeftButton);
    QTRY_COMPARE(page->currentPage(), 1);
    QTest::mouseClick(page->controlBar()->findChild<QWidget*>(QStringLiteral("firstPage")), Qt::LeftButton);
    QTRY_COMPARE(page->currentPage(), 0);
    // The zoom stays at 1.0 when asked to go lower from the opening size. Zoom levels are compared
    // at once, so they have to change within the click, whereas page turns are polled.
    QTest::mouseClick(page->controlBar()->findChild<QWidget*>(QStringLiteral("zoomOut")), Qt::LeftButton);
    QCOMPARE(page->zoomLevel(), 1.0);
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(page->controlBar()->findChild<QWidget*>(QStringLiteral("zoomIn")), Qt::LeftButton);
    QCOMPARE(page->zoomLevel(), 3.0);
}

void tst_categorypages::leafletFromTheSecondRepository() {
    TestWindow w = makeTestWindow();
    LeafletViewerPage* page = openLeaflet(w, QStringLiteral("D:\\EDA\\Leaflets\\Concor 5_mg.pdf"));
    QTRY_COMPARE(page->document()->status(), QPdfDocument::Status::Ready);
    // The first address is tried once and not repeated. The fallback then keeps the file name but
    // drops the "leaf" folder.
    QCOMPARE(_server->requestCount(QStringLiteral("/main/leaf/Concor 5_mg.pdf")), 1);
    QCOMPARE(_server->requestCount(QStringLiteral("/leaf2/main/Concor 5_mg.pdf")), 1);
}

void tst_categorypages::leafletFailuresAndRetry() {
    TestWindow w = makeTestWindow();
    LeafletViewerPage* page = openLeaflet(w, QStringLiteral("D:\\EDA\\Leaflets\\Flagyl_500mg.pdf"));
    QTRY_COMPARE(page->errorText(), LeafletLoader::kFailedText);
    QVERIFY(!page->controlBar()->isVisible());
    QPushButton* retry = page->findChild<QPushButton*>(QStringLiteral("retry"));
    QVERIFY(retry && retry->isVisible());
    // Clears the requests of the first attempt, so that the count below covers the retry alone.
    _server->clearRequests();
    QTest::mouseClick(retry, Qt::LeftButton);
    QTRY_COMPARE(_server->requests().size(), 2); // from the leaflet address again, then the fallback
    // The text is the same as before the retry, so the two requests are awaited first; otherwise
    // the old message could satisfy the check.
    QTRY_COMPARE(page->errorText(), LeafletLoader::kFailedText);

    // A leaflet the password does not open: the viewer's failure in the page's words.
    const QString base = _server->baseUrl();
    // A second configuration on the same server. It has to set the fallback base again, because
    // the one made in init() belongs to _env.
    TestEnv wrong(base, [base](AppConfig& c) {
        c.leafletFallbackBase = base + "leaf2/";
        c.leafletPassword = QStringLiteral("not-the-password");
    });
    // Built directly, because openLeaflet() would use the services of _env with their working
    // password. The address is passed ready encoded, with "%20" for the space.
    auto* locked = new LeafletViewerPage(wrong.services().http(), wrong.services().clock(),
                                         wrong.services().config(), base + "main/leaf/Brufen%20400.pdf");
    w.nav->push(locked);
    QTRY_COMPARE(locked->errorText(),
                 QStringLiteral("The provided password is incorrect. Please try again."));
    QVERIFY(!locked->controlBar()->isVisible());
}

void tst_categorypages::leafletRotation() {
    TestWindow w = makeTestWindow();
    // A bare file name without folders yields a link too.
    LeafletViewerPage* page = openLeaflet(w, QStringLiteral("Brufen 400.pdf"));
    QTRY_COMPARE(page->document()->status(), QPdfDocument::Status::Ready);
    // One turn to the left from 0 wraps round to 270 and not to -90.
    page->_rotatePdf(false);
    QCOMPARE(page->rotation(), 270);
    // Turned a quarter, the box takes the page's height as its width.
    QCOMPARE(page->pdfView()->width(), page->findChild<QWidget*>(QStringLiteral("leafletStage"))->height());
    // Three turns to the right from 270 make 540, which wraps to 180. The next one gives 270, and
    // four more are a full circle that ends at 270 again.
    for (int i = 0; i < 3; ++i)
        page->_rotatePdf(true);
    QCOMPARE(page->rotation(), 180);
    page->_rotatePdf(true);
    QCOMPARE(page->rotation(), 270);
    for (int i = 0; i < 4; ++i)
        page->_rotatePdf(true);
    QCOMPARE(page->rotation(), 270);
}

// The Q_OBJECT class is defined in a source file, so its moc output has to be included after it.
QTEST_MAIN(tst_categorypages)
#include "tst_categorypages.moc"
