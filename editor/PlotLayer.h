#pragma once

#include "editor/LevelCurve.h"

namespace velmora::editor
{

// What the chart's plot shows: where it is, its time axis and both curves.
struct PlotPicture
{
    juce::Rectangle<float> area;
    TimeAxis axis;
    CurveTrace reference, live;
};

// The columns of the window (within the plot) whose pixels differ between two plot pictures:
// where either draws a curve when the axis moved, else around the points that changed.
juce::RectangleList<int> changedColumns(const PlotPicture& before, const PlotPicture& after);

// The grid's lines: the level grid across `area` and the time grid's five vertical lines.
void paintGridLines(juce::Graphics& g, const juce::Rectangle<float>& area);

// The plot (its background, its grid lines and both curves) kept as an image from one paint to
// the next. When the axis moves by whole pixels the image scrolls with it, and only what
// scrolling cannot give is drawn anew: the columns that came into view and those around the
// points that changed. What it draws is
// exactly what drawing the whole plot anew would draw (PlotLayerTest and WindowRepaintTest
// compare the two).
// Message thread.
class PlotLayer
{
public:
    // Brings the image up to `picture` and draws the plot in its place, if the clip reaches it.
    void paint(juce::Graphics& g, const PlotPicture& picture);

    // For tests: how many of the plot's pixels the last paint drew anew rather than scrolled.
    int pixelsDrawnLast() const { return drawnLast; }

private:
    juce::RectangleList<int> scrollTo(const PlotPicture& picture);
    void draw(const juce::RectangleList<int>& columns, const PlotPicture& picture);
    juce::Rectangle<int> plotInImage() const { return { kLeft, 0, plain.getWidth() - kLeft, plain.getHeight() }; }

    // The plot's left edge in the image. JUCE flattens and strokes paths in floats: drawn where
    // every coordinate lies in [1024, 2048), all of its arithmetic on them has the same
    // precision, so that a curve moved by whole pixels draws exactly the same pixels moved,
    // and the image can be scrolled. The columns left of the plot are never used.
    static constexpr int kLeft = 1024 + 64; // beyond the widest reach of a piece left of 1024

    // The plot without the time grid's lines, and the plot as it looks in a column of the time
    // grid (each column drawn over that line). Both scroll with the curves; the time grid's
    // lines, which stay, are the second's columns shown where they stand.
    juce::Image plain, onTimeGrid;
    juce::Image scratch; // where each run of columns is drawn before it is copied into the image
    std::optional<PlotPicture> shown; // what the image shows
    int drawnLast = 0;
};

} // namespace velmora::editor
