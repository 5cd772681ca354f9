#include "ui/calc/scrollingcolumn.h"

#include "ui/kit/style.h"

namespace tolvanex {

ScrollingColumn makeScrollingColumn(int spacing, QWidget* parent) {
    ScrollingColumn out;
    out.scroll = new QScrollArea(parent);
    out.scroll->setWidgetResizable(true);
    out.scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    out.column = new QVBoxLayout(content);
    out.column->setContentsMargins(Spacing::l, Spacing::l, Spacing::l, Spacing::l);
    out.column->setSpacing(spacing);
    out.scroll->setWidget(content); // while empty: what the column gets is made in place
    return out;
}

} // namespace tolvanex
