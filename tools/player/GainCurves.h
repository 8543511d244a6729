#pragma once

#include "link/MeasurementSession.h"

#include <optional>

namespace velmora::player
{

// The accompaniment gain for each volume percent 0..100, as the player sends it in "start".
// `choice` is a built-in curve ("quadratic", "linear", "cubic") or the path of a text file of 101
// numbers. A curve the plug-in would refuse is refused here, with the reason in `error`.
std::optional<link::GainCurve> loadGainCurve(const juce::String& choice, juce::String& error);

// curve[k] = (k / 100)^2: 0 at 0 %, 1.0 at 100 %.
link::GainCurve quadraticGainCurve();

} // namespace velmora::player
