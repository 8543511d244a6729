#pragma once

#include "link/GainCurveRules.h"
#include "link/LinkProtocol.h"
#include "plugin/LevelFrame.h"

#include <optional>

// The inbound messages of the link as plain values, one struct each. The plug-in reads a
// datagram's object into one with that message's parse function, which makes the checks the
// message's own fields need; the player writes its messages from the same structs with
// toMessage, so that both ends name every field alike.
//
// A new inbound message takes one struct, its parse function and its toMessage here, one
// handler in LinkRequestHandler and one schema in docs/schema.
namespace velmora::link
{

// What every inbound message carries besides "v" 1.
struct Envelope
{
    juce::String type;
    juce::String instanceId; // as text; "" when missing ("discover" needs none)
};

// The envelope of a datagram's value; nothing unless it is an object whose "v" is a number in
// [1, 1].
std::optional<Envelope> parseEnvelope(const juce::var& message);

// The loudest level a "monitor" or "reference" may carry (dBFS), and the oldest it may be (ms):
// a level beyond either is dropped.
inline constexpr double kHighestLevelDb = 24.0;
inline constexpr double kMaxAgeMs = 250.0;

// "monitor": one 100 ms level of the song's separated vocal for the live chart.
struct MonitorLevel
{
    juce::String clientId, songId, revision;
    double seq = 0.0;
    double rmsDb = plugin::kNoLevelDb;
    double ageMs = 0.0;
    bool playing = true;
};

// Nothing unless every field passes its check (a "monitor" is never answered).
std::optional<MonitorLevel> parseMonitorLevel(const juce::DynamicObject& message);

// "start": opens a measurement.
struct StartRequest
{
    juce::String sessionId, songId, revision, clientId;
    GainCurve gainCurve;
    double currentPercent = 100.0;
    double durationSeconds = 20.0;
};

// A "start" with the refusals its own fields earn. The link answers them in two steps, and
// checks its own state in between: first the identifiers, then the curve's elements
// ("invalid_curve"), the curve's shape and the other settings.
struct ParsedStart
{
    StartRequest request;
    const CodedMessage* identifiersRefusal = nullptr;
    const CodedMessage* settingsRefusal = nullptr;
};

ParsedStart parseStartRequest(const juce::DynamicObject& message);

// "poll", "cancel" and every other message of a measurement name it with these two texts.
struct SessionAddress
{
    juce::String sessionId, clientId;
};

SessionAddress parseSessionAddress(const juce::DynamicObject& message);

// "reference": one 100 ms level of the separated vocal while a measurement runs.
struct ReferenceLevel
{
    SessionAddress session;
    juce::String songId, revision; // as text
    double seq = 0.0;
    double rmsDb = plugin::kNoLevelDb;
    double ageMs = 0.0;
    bool playing = true;
    bool active = false;
};

// A "reference" with what its checks found; the link looks at each in its own place.
struct ParsedReference
{
    ReferenceLevel level;
    bool hasSeq = false;   // "seq" is a number in [0, 2^53 - 1]
    bool playing = false;  // "playing" is the boolean true
    bool hasLevel = false; // "rmsDb", "active" and "ageMs" pass their checks
};

ParsedReference parseReferenceLevel(const juce::DynamicObject& message);

// The messages as a player sends them to the instance `instanceId`, members in a fixed order.
juce::var discoverMessage();
juce::var toMessage(const juce::String& instanceId, const MonitorLevel& level);
juce::var toMessage(const juce::String& instanceId, const StartRequest& request);
juce::var toMessage(const juce::String& instanceId, const char* type, const SessionAddress& session); // "poll", "cancel"
juce::var toMessage(const juce::String& instanceId, const ReferenceLevel& level);

} // namespace velmora::link
