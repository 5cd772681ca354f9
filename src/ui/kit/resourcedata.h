#pragma once

#include <QByteArray>
#include <QString>

namespace tolvanex {

// The bytes of a bundled resource (":/..."), empty when there is none. A resource stored uncompressed
// is not copied: the bytes are the program's own, valid for the whole run.
QByteArray resourceData(const QString& path);

} // namespace tolvanex
