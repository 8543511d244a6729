#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <utility>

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

inline juce::var object(std::initializer_list<std::pair<const char*, juce::var>> fields)
{
    auto* o = new juce::DynamicObject();
    for (const auto& [key, value] : fields)
        o->setProperty(key, value);
    return juce::var(o);
}

inline juce::var curve(const std::function<double(int)>& gainAt, int count = 101)
{
    juce::Array<juce::var> elements;
    for (int k = 0; k < count; ++k)
        elements.add(gainAt(k));
    return elements;
}

// curve[k] = (k / 100)^2: 0 at 0 %, 1.0 at 100 %.
inline juce::var quadraticCurve()
{
    return curve([](int k) { return (k / 100.0) * (k / 100.0); });
}

inline juce::var startMessage(const juce::String& sessionId = "s1", const juce::String& clientId = "player")
{
    return object({ { "v", 1 }, { "type", "start" }, { "instanceId", kInstanceId }, { "sessionId", sessionId },
                    { "songId", "song" }, { "revision", "r1" }, { "clientId", clientId },
                    { "gainCurve", quadraticCurve() }, { "currentPercent", 50 }, { "durationSeconds", 20 },
                    { "playing", true }, { "referenceMetric", "rms_dbfs_raw_100ms" } });
}

inline juce::var sessionMessage(const char* type, const juce::String& sessionId = "s1", const juce::String& clientId = "player")
{
    return object({ { "v", 1 }, { "type", type }, { "instanceId", kInstanceId }, { "sessionId", sessionId },
                    { "clientId", clientId } });
}

inline juce::var referenceMessage(double seq, double rmsDb = -20.0, double ageMs = 0.0, bool active = true)
{
    auto m = sessionMessage("reference");
    for (const auto& [key, value] : { std::pair<const char*, juce::var> { "seq", seq }, { "songId", "song" },
                                      { "revision", "r1" }, { "playing", true }, { "rmsDb", rmsDb },
                                      { "active", active }, { "ageMs", ageMs } })
        m = with(m, key, value);
    return m;
}

inline juce::var monitorMessage(double seq, const juce::String& clientId = "player", double rmsDb = -20.0,
                                const juce::String& songId = "song", const juce::String& revision = "r1")
{
    return object({ { "v", 1 }, { "type", "monitor" }, { "instanceId", kInstanceId }, { "clientId", clientId },
                    { "songId", songId }, { "revision", revision }, { "seq", seq }, { "rmsDb", rmsDb },
                    { "ageMs", 0 }, { "playing", true }, { "referenceMetric", "rms_dbfs_raw_100ms" } });
}

inline juce::var discoverMessage()
{
    return object({ { "v", 1 }, { "type", "discover" } });
}

} // namespace velmora::test
