/*
 * Decides whether a measurement has to be given up. watchFailure compares settings and overruns
 * with the values stored at the start, while completionFailure judges the totals at the end. Both
 * return a pointer to a shared message, or null if no check fails. The first failing check wins,
 * so their order decides what is reported.
 */
#include "measurement/MeasurementLifecycle.h"

#include "plugin/ParameterLayout.h"

#include <cmath>

namespace velmora::measurement
{
namespace
{
constexpr long long kToleratedSettingSteps = 1;
constexpr double kMinAudioSeconds = 1.0;
constexpr double kMinVoicedSeconds = 0.2;
// Just under 5, so a sum of frame lengths that rounds slightly low still counts as five seconds.
constexpr double kMinSingingSeconds = 4.999999;
constexpr double kMaxSilenceMs = 500.0;

// A parameter's value snapped in float lies a hair off its 0.01 dB grid either way, so values
// are compared as whole grid steps: one step is never a change, two always are.
bool movedMoreThanOneStep(double valueDb, double startDb)
{
    const auto steps = [](double db) { return std::llround(db * plugin::kParameterStepsPerDb); };
    // On the 0.01 dB grid, -40.00 to -40.01 is one step and tolerated; -40.02 is two and counts as
    // a change.
    return std::llabs(steps(valueDb) - steps(startDb)) > kToleratedSettingSteps;
}
} // namespace

const link::CodedMessage* watchFailure(const link::MeasurementSession& s, double gateDb, double pathOffsetDb, int overrunCount)
{
    if (movedMoreThanOneStep(gateDb, s.gateDbAtStart) || movedMoreThanOneStep(pathOffsetDb, s.pathOffsetDbAtStart))
        return &link::texts::settingsChanged;
    // Compared with the count at the start, so earlier overruns do no harm.
    if (overrunCount != s.overrunCountAtStart)
        return &link::texts::audioOverrun;
    return nullptr;
}

const link::CodedMessage* completionFailure(const link::MeasurementSession& s, double nowMs)
{
    using namespace link::texts;
    if (s.audioSeconds < kMinAudioSeconds)
        return &noAudio;
    // Comes before the longer limit: 0.1 s is reported as no vocal, 3 s as too short. Swapped,
    // noVocal could not be reached.
    if (s.liveVoicedSeconds < kMinVoicedSeconds)
        return &noVocal;
    if (s.liveVoicedSeconds < kMinSingingSeconds)
        return &vocalTooShort;
    if (s.referenceVoicedSeconds < kMinVoicedSeconds)
        return &noReferenceVocal;
    if (s.pairedSeconds < kMinSingingSeconds)
        return &overlapTooShort;
    // Sufficient totals do not help if the signal broke off more than 500 ms before the end.
    if (nowMs - s.lastLiveFrameMs > kMaxSilenceMs)
        return &audioLost;
    if (nowMs - s.lastReferenceTimeMs > kMaxSilenceMs)
        return &referenceLost;
    if (s.clippingSeen)
        return &clipping;
    return nullptr;
}

} // namespace velmora::measurement
