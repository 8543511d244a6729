#include "link/JsonText.h"
#include "link/LinkTransport.h"
#include "link/StatusDocument.h"
#include "measurement/Recommendation.h"
#include "support/LinkMessages.h"

#include <gtest/gtest.h>

namespace velmora::link
{
namespace
{
// Every member name of `value`, a nested object's as "outer.inner", in order.
std::string memberNames(const juce::var& value, const juce::String& prefix = {})
{
    std::string names;
    if (auto* object = value.getDynamicObject())
        for (const auto& member : object->getProperties())
        {
            const auto name = prefix + member.name.toString();
            names += name.toStdString() + " " + memberNames(member.value, name + ".");
        }
    return names;
}

juce::var completedStatus()
{
    MeasurementSession s;
    s.state = state::complete;
    s.result = measurement::toResultObject({});
    const plugin::ReferenceDisplay display;
    return buildStatusDocument({ test::kInstanceId, 39840, s, -20.0f, true, display, 1, 1000.0 });
}

// The reader keeps only the members whose names it knows, so a name the link writes and the
// reader does not know would vanish from every datagram that carries it.
TEST(LinkKeys, EveryMemberTheLinkWritesIsReadBack)
{
    const juce::var everyDocument[] = {
        completedStatus(), asHello(completedStatus()), buildErrorReply(test::kInstanceId, texts::busy),
        test::discoverMessage(), test::monitorMessage(1.0), test::startMessage(),
        test::sessionMessage(messageType::poll), test::sessionMessage(messageType::cancel), test::referenceMessage(1.0),
    };
    for (const auto& document : everyDocument)
    {
        const auto text = toJsonText(document);
        const auto read = parseDatagram(text.toRawUTF8(), static_cast<int>(text.getNumBytesAsUTF8()));
        EXPECT_EQ(memberNames(read), memberNames(document)) << text;
    }
}

} // namespace
} // namespace velmora::link
