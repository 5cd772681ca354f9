#pragma once

#include "core/platform/urllauncher.h"

namespace tolvanex {

// The desktop's own opener (QDesktopServices): the browser, the mail program, the file's program.
class DesktopUrlLauncher : public UrlLauncher {
public:
    bool launch(const QUrl& url) override;
};

} // namespace tolvanex
