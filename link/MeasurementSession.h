#pragma once

#include "link/LinkProtocol.h"
#include "plugin/LevelFrame.h"
#include "plugin/ParameterLayout.h"

#include <vector>

namespace velmora::link
{

// The player's accompaniment gain for each volume setting 0..100 %, as a linear factor.
// A stored curve has 101 entries, starts within 1e-9 of zero, never falls by more than 1e-9
// and ends above 1e-6.
using GainCurve = std::vector<double>;

// The current or last measurement. Link worker only, so it needs no lock.
struct MeasurementSession
{
    static constexpr std::size_t kFrameCapacity = 650; // 65 s of frames, above the 60 s maximum

    MeasurementSession()
    {
        liveFrames.reserve(kFrameCapacity);
        referenceFrames.reserve(kFrameCapacity);
    }

    bool isMeasuring() const { return state == link::state::measuring; }

    void setState(const char* newState, const link::CodedMessage& text)
    {
        state = newState;
        code = text.codeText();
        message = text.messageText();
    }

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
