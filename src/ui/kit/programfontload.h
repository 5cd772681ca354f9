#pragma once

#include <QObject>
#include <functional>

namespace tolvanex {

// The end of the program font's load (startProgramFontLoad, ui/kit/style.h) without a wait for it: `then`
// runs on a later turn of the UI thread, once the registration on the worker is over and the application
// font is set (on the next turn when no load has begun), so that the UI thread is free in between. A
// failed load is left to finishProgramFontLoad's next caller to report. Nothing runs once `context` has
// gone.
void afterProgramFontLoad(QObject* context, std::function<void()> then);

} // namespace tolvanex
