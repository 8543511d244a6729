#include "plugin/NumberText.h"
#include "support/CommaLocale.h"

#include <gtest/gtest.h>

#include <charconv>
#include <random>

namespace velmora::plugin
{
namespace
{

// The texts every number of the plug-in is written with, whatever the locale and C runtime.
void expectTheSameTextsEverywhere()
{
    const std::pair<double, const char*> oneDecimal[] = {
        { 72.54, "72.5" }, { 100.0, "100.0" }, { 99.96, "100.0" }, { -3.46, "-3.5" }, { 0.25, "0.2" }, { 0.35, "0.3" },
        { -0.04, "0.0" }, { -0.0, "0.0" }, { -0.05, "-0.1" }, { 0.04, "0.0" }, { 1e22, "10000000000000000000000.0" },
    };
    for (const auto& [value, expected] : oneDecimal)
        EXPECT_EQ(plugin::text::oneDecimal(value), expected) << value;

    const std::pair<double, const char*> general[] = {
        { 20.0, "20" }, { 12.3456789, "12.3457" }, { 3.12e-05, "3.12e-05" }, { 0.0001, "0.0001" }, { -7.5, "-7.5" },
        { 1.5e-300, "1.5e-300" }, { -1234567.0, "-1.23457e+06" }, { 0.0, "0" },
    };
    for (const auto& [value, expected] : general)
        EXPECT_EQ(plugin::text::generalNumber(value), expected) << value;

    const std::pair<double, const char*> serialised[] = {
        { 20.0, "20.0" }, { -120.0, "-120.0" }, { 0.3481, "0.3481" }, { -52.37000274658203, "-52.37000274658203" },
        { 1.5e-7, "1.5e-7" }, { 1e6, "1.0e6" }, { 1.0000000000000002, "1.0000000000000002" },
        { 0.1 + 0.2, "0.30000000000000004" }, { std::numeric_limits<double>::max(), "1.7976931348623157e308" },
        { -0.0, "-0.0" }, { 1e-5, "1.0e-5" }, { 123456.789, "123456.789" }, { 9.7, "9.7" }, { 0.1, "0.1" },
        { 1.5e-5, "0.000015" }, { -2.5e6, "-2.5e6" }, { 5e-324, "5.0e-324" },
    };
    for (const auto& [value, expected] : serialised)
        EXPECT_EQ(plugin::text::serialisedDouble(value), expected) << value;
}

TEST(NumberText, IsWrittenTheSameEverywhere)
{
    expectTheSameTextsEverywhere();
}

double readBack(const std::string& text)
{
    double value = std::numeric_limits<double>::quiet_NaN();
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Whether some text of `significantDigits` significant digits reads back as `value`.
bool someTextOfDigitsNames(double value, int significantDigits)
{
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof(digits), value, std::chars_format::scientific, significantDigits - 1).ptr;
    return readBack({ digits, end }) == value;
}

int significantDigitsOf(const std::string& text)
{
    const auto mantissa = text.substr(0, text.find('e'));
    const auto first = mantissa.find_first_of("123456789");
    if (first == std::string::npos)
        return 1;
    const auto last = mantissa.find_last_of("123456789");
    return static_cast<int>(last - first + 1) - (mantissa.find('.', first) < last ? 1 : 0);
}

// What a player reads: the same double, in the fewest digits that name it (one digit fewer names
// another double), laid out as JUCE lays numbers out (a point in every number; exponent notation
// exactly where JUCE uses it). Where JUCE's 16 digits name the double, they are never shorter.
TEST(NumberText, SerialisedDoublesAreTheShortestTextsThatNameThemInJucesLayout)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    int shorterThanJuce = 0;
    for (int i = 0; i < 20'000; ++i)
    {
        const double value = i % 7 == 0 ? std::round(mantissa(random) * 1000.0) / 10.0 : mantissa(random) * std::pow(10.0, exponent(random));
        const auto text = plugin::text::serialisedDouble(value);
        ASSERT_EQ(readBack(text), value) << text;
        const int digits = significantDigitsOf(text);
        if (digits > 1)
            ASSERT_FALSE(someTextOfDigitsNames(value, digits - 1)) << text;

        const auto juceText = juce::var(value).toString().toStdString();
        ASSERT_EQ(text.find('e') == std::string::npos, juceText.find('e') == std::string::npos) << text << " " << juceText;
        ASSERT_NE(text.find('.'), std::string::npos) << text;
        if (readBack(juceText) == value)
        {
            ASSERT_LE(text.size(), juceText.size()) << text << " " << juceText;
            shorterThanJuce += text.size() < juceText.size() ? 1 : 0;
        }
    }
    EXPECT_GT(shorterThanJuce, 0); // 9.7 and its like, where JUCE writes 9.699999999999999
}

TEST(NumberText, ReadsOnlyWholeFiniteNumbers)
{
    struct Case { const char* text; std::optional<double> value; };
    const Case cases[] = { { "-52.37000274658203", -52.37000274658203 }, { "0", 0.0 }, { " 3.5 ", 3.5 }, { "+3", 3.0 },
                           { "1e1", 10.0 }, { "-1E400", std::nullopt }, { "nan", std::nullopt }, { "NaN", std::nullopt },
                           { "inf", std::nullopt }, { "-inf", std::nullopt }, { "", std::nullopt }, { "   ", std::nullopt },
                           { "loud", std::nullopt }, { "3 dB", std::nullopt }, { "3,5", std::nullopt }, { "+-3", std::nullopt },
                           { "0x10", std::nullopt } };
    for (const auto& c : cases)
        EXPECT_EQ(text::parseFiniteNumber(c.text), c.value) << '"' << c.text << '"';
}

class NumberTextUnderACommaLocale : public test::CommaLocale {};

TEST_F(NumberTextUnderACommaLocale, IsWrittenTheSameEverywhere)
{
    if (cppLocaleIsSet)
    {
        ASSERT_TRUE(juce::var(2.5).toString().contains(",")); // JUCE's own writer now writes commas
    }
    expectTheSameTextsEverywhere();
}

} // namespace
} // namespace velmora::plugin
