#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

// Every key of the link's JSON objects, each made once: a juce::Identifier made from text looks
// the text up in JUCE's global string pool under a lock, too slow to repeat for every field of
// every datagram and document, and a name once pooled stays there for a while. The JSON reader
// maps member names onto these and skips every other name, so a datagram never pools a name.
namespace velmora::link::keys
{

// The one list of keys, each written as its own name: VELMORA_LINK_KEYS(X) calls X(name) for
// every key. A key added here is declared below and known to find() alike.
#define VELMORA_LINK_KEYS(X)                                                                        \
    X(v) X(product) X(version) X(type) X(instanceId) X(port) X(sessionId) X(songId) X(revision)      \
    X(state) X(code) X(message) X(durationSeconds) X(elapsedSeconds) X(liveVoicedSeconds)            \
    X(referenceVoicedSeconds) X(pairedSeconds) X(audioSeconds) X(liveDb) X(voiced) X(monitorVersion) \
    X(referenceConnected) X(referencePlaying) X(referenceDb) X(displaySongId) X(displayRevision)     \
    X(plotGeneration) X(currentPercent) X(result) X(clientId) X(seq) X(rmsDb) X(ageMs) X(playing)    \
    X(active) X(referenceMetric) X(gainCurve)                                                        \
    /* the result object's */                                                                        \
    X(recommendedPercent) X(targetEffectiveGain) X(reduceVocalDb) X(capped) X(spreadDb)              \
    X(confidence) X(pathOffsetDb) X(usedSeconds) X(alignmentMs) X(method)

#define VELMORA_DECLARE_LINK_KEY(name) inline const juce::Identifier name { #name };
VELMORA_LINK_KEYS(VELMORA_DECLARE_LINK_KEY)
#undef VELMORA_DECLARE_LINK_KEY

// The key named `name` (UTF-8), or nullptr when the link has no such key. Never pools a name.
const juce::Identifier* find(std::string_view name) noexcept;

} // namespace velmora::link::keys
