/*
 * Computes slider stops as evenly spaced fractions and rounds them only when a value is handed
 * out, so rounding errors do not add up from stop to stop.
 */
#include "core/exam/snapsteps.h"

#include <algorithm>
#include <cmath>

namespace tolvanex {

SnapSteps SnapSteps::forAvailable(int available) {
    SnapSteps s;
    s.max = std::clamp(available, kLeast, kMost);
    // For 37 this is 32 / 5 = 6 divisions; for 7 it would be 0, and the minimum of 1 keeps stopAt
    // from dividing by zero.
    s.divisions = std::max(1, (s.max - s.min) / 5);
    return s;
}

double SnapSteps::stopAt(int k) const {
    k = std::clamp(k, 0, divisions);
    return min + static_cast<double>(k) * (max - min) / divisions;
}

int SnapSteps::nearestStop(double raw) const {
    if (max <= min)
        return 0;
    const double t = std::clamp((raw - min) / (max - min), 0.0, 1.0);
    // With a maximum of 37, raw 18 lies at 13 / 32 of the track, times 6 is 2.44, so stop 2, which
    // snap rounds to 16.
    return static_cast<int>(std::lround(t * divisions));
}

int SnapSteps::snap(double raw) const {
    return static_cast<int>(std::lround(stopAt(nearestStop(raw))));
}

std::vector<int> SnapSteps::values() const {
    std::vector<int> out;
    for (int k = 0; k <= divisions; ++k) {
        const int v = static_cast<int>(std::lround(stopAt(k)));
        // When the maximum is 5 both stops are 5 and the value is listed once.
        if (out.empty() || out.back() != v)
            out.push_back(v);
    }
    return out;
}

int SnapSteps::clamp(int value) const {
    return std::clamp(value, min, max);
}

double SnapSteps::fraction(double value) const {
    if (max <= min)
        return 0.0;
    return std::clamp((value - min) / (max - min), 0.0, 1.0);
}

int SnapSteps::step(int value, int direction) const {
    // The neighbour the value faces, so that a value between two stops moves towards it rather than
    // back to the stop it lies nearest to.
    const std::vector<int> all = values();
    // From 18 in the stops of 37, up gives 21 and down 16; from 16 itself, up gives 21 and down
    // 10. At either end the value stays on the last stop.
    if (direction > 0) {
        const auto it = std::upper_bound(all.begin(), all.end(), value);
        return it == all.end() ? all.back() : *it;
    }
    const auto it = std::lower_bound(all.begin(), all.end(), value);
    return it == all.begin() ? all.front() : *(it - 1);
}

} // namespace tolvanex
