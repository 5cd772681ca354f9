// The whole application, started offscreen as the program starts it.

#include "core/shell/settingsfile.h"
#include "core/storage/statefile.h"
#include "testenv.h"
#include "ui/common/featurecard.h"
#include "ui/interactions/interactioncheckerpagepass.h"
#include "ui/kit/dialogowner.h"
#include "ui/kit/modaloverlay.h"
#include "ui/kit/navigator.h"
#include "ui/kit/searchquery.h"
#include "ui/kit/theme.h"
#include "ui/shell/mainpage.h"
#include "ui/shell/myapp.h"
#include "ui/web/browsertabbar.h"
#include "ui/web/webviewpage.h"
#include "ui/workspaces/pageregistry.h"
#include "ui/workspaces/productivemode.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFontInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTest>

using namespace tolvanex;

class TestSmoke : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    // First: the program font is not set yet, as in a fresh program.
    void startsInTurnsWithTheFontSetBeforeTheWindow();
    void startsWithTheWindowValues();
    void showsTheTableCardsInTwoOrFourColumns();
    void opensEveryRoute();
    void pagesOpenWithoutStylingAnyWidgetTwice();
    void everySearchFieldHoldsACappedQuery();
    void startupTheme_data();
    void startupTheme();
    void closingWithASheetOpenEndsQuietly_data();
    void closingWithASheetOpenEndsQuietly();

private:
    std::unique_ptr<TestEnv> _env;
};

void TestSmoke::init() {
    _env = std::make_unique<TestEnv>();
}
void TestSmoke::cleanup() {
    _env.reset();
}

void TestSmoke::startsInTurnsWithTheFontSetBeforeTheWindow() {
    std::unique_ptr<MyApp> app;
    QString familyAtBuild;
    MyApp::startInTurns(_env->services(), [&](std::unique_ptr<MyApp> built) {
        familyAtBuild = QApplication::font().family();
        app = std::move(built);
        app->show();
    });
    // The caller's turn builds nothing; the window comes on the event loop's turns after it.
    QVERIFY(!app);
    QTRY_VERIFY(app);
    QCOMPARE(familyAtBuild, QString("Roboto"));
    QCOMPARE(QFontInfo(app->homePage()->home()->font()).family(), QString("Roboto"));
    QCOMPARE(app->windowTitle(), QString("Tolvanex"));
    QCOMPARE(app->navigator()->top(), app->homePage());
    QTRY_VERIFY(app->homePage()->isBuilt());
    QCOMPARE(app->homePage()->cards().size(), cardPages().size());
}

void TestSmoke::startsWithTheWindowValues() {
    auto app = MyApp::start(_env->services());
    app->show();
    QVERIFY(QTest::qWaitForWindowExposed(app.get()));
    QCOMPARE(app->windowTitle(), QString("Tolvanex"));
    QCOMPARE(QApplication::applicationName(), QString("Tolvanex"));
    QCOMPARE(QLocale().name(), QString("en_US"));
    // The bundled Roboto draws the text, whatever the machine has installed: its load, begun on a
    // worker as the program starts, is over once the main page's content is there.
    QCOMPARE(QFontInfo(app->homePage()->home()->font()).family(), QString("Roboto"));
    QCOMPARE(QApplication::font().pixelSize(), 14);
    QCOMPARE(app->minimumSize(), QSize(500, 720));
    QCOMPARE(app->frameGeometry().topLeft(), QPoint(100, 10));
    QCOMPARE(app->size(), QSize(500, 780));
    app->resize(300, 300);
    QCOMPARE(app->size(), QSize(500, 720));
    QCOMPARE(app->navigator()->depth(), 1);
    QCOMPARE(app->navigator()->top(), app->homePage());
}

void TestSmoke::showsTheTableCardsInTwoOrFourColumns() {
    auto app = MyApp::start(_env->services());
    app->show();
    // The first frame shows the main page's background; its content follows on a later turn.
    QTRY_VERIFY(app->homePage()->isBuilt());
    QStringList labels;
    for (const FeatureCard* card : app->findChildren<FeatureCard*>())
        labels << card->label();
    QStringList tableLabels;
    for (const RegisteredPage& page : cardPages())
        tableLabels << page.cardLabel;
    QCOMPARE(labels, tableLabels);
    QTRY_COMPARE(app->homePage()->columnCount(), 2);
    app->resize(800, 780);
    QTRY_COMPARE(app->homePage()->columnCount(), 2);
    app->resize(801, 780);
    QTRY_COMPARE(app->homePage()->columnCount(), 4);
}

void TestSmoke::opensEveryRoute() {
    auto app = MyApp::start(_env->services());
    app->show();
    Navigator* nav = app->navigator();
    QStringList known;
    for (const RegisteredPage& page : registeredPages())
        if (!page.route.isEmpty())
            known << page.route;
    const QStringList routes = nav->routeNames();
    // Only the pages that exist are routes, in the order of the table.
    int last = -1;
    for (const QString& route : routes) {
        const int at = int(known.indexOf(route));
        QVERIFY2(at > last, qPrintable(route));
        last = at;
    }
    for (const QString& route : routes) {
        QVERIFY2(nav->pushNamed(route), qPrintable(route));
        QCOMPARE(nav->depth(), 2);
        QVERIFY(nav->top() != app->homePage());
        nav->pop();
        QTRY_COMPARE(nav->depth(), 1);
    }
    QVERIFY(!nav->pushNamed("/no_such_page"));
    QVERIFY(!nav->pushNamed("/"));
    QCOMPARE(nav->depth(), 1);
}

namespace {
// The widgets under the application that were styled more than once while it ran: a widget made in its
// place is styled once, as it is made; one built apart and then moved in is styled again, and its whole
// tree with it, which a page opening pays for widget by widget.
struct RestyledWidgets : QObject {
    QHash<const QObject*, int> styled;
    QHash<const QObject*, QString> names;
    RestyledWidgets() { qApp->installEventFilter(this); }
    ~RestyledWidgets() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::StyleChange && watched->isWidgetType() && ++styled[watched] == 2) {
            const QObject* up = watched->parent();
            names[watched] =
                QString::fromLatin1(watched->metaObject()->className()) + QLatin1Char('#') +
                watched->objectName() + QStringLiteral(" in ") +
                (up ? QString::fromLatin1(up->metaObject()->className()) + QLatin1Char('#') + up->objectName()
                    : QStringLiteral("nothing"));
        }
        return false;
    }
    QStringList restyled() const {
        QStringList list = names.values();
        list.sort();
        return list;
    }
};
} // namespace

// The program starts, and every route and every workspace page opens, with each of its widgets styled once:
// built in place, from the page down, none is moved into a tree after it was made (the move styles it and all
// it holds again).
void TestSmoke::pagesOpenWithoutStylingAnyWidgetTwice() {
    std::unique_ptr<MyApp> app;
    {
        // The window as the program starts it, the main page with its content and its drawer's.
        RestyledWidgets watch;
        app = MyApp::start(_env->services());
        app->show();
        QVERIFY(!app->homePage()->cards().isEmpty());
        QVERIFY(app->homePage()->drawerPanel());
        QVERIFY2(watch.restyled().isEmpty(), qPrintable(watch.restyled().join(QStringLiteral(", "))));
    }
    Navigator* nav = app->navigator();
    for (const QString& route : nav->routeNames()) {
        QStringList restyled;
        {
            RestyledWidgets watch;
            QVERIFY(nav->pushNamed(route));
            restyled = watch.restyled();
        }
        QVERIFY2(restyled.isEmpty(),
                 qPrintable(route + QStringLiteral(": ") + restyled.join(QStringLiteral(", "))));
        nav->pop();
        QTRY_COMPARE(nav->depth(), 1);
    }
    auto* mode = new ProductiveMode(_env->services());
    nav->push(mode);
    for (const CatalogueEntry& entry : productiveCatalogue()) {
        QStringList restyled;
        {
            RestyledWidgets watch;
            mode->_addPage(entry);
            mode->setCurrentIndex(mode->tabCount() - 1);
            restyled = watch.restyled();
        }
        QVERIFY2(restyled.isEmpty(),
                 qPrintable(entry.label + QStringLiteral(": ") + restyled.join(QStringLiteral(", "))));
    }
}

namespace {
// A field that searches: it says so in its label, its hint or its name. The browser's address field
// ("Enter URL or search term") takes an address, which may be longer.
bool searchesWith(const QLineEdit* field) {
    if (field->accessibleName() == QLatin1String("URL input field"))
        return false;
    for (const QString& said : {field->accessibleName(), field->placeholderText(), field->objectName()})
        if (said.contains(QLatin1String("search"), Qt::CaseInsensitive))
            return true;
    return false;
}

// Pastes a 60,000-character text into every field that searches on `page` and reports each field whose
// text is then longer than the one rule allows.
QStringList uncappedSearchFields(QWidget* page, const QString& where, QStringList& seen) {
    QStringList uncapped;
    for (QLineEdit* field : page->findChildren<QLineEdit*>()) {
        if (!searchesWith(field))
            continue;
        seen << where + QLatin1Char('/') + field->objectName();
        field->clear();
        field->setFocus();
        field->paste();
        if (field->text().size() != kMaxSearchQueryLength)
            uncapped
                << QStringLiteral("%1 %2 holds %3").arg(where, field->objectName()).arg(field->text().size());
        field->clear();
    }
    return uncapped;
}
} // namespace

// A long paste into any field that searches, on every route and every workspace page, is cut at the one
// rule's length: what the page searches for is never longer.
void TestSmoke::everySearchFieldHoldsACappedQuery() {
    QApplication::clipboard()->setText(QString(60000, QLatin1Char('a')));
    auto app = MyApp::start(_env->services());
    app->show();
    Navigator* nav = app->navigator();
    QStringList uncapped, seen;
    for (const QString& route : nav->routeNames()) {
        QVERIFY(nav->pushNamed(route));
        uncapped << uncappedSearchFields(nav->top(), route, seen);
        nav->pop();
        QTRY_COMPARE(nav->depth(), 1);
    }
    auto* mode = new ProductiveMode(_env->services());
    nav->push(mode);
    for (const CatalogueEntry& entry : productiveCatalogue()) {
        mode->_addPage(entry);
        mode->setCurrentIndex(mode->tabCount() - 1);
        uncapped << uncappedSearchFields(mode->tabNavigator(mode->tabCount() - 1), entry.label, seen);
    }
    QVERIFY2(uncapped.isEmpty(), qPrintable(uncapped.join(QStringLiteral("; "))));
    // Among them the fields of the drug searches, the Multi Drug Calculator and the interaction checker
    // (the question list, the drug selection and the favourites have tests of their own).
    for (const char* field : {"Drugs Search EGY/drugSearchField", "Drugs Search KSA/drugSearchField",
                              "Ultra Ped. Calc./searchField", "Drugs Interactions/searchDrugField"})
        QVERIFY2(seen.contains(QLatin1String(field)), field);
}

void TestSmoke::startupTheme_data() {
    QTest::addColumn<QByteArray>("settings"); // "<missing>": no file
    QTest::addColumn<QString>("theme");       // the asset whose colours start-up must use
    const QString fallback = MyApp::defaultTheme;
    QTest::newRow("first run") << QByteArray("<missing>") << fallback;
    QTest::newRow("a chosen theme") << QByteArray(R"({"theme":"assets/themes/cyan.json"})")
                                    << "assets/themes/cyan.json";
    QTest::newRow("blanks and capitals")
        << QByteArray(R"({"theme":"assets/themes/blue grey.json"})") << "assets/themes/blue grey.json";
    QTest::newRow("other keys only") << QByteArray(R"({"font":"large"})") << fallback;
    QTest::newRow("not an object") << QByteArray(R"(["assets/themes/cyan.json"])") << fallback;
    QTest::newRow("broken JSON") << QByteArray("{\"theme\":") << fallback;
    QTest::newRow("theme not a text") << QByteArray(R"({"theme":{"primary":"#FF000000"}})") << fallback;
    QTest::newRow("no such asset") << QByteArray(R"({"theme":"assets/themes/obsidian.json"})") << fallback;
    QTest::newRow("asset that is no theme") << QByteArray(R"({"theme":"assets/icons/lab.jfif"})") << fallback;
    QTest::newRow("a file outside the assets") << QByteArray(R"({"theme":"/etc/hostname"})") << fallback;
}

void TestSmoke::startupTheme() {
    QFETCH(QByteArray, settings);
    QFETCH(QString, theme);
    if (settings != "<missing>")
        QVERIFY(statefile::write(SettingsFile::path(), settings));
    const Theme expected = Theme::fromAsset(theme).value();
    const Theme got = MyApp::startupTheme();
    QCOMPARE(got.primary, expected.primary);
    QCOMPARE(got.primaryLight, expected.primaryLight);
    QCOMPARE(got.name, expected.name);
    if (theme != MyApp::defaultTheme)
        QVERIFY(got.primary != Theme::fromAsset(MyApp::defaultTheme).value().primary);
}

// The pages that open sheets, each with its sheet open, closed as a page (back to the main page) or with
// the whole window. Nothing of a closed page may be reached afterwards, and nothing crashes.
void TestSmoke::closingWithASheetOpenEndsQuietly_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("closeWindow");
    for (const char* page : {"browser tab overview", "productive mode tab menu", "drugs bucket"}) {
        QTest::newRow(qPrintable(QString("%1, page closed").arg(page))) << QString(page) << false;
        QTest::newRow(qPrintable(QString("%1, window closed").arg(page))) << QString(page) << true;
    }
}

void TestSmoke::closingWithASheetOpenEndsQuietly() {
    QFETCH(QString, page);
    QFETCH(bool, closeWindow);
    auto app = MyApp::start(_env->services()); // the default 500 x 780 window: the narrow browser
    app->show();
    QVERIFY(QTest::qWaitForWindowExposed(app.get()));
    Navigator* nav = app->navigator();
    QPointer<Page> opened;
    if (page == "browser tab overview") {
        QVERIFY(nav->pushNamed("/web_view"));
        auto* browser = qobject_cast<WebViewPage*>(nav->top());
        QVERIFY(browser && browser->isCompact());
        browser->addNewTab();
        QTest::mouseClick(browser->compactTabBar()->findChild<QAbstractButton*>("tabOverviewButton"),
                          Qt::LeftButton);
        opened = browser;
    } else if (page == "productive mode tab menu") {
        auto* mode = new ProductiveMode(_env->services());
        nav->push(mode);
        QWidget* tab = mode->tabBar()->findChild<QWidget*>("tab_Web");
        QVERIFY(tab);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), tab->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(tab, &menu);
        opened = mode;
    } else {
        auto* checker = new InteractionCheckerPagePass({"Ibuprofen"}, {{"Brufen", "Ibuprofen"}},
                                                       _env->services().config());
        nav->push(checker);
        QTest::mouseClick(checker->findChild<QAbstractButton*>("showDrugsButton"), Qt::LeftButton);
        opened = checker;
    }
    QCOMPARE(ModalOverlay::openDialogs(app.get()).size(), 1);
    QCOMPARE(dialogOwnerPage(ModalOverlay::openDialogs(app.get()).first()), opened.data());
    if (closeWindow) {
        app->close();
        app.reset();
        return;
    }
    nav->popToFirst(); // leaves productive mode without its question
    QTRY_VERIFY(!opened);
    QTRY_VERIFY(app->findChildren<ModalOverlay*>(Qt::FindDirectChildrenOnly).isEmpty());
    QCOMPARE(nav->top(), app->homePage());
    app->close();
}

QTEST_MAIN(TestSmoke)
#include "tst_smoke.moc"
