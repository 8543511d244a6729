#include "link/JsonText.h"
#include "support/CommaLocale.h"
#include "support/StrictJson.h"

#include <gtest/gtest.h>

#include <random>

namespace velmora::link
{
namespace
{
using test::parseStrictly;

// A document with numbers of every size, whole and fractional, text, nesting and nulls.
juce::var sampleDocument(std::mt19937_64& random)
{
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-9, 9);
    auto* o = new juce::DynamicObject();
    o->setProperty("v", 1);
    o->setProperty("type", "status");
    o->setProperty("text", "quote \" backslash \\ tab \t newline \n unit \x1f end");
    o->setProperty("whole", std::round(mantissa(random) * 100.0));
    o->setProperty("fraction", mantissa(random) * std::pow(10.0, exponent(random)));
    o->setProperty("big", static_cast<juce::int64>(random() >> 12));
    o->setProperty("flag", random() % 2 == 0);
    o->setProperty("none", juce::var());
    juce::Array<juce::var> list { 0.1, -120.0, juce::var(new juce::DynamicObject()), juce::Array<juce::var>() };
    o->setProperty("list", list);
    return juce::var(o);
}

TEST(JsonText, IsLaidOutAsJuceLaysItOut)
{
    std::mt19937_64 random(11);
    for (int i = 0; i < 2000; ++i)
    {
        const auto document = sampleDocument(random);
        ASSERT_EQ(link::toJsonText(document), juce::JSON::toString(document, true, 15));
    }
}

TEST(JsonText, CarriesTextAsRawUtf8AndEscapesEveryControlCharacter)
{
    auto* o = new juce::DynamicObject();
    o->setProperty("message", juce::String::fromUTF8("已取消检测。\"\\u0041\"\n😀\a\x7f"));
    const auto text = link::toJsonText(juce::var(o));
    EXPECT_EQ(text.toStdString(), "{\"message\": \"已取消检测。\\\"\\\\u0041\\\"\\n😀\\u0007\x7f\"}");
    const auto parsed = parseStrictly(text.toStdString());
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ((*parsed)["message"], "已取消检测。\"\\u0041\"\n😀\a\x7f");
}

TEST(JsonText, WritesNonFiniteAndUndefinedValuesAsNull)
{
    juce::Array<juce::var> values { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                    juce::var::undefined(), juce::var() };
    EXPECT_EQ(link::toJsonText(values), "[null, null, null, null]");
}

class JsonTextUnderACommaLocale : public test::CommaLocale {};

TEST_F(JsonTextUnderACommaLocale, StaysJsonWithTheSameValues)
{
    std::mt19937_64 random(13);
    for (int i = 0; i < 200; ++i)
    {
        const auto document = sampleDocument(random);
        const auto parsed = parseStrictly(link::toJsonText(document).toStdString());
        ASSERT_TRUE(parsed.has_value()) << link::toJsonText(document);
        // JUCE's layout keeps 15 to 16 significant digits.
        const double fraction = document["fraction"];
        EXPECT_NEAR((*parsed)["fraction"].get<double>(), fraction, std::abs(fraction) * 1e-14);
        EXPECT_EQ((*parsed)["whole"].get<double>(), static_cast<double>(document["whole"]));
    }
}

} // namespace
} // namespace velmora::link
