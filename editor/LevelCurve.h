#pragma once

#include "editor/ChartMath.h"

#include <juce_graphics/juce_graphics.h>

namespace velmora::editor
{

enum class Series { live, reference };

// One point of a level curve as the chart draws it: smoothed and placed on the plot, with the
// slope of the spline through it.
struct TracePoint
{
    double timeMs;
    float x;       // pixels from the plot's right edge (TimeAxis::fromRightEdge)
    float y;       // pixels from the plot's top
    float tangent; // of the monotone spline, over the whole segment
    bool startsSegment, endsSegment;

    // Drawn alike wherever the axis stands: x follows from the time on an axis of the same scale.
    bool drawsLike(const TracePoint& other) const
    {
        return timeMs == other.timeMs && y == other.y && tangent == other.tangent && startsSegment == other.startsSegment
            && endsSegment == other.endsSegment;
    }
};

// A level curve: segments of active points no more than 300 ms apart, oldest first.
using CurveTrace = std::vector<TracePoint>;

// The curve of `series` through the points from clearedAtMs to lastMs, the moment shown, on a plot
// `height` pixels high. The points after the axis's right edge (less than a pixel) lie beyond it.
CurveTrace traceOf(const std::vector<plugin::HistoryPoint>& points, Series series, const TimeAxis& axis, float height,
                   double clearedAtMs, double lastMs);

// How far from its points a curve draws: its glow's half width, a pixel of anti-aliasing and a
// margin.
inline constexpr float kCurveReach = 4.5f;

// Where a curve draws on a plot `width` pixels wide, as pixels from its right edge: from the
// start of its first piece that reaches into the plot. Nothing when it draws nothing there.
std::optional<float> drawsFrom(const CurveTrace& trace, float width);

// The columns of a plot whose right edge is at x = `right` where `before`, shifted left by
// `shift` pixels, and `after` draw differently: around each point that differs or is in only one
// of them, its two neighbours on each side, whose outlines its change reaches.
void addChangedColumns(juce::RectangleList<int>& columns, const CurveTrace& before, int shift, const CurveTrace& after,
                       float right, const juce::Rectangle<int>& plot);

// The shapes a curve fills on a plot: its area below the curve, its glow and its line.
struct CurveShapes
{
    juce::Path area, glow, line;
};

// The shapes of `trace` on `plot` that draw exactly as the whole curve's would inside `columns`:
// only the pieces near those columns are laid out, and each run of them ends far enough away that
// its ends change none of their pixels. Laid out once, they can be drawn onto several images.
CurveShapes shapesOf(const CurveTrace& trace, const juce::Rectangle<float>& plot, const juce::RectangleList<int>& columns);

// Draws a curve's shapes in its colour on `plot`, on a graphics context without a transform.
void paintCurve(juce::Graphics& g, const CurveShapes& shapes, const juce::Rectangle<float>& plot, juce::Colour colour);

} // namespace velmora::editor
