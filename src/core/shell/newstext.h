#pragma once

#include <QString>

// The drawer's news box types its text in, one UTF-16 code unit per tick.

namespace tolvanex {

inline constexpr int kNewsTypingIntervalMs = 35;
inline constexpr char kNewsDefaultText[] = "Enjoy using the app.";
// What the box shows after `ticks` ticks of typing `text` (a character outside the Basic Multilingual
// Plane is two code units, so two ticks).
QString typedNewsText(const QString& text, int ticks);

} // namespace tolvanex
