#pragma once

// The stops of the exam dialogs' number sliders: from 5 to M (the bank, or what a session can draw
// from, held to 5 .. 100) in (M - 5) / 5 divisions, at least one. The stops are whole multiples of 5
// only when M - 5 is; elsewhere each stop is rounded to the nearest whole number (37 offers 5, 10, 16,
// 21, 26, 32 and 37). A value set from outside may lie between two stops until the slider is moved.

#include <vector>

namespace tolvanex {

struct SnapSteps {
    static constexpr int kLeast = 5;
    static constexpr int kMost = 100;

    int min = kLeast;
    int max = kLeast;
    int divisions = 1;

    // The steps for a number available: M = available held to 5 .. 100.
    static SnapSteps forAvailable(int available);

    // The slider's value at stop k (0 .. divisions), before rounding.
    double stopAt(int k) const;
    // The stop nearest to a raw value (held to the range).
    int nearestStop(double raw) const;
    // A raw position turned into the value the slider takes: the nearest stop, rounded.
    int snap(double raw) const;
    // Every value the slider offers, lowest first.
    std::vector<int> values() const;
    // A value held to the slider's range.
    int clamp(int value) const;
    // Where a value sits along the track, 0 .. 1 (0 when the slider cannot move).
    double fraction(double value) const;
    // The value at the next stop above (+1) or below (-1) a value, which need not be on a stop.
    int step(int value, int direction) const;
};

} // namespace tolvanex
