// The drawer panel and the two workspace modes, driven as a user drives them.

#include "core/exam/questionbank.h"
#include "testenv.h"
#include "testhttpserver.h"
#include "ui/common/featurecard.h"
#include "ui/common/outsidelink.h"
#include "ui/drugs/prescriptionpricedialog.h"
#include "ui/exam/readingpage.h"
#include "ui/interactions/drugsbucketsheet.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/modaloverlay.h"
#include "ui/kit/navigator.h"
#include "ui/kit/page.h"
#include "ui/kit/snackbar.h"
#include "ui/shell/communitybutton.h"
#include "ui/shell/drawercontent.h"
#include "ui/shell/emailcopywidget.h"
#include "ui/shell/infolistview.h"
#include "ui/workspaces/floatingmode.h"
#include "ui/workspaces/pagecatalogue.h"
#include "ui/workspaces/pageregistry.h"
#include "ui/workspaces/productivemode.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>
#include <algorithm>
#include <limits>
#include <memory>

using namespace tolvanex;

namespace {
// A window with a root navigator holding a plain home page, as the main window holds the main page.
struct Window {
    QWidget top;
    Navigator* root = new Navigator(&top);
    Window() {
        top.resize(1000, 700);
        root->resize(1000, 700);
        root->push(new Page);
        top.show();
    }
};

Page* plainPage(const QString& name) {
    auto* p = new Page;
    p->setObjectName(name);
    return p;
}

// The rows of the open panel (a picker, the active-windows list).
QListWidget* panelRows(QWidget* in) {
    for (ModalOverlay* d : ModalOverlay::openDialogs(in))
        if (auto* list = d->findChild<QListWidget*>())
            return list;
    return nullptr;
}

QStringList rowTexts(QListWidget* list) {
    QStringList texts;
    for (int i = 0; list && i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Taps a row of the open panel as a user does: scrolled into view and clicked.
bool tapPanelRow(QWidget* in, const QString& label) {
    QListWidget* list = panelRows(in);
    const QList<QListWidgetItem*> rows =
        list ? list->findItems(label, Qt::MatchExactly) : QList<QListWidgetItem*>{};
    if (rows.size() != 1)
        return false;
    list->scrollToItem(rows.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(rows.first()).center());
    return true;
}

// The button of an open dialog's action, by its text.
QPushButton* dialogButton(QWidget* in, const QString& text) {
    for (ModalOverlay* d : ModalOverlay::openDialogs(in))
        if (auto* b = d->findChild<QPushButton*>(AlertDialog::buttonObjectName(text)))
            return b;
    return nullptr;
}
} // namespace

class TestWorkspaces : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void newsIsTypedOneCodeUnitPerTick();
    void newsFailuresKeepTheShownText_data();
    void newsFailuresKeepTheShownText();
    void communityAndContactLinks();
    void drawerEntriesOpenTheirPages();
    void everyCatalogueEntryHasItsPage();
    void pickersReadTheTable();
    void newsBoxEasesToItsHeight();
    void productiveTabsKeepTheirOwnHistory();
    void productiveExitAsksOnBackOnly();
    void escGoesBackThroughATabsPages();
    void rowsOpenOnReturnEnterAndSpace_data();
    void rowsOpenOnReturnEnterAndSpace();
    void productiveTabBarFollowsTheTabs();
    void floatingWindowsKeepTheirOwnHistory();
    void floatingWindowMoveLockAndResize();
    void pickersOpenTheMultiDrugCalculator();
    void activeWindowsListInStackingOrder();
    void catalogueTilesPushTheirPageOnce();
    void closingWithADialogOpenTakesItAlong_data();
    void closingWithADialogOpenTakesItAlong();

private:
    std::unique_ptr<TestHttpServer> _server;
    std::unique_ptr<TestEnv> _env;
};

void TestWorkspaces::init() {
    _server = std::make_unique<TestHttpServer>();
    QVERIFY(_server->listen());
    _env = std::make_unique<TestEnv>(_server->baseUrl());
}

void TestWorkspaces::cleanup() {
    _env.reset();
    _server.reset();
}

void TestWorkspaces::newsIsTypedOneCodeUnitPerTick() {
    // "<b>" stays literal text; the pill (U+1F48A) is two code units, so two ticks.
    const QString news = QString::fromUtf8("<b>New</b> \xF0\x9F\x92\x8A");
    _server->setBody("/refs/heads/main/info.json", "{\"info\": \"<b>New</b> \xF0\x9F\x92\x8A\"}");
    InfoListView view(_env->services());
    QCOMPARE(view.newsText(), QString("Enjoy using the app."));
    QCOMPARE(view.newsLabel()->textFormat(), Qt::PlainText);
    QTRY_COMPARE(view.newsText(), news);
    QCOMPARE(view.newsLabel()->text(), news);
    auto& waits = _env->fakes().clock.waits;
    QCOMPARE(waits.size(), int(news.size()));
    QVERIFY(std::all_of(waits.begin(), waits.end(), [](int w) { return w == 35; }));

    // A tap on the text fetches again and starts over from the empty text.
    waits.clear();
    _server->setBody("/refs/heads/main/info.json", "{\"other\": 1}");
    QTest::mouseClick(view.newsLabel(), Qt::LeftButton);
    QTRY_COMPARE(view.newsText(), QString("Enjoy using the app."));
    QCOMPARE(waits.size(), 20);
}

void TestWorkspaces::newsFailuresKeepTheShownText_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("not found") << 404 << QByteArray("{\"info\":\"x\"}");
    QTest::newRow("not json") << 0 << QByteArray("<html>");
    QTest::newRow("not an object") << 0 << QByteArray("[\"x\"]");
    QTest::newRow("info not text") << 0 << QByteArray("{\"info\": 5}");
}

void TestWorkspaces::newsFailuresKeepTheShownText() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    _server->setBody("/refs/heads/main/info.json", body);
    if (status)
        _server->setBehaviour("/refs/heads/main/info.json", {status});
    InfoListView view(_env->services());
    QSignalSpy fetched(&view, &InfoListView::infoFetched);
    QVERIFY(fetched.wait());
    QCOMPARE(view.newsText(), QString("Enjoy using the app."));
    QVERIFY(_env->fakes().clock.waits.isEmpty());
}

// The drawer lists the table's rows with a drawer label, in its order, and each entry opens its row's page
// on the window's navigator.
void TestWorkspaces::drawerEntriesOpenTheirPages() {
    QList<RegisteredPage> rows = registeredPages();
    rows.removeIf([](const RegisteredPage& page) { return page.drawerLabel.isEmpty(); });
    QVERIFY(!rows.isEmpty());
    for (int row = 0; row < rows.size(); ++row) {
        std::unique_ptr<Page> built(rows[row].build(_env->services()));
        const QString kind = QString::fromLatin1(built->metaObject()->className());
        built.reset();
        Window w;
        auto* view = new InfoListView(_env->services());
        w.root->push(view);
        QListWidget* list = view->entryList();
        QCOMPARE(list->count(), int(rows.size()));
        QCOMPARE(list->item(row)->text(), rows[row].drawerLabel);
        view->openEntry(row);
        QCOMPARE(w.root->depth(), 3);
        QCOMPARE(QString::fromLatin1(w.root->top()->metaObject()->className()), kind);
    }
}

// Both pickers build every entry they offer: a catalogue page without its row in the page table would
// leave its entry with nothing to build.
void TestWorkspaces::everyCatalogueEntryHasItsPage() {
    for (const QList<CatalogueEntry>& entries : {productiveCatalogue(), floatingCatalogue()})
        for (const CatalogueEntry& entry : entries)
            QVERIFY2(PageCatalogue::factory(entry.id, _env->services()), qPrintable(entry.label));
}

// Each picker offers the rows that have its label, in the order the rows give, each label and place once;
// a productive tab shows its row's icon, so every productive entry names one.
void TestWorkspaces::pickersReadTheTable() {
    const QList<RegisteredPage> rows = registeredPages();
    const QList<std::pair<PickerEntry RegisteredPage::*, QList<CatalogueEntry>>> pickers = {
        {&RegisteredPage::productive, productiveCatalogue()},
        {&RegisteredPage::floating, floatingCatalogue()}};
    for (const auto& [picker, entries] : pickers) {
        const qsizetype offered =
            std::count_if(rows.begin(), rows.end(),
                          [picker](const RegisteredPage& row) { return !(row.*picker).label.isEmpty(); });
        QCOMPARE(entries.size(), offered);
        QStringList labels;
        int last = std::numeric_limits<int>::min();
        for (const CatalogueEntry& entry : entries) {
            const RegisteredPage* row = registeredPage(rows, entry.id);
            QVERIFY2(row, qPrintable(entry.id));
            QCOMPARE(entry.label, (row->*picker).label);
            QVERIFY2((row->*picker).order > last, qPrintable(entry.label)); // no two in one place
            last = (row->*picker).order;
            labels << entry.label;
        }
        QCOMPARE(labels.removeDuplicates(), 0);
    }
    for (const CatalogueEntry& entry : productiveCatalogue())
        QVERIFY2(!entry.tabIcon.isEmpty(), qPrintable(entry.label));
    QVERIFY(catalogueEntry(productiveCatalogue(), "nowhere").id.isEmpty());
}

void TestWorkspaces::communityAndContactLinks() {
    const AppConfig& c = _env->services().config();
    auto& launcher = _env->fakes().urlLauncher;
    GlowingIconButton button(_env->services());
    button.press();
    QCOMPARE(launcher.launched, QList<QUrl>{QUrl(c.communityAppLink)});

    QWidget host;
    host.show();
    launcher.launched.clear();
    launchContactEmail(&host, _env->services());
    QCOMPARE(launcher.launched, QList<QUrl>{QUrl("mailto:" + c.contactEmail)});
    QVERIFY(SnackBar::history(&host).isEmpty());

    // No mail program, no chat application nor browser: the user is told, not just the console.
    launcher.succeed = false;
    launchContactEmail(&host, _env->services());
    QCOMPARE(SnackBar::history(&host).last(),
             kCannotOpenOutsideText.arg(QUrl("mailto:" + c.contactEmail).toDisplayString()));
    GlowingIconButton community(_env->services(), &host);
    launcher.launched.clear();
    community.press();
    QCOMPARE(launcher.launched, (QList<QUrl>{QUrl(c.communityAppLink), QUrl(c.communityWebLink)}));
    QCOMPARE(SnackBar::history(&host).last(),
             kCannotOpenOutsideText.arg(QUrl(c.communityWebLink).toDisplayString()));
    launcher.succeed = true;

    auto* email = new EmailCopyWidget(c.contactEmail, &host);
    email->copyAddress();
    QCOMPARE(QApplication::clipboard()->text(), c.contactEmail);
    QCOMPARE(SnackBar::history(email).last(), "Copied to clipboard: " + c.contactEmail);

    // The whole envelope row is the mail link, the envelope as much as the address.
    launcher.launched.clear();
    QWidget panel;
    buildDrawerPanel(&panel, _env->services());
    panel.resize(300, 700);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto* row = panel.findChild<QWidget*>("contactRow");
    QVERIFY(row);
    QLabel* envelope = nullptr;
    for (QLabel* l : row->findChildren<QLabel*>())
        if (!l->pixmap().isNull())
            envelope = l;
    QVERIFY(envelope);
    QTest::mouseClick(envelope, Qt::LeftButton);
    QCOMPARE(launcher.launched, QList<QUrl>{QUrl("mailto:" + c.contactEmail)});

    // Tab reaches the row, and the keys open the mail link as a tap does.
    QVERIFY(row->focusPolicy() & Qt::TabFocus);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        launcher.launched.clear();
        row->setFocus(Qt::TabFocusReason);
        QTest::keyClick(row, key);
        QCOMPARE(launcher.launched, QList<QUrl>{QUrl("mailto:" + c.contactEmail)});
    }
}

void TestWorkspaces::newsBoxEasesToItsHeight() {
    const QString news(300, QLatin1Char('w'));
    _server->setBody("/refs/heads/main/info.json", "{\"info\": \"" + news.toUtf8() + " end\"}");
    InfoListView view(_env->services());
    view.resize(300, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const int oneLine = view.newsBox()->height();
    auto* resize = view.newsBox()->findChild<QVariantAnimation*>();
    QVERIFY(resize);
    QCOMPARE(resize->duration(), InfoListView::kNewsBoxResizeMs);
    // The long text wraps onto more lines: the box grows to fit it, by an animation, not a jump.
    QTRY_COMPARE(view.newsText(), news + " end");
    QTRY_COMPARE(resize->state(), QAbstractAnimation::Stopped);
    QVERIFY(view.newsBox()->height() > oneLine);
    QCOMPARE(view.newsBox()->height(),
             view.newsBox()->layout()->totalHeightForWidth(view.newsBox()->width()));
    QCOMPARE(resize->endValue().toInt(), view.newsBox()->height());
}

void TestWorkspaces::productiveTabsKeepTheirOwnHistory() {
    Window w;
    auto* mode = new ProductiveMode(_env->services());
    w.root->push(mode);
    QCOMPARE(mode->tabCount(), 1);
    QCOMPARE(mode->tabName(0), QString("Web"));

    const QStringList labels = {"Lab", "Dictionary", "Conditions"};
    for (const char* id : {"lab", "dictionary", "conditions"})
        mode->_addPage(catalogueEntry(productiveCatalogue(), id));
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(mode->tabName(i), labels[i - 1]);
    QCOMPARE(mode->tabCount(), 4);
    QCOMPARE(mode->currentIndex(), 0); // a new tab joins the end; the shown tab stays

    // A second "Lab" is refused and the current tab stays.
    mode->setCurrentIndex(2);
    mode->_addPage(catalogueEntry(productiveCatalogue(), "lab"));
    QCOMPARE(mode->tabCount(), 4);
    QCOMPARE(mode->currentIndex(), 2);
    QCOMPARE(SnackBar::history(mode).last(), QString("Lab is already open"));

    // Navigate inside each tab: a page opened from a hosted page stays in its tab.
    QList<QPointer<Page>> firsts;
    for (int i = 1; i <= 3; ++i) {
        Navigator* nav = mode->tabNavigator(i);
        firsts << nav->pages().first();
        for (int k = 0; k < i; ++k)
            Navigator::of(nav->top())->push(plainPage(QString("%1-%2").arg(labels[i - 1]).arg(k)));
    }
    QCOMPARE(w.root->depth(), 2);
    for (int i = 1; i <= 3; ++i) {
        mode->setCurrentIndex(i);
        QCOMPARE(mode->tabNavigator(i)->depth(), 1 + i);
        QCOMPARE(mode->tabNavigator(i)->top()->objectName(), QString("%1-%2").arg(labels[i - 1]).arg(i - 1));
    }
    // Only the current tab stays shown once its frame is out.
    for (int k = 0; k < mode->tabCount(); ++k)
        QTRY_COMPARE(mode->tabNavigator(k)->isVisible(), k == 3);

    // Tabs [Web, Lab, Dictionary, Conditions] with Dictionary current: closing Web shows Conditions and
    // frees the web page, once its page has agreed.
    mode->setCurrentIndex(2);
    QPointer<Navigator> web = mode->tabNavigator(0);
    mode->_closePageAtIndex(0);
    QTRY_VERIFY(web.isNull());
    QCOMPARE(mode->tabName(mode->currentIndex()), QString("Conditions"));
    QCOMPARE(mode->tabNavigator(1)->depth(), 3); // Dictionary kept its history

    // Close this page: the current tab goes with every page it opened.
    QPointer<Page> conditions = firsts[2];
    mode->_closeActivePage();
    QVERIFY(conditions.isNull());
    QCOMPARE(mode->tabCount(), 2);
    QCOMPARE(mode->currentIndex(), 1);

    mode->_closeOtherPages(0);
    QCOMPARE(mode->tabCount(), 1);
    QCOMPARE(mode->tabName(0), QString("Lab"));
    QVERIFY(firsts[1].isNull());

    // Closing the only tab leaves the mode without a question.
    QPointer<ProductiveMode> alive(mode);
    mode->_closePageAtIndex(0);
    QTRY_VERIFY(alive.isNull());
    QVERIFY(firsts[0].isNull());
    QCOMPARE(w.root->depth(), 1);
}

// The bar as a user taps it: the tabs in order, only the current one with its close button, and each
// tab's tap, close and long press reaching its own page however the tabs before it have moved.
void TestWorkspaces::productiveTabBarFollowsTheTabs() {
    Window w;
    auto* mode = new ProductiveMode(_env->services());
    w.root->push(mode);
    mode->_addPage(catalogueEntry(productiveCatalogue(), "lab"));
    mode->_addPage(catalogueEntry(productiveCatalogue(), "dictionary"));
    QWidget* bar = mode->tabBar();
    const auto tab = [bar](const QString& name) {
        return bar->findChild<QWidget*>("tab_" + name);
    };
    const auto shown = [bar] {
        QStringList names;
        QList<QWidget*> tabs;
        for (QWidget* t : bar->findChildren<QWidget*>(QRegularExpression("^tab_")))
            if (t->isVisible())
                tabs << t;
        std::sort(tabs.begin(), tabs.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
        for (QWidget* t : tabs) {
            const QWidget* close = t->findChild<QWidget*>("closeTabButton");
            names << t->objectName().mid(4) + (close && close->isVisible() ? "*" : "");
        }
        return names;
    };
    QTRY_COMPARE(shown(), (QStringList{"Web*", "Lab", "Dictionary"}));

    QPointer<QWidget> lab = tab("Lab");
    QTest::mouseClick(lab, Qt::LeftButton);
    QCOMPARE(mode->currentIndex(), 1);
    QVERIFY(lab); // the tapped tab is the same tab, now current
    QTRY_COMPARE(shown(), (QStringList{"Web", "Lab*", "Dictionary"}));

    // Web closed from its own tab: the tabs after it moved down, and each still reaches its page.
    QTest::mouseClick(tab("Web"), Qt::LeftButton);
    QTest::mouseClick(tab("Web")->findChild<QWidget*>("closeTabButton"), Qt::LeftButton);
    QCOMPARE(mode->tabCount(), 2);
    QTRY_COMPARE(shown(), (QStringList{"Lab*", "Dictionary"}));
    QVERIFY(!tab("Web"));
    QTest::mouseClick(tab("Dictionary"), Qt::LeftButton);
    QCOMPARE(mode->tabName(mode->currentIndex()), QString("Dictionary"));
    QTest::mouseClick(tab("Dictionary")->findChild<QWidget*>("closeTabButton"), Qt::LeftButton);
    QCOMPARE(mode->tabCount(), 1);
    QCOMPARE(mode->tabName(0), QString("Lab"));
    QTRY_COMPARE(shown(), (QStringList{"Lab*"}));
}

void TestWorkspaces::productiveExitAsksOnBackOnly() {
    Window w;
    auto* mode = new ProductiveMode(_env->services());
    w.root->push(mode);
    mode->_dropDial(QPointF(870, 570));
    QCOMPARE(mode->dialPosition(), QPointF(920, 620));

    // The back action asks; "Cancel" keeps the mode.
    w.root->pop();
    QPushButton* cancel = dialogButton(mode, "Cancel");
    QVERIFY(cancel && dialogButton(mode, "Exit"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_VERIFY(ModalOverlay::openDialogs(mode).isEmpty());
    QCOMPARE(w.root->depth(), 2);

    // The dial's exit asks once, and "Exit" leaves without the back question.
    QPointer<ProductiveMode> alive(mode);
    mode->_showExitConfirmation();
    QPushButton* exit = dialogButton(mode, "Exit");
    QVERIFY(exit);
    QTest::mouseClick(exit, Qt::LeftButton);
    QTRY_VERIFY(alive.isNull());
    QCOMPARE(w.root->depth(), 1);
}

// Esc after a page is left goes back again, with the focus on the page now shown, until the tab's first
// page; only there does it ask to leave the mode. The tab bar holding the focus changes nothing.
void TestWorkspaces::escGoesBackThroughATabsPages() {
    Window w;
    QApplication::setActiveWindow(&w.top);
    QVERIFY(QTest::qWaitForWindowActive(&w.top));
    auto* mode = new ProductiveMode(_env->services());
    w.root->push(mode);
    mode->_addPage(catalogueEntry(productiveCatalogue(), "lab"));
    mode->setCurrentIndex(1);
    Navigator* tab = mode->tabNavigator(1);
    const auto pageWithField = [](const QString& name) {
        Page* page = plainPage(name);
        auto* field = new QLineEdit(page);
        field->setObjectName(name + "Field");
        return page;
    };
    for (const QString name : {"second", "third"}) {
        tab->push(pageWithField(name));
        tab->top()->findChild<QLineEdit*>()->setFocus();
    }
    QCOMPARE(tab->depth(), 3);
    for (int depth : {2, 1}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(tab->depth(), depth);
        QVERIFY(ModalOverlay::openDialogs(mode).isEmpty());
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus && (focus == tab->top() || tab->top()->isAncestorOf(focus)),
                 focus ? focus->metaObject()->className() : "no focus");
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // the first page: the question
    QVERIFY(dialogButton(mode, "Exit"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(ModalOverlay::openDialogs(mode).isEmpty());

    tab->push(pageWithField("again"));
    mode->tabBar()->setFocus();
    QTest::keyClick(mode->tabBar(), Qt::Key_Escape);
    QTRY_COMPARE(tab->depth(), 1);
    QVERIFY(ModalOverlay::openDialogs(mode).isEmpty());
    QCOMPARE(w.root->top(), mode);
}

void TestWorkspaces::rowsOpenOnReturnEnterAndSpace_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

// The keys open a row of the productive and floating pickers and of the drawer's list as a tap does.
void TestWorkspaces::rowsOpenOnReturnEnterAndSpace() {
    QFETCH(int, key);
    Window w;
    const auto pressOn = [key](QListWidget* list, const QString& label) {
        const QList<QListWidgetItem*> rows = list->findItems(label, Qt::MatchExactly);
        QCOMPARE(rows.size(), 1);
        list->setCurrentItem(rows.first());
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key(key));
    };
    auto* productive = new ProductiveMode(_env->services());
    w.root->push(productive);
    productive->_showPageSelectionDialog();
    pressOn(panelRows(productive), "Lab");
    QCOMPARE(productive->tabCount(), 2);
    QCOMPARE(productive->tabName(1), QString("Lab"));
    QTRY_VERIFY(ModalOverlay::openDialogs(productive).isEmpty());

    auto* floating = new floating_mode(_env->services());
    w.root->push(floating);
    floating->_showPageSelectionDialog();
    pressOn(panelRows(floating), "Lab");
    QCOMPARE(floating->windows().size(), 1);
    QTRY_VERIFY(ModalOverlay::openDialogs(floating).isEmpty());

    Window drawer;
    auto* view = new InfoListView(_env->services());
    drawer.root->push(view);
    pressOn(view->entryList(), view->entryList()->item(0)->text());
    QCOMPARE(drawer.root->depth(), 3);
}

void TestWorkspaces::floatingWindowsKeepTheirOwnHistory() {
    Window w;
    auto* mode = new floating_mode(_env->services());
    w.root->push(mode);
    Services& s = _env->services();
    mode->_addFloatingWindow(PageCatalogue::factory("lab", s), "Lab");
    mode->_addFloatingWindow(PageCatalogue::factory("dictionary", s), "Dictionary");
    mode->_addFloatingWindow(PageCatalogue::factory("conditions", s), "Conditions");
    QCOMPARE(mode->windows().size(), 3);
    for (const auto& nw : mode->windows())
        QCOMPARE(nw.window->geometryF(), QRectF(50, 50, 200, 400));
    QCOMPARE(mode->windows().last().name, QString("Conditions"));

    for (int i = 0; i < 3; ++i) {
        Navigator* nav = mode->windows().at(i).window->navigator();
        for (int k = 0; k <= i; ++k)
            Navigator::of(nav->top())->push(plainPage("p"));
    }

    // A press anywhere inside the lowest window, deep in its page, brings it on top.
    FloatingWindow* lab = mode->windows().first().window;
    QWidget* deep = lab->navigator()->top();
    QTest::mousePress(deep, Qt::LeftButton);
    QTest::mouseRelease(deep, Qt::LeftButton);
    QCOMPARE(mode->windows().last().name, QString("Lab"));
    QCOMPARE(lab->navigator()->depth(), 2);

    // Choosing an open label brings it to the front and says so.
    mode->_addFloatingWindow(PageCatalogue::factory("dictionary", s), "Dictionary");
    QCOMPARE(mode->windows().size(), 3);
    QCOMPARE(mode->windows().last().name, QString("Dictionary"));
    QCOMPARE(SnackBar::history(mode).last(), QString("Dictionary is already open."));
    QCOMPARE(mode->windows().last().window->navigator()->depth(), 3);

    // Closing a window frees its pages; the label opens afresh afterwards.
    QPointer<Page> first = lab->navigator()->pages().first();
    QTest::mouseClick(lab->closeButton(), Qt::LeftButton);
    QVERIFY(first.isNull());
    QCOMPARE(mode->windows().size(), 2);
    mode->_addFloatingWindow(PageCatalogue::factory("lab", s), "Lab");
    QCOMPARE(mode->windows().last().window->navigator()->depth(), 1);

    // Leaving asks "Exit Floating Mode?"; "No" stays.
    w.root->pop();
    QPushButton* no = dialogButton(mode, "No");
    QPushButton* yes = dialogButton(mode, "Yes");
    QVERIFY(no && yes);
    QTRY_VERIFY(no->geometry().right() < yes->geometry().left());
    QTest::mouseClick(no, Qt::LeftButton);
    QTRY_VERIFY(ModalOverlay::openDialogs(mode).isEmpty());
    QCOMPARE(w.root->depth(), 2);
    // Dismissing the question counts as "No"; "Yes" leaves and frees every window's pages.
    w.root->pop();
    ModalOverlay::openDialogs(mode).first()->dismiss();
    QTRY_VERIFY(ModalOverlay::openDialogs(mode).isEmpty());
    QCOMPARE(w.root->depth(), 2);
    QPointer<Page> hosted = mode->windows().first().window->navigator()->pages().first();
    w.root->pop();
    QTest::mouseClick(dialogButton(mode, "Yes"), Qt::LeftButton);
    QTRY_VERIFY(hosted.isNull());
    QCOMPARE(w.root->depth(), 1);
}

void TestWorkspaces::floatingWindowMoveLockAndResize() {
    Window w;
    auto* mode = new floating_mode(_env->services());
    w.root->push(mode);
    mode->_addFloatingWindow(PageCatalogue::factory("lab", _env->services()), "Lab");
    FloatingWindow* win = mode->windows().first().window;

    // Dragging the title bar moves it, without bounds.
    QWidget* title = win->titleBar();
    QTest::mousePress(title, Qt::LeftButton, {}, QPoint(100, 20));
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 10), title->mapToGlobal(QPointF(40, 10)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(title, &move);
    QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(40, 10));
    QCOMPARE(win->geometryF().topLeft(), QPointF(-10, 40));

    // Resize mode shows the handles; a drag below the minimum holds the size.
    QTest::mouseDClick(title, Qt::LeftButton);
    QVERIFY(win->isResizing());
    QVERIFY(win->handle(Corner::BottomRight)->isVisible());
    win->resizeBy(Corner::BottomRight, -50, -150);
    QCOMPARE(win->geometryF().size(), QSizeF(200, 300));

    // Locking ends resize mode; a locked window ignores moves and double taps.
    win->toggleLock();
    QVERIFY(!win->isResizing());
    QVERIFY(!win->handle(Corner::BottomRight)->isVisible());
    win->moveBy(30, 30);
    QTest::mouseDClick(title, Qt::LeftButton);
    QVERIFY(!win->isResizing());
    QCOMPARE(win->geometryF().topLeft(), QPointF(-10, 40));
    win->toggleLock();
    QVERIFY(!win->isResizing());
}

void TestWorkspaces::pickersOpenTheMultiDrugCalculator() {
    Window w;
    auto* productive = new ProductiveMode(_env->services());
    w.root->push(productive);
    productive->_showPageSelectionDialog();
    QVERIFY(tapPanelRow(productive, "Ultra Ped. Calc."));
    QCOMPARE(productive->tabCount(), 2);
    QCOMPARE(productive->tabName(1), QString("Ultra Ped. Calc."));
    QCOMPARE(productive->tabNavigator(1)->top()->title(), QString("Multi Drug Calculator"));
    QTRY_VERIFY(ModalOverlay::openDialogs(productive).isEmpty());
    productive->_closePageAtIndex(1);

    auto* floating = new floating_mode(_env->services());
    w.root->push(floating);
    floating->_showPageSelectionDialog();
    QVERIFY(tapPanelRow(floating, "Ultra Ped. Calc."));
    QCOMPARE(floating->windows().size(), 1);
    QCOMPARE(floating->windows().first().name, QString("Ultra Ped. Calc."));
    QCOMPARE(floating->windows().first().window->navigator()->top()->title(),
             QString("Multi Drug Calculator"));
}

void TestWorkspaces::activeWindowsListInStackingOrder() {
    Window w;
    auto* mode = new floating_mode(_env->services());
    w.root->push(mode);
    mode->_showActiveWindowsDialog(); // none open: the title alone
    QVERIFY(panelRows(mode) && !panelRows(mode)->isVisible());
    ModalOverlay::openDialogs(mode).first()->dismiss();

    Services& s = _env->services();
    mode->_addFloatingWindow(PageCatalogue::factory("lab", s), "Lab");
    mode->_addFloatingWindow(PageCatalogue::factory("dictionary", s), "Dictionary");
    mode->_addFloatingWindow(PageCatalogue::factory("conditions", s), "Conditions");
    QTRY_VERIFY(ModalOverlay::openDialogs(mode).isEmpty());

    // Lowest first; a tap on a row brings its window on top and closes the list.
    mode->_showActiveWindowsDialog();
    QCOMPARE(rowTexts(panelRows(mode)), QStringList({"Lab", "Dictionary", "Conditions"}));
    QVERIFY(tapPanelRow(mode, "Lab"));
    QCOMPARE(mode->windows().last().name, QString("Lab"));
    QTRY_VERIFY(ModalOverlay::openDialogs(mode).isEmpty());

    // A row's close button closes that window, as its own does, and the list.
    mode->_showActiveWindowsDialog();
    QCOMPARE(rowTexts(panelRows(mode)), QStringList({"Dictionary", "Conditions", "Lab"}));
    QPointer<Page> dictionary = mode->windows().first().window->navigator()->top();
    auto* close = panelRows(mode)->findChild<QToolButton*>("closeWindow_Dictionary");
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(dictionary.isNull());
    QCOMPARE(mode->windows().size(), 2);
    QTRY_VERIFY(ModalOverlay::openDialogs(mode).isEmpty());
}

QTEST_MAIN(TestWorkspaces)
// Every tile of every catalogue page, tapped once in the page's own nested navigator (built as a tab or a
// window builds it), pushes exactly the page it names over its menu: no second push, no fresh menu.
void TestWorkspaces::catalogueTilesPushTheirPageOnce() {
    Window w;
    Services& s = _env->services();
    // What a tile opens, by the catalogue page and the tile; pages missing here have no tiles.
    const auto expected = [](const QString& page, const QString& tile) -> QString {
        if (page == "pediatricCalculator")
            return "tolvanex::DrugSelectionPage";
        if (page == "drugCategories")
            return tile == "Cosmetics" ? "tolvanex::cosmetics" : "tolvanex::DrugsPage";
        if (page == "dictionary")
            return tile == "wordPartsTile" ? "tolvanex::dict_rps" : "tolvanex::dict_abbr";
        return {};
    };
    const QMap<QString, int> tileCounts = {
        {"pediatricCalculator", 7}, {"drugCategories", 8}, {"dictionary", 2}};
    QStringList pages;
    for (const CatalogueEntry& e : productiveCatalogue() + floatingCatalogue())
        if (!pages.contains(e.id))
            pages << e.id;
    for (const QString& page : pages) {
        auto* host = new Page;
        w.root->push(host);
        Navigator* nested = makeNavigatorPage(PageCatalogue::factory(page, s), host->body());
        nested->setGeometry(0, 0, 900, 600);
        nested->show();
        Page* menu = nested->top();
        QVERIFY(menu);
        const QString menuClass = menu->metaObject()->className();
        QList<QWidget*> tiles;
        for (QWidget* t : menu->findChildren<QWidget*>())
            if (t->objectName().endsWith("Tile"))
                tiles << t;
        QCOMPARE(tiles.size(), tileCounts.value(page));
        for (QWidget* tile : tiles) {
            const auto* card = qobject_cast<FeatureCard*>(tile);
            const QString name = card ? card->label().trimmed() : tile->objectName();
            QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
            QVERIFY2(nested->depth() == 2, qPrintable(menuClass + " / " + name));
            QCOMPARE(QString(nested->top()->metaObject()->className()), expected(page, name));
            nested->popToFirst();
            QCOMPARE(nested->top(), menu);
        }
        w.root->popToFirst();
    }
    // A tab's navigator takes no name its window does not know, the empty one of these tiles first.
    Navigator* nested = makeNavigatorPage(PageCatalogue::factory("pediatricCalculator", s), &w.top);
    for (const QString& name : {QString(), QString("/nowhere")})
        QVERIFY(!nested->pushNamed(name));
    QCOMPARE(nested->depth(), 1);
}

namespace {
enum class OpenWith { BucketSheet, PriceDialog, BookmarksDrawer, ReadingQuestion, TabMenu };
enum class CloseBy { Tab, FloatingWindow, Window };

QuestionBankPtr smallBank() {
    std::vector<Json> records;
    for (int i = 0; i < 5; ++i)
        records.push_back({{"question_text", "Question " + std::to_string(i)},
                           {"choices", {{"A", "yes"}, {"B", "no"}}},
                           {"correct_answer", "A"}});
    return makeQuestionBank(std::move(records));
}
} // namespace

Q_DECLARE_METATYPE(OpenWith)
Q_DECLARE_METATYPE(CloseBy)

void TestWorkspaces::closingWithADialogOpenTakesItAlong_data() {
    QTest::addColumn<OpenWith>("open");
    QTest::addColumn<CloseBy>("close");
    const QList<std::pair<const char*, OpenWith>> opens = {{"bucket sheet", OpenWith::BucketSheet},
                                                           {"price dialog", OpenWith::PriceDialog},
                                                           {"bookmarks drawer", OpenWith::BookmarksDrawer},
                                                           {"reading question", OpenWith::ReadingQuestion},
                                                           {"tab menu", OpenWith::TabMenu}};
    const QList<std::pair<const char*, CloseBy>> closes = {
        {"tab", CloseBy::Tab}, {"floating window", CloseBy::FloatingWindow}, {"window", CloseBy::Window}};
    for (const auto& [openName, open] : opens)
        for (const auto& [closeName, close] : closes)
            if (open != OpenWith::TabMenu || close != CloseBy::FloatingWindow) // a window has no tab menu
                QTest::addRow("%s, %s", openName, closeName) << open << close;
}

// A dialog open over a tab's or a floating window's page goes when that tab, window or the program's
// window closes: at once, quietly, and nothing of it is left to tap.
void TestWorkspaces::closingWithADialogOpenTakesItAlong() {
    QFETCH(OpenWith, open);
    QFETCH(CloseBy, close);
    Services& s = _env->services();
    auto w = std::make_unique<Window>();
    ProductiveMode* productive = nullptr;
    floating_mode* floating = nullptr;
    Navigator* nested = nullptr;
    if (close == CloseBy::FloatingWindow) {
        floating = new floating_mode(s);
        w->root->push(floating);
        floating->_addFloatingWindow(PageCatalogue::factory("lab", s), "Lab");
        nested = floating->windows().last().window->navigator();
    } else {
        productive = new ProductiveMode(s);
        w->root->push(productive);
        productive->_addPage(catalogueEntry(productiveCatalogue(), "lab")); // beside "Web"
        productive->setCurrentIndex(1);
        nested = productive->tabNavigator(1);
    }
    QVERIFY(nested && nested->top());
    QTemporaryDir folder;
    switch (open) {
    case OpenWith::BucketSheet:
        showTransparentDrugModalSheet(nested->top(), {{"Panadol", "paracetamol"}});
        break;
    case OpenWith::PriceDialog:
        (new PrescriptionPriceDialog(nested->top(), DrugCountry::Egypt,
                                     {Json{{"trade_name", "Panadol"}, {"price", "10"}}}))
            ->open();
        break;
    case OpenWith::BookmarksDrawer:
    case OpenWith::ReadingQuestion: {
        auto* reading = new ReadingPage(smallBank(), folder.path());
        nested->push(new Page); // the exam page shows it as its body
        nested->top()->setBody(reading);
        if (open == OpenWith::BookmarksDrawer)
            reading->openBookmarksDrawer();
        else
            reading->_clearAllBookmarks();
        break;
    }
    case OpenWith::TabMenu:
        productive->_showTabContextMenu(1);
        break;
    }
    const QList<ModalOverlay*> opened = ModalOverlay::openDialogs(&w->top);
    QCOMPARE(opened.size(), 1);
    QPointer<ModalOverlay> dialog(opened.first());

    switch (close) {
    case CloseBy::Tab:
        productive->_closePageAtIndex(1);
        QCOMPARE(productive->tabCount(), 1);
        break;
    case CloseBy::FloatingWindow:
        floating->_closeWindow(floating->windows().last().window);
        QVERIFY(floating->windows().isEmpty());
        break;
    case CloseBy::Window:
        w.reset();
        break;
    }
    QVERIFY(!dialog || !dialog->isVisible());
    QTRY_VERIFY(!dialog);
    if (w) {
        QVERIFY(ModalOverlay::openDialogs(&w->top).isEmpty());
        QCOMPARE(w->root->top(), productive ? static_cast<Page*>(productive) : floating);
    }
}

#include "tst_workspaces.moc"
