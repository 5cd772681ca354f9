#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace tolvanex {

class AppBar;
class Navigator;

// A screen of the application: a widget with an optional app bar above its body. Pages are pushed on a
// Navigator; the navigator tells a page when it becomes the top page and asks it before popping it.
class Page : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Page)
public:
    // Without a parent a page is built parentless, unless a navigator builds it (Navigator::pushBuilt).
    explicit Page(QWidget* parent = nullptr);
    ~Page() override;

    // App bar.
    AppBar* appBar() const { return _appBar; }
    QString title() const;
    void setTitle(const QString& title);
    void setCenterTitle(bool center);
    // A widget in the app bar's title place (see AppBar::setTitleWidget).
    void setTitleWidget(QWidget* widget);
    void setAppBarVisible(bool visible);
    // A custom leading button (the page takes ownership). nullptr restores the default: the back arrow
    // while the page's navigator has a page below this one.
    void setLeading(QAbstractButton* button);
    void addAppBarButton(QAbstractButton* button);
    QToolButton* addActionButton(const QIcon& icon, const QString& toolTip, std::function<void()> onClick);
    // The app bar's help button: the one help icon of every page.
    QToolButton* addHelpButton(const QString& toolTip, std::function<void()> onClick);
    // A flat text button in the app bar ("Manager").
    QToolButton* addTextButton(const QString& text, std::function<void()> onClick);

    // Body: the area below the app bar. body() is an empty widget until setBody() replaces it (the old
    // body is deleted).
    QWidget* body() const { return _body; }
    void setBody(QWidget* body);

    // Pop guard. The navigator calls requestLeave() before popping this page; decide(true) lets it go.
    // The default answers canLeave() at once; a page that asks the user overrides requestLeave() and
    // calls decide later (it may be called at most once).
    virtual bool canLeave() { return true; }
    virtual void requestLeave(std::function<void(bool)> decide) { decide(canLeave()); }

    // Called each time the page becomes the top page of its navigator: when pushed and when returned to.
    virtual void pageShown() {}

    // Esc belongs to what the page shows (a browser's web pages close their menus, lists and players
    // with it): it reaches the page's content, a web view included, and goes no further, so it neither
    // pops this page nor reaches a navigator outside it. Off by default: Esc goes back.
    void setKeepsEscape(bool keeps) { _keepsEscape = keeps; }
    bool keepsEscape() const { return _keepsEscape; }

private:
    friend class Navigator;
    // Where the next page constructed without a parent is built (Navigator::pushBuilt sets it for the
    // length of a build, and the first such page takes it): a hidden child of its navigator until pushed.
    static inline QWidget* _nextHome = nullptr;
    // Shows or hides the implied back arrow; called by the navigator whenever the stack changes.
    void _setImpliedBack(bool canGoBack);
    void _updateLeading();

    QVBoxLayout* _layout = nullptr;
    AppBar* _appBar = nullptr;
    QWidget* _shadow = nullptr;
    QWidget* _body = nullptr;
    QPointer<QAbstractButton> _customLeading;
    QAbstractButton* _backButton = nullptr;
    bool _impliedBack = false;
    bool _keepsEscape = false;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tolvanex
