#include "InstallerArt.h"

#include "editor/Palette.h"

#include <cmath>

namespace velmora::render
{
namespace
{
using namespace editor::palette;

// Two level curves, as the chart draws the original vocal and the singer, across `area`.
void drawCurves(juce::Graphics& g, juce::Rectangle<float> area, float thickness)
{
    const auto curve = [&](double phase, double depth, juce::Colour colour) {
        juce::Path path;
        for (int i = 0; i <= 48; ++i)
        {
            const double t = i / 48.0;
            const double level = 0.5 + depth * std::sin(6.0 * t + phase) * (0.6 + 0.4 * std::sin(2.3 * t + phase));
            const juce::Point<float> p { area.getX() + static_cast<float>(t) * area.getWidth(),
                                         area.getBottom() - static_cast<float>(level) * area.getHeight() };
            i == 0 ? path.startNewSubPath(p) : path.lineTo(p);
        }
        g.setColour(colour);
        g.strokePath(path, juce::PathStrokeType(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    };
    curve(0.0, 0.38, referenceCurveColour);
    curve(0.35, 0.30, liveCurveColour);
}

void writeLittleEndian(juce::MemoryOutputStream& out, juce::uint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.writeByte(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A BITMAPINFOHEADER of a bottom-up bitmap; an icon's image counts its AND mask's rows too.
void writeBitmapHeader(juce::MemoryOutputStream& out, int width, int rows, int bitsPerPixel, juce::uint32 imageBytes)
{
    for (const auto& [value, bytes] : { std::pair<juce::uint32, int> { 40, 4 }, { static_cast<juce::uint32>(width), 4 },
                                       { static_cast<juce::uint32>(rows), 4 }, { 1, 2 }, { static_cast<juce::uint32>(bitsPerPixel), 2 },
                                       { 0, 4 }, { imageBytes, 4 }, { 2835, 4 }, { 2835, 4 }, { 0, 4 }, { 0, 4 } })
        writeLittleEndian(out, value, bytes);
}

// The icon's image: its BGRA pixels bottom-up, then an AND mask of zeros (the alpha decides).
juce::MemoryBlock iconImageOf(const juce::Image& image)
{
    const int size = image.getWidth();
    const int maskRowBytes = ((size + 31) / 32) * 4;
    juce::MemoryOutputStream out;
    writeBitmapHeader(out, size, size * 2, 32, static_cast<juce::uint32>(size * size * 4 + maskRowBytes * size));
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x)
            writeLittleEndian(out, image.getPixelAt(x, y).getARGB(), 4); // little-endian ARGB is BGRA
    out.writeRepeatedByte(0, static_cast<std::size_t>(maskRowBytes * size));
    return out.getMemoryBlock();
}
} // namespace

juce::Image drawWizardPicture()
{
    juce::Image image(juce::Image::RGB, 164, 314, true);
    juce::Graphics g(image);
    g.setGradientFill(juce::ColourGradient(headerTopColour, 0.0f, 0.0f, backgroundColour, 0.0f, 314.0f, false));
    g.fillAll();
    g.setColour(plotColour);
    g.fillRect(14, 150, 136, 120);
    g.setColour(gridColour);
    for (int y = 170; y < 270; y += 20)
        g.drawHorizontalLine(y, 14.0f, 150.0f);
    drawCurves(g, { 14.0f, 160.0f, 136.0f, 100.0f }, 2.0f);
    return image;
}

juce::Image drawIcon(int size)
{
    juce::Image image(juce::Image::ARGB, size, size, true);
    juce::Graphics g(image);
    const auto bounds = juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(size), static_cast<float>(size)).reduced(size / 32.0f);
    g.setColour(backgroundColour);
    g.fillRoundedRectangle(bounds, size / 6.0f);
    g.setColour(headerTopColour);
    g.drawRoundedRectangle(bounds, size / 6.0f, std::max(1.0f, size / 32.0f));
    drawCurves(g, bounds.reduced(size / 6.0f), std::max(1.5f, size / 14.0f));
    return image;
}

juce::MemoryBlock bmpOf(const juce::Image& image)
{
    const int width = image.getWidth(), height = image.getHeight();
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const auto imageBytes = static_cast<juce::uint32>(rowBytes * height);
    juce::MemoryOutputStream out;
    out.write("BM", 2);
    writeLittleEndian(out, 14 + 40 + imageBytes, 4);
    writeLittleEndian(out, 0, 4);
    writeLittleEndian(out, 14 + 40, 4);
    writeBitmapHeader(out, width, height, 24, imageBytes);
    for (int y = height - 1; y >= 0; --y)
    {
        for (int x = 0; x < width; ++x)
            writeLittleEndian(out, image.getPixelAt(x, y).getARGB() & 0xffffff, 3);
        out.writeRepeatedByte(0, static_cast<std::size_t>(rowBytes - width * 3));
    }
    return out.getMemoryBlock();
}

juce::MemoryBlock icoOf(const std::vector<juce::Image>& images)
{
    std::vector<juce::MemoryBlock> bitmaps;
    for (const auto& image : images)
        bitmaps.push_back(iconImageOf(image));
    juce::MemoryOutputStream out;
    writeLittleEndian(out, 0, 2);
    writeLittleEndian(out, 1, 2); // an icon
    writeLittleEndian(out, static_cast<juce::uint32>(images.size()), 2);
    auto offset = static_cast<juce::uint32>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i)
    {
        const int size = images[i].getWidth();
        out.writeByte(static_cast<char>(size >= 256 ? 0 : size)); // 0 stands for 256
        out.writeByte(static_cast<char>(size >= 256 ? 0 : size));
        writeLittleEndian(out, 0, 2); // no palette, reserved
        writeLittleEndian(out, 1, 2); // planes
        writeLittleEndian(out, 32, 2);
        writeLittleEndian(out, static_cast<juce::uint32>(bitmaps[i].getSize()), 4);
        writeLittleEndian(out, offset, 4);
        offset += static_cast<juce::uint32>(bitmaps[i].getSize());
    }
    for (const auto& bitmap : bitmaps)
        out << bitmap;
    return out.getMemoryBlock();
}

} // namespace velmora::render
