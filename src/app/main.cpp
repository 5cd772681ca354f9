#include "ui/shell/myapp.h"

#include <QApplication>

int main(int argc, char** argv) {
    // The program takes no command-line arguments: Qt sees the program name alone.
    (void)argc;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // No self-updater yet: the main page is given none.
    auto window = tolvanex::MyApp::start(nullptr);
    window->show();
    return app.exec();
}
