#pragma once

#include "player/PlayerLink.h"
#include "player/GainCurves.h"
#include "player/PlayerMessages.h"

#include <functional>
#include <initializer_list>
#include <utility>

// Messages of a well-behaved player with fixed ids, and the means to spoil them field by field.
namespace velmora::test
{

inline const juce::String kInstanceId = "0123456789abcdef0123456789abcdef";
inline constexpr int kPlayerPort = 50000;
inline constexpr int kOtherPort = 50001;

// A copy of `message` with `key` set (or added at the end). The value is assigned directly:
// setProperty() keeps an old value that merely compares equal (1.0 and true, say).
inline juce::var with(const juce::var& message, const char* key, const juce::var& value)
{
    auto copy = message.clone();
    auto& properties = copy.getDynamicObject()->getProperties();
    if (auto* existing = properties.getVarPointer(key))
        *existing = value;
    else
        properties.set(key, value);
    return copy;
}

inline juce::var without(const juce::var& message, const char* key)
{
    auto copy = message.clone();
    copy.getDynamicObject()->removeProperty(key);
    return copy;
}

inline juce::var curve(const std::function<double(int)>& gainAt, int count = 101)
{
    juce::Array<juce::var> elements;
    for (int k = 0; k < count; ++k)
        elements.add(gainAt(k));
    return elements;
}

inline player::PlayerIdentity identity(const juce::String& sessionId = "s1", const juce::String& clientId = "player")
{
    return { kInstanceId, clientId, "song", "r1", sessionId };
}

// Song "song", revision "r1", the quadratic curve, 50 %, 20 s.
inline juce::var startMessage(const juce::String& sessionId = "s1", const juce::String& clientId = "player")
{
    return player::startMessage(identity(sessionId, clientId), player::quadraticGainCurve(), 50.0, 20.0);
}

// A message of any type that carries the session's ids.
inline juce::var sessionMessage(const char* type, const juce::String& sessionId = "s1", const juce::String& clientId = "player")
{
    return with(player::pollMessage(identity(sessionId, clientId)), "type", type);
}

inline juce::var referenceMessage(double seq, double rmsDb = -20.0, double ageMs = 0.0, bool active = true)
{
    return player::referenceMessage(identity(), { seq, rmsDb, ageMs, active, true });
}

inline juce::var monitorMessage(double seq, const juce::String& clientId = "player", double rmsDb = -20.0,
                                const juce::String& songId = "song", const juce::String& revision = "r1")
{
    return player::monitorMessage({ kInstanceId, clientId, songId, revision, {} }, { seq, rmsDb, 0.0, false, true });
}

inline juce::var discoverMessage()
{
    return player::discoverMessage();
}

// Datagrams that reach the player until none has come for `quietMs`.
inline int countReplies(player::PlayerLink& link, int quietMs = 100)
{
    int count = 0;
    while (link.receiveBytes(quietMs))
        ++count;
    return count;
}

} // namespace velmora::test
