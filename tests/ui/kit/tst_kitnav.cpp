/*
 * Tests page navigation and what is laid over pages: dialogs, sheets, snack bars and the loading
 * barrier, with the blur behind frosted dialogs. A test usually makes a window, pushes pages on
 * its root navigator, sends real key or mouse events and then checks the stack, the focus, the
 * geometry and how often a callback ran. ProbePage records what the navigator asks of a page, and
 * its guard can answer at once or later. Animation is a switch for the whole program: tests that
 * check straight after a call need it off, and those that turn it on turn it off again.
 */
#include "ui/kit/appbar.h"
#include "ui/kit/blur.h"
#include "ui/kit/circularprogressindicator.h"
#include "ui/kit/darkpanel.h"
#include "ui/kit/dialogowner.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/icons.h"
#include "ui/kit/loadingbarrier.h"
#include "ui/kit/motion.h"
#include "ui/kit/navigator.h"
#include "ui/kit/page.h"
#include "ui/kit/sidesheet.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/speeddial.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"
#include "uitesthelpers.h"

#include <QApplication>
#include <QBackingStore>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

using namespace tolvanex;

namespace {

// A page that counts how often it became the top page and can hold a pop guard.
class ProbePage : public Page {
public:
    // The name serves as object name and title, so a test can tell pages apart by either. The
    // field and the button go into the body a new page already has; they give tests something to
    // focus, type into and click.
    explicit ProbePage(const QString& name) {
        setObjectName(name);
        setTitle(name);
        auto* lay = new QVBoxLayout(body());
        field = new QLineEdit(body());
        field->setObjectName(name + "Field");
        lay->addWidget(field);
        button = new QPushButton("Press", body());
        lay->addWidget(button);
    }
    void pageShown() override { ++shownCount; }
    // Counts before handing on to the base class, so that a page drawn into a snapshot counts as
    // painted too. animatedTransitionsKeepTheStackExact() uses this to find the turn in which a
    // new page is first drawn.
    void paintEvent(QPaintEvent* event) override {
        ++paintCount;
        Page::paintEvent(event);
    }
    int paintCount = 0;
    // The navigator calls this before a pop and leaves the page only on decide(true). Allow and
    // Refuse answer inside the call. Ask stores the callback, which must outlive the call, so that
    // a test can answer later as a confirmation dialog would.
    void requestLeave(std::function<void(bool)> decide) override {
        ++guardAsked;
        if (guard == Guard::Allow)
            decide(true);
        else if (guard == Guard::Refuse)
            decide(false);
        else
            pending = std::move(decide);
    }

    enum class Guard { Allow, Refuse, Ask } guard = Guard::Allow;
    // Holds one unanswered request. Tests move it out before calling it; another request under Ask
    // would overwrite it.
    std::function<void(bool)> pending;
    QLineEdit* field = nullptr;
    QPushButton* button = nullptr;
    int shownCount = 0;
    int guardAsked = 0;
};

// A widget that paints itself in one colour, whatever the style sheet says.
class SolidWidget : public QWidget {
public:
    SolidWidget(QColor colour, QWidget* parent)
        : QWidget(parent)
        , _colour(colour) {}

protected:
    // Does not call the base class, so one colour fills the whole widget and a single pixel tells
    // which widget was on top. The flag is set after painting and lets a test wait until the
    // widget has really been drawn.
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), _colour);
        painted = true;
    }

public:
    bool painted = false;

private:
    QColor _colour;
};

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name, which runs once per row
// and fetches its columns with QFETCH. Each test makes its own window, so stacks, dialogs and
// snack bars do not carry over between tests. The application's style sheet and the motion switch
// are shared by all of them, so a test that changes one has to put it back.
class TestKitNav : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pushPopKeepsLowerPagesAndDeliversResult();
    void popGuardDecides();
    void replaceAndPopToFirstSkipGuards();
    void namedRoutesAndNestedGenerator();
    void pagesBuiltByTheirNavigatorAreMadeThere();
    void bodyShowsWithItsPage_data();
    void bodyShowsWithItsPage();
    void ofAndRootFindTheRightNavigator();
    void backInputPopsInnermost_data();
    void backInputPopsInnermost();
    void backArrowShowsOnlyAbovetheFirstPage();
    void appBarTitleShrinksBeforeItIsCut();
    void animatedTransitionsKeepTheStackExact();
    void transitionStartsFromThePageAsShown_data();
    void transitionStartsFromThePageAsShown();

    void alertDialogChoices_data();
    void alertDialogChoices();
    void alertDialogBlocksWhatLiesBelow();
    void enterPressesTheDefaultButton_data();
    void enterPressesTheDefaultButton();
    void alertDialogFitsItsTextAndTheWindow();
    void frostedDialogOutsideTap_data();
    void frostedDialogOutsideTap();
    void frostedDialogFitsTheWindow();
    void blurSpreadsLikeAGaussian();
    void bottomSheetDismissal_data();
    void bottomSheetDismissal();
    void sideSheetDismissal_data();
    void sideSheetDismissal();
    void sheetsSlideInAndOut_data();
    void sheetsSlideInAndOut();
    void dialogsCloseQuietlyWithTheirPage();

    void snackBarQueue();
    void snackBarPerWindowAndBelowDialogs();
    void snackBarClearsTheSpeedDial();

    void loadingBarrierBlocksBodyOnly();
};

// Follows one page from push to deletion. The page below stays alive but hidden, which is why its
// typed text is still there afterwards.
void TestKitNav::pushPopKeepsLowerPagesAndDeliversResult() {
    TestWindow w = makeTestWindow();
    auto* first = new ProbePage("first");
    w.nav->push(first);
    QCOMPARE(first->shownCount, 1);
    first->field->setText("typed before leaving");

    // The spies start after the first push, so the counts below belong to the second page alone.
    QSignalSpy pushed(w.nav, &Navigator::pushed), popped(w.nav, &Navigator::popped),
        topChanged(w.nav, &Navigator::topChanged);
    auto* second = new ProbePage("second");
    QVariant result;
    int calls = 0;
    // Starts as true so that a callback that never runs cannot pass for one that ran while the
    // page was still there.
    bool deletedWhenCalled = true;
    QPointer<Page> secondPtr(second);
    w.nav->push(second, [&](const QVariant& r) {
        ++calls;
        result = r;
        deletedWhenCalled = secondPtr.isNull();
    });
    QCOMPARE(w.nav->depth(), 2);
    QCOMPARE(w.nav->top(), second);
    QVERIFY(second->isVisible());
    QVERIFY(!first->isVisible());
    QCOMPARE(pushed.count(), 1);
    QCOMPARE(topChanged.count(), 1);

    w.nav->pop(QVariant("https://example.org/"));
    QCOMPARE(calls, 1);
    QCOMPARE(result.toString(), QString("https://example.org/"));
    // The callback runs while the popped page still exists, so it may read from it. Deletion
    // follows only once the event loop turns, hence the waiting check further down.
    QVERIFY(!deletedWhenCalled);
    QCOMPARE(popped.count(), 1);
    QCOMPARE(w.nav->top(), first);
    QCOMPARE(first->shownCount, 2);
    QCOMPARE(first->field->text(), QString("typed before leaving"));
    QTRY_VERIFY(secondPtr.isNull());

    // The last page never goes.
    w.nav->pop();
    QCOMPARE(w.nav->depth(), 1);
    QVERIFY(!w.nav->canPop());
    // With one page left, pop() gives up before it asks the guard.
    QCOMPARE(first->guardAsked, 0);
}

// Takes one page through the answers a guard can give: refused at once, refused later and allowed
// later. Only the last ends the page and delivers its result.
void TestKitNav::popGuardDecides() {
    TestWindow w = makeTestWindow();
    w.nav->push(new ProbePage("home"));
    auto* guarded = new ProbePage("guarded");
    int results = 0;
    w.nav->push(guarded, [&](const QVariant&) { ++results; });

    guarded->guard = ProbePage::Guard::Refuse;
    w.nav->pop();
    QCOMPARE(w.nav->top(), guarded);

    // An asynchronous guard (a confirmation dialog): further pops wait for its answer.
    guarded->guard = ProbePage::Guard::Ask;
    w.nav->pop();
    w.nav->pop();
    // One question came from the refused pop and one from the first pop under Ask. The second pop
    // found that question still open and did not ask again.
    QCOMPARE(guarded->guardAsked, 2);
    QCOMPARE(w.nav->top(), guarded);
    auto decide = std::move(guarded->pending);
    decide(false);
    QCOMPARE(w.nav->top(), guarded);

    // The refusal closed the earlier request, so this pop asks anew and fills pending again.
    w.nav->pop();
    decide = std::move(guarded->pending);
    decide(true);
    QCOMPARE(w.nav->depth(), 1);
    QCOMPARE(results, 1);
    decide(true); // a second answer changes nothing
    QCOMPARE(w.nav->depth(), 1);
}

// The pages above home all refuse to leave, and still both calls remove them. Code that must not
// lose a page's unsaved state therefore cannot count on the guard with these two calls.
void TestKitNav::replaceAndPopToFirstSkipGuards() {
    TestWindow w = makeTestWindow();
    auto* home = new ProbePage("home");
    w.nav->push(home);
    QStringList log;
    auto* a = new ProbePage("a");
    a->guard = ProbePage::Guard::Refuse;
    // A dash in the log stands for an invalid QVariant. It keeps "closed without a result" apart
    // from a result that is an empty string.
    w.nav->push(a, [&](const QVariant& r) { log << "a:" + r.toString() + (r.isValid() ? "" : "-"); });
    auto* b = new ProbePage("b");
    b->guard = ProbePage::Guard::Refuse;
    QPointer<Page> bPtr(b);
    w.nav->push(b, [&](const QVariant& r) { log << "b:" + (r.isValid() ? r.toString() : "-"); });

    auto* manager = new ProbePage("manager");
    manager->guard = ProbePage::Guard::Refuse;
    w.nav->pushReplacement(
        manager, [&](const QVariant& r) { log << "manager:" + (r.isValid() ? r.toString() : "-"); });
    // The stack is home, a, manager: the new page took the place of b and page a was not touched.
    // The callback of b has already run by now, with no result.
    QCOMPARE(w.nav->depth(), 3);
    QCOMPARE(w.nav->top(), manager);
    QCOMPARE(log, QStringList{"b:-"});
    QCOMPARE(b->guardAsked, 0);
    QTRY_VERIFY(bPtr.isNull());

    w.nav->popToFirst();
    QCOMPARE(w.nav->depth(), 1);
    QCOMPARE(w.nav->top(), home);
    // Pages go from the top down, so manager answers before a, each with no result.
    QCOMPARE(log, (QStringList{"b:-", "manager:-", "a:-"}));
    QCOMPARE(a->guardAsked + manager->guardAsked, 0);
    // Once for its push and once now. Replacing b did not count, as home was not on top then.
    QCOMPARE(home->shownCount, 2);

    // Replacing the only page leaves a stack of one.
    auto* other = new ProbePage("other");
    w.nav->pushReplacement(other);
    QCOMPARE(w.nav->depth(), 1);
    QCOMPARE(w.nav->top(), other);
}

// First the root's table of names, then a nested navigator that builds its own page for the same
// names. The nested one consults the root's table before its generator, so the root decides which
// names exist.
void TestKitNav::namedRoutesAndNestedGenerator() {
    TestWindow w = makeTestWindow();
    w.nav->push(new ProbePage("home"));
    int built = 0;
    w.nav->setRoutes({{"/prescriptions",
                       [&] {
                           ++built;
                           return new ProbePage("prescriptions");
                       }},
                      {"/lab", [&] {
                           ++built;
                           return new ProbePage("lab");
                       }}});
    // The names come back in the order they were registered, not sorted.
    QCOMPARE(w.nav->routeNames(), (QStringList{"/prescriptions", "/lab"}));
    QVERIFY(w.nav->hasRoute("/lab"));
    QVERIFY(!w.nav->hasRoute("/Lab"));

    QVERIFY(!w.nav->pushNamed("/nowhere"));
    QCOMPARE(w.nav->depth(), 1);
    // An unknown name fails before anything is built, so there is no page left over to delete.
    QCOMPARE(built, 0);
    QVERIFY(w.nav->pushNamed("/lab"));
    QCOMPARE(w.nav->top()->objectName(), QString("lab"));
    QCOMPARE(built, 1);

    // A workspace tab: its navigator answers every name the window's routes know with its hosted page,
    // and refuses the others as the root does (the empty name of a tile without a route too).
    auto* tab = new ProbePage("tab");
    auto* nested = new Navigator(tab->body());
    (new QVBoxLayout(tab->body()))->addWidget(nested);
    QStringList asked;
    nested->setRouteGenerator([&](const QString& name) {
        asked << name;
        return new ProbePage("hosted");
    });
    // Until this push the tab has no navigator above it whose routes the nested one could ask for.
    w.nav->push(tab);
    for (const QString& name : {QString("/lab"), QString("/anything"), QString(), QString("/prescriptions")})
        QCOMPARE(nested->pushNamed(name), w.nav->hasRoute(name));
    // The unknown name and the empty one were turned down before the generator was called, so it
    // sees only names the root knows.
    QCOMPARE(asked, (QStringList{"/lab", "/prescriptions"}));
    QCOMPARE(nested->depth(), 2);
    QVERIFY(nested->hasRoute("/lab"));
    QVERIFY(!nested->hasRoute("/whatever"));
    // Home, the lab page and the tab. What the nested navigator pushed landed in its own stack,
    // which holds two pages.
    QCOMPARE(w.nav->depth(), 3);

    // A generator may decline by returning null. pushNamed() then reports failure and leaves the
    // stack as it was, even for a name the root knows.
    nested->setRouteGenerator([](const QString&) -> Page* { return nullptr; });
    QVERIFY(!nested->pushNamed("/lab"));
    QCOMPARE(nested->depth(), 2);
}

namespace {

// A page that notes where it was made and counts the style changes its widgets receive; it builds a
// second page inside, as a page that embeds one does.
class BuiltPage : public Page {
public:
    // The order matters. The parent is read before anything else can change it, and the inner page
    // is made while the outer one is still under construction, the moment at which a navigator
    // could wrongly adopt it too.
    BuiltPage() {
        madeIn = parentWidget();
        inner = new ProbePage("inner");
        innerMadeIn = inner->parentWidget();
        auto* body = new QWidget;
        setBody(body);
        auto* lay = new QVBoxLayout(body);
        title = new QLabel("Title", body);
        setVariant(title, Variant::amberTitle);
        lay->addWidget(title);
        auto* button = new QPushButton("Go", body);
        setVariant(button, Variant::text);
        lay->addWidget(button);
        lay->addWidget(inner);
        // Installed last, when the widgets are in place and their variants set, so only style
        // changes after construction are counted. The search is recursive and takes in the inner
        // page's widgets as well.
        for (QWidget* w : findChildren<QWidget*>())
            w->installEventFilter(&styleChanges);
    }
    // Adds one for each style change and returns false, so the event still reaches its widget and
    // the page behaves as it would without the filter.
    struct Counter : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            count += e->type() == QEvent::StyleChange;
            return false;
        }
    } styleChanges;
    QWidget* madeIn = nullptr;
    QWidget* innerMadeIn = nullptr;
    ProbePage* inner = nullptr;
    QLabel* title = nullptr;
};

} // namespace

// A page the navigator builds is made inside it (only the first page of the build), so the push restyles
// none of its widgets; it looks as the same page built apart and pushed, and nothing else is made there.
void TestKitNav::pagesBuiltByTheirNavigatorAreMadeThere() {
    // The program's style sheet, which is what a move restyles.
    qApp->setStyleSheet(Theme::current().styleSheet());
    // The style sheet belongs to the whole application. The guard clears it even when a check
    // fails and returns early, so later tests run without it.
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    TestWindow w = makeTestWindow();
    w.nav->push(new ProbePage("home"));
    BuiltPage* built = nullptr;
    w.nav->setRoutes({{"/built",
                       [&] {
                           return built = new BuiltPage;
                       }},
                      {"/none", []() -> Page* {
                           return nullptr;
                       }}});
    QVERIFY(w.nav->pushNamed("/built"));
    // The page had the navigator as parent from its constructor on. Pushing it then moves nothing
    // between parents, so the style sheet is not applied again and the count stays at 0.
    QCOMPARE(built->madeIn, w.nav);
    QCOMPARE(built->innerMadeIn, nullptr);
    QCOMPARE(built->styleChanges.count, 0);
    // The picture is taken once the window is on screen, to have a settled page to compare with.
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    const QImage here = built->grab().toImage();

    auto* apart = new BuiltPage;
    // The same class made outside a route starts without a parent. The push then has to move it
    // into the navigator, and that move causes the style changes counted next.
    QCOMPARE(apart->madeIn, nullptr);
    w.nav->push(apart);
    QVERIFY(apart->styleChanges.count > 0);
    QCOMPARE(apart->grab().toImage(), here);

    // A variant changed once shown still applies.
    const QColor amber = apart->title->palette().color(QPalette::WindowText);
    // Saving the restyle on push must not cost later ones: a variant set on a visible label has to
    // change its colour without another push.
    setVariant(apart->title, Variant::onDark);
    QVERIFY(apart->title->palette().color(QPalette::WindowText) != amber);

    // The navigator is a home only while it builds.
    QVERIFY(!w.nav->pushNamed("/none"));
    // No navigator adopts this page, so the test owns it. It also shows that the failed build did
    // not leave the navigator waiting to adopt the next page made.
    std::unique_ptr<Page> later(new ProbePage("later"));
    QCOMPARE(later->parentWidget(), nullptr);
    QCOMPARE(w.nav->depth(), 3);
}

// A body set on a page not yet shown comes up with the page (not polished before it is in place); on a
// page already shown it shows at once.
void TestKitNav::bodyShowsWithItsPage_data() {
    QTest::addColumn<bool>("pageShown");
    QTest::newRow("page not yet shown") << false;
    QTest::newRow("page shown") << true;
}

// Both rows end with a visible body; they differ in when it becomes visible. pageShown doubles as
// the expected value, because a body given to a page already on screen is shown and polished
// inside setBody().
void TestKitNav::bodyShowsWithItsPage() {
    QFETCH(bool, pageShown);
    TestWindow w = makeTestWindow();
    auto* page = new ProbePage("page");
    if (pageShown)
        w.nav->push(page);
    auto* body = new QWidget;
    auto* field = new QLineEdit(body);
    page->setBody(body);
    QCOMPARE(page->body(), body);
    // Qt sets this attribute once a widget has been polished. Polishing before the body is in its
    // final place would mean styling it a second time after the move.
    QCOMPARE(field->testAttribute(Qt::WA_WState_Polished), pageShown);
    QCOMPARE(body->isVisible(), pageShown);
    if (!pageShown)
        w.nav->push(page);
    QVERIFY(body->isVisible());
    QVERIFY(field->isVisible());
}

// of() gives the nearest navigator around a widget and counts a navigator as its own; root() gives
// the outermost one.
void TestKitNav::ofAndRootFindTheRightNavigator() {
    TestWindow w = makeTestWindow();
    auto* home = new ProbePage("home");
    auto* nested = new Navigator(home->body());
    (new QVBoxLayout(home->body()))->addWidget(nested);
    w.nav->push(home);
    auto* inner = new ProbePage("inner");
    nested->push(inner);

    QCOMPARE(Navigator::of(inner->field), nested);
    QCOMPARE(Navigator::of(home), w.nav);
    QCOMPARE(Navigator::of(nested), nested);
    QCOMPARE(Navigator::root(inner->field), w.nav);
    QCOMPARE(Navigator::root(nested), w.nav);

    // Dialog content lies outside every navigator: it gets the window's root one.
    auto* content = new QLabel("content");
    auto* dialog = AlertDialog::showAlert(inner, "Title", content, {"OK"});
    // The alert was opened from a page of the nested navigator, yet its content hangs under the
    // window. Code inside a dialog that pushes through of() therefore reaches the root's stack,
    // not the tab's.
    QCOMPARE(Navigator::of(content), w.nav);
    QCOMPARE(Navigator::root(content), w.nav);
    dialog->done(0);

    // A widget in a window without a navigator gives null, so callers have to be ready for it.
    QWidget lonely;
    QCOMPARE(Navigator::of(&lonely), nullptr);
}

void TestKitNav::backInputPopsInnermost_data() {
    QTest::addColumn<QString>("input");
    QTest::newRow("Esc") << "esc";
    QTest::newRow("Alt+Left") << "altleft";
    QTest::newRow("mouse back button") << "mouse";
}

// Three pops are asked for with two navigators, one inside the other. The first is taken by the
// inner one, the second by the outer one and the third by neither.
void TestKitNav::backInputPopsInnermost() {
    QFETCH(QString, input);
    TestWindow w = makeTestWindow();
    w.nav->push(new ProbePage("home"));
    auto* tab = new ProbePage("tab");
    auto* nested = new Navigator(tab->body());
    (new QVBoxLayout(tab->body()))->addWidget(nested);
    w.nav->push(tab);
    auto* hosted = new ProbePage("hosted");
    nested->push(hosted);
    nested->push(new ProbePage("followUp"));

    // Sends the input to the body of the page in front, so it has to travel up through the parents
    // to reach a navigator, as a user's would.
    auto back = [&](QWidget* target) {
        if (input == "esc")
            QTest::keyClick(target, Qt::Key_Escape);
        else if (input == "altleft")
            QTest::keyClick(target, Qt::Key_Left, Qt::AltModifier);
        else
            QTest::mouseClick(target, Qt::BackButton, {}, QPoint(5, 5));
    };
    // The innermost navigator goes back first...
    back(nested->top()->body());
    QCOMPARE(nested->depth(), 1);
    QCOMPARE(w.nav->depth(), 2);
    // ...and passes the request outwards once it has nothing to pop.
    back(hosted->body());
    QCOMPARE(nested->depth(), 1);
    // Hosted was the last page of the nested navigator, so the root popped the whole tab, nested
    // navigator included.
    QCOMPARE(w.nav->depth(), 1);
    back(w.nav->top()->body());
    QCOMPARE(w.nav->depth(), 1);
}

void TestKitNav::appBarTitleShrinksBeforeItIsCut() {
    // A crowded bar at 500 px, as the interaction checker's with its match buttons: back arrow, icons and
    // a text button.
    TestWindow w = makeTestWindow();
    w.nav->push(new ProbePage("home"));
    auto* page = new ProbePage("Interactions Checker");
    w.nav->push(page);
    auto* title = page->appBar()->findChild<QLabel*>("appBarTitle");
    // Measures the text in the font the label has now, so it holds after shrinking as well. False
    // means that part of the title is cut off.
    const auto whole = [title] {
        return title->fontMetrics().horizontalAdvance(title->text()) <= title->width();
    };
    QVERIFY(whole());
    QCOMPARE(title->font().pixelSize(), 20); // room enough: the full size
    for (const char* icon : {"warning", "auto_fix_high"})
        page->addActionButton(Icons::material(icon), icon, [] {});
    auto* show = new QPushButton("Show Drugs", page->appBar());
    show->setProperty("variant", "raised");
    page->addAppBarButton(show);
    page->addActionButton(Icons::material("info"), "Data Source", [] {});
    page->addHelpButton("Help", [] {});
    // The title is fitted when the bar is laid out again, which happens after the buttons are
    // added, so the check waits for the event loop.
    QTRY_VERIFY(title->font().pixelSize() < 20);
    QVERIFY2(whole(), qPrintable(QString::number(title->width())));
    // Wider again, it grows back.
    w.window->resize(900, 780);
    QTRY_COMPARE(title->font().pixelSize(), 20);
    QVERIFY(whole());
}

// Only a page with another below it shows the arrow, and clicking it pops that page.
void TestKitNav::backArrowShowsOnlyAbovetheFirstPage() {
    TestWindow w = makeTestWindow();
    auto* home = new ProbePage("home");
    w.nav->push(home);
    // A first page may lack the arrow or merely hide it; both are accepted, as the user sees no
    // difference. The same holds for the page with its own leading button below.
    QVERIFY(!home->findChild<QAbstractButton*>("backButton") ||
            !home->findChild<QAbstractButton*>("backButton")->isVisible());
    auto* next = new ProbePage("next");
    w.nav->push(next);
    auto* arrow = next->findChild<QAbstractButton*>("backButton");
    QVERIFY(arrow && arrow->isVisible());
    QTest::mouseClick(arrow, Qt::LeftButton);
    QCOMPARE(w.nav->top(), home);

    // A page's own leading button replaces the arrow.
    auto* custom = new ProbePage("custom");
    auto* menu = new QToolButton;
    menu->setObjectName("menuButton");
    custom->setLeading(menu);
    w.nav->push(custom);
    QVERIFY(menu->isVisible());
    auto* hiddenArrow = custom->findChild<QAbstractButton*>("backButton");
    QVERIFY(!hiddenArrow || !hiddenArrow->isVisible());
}

// Depth, top page and results must not wait for an animation, or a caller that pops twice in a row
// would act on a stale stack.
void TestKitNav::animatedTransitionsKeepTheStackExact() {
    // With animations on, the stack changes at once and only snapshots move; results still arrive.
    motion::setEnabled(true);
    TestWindow w = makeTestWindow();
    auto* home = new ProbePage("home");
    w.nav->push(home);
    int results = 0;
    w.nav->push(new ProbePage("next"), [&](const QVariant&) { ++results; });
    QCOMPARE(w.nav->top()->objectName(), QString("next"));
    w.nav->pop();
    QCOMPARE(w.nav->top(), home);
    QCOMPARE(results, 1);
    QVERIFY(home->isVisible());
    // A page pushed is first painted (its snapshot for the transition) a turn after the one that
    // built it, never in the same turn; a timer already due then (the window's next frame, the
    // transition's first, which shows the page left) comes before it.
    auto* later = new ProbePage("later");
    // The -1 means the timer has not fired. The 0 expected below then proves that it fired and
    // that the page was unpainted at that moment.
    int paintsAtDueTimer = -1;
    QTimer due;
    due.setSingleShot(true);
    connect(&due, &QTimer::timeout, [&] { paintsAtDueTimer = later->paintCount; });
    // Started before the push, so it is already due when the push queues the page's first
    // painting.
    due.start(0);
    w.nav->push(later);
    QCOMPARE(later->paintCount, 0);
    QTRY_VERIFY(later->paintCount > 0);
    QCOMPARE(paintsAtDueTimer, 0);
    w.nav->pop();
    QCOMPARE(w.nav->top(), home);
    auto* sheet = new BottomSheet(w.nav);
    sheet->setContent(new QLabel("sheet"));
    bool closed = false;
    sheet->setResultCallback([&](const QVariant&) { closed = true; });
    sheet->open();
    // Dismissed in the same turn it was opened, while still on its way in. The callback must still
    // come, or a caller waiting for the sheet would hang.
    sheet->dismiss();
    QTRY_VERIFY(closed);
    motion::setEnabled(false);
    // Transitions clean up after themselves.
    QTRY_COMPARE(w.nav->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

// The cover is a widget of the window, not of the page, so it can lie over the page without
// belonging to it.
void TestKitNav::transitionStartsFromThePageAsShown_data() {
    QTest::addColumn<QString>("cover"); // a widget of the window over the page left: none, gone, shown
    QTest::newRow("nothing over the page") << "none";
    QTest::newRow("a cover hidden in the turn of the push") << "gone";
    QTest::newRow("a cover still over the page") << "shown";
}

// The page left is solid green and the cover solid red, so a wrong source for the transition's
// picture shows at once in a single pixel.
void TestKitNav::transitionStartsFromThePageAsShown() {
    // The first frame of a transition shows the page left whole, as it was on screen: what lay over it
    // and went in the same turn is not in it, nor is what still lies over it (that stays above).
    QFETCH(QString, cover);
    motion::setEnabled(true);
    const auto motionOff = qScopeGuard([] { motion::setEnabled(false); });
    TestWindow w = makeTestWindow(QSize(300, 400));
    auto* home = new Page;
    // Without the app bar, and with the margins at 0 below, green reaches the page's corners,
    // where two of the three sampled points lie.
    home->setAppBarVisible(false);
    auto* lay = new QVBoxLayout(home->body());
    lay->setContentsMargins(0, 0, 0, 0);
    auto* ground = new SolidWidget(Qt::green, home->body());
    lay->addWidget(ground);
    w.nav->push(home);
    // A child of the window made after the navigator stacks above it, so it hides the page without
    // being part of what the navigator draws.
    auto* over = new SolidWidget(Qt::red, w.window.get());
    over->setGeometry(0, 0, 300, 400);
    over->setVisible(cover != "none");
    // Every widget painted and on screen.
    QTRY_VERIFY(ground->painted && (over->painted || cover == "none"));
    if (cover == "gone")
        over->hide();
    w.nav->push(new Page);
    const QImage first = w.nav->grab().toImage(); // the transition covers the navigator, at its start
    for (const QPoint at : {QPoint(150, 200), QPoint(5, 5), QPoint(295, 395)})
        QCOMPARE(first.pixelColor(at * first.devicePixelRatio()), QColor(Qt::green));
    // The window's first frame after the push, as the backing store holds it: the same page left.
    if (cover == "shown")
        return;
    // Delivers only the window's pending repaint. The full event loop would also run timers and
    // could move the transition past its first frame.
    QCoreApplication::sendPostedEvents(w.window.get(), QEvent::UpdateRequest);
    QPaintDevice* device = w.window->backingStore()->paintDevice();
    // The cast below is valid only when the backing store paints into a QImage, so the device type
    // is checked first.
    QCOMPARE(device->devType(), int(QInternal::Image));
    const auto* store = static_cast<const QImage*>(device);
    for (const QPoint at : {QPoint(150, 200), QPoint(5, 5), QPoint(295, 395)}) {
        // The point is given in the navigator's coordinates, but the store covers the whole window
        // and counts device pixels. At a ratio of 2, window point (150, 200) is pixel (300, 400).
        const QPoint inWindow = w.nav->mapTo(w.window.get(), at);
        QCOMPARE(store->pixelColor(inWindow * store->devicePixelRatio()), QColor(Qt::green));
    }
}

void TestKitNav::alertDialogChoices_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("dismissible");
    QTest::addColumn<int>("expected"); // -2: still open
    QTest::newRow("first action") << "Cancel" << true << 0;
    QTest::newRow("second action") << "Delete" << true << 1;
    QTest::newRow("Esc") << "esc" << true << -1;
    QTest::newRow("tap outside") << "outside" << true << -1;
    QTest::newRow("tap on the panel") << "panel" << true << -2;
    QTest::newRow("Esc, not dismissible") << "esc" << false << -2;
    QTest::newRow("outside, not dismissible") << "outside" << false << -2;
    QTest::newRow("action, not dismissible") << "Delete" << false << 1;
}

// The callback gets the index of the pressed action, or -1 when the dialog is dismissed without a
// choice. It must come exactly once for each closing and not at all while the dialog stays open.
void TestKitNav::alertDialogChoices() {
    QFETCH(QString, how);
    QFETCH(bool, dismissible);
    QFETCH(int, expected);
    TestWindow w = makeTestWindow();
    auto* page = new ProbePage("home");
    w.nav->push(page);
    // Starts at -2, the value the rows use for "still open", so a callback that did not run
    // matches those rows.
    int choice = -2, calls = 0;
    AlertDialog* dialog =
        AlertDialog::showAlert(page, "Delete File?", "Are you sure?", {"Cancel", "Delete"}, [&](int i) {
            choice = i;
            ++calls;
        });
    dialog->setBarrierDismissible(dismissible);
    QCOMPARE(ModalOverlay::openDialogs(page), QList<ModalOverlay*>{dialog});
    QCOMPARE(dialog->objectName(), QString("alertDialog"));
    auto* cancel = dialog->findChild<QPushButton*>("buttonCancel");
    auto* del = dialog->findChild<QPushButton*>("buttonDelete");
    QVERIFY(cancel && del);
    // Actions stand in the order of the list, so index 0 is the leftmost button, and the row ends
    // within 24 px of the panel's right edge.
    QVERIFY(cancel->mapTo(dialog, QPoint()).x() < del->mapTo(dialog, QPoint()).x());
    QVERIFY(del->geometry().right() > dialog->panel()->width() - 24); // right-aligned

    if (how == "esc")
        QTest::keyClick(dialog, Qt::Key_Escape);
    else if (how == "outside")
        QTest::mouseClick(dialog, Qt::LeftButton, {}, outsideOf(dialog));
    else if (how == "panel")
        QTest::mouseClick(dialog->panel(), Qt::LeftButton, {}, QPoint(3, 3));
    else
        QTest::mouseClick(dialog->findChild<QPushButton*>(AlertDialog::buttonObjectName(how)),
                          Qt::LeftButton);

    QCOMPARE(choice, expected);
    QCOMPARE(calls, expected == -2 ? 0 : 1);
    QCOMPARE(ModalOverlay::openDialogs(page).isEmpty(), expected != -2);
    // Rows that leave the dialog open close it here, after the checks, so this answer cannot
    // disturb them.
    if (expected == -2)
        dialog->done(0);
}

// Each row names a dialog, where the focus is when Enter is pressed, and the action expected. The
// default is the last action unless the caller chose another or marked it destructive; a button
// reached with Tab goes before the default.
void TestKitNav::enterPressesTheDefaultButton_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("expected"); // the action pressed; -2 when the dialog stays open
    QTest::newRow("alert: the last action confirms") << "alert"
                                                     << "dialog" << 1;
    QTest::newRow("alert with a field: Enter in it saves what it holds") << "field"
                                                                         << "field" << 1;
    QTest::newRow("alert whose first action confirms") << "yesNo"
                                                       << "dialog" << 0;
    QTest::newRow("a button Tab reached is pressed instead") << "alert"
                                                             << "tabToFirst" << 0;
    QTest::newRow("a destructive action: Enter keeps the data (Cancel)") << "destroys"
                                                                         << "dialog" << 0;
    QTest::newRow("a destructive first action: Enter presses No") << "destroysYesNo"
                                                                  << "dialog" << 1;
    QTest::newRow("a destructive action Tab reached is pressed") << "destroys"
                                                                 << "tabToLast" << 1;
    QTest::newRow("alert without actions stays open") << "noActions"
                                                      << "dialog" << -2;
    QTest::newRow("dark question: its main action") << "question"
                                                    << "dialog" << 1;
    QTest::newRow("frosted dialog: its own default button") << "frosted"
                                                            << "field" << 1;
    QTest::newRow("a disabled default does nothing") << "frostedDisabled"
                                                     << "field" << -2;
}

// Builds the dialog the row names, puts the focus where it says and presses Enter on whichever
// widget holds it. The kinds of dialog report through the same callback, so the checks at the end
// are shared.
void TestKitNav::enterPressesTheDefaultButton() {
    QFETCH(QString, dialog);
    QFETCH(QString, focus);
    QFETCH(int, expected);
    TestWindow w = makeTestWindow();
    auto* page = new ProbePage("home");
    w.nav->push(page);
    QSignalSpy pagePressed(page->button, &QPushButton::clicked);
    // The focus starts on the page's button. A dialog that failed to take it over would let Enter
    // land behind it, which the spy would show.
    page->button->setFocus();
    int choice = -2;
    QString saved;
    QLineEdit* field = nullptr;
    auto makeField = [&] {
        field = new QLineEdit("Guideline A");
        return field;
    };
    // Copies the field's text while the callback runs, which shows that the field still exists and
    // holds its text at that point. Dialogs without a field give an empty string.
    const auto answer = [&](int i) {
        choice = i;
        saved = field ? field->text() : QString();
    };
    ModalOverlay* open = nullptr;
    if (dialog == "alert" || dialog == "noActions") {
        open =
            AlertDialog::showAlert(page, "Open the page?", "It opens in another tab.",
                                   dialog == "alert" ? QStringList{"Cancel", "Open"} : QStringList{}, answer);
    } else if (dialog == "destroys") {
        auto* alert =
            AlertDialog::showAlert(page, "Delete File?", "Are you sure?", {"Cancel", "Delete"}, answer);
        // Marking the last action as destructive moves the default to Cancel and gives the button
        // the danger look. Enter then answers 0, while Tab to Delete and Enter still answers 1.
        alert->setDestructiveAction(1);
        QCOMPARE(alert->button(1)->property("variant").toString(), QString(Variant::danger));
        open = alert;
    } else if (dialog == "destroysYesNo") {
        auto* alert = AlertDialog::showAlert(page, "Confirmation", "Are you sure?", {"Yes", "No"}, answer);
        // Here the destructive action comes first, so the default is No, at index 1. The call
        // after it asks for index 0 and has to be ignored.
        alert->setDestructiveAction(0);
        alert->setDefaultAction(0); // a later call cannot make the destructive action the default
        open = alert;
    } else if (dialog == "field") {
        open = AlertDialog::showAlert(page, "Add Bookmark", makeField(), {"Cancel", "Save"}, answer);
    } else if (dialog == "yesNo") {
        auto* alert = AlertDialog::showAlert(page, "Confirmation", "Are you sure?", {"Yes", "No"}, answer);
        alert->setDefaultAction(0);
        open = alert;
    } else if (dialog == "question") {
        open =
            DarkPanel::ask(page, "exitQuestion", {"Exit?", "All pages close.", {"Cancel", "Exit"}}, answer);
    } else {
        auto* frosted = new FrostedDialog(page);
        auto* content = new QWidget;
        auto* lay = new QVBoxLayout(content);
        lay->addWidget(makeField());
        auto* ok = new QPushButton("OK", content);
        lay->addWidget(ok);
        // A frosted dialog has no list of actions: its content decides the result. Passing 1 lets
        // these rows use the same expected numbers as the alerts.
        connect(ok, &QPushButton::clicked, frosted, [frosted] { frosted->done(1); });
        frosted->setContent(content);
        frosted->setDefaultButton(ok);
        // Enter must respect a disabled default button: no click, no result, and the dialog stays
        // open.
        ok->setEnabled(dialog != "frostedDisabled");
        frosted->setResultCallback([&](const QVariant& r) { answer(r.isValid() ? r.toInt() : -1); });
        frosted->open();
        open = frosted;
    }
    if (focus == "field")
        field->setFocus();
    else if (focus == "tabToFirst")
        static_cast<AlertDialog*>(open)->button(0)->setFocus(Qt::TabFocusReason);
    else if (focus == "tabToLast")
        static_cast<AlertDialog*>(open)->button(1)->setFocus(Qt::TabFocusReason);
    // Sent to the focused widget and not to the dialog, so the test also depends on the focus
    // having moved into the dialog by itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    QCOMPARE(choice, expected);
    QCOMPARE(pagePressed.count(), 0); // nothing behind the dialog takes the key
    QCOMPARE(ModalOverlay::openDialogs(page).isEmpty(), expected != -2);
    if (dialog == "field")
        QCOMPARE(saved, QString("Guideline A"));
    // The keypad's Enter is a separate key code in Qt. Pressed on a dialog that should stay open,
    // it must be as harmless as Return.
    if (expected == -2) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter); // the keypad's Enter alike
        QCOMPARE(choice, -2);
        open->dismiss();
    }
}

// The page has another below it and a focused field, so a leaked click, key or back input would
// show as a press, as typed text or as a changed top page.
void TestKitNav::alertDialogBlocksWhatLiesBelow() {
    TestWindow w = makeTestWindow();
    auto* home = new ProbePage("home");
    w.nav->push(home);
    auto* page = new ProbePage("page");
    w.nav->push(page);
    QSignalSpy pressed(page->button, &QPushButton::clicked);
    page->field->setFocus();
    AlertDialog* dialog = AlertDialog::showAlert(page, "Exit Floating Mode?", "Leave?", {"No", "Yes"});
    dialog->setBarrierDismissible(false);

    const QPoint onButton = page->button->mapTo(w.window.get(), page->button->rect().center());
    // QTest delivers a click to the widget it is given, whatever lies above it. Looking up the
    // topmost widget at the button's place first makes the click land where a user's would, on the
    // dialog.
    QTest::mouseClick(w.window->childAt(onButton), Qt::LeftButton, {},
                      w.window->childAt(onButton)->mapFrom(w.window.get(), onButton));
    QCOMPARE(pressed.count(), 0);
    // Keys do not reach the page either: no typing into it, no going back.
    QVERIFY(!page->field->hasFocus());
    // The dialog can be dismissed by neither Esc nor the back button here, and it must not pass
    // them on either: the navigator would pop the page under an open question.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(w.nav->top(), page);
    QTest::mouseClick(dialog, Qt::BackButton, {}, outsideOf(dialog));
    QCOMPARE(w.nav->top(), page);

    dialog->done(1);
    QVERIFY(page->field->hasFocus()); // the focus comes back where it was
    QTest::mouseClick(page->button, Qt::LeftButton);
    QCOMPARE(pressed.count(), 1);
}

// One window of 500 x 400 with a short text and then a very long one. The panel grows with its
// text until the window limits it; from there on only the text scrolls and the buttons stay in
// view.
void TestKitNav::alertDialogFitsItsTextAndTheWindow() {
    TestWindow w = makeTestWindow(QSize(500, 400));
    w.nav->push(new ProbePage("home"));
    // A short text: the whole text shows, nothing scrolls.
    auto* shortOne = AlertDialog::showAlert(w.nav, "Confirmation", "Are you sure?", {"Yes", "No"});
    auto* scroll = shortOne->findChild<QScrollArea*>("dialogTextScroll");
    QVERIFY(scroll && scroll->isVisible());
    // A maximum of 0 means there is nothing to scroll. The range settles with the layout, so the
    // check waits for it.
    QTRY_COMPARE(scroll->verticalScrollBar()->maximum(), 0);
    QVERIFY(shortOne->panel()->width() >= 280);
    // The text stands 24 px from both sides of the panel.
    const auto keepsSideMargins = [](AlertDialog* dialog) {
        auto* text = dialog->findChild<QLabel*>("dialogText");
        const QRect shown(text->mapTo(dialog->panel(), text->contentsRect().topLeft()),
                          text->contentsRect().size());
        return shown.left() == 24 && dialog->panel()->width() - 1 - shown.right() >= 24;
    };
    QVERIFY(keepsSideMargins(shortOne));
    shortOne->done(0);

    // A long one in a small window: the panel stays inside the window and the text scrolls.
    const QString longText =
        QStringList(40, "Type part of a name to search; the list updates as you type.").join(' ');
    auto* longOne = AlertDialog::showAlert(w.nav, "Search Help", longText, {"Understood"});
    QVERIFY(longOne->rect().contains(longOne->panel()->geometry()));
    QVERIFY(longOne->panel()->width() <= 560);
    scroll = longOne->findChild<QScrollArea*>("dialogTextScroll");
    // Forty sentences do not fit 400 px of height, so the scroll range must open up while the
    // panel stays within the dialog's area.
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    QVERIFY(longOne->findChild<QPushButton*>("buttonUnderstood")->isVisible());
    // The scrolling text keeps the side margins too.
    QVERIFY(keepsSideMargins(longOne));
    longOne->done(0);
}

void TestKitNav::frostedDialogOutsideTap_data() {
    QTest::addColumn<bool>("dismissible");
    QTest::newRow("closes on a tap outside") << true;
    QTest::newRow("told to stay") << false;
}

// A tap on the panel never closes the dialog; a tap beside it does so only when allowed. The
// callback hears of the closing once, with an invalid value for a dismissal and the given value
// for done().
void TestKitNav::frostedDialogOutsideTap() {
    QFETCH(bool, dismissible);
    TestWindow w = makeTestWindow();
    w.nav->push(new ProbePage("home"));
    auto* dialog = new FrostedDialog(w.nav);
    auto* list = new QWidget;
    dialog->setContent(list);
    dialog->setContentSize(QSize(200, 600));
    dialog->setSurfaceColor(Qt::black);
    dialog->setBorder(QColor(255, 255, 255, 77));
    dialog->setBarrierDismissible(dismissible);
    QVariant result("unset");
    int calls = 0;
    dialog->setResultCallback([&](const QVariant& r) {
        result = r;
        ++calls;
    });
    dialog->open();
    QCOMPARE(w.window->findChildren<FrostedDialog*>("frostedDialog").size(), 1);
    QCOMPARE(dialog->panel()->size(), QSize(200, 600));

    QTest::mouseClick(dialog->panel(), Qt::LeftButton, {}, QPoint(100, 300));
    QCOMPARE(calls, 0);
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(calls, dismissible ? 1 : 0);
    if (dismissible) {
        QVERIFY(!result.isValid());
        return;
    }
    dialog->done(QString("Emerald"));
    QCOMPARE(calls, 1);
    QCOMPARE(result.toString(), QString("Emerald"));
    // The dialog has already answered, so a second done() changes neither the result nor the
    // count.
    dialog->done(QString("Sugilite")); // closed already
    QCOMPARE(calls, 1);
}

// The wanted size gives way to the window, which keeps 40 px free at each side and 24 px above and
// below. At 300 x 500 that leaves 220 x 452 instead of 400 x 600.
void TestKitNav::frostedDialogFitsTheWindow() {
    TestWindow w = makeTestWindow(QSize(300, 500));
    w.nav->push(new ProbePage("home"));
    auto* dialog = new FrostedDialog(w.nav);
    dialog->setContent(new QWidget);
    dialog->setContentSize(QSize(400, 600));
    dialog->open();
    QCOMPARE(dialog->panel()->size(), QSize(300 - 80, 500 - 48));
    QCOMPARE(dialog->panel()->geometry().center(), dialog->rect().center());
    // Now 520 x 752 is available, more than the 400 x 600 wanted, so the panel must return to its
    // full size. The wish is kept, not overwritten by the earlier limit.
    w.window->resize(600, 800);
    QTRY_COMPARE(dialog->panel()->size(), QSize(400, 600));
    dialog->dismiss();
}

void TestKitNav::blurSpreadsLikeAGaussian() {
    // A black/white step: after a blur of sigma s the level at distance s from the edge is about
    // Phi(1) = 0.84 of the step, and far from it the image is unchanged.
    const int sigma = 20;
    // Black up to column 199 and white from 200 on, with 200 columns on each side: ten times
    // sigma, so the ends of the image lie beyond the blur's reach.
    QImage step(400, 60, QImage::Format_ARGB32_Premultiplied);
    step.fill(Qt::black);
    for (int y = 0; y < step.height(); ++y)
        for (int x = 200; x < step.width(); ++x)
            step.setPixel(x, y, qRgb(255, 255, 255));
    const QImage out = gaussianBlur(step, sigma);
    QCOMPARE(out.size(), step.size());
    auto level = [&](int x) {
        return qRed(out.pixel(x, 30)) / 255.0;
    };
    // Column 220 is one sigma into the white and column 180 one sigma into the black, so their
    // levels mirror each other around one half. The tolerance of 0.07 leaves room for a blur that
    // only approximates a Gaussian.
    QVERIFY2(qAbs(level(200 + sigma) - 0.84) < 0.07, qPrintable(QString::number(level(200 + sigma))));
    QVERIFY2(qAbs(level(200 - sigma) - 0.16) < 0.07, qPrintable(QString::number(level(200 - sigma))));
    QVERIFY(qAbs(level(199) - 0.5) < 0.1);
    // Both columns lie 190 px from the step, which is 9.5 sigma, so hardly any of the other side's
    // colour may arrive there.
    QVERIFY(level(10) < 0.02 && level(390) > 0.98);
    // Edges are clamped, not faded to transparent.
    QCOMPARE(qAlpha(out.pixel(0, 0)), 255);
}

void TestKitNav::bottomSheetDismissal_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closes");
    QTest::newRow("tap outside") << "outside" << true;
    QTest::newRow("Esc") << "esc" << true;
    QTest::newRow("drag far down") << "dragFar" << true;
    QTest::newRow("drag a little") << "dragShort" << false;
}

// A tap outside, Esc or a drag past the limit closes the sheet and gives one callback. A drag that
// is too short gives none and leaves the sheet as it was.
void TestKitNav::bottomSheetDismissal() {
    QFETCH(QString, how);
    QFETCH(bool, closes);
    TestWindow w = makeTestWindow();
    w.nav->push(new ProbePage("home"));
    auto* sheet = new BottomSheet(w.nav);
    auto* content = new QLabel("Sheet content");
    content->setMinimumHeight(200);
    sheet->setContent(content);
    int calls = 0;
    sheet->setResultCallback([&](const QVariant&) { ++calls; });
    sheet->open();
    const QRect panel = sheet->panel()->geometry();
    // The content asks for 200 px and the sheet adds its handle, so the panel's top lies more than
    // 200 px above the bottom edge.
    QVERIFY(panel.top() < sheet->height() - 200);
    QVERIFY(panel.bottom() >= sheet->height() - 1);
    QVERIFY(sheet->findChild<QWidget*>("dragHandle"));

    QWidget* handle = sheet->findChild<QWidget*>("dragHandle");
    // Press on the handle, one move, then release. The move is built by hand because it has to
    // carry the left button as held. The far drag goes 20 px past half the panel's height: for a
    // panel 240 high that is 140 px, against 20 px for the short one.
    auto drag = [&](int dy) {
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(20, 10));
        QMouseEvent move(QEvent::MouseMove, QPointF(20, 10 + dy), handle->mapToGlobal(QPointF(20, 10 + dy)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(sheet->panel(), &move);
        QTest::mouseRelease(sheet->panel(), Qt::LeftButton, {},
                            handle->mapTo(sheet->panel(), QPoint(20, 10 + dy)));
    };
    if (how == "outside")
        QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(10, 10));
    else if (how == "esc")
        QTest::keyClick(sheet, Qt::Key_Escape);
    else
        drag(how == "dragFar" ? panel.height() / 2 + 20 : 20);
    QCOMPARE(calls, closes ? 1 : 0);
    if (!closes) {
        // A drag let go too early must put the panel back exactly where it stood, not leave it a
        // little lower.
        QCOMPARE(sheet->panel()->geometry(), panel);
        sheet->dismiss();
    }
}

void TestKitNav::sideSheetDismissal_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closes");
    QTest::newRow("tap outside") << "outside" << true;
    QTest::newRow("Esc") << "esc" << true;
    QTest::newRow("tap inside") << "inside" << false;
}

// The sheet takes its width from a rule given by the caller, which is asked with the width of the
// window and not that of the page or the content.
void TestKitNav::sideSheetDismissal() {
    QFETCH(QString, how);
    QFETCH(bool, closes);
    TestWindow w = makeTestWindow();
    w.nav->push(new ProbePage("home"));
    auto* sheet = new SideSheet(w.nav);
    sheet->setContent(new QLabel("Sheet content"));
    QList<int> asked;
    sheet->setWidthRule([&](int windowWidth) {
        asked << windowWidth;
        return windowWidth / 2;
    });
    int calls = 0;
    sheet->setResultCallback([&](const QVariant&) { ++calls; });
    sheet->open();
    // At the end edge, as high as the window, as wide as the rule says for the window's width.
    const QRect panel = sheet->panel()->geometry();
    // The left edge is the full width less the panel's, so an odd width leaves no gap at the end:
    // 501 gives a panel 250 wide that starts at 251.
    QCOMPARE(panel, QRect(sheet->width() - sheet->width() / 2, 0, sheet->width() / 2, sheet->height()));
    // The rule may be asked more than once, so the test looks for the window's width among the
    // calls and not for a single one.
    QVERIFY(asked.contains(w.window->width()));
    QVERIFY(sheet->isAncestorOf(sheet->content()));

    // Both clicks go to the sheet itself, even the one inside the panel. The sheet has to tell
    // them apart by position, not by which widget was hit.
    if (how == "outside")
        QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(10, 10));
    else if (how == "esc")
        QTest::keyClick(sheet, Qt::Key_Escape);
    else
        QTest::mouseClick(sheet, Qt::LeftButton, {}, panel.center());
    QCOMPARE(calls, closes ? 1 : 0);
    QCOMPARE(sheet->isOpen(), !closes);
    if (!closes)
        sheet->dismiss();
}

void TestKitNav::sheetsSlideInAndOut_data() {
    QTest::addColumn<bool>("side");
    QTest::newRow("bottom sheet") << false;
    QTest::newRow("side sheet") << true;
}

// The same steps for both kinds of sheet, seen through their common base. A first sheet opened
// without motion supplies the resting place that the animated one must reach.
void TestKitNav::sheetsSlideInAndOut() {
    // With motion on, a sheet starts outside its edge, comes to rest where it stands without motion,
    // stays while it slides out and answers once it is out.
    QFETCH(bool, side);
    TestWindow w = makeTestWindow();
    w.nav->push(new ProbePage("home"));
    auto make = [&]() -> ModalOverlay* {
        auto* content = new QLabel("Sheet content");
        content->setMinimumHeight(200);
        if (side) {
            auto* sheet = new SideSheet(w.nav);
            sheet->setContent(content);
            return sheet;
        }
        auto* sheet = new BottomSheet(w.nav);
        sheet->setContent(content);
        return sheet;
    };
    ModalOverlay* still = make();
    still->open();
    const QRect resting = still->panel()->geometry();
    still->dismiss();

    motion::setEnabled(true);
    const auto motionOff = qScopeGuard([] { motion::setEnabled(false); });
    ModalOverlay* sheet = make();
    int calls = 0;
    sheet->setResultCallback([&](const QVariant&) { ++calls; });
    sheet->open();
    const QRect start = sheet->panel()->geometry();
    // The panel starts just past its edge: a left of exactly the sheet's width, or a top of
    // exactly its height, leaves no pixel of it showing.
    if (side)
        QCOMPARE(start.left(), sheet->width());
    else
        QCOMPARE(start.top(), sheet->height());
    QTRY_COMPARE(sheet->panel()->geometry(), resting);
    QPointer<ModalOverlay> alive(sheet);
    sheet->dismiss();
    // With motion on, dismiss() only starts the way out. A caller that needs the sheet gone has to
    // wait for the callback, not for dismiss() to return.
    QCOMPARE(calls, 0);
    QVERIFY(sheet->isVisible());
    QTRY_COMPARE(calls, 1);
    QTRY_VERIFY(!alive);
}

// A page that goes takes its dialogs along without their answering. Their callbacks may use the
// page's widgets, which would be gone by then; so neither the callbacks nor finished() may fire.
void TestKitNav::dialogsCloseQuietlyWithTheirPage() {
    TestWindow w = makeTestWindow();
    w.nav->push(new ProbePage("root"));
    auto* page = new ProbePage("top");
    w.nav->push(page);
    int answered = 0;
    // An alert whose callback reaches into the page, a sheet, and an alert opened from inside the sheet.
    AlertDialog::showAlert(page->button, "Question", "Text", {"Cancel", "OK"}, [page, &answered](int) {
        ++answered;
        page->field->setText("answered");
    });
    auto* sheet = new BottomSheet(page);
    sheet->setContent(new QLabel("Sheet"));
    sheet->setResultCallback([&answered](const QVariant&) { ++answered; });
    sheet->open();
    QSignalSpy finished(sheet, &ModalOverlay::finished);
    AlertDialog* nested =
        AlertDialog::showAlert(sheet->content(), "Nested", "Text", {"OK"}, [&answered](int) { ++answered; });
    // The nested alert was opened from the sheet's content, and the sheet lies in the window,
    // outside the page. Its owner is found by going from dialog to opener until a page is reached.
    QCOMPARE(dialogOwnerPage(nested), static_cast<Page*>(page));
    // A dialog of the window itself belongs to no page and stays.
    AlertDialog* windowDialog = AlertDialog::showAlert(w.window.get(), "Window", "Text", {"OK"});
    QVERIFY(!dialogOwnerPage(windowDialog));
    // The question, the sheet, the alert opened in the sheet and the window's own alert.
    QCOMPARE(ModalOverlay::openDialogs(w.window.get()).size(), 4);

    QPointer<ProbePage> top(page);
    w.nav->pop();
    QTRY_VERIFY(!top);
    // Dialogs are children of the window, so deleting the page does not delete them by itself;
    // they have to follow it. Only the window's alert may remain.
    QTRY_COMPARE(w.window->findChildren<ModalOverlay*>(Qt::FindDirectChildrenOnly).size(), 1);
    QCOMPARE(ModalOverlay::openDialogs(w.window.get()), QList<ModalOverlay*>{windowDialog});
    QCOMPARE(answered, 0);
    QCOMPARE(finished.count(), 0);
    windowDialog->dismiss();

    // The window closes with a page's dialogs open.
    auto* again = new ProbePage("again");
    w.nav->push(again);
    AlertDialog::showAlert(again->button, "Question", "Text", {"OK"},
                           [again](int) { again->field->clear(); });
    auto* open = new BottomSheet(again);
    open->setContent(new QLabel("Sheet"));
    open->open();
    // Assigning an empty TestWindow destroys the old one with its navigator, pages and open
    // dialogs. A callback run during this would reach for the field of a page being destroyed.
    w = TestWindow{};
}

// Three messages are queued at once and must show one after another, each for its own time. The
// same bar widget is reused, so what one message sets, such as the floating place or the icon,
// must be undone for the next.
void TestKitNav::snackBarQueue() {
    TestWindow w = makeTestWindow();
    auto* page = new ProbePage("home");
    w.nav->push(page);
    SnackBar::clear(page);
    QCOMPARE(SnackBar::current(page), QString());

    // Lasts 100 ms, long enough for the checks on the first message and short enough that the
    // queue soon moves on.
    SnackBar::showMessage(page, "Copied", 100);
    SnackBarMessage added;
    added.text = "This drug has been added to your favorites!";
    added.durationMs = 150;
    added.background = QColor("#4CAF50");
    added.floating = true;
    added.trailingIcon = Icons::material("check_circle", Qt::white);
    // Shown through the page's field, not the page. Messages belong to the window, so both widgets
    // feed the same queue.
    SnackBar::showMessage(page->field, added);
    SnackBar::showMessage(page, "Error loading data");
    // The history holds messages from the moment they are queued, so it lists three while the
    // first is still showing.
    QCOMPARE(SnackBar::history(page),
             (QStringList{"Copied", "This drug has been added to your favorites!", "Error loading data"}));
    QCOMPARE(SnackBar::current(page), QString("Copied"));
    auto* bar = w.window->findChild<SnackBar*>("snackBar");
    QVERIFY(bar && bar->isVisible());
    // QRect::bottom() is the last row inside, so height - 1 means that the bar touches the
    // window's edge.
    QCOMPARE(bar->geometry().bottom(), w.window->height() - 1);
    QCOMPARE(bar->width(), w.window->width());
    QVERIFY(bar->height() >= 48);
    auto* icon = bar->findChild<QLabel*>("snackBarIcon");
    QVERIFY(icon && !icon->isVisible());

    QTRY_COMPARE(SnackBar::current(page), QString("This drug has been added to your favorites!"));
    // Floating: inset from the window's edges.
    QVERIFY(bar->geometry().left() > 0 && bar->geometry().bottom() < w.window->height() - 1);
    // The trailing icon sits after the text, inside the bar.
    QVERIFY(icon->isVisible() && !icon->pixmap().isNull());
    QVERIFY(icon->geometry().left() >= bar->findChild<QLabel*>("snackBarText")->geometry().right());
    QVERIFY(bar->rect().contains(icon->geometry()));
    QTRY_COMPARE(SnackBar::current(page), QString("Error loading data"));
    QVERIFY(!icon->isVisible());

    const auto records = SnackBar::records(page);
    QCOMPARE(records.size(), 3);
    QCOMPARE(records[0].durationMs, 100);
    // The message was given as plain text, so this is the default background. It is stored in the
    // record as the colour really used, as is the deepened green below.
    QCOMPARE(records[0].background, QColor(0x32, 0x32, 0x32));
    // A colour too light for the white text is deepened in its own hue (green 500 reads 2.8:1).
    QCOMPARE(records[1].background, fillUnderWhite(QColor("#4CAF50")));
    QVERIFY(contrastRatio(Qt::white, records[1].background) >= kReadableContrast);
    QVERIFY(records[1].floating);
    QCOMPARE(records[2].durationMs, SnackBar::defaultDurationMs);

    SnackBar::clear(page);
    QVERIFY(SnackBar::history(page).isEmpty());
    QCOMPARE(SnackBar::current(page), QString());
    QVERIFY(!bar->isVisible());
}

// A bar along the bottom would cover the dial's button. It moves up above a visible dial, and the
// hidden one must not push it.
void TestKitNav::snackBarClearsTheSpeedDial() {
    TestWindow w = makeTestWindow();
    auto* page = new ProbePage("home");
    w.nav->push(page);
    auto* dial = new SpeedDial(page->body());
    dial->move(page->body()->width() - 16 - dial->width(), page->body()->height() - 16 - dial->height());
    dial->show();
    auto* hidden = new SpeedDial(page->body());
    hidden->move(16, page->body()->height() - 16 - hidden->height());
    hidden->hide();
    // The bar's geometry is relative to the window and the dial's to the page's body, so the two
    // can be compared only after mapping.
    const auto inWindow = [&](const QWidget* widget) {
        return QRect(widget->mapTo(w.window.get(), QPoint(0, 0)), widget->size());
    };
    SnackBarMessage floating;
    floating.text = "This drug has been added to your favorites!";
    // A minute, so that the message cannot run out while its geometry is being checked.
    floating.durationMs = 60000;
    floating.floating = true;
    for (const bool isFloating : {false, true}) {
        SnackBar::clear(page);
        if (isFloating)
            SnackBar::showMessage(page, floating);
        else
            SnackBar::showMessage(page, "Copied", 60000);
        auto* bar = w.window->findChild<SnackBar*>("snackBar");
        QVERIFY(bar && bar->isVisible());
        // Above the dial's button, and only as far up as it needs.
        const QRect button = inWindow(dial->mainButton());
        QVERIFY(!bar->geometry().intersects(button));
        QVERIFY(bar->geometry().bottom() < button.top());
        // The lower bound shows that the bar stays clear of the button, this one that it does not
        // jump higher than needed.
        QVERIFY(button.top() - bar->geometry().bottom() <= 16);
    }
    SnackBar::clear(page);
    // Without a visible dial the bar keeps to the window's bottom edge.
    dial->hide();
    SnackBar::showMessage(page, "Copied", 60000);
    QCOMPARE(w.window->findChild<SnackBar*>("snackBar")->geometry().bottom(), w.window->height() - 1);
    SnackBar::clear(page);
}

// Each window keeps its own queue and history. The dialog is opened before the bar, so the bar has
// to be put below it on purpose: a new child would otherwise land on top and stay clickable over a
// modal dialog.
void TestKitNav::snackBarPerWindowAndBelowDialogs() {
    TestWindow a = makeTestWindow();
    TestWindow b = makeTestWindow();
    a.nav->push(new ProbePage("a"));
    b.nav->push(new ProbePage("b"));
    auto* dialog = AlertDialog::showAlert(a.nav, "Confirmation", "Are you sure?", {"Yes", "No"});
    SnackBar::showMessage(a.nav->top(), "Theme changed! Changes will take effect when the app restarts.",
                          1000);
    SnackBar::showMessage(b.nav->top(), "Copied to clipboard", 500);
    QCOMPARE(SnackBar::history(a.window.get()),
             QStringList{"Theme changed! Changes will take effect when the app restarts."});
    QCOMPARE(SnackBar::history(b.window.get()), QStringList{"Copied to clipboard"});
    // Stacking order is the order of the window's children: the dialog stays above the bar.
    const QObjectList children = a.window->children();
    // Qt paints later children over earlier ones, so a smaller index means lower in the stack.
    QVERIFY(children.indexOf(a.window->findChild<SnackBar*>()) < children.indexOf(dialog));
    dialog->done(0);
    SnackBar::clear(a.window.get());
    SnackBar::clear(b.window.get());
}

// While a page loads, its body must take neither clicks nor keys, but the app bar and going back
// have to work so that the user can leave.
void TestKitNav::loadingBarrierBlocksBodyOnly() {
    TestWindow w = makeTestWindow();
    w.nav->push(new ProbePage("home"));
    auto* page = new ProbePage("search");
    w.nav->push(page);
    int actionClicks = 0;
    page->addActionButton(QIcon(), "Manager", [&] { ++actionClicks; });
    QSignalSpy bodyClicks(page->button, &QPushButton::clicked);
    // The field holds the focus before the barrier appears. Covering it would stop clicks but not
    // typing, so the barrier has to take the focus away as well.
    page->field->setFocus();

    auto* barrier = new LoadingBarrier(page->body());
    barrier->show();
    QVERIFY(barrier->isActive());
    QCOMPARE(barrier->geometry(), page->body()->rect());
    QVERIFY(barrier->indicator()->isVisible());
    QCOMPARE(barrier->indicator()->geometry().center(), barrier->rect().center());

    const QPoint onButton = page->button->mapTo(page->body(), page->button->rect().center());
    // The lookup finds the barrier where the button is, which shows that it lies above the body's
    // content at that point.
    QCOMPARE(page->body()->childAt(onButton), barrier);
    QTest::mouseClick(barrier, Qt::LeftButton, {}, onButton);
    QCOMPARE(bodyClicks.count(), 0);
    QTest::keyClicks(QApplication::focusWidget(), "abc");
    QCOMPARE(page->field->text(), QString());

    // The app bar stays usable, and so does going back.
    QCOMPARE(page->appBar()->actionButtons().size(), 1);
    QAbstractButton* action = page->appBar()->actionButtons().first();
    QVERIFY(action->isVisible());
    QTest::mouseClick(action, Qt::LeftButton);
    QCOMPARE(actionClicks, 1);

    w.window->resize(640, 900);
    // The barrier has to follow the body when the window is resized, or a strip of the page would
    // become clickable.
    QTRY_COMPARE(barrier->geometry(), page->body()->rect());

    barrier->hide();
    QVERIFY(!barrier->isActive());
    QTest::mouseClick(page->button, Qt::LeftButton);
    QCOMPARE(bodyClicks.count(), 1);

    barrier->show();
    // The key goes to the widget that has the focus under the barrier, and the request must still
    // get through to the navigator, which pops the page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(w.nav->depth(), 1);
}

// Supplies main() with a QApplication. The class is declared in this source file and not in a
// header, so its moc code has to be included below, where the class is known.
QTEST_MAIN(TestKitNav)
#include "tst_kitnav.moc"
