/*
 * Loads gain curves by built-in name and from temporary files, and checks that unusable files are
 * refused with an error that says why.
 */
#include "player/GainCurves.h"

#include <gtest/gtest.h>

namespace velmora::player
{
namespace
{
juce::String curveFileError(const juce::String& contents)
{
    const auto file = juce::File::createTempFile(".txt");
    file.replaceWithText(contents);
    juce::String error;
    const auto curve = loadGainCurve(file.getFullPathName(), error);
    // The file can go before the result is looked at, since the curve and the error are already in
    // memory.
    file.deleteFile();
    return curve ? juce::String("accepted") : error;
}

juce::String numbers(int count, const std::function<double(int)>& value)
{
    juce::StringArray lines;
    // Nine decimals are written, which is why an error quotes 16.2 as "16.200000000".
    for (int k = 0; k < count; ++k)
        lines.add(juce::String(value(k), 9));
    return lines.joinIntoString("\n");
}

TEST(GainCurves, BuiltInCurvesRunFromZeroToOne)
{
    juce::String error;
    for (const char* name : { "linear", "quadratic", "cubic" })
    {
        const auto curve = loadGainCurve(name, error);
        ASSERT_TRUE(curve) << name;
        ASSERT_EQ(curve->size(), 101u);
        EXPECT_EQ(curve->front(), 0.0);
        EXPECT_EQ(curve->back(), 1.0);
    }
    EXPECT_NEAR((*loadGainCurve("quadratic", error))[50], 0.25, 1e-12);
}

TEST(GainCurves, CurveFilesAreCheckedBeforeSending)
{
    // This curve ends at 2.0, so a file, unlike the built-in curves, may go above 1.
    EXPECT_EQ(curveFileError(numbers(101, [](int k) { return k / 50.0; })), "accepted");
    EXPECT_TRUE(curveFileError(numbers(100, [](int k) { return k / 50.0; })).contains("found 100"));
    // Entry 50 drops to 0.1 after 0.98 at entry 49.
    EXPECT_TRUE(curveFileError(numbers(101, [](int k) { return k == 50 ? 0.1 : k / 50.0; })).contains("never falling"));
    EXPECT_TRUE(curveFileError(numbers(101, [](int k) { return k == 0 ? 0.5 : 1.0; })).contains("the first 0"));
    // Four words are also far too few, but the unreadable one is reported before the count.
    EXPECT_TRUE(curveFileError("0 0.5 loud 1").contains("\"loud\" is not a gain"));
    EXPECT_TRUE(curveFileError("0 0.5 1e 1").contains("\"1e\" is not a gain")); // once read as 1
    EXPECT_TRUE(curveFileError("0 0.5 nan 1").contains("\"nan\" is not a gain"));
    // Entry 80 is 16.0 and passes; entry 81, at 16.2, is the first refused.
    EXPECT_TRUE(curveFileError(numbers(101, [](int k) { return k * 0.2; })).contains("\"16.200000000\" is not a gain"));

    juce::String error;
    // A name that is neither built in nor an existing file fails, and the error lists the built-in
    // names.
    EXPECT_FALSE(loadGainCurve("no-such-curve.txt", error));
    EXPECT_TRUE(error.contains("built-in: linear, quadratic, cubic"));
}

} // namespace
} // namespace velmora::player
