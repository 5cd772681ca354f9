/*
 * Keeps a set of in-app windows, each known by its label, and lets the user add, raise, list and
 * close them. One list holds them in stacking order, and raising a window moves its entry to the
 * end, so that list and screen agree. Closing a window and leaving the page run through the same
 * chain of questions, which raises each window and waits for its pages to answer. The callbacks
 * hold guarded pointers, since this page or a window may be gone when an answer arrives.
 */
#include "ui/workspaces/floatingmode.h"

#include "ui/kit/appbar.h"
#include "ui/kit/darkpanel.h"
#include "ui/kit/icons.h"
#include "ui/kit/navigator.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"
#include "ui/workspaces/floatingwindow.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace tolvanex {

namespace {

// Lays a row's own widget over the whole row (by default it would get the label's room only).
class WholeRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override {
        editor->setGeometry(option.rect);
    }
};

} // namespace

floating_mode::floating_mode(Services& services, QWidget* parent)
    : Page(parent)
    , _services(services) {
    setObjectName(QStringLiteral("floatingMode"));
    setTitle(QStringLiteral("Floating Windows "));
    QToolButton* list =
        addActionButton(Icons::material(QStringLiteral("list"), Theme::current().onPrimary),
                        QStringLiteral("Show active windows"), [this] { _showActiveWindowsDialog(); });
    list->setObjectName(QStringLiteral("activeWindowsButton"));
    QToolButton* add =
        addActionButton(Icons::material(QStringLiteral("add"), Theme::current().onPrimary),
                        QStringLiteral("Add new window"), [this] { _showPageSelectionDialog(); });
    add->setObjectName(QStringLiteral("addWindowButton"));
    _area = new QWidget;
    _area->setObjectName(QStringLiteral("floatingArea"));
    setBody(_area);
}

floating_mode::~floating_mode() = default;

// The label is the key: while a window named "X" is open, a second request for "X" makes no new
// one but raises the first.
void floating_mode::_addFloatingWindow(const PageCatalogue::Factory& page, const QString& label) {
    for (const NamedWindow& w : std::as_const(_windows))
        if (w.name == label) {
            _bringToFront(w.window);
            SnackBar::showMessage(this, label + QStringLiteral(" is already open."), 1000);
            return;
        }
    auto* window = new FloatingWindow(page, _area);
    window->setObjectName(QStringLiteral("floatingWindow_") + label);
    connect(window, &FloatingWindow::pressed, this, [this, window] { _bringToFront(window); });
    connect(window, &FloatingWindow::closeRequested, this, [this, window] { _closeWindow(window); });
    _windows.append({label, window});
    window->show();
    window->raise();
}

// With A, B, C open, raising A takes it from index 0 and appends it, giving B, C, A. A window that
// is not in the list changes nothing.
void floating_mode::_bringToFront(FloatingWindow* window) {
    for (int i = 0; i < _windows.size(); ++i)
        if (_windows.at(i).window == window) {
            _windows.append(_windows.takeAt(i));
            window->raise();
            return;
        }
}

// Only asks here; the callback deletes the window once its pages have agreed. If they refuse it
// stays open, and in front, since asking has raised it.
void floating_mode::_closeWindow(FloatingWindow* window) {
    if (!window)
        return;
    QPointer<floating_mode> self(this);
    const QPointer<FloatingWindow> asked(window);
    _askWindows({asked}, [self, asked](bool agreed) {
        if (!self || !asked || !agreed)
            return;
        // The index is looked up now rather than before asking, because asking moved the entry to
        // the end and other windows may have come or gone since.
        for (int i = 0; i < self->_windows.size(); ++i)
            if (self->_windows.at(i).window == asked) {
                self->_windows.removeAt(i);
                delete asked.data();
                return;
            }
    });
}

void floating_mode::_askWindows(QList<QPointer<FloatingWindow>> windows,
                                std::function<void(bool)> closeThem) {
    // Each window's pages are asked in turn, the window brought to the front while they are; the first
    // that refuses keeps every window.
    while (!windows.isEmpty() && !windows.first())
        windows.removeFirst();
    // Nobody left to ask counts as agreement, so a page without windows can be left.
    if (windows.isEmpty())
        return closeThem(true);
    const QPointer<FloatingWindow> window = windows.takeFirst();
    _bringToFront(window);
    QPointer<floating_mode> self(this);
    window->navigator()->requestClose([self, windows, closeThem = std::move(closeThem)](bool agreed) {
        if (!self)
            return;
        if (agreed)
            self->_askWindows(windows, closeThem);
        else
            closeThem(false);
    });
}

void floating_mode::_showActiveWindowsDialog() {
    // Names and pointers are copied side by side, so a row keeps meaning the same window even when
    // _windows is reordered. A window that has gone reads null, and its row does nothing.
    QStringList names;
    QList<QPointer<FloatingWindow>> windows;
    for (const NamedWindow& w : std::as_const(_windows)) {
        names << w.name;
        windows << w.window;
    }
    QPointer<floating_mode> self(this);
    const DarkPanel::Rows panel =
        DarkPanel::openRows(this, QStringLiteral("activeWindowsDialog"), QStringLiteral("Active Windows"),
                            names, {}, [self, windows](int row) {
                                if (self && windows.at(row))
                                    self->_bringToFront(windows.at(row));
                            });
    // Each row ends with a close button that closes its window, then the list.
    panel.list->setItemDelegate(new WholeRowDelegate(panel.list));
    for (int i = 0; i < names.size(); ++i) {
        auto* end = new QWidget;
        auto* line = new QHBoxLayout(end);
        line->setContentsMargins(0, 0, Spacing::s, 0);
        line->addStretch(1);
        auto* close = AppBar::makeIconButton(Icons::material(QStringLiteral("close"), OnDark::text),
                                             QStringLiteral("Close"));
        close->setObjectName(QStringLiteral("closeWindow_") + names.at(i));
        line->addWidget(close);
        panel.list->setItemWidget(panel.list->item(i), end);
        FrostedDialog* dialog = panel.dialog;
        // The dialog is the connection's context, so the connection ends with it. It is dismissed
        // whether or not the window's pages agree to close.
        connect(close, &QToolButton::clicked, dialog, [self, window = windows.at(i), dialog] {
            if (self && window)
                self->_closeWindow(window);
            dialog->dismiss();
        });
    }
}

void floating_mode::_showPageSelectionDialog() {
    QPointer<floating_mode> self(this);
    PageCatalogue::showPicker(this, QStringLiteral("floatingPicker"), floatingCatalogue(), false,
                              [self](const CatalogueEntry& entry) {
                                  if (self)
                                      self->_addFloatingWindow(
                                          PageCatalogue::factory(entry.id, self->_services), entry.label);
                              });
}

void floating_mode::_onWillPop(std::function<void(bool)> answer) {
    DarkPanel::Question q;
    q.title = QStringLiteral("Exit Floating Mode?");
    q.text = QStringLiteral("Are you sure you want to exit floating mode?");
    q.actions = {QStringLiteral("No"), QStringLiteral("Yes")};
    q.destructive = true; // the windows go with what they hold: Enter keeps them
    QPointer<floating_mode> self(this);
    // The choice is an index into q.actions: 1 is "Yes", and any other value answers false.
    DarkPanel::ask(this, QStringLiteral("floatingExit"), q, [self, answer](int choice) {
        if (!self || choice != 1)
            return answer(false);
        // Then every window's pages, the one in front first.
        QList<QPointer<FloatingWindow>> windows;
        // Prepending turns the order round: A, B, C, with C on top, are asked as C, B, A. Each is
        // raised as it is asked, so if C agrees and B refuses, the stack ends as A, C, B.
        for (const NamedWindow& w : std::as_const(self->_windows))
            windows.prepend(w.window);
        // Agreement deletes no window here; it is only passed on as the answer to leaving the
        // page.
        self->_askWindows(windows, answer);
    });
}

} // namespace tolvanex
