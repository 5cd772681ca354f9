#pragma once

#include "ui/kit/modaloverlay.h"

namespace tolvanex {

class SheetSlide;

// A modal bottom sheet: slides up from the bottom edge, rounded top corners and a drag handle; a tap
// outside, Esc or dragging it down dismisses it.
class BottomSheet : public ModalOverlay {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BottomSheet)
public:
    explicit BottomSheet(QWidget* anyWidgetInWindow);
    ~BottomSheet() override;

    // The sheet takes ownership; its height is the content's size hint, at most 9/16 of the window.
    void setContent(QWidget* content);
    QWidget* content() const { return _content; }
    // A sheet of a fixed share of the window's height (0 < fraction <= 1) instead of its content's size
    // hint; 0 brings the size hint back.
    void setHeightFraction(qreal fraction) { _heightFraction = fraction; }

protected:
    void layoutPanel() override;
    void aboutToOpen() override;
    void startClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int _sheetHeight() const;

    QWidget* _content = nullptr;
    SheetSlide* _slide = nullptr; // 0 hidden below the edge, 1 fully up
    qreal _heightFraction = 0;
    int _dragStartY = -1;
    qreal _dragStartShown = 1;
};

} // namespace tolvanex
