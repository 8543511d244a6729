/*
 * Checks a gain curve's elements singly by range, and the whole curve by length and shape.
 */
#include "link/GainCurveRules.h"

#include "link/ValueChecks.h"

#include <cmath>

namespace velmora::link
{
namespace
{
constexpr double kCurveTolerance = 1e-9;
constexpr double kMinFullScaleGain = 1e-6;
} // namespace

bool isValidCurveElement(const juce::var& element)
{
    return isNumberInRange(element, 0.0, kMaxCurveGain);
}

bool isUsableCurve(const GainCurve& curve)
{
    // The size is tested first because front() needs a non-empty vector.
    if (curve.size() != kGainCurvePoints || std::abs(curve.front()) > kCurveTolerance)
        return false;
    for (std::size_t i = 1; i < curve.size(); ++i)
        if (curve[i - 1] > curve[i] + kCurveTolerance)
            return false;
    // A curve of 101 zeros passes the tests above and fails here.
    return curve.back() > kMinFullScaleGain;
}

} // namespace velmora::link
