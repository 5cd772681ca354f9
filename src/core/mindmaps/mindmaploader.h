#pragma once

// Loads the local mind-map package into memory, one mind map at a time: after each member it pauses, so
// the screen stays live while a large package decodes, and every 10th member (and the last) it publishes
// the growing list. The file is read and parsed on a worker; the members are decoded on the caller's
// thread. One loader runs one loading; destroying it ends the loading without further signals.

#include "core/base/latestresult.h"
#include "core/base/result.h"
#include "core/mindmaps/mindmappackage.h"

#include <QObject>
#include <memory>

namespace tolvanex {

class MindmapPackageLoader : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MindmapPackageLoader)
public:
    static constexpr int kPauseMs = 50;
    static constexpr int kPublishEvery = 10;

    static inline const QString kNoFolderMessage =
        QStringLiteral("Mindmaps directory does not exist check the manager to download the package.");
    static inline const QString kNoPackageMessage = QStringLiteral(
        "MindMaps package file does not exist in the mindmaps directory check the manager to download the "
        "package.");

    explicit MindmapPackageLoader(QObject* parent = nullptr, int pauseMs = kPauseMs);
    ~MindmapPackageLoader() override;

    // Starts the loading; a second call does nothing.
    void start();
    bool isRunning() const { return _running; }

    // The growing list. The same object throughout, so a holder of it sees members appended after the
    // last publication.
    std::shared_ptr<ImageFileList> images() const { return _images; }

Q_SIGNALS:
    // Whether the package file was found; emitted once, before anything else of a loading.
    void packageFound(bool found);
    // images() holds count mind maps and should be shown.
    void published(int count);
    // The loading has ended; error is empty on success, else the text to show ("Exception: " followed
    // by the message for a missing folder or file).
    void finished(const QString& error);

private:
    using Parsed = Result<std::shared_ptr<std::vector<mindmaps::PackageMember>>>;
    static Parsed _readAndParse(const QString& path);
    void _onParsed(Parsed parsed);
    void _decodeNext();
    void _finish(const QString& error);

    int _pauseMs;
    bool _started = false;
    bool _running = false;
    std::shared_ptr<ImageFileList> _images = std::make_shared<ImageFileList>();
    std::shared_ptr<std::vector<mindmaps::PackageMember>> _package;
    size_t _next = 0;
    int _count = 0;
    int _total = 0;
    LatestResult<Parsed> _parse{this};
};

} // namespace tolvanex
