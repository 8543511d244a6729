/*
 * Converts between the link's JSON objects and its message structs, in both directions.
 * parseEnvelope is the one parser that checks the protocol version, and it hands out the type by
 * which a caller can choose among the others, so it belongs before them. The parsers read members
 * through Fields and report bad input in their results: an empty optional, a refusal text or a
 * flag. The builders start from a shared envelope and add members under the same keys that the
 * parsers read.
 */
#include "link/LinkMessages.h"

#include "link/GainCurveRules.h"
#include "link/LinkKeys.h"
#include "link/ValueChecks.h"

namespace velmora::link
{
namespace
{
constexpr double kLowestLevelDb = plugin::kNoLevelDb;

// Typed access to one message's members. The plain readers never fail: an absent member reads as
// empty text or 0, which looks like a real value, so the checks have to be asked separately. Holds
// only a reference, so the message must outlive it.
class Fields
{
public:
    explicit Fields(const juce::DynamicObject& messageToRead) : message(messageToRead) {}

    juce::var operator[](const juce::Identifier& name) const { return message.getProperty(name); }
    juce::String text(const juce::Identifier& name) const { return (*this)[name].toString(); }
    double number(const juce::Identifier& name) const { return static_cast<double>((*this)[name]); }
    bool inRange(const juce::Identifier& name, double lo, double hi) const { return isNumberInRange((*this)[name], lo, hi); }
    bool isIdentifier(const juce::Identifier& name) const { return isValidIdentifier((*this)[name]); }
    bool isBoolean(const juce::Identifier& name) const { return (*this)[name].isBool(); }
    // The type is tested before the conversion, so a number 1 or the text "true" doesn't count as
    // true.
    bool isTrue(const juce::Identifier& name) const { return isBoolean(name) && static_cast<bool>((*this)[name]); }
    bool hasReferenceMetric() const { return text(keys::referenceMetric) == kReferenceMetric; }

private:
    const juce::DynamicObject& message;
};

// The curve's elements in order, or the refusal of the first that is not a gain.
const CodedMessage* readCurve(const juce::var& elements, GainCurve& curve)
{
    const auto* array = elements.getArray();
    // A member that is absent or no array is not refused here; the curve stays empty and the
    // caller's isUsableCurve judges it.
    if (array == nullptr)
        return nullptr;
    curve.reserve(static_cast<std::size_t>(array->size()));
    for (const auto& element : *array)
    {
        // Elements before the refused one stay in `curve`, so after a refusal it may be partly
        // filled.
        if (! isValidCurveElement(element))
            return &texts::invalidCurve;
        curve.push_back(static_cast<double>(element));
    }
    return nullptr;
}

// Returns a new object that nothing owns yet; the builders hand it on as a juce::var, whose
// reference count then frees it.
juce::DynamicObject* envelope(const char* type, const juce::String& instanceId)
{
    auto* message = new juce::DynamicObject();
    message->setProperty(keys::v, kProtocolVersion);
    message->setProperty(keys::type, type);
    message->setProperty(keys::instanceId, instanceId);
    return message;
}

juce::DynamicObject* sessionEnvelope(const char* type, const juce::String& instanceId, const SessionAddress& session)
{
    auto* message = envelope(type, instanceId);
    message->setProperty(keys::sessionId, session.sessionId);
    message->setProperty(keys::clientId, session.clientId);
    return message;
}
} // namespace

std::optional<Envelope> parseEnvelope(const juce::var& message)
{
    const auto* object = message.getDynamicObject();
    // Equal bounds make the range test an equality test on the version. The type and instanceId
    // are not checked here, and come out as empty text when absent.
    if (object == nullptr || ! isNumberInRange(object->getProperty(keys::v), kProtocolVersion, kProtocolVersion))
        return std::nullopt;
    const Fields m(*object);
    return Envelope { m.text(keys::type), m.text(keys::instanceId) };
}

std::optional<MonitorLevel> parseMonitorLevel(const juce::DynamicObject& message)
{
    const Fields m(message);
    // Everything is checked before anything is read, so a MonitorLevel exists only if all of its
    // fields passed. `playing` may be false here, unlike in a start request, but it must be a
    // boolean.
    const bool valid = m.isIdentifier(keys::clientId) && m.isIdentifier(keys::songId) && m.isIdentifier(keys::revision)
                    && m.inRange(keys::seq, 0.0, kMaxSeq) && m.inRange(keys::rmsDb, kLowestLevelDb, kHighestLevelDb)
                    && m.inRange(keys::ageMs, 0.0, kMaxAgeMs) && m.isBoolean(keys::playing) && m.hasReferenceMetric();
    if (! valid)
        return std::nullopt;
    return MonitorLevel { m.text(keys::clientId), m.text(keys::songId),   m.text(keys::revision),
                          m.number(keys::seq),    m.number(keys::rmsDb), m.number(keys::ageMs), m.isTrue(keys::playing) };
}

// Identifiers and settings are judged apart, so both refusals can be set at once and the caller
// decides which counts. The request is filled in even when refused, so its fields may be used only
// after both refusals were found null.
ParsedStart parseStartRequest(const juce::DynamicObject& message)
{
    const Fields m(message);
    ParsedStart parsed;
    auto& r = parsed.request;
    if (! (m.isIdentifier(keys::sessionId) && m.isIdentifier(keys::songId) && m.isIdentifier(keys::revision)
           && m.isIdentifier(keys::clientId)))
        parsed.identifiersRefusal = &texts::invalidIdentifiers;
    r.sessionId = m.text(keys::sessionId);
    r.songId = m.text(keys::songId);
    r.revision = m.text(keys::revision);
    r.clientId = m.text(keys::clientId);

    parsed.settingsRefusal = readCurve(m[keys::gainCurve], r.gainCurve);
    const bool usable = isUsableCurve(r.gainCurve) && m.inRange(keys::currentPercent, 0.0, 100.0)
                     && m.inRange(keys::durationSeconds, kShortestMeasurementSeconds, kLongestMeasurementSeconds)
                     && m.isTrue(keys::playing) && m.hasReferenceMetric();
    // A refusal from readCurve names the more exact cause and is kept; the general one covers an
    // unusable curve, a percentage or duration out of range, playback not running, or another
    // metric.
    if (parsed.settingsRefusal == nullptr && ! usable)
        parsed.settingsRefusal = &texts::invalidStart;
    r.currentPercent = m.number(keys::currentPercent);
    r.durationSeconds = m.number(keys::durationSeconds);
    return parsed;
}

SessionAddress parseSessionAddress(const juce::DynamicObject& message)
{
    const Fields m(message);
    return { m.text(keys::sessionId), m.text(keys::clientId) };
}

// Never refuses a message as a whole: the fields are read unconditionally, and the flags tell the
// caller which of them passed their checks.
ParsedReference parseReferenceLevel(const juce::DynamicObject& message)
{
    const Fields m(message);
    ParsedReference parsed;
    auto& level = parsed.level;
    level.session = parseSessionAddress(message);
    level.songId = m.text(keys::songId);
    level.revision = m.text(keys::revision);
    level.seq = m.number(keys::seq);
    level.rmsDb = m.number(keys::rmsDb);
    level.ageMs = m.number(keys::ageMs);
    level.playing = m.isTrue(keys::playing);
    level.active = m.isTrue(keys::active);
    // An absent seq reads as 0, which is also a permitted seq, so the struct's number alone can't
    // tell whether one was sent.
    parsed.hasSeq = m.inRange(keys::seq, 0.0, kMaxSeq);
    parsed.playing = level.playing;
    // `active` has to be present as a boolean, though either value will do: level.active alone is
    // false both for a sent false and for a missing member.
    parsed.hasLevel = m.inRange(keys::rmsDb, kLowestLevelDb, kHighestLevelDb) && m.isBoolean(keys::active)
                   && m.inRange(keys::ageMs, 0.0, kMaxAgeMs);
    return parsed;
}

juce::var discoverMessage()
{
    // Built without envelope(), since this message carries no instanceId.
    auto* message = new juce::DynamicObject();
    message->setProperty(keys::v, kProtocolVersion);
    message->setProperty(keys::type, messageType::discover);
    return message;
}

juce::var toMessage(const juce::String& instanceId, const MonitorLevel& level)
{
    auto* message = envelope(messageType::monitor, instanceId);
    message->setProperty(keys::clientId, level.clientId);
    message->setProperty(keys::songId, level.songId);
    message->setProperty(keys::revision, level.revision);
    message->setProperty(keys::seq, level.seq);
    message->setProperty(keys::rmsDb, level.rmsDb);
    message->setProperty(keys::ageMs, level.ageMs);
    message->setProperty(keys::playing, level.playing);
    message->setProperty(keys::referenceMetric, kReferenceMetric);
    return message;
}

juce::var toMessage(const juce::String& instanceId, const StartRequest& request)
{
    auto* message = sessionEnvelope(messageType::start, instanceId, { request.sessionId, request.clientId });
    message->setProperty(keys::songId, request.songId);
    message->setProperty(keys::revision, request.revision);
    juce::Array<juce::var> curve;
    for (const double gain : request.gainCurve)
        curve.add(gain);
    message->setProperty(keys::gainCurve, curve);
    message->setProperty(keys::currentPercent, request.currentPercent);
    message->setProperty(keys::durationSeconds, request.durationSeconds);
    // A constant, because parseStartRequest refuses a start whose `playing` is anything but true.
    message->setProperty(keys::playing, true);
    message->setProperty(keys::referenceMetric, kReferenceMetric);
    return message;
}

// For message types that carry nothing beyond the session's address; parseSessionAddress reads
// back the two members added here.
juce::var toMessage(const juce::String& instanceId, const char* type, const SessionAddress& session)
{
    return sessionEnvelope(type, instanceId, session);
}

juce::var toMessage(const juce::String& instanceId, const ReferenceLevel& level)
{
    auto* message = sessionEnvelope(messageType::reference, instanceId, level.session);
    message->setProperty(keys::seq, level.seq);
    message->setProperty(keys::songId, level.songId);
    message->setProperty(keys::revision, level.revision);
    message->setProperty(keys::playing, level.playing);
    message->setProperty(keys::rmsDb, level.rmsDb);
    message->setProperty(keys::active, level.active);
    message->setProperty(keys::ageMs, level.ageMs);
    return message;
}

} // namespace velmora::link
