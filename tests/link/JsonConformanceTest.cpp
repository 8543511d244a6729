// What the link sends, read by a strict JSON parser as a player's own would read it.

#include "link/LinkTransport.h"
#include "support/LinkFixture.h"
#include "support/StrictJson.h"

namespace velmora::link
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
        auto json = *parseStrictly(utf8(link::toJsonText(message)));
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
    std::string shown;
    for (const auto c : characters)
    {
        const auto songId = "a" + utf8(juce::String::charToString(c)) + "b";
        sendAsWritten(monitorMessage(++seq), "songId", c == 0 ? std::string("a\0b", 3) : songId);
        send(discoverMessage());

        const auto hello = parseStrictly(reply().text);
        ASSERT_TRUE(hello.has_value()) << "U+" << std::hex << static_cast<int>(c);
        // The link's strings cannot hold U+0000: a datagram with one does not parse and is dropped.
        shown = c == 0 ? shown : songId;
        EXPECT_EQ((*hello)["displaySongId"], shown) << "U+" << std::hex << static_cast<int>(c);
        EXPECT_TRUE(parseStrictly(publishedText().toStdString()).has_value()) << "U+" << std::hex << static_cast<int>(c);
    }
}

} // namespace
} // namespace velmora::link
