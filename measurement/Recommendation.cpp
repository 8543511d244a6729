/*
 * Turns the level differences of the best alignment into a volume percent or a vocal cut, then
 * closes the session with it. buildRecommendation drives the rest: computeRecommendation does the
 * arithmetic, recommendationMessage and toResultObject render the same Recommendation as text and
 * as data, and link::complete receives both. The capped flag picks between the two outcomes
 * throughout.
 */
#include "measurement/Recommendation.h"

#include "link/LinkKeys.h"
#include "measurement/Percentile.h"
#include "plugin/NumberText.h"

#include <cmath>

namespace velmora::measurement
{
namespace
{
constexpr const char* kMethod = "aligned_gated_rms_median_v2";
} // namespace

double percentForGain(const link::GainCurve& curve, double target)
{
    for (std::size_t k = 1; k < curve.size(); ++k)
    {
        // Stops at the first entry not below the target. With 0.4 at index 49 and 0.5 at index 50,
        // a target of 0.45 stops at k = 50 and gives 49 + 0.5 = 49.5.
        if (curve[k] < target)
            continue;
        const double lo = curve[k - 1], hi = curve[k];
        // A flat step would divide by zero; it yields the lower percent instead.
        const double fraction = hi - lo > 1e-12 ? (target - lo) / (hi - lo) : 0.0;
        return static_cast<double>(k - 1) + fraction;
    }
    return 0.0;
}

Recommendation computeRecommendation(const AlignmentCandidate& best, const link::GainCurve& curve, double pathOffsetDb)
{
    Recommendation r;
    const double median = percentile(best.diffs, 0.5);
    // Amplitude decibels to a linear factor: a median of -8 dB with an offset of +2 dB is -6 dB, a
    // gain of about 0.501.
    r.targetEffectiveGain = std::pow(10.0, (median + pathOffsetDb) / 20.0);
    r.spreadDb = spreadOf(best.diffs);
    r.pathOffsetDb = pathOffsetDb;
    r.usedSeconds = plugin::secondsOfFrames(best.diffs.size());
    r.alignmentMs = best.offsetMs;

    const double fullScaleGain = curve.back();
    // Testing the last entry first means percentForGain is asked only for targets the curve
    // reaches, so its fallback of 0 is not mistaken for a recommendation.
    r.capped = r.targetEffectiveGain > fullScaleGain;
    r.recommendedPercent = r.capped ? 100.0 : percentForGain(curve, r.targetEffectiveGain);
    // Positive, since the ratio exceeds 1 here: a target of 1.26 against a full-scale gain of 1.0
    // asks for a cut of about 2 dB.
    r.reduceVocalDb = r.capped ? 20.0 * std::log10(r.targetEffectiveGain / fullScaleGain) : 0.0;
    return r;
}

juce::String recommendationMessage(const Recommendation& r)
{
    using namespace link::completion;
    auto message = r.capped
        ? reduceVocal.messageText() + plugin::text::oneDecimal(r.reduceVocalDb) + juce::String::fromUTF8(reduceVocalTail)
        : recommended.messageText() + plugin::text::oneDecimal(r.recommendedPercent) + juce::String::fromUTF8(recommendedTail);
    if (r.needsReview())
        message << juce::String::fromUTF8(spreadHead) << plugin::text::oneDecimal(r.spreadDb) << juce::String::fromUTF8(spreadTail);
    return message;
}

juce::var toResultObject(const Recommendation& r)
{
    // Reference counted: the juce::var returned below takes over its lifetime, so there is no
    // delete.
    auto* result = new juce::DynamicObject();
    result->setProperty(link::keys::recommendedPercent, r.recommendedPercent);
    result->setProperty(link::keys::targetEffectiveGain, r.targetEffectiveGain);
    result->setProperty(link::keys::reduceVocalDb, r.reduceVocalDb);
    result->setProperty(link::keys::capped, r.capped);
    result->setProperty(link::keys::spreadDb, r.spreadDb);
    result->setProperty(link::keys::confidence, r.needsReview() ? "review" : "normal");
    result->setProperty(link::keys::pathOffsetDb, r.pathOffsetDb);
    result->setProperty(link::keys::usedSeconds, r.usedSeconds);
    result->setProperty(link::keys::alignmentMs, r.alignmentMs);
    result->setProperty(link::keys::method, kMethod);
    return juce::var(result);
}

void buildRecommendation(link::MeasurementSession& session, const AlignmentCandidate& best)
{
    const auto r = computeRecommendation(best, session.gainCurve, session.pathOffsetDbAtStart);
    // Must follow the same flag as recommendationMessage, or the code and the text would disagree.
    const auto& outcome = r.capped ? link::completion::reduceVocal : link::completion::recommended;
    link::complete(session, outcome.code, recommendationMessage(r), toResultObject(r));
}

} // namespace velmora::measurement
