#include "editor/LevelChart.h"

#include "editor/ChartMath.h"
#include "editor/EditorFonts.h"
#include "editor/EditorTexts.h"
#include "editor/Palette.h"

namespace velmora::editor
{
namespace
{
using namespace palette;

constexpr int kTimeLabelsBelowPlot = 9; // px between the plot and the time labels
constexpr int kTimeLabelWidth = 50, kTimeLabelHeight = 20;
constexpr int kHoverBoxTop = 185, kHoverBoxWidth = 232, kHoverBoxHeight = 72;
constexpr float kGlowWidth = 5.0f, kLineWidth = 1.6f;
constexpr float kHiddenMargin = kGlowWidth; // beyond the glow's half width and its edge's blending

enum class Series { live, reference };

float levelOf(const plugin::HistoryPoint& p, Series s) { return s == Series::live ? p.liveDb : p.referenceDb; }
bool isActive(const plugin::HistoryPoint& p, Series s) { return s == Series::live ? p.liveActive : p.referenceActive; }

// Builds one curve: segments of active points no more than 300 ms apart, smoothed, each laid
// out as a monotone spline with an area below it.
class CurveBuilder
{
public:
    CurveBuilder(const ChartView& viewToUse, Series seriesToDraw) : view(viewToUse), series(seriesToDraw)
    {
        segmentPoints.reserve(view.points.size());
    }

    CurveShape build()
    {
        for (const auto& p : view.points)
            add(p);
        flushSegment();
        return std::move(shape);
    }

private:
    void add(const plugin::HistoryPoint& p)
    {
        if (p.timeMs < view.clearedAtMs || p.timeMs > view.lastSnapshotMs)
            return;
        if (! isActive(p, series))
            return breakSegment();
        if (hasPrevious && p.timeMs - previousTimeMs > kMaxGapMs)
            breakSegment();

        const auto level = juce::jlimit(static_cast<float>(kFloorDb), 0.0f, levelOf(p, series));
        smoothedDb = hasPrevious ? smoothTowards(smoothedDb, level, p.timeMs - previousTimeMs) : level;
        hasPrevious = true;
        previousTimeMs = p.timeMs;
        segmentPoints.emplace_back(timeToX(view.area, p.timeMs, view.lastSnapshotMs - view.windowSeconds * 1000.0, view.windowSeconds),
                                   dbToY(view.area, smoothedDb));
    }

    void breakSegment()
    {
        flushSegment();
        hasPrevious = false;
    }

    void flushSegment()
    {
        const auto first = firstKeptPoint();
        if (first < segmentPoints.size())
            addSpline(first);
        segmentPoints.clear();
    }

    // The points older than the window (two thirds of a full history at 20 s) are left out of
    // the paths, for their outlines cost most of the drawing: a segment starts at the last point
    // whose spline to the next one lies wholly left of the plot, beyond the glow's reach. What
    // lay there was clipped away, and the closed outlines that end there instead change no
    // pixel of the plot.
    std::size_t firstKeptPoint() const
    {
        const float hidden = view.area.getX() - kHiddenMargin;
        if (segmentPoints.empty() || segmentPoints.back().x < hidden)
            return segmentPoints.size();
        std::size_t firstShown = 0;
        while (segmentPoints[firstShown].x < hidden)
            ++firstShown;
        return firstShown < 2 ? 0 : firstShown - 2;
    }

    void addSpline(std::size_t first)
    {
        const float bottom = view.area.getBottom();
        const auto tangents = monotoneTangents(segmentPoints); // of the whole segment, so the splines stay as they are
        shape.line.startNewSubPath(segmentPoints[first]);
        shape.area.startNewSubPath(segmentPoints[first].x, bottom);
        shape.area.lineTo(segmentPoints[first]);
        for (std::size_t i = first + 1; i < segmentPoints.size(); ++i)
        {
            const auto s = splineSegment(segmentPoints[i - 1], segmentPoints[i], tangents[i - 1], tangents[i]);
            shape.line.cubicTo(s.control1, s.control2, s.end);
            shape.area.cubicTo(s.control1, s.control2, s.end);
        }
        shape.area.lineTo(segmentPoints.back().x, bottom);
        shape.area.closeSubPath();
    }

    const ChartView& view;
    const Series series;
    std::vector<juce::Point<float>> segmentPoints;
    CurveShape shape;
    bool hasPrevious = false;
    float smoothedDb = static_cast<float>(kFloorDb);
    double previousTimeMs = 0.0;
};

bool noRecentLevel(const ChartView& view)
{
    const double threshold = std::max(view.clearedAtMs, view.lastSnapshotMs - view.windowSeconds * 1000.0);
    for (const auto& p : view.points)
        if (p.timeMs >= threshold && (p.liveActive || p.referenceActive))
            return false;
    return true;
}

std::optional<HoverReadout> hoverReadout(const ChartView& view)
{
    const auto& area = view.area;
    if (view.hoverX < area.getX() || view.hoverX > area.getRight() || view.points.empty())
        return std::nullopt;

    const double windowStartMs = view.lastSnapshotMs - view.windowSeconds * 1000.0;
    const double hoverMs = windowStartMs + static_cast<double>((view.hoverX - area.getX()) / area.getWidth()) * view.windowSeconds * 1000.0;
    const auto& nearest = view.points[*nearestPoint(view.points, hoverMs)];
    if (std::abs(nearest.timeMs - hoverMs) > kHoverReachMs || nearest.timeMs < view.clearedAtMs)
        return std::nullopt;

    return HoverReadout { static_cast<int>(view.hoverX), hoverBoxX(view.hoverX), hoverTimeText(nearest.timeMs, view.lastSnapshotMs),
                          juce::String::fromUTF8("原唱干声  ") + formatDb(nearest.referenceDb, nearest.referenceActive) + " dBFS",
                          juce::String::fromUTF8("宿主人声  ") + formatDb(nearest.liveDb, nearest.liveActive) + " dBFS" };
}

int timeLabelsTop(const juce::Rectangle<float>& area) { return static_cast<int>(area.getBottom() + static_cast<float>(kTimeLabelsBelowPlot)); }
int timeGridX(const juce::Rectangle<float>& area, int i) { return static_cast<int>(area.getX() + static_cast<float>(i) * area.getWidth() * 0.25f); }

juce::Rectangle<int> timeLabelsArea(const juce::Rectangle<float>& area)
{
    const int top = timeLabelsTop(area);
    return juce::Rectangle<int>(timeGridX(area, 0) - kTimeLabelWidth / 2, top, kTimeLabelWidth, kTimeLabelHeight)
        .getUnion({ timeGridX(area, 4) - kTimeLabelWidth / 2, top, kTimeLabelWidth, kTimeLabelHeight });
}

void paintLevelGrid(juce::Graphics& g, const juce::Rectangle<float>& area)
{
    for (const int db : kLevelGridDb)
    {
        const int y = static_cast<int>(dbToY(area, db));
        g.setColour(db == -24 ? gridMinus24Colour : gridColour);
        g.drawHorizontalLine(y, area.getX(), area.getRight());
        g.setColour(mutedTextColour);
        g.drawText(juce::String(db), 18, y - 8, 31, 16, juce::Justification::right);
    }
}

void paintTimeGrid(juce::Graphics& g, const ChartPicture& picture)
{
    const auto& area = picture.area;
    const int labelY = timeLabelsTop(area);
    for (int i = 0; i <= 4; ++i)
    {
        const int x = timeGridX(area, i);
        g.setColour(timeGridColour);
        g.drawVerticalLine(x, area.getY(), area.getBottom());
        g.setColour(mutedTextColour);
        g.drawText(timeGridLabel(i, picture.windowSeconds, picture.frozen), x - kTimeLabelWidth / 2, labelY, kTimeLabelWidth,
                   kTimeLabelHeight, juce::Justification::centred);
    }
}

void paintCurve(juce::Graphics& g, const CurveShape& curve, const juce::Rectangle<float>& area, juce::Colour colour)
{
    g.setGradientFill(juce::ColourGradient(colour.withAlpha(0.22f), 0.0f, area.getY(),
                                           colour.withAlpha(0.015f), 0.0f, area.getBottom(), false));
    g.fillPath(curve.area);
    g.setColour(colour.withAlpha(0.12f));
    g.strokePath(curve.line, juce::PathStrokeType(kGlowWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour(colour);
    g.strokePath(curve.line, juce::PathStrokeType(kLineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void paintCurves(juce::Graphics& g, const ChartPicture& picture)
{
    const juce::Graphics::ScopedSaveState saved(g);
    g.reduceClipRegion(picture.area.toNearestInt());
    paintCurve(g, picture.reference, picture.area, referenceCurveColour);
    paintCurve(g, picture.live, picture.area, liveCurveColour);
}

void paintEmptyState(juce::Graphics& g, const ChartPicture& picture)
{
    if (! picture.showsEmptyState)
        return;
    setEditorFont(g, 15.0f);
    g.setColour(mutedTextColour);
    g.drawText(juce::String::fromUTF8(texts::emptyChart), picture.area.toNearestInt(), juce::Justification::centred, true);
}

void paintHoverReadout(juce::Graphics& g, const ChartPicture& picture)
{
    if (! picture.hover)
        return;
    const auto& hover = *picture.hover;
    const auto& area = picture.area;
    g.setColour(textColour.withAlpha(0.35f));
    g.drawVerticalLine(hover.cursorX, area.getY(), area.getBottom());

    g.setColour(hoverBoxColour);
    g.fillRoundedRectangle(static_cast<float>(hover.boxX), static_cast<float>(kHoverBoxTop), static_cast<float>(kHoverBoxWidth),
                           static_cast<float>(kHoverBoxHeight), 6.0f);

    setEditorFont(g, 12.0f);
    g.setColour(mutedTextColour);
    g.drawText(hover.time, hover.boxX + 10, 195, 212, 16, juce::Justification::left);
    g.setColour(referenceCurveColour);
    g.drawText(hover.reference, hover.boxX + 10, 211, 212, 18, juce::Justification::left);
    g.setColour(liveCurveColour);
    g.drawText(hover.live, hover.boxX + 10, 231, 212, 18, juce::Justification::left);
}
} // namespace

bool HoverReadout::operator==(const HoverReadout& other) const
{
    return cursorX == other.cursorX && boxX == other.boxX && time == other.time && reference == other.reference && live == other.live;
}

juce::RectangleList<int> HoverReadout::areas(const juce::Rectangle<float>& plot) const
{
    juce::RectangleList<int> list;
    list.add({ cursorX, static_cast<int>(plot.getY()), 1, static_cast<int>(plot.getHeight()) });
    list.add(reachingRight({ boxX, kHoverBoxTop, kHoverBoxWidth, kHoverBoxHeight }, plot.toNearestInt().getRight()));
    return list;
}

ChartPicture ChartPicture::of(const ChartView& view)
{
    return { view.area, view.windowSeconds, view.frozen,
             CurveBuilder(view, Series::reference).build(), CurveBuilder(view, Series::live).build(),
             noRecentLevel(view), hoverReadout(view) };
}

juce::RectangleList<int> changedAreas(const ChartPicture& before, const ChartPicture& after, int width)
{
    juce::RectangleList<int> changed;
    if (before.windowSeconds != after.windowSeconds || before.frozen != after.frozen)
        changed.add(reachingRight(timeLabelsArea(after.area), width));
    if (before.area != after.area || before.reference != after.reference || before.live != after.live
        || before.showsEmptyState != after.showsEmptyState)
        changed.add(after.area.toNearestInt());
    if (before.hover != after.hover)
        for (const auto* picture : { &before, &after })
            if (picture->hover)
                changed.add(picture->hover->areas(picture->area));
    return changed;
}

void paintChart(juce::Graphics& g, const ChartPicture& picture)
{
    g.setColour(plotColour);
    g.fillRect(picture.area);

    setEditorFont(g, 11.0f);
    g.setColour(mutedTextColour);
    g.drawText("RMS dBFS", 24, 144, 100, 20, juce::Justification::left);
    paintLevelGrid(g, picture.area);
    paintTimeGrid(g, picture);
    paintCurves(g, picture);
    paintEmptyState(g, picture);
    paintHoverReadout(g, picture);
}

} // namespace velmora::editor
