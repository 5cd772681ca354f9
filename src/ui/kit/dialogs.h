#pragma once

// The toolkit's dialogs: all window-modal overlays with a callback, never a nested event loop.
#include "ui/kit/alertdialog.h"
#include "ui/kit/bottomsheet.h"
#include "ui/kit/frosteddialog.h"
#include "ui/kit/modaloverlay.h"
