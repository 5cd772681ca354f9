#pragma once

#include "ui/kit/page.h"
#include "ui/workspaces/floatingwindow.h"
#include "ui/workspaces/pagecatalogue.h"

#include <QPointer>
#include <functional>

namespace tolvanex {

class Services;

// In-app windows, each hosting a catalogue page in a nested navigator of its own; the window pressed
// last lies on top.
class floating_mode : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(floating_mode)
public:
    struct NamedWindow {
        QString name;
        QPointer<FloatingWindow> window;
    };

    explicit floating_mode(Services& services, QWidget* parent = nullptr);
    ~floating_mode() override;

    // Stacking order, lowest first.
    const QList<NamedWindow>& windows() const { return _windows; }
    QWidget* area() const { return _area; }

    void _addFloatingWindow(const PageCatalogue::Factory& page, const QString& label);
    void _bringToFront(FloatingWindow* window);
    void _closeWindow(FloatingWindow* window);
    void _showActiveWindowsDialog();
    void _showPageSelectionDialog();
    void _onWillPop(std::function<void(bool)> answer);

    void requestLeave(std::function<void(bool)> decide) override { _onWillPop(std::move(decide)); }

private:
    // Asks the windows' pages in turn (Navigator::requestClose); closeThem(true) once all have agreed,
    // closeThem(false) at the first that refuses.
    void _askWindows(QList<QPointer<FloatingWindow>> windows, std::function<void(bool)> closeThem);

    Services& _services;
    QWidget* _area = nullptr;
    QList<NamedWindow> _windows;
};

} // namespace tolvanex
