#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

// Every key of the link's JSON objects, each made once: a juce::Identifier made from text looks
// the text up in JUCE's global string pool under a lock, too slow to repeat for every field of
// every datagram and document, and a name once pooled stays there for a while. The JSON reader
// maps member names onto these and skips every other name, so a datagram never pools a name.
namespace velmora::link::keys
{

inline const juce::Identifier v { "v" };
inline const juce::Identifier product { "product" };
inline const juce::Identifier version { "version" };
inline const juce::Identifier type { "type" };
inline const juce::Identifier instanceId { "instanceId" };
inline const juce::Identifier port { "port" };
inline const juce::Identifier sessionId { "sessionId" };
inline const juce::Identifier songId { "songId" };
inline const juce::Identifier revision { "revision" };
inline const juce::Identifier state { "state" };
inline const juce::Identifier code { "code" };
inline const juce::Identifier message { "message" };
inline const juce::Identifier durationSeconds { "durationSeconds" };
inline const juce::Identifier elapsedSeconds { "elapsedSeconds" };
inline const juce::Identifier liveVoicedSeconds { "liveVoicedSeconds" };
inline const juce::Identifier referenceVoicedSeconds { "referenceVoicedSeconds" };
inline const juce::Identifier pairedSeconds { "pairedSeconds" };
inline const juce::Identifier audioSeconds { "audioSeconds" };
inline const juce::Identifier liveDb { "liveDb" };
inline const juce::Identifier voiced { "voiced" };
inline const juce::Identifier monitorVersion { "monitorVersion" };
inline const juce::Identifier referenceConnected { "referenceConnected" };
inline const juce::Identifier referencePlaying { "referencePlaying" };
inline const juce::Identifier referenceDb { "referenceDb" };
inline const juce::Identifier displaySongId { "displaySongId" };
inline const juce::Identifier displayRevision { "displayRevision" };
inline const juce::Identifier plotGeneration { "plotGeneration" };
inline const juce::Identifier currentPercent { "currentPercent" };
inline const juce::Identifier result { "result" };
inline const juce::Identifier clientId { "clientId" };
inline const juce::Identifier seq { "seq" };
inline const juce::Identifier rmsDb { "rmsDb" };
inline const juce::Identifier ageMs { "ageMs" };
inline const juce::Identifier playing { "playing" };
inline const juce::Identifier active { "active" };
inline const juce::Identifier referenceMetric { "referenceMetric" };
inline const juce::Identifier gainCurve { "gainCurve" };

// The result object's.
inline const juce::Identifier recommendedPercent { "recommendedPercent" };
inline const juce::Identifier targetEffectiveGain { "targetEffectiveGain" };
inline const juce::Identifier reduceVocalDb { "reduceVocalDb" };
inline const juce::Identifier capped { "capped" };
inline const juce::Identifier spreadDb { "spreadDb" };
inline const juce::Identifier confidence { "confidence" };
inline const juce::Identifier pathOffsetDb { "pathOffsetDb" };
inline const juce::Identifier usedSeconds { "usedSeconds" };
inline const juce::Identifier alignmentMs { "alignmentMs" };
inline const juce::Identifier method { "method" };

// The key named `name` (UTF-8), or nullptr when the link has no such key. Never pools a name.
const juce::Identifier* find(std::string_view name) noexcept;

} // namespace velmora::link::keys
