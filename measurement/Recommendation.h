#pragma once

#include "link/MeasurementSession.h"
#include "measurement/Alignment.h"

namespace velmora::measurement
{

// What a successful measurement recommends, in the order of the result object.
struct Recommendation
{
    double recommendedPercent = 0.0;   // not rounded; 100 when capped
    double targetEffectiveGain = 0.0;  // on the scale of the gain curve
    double reduceVocalDb = 0.0;        // 0 unless capped
    bool capped = false;
    double spreadDb = 0.0;
    double pathOffsetDb = 0.0;
    double usedSeconds = 0.0;
    int alignmentMs = 0;

    bool needsReview() const noexcept { return spreadDb > 6.0; }
};

// The median level difference, corrected by the path calibration, as a gain; through the curve
// a volume percent, or 100 % and a cut of the vocal bus when even 100 % is too quiet.
Recommendation computeRecommendation(const AlignmentCandidate& best, const link::GainCurve& curve, double pathOffsetDb);

// The first point where the curve, read as straight lines between whole percents, reaches the
// target; 0 when no entry reaches it.
double percentForGain(const link::GainCurve& curve, double target);

// The Chinese recommendation, numbers with one decimal, with the spread warning when needed.
juce::String recommendationMessage(const Recommendation& recommendation);

// The ten-key result object of the status document.
juce::var toResultObject(const Recommendation& recommendation);

// Completes a running session: "complete", its code and message, and the result.
void buildRecommendation(link::MeasurementSession& session, const AlignmentCandidate& best);

} // namespace velmora::measurement
