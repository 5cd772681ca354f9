#include "ui/kit/motion.h"

#include <QGuiApplication>

namespace tolvanex::motion {

namespace {
int state = -1; // -1: not decided yet, 0 off, 1 on
}

bool enabled() {
    if (state < 0)
        state = QGuiApplication::platformName() == QLatin1String("offscreen") ? 0 : 1;
    return state == 1;
}

void setEnabled(bool on) {
    state = on ? 1 : 0;
}

} // namespace tolvanex::motion
