// What the link sends, read by a strict JSON parser as a player's own would read it.

#include "link/LinkTransport.h"
#include "support/LinkFixture.h"
#include "support/StrictJson.h"

namespace velmora
{
namespace
{
using namespace test;

class JsonConformance : public LinkFixture
{
protected:
    // A datagram as a conforming player writes it: `message` with one field replaced.
    void sendAsWritten(const juce::var& message, const char* key, const std::string& value)
    {
        auto json = *parseStrictly(utf8(compat::toSingleLineJson(message)));
        json[key] = value;
        const auto text = json.dump();
        send(link::parseDatagram(text.data(), static_cast<int>(text.size())));
    }
};

TEST_F(JsonConformance, IdentifiersWithControlCharactersComeBackExactly)
{
    std::vector<juce::juce_wchar> characters { 0x7f, 0x2028 };
    for (juce::juce_wchar c = 0; c < 0x20; ++c)
        characters.push_back(c);

    double seq = 0.0;
    for (const auto c : characters)
    {
        const auto songId = utf8(juce::String("a") + juce::String::charToString(c) + "b");
        sendAsWritten(monitorMessage(++seq), "songId", songId);
        send(discoverMessage());

        const auto hello = parseStrictly(reply().text);
        ASSERT_TRUE(hello.has_value()) << "U+" << std::hex << static_cast<int>(c);
        // The link's strings cannot hold U+0000: the parser leaves it out of the identifier.
        EXPECT_EQ((*hello)["displaySongId"], c == 0 ? "ab" : songId) << "U+" << std::hex << static_cast<int>(c);
        EXPECT_TRUE(parseStrictly(publishedText().toStdString()).has_value()) << "U+" << std::hex << static_cast<int>(c);
    }
}

} // namespace
} // namespace velmora
