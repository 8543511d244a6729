#include "link/JsonText.h"
#include "support/CommaLocale.h"
#include "support/StrictJson.h"

#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <random>

namespace velmora::link
{
namespace
{
using test::parseStrictly;

// The double nearest to `value` written with 15 significant digits, which JUCE's writer never
// rounds to another double.
double fifteenDigits(double value)
{
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof(digits), value, std::chars_format::scientific, 14).ptr;
    std::from_chars(digits, end, value);
    return value;
}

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
    o->setProperty("fraction", fifteenDigits(mantissa(random) * std::pow(10.0, exponent(random))));
    o->setProperty("big", static_cast<juce::int64>(random() >> 12));
    o->setProperty("flag", random() % 2 == 0);
    o->setProperty("none", juce::var());
    juce::Array<juce::var> list { 0.1, -120.0, juce::var(new juce::DynamicObject()), juce::Array<juce::var>() };
    o->setProperty("list", list);
    return juce::var(o);
}

// A JSON text cut at its numbers: the text between them with the form of each number (whole,
// with a point, with an exponent), and the numbers as doubles.
struct CutAtNumbers
{
    std::string skeleton;
    std::vector<double> numbers;
};

CutAtNumbers cutAtNumbers(const std::string& text)
{
    CutAtNumbers cut;
    for (std::size_t i = 0; i < text.size();)
    {
        if (text[i] == '"') // a string, escapes and all
        {
            const auto start = i++;
            while (text[i] != '"')
                i += text[i] == '\\' ? 2 : 1;
            cut.skeleton += text.substr(start, ++i - start);
        }
        else if (text[i] == '-' || std::isdigit(static_cast<unsigned char>(text[i])))
        {
            double number = 0.0;
            const auto end = static_cast<std::size_t>(std::from_chars(text.data() + i, text.data() + text.size(), number).ptr - text.data());
            const auto token = text.substr(i, end - i);
            cut.numbers.push_back(number);
            cut.skeleton += token.find('.') == std::string::npos ? "#" : "#.";
            cut.skeleton += token.find('e') == std::string::npos ? "" : "e";
            i = end;
        }
        else
            cut.skeleton += text[i++];
    }
    return cut;
}

// Laid out as JUCE's writer lays it out, number for number the same values (the link's digits
// may be fewer).
TEST(JsonText, IsLaidOutAsJuceLaysItOut)
{
    std::mt19937_64 random(11);
    for (int i = 0; i < 2000; ++i)
    {
        const auto document = sampleDocument(random);
        const auto ours = cutAtNumbers(link::toJsonText(document).toStdString());
        const auto juces = cutAtNumbers(juce::JSON::toString(document, true, 15).toStdString());
        ASSERT_EQ(ours.skeleton, juces.skeleton);
        ASSERT_EQ(ours.numbers, juces.numbers) << link::toJsonText(document);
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

// Every finite double reads back, with a strict parser, as the same double: where JUCE's 16
// digits would name another one (or lie above the range), the text carries more.
TEST(JsonText, EveryNumberReadsBackAsTheSameDouble)
{
    constexpr double largest = std::numeric_limits<double>::max(), smallestNormal = std::numeric_limits<double>::min();
    std::vector<double> values { largest, std::nextafter(largest, 0.0), -largest, smallestNormal, std::nextafter(smallestNormal, 0.0),
                                 std::numeric_limits<double>::denorm_min(), 4.9406564584124654e-324 * 3, -0.0, 0.0,
                                 0.1 + 0.2, 1.0 / 3.0, 2.0 / 3.0 * 1e-300, 9007199254740993.0, 123456.00000000001 };
    for (int exponent = -320; exponent <= 308; ++exponent) // each power of ten and its neighbours
    {
        const double power = std::pow(10.0, exponent);
        for (const double value : { power, std::nextafter(power, 0.0), std::nextafter(power, largest) })
            values.insert(values.end(), { value, -value });
    }
    for (int exponent = -1074; exponent <= 1023; exponent += 7) // powers of two, across the subnormals
        values.push_back(std::ldexp(1.0, exponent));

    for (const double value : values)
    {
        const auto text = link::toJsonText(juce::Array<juce::var> { value }).toStdString();
        const auto parsed = parseStrictly(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        const double read = (*parsed)[0].get<double>();
        EXPECT_EQ(read, value) << text;
        EXPECT_EQ(std::signbit(read), std::signbit(value)) << text;
    }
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
        EXPECT_EQ((*parsed)["fraction"].get<double>(), static_cast<double>(document["fraction"]));
        EXPECT_EQ((*parsed)["whole"].get<double>(), static_cast<double>(document["whole"]));
    }
}

} // namespace
} // namespace velmora::link
