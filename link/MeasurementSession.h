#pragma once

#include "link/LinkMessages.h"
#include "plugin/ParameterLayout.h"

#include <vector>

namespace velmora::link
{

// The current or last measurement, as the status document reports it. Link worker only, so it
// needs no lock. Its members are there to read; only the transitions below change them, and
// each keeps these rules:
// - state, code and message change together, to a state and a code of the link;
// - `result` is an object in "complete" only, void otherwise;
// - frames, counters and times change only while "measuring";
// - "complete", "error" and "cancelled" keep every member until the next start.
struct MeasurementSession
{
    static constexpr std::size_t kFrameCapacity = 650; // 65 s of frames, above the 60 s maximum

    MeasurementSession()
    {
        liveFrames.reserve(kFrameCapacity);
        referenceFrames.reserve(kFrameCapacity);
    }

    bool isMeasuring() const { return state == link::state::measuring; }

    // The state, its code and its text at once: the transitions' own step.
    void setState(const char* newState, const juce::String& newCode, const juce::String& newMessage);
    void setState(const char* newState, const CodedMessage& text) { setState(newState, text.codeText(), text.messageText()); }

    juce::String sessionId, songId, revision, clientId;
    juce::String state { link::state::idle };
    juce::String code { link::texts::idle.codeText() };
    juce::String message { link::texts::idle.messageText() };
    int clientPort = 0;
    double startMs = 0.0;
    double lastReferenceTimeMs = 0.0;
    double lastReferenceSeq = -1.0;
    double lastLiveFrameMs = 0.0;
    double durationSeconds = 20.0;
    double liveVoicedSeconds = 0.0;
    double referenceVoicedSeconds = 0.0;
    double pairedSeconds = 0.0;
    double audioSeconds = 0.0;
    double currentPercent = 100.0;
    double gateDbAtStart = plugin::kGateRange.byDefault;
    double pathOffsetDbAtStart = plugin::kPathOffsetRange.byDefault;
    bool clippingSeen = false;
    int overrunCountAtStart = 0;
    GainCurve gainCurve;
    std::vector<plugin::LevelFrame> liveFrames;
    std::vector<plugin::ReferenceFrame> referenceFrames;
    juce::var result; // the result object while "complete", else void (written as null)
};

// The transitions of a session, in the order a measurement meets them.

// The plug-in as a "start" finds it: the arrival time, the analysis queue's overrun count and
// the two parameters, which the measurement keeps to notice a change.
struct StartConditions
{
    double nowMs = 0.0;
    int overrunCount = 0;
    double gateDb = 0.0;
    double pathOffsetDb = 0.0;
};

// Opens a measurement for `request`, sent from `clientPort`: everything of the last one is
// replaced and its frames emptied, their room kept. Only while none runs (the request handler
// answers "busy" before).
void start(MeasurementSession& session, StartRequest request, int clientPort, const StartConditions& conditions);

// A reference level of a running measurement, its "seq" newer than any before (the request
// handler drops the others first), dated `frame.timeMs`. The seq is kept either way; a level
// dated no later than the last one goes no further (false). A later one becomes the last, and
// joins the frames when it lies between the start and the deadline, both included; its 100 ms
// count when it is voiced.
bool takeReference(MeasurementSession& session, double seq, const plugin::ReferenceFrame& frame);

// A live frame joins a running measurement when it completed inside the window (false
// otherwise): its 100 ms count, and count as voiced singing when it is voiced; a peak from 0.999
// is clipping.
bool takeLiveFrame(MeasurementSession& session, const plugin::LevelFrame& frame);

// A live frame belongs to the measurement when its whole 100 ms lie after the start and it
// completed by the deadline (both included).
bool isInsideMeasurementWindow(const MeasurementSession& session, double frameTimeMs);

// True once the clock has passed the deadline: a frame dated at the deadline still belongs to
// the measurement, and may reach the worker just after the clock does.
bool isTimeUp(const MeasurementSession& session, double nowMs);

// Ends a running measurement as "cancelled" with this code and text; false when none runs.
bool cancel(MeasurementSession& session, const CodedMessage& cancellation);

// Ends a running measurement as "error" with this code and text, or, before the first, says
// that the link itself failed; false after a measurement has ended.
bool fail(MeasurementSession& session, const CodedMessage& failure);

// The time is up: the voiced pairs found at the chosen alignment, kept whether the measurement
// then completes or fails.
void countPairs(MeasurementSession& session, std::size_t pairCount);

// Ends a running measurement as "complete" with its code ("recommended" or "reduce_vocal"),
// the recommendation's text and the result object; false when none runs.
bool complete(MeasurementSession& session, const char* code, const juce::String& message, const juce::var& result);

// The one player attached to the live chart through "monitor" messages. Held while its last
// accepted "monitor" is less than 1500 ms old; never released explicitly.
struct MonitorLease
{
    static constexpr double kLeaseMs = 1500.0;

    juce::String clientId;
    int clientPort = 0;
    double lastSeq = -1.0;
    double lastContactMs = 0.0; // 0 means never

    bool isHeld(double nowMs) const { return lastContactMs > 0.0 && nowMs - lastContactMs < kLeaseMs; }
    bool isHolder(const juce::String& id, int port) const { return id == clientId && port == clientPort; }
};

} // namespace velmora::link
