#pragma once

// The self-updater's console lines: what it checked, fetched and ran. They are for the one who looks into
// an update, not for every run: shown only in the verbose mode, with the logging rule
// QT_LOGGING_RULES="tolvanex.updater.info=true".

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(updaterLog)

namespace tolvanex {

void printUpdaterLine(const QString& line);

} // namespace tolvanex
