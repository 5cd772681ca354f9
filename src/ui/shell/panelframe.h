#pragma once

#include "ui/kit/framedbox.h"

namespace tolvanex {

// A framed box in the panel: a translucent white fill with an outline in the theme's light primary.
class PanelFrame : public FramedBox {
public:
    explicit PanelFrame(QWidget* parent = nullptr);
};

} // namespace tolvanex
