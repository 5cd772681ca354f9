#pragma once

#include <QWidget>

namespace tolvanex {

// A widget that opens and closes what it holds (the drawer's panel, the speed dial's buttons): its one
// state, with the slots and the signal that go with it. The widget opens and closes in _openOrClose.
class OpenableWidget : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OpenableWidget)
public:
    // The state the widget is in or moving to.
    bool isOpen() const { return _open; }

public Q_SLOTS:
    void open() { _openOrClose(true); }
    // Closes what the widget holds (not the widget).
    void close() { _openOrClose(false); }
    void toggle() { _openOrClose(!_open); }

Q_SIGNALS:
    void openChanged(bool open);

protected:
    explicit OpenableWidget(QWidget* parent)
        : QWidget(parent) {}
    ~OpenableWidget() override = default;
    // Opens or closes; emits openChanged once the state changed.
    virtual void _openOrClose(bool open) = 0;

    bool _open = false;
};

} // namespace tolvanex
