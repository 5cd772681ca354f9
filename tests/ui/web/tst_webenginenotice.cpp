// A run as root without the web engine's sandbox turned off: every page that embeds the engine shows
// why it cannot, and the program goes on. The engine itself would end the process on its first view,
// so this test only means something as root; elsewhere it is skipped.

#include "core/drugs/drugdataset.h"
#include "core/platform/webenginecheck.h"
#include "testenv.h"
#include "ui/drugs/drugdetailspage.h"
#include "ui/drugs/imagesearchpage.h"
#include "ui/guides/weblookuppages.h"
#include "ui/web/webviewpage.h"
#include "uitesthelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>
#include <unistd.h>

using namespace tolvanex;

class tst_webenginenotice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void pagesShowTheReason();

private:
    static void expectNotice(QWidget* page) {
        auto* notice = page->findChild<QLabel*>(QStringLiteral("webEngineNotice"));
        QVERIFY(notice);
        QTRY_VERIFY(notice->isVisible());
        QCOMPARE(notice->text(), webEngineBlockReason());
        QVERIFY(!page->findChild<QWebEngineView*>());
    }
};

void tst_webenginenotice::initTestCase() {
    if (getuid() != 0 && geteuid() != 0)
        QSKIP("The web engine refuses its sandbox only to root");
    QVERIFY(!webEngineBlockReason().isEmpty());
}

void tst_webenginenotice::pagesShowTheReason() {
    TestEnv env;
    TestWindow w = makeTestWindow();

    auto* browser = new WebViewPage(env.services());
    w.nav->push(browser);
    expectNotice(browser);
    QVERIFY(!browser->profile());
    QVERIFY(!browser->addressField()->isEnabled());
    browser->addNewTab();
    browser->chooseMenuItem(3);
    QVERIFY(browser->tabs().tabs().empty());

    const DrugDataSetPtr set = parseDrugDataSet(
        DrugCountry::Egypt, R"([{"Name": "Panadol", "Active_Ingredient": "paracetamol"}])", "ds_1.json");
    Page* details = createDrugDetailsPage(env.services(), set, 0);
    w.nav->push(details);
    expectNotice(details);

    auto* images = new ImageSearchPage(QStringLiteral("http://127.0.0.1:1/search?q="), QStringLiteral("x"),
                                       ImageSearchPage::Shown::OwnPage);
    w.nav->push(images);
    expectNotice(images);
    QVERIFY(!images->webView());

    auto* lookup = new ImageSearchPagePres(QStringLiteral("Influenza"));
    w.nav->push(lookup);
    expectNotice(lookup);
    lookup->refresh();
}

int main(int argc, char** argv) {
    // As a user would start it: the test runner's setting would hide what a run as root meets.
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    tst_webenginenotice test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webenginenotice.moc"
