#include "core/update/updateservice.h"
#include "ui/shell/myapp.h"

#include <QApplication>

int main(int argc, char** argv) {
    // The program takes no command-line arguments: Qt sees the program name alone.
    (void)argc;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // The one self-updater of the run, handed to the main page.
    auto window = tolvanex::MyApp::start(&tolvanex::UpdateService::instance());
    window->show();
    return app.exec();
}
