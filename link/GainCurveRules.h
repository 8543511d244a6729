#pragma once

#include "link/MeasurementSession.h"

namespace velmora::link
{

inline constexpr std::size_t kGainCurvePoints = 101;
inline constexpr double kMaxCurveGain = 16.0;

// One element of a "gainCurve": a number in [0, 16].
bool isValidCurveElement(const juce::var& element);

// 101 entries, the first within 1e-9 of zero, never falling by more than 1e-9, the last above
// 1e-6.
bool isUsableCurve(const GainCurve& curve);

} // namespace velmora::link
