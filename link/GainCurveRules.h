#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace velmora::link
{

// The player's accompaniment gain for each volume setting 0..100 %, as a linear factor.
// A stored curve has 101 entries, starts within 1e-9 of zero, never falls by more than 1e-9
// and ends above 1e-6.
using GainCurve = std::vector<double>;

inline constexpr std::size_t kGainCurvePoints = 101;
inline constexpr double kMaxCurveGain = 16.0;

// One element of a "gainCurve": a number in [0, 16].
bool isValidCurveElement(const juce::var& element);

// 101 entries, the first within 1e-9 of zero, never falling by more than 1e-9, the last above
// 1e-6.
bool isUsableCurve(const GainCurve& curve);

} // namespace velmora::link
