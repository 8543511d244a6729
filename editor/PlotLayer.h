#pragma once

#include "editor/LevelCurve.h"

#include <cstdint>

namespace velmora::editor
{

// What the chart's plot shows: where it is, its time axis and both curves.
struct PlotPicture
{
    juce::Rectangle<float> area;
    TimeAxis axis;
    CurveTrace reference, live;
};

// The grid's lines: the level grid across `area` and the time grid's five vertical lines.
void paintGridLines(juce::Graphics& g, const juce::Rectangle<float>& area);

// The plot (its background, its grid lines and both curves) kept as images from one tick to the
// next. When the axis moves by whole pixels the plot's place in the images moves with it, and
// only what that cannot give is drawn anew: the columns that came into view and those around the
// points that changed. What it shows is exactly what drawing the whole plot anew would draw, and
// it tells the window where its pixels changed, so that a tick repaints only there (PlotLayerTest
// and WindowRepaintTest compare both with drawing anew). Message thread.
class PlotLayer
{
public:
    // Brings the images up to `picture` and returns the parts of the window where the plot's
    // pixels changed: on a tick while the curves scroll, the plot from where they start.
    juce::RectangleList<int> update(const PlotPicture& picture);

    // Draws the plot in its place, if the clip reaches it, brought up to `picture` first.
    void paint(juce::Graphics& g, const PlotPicture& picture);

    // What updates did to the plot without the time grid's lines, in the window's coordinates:
    // the last one moved all of its pixels left by `shift`, then drew `drawn` anew, or drew it
    // all anew. `serial` counts the updates that changed it, so that a copy kept elsewhere knows
    // whether it followed each of them.
    struct PlainChange
    {
        int shift = 0;
        juce::RectangleList<int> drawn;
        bool anew = false;
        std::uint64_t serial = 0;
    };
    const PlainChange& lastPlainChange() const { return plainChange; }

    // Where the plot stands in the window, as the images show it (empty before the first update).
    juce::Rectangle<int> placeInWindow() const { return shown ? shown->area.toNearestInt() : juce::Rectangle<int>(); }
    // The pixels of the plot without the time grid's lines at `area` of the window, inside the plot.
    juce::Image::BitmapData plainPixels(const juce::Rectangle<int>& area) const { return pixelsOf(plain, area); }
    // The pixels the plot shows at `area` of the window inside one of its time grid's columns.
    juce::Image::BitmapData timeGridPixels(const juce::Rectangle<int>& area) const { return pixelsOf(onTimeGrid, area); }
    // The window's columns that show the time grid's lines, which the plain plot lacks.
    juce::RectangleList<int> timeGridColumnsInWindow() const;

    // For tests: how many of the plot's pixels the last update drew anew rather than moved.
    int pixelsDrawnLast() const { return drawnLast; }

private:
    juce::RectangleList<int> startAnew(const PlotPicture& picture);
    void moveViewBy(int pixels);
    void draw(const juce::RectangleList<int>& columns, const PlotPicture& picture, juce::Image& image);
    juce::RectangleList<int> drawTimeGridColumns(const PlotPicture& picture);
    juce::Rectangle<int> plotInImage() const { return { view, 0, plotWidth, plain.getHeight() }; }
    juce::Image::BitmapData pixelsOf(const juce::Image& image, const juce::Rectangle<int>& area) const;

    // JUCE flattens and strokes paths in floats: drawn where every coordinate lies in
    // [1024, 2048), all of its arithmetic on them has the same precision, so that a curve moved
    // by whole pixels draws exactly the same pixels moved. The plot's left edge therefore stays
    // at or right of kLeft (beyond the widest reach of a piece left of 1024), and its right edge,
    // with the reach of a curve past it, at or left of kImageWidth.
    static constexpr int kLeft = 1024 + 64;
    static constexpr int kImageWidth = 2048 - 8;

    // The plot without the time grid's lines, and the plot as it looks in a column of the time
    // grid (each column drawn over that line). The plot's columns stand from `view` on in both;
    // as the axis moves, `view` moves right, and back to kLeft with the images' pixels when it
    // would pass kImageWidth. After the first drawing, the second image is drawn only where a
    // column drawn anew comes under a line of the time grid, and kept while it moves on under
    // the next lines.
    juce::Image plain, onTimeGrid;
    std::vector<bool> onTimeGridDrawn; // by column of the images
    juce::Image scratch; // where each run of columns is drawn before it is copied into an image
    std::optional<PlotPicture> shown; // what the images show
    int view = kLeft;
    int plotWidth = 0;
    int drawnLast = 0;
    PlainChange plainChange;
};

} // namespace velmora::editor
