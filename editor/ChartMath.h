#pragma once

#include "plugin/LevelHistory.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <optional>
#include <vector>

// The numbers behind the chart, the meters and the texts of the window, apart from any drawing.
namespace velmora::editor
{

inline constexpr double kFloorDb = -72.0;
inline constexpr int kLevelGridDb[] = { 0, -12, -24, -36, -48, -60, -72 }; // the level grid's lines, top to bottom
inline constexpr double kSmoothingMs = 120.0;
inline constexpr double kMaxGapMs = 300.0;
inline constexpr double kHoverReachMs = 160.0;

// 0 dBFS at the top edge, -72 dBFS or lower at the bottom.
float dbToY(const juce::Rectangle<float>& area, double db);

// The chart's time axis: windowStartMs at the left edge, windowSeconds later at the right.
float timeToX(const juce::Rectangle<float>& area, double timeMs, double windowStartMs, double windowSeconds);

// The chart's time axis, stepped by whole pixels. Its right edge is the last pixel boundary at or
// before the moment shown, counted from the clock's zero, so that from one edge to the next every
// point moves by a whole number of pixels and a picture of the plot can be scrolled instead of
// drawn anew. The curves then stand less than a pixel to the right of where the moment itself
// would put them: at most 26.7 ms in a 20 s window, 80 ms in a 60 s one; the newest point may
// lie that far beyond the edge.
struct TimeAxis
{
    static TimeAxis of(double momentMs, double windowSeconds, float width);

    // Pixels from the right edge to a moment (0 at the edge, -width at the left edge): whole
    // pixels plus a fraction rounded to 1/8192 px, so that it is exact in a float and changes by
    // exactly n when the edge moves by n pixels (within 2048 px of the edge).
    float fromRightEdge(double timeMs) const;

    double windowSeconds = 20.0;
    float width = 0.0f;
    std::int64_t rightEdgePixel = 0; // whole pixels since the clock's zero

private:
    double pixels(double timeMs) const { return timeMs * static_cast<double>(width) / (windowSeconds * 1000.0); }
};

// The share of a meter (and of the chart's height) a level fills.
double levelFraction(double db);

// One step of the first-order low-pass with a 120 ms time constant, over the actual spacing.
float smoothTowards(float smoothedDb, float targetDb, double elapsedMs);

// Tangents of the monotone cubic through the points: harmonic means of neighbouring slopes,
// flat at extrema.
std::vector<float> monotoneTangents(const std::vector<juce::Point<float>>& points);

struct CubicSegment
{
    juce::Point<float> control1, control2, end;
};

// The Bezier from `from` to `to` with the given tangents, its control points kept within the
// segment's own y range so the curve never overshoots.
CubicSegment splineSegment(juce::Point<float> from, juce::Point<float> to, float fromTangent, float toTangent);

// "—" when not active, "−∞" from -100 dB down, else one decimal ("0.0", never "-0.0").
juce::String formatDb(double value, bool active);

// Where time grid line i (0..4, left to right, at quarters of the width) stands.
int timeGridX(const juce::Rectangle<float>& area, int index);

// The label under time grid line i (0..4): seconds before the right edge, then "现在" or
// "冻结点".
juce::String timeGridLabel(int index, double windowSeconds, bool frozen);

// The point nearest in time to hoverMs (the older on a tie), if any.
std::optional<std::size_t> nearestPoint(const std::vector<plugin::HistoryPoint>& points, double hoverMs);

// The hover box's time of a point: seconds from the chart's right edge, one decimal, "0.0 秒"
// for the newest point.
juce::String hoverTimeText(double pointTimeMs, double rightEdgeMs);

// Left edge of the hover box for a mouse at hoverX.
int hoverBoxX(float hoverX);

// Width of the progress bar: the elapsed share of 480 pixels, at least 1.
float progressWidth(double elapsedSeconds, double durationSeconds);

// An area to repaint, widened to `rightEdge`. JUCE's software renderer draws a shape that
// crosses the right edge of the area it paints a shade off in that area's last column, so a
// repainted area must end where no shape crosses it: at the window's right edge, or at the
// plot's, at which every paint clips the curves alike.
inline juce::Rectangle<int> reachingRight(juce::Rectangle<int> area, int rightEdge)
{
    return area.withRight(rightEdge);
}

} // namespace velmora::editor
