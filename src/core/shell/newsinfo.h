#pragma once

// The drawer's news line, info.json in the data repository: one JSON object whose "info" is the text
// to show. An object without "info" (or with a null one) shows the usual greeting.

#include "core/common/result.h"

#include <QByteArray>
#include <QString>

namespace tolvanex {

// The text the body asks to show; fails when it is not JSON, not an object, or "info" is not a text
// (the shown text then stays as it is). Never throws.
Result<QString> newsInfoText(const QByteArray& body);

} // namespace tolvanex
