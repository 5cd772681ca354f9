/*
 * Gives the base box its look through a function, which reads the theme colour when called.
 */
#include "ui/shell/panelframe.h"

#include "ui/kit/theme.h"

namespace tolvanex {

PanelFrame::PanelFrame(QWidget* parent)
    : FramedBox(
          [] {
              return FrameLook{OnDark::hover, Theme::current().primaryLight, 1, 10};
          },
          parent) {}

} // namespace tolvanex
