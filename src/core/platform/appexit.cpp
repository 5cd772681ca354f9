/*
 * Ends the program through the Qt application when one exists, otherwise through the C runtime.
 */
#include "core/platform/appexit.h"

#include <QCoreApplication>
#include <cstdlib>

namespace tolvanex {

void SystemAppExit::quit(int code) {
    if (QCoreApplication::instance()) {
        QCoreApplication::exit(code);
        return;
    }
    std::exit(code);
}

} // namespace tolvanex
