/*
 * Tries to open an address in another program, falling back to a snack bar.
 */
#include "ui/common/outsidelink.h"

#include "core/platform/urllauncher.h"
#include "ui/kit/snackbar.h"

#include <QUrl>

namespace tolvanex {

bool openOutside(QWidget* context, UrlLauncher& launcher, const QUrl& url) {
    if (launcher.canLaunch(url) && launcher.launch(url))
        return true;
    // Without a context widget, failure shows only in the return value.
    if (context)
        SnackBar::showMessage(context, kCannotOpenOutsideText.arg(url.toDisplayString()),
                              kCannotOpenOutsideMs);
    return false;
}

} // namespace tolvanex
