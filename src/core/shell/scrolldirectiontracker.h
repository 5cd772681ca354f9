#pragma once

#include <QObject>
#include <QTimer>

namespace tolvanex {

// What the floating scroll button shows, worked out from the scroll offsets alone.
//
// The first move towards the end shows it pointing to the end; a turn back towards the start while it
// points to the end shows it pointing to the start. It hides once scrolling stops (no offset change for
// idleInterval ms). A further move in the direction it already points to leaves it hidden, so it shows
// again only when the direction changes. Moves the program makes itself (an animated jump) count as
// scrolling but never as a direction.
class ScrollDirectionTracker : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScrollDirectionTracker)
public:
    static constexpr int defaultIdleMs = 250;

    explicit ScrollDirectionTracker(QObject* parent = nullptr);
    ~ScrollDirectionTracker() override;

    // The offset the next change is measured from; changes nothing that shows.
    void setOffset(double offset);
    // A new scroll offset. userDriven is false for moves the program makes itself.
    void offsetChanged(double offset, bool userDriven = true);

    bool visible() const { return _visible; }
    bool pointsToEnd() const { return _pointsToEnd; }
    bool scrolling() const { return _idle.isActive(); }

    int idleInterval() const { return _idle.interval(); }
    void setIdleInterval(int ms) { _idle.setInterval(ms); }

Q_SIGNALS:
    // visible() or pointsToEnd() changed.
    void changed();

private:
    void _update(int direction, bool scrolling);

    QTimer _idle;
    double _offset = 0;
    bool _visible = false;
    bool _pointsToEnd = false;
};

} // namespace tolvanex
