// Serves the sample data repository on 127.0.0.1 the way the program expects the real one: the folder at
// "/", "/main/", "/refs/heads/main/" and "/raw/refs/heads/main/". Runs until it is killed.

#include "testhttpserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sample-repo"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Serves the sample data repository on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on."),
                                        QStringLiteral("port"), QStringLiteral("8765"));
    const QCommandLineOption rootOption(QStringLiteral("root"), QStringLiteral("Folder to serve."),
                                        QStringLiteral("folder"));
    parser.addOption(portOption);
    parser.addOption(rootOption);
    parser.process(app);

    QTextStream err(stderr);
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        err << "sample-repo: invalid port " << parser.value(portOption) << Qt::endl;
        return 2;
    }
    const QString root = parser.value(rootOption);
    if (root.isEmpty() || !QDir(root).exists()) {
        err << "sample-repo: --root must name an existing folder" << Qt::endl;
        return 2;
    }

    tolvanex::TestHttpServer server;
    server.serveDirectory(QStringLiteral("/"), root);
    server.serveDirectory(QStringLiteral("/main/"), root);
    server.serveDirectory(QStringLiteral("/refs/heads/main/"), root);
    // set.json through the code-hosting service's web form, as the mind-map manager asks for it.
    server.serveDirectory(QStringLiteral("/raw/refs/heads/main/"), root);
    // The second leaflet repository, as the default build setting names it.
    server.serveDirectory(QStringLiteral("/leaf2/main/"), QDir(root).filePath(QStringLiteral("leaf2")));
    if (!server.listen(static_cast<quint16>(port))) {
        err << "sample-repo: cannot listen on 127.0.0.1:" << port << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "Serving " << QDir(root).absolutePath() << " at " << server.baseUrl() << Qt::endl;
    return app.exec();
}
