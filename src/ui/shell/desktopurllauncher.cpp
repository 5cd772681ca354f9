/*
 * Opens a URL through QDesktopServices, returning false when canLaunch refuses it or the opening
 * fails.
 */
#include "ui/shell/desktopurllauncher.h"

#include <QDesktopServices>

namespace tolvanex {

bool DesktopUrlLauncher::launch(const QUrl& url) {
    return canLaunch(url) && QDesktopServices::openUrl(url);
}

} // namespace tolvanex
