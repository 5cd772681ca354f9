#include "core/storage/storewriter.h"
#include "ui/kit/style.h"
#include "ui/shell/myapp.h"
#include "ui/shell/programservices.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv) {
    // The program takes no command-line arguments: Qt sees the program name alone.
    (void)argc;
    int qtArgc = 1;
    // The embedded web views share the window's OpenGL context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(qtArgc, argv);
    // The fonts are registered on a worker from here on, while the services are built.
    tolvanex::startProgramFontLoad();
    // The run's shared services: one network manager, the self-updater, the clock, the settings.
    tolvanex::ProgramServices services;
    // The window is built and shown on the event loop's first turns.
    std::unique_ptr<tolvanex::MyApp> window;
    tolvanex::MyApp::startInTurns(services.services(), [&window](std::unique_ptr<tolvanex::MyApp> built) {
        window = std::move(built);
        window->show();
    });
    const int code = app.exec();
    // What the pages queued is written before the program ends.
    tolvanex::statefile::finishQueuedWrites();
    return code;
}
