/*
 * Computes positions, curve shapes and label texts from times, levels and points, and draws
 * nothing. Nothing is kept between calls. TimeAxis::of fixes the right edge from which
 * fromRightEdge measures, dbToY places a level through levelFraction, and monotoneTangents yields
 * the slopes that splineSegment takes for the two ends of one stretch of curve.
 */
#include "editor/ChartMath.h"

#include "plugin/NumberText.h"

#include <cmath>

namespace velmora::editor
{
namespace
{
// Keeps a slope finite when two neighbouring points share the same x.
constexpr float kMinSecantRun = 0.001f;
constexpr double kNegativeInfinityDb = -100.0;
constexpr int kHoverBoxOffset = 116;
constexpr int kHoverBoxMin = 64;
constexpr int kHoverBoxMax = 568;
constexpr float kProgressPixels = 480.0f;
constexpr double kPixelFractions = 8192.0; // 2^13: a float holds 2^11 pixels at this resolution exactly
} // namespace

TimeAxis TimeAxis::of(double momentMs, double windowSeconds, float width)
{
    TimeAxis axis { windowSeconds, width, 0 };
    // With 748 px for 20 s, the moments 100000 ms and 100010 ms fall at 3740 and 3740.374 px, and
    // both give edge 3740.
    axis.rightEdgePixel = static_cast<std::int64_t>(std::floor(axis.pixels(momentMs)));
    return axis;
}

float TimeAxis::fromRightEdge(double timeMs) const
{
    const double at = pixels(timeMs);
    const double whole = std::floor(at);
    // The fraction comes from the point alone, not the edge, so moving the edge changes the result
    // by whole pixels. The whole counts are subtracted as integers first, because a float could
    // not hold large ones exactly.
    const double fraction = std::round((at - whole) * kPixelFractions) / kPixelFractions;
    return static_cast<float>(static_cast<std::int64_t>(whole) - rightEdgePixel) + static_cast<float>(fraction);
}

double levelFraction(double db)
{
    return juce::jlimit(0.0, 1.0, (db - kFloorDb) / -kFloorDb);
}

float dbToY(const juce::Rectangle<float>& area, double db)
{
    return area.getBottom() - area.getHeight() * static_cast<float>(levelFraction(db));
}

float timeToX(const juce::Rectangle<float>& area, double timeMs, double windowStartMs, double windowSeconds)
{
    return area.getX() + area.getWidth() * static_cast<float>((timeMs - windowStartMs) / (windowSeconds * 1000.0));
}

float smoothTowards(float smoothedDb, float targetDb, double elapsedMs)
{
    // A spacing of 120 ms covers about 63% of the way to the target, 100 ms about 57%; zero leaves
    // the value as it was.
    const auto factor = static_cast<float>(1.0 - std::exp(-elapsedMs / kSmoothingMs));
    return smoothedDb + factor * (targetDb - smoothedDb);
}

std::vector<float> monotoneTangents(const std::vector<juce::Point<float>>& p)
{
    const std::size_t n = p.size();
    std::vector<float> tangents(n, 0.0f);
    if (n < 2)
        return tangents;

    std::vector<float> secants(n - 1);
    for (std::size_t i = 1; i < n; ++i)
        secants[i - 1] = (p[i].y - p[i - 1].y) / std::max(p[i].x - p[i - 1].x, kMinSecantRun);

    tangents.front() = secants.front();
    tangents.back() = secants.back();
    for (std::size_t i = 1; i + 1 < n; ++i)
    {
        const float a = secants[i - 1], b = secants[i];
        // Slopes 1 and 3 give 1.5. The test for equal signs flattens peaks, troughs and level
        // stretches, and also keeps a + b from being zero.
        tangents[i] = a * b > 0.0f ? 2.0f * a * b / (a + b) : 0.0f;
    }
    return tangents;
}

CubicSegment splineSegment(juce::Point<float> from, juce::Point<float> to, float fromTangent, float toTangent)
{
    // The control points lie a third of the run in from each end. From (0, 0) to (3, 1) with a
    // start tangent of 2, the first would be at y = 2 and is held at 1.
    const float h = (to.x - from.x) / 3.0f;
    const float lo = std::min(from.y, to.y), hi = std::max(from.y, to.y);
    return { { from.x + h, juce::jlimit(lo, hi, from.y + h * fromTangent) },
             { to.x - h, juce::jlimit(lo, hi, to.y - h * toTangent) },
             to };
}

juce::String formatDb(double value, bool active)
{
    if (! active)
        return juce::String::charToString(0x2014);
    if (value <= kNegativeInfinityDb)
        return juce::String::charToString(0x2212) + juce::String::charToString(0x221e);
    return plugin::text::oneDecimal(value);
}

int timeGridX(const juce::Rectangle<float>& area, int index)
{
    return static_cast<int>(area.getX() + static_cast<float>(index) * area.getWidth() * 0.25f);
}

juce::String timeGridLabel(int index, double windowSeconds, bool frozen)
{
    if (index == 4)
        return juce::String::fromUTF8(frozen ? "冻结点" : "现在");
    return plugin::text::generalNumber((4 - index) * (-windowSeconds) * 0.25) + " s";
}

std::optional<std::size_t> nearestPoint(const std::vector<plugin::HistoryPoint>& points, double hoverMs)
{
    std::optional<std::size_t> nearest;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (! nearest || std::abs(points[i].timeMs - hoverMs) < std::abs(points[*nearest].timeMs - hoverMs))
            nearest = i;
    return nearest;
}

juce::String hoverTimeText(double pointTimeMs, double rightEdgeMs)
{
    return plugin::text::oneDecimal((pointTimeMs - rightEdgeMs) / 1000.0) + juce::String::fromUTF8(" 秒");
}

int hoverBoxX(float hoverX)
{
    // A mouse at 400 puts the box at 284; at 100 it would be at -16 and is held at 64.
    return juce::jlimit(kHoverBoxMin, kHoverBoxMax, static_cast<int>(hoverX) - kHoverBoxOffset);
}

float progressWidth(double elapsedSeconds, double durationSeconds)
{
    // A duration of zero counts as no progress, which leaves a 1 px bar; 5 of 20 s gives 120 px.
    const double share = durationSeconds > 0.0 ? elapsedSeconds / durationSeconds : 0.0;
    return juce::jlimit(1.0f, kProgressPixels, static_cast<float>(share) * kProgressPixels);
}

} // namespace velmora::editor
