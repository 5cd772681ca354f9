// The main page: its cards and their pictures, the column rule, the drawer, the theme picker and the
// page's side of the self-updater.

#include "core/shell/settingsfile.h"
#include "core/update/updater.h"
#include "testenv.h"
#include "ui/common/featurecard.h"
#include "ui/kit/focusring.h"
#include "ui/kit/frosteddialog.h"
#include "ui/kit/huetint.h"
#include "ui/kit/navigator.h"
#include "ui/kit/page.h"
#include "ui/kit/slideindrawer.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/taptile.h"
#include "ui/kit/theme.h"
#include "ui/kit/themecatalog.h"
#include "ui/shell/drawercontent.h"
#include "ui/shell/infolistview.h"
#include "ui/shell/mainpage.h"
#include "ui/shell/themedialog.h"
#include "ui/workspaces/pageregistry.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace tolvanex;

namespace {

class FakeUpdater : public Updater {
public:
    void checkAndStartDownload() override { calls << "download"; }
    void checkForDownloadedUpdate(std::function<void()> done) override {
        calls << "recheck";
        pendingRecheck = std::move(done);
    }
    QStringList calls;
    std::function<void()> pendingRecheck;
};

// Records the offers instead of opening the update-ready dialog.
class RecordingMainPage : public MainPage {
public:
    using MainPage::MainPage;
    QStringList offers;

protected:
    void _showUpdateReadyDialog(const QString& fileName, const QString& version) override {
        offers << fileName + " " + version;
    }
};

FrostedDialog* themePicker(const QWidget* window) {
    for (ModalOverlay* d : ModalOverlay::openDialogs(window))
        if (d->objectName() == "themeDialog" && d->isOpen())
            return qobject_cast<FrostedDialog*>(d);
    return nullptr;
}

TapTile* themeRow(const QWidget* dialog, const QString& name) {
    for (auto* row : dialog->findChildren<TapTile*>("themeRow"))
        if (row->accessibleName() == name)
            return row;
    return nullptr;
}

QByteArray settings() {
    settleWrites(); // the theme's writer has run out and the page has its answer
    QFile f(SettingsFile::path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestMainPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void hueBlend_data();
    void hueBlend();
    void cardPictures();
    void cardPictureCoversTheCard();
    void cardsInOrderWithTheirRoutes();
    void columnsFollowTheWindowWidth_data();
    void columnsFollowTheWindowWidth();
    void cardTapPushesItsRoute();
    void menuButtonOpensTheDrawer();
    void theDrawersRowsAreReachedByTabAndReturn();
    void drawerContentIsThereWhenFirstNeeded_data();
    void drawerContentIsThereWhenFirstNeeded();
    void contentFollowsTheFirstFrame();
    void contentIsBuiltWhenAskedForFirst_data();
    void contentIsBuiltWhenAskedForFirst();

    void focusRingStandsOutOnTheCards_data();
    void focusRingStandsOutOnTheCards();
    void choosingAThemeStoresIt();
    void otherKeysSurviveAndRunningThemeStays();
    void dismissingThePickerChangesNothing();
    void unreadableSettingsAreReportedAndKept();

    void updaterStartsOnceAfterTheRecheck();
    void offersReachThePageOnlyWhileItExists();
    void nullUpdaterIsFine();

private:
    std::unique_ptr<TestEnv> _env;
    std::unique_ptr<QWidget> _window;
    Navigator* _navigator = nullptr;
    MainPage* _page = nullptr;
    QStringList _opened;
};

void TestMainPage::init() {
    _env = std::make_unique<TestEnv>();
    _window = std::make_unique<QWidget>();
    _window->resize(500, 780);
    _navigator = new Navigator(_window.get());
    _navigator->resize(_window->size());
    _opened.clear();
    QList<QPair<QString, Navigator::RouteBuilder>> routes;
    const QStringList names = {"/prescriptions", "/lab"};
    for (const QString& name : names)
        routes.append({name, [this, name] {
                           _opened << name;
                           return new Page;
                       }});
    _navigator->setRoutes(routes);
    _page = new MainPage(nullptr);
    _navigator->push(_page);
    _window->show();
    QTRY_VERIFY(_page->isBuilt()); // the page as the user meets it, a turn after its first frame
}

void TestMainPage::cleanup() {
    _window.reset();
    _env.reset();
}

void TestMainPage::hueBlend_data() {
    QTest::addColumn<QRgb>("pixel");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QRgb>("expected");
    const QColor blue(0, 0, 255), teal(0x00, 0x96, 0x88);
    // Luminosity and saturation stay the pixel's; the hue is the colour's.
    QTest::newRow("red under blue") << qRgb(255, 0, 0) << blue << qRgb(54, 54, 255);
    QTest::newRow("green under blue") << qRgb(0, 255, 0) << blue << qRgb(138, 138, 255);
    QTest::newRow("grey stays grey") << qRgb(128, 128, 128) << teal << qRgb(128, 128, 128);
    QTest::newRow("black stays black") << qRgb(0, 0, 0) << teal << qRgb(0, 0, 0);
    QTest::newRow("white stays white") << qRgb(255, 255, 255) << teal << qRgb(255, 255, 255);
    QTest::newRow("half transparent colour")
        << qRgb(0, 255, 0) << QColor(0, 0, 255, 128) << qRgb(69, 196, 128);
}

void TestMainPage::hueBlend() {
    QFETCH(QRgb, pixel);
    QFETCH(QColor, colour);
    QFETCH(QRgb, expected);
    const QRgb got = HueTint::blendPixel(pixel, colour);
    const auto near = [](int a, int b) {
        return qAbs(a - b) <= 1;
    };
    QVERIFY2(near(qRed(got), qRed(expected)) && near(qGreen(got), qGreen(expected)) &&
                 near(qBlue(got), qBlue(expected)),
             qPrintable(QColor(got).name()));
    // The luminosity is kept whatever the colour.
    const auto lum = [](QRgb c) {
        return 0.3 * qRed(c) + 0.59 * qGreen(c) + 0.11 * qBlue(c);
    };
    if (colour.alpha() == 255)
        QVERIFY(qAbs(lum(got) - lum(pixel)) < 1.5);
}

// Each card shows its row's picture, which ships and decodes, tinted too; a card given none shows the
// default picture.
void TestMainPage::cardPictures() {
    const QList<RegisteredPage> rows = cardPages();
    const QList<FeatureCard*> cards = _page->cards();
    QCOMPARE(cards.size(), rows.size());
    for (int i = 0; i < cards.size(); ++i) {
        const QString picture = cards[i]->picture();
        QCOMPARE(picture, rows[i].cardPicture);
        QVERIFY2(picture.startsWith("assets/icons/") && !picture.endsWith("default.jfif"),
                 qPrintable(picture));
        QVERIFY2(!QImage(":/" + picture).isNull(), qPrintable(picture));
        QVERIFY(!HueTint::cached(":/" + picture, Theme::current().primary).isNull());
    }
    const FeatureCard plain("Something", QString());
    QCOMPARE(plain.picture(), QString("assets/icons/default.jfif"));
    QVERIFY(!QImage(":/" + plain.picture()).isNull());
}

// A card's picture is tinted and scaled off the UI thread, and shows as the card drew it itself: the
// tinted picture smoothly scaled to cover the card, cropped to its centre; a card that grows gets the
// picture of its new size.
void TestMainPage::cardPictureCoversTheCard() {
    FeatureCard* card = _page->cards()[1];
    const auto expected = [card] {
        const QImage tinted = HueTint::cached(":/" + card->picture(), Theme::current().primary);
        const QImage cover =
            tinted.scaled(card->size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const QPoint crop((cover.width() - card->width()) / 2, (cover.height() - card->height()) / 2);
        return cover.pixel(crop + QPoint(card->width() / 2, card->height() / 3));
    };
    const auto shown = [card] {
        return card->grab().toImage().pixel(card->width() / 2, card->height() / 3);
    };
    QTRY_VERIFY(card->width() > 100);
    QTRY_COMPARE(shown(), expected());
    const int before = card->width();
    _window->resize(1200, 780);
    _navigator->resize(_window->size());
    QTRY_VERIFY(card->width() != before);
    QTRY_COMPARE(shown(), expected());
}

void TestMainPage::cardsInOrderWithTheirRoutes() {
    QStringList labels, routes;
    for (FeatureCard* card : _page->cards()) {
        labels << card->label();
        routes << card->route();
    }
    // The table's rows with a card, in its order; a card pushes a route, so its row names one.
    QStringList tableLabels, tableRoutes;
    for (const RegisteredPage& page : cardPages()) {
        QVERIFY2(!page.route.isEmpty(), qPrintable(page.id));
        tableLabels << page.cardLabel;
        tableRoutes << page.route;
    }
    QCOMPARE(labels, tableLabels);
    QCOMPARE(routes, tableRoutes);
}

void TestMainPage::columnsFollowTheWindowWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("500") << 500 << 2;
    QTest::newRow("800") << 800 << 2;
    QTest::newRow("801") << 801 << 4;
    QTest::newRow("1920") << 1920 << 4;
}

void TestMainPage::columnsFollowTheWindowWidth() {
    QFETCH(int, width);
    QFETCH(int, columns);
    QCOMPARE(MainPage::crossAxisCountFor(width), columns);
    _window->resize(width, 780);
    _navigator->resize(_window->size());
    QTRY_COMPARE(_page->columnCount(), columns);
    // Square cells side by side, no gaps.
    const QList<FeatureCard*> cards = _page->cards();
    QTRY_COMPARE(cards[1]->geometry().left(), cards[0]->geometry().right() + 1);
    QCOMPARE(cards[0]->width(), cards[0]->height());
    QCOMPARE(cards[columns]->y(), cards[0]->height());
    QCOMPARE(cards[columns - 1]->y(), 0);
}

void TestMainPage::cardTapPushesItsRoute() {
    const QList<FeatureCard*> cards = _page->cards();
    QTest::mouseClick(cards[3], Qt::LeftButton);
    QCOMPARE(_opened, QStringList{"/lab"});
    QCOMPARE(_navigator->depth(), 2);
    _navigator->pop();
    QTRY_COMPARE(_navigator->depth(), 1);
    // A route that is not in the table opens nothing.
    QTest::mouseClick(cards[1], Qt::LeftButton);
    QCOMPARE(_navigator->depth(), 1);
    QCOMPARE(_opened, QStringList{"/lab"});
}

void TestMainPage::menuButtonOpensTheDrawer() {
    QVERIFY(!_page->drawer()->isOpen());
    QCOMPARE(_page->home()->title(), QString("Tolvanex"));
    auto* menu = _page->findChild<QToolButton*>("drawerButton");
    QVERIFY(menu);
    QTest::mouseClick(menu, Qt::LeftButton);
    QVERIFY(_page->drawer()->isOpen());
    QCOMPARE(_page->drawer()->panel(), _page->drawerPanel());
}

// The open drawer takes the keys: Tab goes round its controls (the page beside it takes none), and Return
// opens the row the keys are on.
void TestMainPage::theDrawersRowsAreReachedByTabAndReturn() {
    QApplication::setActiveWindow(_window.get());
    QVERIFY(QTest::qWaitForWindowActive(_window.get()));
    buildDrawerPanel(_page->drawerPanel(), _env->services());
    QTest::mouseClick(_page->findChild<QToolButton*>("drawerButton"), Qt::LeftButton);
    QTRY_COMPARE(_page->drawer()->progress(), 1.0);
    auto* view = _page->drawerPanel()->findChild<InfoListView*>();
    QVERIFY(view);
    QListWidget* list = view->entryList();
    QVERIFY(list->count() >= 5);
    QStringList met;
    for (int press = 0; press < 30 && QApplication::focusWidget() != list; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && !_page->home()->isAncestorOf(focus));
        met << focus->objectName();
    }
    QCOMPARE(QApplication::focusWidget(), list);
    for (int row = 0; row < list->count(); ++row) {
        if (row > 0)
            QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), row);
    }
    // Round again: from the last control back to the drawer's first.
    const int round = int(met.size());
    for (int press = 0; press < round; ++press)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QVERIFY(QApplication::focusWidget() != list);
    for (int press = 0; press < round; ++press)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), list);
    const int depth = _navigator->depth();
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_COMPARE(_navigator->depth(), depth + 1);
}

// The drawer's content is built once: after the page's first frame, or before that when the drawer opens
// or its panel is asked for, and it is in place before the panel shows.
void TestMainPage::drawerContentIsThereWhenFirstNeeded_data() {
    QTest::addColumn<QString>("first");
    QTest::newRow("first frame") << "frame";
    QTest::newRow("drawer opened before any frame") << "open";
    QTest::newRow("panel asked for") << "panel";
}

void TestMainPage::drawerContentIsThereWhenFirstNeeded() {
    QFETCH(QString, first);
    QWidget window;
    window.resize(500, 780);
    auto* page = new MainPage(nullptr, &window);
    page->resize(window.size());
    int builds = 0;
    bool panelShownWhenBuilt = true;
    page->setDrawerContent([&](QWidget* panel) {
        ++builds;
        panelShownWhenBuilt = page->drawer()->progress() > 0 && panel->isVisible();
        auto* content = new QLabel("content");
        content->setObjectName("drawerContent");
        (new QVBoxLayout(panel))->addWidget(content);
    });
    QCOMPARE(builds, 0);
    if (first == "frame") {
        window.show();
        QTRY_COMPARE(builds, 1);
    } else if (first == "open") {
        page->drawer()->open();
        QTRY_COMPARE(builds, 1); // as the panel first slides in
    } else {
        QVERIFY(page->drawerPanel()->findChild<QLabel*>("drawerContent"));
    }
    QCOMPARE(builds, 1);
    QVERIFY(!panelShownWhenBuilt);
    window.show();
    page->drawer()->open();
    QTRY_COMPARE(page->drawer()->progress(), 1.0);
    QCOMPARE(builds, 1);
    auto* content = page->drawerPanel()->findChild<QLabel*>("drawerContent");
    QVERIFY(content && content->isVisible());
}

// The first frame shows the page's background alone; on the turn after it the content is built and
// shown whole: the app bar, the eight cards laid out in the grid, the drawer behind them.
void TestMainPage::contentFollowsTheFirstFrame() {
    QWidget window;
    window.resize(500, 780);
    auto* page = new MainPage(nullptr, &window);
    page->resize(window.size());
    QList<bool> builtAtPaint;
    struct PaintWatch : QObject {
        QList<bool>* seen = nullptr;
        MainPage* page = nullptr;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                seen->append(page->isBuilt());
            return false;
        }
    } watch;
    watch.seen = &builtAtPaint;
    watch.page = page;
    page->installEventFilter(&watch);
    QVERIFY(!page->isBuilt());
    window.show();
    QTRY_VERIFY(page->isBuilt());
    QVERIFY(!builtAtPaint.isEmpty());
    QCOMPARE(builtAtPaint.first(), false);
    Page* home = page->home();
    QTRY_VERIFY(home->isVisible());
    QCOMPARE(home->title(), QString("Tolvanex"));
    QVERIFY(page->findChild<QToolButton*>("drawerButton")->isVisible());
    QVERIFY(page->findChild<QToolButton*>("themeButton")->isVisible());
    const QList<FeatureCard*> cards = page->cards();
    QCOMPARE(cards.size(), cardPages().size());
    for (const FeatureCard* card : cards) {
        QTRY_VERIFY(card->isVisible());
        QTRY_VERIFY(card->width() > 200);
        QCOMPARE(card->height(), card->width());
    }
    QCOMPARE(page->drawer()->progress(), 0.0);
}

// Whatever asks for a part of the content before the first frame gets it built at once, usable as it
// would be after the frame.
void TestMainPage::contentIsBuiltWhenAskedForFirst_data() {
    QTest::addColumn<QString>("part");
    QTest::newRow("home") << "home";
    QTest::newRow("cards") << "cards";
    QTest::newRow("drawer") << "drawer";
    QTest::newRow("drawer panel") << "panel";
    QTest::newRow("columns") << "columns";
}

void TestMainPage::contentIsBuiltWhenAskedForFirst() {
    QFETCH(QString, part);
    MainPage page(nullptr);
    page.resize(500, 780);
    QVERIFY(!page.isBuilt());
    if (part == "home")
        QVERIFY(page.home());
    else if (part == "cards")
        QCOMPARE(page.cards().size(), cardPages().size());
    else if (part == "drawer")
        QVERIFY(page.drawer());
    else if (part == "panel")
        QVERIFY(page.drawerPanel());
    else
        QCOMPARE(page.columnCount(), 2);
    QVERIFY(page.isBuilt());
    QCOMPARE(page.drawer()->panel(), page.drawerPanel());
    QCOMPARE(page.drawer()->mainWidget(), page.home());
    QCOMPARE(page.cards().size(), cardPages().size());
    // Built once: asking again gives the same parts.
    QCOMPARE(page.findChildren<FeatureCard*>().size(), cardPages().size());
    QCOMPARE(page.findChildren<Page*>("mainPageHome").size(), 1);
    page.show();
    QTRY_VERIFY(page.cards().first()->width() > 200);
}

void TestMainPage::focusRingStandsOutOnTheCards_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("assets/theme.json") << QStringLiteral("assets/theme.json");
    for (const ThemeEntry& entry : themeCatalog())
        QTest::newRow(qPrintable(entry.name)) << entry.file;
}

// The ring Tab puts on a card, measured on a grab of the page as the user sees it, at the middle of each
// side: its line and the two bands inside it each stand out from the next (3:1), and against the pixels
// around the mark, the next card's or the page's outside it and the card's picture inside it, one of the
// mark's colours reads 3:1 at least: on every theme, whatever the pictures hold.
void TestMainPage::focusRingStandsOutOnTheCards() {
    QFETCH(QString, file);
    const Theme original = Theme::current();
    const auto restore = qScopeGuard([&original] { Theme::setCurrent(original); });
    Theme::setCurrent(Theme::fromAsset(file).value());
    cleanup();
    init();
    const QList<FeatureCard*> cards = _page->cards();
    QCOMPARE(cards.size(), cardPages().size());
    QVERIFY(cards.size() > 3);
    FeatureCard* card = cards[3]; // a card with neighbours above and beside it
    QTRY_VERIFY(card->width() > 40 && card->isVisible());
    card->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(shownFocusRing() && shownFocusRing()->parentWidget() == card);
    const QImage marked = _window->grab().toImage();
    const qreal ratio = marked.devicePixelRatio();
    const auto at = [&marked, ratio](QPoint p) {
        return marked.pixelColor(QPointF(p * ratio).toPoint());
    };
    const QRect box(card->mapTo(_window.get(), QPoint(0, 0)), card->size());
    const QPoint middle = box.center();
    // Each side: the outermost pixel of the ring's line, and the step inwards from it.
    const struct Side {
        const char* name;
        QPoint edge, in;
    } sides[] = {{"top", {middle.x(), box.top()}, {0, 1}},
                 {"bottom", {middle.x(), box.bottom()}, {0, -1}},
                 {"left", {box.left(), middle.y()}, {1, 0}},
                 {"right", {box.right(), middle.y()}, {-1, 0}}};
    QStringList failures;
    for (const Side& side : sides) {
        // The line and the bands are 2 px each, from the card's edge inwards.
        const QColor bands[] = {at(side.edge), at(side.edge + 2 * side.in), at(side.edge + 4 * side.in)};
        for (int i = 0; i < 2; ++i)
            if (contrastRatio(bands[i], bands[i + 1]) < 3.0)
                failures << QStringLiteral("%1: band %2 %3 beside %4")
                                .arg(side.name)
                                .arg(i)
                                .arg(bands[i].name(), bands[i + 1].name());
        const std::pair<const char*, QColor> around[] = {{"outside", at(side.edge - side.in)},
                                                         {"inside", at(side.edge + 7 * side.in)}};
        for (const auto& [where, colour] : around) {
            double best = 0;
            for (const QColor& band : bands)
                best = std::max(best, contrastRatio(band, colour));
            if (best < 3.0)
                failures << QStringLiteral("%1 %2: the mark on %3 reads %4:1")
                                .arg(side.name, where, colour.name(), QString::number(best));
        }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
}

void TestMainPage::choosingAThemeStoresIt() {
    QTest::mouseClick(_page->findChild<QToolButton*>("themeButton"), Qt::LeftButton);
    FrostedDialog* picker = themePicker(_window.get());
    QVERIFY(picker);
    QStringList names;
    for (auto* row : picker->findChildren<TapTile*>("themeRow")) {
        names << row->accessibleName();
        // No name is cut off: the row leaves 60 px beside its text for the swatch and margins.
        QFont f = row->font();
        f.setPixelSize(15);
        QTRY_VERIFY(row->width() > 0);
        QCOMPARE(QFontMetrics(f).elidedText(names.last(), Qt::ElideRight, row->width() - 60), names.last());
    }
    QCOMPARE(names.size(), 16);
    QCOMPARE(names.first(), QString("Amethyst"));
    QCOMPARE(names.last(), QString("Golden Beryl"));

    QTest::mouseClick(themeRow(picker, "Emerald"), Qt::LeftButton);
    QTRY_VERIFY(!themePicker(_window.get()));
    QCOMPARE(settings(), QByteArray(R"({"theme":"assets/themes/emerald.json"})"));
    const QList<SnackBarMessage> shown = SnackBar::records(_window.get());
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QString("Theme changed! Changes will take effect when the app restarts."));
    QCOMPARE(shown[0].durationMs, 1000);

    // The same theme again: nothing written, nothing shown.
    showThemeDialog(_page);
    QTest::mouseClick(themeRow(themePicker(_window.get()), "Emerald"), Qt::LeftButton);
    QTRY_VERIFY(!themePicker(_window.get()));
    QCOMPARE(SnackBar::records(_window.get()).size(), 1);

    // The keys pick a row as a tap does.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        showThemeDialog(_page);
        TapTile* row = themeRow(themePicker(_window.get()), "Amethyst");
        QVERIFY(row && (row->focusPolicy() & Qt::TabFocus));
        row->setFocus(Qt::TabFocusReason);
        QTest::keyClick(row, key);
        QTRY_VERIFY(!themePicker(_window.get()));
        QCOMPARE(settings(), QByteArray(R"({"theme":"assets/themes/Amethyst.json"})"));
        showThemeDialog(_page);
        QTest::mouseClick(themeRow(themePicker(_window.get()), "Emerald"), Qt::LeftButton);
        QTRY_VERIFY(!themePicker(_window.get()));
    }
}

void TestMainPage::otherKeysSurviveAndRunningThemeStays() {
    QFile f(SettingsFile::path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(R"({"font":"large","theme":"assets/themes/cyan.json"})");
    f.close();
    const QColor before = Theme::current().primary;
    storeThemeChoice(_page, "Purple Spinel");
    QCOMPARE(settings(), QByteArray(R"({"font":"large","theme":"assets/themes/Mauve.json"})"));
    QCOMPARE(Theme::current().primary, before);
    // A name the picker does not offer changes nothing.
    storeThemeChoice(_page, "Obsidian");
    QCOMPARE(settings(), QByteArray(R"({"font":"large","theme":"assets/themes/Mauve.json"})"));
}

void TestMainPage::dismissingThePickerChangesNothing() {
    showThemeDialog(_page);
    FrostedDialog* picker = themePicker(_window.get());
    QVERIFY(picker);
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(5, 5)); // outside the panel
    QTRY_VERIFY(!themePicker(_window.get()));
    QCOMPARE(settings(), QByteArray("<missing>"));
    QVERIFY(SnackBar::records(_window.get()).isEmpty());
}

void TestMainPage::unreadableSettingsAreReportedAndKept() {
    QFile f(SettingsFile::path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("theme = cyan");
    f.close();
    storeThemeChoice(_page, "Emerald");
    QCOMPARE(settings(), QByteArray("theme = cyan"));
    const QList<SnackBarMessage> shown = SnackBar::records(_window.get());
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].text.startsWith("Error: "));
}

void TestMainPage::updaterStartsOnceAfterTheRecheck() {
    FakeUpdater updater;
    auto* page = new RecordingMainPage(&updater);
    QVERIFY(updater.calls.isEmpty()); // nothing before the page shows
    _navigator->push(page);
    QTRY_COMPARE(updater.calls, QStringList{"recheck"});
    updater.pendingRecheck();
    QCOMPARE(updater.calls, (QStringList{"recheck", "download"}));
    // Shown again after a page above it has gone: no second run.
    _navigator->push(new Page);
    _navigator->pop();
    QTRY_COMPARE(_navigator->top(), page);
    QTest::qWait(0);
    QCOMPARE(updater.calls, (QStringList{"recheck", "download"}));
}

void TestMainPage::offersReachThePageOnlyWhileItExists() {
    FakeUpdater updater;
    auto* page = new RecordingMainPage(&updater);
    Q_EMIT updater.completion("tolvanex.exe", "2.1");
    Q_EMIT updater.installOffered("tolvanex.exe", "2.0");
    QCOMPARE(page->offers, (QStringList{"tolvanex.exe 2.1", "tolvanex.exe 2.0"}));
    delete page;
    Q_EMIT updater.completion("tolvanex.exe", "2.2"); // must not reach the deleted page
}

void TestMainPage::nullUpdaterIsFine() {
    QVERIFY(!_page->updater());
    QTest::qWait(0);
    QVERIFY(_page->isVisible());
}

QTEST_MAIN(TestMainPage)
#include "tst_mainpage.moc"
