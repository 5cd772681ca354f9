#pragma once

#include <QMetaType>
#include <QString>
#include <optional>

namespace tolvanex {

// What one update check came to.
struct UpdateResult {
    bool updateAvailable = false;
    bool updateDownloaded = false;
    std::optional<QString> remoteVersion;
    std::optional<QString> fileName;
    std::optional<QString> error;

    QString toString() const; // absent values as null
};

} // namespace tolvanex

Q_DECLARE_METATYPE(tolvanex::UpdateResult)
