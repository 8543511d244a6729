/*
 * Checks the two tests applied to untyped JSON values: a number within bounds and an identifier.
 * Both look at the type a juce::var holds and do not convert, although juce::var itself would turn
 * a bool or a text into a number.
 */
#include "link/ValueChecks.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora::link
{
namespace
{
TEST(ValueChecks, NumbersAreFiniteIntegersOrDoublesWithinInclusiveBounds)
{
    EXPECT_TRUE(isNumberInRange(0, 0.0, 1.0));
    EXPECT_TRUE(isNumberInRange(1.0, 0.0, 1.0));
    EXPECT_TRUE(isNumberInRange(juce::int64 { 5 }, 0.0, 10.0));
    EXPECT_FALSE(isNumberInRange(1.0000001, 0.0, 1.0));
    EXPECT_FALSE(isNumberInRange(true, 0.0, 1.0));
    EXPECT_FALSE(isNumberInRange("0.5", 0.0, 1.0));
    EXPECT_FALSE(isNumberInRange(juce::var(), 0.0, 1.0));
    // NaN and infinity are refused on their own account: infinity fails even where the upper bound
    // is infinity.
    EXPECT_FALSE(isNumberInRange(std::numeric_limits<double>::quiet_NaN(), -1e300, 1e300));
    EXPECT_FALSE(isNumberInRange(std::numeric_limits<double>::infinity(), -1e300, std::numeric_limits<double>::infinity()));
}

TEST(ValueChecks, IdentifiersCountCodePoints)
{
    // Each character takes three bytes in UTF-8, so 128 of them are 384 bytes; the limit applies
    // to characters, not bytes.
    EXPECT_TRUE(isValidIdentifier(juce::String::repeatedString(juce::String::fromUTF8("歌"), 128)));
    EXPECT_FALSE(isValidIdentifier(juce::String::repeatedString(juce::String::fromUTF8("歌"), 129)));
    EXPECT_TRUE(isValidIdentifier(juce::String::fromUTF8("😀")));
    EXPECT_FALSE(isValidIdentifier(juce::var(7)));
    EXPECT_FALSE(isValidIdentifier(juce::var("")));
}

} // namespace
} // namespace velmora::link
