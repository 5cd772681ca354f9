#pragma once

namespace tolvanex::motion {

// Whether the toolkit animates page transitions, sheets and snack bars. Off on the offscreen platform
// (tests and screenshots see the final state at once); a test may also switch it explicitly.
bool enabled();
void setEnabled(bool on);

// Standard durations of the toolkit's transitions, in ms.
inline constexpr int pageTransitionMs = 200;
inline constexpr int sheetTransitionMs = 250;
inline constexpr int fadeMs = 150;

} // namespace tolvanex::motion
