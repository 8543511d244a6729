#include "plugin/JuceCompat.h"

#include <gtest/gtest.h>

namespace velmora::compat
{
namespace
{
TEST(JuceCompat, JsonCarriesTextAsRawUtf8AndKeepsOtherEscapes)
{
    auto* o = new juce::DynamicObject();
    o->setProperty("message", juce::String::fromUTF8("已取消检测。\"\\u0041\"\n😀"));
    const auto text = toSingleLineJson(juce::var(o));
    EXPECT_EQ(std::string(text.toRawUTF8()), std::string("{\"message\": \"已取消检测。\\\"\\\\u0041\\\"\\n😀\"}"));
    EXPECT_EQ(juce::JSON::parse(text)["message"].toString(), juce::String::fromUTF8("已取消检测。\"\\u0041\"\n😀"));
}

TEST(JuceCompat, UnescapeLeavesAsciiEscapesAndBrokenEscapesAlone)
{
    EXPECT_EQ(unescapeNonAscii(R"("\u0041\u001f\u00e9\uzzzz\u12")"), juce::String::fromUTF8(R"("\u0041\u001fé\uzzzz\u12")"));
}

} // namespace
} // namespace velmora::compat
