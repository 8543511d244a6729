/*
 * Carries a measurement from its start through the incoming frames to "complete", "cancelled" or
 * "error". Frames are admitted by their time against one window, from startMs to the deadline, and
 * their seconds are added up as they come. The transitions test the state first, so one that
 * arrives too late leaves the session as it is.
 */
#include "link/MeasurementSession.h"

namespace velmora::link
{
namespace
{
constexpr double kClippingPeak = 0.999;

bool isFinal(const MeasurementSession& s) { return ! s.isMeasuring() && s.state != state::idle; }

// A start at 1000 ms with 20 s gives 21000.
double deadlineMs(const MeasurementSession& s) { return s.startMs + s.durationSeconds * 1000.0; }

// Every state but "complete" goes without a result.
void enterWithoutResult(MeasurementSession& s, const char* newState, const CodedMessage& text)
{
    s.setState(newState, text);
    s.result = juce::var();
}
} // namespace

void MeasurementSession::setState(const char* newState, const juce::String& newCode, const juce::String& newMessage)
{
    state = newState;
    code = newCode;
    message = newMessage;
}

void start(MeasurementSession& s, StartRequest request, int clientPort, const StartConditions& conditions)
{
    // A debug build stops here; a release build returns and leaves the running measurement
    // untouched.
    jassert(! s.isMeasuring());
    if (s.isMeasuring())
        return;
    s.sessionId = request.sessionId;
    s.songId = request.songId;
    s.revision = request.revision;
    s.clientId = request.clientId;
    s.clientPort = clientPort;
    s.gainCurve = std::move(request.gainCurve);
    s.currentPercent = request.currentPercent;
    s.durationSeconds = request.durationSeconds;
    s.liveFrames.clear();
    s.referenceFrames.clear();
    s.liveVoicedSeconds = s.referenceVoicedSeconds = s.pairedSeconds = s.audioSeconds = 0.0;
    // Below the lowest valid seq, so that a first reference with seq 0 counts as newer.
    s.lastReferenceSeq = -1.0;
    s.startMs = conditions.nowMs;
    s.lastLiveFrameMs = 0.0;
    s.lastReferenceTimeMs = 0.0;
    s.clippingSeen = false;
    s.overrunCountAtStart = conditions.overrunCount;
    s.gateDbAtStart = conditions.gateDb;
    s.pathOffsetDbAtStart = conditions.pathOffsetDb;
    enterWithoutResult(s, state::measuring, texts::measuring);
}

bool takeReference(MeasurementSession& s, double seq, const plugin::ReferenceFrame& frame)
{
    if (! s.isMeasuring())
        return false;
    // Kept before the date is tested, so a level refused for its date cannot come back under the
    // same seq.
    s.lastReferenceSeq = seq;
    if (s.lastReferenceTimeMs >= frame.timeMs)
        return false;
    s.lastReferenceTimeMs = frame.timeMs;

    // A level outside the window still returns true, which lets the caller show it on the chart:
    // with a start at 1000 ms, one dated 950 is shown but not measured.
    if (s.startMs <= frame.timeMs && frame.timeMs <= deadlineMs(s))
    {
        s.referenceFrames.push_back(frame);
        if (frame.voiced)
            s.referenceVoicedSeconds += plugin::kFrameSeconds;
    }
    return true;
}

bool takeLiveFrame(MeasurementSession& s, const plugin::LevelFrame& frame)
{
    if (! s.isMeasuring() || ! isInsideMeasurementWindow(s, frame.timeMs))
        return false;
    s.audioSeconds += plugin::kFrameSeconds;
    s.lastLiveFrameMs = frame.timeMs;
    if (frame.voiced)
        s.liveVoicedSeconds += plugin::kFrameSeconds;
    // Stays set once seen; quieter frames do not clear it before the next start.
    s.clippingSeen = s.clippingSeen || frame.peak >= kClippingPeak;
    s.liveFrames.push_back(frame);
    return true;
}

bool isInsideMeasurementWindow(const MeasurementSession& s, double frameTimeMs)
{
    // Frames are dated at their end. For a start at 1000 ms and 20 s, the first that fits is dated
    // 1100 and the last 21000.
    return s.startMs + plugin::kFrameMs <= frameTimeMs && frameTimeMs <= deadlineMs(s);
}

bool isTimeUp(const MeasurementSession& s, double nowMs)
{
    return nowMs > deadlineMs(s);
}

bool cancel(MeasurementSession& s, const CodedMessage& cancellation)
{
    if (! s.isMeasuring())
        return false;
    enterWithoutResult(s, state::cancelled, cancellation);
    return true;
}

bool fail(MeasurementSession& s, const CodedMessage& failure)
{
    // Idle is not final, so a failure can be reported before the first start. That leaves "error",
    // so a second failure returns false and the first text stays.
    if (isFinal(s))
        return false;
    enterWithoutResult(s, state::error, failure);
    return true;
}

void countPairs(MeasurementSession& s, std::size_t pairCount)
{
    // Has to run before complete or fail, after which the count would be ignored. It sets the
    // value rather than adding to it.
    if (s.isMeasuring())
        s.pairedSeconds = plugin::secondsOfFrames(pairCount);
}

bool complete(MeasurementSession& s, const char* code, const juce::String& message, const juce::var& result)
{
    if (! s.isMeasuring())
        return false;
    // Uses setState directly, because enterWithoutResult would void the result.
    s.setState(state::complete, code, message);
    s.result = result;
    return true;
}

} // namespace velmora::link
