#pragma once

#include <juce_graphics/juce_graphics.h>
#include <gtest/gtest.h>

// Probing rendered images: colours are compared per channel, within a tolerance.
namespace velmora::test
{

inline bool near(juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs(a.getRed() - b.getRed()) <= tolerance && std::abs(a.getGreen() - b.getGreen()) <= tolerance
        && std::abs(a.getBlue() - b.getBlue()) <= tolerance;
}

inline ::testing::AssertionResult pixelIs(const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 3)
{
    const auto actual = image.getPixelAt(x, y);
    if (near(actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.toDisplayString(true)
                                         << ", expected " << expected.toDisplayString(true);
}

// Whether any pixel of the rectangle is close to the colour (anti-aliased edges blend a thin
// line with what lies beneath, hence the default tolerance).
inline bool anyPixel(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 50)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (near(image.getPixelAt(x, y), colour, tolerance))
                return true;
    return false;
}

// Whether `shown` has exactly the pixels of `expected` in `area` (inside both), or the first
// that differs, with what `expected` is ("a full paint draws"). Each image's pixels are opened
// once: Image::getPixelAt opens them for every pixel, which makes whole pictures slow to compare
// under the sanitizers.
inline ::testing::AssertionResult samePixelsIn(juce::Rectangle<int> area, const juce::Image& shown, const juce::Image& expected,
                                               const char* expectedIs)
{
    const juce::Image::BitmapData a(shown, juce::Image::BitmapData::readOnly), b(expected, juce::Image::BitmapData::readOnly);
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelColour(x, y) != b.getPixelColour(x, y))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") shows " << a.getPixelColour(x, y).toDisplayString(true)
                                                     << ", " << expectedIs << " " << b.getPixelColour(x, y).toDisplayString(true);
    return ::testing::AssertionSuccess();
}

// Whether `shown` has exactly the pixels of `expected`, or the first that differs.
inline ::testing::AssertionResult samePixels(const juce::Image& shown, const juce::Image& expected)
{
    if (shown.getBounds() != expected.getBounds())
        return ::testing::AssertionFailure() << "the picture is " << shown.getWidth() << " x " << shown.getHeight() << ", expected "
                                             << expected.getWidth() << " x " << expected.getHeight();
    return samePixelsIn(expected.getBounds(), shown, expected, "a full paint draws");
}

// How many pixels the areas of `list` cover.
inline int areaOf(const juce::RectangleList<int>& list)
{
    int area = 0;
    for (const auto& r : list)
        area += r.getWidth() * r.getHeight();
    return area;
}

} // namespace velmora::test
