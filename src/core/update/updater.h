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
    explicit Updater(QObject* parent = nullptr)
        : QObject(parent) {}
    ~Updater() override = default;

    // The remote version check and, when a newer program exists, its background download. Started
    // once per run; nobody waits for its result.
    virtual void checkAndStartDownload() = 0;

    // The start-up look for an installer downloaded completely in an earlier run. When one is newer
    // than the running program the updater asks for it to be offered (installOffered); any other is
    // deleted. done runs when the look is over.
    virtual void checkForDownloadedUpdate(std::function<void()> done) = 0;

    // The update-ready dialog's choices. done(true) when the installation has been started and the
    // program may end; an updater that cannot install reports false.
    virtual void installNow(const QString& fileName, const QString& version, std::function<void(bool)> done) {
        Q_UNUSED(fileName);
        Q_UNUSED(version);
        done(false);
    }
    // done(true) when the script that installs once the program has ended is running.
    virtual void scheduleInstallOnClose(const QString& fileName, std::function<void(bool)> done) {
        Q_UNUSED(fileName);
        done(false);
    }
    // Empty when this machine can install an update; else the sentence that tells the user why not
    // (shown instead of starting anything).
    virtual QString installBlocker() const { return {}; }
    // After a started installation: ends the program, after the short wait that lets the user read why.
    virtual void exitForInstallation() {}

Q_SIGNALS:
    // One event per completed download (the completion stream): the installer's file name and version.
    void completion(const QString& fileName, const QString& version);
    // The start-up look found an installer to offer now or when the program closes.
    void installOffered(const QString& fileName, const QString& version);
};

} // namespace tolvanex
