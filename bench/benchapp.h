#pragma once

// The one application object of a benchmark run, made on first use: a QApplication on the offscreen
// platform, so that benchmarks of pictures and of widgets can share it. Null when some other
// application object exists already.

#include <QApplication>
#include <QCoreApplication>

namespace tolvanex::bench {

inline QApplication* application() {
    static int argc = 1;
    static char name[] = "tolvanex_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
    }
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

} // namespace tolvanex::bench
