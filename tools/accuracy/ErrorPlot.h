#pragma once

#include "ErrorSummary.h"

#include <juce_graphics/juce_graphics.h>

namespace velmora::accuracy
{

struct LabelledSummary
{
    juce::String label;
    ErrorSummary summary;
};

// Left, the distribution of the signed error at the default settings, in 0.25 dB bins from
// -5 to +5 dB (larger errors in the end bins); right, the share of measurements within each
// size of error, one curve per group (e.g. per measurement length). Needs no display.
juce::Image drawErrorPlot(const ErrorSummary& atDefault, const std::vector<LabelledSummary>& curves);

} // namespace velmora::accuracy
