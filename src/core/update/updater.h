#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace tolvanex {

// What the main page needs of the self-updater. The real service implements it; the page may be given
// none, and tests give it a fake.
class Updater : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Updater)
public:
    explicit Updater(QObject* parent = nullptr) : QObject(parent) {}
    ~Updater() override = default;

    // The remote version check and, when a newer program exists, its background download. Started
    // once per run; nobody waits for its result.
    virtual void checkAndStartDownload() = 0;

    // The start-up look for an installer downloaded completely in an earlier run. When one is newer
    // than the running program the updater asks for it to be offered (installOffered); any other is
    // deleted. done runs when the look is over.
    virtual void checkForDownloadedUpdate(std::function<void()> done) = 0;

Q_SIGNALS:
    // One event per completed download (the completion stream): the installer's file name and version.
    void completion(const QString& fileName, const QString& version);
    // The start-up look found an installer to offer now or when the program closes.
    void installOffered(const QString& fileName, const QString& version);
};

} // namespace tolvanex
