#pragma once

// How far a kit sheet stands in its window and the slide that moves it: the side sheet and the bottom
// sheet open and close through it.

#include <QEasingCurve>
#include <QObject>
#include <functional>

class QVariantAnimation;
class QWidget;

namespace tolvanex {

// Where a sheet stands, from 0 (outside its edge) to 1 (fully in), and the slide between the two. Each
// step of a slide calls moved (the sheet lays its panel out again); a slide out ends in closed. With
// motion off (motion::enabled()) a sheet opens and closes at once.
class SheetSlide : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SheetSlide)
public:
    struct Timing {
        int durationMs;  // a slide over the whole way
        bool byDistance; // a shorter slide takes its share of durationMs, and 1 ms more
        QEasingCurve::Type opening;
        QEasingCurve::Type closing;
    };

    // The slide belongs to the sheet.
    SheetSlide(QWidget* sheet, Timing timing, std::function<void()> moved, std::function<void()> closed);
    ~SheetSlide() override;

    qreal shown() const { return _shown; }
    // Puts the sheet where it stands without a slide (a drag); the caller lays it out.
    void setShown(qreal shown) { _shown = shown; }
    void stop();
    // For ModalOverlay::aboutToOpen: from outside the edge in, or in at once with motion off.
    void open();
    // For ModalOverlay::startClose: out, then closed; closed at once with motion off or while the sheet
    // is not shown.
    void close();
    void slideTo(qreal shown, bool thenClose);

private:
    QWidget* _sheet;
    Timing _timing;
    std::function<void()> _closed;
    QVariantAnimation* _anim;
    qreal _shown = 1;
};

} // namespace tolvanex
