/*
 * Checks on the calling thread that the folder and the file exist, then hands reading and parsing
 * to a worker through _parse. Its result enters _onParsed(), which starts a chain of _decodeNext()
 * calls, each decoding one member and arming a timer for the next. _package holds the members and
 * _next the place reached, while _images collects the pictures. Failures and success alike end in
 * _finish().
 */
#include "core/mindmaps/mindmaploader.h"

#include <QFileInfo>
#include <QTimer>

namespace tolvanex {

MindmapPackageLoader::MindmapPackageLoader(QObject* parent, int pauseMs)
    : QObject(parent)
    , _pauseMs(pauseMs) {}

MindmapPackageLoader::~MindmapPackageLoader() = default;

void MindmapPackageLoader::start() {
    if (_started)
        return;
    _started = true;
    _running = true;
    const QString exception = QStringLiteral("Exception: ");
    if (!QFileInfo(mindmaps::folder()).isDir()) {
        Q_EMIT packageFound(false);
        return _finish(exception + kNoFolderMessage);
    }
    if (!QFileInfo(mindmaps::packagePath()).isFile()) {
        Q_EMIT packageFound(false);
        return _finish(exception + kNoPackageMessage);
    }
    Q_EMIT packageFound(true);
    // Parsing a package of many pictures takes a while: off the screen's thread.
    _parse.run([path = mindmaps::packagePath()] { return _readAndParse(path); },
               [this](Parsed parsed) { _onParsed(std::move(parsed)); });
}

MindmapPackageLoader::Parsed MindmapPackageLoader::_readAndParse(const QString& path) {
    try {
        return std::make_shared<std::vector<mindmaps::PackageMember>>(
            mindmaps::readPackage(json::readBytes(path)));
    } catch (const std::exception& e) {
        return Failure{QString::fromUtf8(e.what())};
    }
}

void MindmapPackageLoader::_onParsed(Parsed parsed) {
    if (!parsed)
        return _finish(parsed.error());
    _package = std::move(parsed.value());
    _next = 0;
    // An empty package ends at once in success: _decodeNext() finds _next equal to the size and
    // nothing is published.
    _total = int(_package->size());
    _images->reserve(_total);
    _decodeNext();
}

void MindmapPackageLoader::_decodeNext() {
    if (_next == _package->size())
        return _finish(QString());
    try {
        // The Base64 text goes once decoded: each picture is held once.
        _images->append(mindmaps::decodeMember((*_package)[_next]));
    } catch (const std::exception& e) {
        return _finish(QString::fromUtf8(e.what()));
    }
    ++_next;
    ++_count;
    // With 23 members this publishes at 10, 20 and 23; with 20, at 10 and 20 only.
    if (_count % kPublishEvery == 0 || _count == _total)
        Q_EMIT published(_count);
    // The timer is armed after the last member too, so finished() follows the last publication by
    // one pause.
    QTimer::singleShot(_pauseMs, this, &MindmapPackageLoader::_decodeNext);
}

// _running is cleared before the signal, so a slot sees the loader stopped. Pictures decoded
// before a failure stay in _images.
void MindmapPackageLoader::_finish(const QString& error) {
    _running = false;
    _package.reset();
    Q_EMIT finished(error);
}

} // namespace tolvanex
