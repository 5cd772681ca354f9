#pragma once

#include <QImage>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <vector>

class QStackedLayout;

namespace tolvanex {

class Page;

// A stack of pages, one shown at a time. The root navigator of the main window holds the named routes;
// a workspace tab or floating window owns a nested navigator whose route generator answers a route
// request with the page it hosts, for a name an outer navigator knows only (any other is refused). Pages
// below the top stay alive, so their state survives.
//
// Back: the app bar's arrow, Esc, Alt+Left and the mouse's back button pop the innermost navigator that
// holds the focus (keys) or the pointer (mouse) and can pop; one that cannot passes the request outwards.
class Navigator : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Navigator)
public:
    using RouteBuilder = std::function<Page*()>;
    using ResultCallback = std::function<void(const QVariant& result)>;

    explicit Navigator(QWidget* parent = nullptr);
    ~Navigator() override;

    // The nearest navigator that contains `widget` (the widget itself when it is one). A widget outside
    // any navigator, such as a dialog's content, gets its window's root navigator.
    static Navigator* of(const QWidget* widget);
    // The outermost navigator of the widget's window.
    static Navigator* root(const QWidget* widget);

    // Named routes, in their order.
    void setRoutes(const QList<QPair<QString, RouteBuilder>>& routes);
    bool hasRoute(const QString& name) const;
    QStringList routeNames() const;
    // A nested navigator's answer to every route request its outer navigator knows by name; when set it
    // takes precedence over the table. A name no outer navigator knows (the empty one too) is refused.
    void setRouteGenerator(std::function<Page*(const QString& name)> generator);
    // Pushes the page of a named route; an unknown name (or a generator that yields nothing) does nothing
    // and returns false.
    bool pushNamed(const QString& name, ResultCallback onResult = {});

    // The navigator takes ownership. onResult runs when the page is popped, with the result given to pop()
    // (an invalid QVariant when popped by popToFirst() or replaced).
    void push(Page* page, ResultCallback onResult = {});
    // Builds the page inside this navigator, then pushes it; the page, or null when `build` yields none.
    // A page built without a parent and pushed later is styled a second time as it moves in: Qt restyles
    // a widget tree that gains a parent widget by widget (and re-polishes every widget polished while it
    // was built). Built here, its widgets are made where they stay. pushNamed builds so.
    Page* pushBuilt(const RouteBuilder& build, ResultCallback onResult = {});
    // Replaces the top page without asking its pop guard; pushes when the stack is empty.
    void pushReplacement(Page* page, ResultCallback onResult = {});
    // Asks the top page's pop guard, then pops it. Never pops the last page.
    void pop(const QVariant& result = {});
    // Pops every page above the first one, without asking their guards.
    void popToFirst();
    // Before the navigator goes with its pages (a workspace's tab or window closes, the workspace is
    // left): asks each page's pop guard, the top first, popping each that agrees, then the first page's.
    // decide(true) once every page has agreed (the first page is still on the stack, to go with the
    // navigator); decide(false) at the first that refuses, and at once while a guard is being asked.
    // decide does not run when the navigator is gone meanwhile.
    void requestClose(std::function<void(bool)> decide);
    bool canPop() const { return depth() > 1; }
    Page* top() const;
    int depth() const { return int(_entries.size()); }
    QList<Page*> pages() const;

Q_SIGNALS:
    void pushed(tolvanex::Page* page);
    void popped(tolvanex::Page* page);
    void topChanged(tolvanex::Page* page);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Entry {
        QPointer<Page> page;
        ResultCallback onResult;
        QPointer<QWidget> focus; // where the focus was when a page was pushed over this one
    };

    Entry _detachTop();
    void _finishDetach(Entry entry, const QVariant& result);
    // Shows the top page; `beforeShown` runs after the switch and before topChanged / pageShown.
    // inStore: `from` is a copy of the window's backing store (which then holds a transition's first frame).
    void _activateTop(const QImage& from, bool forward, const std::function<void()>& beforeShown = {},
                      bool inStore = false);
    // Gives the top page the focus when the focus was in this navigator as the page changed.
    void _restoreFocus(bool focusWasOurs);
    void _forget(QObject* gone);
    void _animate(const QImage& from, bool forward, bool inStore);
    Page* _buildHere(const RouteBuilder& build);

    QStackedLayout* _stack = nullptr;
    std::vector<Entry> _entries;
    QList<QPair<QString, RouteBuilder>> _routes;
    std::function<Page*(const QString&)> _generator;
    QPointer<Page> _leaving;         // the page whose pop guard is being asked
    bool _focusLeftWithPage = false; // a page taken off the stack held the focus
};

} // namespace tolvanex
