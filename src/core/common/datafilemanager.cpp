#include "core/common/datafilemanager.h"

#include "core/text/numberformat.h"

namespace tolvanex {

QString DataFileManager::downloadingText() const {
    return QStringLiteral("Downloading: ") + formatFixed(_progress * 100, 2) + QLatin1Char('%');
}

QString DataFileManager::writingText() const {
    return QStringLiteral("Writing to storage: ") + formatFixed(_progress * 100, 2) + QLatin1Char('%');
}

} // namespace tolvanex
