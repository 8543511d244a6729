#include "editor/LevelCurve.h"

namespace velmora::editor
{
namespace
{
constexpr float kGlowWidth = 5.0f, kLineWidth = 1.6f;
static_assert(kCurveReach >= kGlowWidth / 2.0f + 2.0f, "a curve's reach covers its glow and its anti-aliasing");

float levelOf(const plugin::HistoryPoint& p, Series s) { return s == Series::live ? p.liveDb : p.referenceDb; }
bool isActive(const plugin::HistoryPoint& p, Series s) { return s == Series::live ? p.liveActive : p.referenceActive; }

// Piece i of a trace is the spline from point i to point i + 1, when both are in one segment.
bool isPiece(const CurveTrace& trace, std::size_t i) { return i + 1 < trace.size() && ! trace[i + 1].startsSegment; }

// Builds a trace: one pass over the points, smoothing each segment from its first point's raw
// level, then the tangents of each segment's spline once it is complete.
class TraceBuilder
{
public:
    TraceBuilder(Series seriesToTrace, const TimeAxis& axisToUse, float plotHeight, std::size_t points)
        : series(seriesToTrace), axis(axisToUse), height(plotHeight)
    {
        trace.reserve(points);
        segment.reserve(points);
    }

    void add(const plugin::HistoryPoint& p)
    {
        if (! isActive(p, series))
            return endSegment();
        if (! segment.empty() && p.timeMs - previousTimeMs > kMaxGapMs)
            endSegment();

        const auto level = juce::jlimit(static_cast<float>(kFloorDb), 0.0f, levelOf(p, series));
        smoothedDb = segment.empty() ? level : smoothTowards(smoothedDb, level, p.timeMs - previousTimeMs);
        previousTimeMs = p.timeMs;
        const juce::Point<float> at { axis.fromRightEdge(p.timeMs), dbToY({ 0.0f, 0.0f, axis.width, height }, smoothedDb) };
        segment.push_back(at);
        trace.push_back({ p.timeMs, at.x, at.y, 0.0f, segment.size() == 1, false });
    }

    CurveTrace finish()
    {
        endSegment();
        return std::move(trace);
    }

private:
    void endSegment()
    {
        if (segment.empty())
            return;
        const auto tangents = monotoneTangents(segment);
        const std::size_t first = trace.size() - segment.size();
        for (std::size_t i = 0; i < segment.size(); ++i)
            trace[first + i].tangent = tangents[i];
        trace.back().endsSegment = true;
        segment.clear();
    }

    const Series series;
    const TimeAxis& axis;
    const float height;
    CurveTrace trace;
    std::vector<juce::Point<float>> segment;
    float smoothedDb = static_cast<float>(kFloorDb);
    double previousTimeMs = 0.0;
};

// Whether any of `columns` lies between lo and hi.
bool touches(const juce::RectangleList<int>& columns, float lo, float hi)
{
    for (const auto& c : columns)
        if (static_cast<float>(c.getX()) < hi && static_cast<float>(c.getRight()) > lo)
            return true;
    return false;
}

// The indices of the points of `before` and `after` that differ or are in only one of them.
void findChanges(const CurveTrace& before, const CurveTrace& after, std::vector<std::size_t>& changedBefore,
                 std::vector<std::size_t>& changedAfter)
{
    std::size_t i = 0, j = 0;
    while (i < before.size() || j < after.size())
    {
        if (i < before.size() && j < after.size() && before[i].timeMs == after[j].timeMs)
        {
            if (! before[i].drawsLike(after[j]))
            {
                changedBefore.push_back(i);
                changedAfter.push_back(j);
            }
            ++i;
            ++j;
        }
        else if (j == after.size() || (i < before.size() && before[i].timeMs < after[j].timeMs))
            changedBefore.push_back(i++);
        else
            changedAfter.push_back(j++);
    }
}

// A change of point i reaches the two pieces through it and the outlines of the pieces beside
// them, whose joints with those pieces it moves.
void addColumnsAround(juce::RectangleList<int>& columns, const CurveTrace& trace, const std::vector<std::size_t>& changed,
                      float right, const juce::Rectangle<int>& plot)
{
    for (const auto i : changed)
    {
        const float from = right + trace[i < 2 ? 0 : i - 2].x - kCurveReach;
        const float to = right + trace[std::min(i + 2, trace.size() - 1)].x + kCurveReach;
        const int left = static_cast<int>(std::floor(from));
        const auto span = juce::Rectangle<int>(left, plot.getY(), static_cast<int>(std::ceil(to)) - left, plot.getHeight());
        columns.add(span.getIntersection(plot));
    }
}

struct CurvePaths
{
    juce::Path line, area;
};

// The pieces of `trace` near `columns`, with the plot's right edge at x = right: each run of
// them, two pieces longer at either end than what reaches the columns, is one sub-path of the
// line and one closed area down to the bottom. Inside the columns these draw the same pixels as
// the whole curve: the tangents are the whole segments', and the ends of a run, where its
// outline differs from the whole curve's, lie more than a piece and the curve's reach away.
CurvePaths layOut(const CurveTrace& trace, const juce::Rectangle<float>& plot, const juce::RectangleList<int>& columns)
{
    const float right = plot.getRight(), top = plot.getY(), bottom = plot.getBottom();
    const auto at = [&](std::size_t i) { return juce::Point<float>(right + trace[i].x, top + trace[i].y); };

    std::vector<bool> drawn(trace.size(), false); // by piece
    for (std::size_t i = 0; i < trace.size(); ++i)
    {
        if (! isPiece(trace, i) || ! touches(columns, right + trace[i].x - kCurveReach, right + trace[i + 1].x + kCurveReach))
            continue;
        drawn[i] = true;
        for (std::size_t before = i; before > 0 && before + 2 > i && isPiece(trace, before - 1); --before)
            drawn[before - 1] = true;
        for (std::size_t after = i + 1; after < i + 3 && isPiece(trace, after); ++after)
            drawn[after] = true;
    }

    CurvePaths paths;
    for (std::size_t first = 0; first < trace.size(); ++first)
    {
        if (! drawn[first])
            continue;
        std::size_t end = first + 1; // the run's last point
        paths.line.startNewSubPath(at(first));
        paths.area.startNewSubPath(at(first).x, bottom);
        paths.area.lineTo(at(first));
        for (; ; ++end)
        {
            const auto s = splineSegment(at(end - 1), at(end), trace[end - 1].tangent, trace[end].tangent);
            paths.line.cubicTo(s.control1, s.control2, s.end);
            paths.area.cubicTo(s.control1, s.control2, s.end);
            if (end >= trace.size() - 1 || ! drawn[end])
                break;
        }
        paths.area.lineTo(at(end).x, bottom);
        paths.area.closeSubPath();
        first = end;
    }
    return paths;
}
} // namespace

CurveTrace traceOf(const std::vector<plugin::HistoryPoint>& points, Series series, const TimeAxis& axis, float height,
                   double clearedAtMs, double lastMs)
{
    TraceBuilder builder(series, axis, height, points.size());
    for (const auto& p : points)
        if (p.timeMs >= clearedAtMs && p.timeMs <= lastMs)
            builder.add(p);
    return builder.finish();
}

std::optional<float> drawsFrom(const CurveTrace& trace, float width)
{
    for (std::size_t i = 0; i < trace.size(); ++i)
        if (isPiece(trace, i) && trace[i + 1].x >= -width - kCurveReach)
            return trace[i].x - kCurveReach;
    return std::nullopt;
}

void addChangedColumns(juce::RectangleList<int>& columns, const CurveTrace& before, int shift, const CurveTrace& after,
                       float right, const juce::Rectangle<int>& plot)
{
    std::vector<std::size_t> changedBefore, changedAfter;
    findChanges(before, after, changedBefore, changedAfter);
    addColumnsAround(columns, before, changedBefore, right - static_cast<float>(shift), plot);
    addColumnsAround(columns, after, changedAfter, right, plot);
}

CurveShapes shapesOf(const CurveTrace& trace, const juce::Rectangle<float>& plot, const juce::RectangleList<int>& columns)
{
    auto paths = layOut(trace, plot, columns);
    CurveShapes shapes;
    if (paths.line.isEmpty())
        return shapes;
    // As Graphics::strokePath strokes without a transform.
    const auto stroke = [&paths](juce::Path& into, float width)
    {
        juce::PathStrokeType(width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath(into, paths.line, {}, 1.0f);
    };
    stroke(shapes.glow, kGlowWidth);
    stroke(shapes.line, kLineWidth);
    shapes.area = std::move(paths.area);
    return shapes;
}

void paintCurve(juce::Graphics& g, const CurveShapes& shapes, const juce::Rectangle<float>& plot, juce::Colour colour)
{
    if (shapes.line.isEmpty())
        return;
    g.setGradientFill(juce::ColourGradient(colour.withAlpha(0.22f), 0.0f, plot.getY(), colour.withAlpha(0.015f), 0.0f,
                                           plot.getBottom(), false));
    g.fillPath(shapes.area);
    g.setColour(colour.withAlpha(0.12f));
    g.fillPath(shapes.glow);
    g.setColour(colour);
    g.fillPath(shapes.line);
}

} // namespace velmora::editor
