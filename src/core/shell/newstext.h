#pragma once

#include "core/base/result.h"

#include <QByteArray>
#include <QString>

// The drawer's news box: the text info.json in the data repository asks for, typed in one UTF-16 code
// unit per tick.

namespace tolvanex {

inline constexpr int kNewsTypingIntervalMs = 35;
inline constexpr char kNewsDefaultText[] = "Enjoy using the app.";
// What the box shows after `ticks` ticks of typing `text` (a character outside the Basic Multilingual
// Plane is two code units, so two ticks).
QString typedNewsText(const QString& text, int ticks);

// The text an info.json body asks to show: its object's "info", or kNewsDefaultText when that is absent
// or null. Fails when the body is not JSON, not an object, or "info" is not a text (the shown text then
// stays as it is). Never throws.
Result<QString> newsInfoText(const QByteArray& body);

} // namespace tolvanex
