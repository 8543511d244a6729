/*
 * Checks that JSON text keeps its meaning while its escapes are rewritten, by exact comparison and
 * by parsing it back.
 */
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

TEST(JuceCompat, EscapesBecomeRfc8259AndBrokenOnesStayAlone)
{
    EXPECT_EQ(rfc8259Escapes(R"("\u0041\u001f\u00e9\uzzzz\u12")", true), juce::String::fromUTF8(R"("\u0041\u001fé\uzzzz\u12")"));
    EXPECT_EQ(rfc8259Escapes(R"("\u00e9\a\\a\\\a")", false), juce::String(R"("\u00e9\u0007\\a\\\u0007")"));
}

} // namespace
} // namespace velmora::compat
