#pragma once

#include "link/MeasurementSession.h"

#include <juce_graphics/juce_graphics.h>

namespace velmora::player
{

// Where the plot draws what, so that its pictures can be read back.
struct AnalysisPlotLayout
{
    static constexpr int kWidth = 1200, kHeight = 600;
    static inline const juce::Rectangle<float> plotArea { 70.0f, 90.0f, 1100.0f, 380.0f };

    double fromMs, toMs; // the measured stretch on the plug-in's clock

    float timeToX(double timeMs) const;
};

// Both level curves of a finished measurement over its stretch, in the window's colours: the
// original vocal (cyan) and the live vocal bus (amber) shifted by the chosen alignment, the
// voiced frames that were paired marked with dots, and a caption with the median difference and
// the recommendation. Needs no display.
juce::Image drawAnalysis(const link::MeasurementSession& measurement, double songStartSeconds);

// The layout drawAnalysis uses for this measurement.
AnalysisPlotLayout analysisPlotLayout(const link::MeasurementSession& measurement);

} // namespace velmora::player
