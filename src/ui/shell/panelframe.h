#pragma once

#include <QWidget>

namespace tolvanex {

// A framed box in the panel: a translucent white fill with a light outline.
class PanelFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace tolvanex
