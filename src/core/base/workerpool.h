#pragma once

// The threads the program's own background work runs on: loads, searches, checks of downloaded files,
// tinted pictures and the freeing of large values. They are kept apart from Qt's global pool because
// Qt's painting uses that one from the UI thread: a smooth scale, an image conversion or a fill of many
// spans there is cut into pieces for the global pool and the UI thread waits for all of them, so a
// long load queued on the same pool would hold the frame until it ended. As many threads as the global
// pool has.

class QThreadPool;

namespace tolvanex {

QThreadPool& workerPool();

} // namespace tolvanex
