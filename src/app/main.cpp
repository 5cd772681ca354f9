#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tolvanex"));
    window.setMinimumSize(500, 720);
    window.setGeometry(100, 10, 500, 780);
    window.show();
    return app.exec();
}
