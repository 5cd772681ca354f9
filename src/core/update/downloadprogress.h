#pragma once

#include <QMetaType>
#include <QString>

namespace tolvanex {

// One progress record of the running installer download.
struct DownloadProgress {
    int percentage = 0; // 0 to 100
    qint64 bytesReceived = 0;
    qint64 totalBytes = 0;
    bool completed = false;
    bool cancelled = false;

    QString toString() const;
};

} // namespace tolvanex

Q_DECLARE_METATYPE(tolvanex::DownloadProgress)
