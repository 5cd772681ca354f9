#include "ui/kit/navigator.h"

#include "core/base/workerpool.h"
#include "ui/kit/motion.h"
#include "ui/kit/page.h"

#include <QApplication>
#include <QBackingStore>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QStackedLayout>
#include <QTimer>
#include <QVariantAnimation>
#include <QWindow>

namespace tolvanex {

namespace {

// The web view that holds widget, if any: the engine's own widgets inside it keep every key.
QWidget* enclosingWebView(QWidget* widget) {
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget())
        if (w->inherits("QWebEngineView"))
            return w;
    return nullptr;
}

bool inPageKeepingEscape(const QWidget* widget) {
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget())
        if (const auto* page = qobject_cast<const Page*>(w))
            return page->keepsEscape();
    return false;
}

// The mouse's back button goes to the widget under the pointer, which rarely passes it on; one
// application filter routes it to the innermost navigator there that can pop. The same filter takes
// Esc from a web view, whose page would keep it, and hands it to the view's parent, from where it
// goes up to the navigator (or the sheet or dialog) as from any other widget; a page that keeps Esc
// (Page::setKeepsEscape) leaves it to its web view.
//
// The filter sees the events of every object, the engine's own among them, which are built without the
// type information a member call on them is checked against under the sanitizers: nothing is called on
// an object before it is known to be a widget of the program (the focus widget, one of the
// application's widgets).
class BackButtonFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The type first: an application filter also sees the events of objects being destroyed,
        // which must not be touched.
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
                return false;
            // Keys go to the focus widget (or an item inside it, the engine's scene).
            QWidget* focus = QApplication::focusWidget();
            if (!focus)
                return false;
            QWidget* view = enclosingWebView(focus);
            if (!view || !view->parentWidget() || inPageKeepingEscape(view))
                return false;
            if (static_cast<QObject*>(focus) != watched)
                return false; // the window's or the scene's share of the same key
            QKeyEvent copy(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(view->parentWidget(), &copy);
            return true;
        }
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::BackButton)
            return false;
        QWidget* pressed = nullptr;
        const QWidgetList widgets = QApplication::allWidgets();
        for (QWidget* w : widgets)
            if (static_cast<QObject*>(w) == watched)
                pressed = w;
        for (QWidget* w = pressed; w; w = w->parentWidget()) {
            auto* nav = qobject_cast<Navigator*>(w);
            if (nav && nav->canPop()) {
                nav->pop();
                return true;
            }
            if (w->isWindow())
                break;
        }
        return false;
    }
};

void installBackButtonFilter() {
    static QPointer<BackButtonFilter> filter;
    if (!filter && qApp) {
        filter = new BackButtonFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

// The pictures transitions are painted from, kept from one transition to the next: a picture of a
// window's size is some 700 fresh pages of memory, each a page fault the first time it is written (on a
// virtual machine more than a frame's time for the two a transition needs). Taken whole by one
// transition, given back as it ends; three are kept, the most in use at once (a transition that starts
// while another plays takes its first picture before that one gives its two back). UI thread only.
std::vector<QImage>& keptTransitionPictures() {
    static std::vector<QImage> kept;
    return kept;
}

// A picture of `pixels` to paint into: a kept one of that size, or a new one.
QImage takeTransitionPicture(QSize pixels) {
    std::vector<QImage>& kept = keptTransitionPictures();
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->size() == pixels) {
            QImage picture = std::move(*it);
            kept.erase(it);
            return picture;
        }
    return QImage(pixels, QImage::Format_ARGB32_Premultiplied);
}

void giveTransitionPictureBack(QImage picture) {
    // A picture another holds too would be copied as it is painted into.
    std::vector<QImage>& kept = keptTransitionPictures();
    if (picture.isNull() || !picture.isDetached())
        return;
    if (kept.size() >= 3)
        kept.erase(kept.begin());
    kept.push_back(std::move(picture));
}

// The first transition's pictures, made and written once on a worker as the program's first navigator
// shows (their memory faulted in there), so that the first change of page does not pay for them.
void prepareTransitionPictures(const QWidget* navigator) {
    static bool prepared = false;
    if (prepared || !motion::enabled() || !navigator->isVisible())
        return;
    prepared = true;
    const QSize pixels = (QSizeF(navigator->size()) * navigator->devicePixelRatioF()).toSize();
    startOnWorkers([pixels] {
        QImage first(pixels, QImage::Format_ARGB32_Premultiplied);
        QImage second(pixels, QImage::Format_ARGB32_Premultiplied);
        first.fill(Qt::transparent);
        second.fill(Qt::transparent);
        QMetaObject::invokeMethod(
            qApp,
            [first, second]() mutable {
                giveTransitionPictureBack(std::exchange(first, QImage()));
                giveTransitionPictureBack(std::exchange(second, QImage()));
            },
            Qt::QueuedConnection);
    });
}

// The widget painted again into a picture of its own, as QWidget::grab paints it.
QImage paintedAgain(QWidget* widget) {
    const qreal ratio = widget->devicePixelRatioF();
    QImage picture = takeTransitionPicture((QSizeF(widget->size()) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    widget->render(&picture, QPoint(), QRegion(),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
    return picture;
}

// Material's fade-upwards page transition, played over the navigator from two snapshots so that the
// real pages are in place at once. It starts from the snapshot taken before the stack changed (the page
// left, which is all its first frame shows) and takes the other on the turn after, so that a page's
// first painting is not added to the turn that builds it. It covers the navigator whole: the pages
// under it are not painted while it plays. A transition that starts while another plays in the same
// navigator ends that one: it starts from what that one showed last.
class PageTransition : public QWidget {
public:
    // below: what lies under the moving page (the page left, on entering); moving: the page that fades
    // in or out (the page left, on leaving). Whichever is null is `page`'s snapshot, taken a turn later.
    // inStore: the page left's picture is a copy of the window's backing store, so the store holds the
    // first frame already.
    PageTransition(QWidget* parent, QImage below, QImage moving, bool entering, QWidget* page, bool inStore)
        : QWidget(parent)
        , _below(std::move(below))
        , _moving(std::move(moving))
        , _entering(entering) {
        for (QObject* child : parent->children())
            if (auto* playing = dynamic_cast<PageTransition*>(child); playing && playing != this)
                playing->_end();
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(parent->rect());
        auto* anim = new QVariantAnimation(this);
        anim->setDuration(motion::pageTransitionMs);
        anim->setStartValue(0.0);
        anim->setEndValue(1.0);
        anim->setEasingCurve(QEasingCurve::OutCubic);
        connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            _t = v.toReal();
            update();
        });
        connect(anim, &QVariantAnimation::finished, this, &QObject::deleteLater);
        show();
        raise();
        _firstFrameInStore = inStore;
        // On a timer, not a posted call: posted calls run before the window's next frame (posted too, at
        // a lower priority) and all before any timer, so the page would be painted in the turn that
        // built it.
        auto* snapshot = new QTimer(this);
        snapshot->setSingleShot(true);
        connect(snapshot, &QTimer::timeout, this, [this, anim, shown = QPointer<QWidget>(page)] {
            if (!shown) {
                deleteLater();
                return;
            }
            (_below.isNull() ? _below : _moving) = paintedAgain(shown);
            _firstFrameInStore = false;
            anim->start();
        });
        snapshot->start(0);
    }
    ~PageTransition() override { _givePicturesBack(); }

protected:
    void paintEvent(QPaintEvent*) override {
        // The first frame, the page left at rest, is what the backing store holds there already: painted
        // into the store (not rendered elsewhere, as a grab is) it is left as it is.
        QPainter p(this);
        QBackingStore* store = window()->backingStore();
        if (_firstFrameInStore && store && p.paintEngine()->paintDevice() == store->paintDevice())
            return;
        p.fillRect(rect(), palette().window());
        p.drawImage(QPointF(0, 0), _below);
        const qreal shown = _entering ? _t : 1 - _t;
        p.setOpacity(shown);
        p.drawImage(QPointF(0, (1 - shown) * height() * 0.25 * 0.3), _moving);
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        _firstFrameInStore = false; // the store is painted anew
    }

private:
    void _givePicturesBack() {
        giveTransitionPictureBack(std::exchange(_below, QImage()));
        giveTransitionPictureBack(std::exchange(_moving, QImage()));
    }
    // Hidden, its pictures given back at once, gone on a later turn.
    void _end() {
        hide();
        _givePicturesBack();
        deleteLater();
    }

    QImage _below, _moving;
    bool _entering;
    bool _firstFrameInStore = false;
    qreal _t = 0;
};

// Whether a widget drawn apart from the window's backing store (an OpenGL or Qt Quick scene: a web
// view) lies in `area`: then the store does not hold what the screen shows there.
bool holdsApartDrawnWidget(const QWidget* area) {
    const QList<QWidget*> widgets = area->findChildren<QWidget*>();
    return std::any_of(widgets.begin(), widgets.end(), [](const QWidget* w) {
        return (w->inherits("QQuickWidget") || w->inherits("QOpenGLWidget")) && w->isVisible();
    });
}

// Whether a widget of the window lies over `area`: one stacked above it or above one of its parents (a
// dialog, a sheet, a page built and not yet pushed). A transition playing over it is not counted: what
// it shows is what the screen shows there.
bool coveredInWindow(const QWidget* area) {
    const QRect box(area->mapTo(area->window(), QPoint()), area->size());
    for (const QWidget* w = area; !w->isWindow(); w = w->parentWidget()) {
        const QObjectList& siblings = w->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i < siblings.size(); ++i) {
            const auto* above = qobject_cast<const QWidget*>(siblings.at(i));
            if (above && !above->isWindow() && above->isVisible() &&
                !dynamic_cast<const PageTransition*>(above) &&
                QRect(above->mapTo(area->window(), QPoint()), above->size()).intersects(box))
                return true;
        }
    }
    return false;
}

// The page as the screen shows it, for a transition. The window's backing store holds the pixels its
// last frame painted, so the page is copied from there (a copy of its pixels, where painting it again
// would cost as much as a frame, and more for a page just built); only where the store cannot hold it
// as shown (the window not yet painted, a widget over the page, a scene drawn apart) is it painted
// again. inStore: whether it was copied from the store.
QImage snapshotOf(QWidget* page, bool& inStore) {
    inStore = false;
    QWidget* window = page->window();
    QBackingStore* store = window->backingStore();
    const QWindow* handle = window->windowHandle();
    if (store && handle && handle->isExposed() && !holdsApartDrawnWidget(page) && !coveredInWindow(page)) {
        // A frame the window has pending (a widget just changed or hidden) is painted first, so that the
        // store holds what the screen is about to show.
        QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
        QPaintDevice* device = store->paintDevice();
        if (device && device->devType() == QInternal::Image) {
            const auto* image = static_cast<const QImage*>(device);
            const qreal ratio = image->devicePixelRatio();
            const QRect box(page->mapTo(window, QPoint()), page->size());
            const QRect pixels = QRectF(QPointF(box.topLeft()) * ratio, QSizeF(box.size()) * ratio).toRect();
            if (!pixels.isEmpty() && image->rect().contains(pixels)) {
                QImage copy = takeTransitionPicture(pixels.size());
                copy.setDevicePixelRatio(1);
                {
                    QPainter painter(&copy);
                    painter.setCompositionMode(QPainter::CompositionMode_Source);
                    painter.drawImage(QPoint(0, 0), *image, pixels);
                }
                copy.setDevicePixelRatio(ratio);
                inStore = true;
                return copy;
            }
        }
    }
    return paintedAgain(page);
}

bool isBackKey(const QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier)
        return true;
    return e->key() == Qt::Key_Left && (e->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
}

} // namespace

Navigator::Navigator(QWidget* parent)
    : QWidget(parent) {
    setObjectName("navigator");
    _stack = new QStackedLayout(this);
    _stack->setContentsMargins(0, 0, 0, 0);
    installBackButtonFilter();
    QTimer::singleShot(0, this, [this] { prepareTransitionPictures(this); });
}

Navigator::~Navigator() {
    // Pages go with the navigator; their result callbacks do not run.
    for (auto& e : _entries)
        if (e.page)
            disconnect(e.page, nullptr, this, nullptr);
}

Navigator* Navigator::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* nav = qobject_cast<Navigator*>(const_cast<QWidget*>(w)))
            return nav;
        if (w->isWindow())
            break;
    }
    return root(widget);
}

Navigator* Navigator::root(const QWidget* widget) {
    if (!widget)
        return nullptr;
    Navigator* outer = nullptr;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* nav = qobject_cast<Navigator*>(const_cast<QWidget*>(w)))
            outer = nav;
        if (w->isWindow())
            break;
    }
    if (outer)
        return outer;
    // Outside any navigator (a dialog, the window itself): the window's outermost one.
    const auto all = widget->window()->findChildren<Navigator*>();
    for (Navigator* nav : all) {
        bool nested = false;
        for (QWidget* w = nav->parentWidget(); w && !nested; w = w->parentWidget())
            nested = qobject_cast<Navigator*>(w) != nullptr;
        if (!nested)
            return nav;
    }
    return nullptr;
}

void Navigator::setRoutes(const QList<QPair<QString, RouteBuilder>>& routes) {
    _routes = routes;
}

bool Navigator::hasRoute(const QString& name) const {
    if (_generator) {
        // A nested navigator knows the names its window's routes know, and no other: it answers each of
        // them with its own page.
        const Navigator* outer = nullptr;
        for (const QWidget* w = parentWidget(); w && !outer; w = w->isWindow() ? nullptr : w->parentWidget())
            outer = qobject_cast<const Navigator*>(w);
        return outer && outer->hasRoute(name);
    }
    for (const auto& r : _routes)
        if (r.first == name)
            return true;
    return false;
}

QStringList Navigator::routeNames() const {
    QStringList names;
    for (const auto& r : _routes)
        names.append(r.first);
    return names;
}

void Navigator::setRouteGenerator(std::function<Page*(const QString& name)> generator) {
    _generator = std::move(generator);
}

bool Navigator::pushNamed(const QString& name, ResultCallback onResult) {
    RouteBuilder build;
    if (_generator) {
        if (hasRoute(name))
            build = [this, &name] {
                return _generator(name);
            };
    } else {
        for (const auto& r : _routes) {
            if (r.first == name) {
                build = r.second;
                break;
            }
        }
    }
    return pushBuilt(build, std::move(onResult)) != nullptr;
}

Page* Navigator::pushBuilt(const RouteBuilder& build, ResultCallback onResult) {
    Page* page = _buildHere(build);
    if (page)
        push(page, std::move(onResult));
    return page;
}

Page* Navigator::_buildHere(const RouteBuilder& build) {
    if (!build)
        return nullptr;
    // The first page constructed without a parent takes this navigator as its parent (Page::Page); a
    // builder that builds a navigator of its own inside (a workspace) has it take the next one.
    QWidget* const outer = std::exchange(Page::_nextHome, this);
    const auto restore = qScopeGuard([outer] { Page::_nextHome = outer; });
    return build();
}

Page* Navigator::top() const {
    return _entries.empty() ? nullptr : _entries.back().page.data();
}

QList<Page*> Navigator::pages() const {
    QList<Page*> list;
    for (const auto& e : _entries)
        list.append(e.page);
    return list;
}

void Navigator::push(Page* page, ResultCallback onResult) {
    if (!page || pages().contains(page))
        return;
    Page* previous = top();
    bool inStore = false;
    const QImage from =
        previous && motion::enabled() && isVisible() ? snapshotOf(previous, inStore) : QImage();
    if (previous)
        _entries.back().focus = previous->focusWidget();
    _stack->addWidget(page);
    _entries.push_back({page, std::move(onResult), {}});
    connect(page, &QObject::destroyed, this, [this](QObject* gone) { _forget(gone); });
    Q_EMIT pushed(page);
    _activateTop(from, true, {}, inStore);
}

void Navigator::pushReplacement(Page* page, ResultCallback onResult) {
    if (!page || pages().contains(page))
        return;
    if (_entries.empty()) {
        push(page, std::move(onResult));
        return;
    }
    Page* old = top();
    bool inStore = false;
    const QImage from = old && motion::enabled() && isVisible() ? snapshotOf(old, inStore) : QImage();
    Entry leaving = _detachTop();
    _stack->addWidget(page);
    _entries.push_back({page, std::move(onResult), {}});
    connect(page, &QObject::destroyed, this, [this](QObject* gone) { _forget(gone); });
    _finishDetach(std::move(leaving), QVariant());
    Q_EMIT pushed(page);
    _activateTop(from, true, {}, inStore);
}

void Navigator::pop(const QVariant& result) {
    if (!canPop() || _leaving)
        return;
    Page* page = top();
    _leaving = page;
    QPointer<Navigator> self(this);
    QPointer<Page> asked(page);
    page->requestLeave([self, asked, result](bool allow) {
        if (!self || self->_leaving != asked)
            return; // answered twice, or the page has gone meanwhile
        self->_leaving = nullptr;
        if (!allow || !asked || self->top() != asked || !self->canPop())
            return;
        bool inStore = false;
        const QImage from = motion::enabled() && self->isVisible() ? snapshotOf(asked, inStore) : QImage();
        Entry entry = self->_detachTop();
        self->_activateTop(
            from, false, [&] { self->_finishDetach(std::move(entry), result); }, inStore);
    });
}

void Navigator::requestClose(std::function<void(bool)> decide) {
    Page* page = top();
    if (!page)
        return decide(true);
    if (_leaving)
        return decide(false); // the same way out, taken again while the first is asked
    _leaving = page;
    QPointer<Navigator> self(this);
    QPointer<Page> asked(page);
    page->requestLeave([self, asked, decide = std::move(decide)](bool allow) {
        if (!self || self->_leaving != asked)
            return;
        self->_leaving = nullptr;
        if (!allow || !asked || self->top() != asked)
            return decide(false);
        if (!self->canPop())
            return decide(true);
        Entry entry = self->_detachTop();
        self->_activateTop(QImage(), false, [&] { self->_finishDetach(std::move(entry), QVariant()); });
        self->requestClose(decide);
    });
}

void Navigator::popToFirst() {
    if (!canPop())
        return;
    _leaving = nullptr;
    bool inStore = false;
    const QImage from = motion::enabled() && isVisible() ? snapshotOf(top(), inStore) : QImage();
    std::vector<Entry> gone;
    while (canPop())
        gone.push_back(_detachTop());
    _activateTop(
        from, false,
        [&] {
            for (auto& e : gone)
                _finishDetach(std::move(e), QVariant());
        },
        inStore);
}

Navigator::Entry Navigator::_detachTop() {
    Entry e = std::move(_entries.back());
    _entries.pop_back();
    if (e.page) {
        // Hiding the page hands its focus on, perhaps outside this navigator (a workspace's tab bar):
        // the page shown next takes it back.
        const QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == e.page || e.page->isAncestorOf(focus)))
            _focusLeftWithPage = true;
        disconnect(e.page, &QObject::destroyed, this, nullptr);
        _stack->removeWidget(e.page);
        e.page->hide();
    }
    if (_leaving == e.page)
        _leaving = nullptr;
    return e;
}

void Navigator::_finishDetach(Entry entry, const QVariant& result) {
    if (entry.onResult)
        entry.onResult(result);
    if (entry.page) {
        Q_EMIT popped(entry.page);
        entry.page->deleteLater();
    }
}

void Navigator::_activateTop(const QImage& from, bool forward, const std::function<void()>& beforeShown,
                             bool inStore) {
    Page* page = top();
    if (!page)
        return;
    const QWidget* focus = QApplication::focusWidget();
    const bool focusWasOurs = _focusLeftWithPage || !focus || focus == this || isAncestorOf(focus);
    _focusLeftWithPage = false;
    _stack->setCurrentWidget(page);
    page->setGeometry(rect());
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].page)
            _entries[i].page->_setImpliedBack(i > 0);
    _restoreFocus(focusWasOurs);
    if (!from.isNull())
        _animate(from, forward, inStore);
    if (beforeShown)
        beforeShown();
    Q_EMIT topChanged(page);
    if (top() == page)
        page->pageShown();
}

void Navigator::_restoreFocus(bool focusWasOurs) {
    Page* page = top();
    if (!page || !isVisible())
        return;
    QWidget* focus = QApplication::focusWidget();
    const bool inPage = focus && page->isAncestorOf(focus);
    if (inPage)
        return;
    // Only take the focus when it was ours (or nobody's) as the page changed: a dialog above keeps it,
    // and so does a control outside the navigator that the user had put it on.
    if (!focusWasOurs && focus && focus->window() == window() && !isAncestorOf(focus) && focus != this)
        return;
    QWidget* wanted = _entries.back().focus;
    if (wanted && page->isAncestorOf(wanted) && wanted->isVisibleTo(page))
        wanted->setFocus(Qt::OtherFocusReason);
    else
        page->setFocus(Qt::OtherFocusReason);
}

void Navigator::_forget(QObject*) {
    // A page deleted while on the stack (its pointer is already cleared): drop it without callbacks.
    const bool wasTop = !_entries.empty() && _entries.back().page.isNull();
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->page.isNull())
            it = _entries.erase(it);
        else
            ++it;
    }
    if (wasTop && top())
        _activateTop(QImage(), false);
}

void Navigator::_animate(const QImage& from, bool forward, bool inStore) {
    Page* page = top();
    if (!page)
        return;
    if (forward)
        new PageTransition(this, from, QImage(), true, page, inStore);
    else
        new PageTransition(this, QImage(), from, false, page, inStore);
}

void Navigator::keyPressEvent(QKeyEvent* event) {
    // Reached only when nothing inside the page used the key; an outer navigator gets it when this one
    // cannot pop.
    if (isBackKey(event) && canPop()) {
        pop();
        event->accept();
        return;
    }
    event->ignore();
}

} // namespace tolvanex
