// The drug details pages of both countries, the drug list page with its sorts, taps and long presses,
// and the image search on the test server (offline).

#include "core/drugs/drugdetails.h"
#include "core/storage/paths.h"
#include "testenv.h"
#include "testhttpserver.h"
#include "ui/common/darkwebview.h"
#include "ui/common/favouriteheart.h"
#include "ui/drugs/drugdetailspage.h"
#include "ui/drugs/druglistpage.h"
#include "ui/drugs/imagesearchpage.h"
#include "ui/kit/appbar.h"
#include "ui/kit/navigator.h"
#include "ui/kit/page.h"
#include "ui/kit/snackbar.h"
#include "uitesthelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

using namespace tolvanex;

namespace {

// Egypt: 0 and 4 share a name; 5 has no ingredient and an "Unknown" category; 6's ingredient is the
// text "Unknown"; 7 has no name; prices absent, "Unknown", "N/A" and decimal.
const QByteArray kEgypt =
    R"([{"Name":"Augmentin 1 g","Active_Ingredient":"Amoxicillin, Clavulanic acid","Company":"GSK","Category":"Antibiotic","Price":"167"},)"
    R"({"Name":"Hibiotic 1 g","Active_Ingredient":"Amoxicillin, Clavulanic acid","Company":"Amoun","Category":"Antibiotic","Price":"94.5"},)"
    R"({"Name":"Megamox","Active_Ingredient":"Amoxicillin, Clavulanic acid","Category":"Antibiotic","Price":"Unknown"},)"
    R"({"Name":"amoxil","Active_Ingredient":"Amoxicillin","Category":"Antibiotic"},)"
    R"({"Name":"Augmentin 1 g","Active_Ingredient":"Amoxicillin, Clavulanic acid","Category":"Antibiotic","Price":"150"},)"
    R"({"Name":"Mystery","Category":"Unknown"},)"
    R"({"Name":"Unknown Ing","Active_Ingredient":"Unknown","Category":".","Price":"N/A"},)"
    R"({"Active_Ingredient":"Paracetamol","Price":"12"}])";

// Saudi Arabia: prices as a number, as text with letters around it, and absent; 3 has no scientific name.
const QByteArray kSaudi =
    R"([{"Trade Name":"PANADOL","Scientific Name":"PARACETAMOL","Public price":11.5,"Marketing Company":"GSK"},)"
    R"({"Trade Name":"FEVADOL","Scientific Name":"PARACETAMOL","Public price":"SAR 19.75"},)"
    R"({"Trade Name":"ADOL","Scientific Name":"PARACETAMOL","Public price":"12 SR"},)"
    R"({"Trade Name":"HERBAL","Product type":"Herbal"}])";

const QByteArray kResults = R"(<!doctype html><html><head><title>results</title></head>
<body style="margin:0"><div style="height:3000px"><a id="next" href="/search?tbm=isch&q=next">next</a>
<img src="" width="10" height="10"></div></body></html>)";

QString valueText(QWidget* page, int row) {
    auto* l = page->findChild<QLabel*>(QStringLiteral("detailValue%1").arg(row));
    return l ? l->text() : QStringLiteral("<no row>");
}

// Runs a script in the page's application world and waits for its answer.
QVariant evaluate(QWebEngineView* view, const QString& script) {
    QVariant answer;
    bool done = false;
    view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
        answer = v;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        return QStringLiteral("<no answer>");
    return answer;
}

} // namespace

class TestDrugPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void egyptFields();
    void longNamesWrapInsideTheWindow();
    void egyptListsAndSorts();
    void listTapAndLongPress();
    void listCardsTakeTheViewsWidth();
    void saudiPage();
    void hearts();
    void imageSearchStyledAfterEveryLoad();
    void escapeInAWebViewGoesBack();

private:
    std::unique_ptr<TestHttpServer> _server;
    std::unique_ptr<TestEnv> _env;
    DrugDataSetPtr _egypt;
    DrugDataSetPtr _saudi;
};

void TestDrugPages::init() {
    _server = std::make_unique<TestHttpServer>();
    QVERIFY(_server->listen());
    _server->setBody("/search", kResults, "text/html");
    const QString address = _server->baseUrl() + "search?tbm=isch&q=";
    _env = std::make_unique<TestEnv>(QString(), [address](AppConfig& c) { c.imageSearchUrl = address; });
    _egypt = parseDrugDataSet(DrugCountry::Egypt, kEgypt, "ds_1.json");
    _saudi = parseDrugDataSet(DrugCountry::Saudi, kSaudi, "sds_1.json");
    QApplication::clipboard()->clear();
}

void TestDrugPages::cleanup() {
    _env.reset();
    _server.reset();
}

void TestDrugPages::longNamesWrapInsideTheWindow() {
    const std::string name(160, 'W');
    const QByteArray egypt = QByteArray("[{\"Name\":\"") + name.c_str() + "\",\"Price\":\"12\"}]";
    const QByteArray saudi = QByteArray("[{\"Trade Name\":\"") + name.c_str() + "\",\"Public price\":5}]";
    for (const DrugDataSetPtr& set : {parseDrugDataSet(DrugCountry::Egypt, egypt, "ds_2.json"),
                                      parseDrugDataSet(DrugCountry::Saudi, saudi, "sds_2.json")}) {
        TestWindow w = makeTestWindow();
        Page* page = createDrugDetailsPage(_env->services(), set, 0);
        w.nav->push(page);
        QTRY_VERIFY(page->isVisible());
        QCOMPARE(valueText(page, 0), QString::fromStdString(name));
        const QList<QToolButton*> copies = page->findChildren<QToolButton*>("copyButton");
        QVERIFY(!copies.isEmpty());
        for (QToolButton* copy : copies) {
            const QRect r(copy->mapTo(w.window.get(), QPoint(0, 0)), copy->size());
            QVERIFY2(w.window->rect().contains(r), qPrintable(QString("copy button at %1").arg(r.right())));
        }
        // The Egyptian buttons sit inside the amber box.
        if (set->country == DrugCountry::Egypt) {
            QWidget* box = page->findChild<QWidget*>("detailsBox");
            QVERIFY(box && box->isAncestorOf(page->findChild<QPushButton*>("alternativesButton")));
            QVERIFY(box->isAncestorOf(page->findChild<QWidget*>("imageSearchButton")));
        }
    }
}

void TestDrugPages::egyptFields() {
    TestWindow w = makeTestWindow();
    auto* page = static_cast<DrugDetailsPage*>(createDrugDetailsPage(_env->services(), _egypt, 5));
    w.nav->push(page);
    QCOMPARE(page->title(), QString("Mystery"));
    QCOMPARE(page->dataSet().get(), _egypt.get()); // shared, not copied
    const QStringList shown{"Mystery", "Unknown", "Unknown", "Unknown", "Unknown"};
    for (int i = 0; i < shown.size(); ++i)
        QCOMPARE(valueText(page, i), shown[i]);
    QVERIFY(!_egypt->records[5].contains("Price")); // the data set is left as it was

    const QList<CopyButton*> copies = page->findChildren<CopyButton*>();
    QCOMPARE(copies.size(), 5);
    QTest::mouseClick(copies[0], Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), QString("Mystery"));
    QCOMPARE(SnackBar::history(page), QStringList{"Copied"});

    // Its ingredient reads "Unknown": the alternatives are the records holding that text; its category
    // is "Unknown", so there are no similar drugs.
    page->findChild<QPushButton*>("alternativesButton")->click();
    auto* list = qobject_cast<DrugListPage*>(w.nav->top());
    QVERIFY(list);
    QCOMPARE(list->title(), QString("Alternative Drugs"));
    QCOMPARE(list->records(), std::vector<int>{6});
    w.nav->pop();
    QTRY_COMPARE(w.nav->top(), page);
    page->findChild<QPushButton*>("similarButton")->click();
    QCOMPARE(w.nav->top(), page);
    QCOMPARE(SnackBar::history(page).last(), kNoSimilarText);

    // A nameless record: "Unknown" in the title, an image search for it, and a heart that is off.
    auto* nameless = static_cast<DrugDetailsPage*>(createDrugDetailsPage(_env->services(), _egypt, 7));
    w.nav->push(nameless);
    QCOMPARE(nameless->title(), QString("Unknown"));
    QVERIFY(!nameless->heart()->isEnabled());
    nameless->openSimilar(); // category "Unknown" filled in
    QCOMPARE(SnackBar::history(page).last(), kNoSimilarText);
}

void TestDrugPages::egyptListsAndSorts() {
    TestWindow w = makeTestWindow();
    auto* page = static_cast<DrugDetailsPage*>(createDrugDetailsPage(_env->services(), _egypt, 0));
    w.nav->push(page);
    // Same ingredient, another name: the record sharing the name "Augmentin 1 g" is not among them.
    page->openAlternatives();
    auto* alternatives = qobject_cast<DrugListPage*>(w.nav->top());
    QVERIFY(alternatives);
    QCOMPARE(alternatives->records(), (std::vector<int>{1, 2}));
    w.nav->pop();
    QTRY_COMPARE(w.nav->top(), page);

    page->openSimilar();
    auto* similar = qobject_cast<DrugListPage*>(w.nav->top());
    QVERIFY(similar);
    QCOMPARE(similar->title(), QString("Similar Drugs"));
    QCOMPARE(similar->records(), (std::vector<int>{1, 2, 3}));
    // Price: "Unknown" and an absent price count as 0 and go first, in their order.
    similar->findChild<QToolButton*>("sortByPriceButton")->click();
    QCOMPARE(similar->records(), (std::vector<int>{2, 3, 1}));
    // Name: by character code, capitals first.
    similar->findChild<QToolButton*>("sortByNameButton")->click();
    QCOMPARE(similar->records(), (std::vector<int>{1, 2, 3}));
    similar->sortByPrice();
    QCOMPARE(similar->listView()->model()->index(0, 0).data().toString(), QString("Megamox"));
    w.nav->pop();
    QTRY_COMPARE(w.nav->top(), page);
    // A new press builds a new list in data order.
    page->openSimilar();
    QCOMPARE(qobject_cast<DrugListPage*>(w.nav->top())->records(), (std::vector<int>{1, 2, 3}));
}

void TestDrugPages::listTapAndLongPress() {
    TestWindow w = makeTestWindow();
    auto* list =
        new DrugListPage(_env->services(), _egypt, DrugList{"Drugs with same Antibiotic", {3, 1, 99}});
    w.nav->push(list);
    QCOMPARE(list->records(), (std::vector<int>{3, 1})); // a number past the set is dropped
    QListView* view = list->listView();
    const QPoint second = view->visualRect(view->model()->index(1, 0)).center();

    // A long press copies the name and opens nothing, also when the button comes up.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, second);
    QTRY_COMPARE(SnackBar::history(list), QStringList{"Copied"});
    QCOMPARE(QApplication::clipboard()->text(), QString("Hibiotic 1 g"));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(w.nav->top(), list);

    // A tap opens that record's details, prepared as every opener prepares it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second);
    auto* details = qobject_cast<DrugDetailsPage*>(w.nav->top());
    QVERIFY(details);
    QCOMPARE(details->record(), 1);
    QCOMPARE(details->dataSet().get(), _egypt.get());
    auto* nextTop = static_cast<DrugDetailsPage*>(createDrugDetailsPage(_env->services(), _egypt, 3));
    QVERIFY(drugValue(nextTop->shownRecord(), "Price").is("Unknown"));
    delete nextTop;
}

void TestDrugPages::saudiPage() {
    TestWindow w = makeTestWindow();
    auto* herbal = static_cast<DrugDetailsPage*>(createDrugDetailsPage(_env->services(), _saudi, 3));
    w.nav->push(herbal);
    QCOMPARE(herbal->title(), QString("HERBAL"));
    // The three fixed rows, shown even when absent, then the record's other keys.
    const QStringList shown{"HERBAL", "null", "null", "Herbal"};
    for (int i = 0; i < shown.size(); ++i)
        QCOMPARE(valueText(herbal, i), shown[i]);
    QCOMPARE(valueText(herbal, 4), QString("<no row>"));
    QVERIFY(!herbal->findChild<QPushButton*>("similarButton"));
    herbal->findChild<QPushButton*>("alternativesButton")->click();
    QCOMPARE(w.nav->top(), herbal);
    QCOMPARE(SnackBar::history(herbal), QStringList{kNoAlternativesText});
    // The Saudi copy buttons copy without a word.
    herbal->findChildren<QToolButton*>("copyButton").at(3)->click();
    QCOMPARE(QApplication::clipboard()->text(), QString("Herbal"));
    QCOMPARE(SnackBar::history(herbal).size(), 1);

    auto* panadol = static_cast<DrugDetailsPage*>(createDrugDetailsPage(_env->services(), _saudi, 0));
    w.nav->push(panadol);
    QCOMPARE(valueText(panadol, 1), QString("11.5"));      // a number, without a currency
    QVERIFY(panadol->shownRecord() == _saudi->records[0]); // the set's own record, not a copy
    panadol->openAlternatives();
    auto* list = qobject_cast<DrugListPage*>(w.nav->top());
    QVERIFY(list);
    QCOMPARE(list->records(), (std::vector<int>{1, 2}));
    // "SAR 19.75" and "12 SR" sort by their value.
    list->sortByPrice();
    QCOMPARE(list->records(), (std::vector<int>{2, 1}));
    // A price that already names its currency gets no second one.
    QCOMPARE(list->listView()->model()->index(0, 0).data(Qt::UserRole + 1).toString(), QString("12 SR"));
    QCOMPARE(list->listView()->model()->index(1, 0).data(Qt::UserRole + 1).toString(), QString("SAR 19.75"));

    auto* all = new DrugListPage(_env->services(), _saudi, DrugList{"All", {0, 1, 2, 3}});
    w.nav->push(all);
    all->sortByPrice(); // the absent price counts as 0
    QCOMPARE(all->records(), (std::vector<int>{3, 0, 2, 1}));
    all->sortByName();
    QCOMPARE(all->records(), (std::vector<int>{2, 1, 3, 0}));
}

void TestDrugPages::listCardsTakeTheViewsWidth() {
    TestWindow w = makeTestWindow(QSize(900, 780));
    auto* list = new DrugListPage(_env->services(), _egypt, DrugList{"Alternative Drugs", {0, 1, 2, 3}});
    w.nav->push(list);
    QListView* view = list->listView();
    // At the program's default width and after the window changed: no card reaches past the view, so
    // every price badge shows without a sideways scroll.
    for (int width : {500, 800, 500}) {
        w.window->resize(width, 780);
        QTRY_COMPARE(view->viewport()->width() > width - 40, true);
        QTRY_COMPARE(view->horizontalScrollBar()->maximum(), 0);
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QRect card = view->visualRect(view->model()->index(row, 0));
            QVERIFY2(card.right() < view->viewport()->width(), qPrintable(QString::number(width)));
            QVERIFY(card.width() > view->viewport()->width() - 20);
        }
    }
}

void TestDrugPages::hearts() {
    TestWindow w = makeTestWindow();
    auto* egypt = static_cast<DrugDetailsPage*>(createDrugDetailsPage(_env->services(), _egypt, 1));
    auto* saudi = static_cast<DrugDetailsPage*>(createDrugDetailsPage(_env->services(), _saudi, 2));
    w.nav->push(egypt);
    w.nav->push(saudi);
    QCOMPARE(egypt->heart()->name(), QString("Hibiotic 1 g"));
    QCOMPARE(saudi->heart()->name(), QString("ADOL"));
    QTest::mouseClick(saudi->heart(), Qt::LeftButton);
    settleWrites(); // the heart has its answer
    QTRY_VERIFY(saudi->heart()->isFavourite());
    QFile file(Paths::documents() + "/favorites/ksafavoritedrugs.json");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray(R"({"ADOL":"ADOL"})"));
    QVERIFY(!QFile::exists(Paths::documents() + "/favorites/favoritedrugs.json"));
}

void TestDrugPages::escapeInAWebViewGoesBack() {
    TestWindow w = makeTestWindow();
    w.nav->push(new Page);
    auto* page = new ImageSearchPage(_env->services().config().imageSearchUrl, imageSearchQuery("Panadol"),
                                     ImageSearchPage::Shown::OwnPage);
    QSignalSpy loads(page->webView(), &QWebEngineView::loadFinished);
    w.nav->push(page);
    QTRY_VERIFY_WITH_TIMEOUT(loads.size() >= 1, 20000);
    // The page inside the view has the keyboard: Esc still leaves it.
    QWidget* inside = page->webView()->focusProxy();
    QVERIFY(inside);
    inside->setFocus();
    QTRY_VERIFY(inside->hasFocus());
    QCOMPARE(w.nav->depth(), 2);
    QTest::keyClick(inside, Qt::Key_Escape);
    QTRY_COMPARE(w.nav->depth(), 1);
}

void TestDrugPages::imageSearchStyledAfterEveryLoad() {
    TestWindow w = makeTestWindow();
    const QString name = QStringLiteral("Panadol Extra/Night & co ä");
    auto* page = new ImageSearchPage(_env->services().config().imageSearchUrl, imageSearchQuery(name),
                                     ImageSearchPage::Shown::OwnPage);
    QSignalSpy loads(page->webView(), &QWebEngineView::loadFinished);
    // The look-up stays on the web: no other program is started from a link in the results.
    auto* guard = qobject_cast<LookupWebPage*>(page->webView()->page());
    QVERIFY(guard);
    for (const char* other : {"mailto:a@b.c", "tel:123", "file:///etc/passwd", "javascript:alert(1)",
                              "ms-settings:privacy", "data:text/html,x"})
        QVERIFY2(
            !guard->acceptNavigationRequest(QUrl(other), QWebEnginePage::NavigationTypeLinkClicked, true),
            other);
    QVERIFY(guard->acceptNavigationRequest(QUrl("https://www.google.com/search?q=x"),
                                           QWebEnginePage::NavigationTypeLinkClicked, true));
    w.nav->push(page);
    QTRY_VERIFY_WITH_TIMEOUT(loads.size() >= 1, 20000);
    QVERIFY(loads.first().first().toBool());
    // The whole name and " drug" arrive as one query value.
    QCOMPARE(evaluate(page->webView(), "location.search").toString(),
             QString("?tbm=isch&q=Panadol%20Extra%2FNight%20%26%20co%20%C3%A4%20drug"));
    QCOMPARE(evaluate(page->webView(), "new URLSearchParams(location.search).get('q')").toString(),
             name + " drug");

    const auto styledAndScrolled = [&] {
        return evaluate(page->webView(), "getComputedStyle(document.body).filter")
                   .toString()
                   .contains("invert") &&
               evaluate(page->webView(), "getComputedStyle(document.querySelector('img')).filter")
                   .toString()
                   .contains("invert") &&
               evaluate(page->webView(), "window.scrollY").toInt() == 200;
    };
    QTRY_VERIFY_WITH_TIMEOUT(styledAndScrolled(), 10000);

    // A link followed inside the results: a new document, styled and scrolled again.
    evaluate(page->webView(), "document.getElementById('next').click(); true");
    QTRY_VERIFY_WITH_TIMEOUT(loads.size() >= 2, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(page->webView(), "location.search").toString(),
                              QString("?tbm=isch&q=next"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(styledAndScrolled(), 10000);
    QVERIFY(page->appBar()->isVisible()); // the page of its own keeps the back arrow

    // The details page embeds the same search and pushes it as a page of its own.
    auto* details = static_cast<DrugDetailsPage*>(createDrugDetailsPage(_env->services(), _egypt, 1));
    w.nav->push(details);
    QVERIFY(!details->imageSearch()->appBar()->isVisible());
    QCOMPARE(details->imageSearch()->address().toString(QUrl::FullyEncoded),
             _server->baseUrl() + "search?tbm=isch&q=Hibiotic%201%20g%20drug");
    details->findChild<QToolButton*>("imageSearchButton")->click();
    auto* own = qobject_cast<ImageSearchPage*>(w.nav->top());
    QVERIFY(own);
    QCOMPARE(own->address(), details->imageSearch()->address());
}

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestDrugPages t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_drugpages.moc"
