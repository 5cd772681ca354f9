#pragma once

#include "ui/kit/modaloverlay.h"

#include <QPointer>
#include <functional>

namespace tolvanex {

class SheetSlide;

// A modal side sheet at the window's end edge: as high as the window, slides in from the edge while
// the scrim and the sheet's shadow fade in, and back out on closing (250 ms each); a tap outside or Esc
// dismisses it.
class SideSheet : public ModalOverlay {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SideSheet)
public:
    static constexpr int kDurationMs = 250;

    explicit SideSheet(QWidget* anyWidgetInWindow);
    ~SideSheet() override;

    // The sheet takes ownership and lays the content over the whole panel.
    void setContent(QWidget* content);
    QWidget* content() const { return _content; }
    // The sheet's width for a window width, asked on every layout; at most the window's. 300 unless set.
    using WidthRule = std::function<int(int windowWidth)>;
    void setWidthRule(WidthRule rule) { _widthRule = std::move(rule); }

protected:
    void layoutPanel() override;
    void aboutToOpen() override;
    void startClose() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> _content;
    SheetSlide* _slide = nullptr; // 0 outside the edge, 1 fully in
    WidthRule _widthRule;
};

} // namespace tolvanex
