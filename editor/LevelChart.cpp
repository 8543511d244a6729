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


enum class Series { live, reference };

float levelOf(const plugin::HistoryPoint& p, Series s) { return s == Series::live ? p.liveDb : p.referenceDb; }
bool isActive(const plugin::HistoryPoint& p, Series s) { return s == Series::live ? p.liveActive : p.referenceActive; }

// Builds one curve: segments of active points no more than 300 ms apart, smoothed, each drawn
// as a monotone spline with an area below it. Nothing survives from one paint to the next.
class CurveBuilder
{
public:
    CurveBuilder(const ChartView& viewToUse, Series seriesToDraw) : view(viewToUse), series(seriesToDraw)
    {
        segmentPoints.reserve(view.points.size());
    }

    void build()
    {
        for (const auto& p : view.points)
            add(p);
        flushSegment();
    }

    void render(juce::Graphics& g, juce::Colour colour) const
    {
        const auto& area = view.area;
        g.setGradientFill(juce::ColourGradient(colour.withAlpha(0.22f), 0.0f, area.getY(),
                                               colour.withAlpha(0.015f), 0.0f, area.getBottom(), false));
        g.fillPath(fillPath);
        g.setColour(colour.withAlpha(0.12f));
        g.strokePath(strokePath, juce::PathStrokeType(5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour(colour);
        g.strokePath(strokePath, juce::PathStrokeType(1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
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
        if (segmentPoints.empty())
            return;
        const float bottom = view.area.getBottom();
        const auto tangents = monotoneTangents(segmentPoints);
        strokePath.startNewSubPath(segmentPoints.front());
        fillPath.startNewSubPath(segmentPoints.front().x, bottom);
        fillPath.lineTo(segmentPoints.front());
        for (std::size_t i = 1; i < segmentPoints.size(); ++i)
        {
            const auto s = splineSegment(segmentPoints[i - 1], segmentPoints[i], tangents[i - 1], tangents[i]);
            strokePath.cubicTo(s.control1, s.control2, s.end);
            fillPath.cubicTo(s.control1, s.control2, s.end);
        }
        fillPath.lineTo(segmentPoints.back().x, bottom);
        fillPath.closeSubPath();
        segmentPoints.clear();
    }

    const ChartView& view;
    const Series series;
    std::vector<juce::Point<float>> segmentPoints;
    juce::Path strokePath, fillPath;
    bool hasPrevious = false;
    float smoothedDb = static_cast<float>(kFloorDb);
    double previousTimeMs = 0.0;
};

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

void paintTimeGrid(juce::Graphics& g, const ChartView& view)
{
    const auto& area = view.area;
    const int labelY = static_cast<int>(area.getBottom() + 9.0f);
    for (int i = 0; i <= 4; ++i)
    {
        const int x = static_cast<int>(area.getX() + static_cast<float>(i) * area.getWidth() * 0.25f);
        g.setColour(timeGridColour);
        g.drawVerticalLine(x, area.getY(), area.getBottom());
        g.setColour(mutedTextColour);
        g.drawText(timeGridLabel(i, view.windowSeconds, view.frozen), x - 25, labelY, 50, 20, juce::Justification::centred);
    }
}

void paintCurves(juce::Graphics& g, const ChartView& view)
{
    const juce::Graphics::ScopedSaveState saved(g);
    g.reduceClipRegion(view.area.toNearestInt());
    for (const auto& [series, colour] : { std::pair { Series::reference, referenceCurveColour }, std::pair { Series::live, liveCurveColour } })
    {
        CurveBuilder curve(view, series);
        curve.build();
        curve.render(g, colour);
    }
}

void paintEmptyState(juce::Graphics& g, const ChartView& view)
{
    const double threshold = std::max(view.clearedAtMs, view.lastSnapshotMs - view.windowSeconds * 1000.0);
    for (const auto& p : view.points)
        if (p.timeMs >= threshold && (p.liveActive || p.referenceActive))
            return;
    setEditorFont(g, 15.0f);
    g.setColour(mutedTextColour);
    g.drawText(juce::String::fromUTF8(texts::emptyChart), view.area.toNearestInt(), juce::Justification::centred, true);
}

void paintHoverReadout(juce::Graphics& g, const ChartView& view)
{
    const auto& area = view.area;
    if (view.hoverX < area.getX() || view.hoverX > area.getRight() || view.points.empty())
        return;

    const double windowStartMs = view.lastSnapshotMs - view.windowSeconds * 1000.0;
    const double hoverMs = windowStartMs + static_cast<double>((view.hoverX - area.getX()) / area.getWidth()) * view.windowSeconds * 1000.0;
    const auto& nearest = view.points[*nearestPoint(view.points, hoverMs)];
    if (std::abs(nearest.timeMs - hoverMs) > kHoverReachMs || nearest.timeMs < view.clearedAtMs)
        return;

    g.setColour(textColour.withAlpha(0.35f));
    g.drawVerticalLine(static_cast<int>(view.hoverX), area.getY(), area.getBottom());

    const int boxX = hoverBoxX(view.hoverX);
    g.setColour(hoverBoxColour);
    g.fillRoundedRectangle(static_cast<float>(boxX), 185.0f, 232.0f, 72.0f, 6.0f);

    setEditorFont(g, 12.0f);
    g.setColour(mutedTextColour);
    g.drawText(hoverTimeText(nearest.timeMs, view.lastSnapshotMs),
               boxX + 10, 195, 212, 16, juce::Justification::left);
    g.setColour(referenceCurveColour);
    g.drawText(juce::String::fromUTF8("原唱干声  ") + formatDb(nearest.referenceDb, nearest.referenceActive) + " dBFS",
               boxX + 10, 211, 212, 18, juce::Justification::left);
    g.setColour(liveCurveColour);
    g.drawText(juce::String::fromUTF8("宿主人声  ") + formatDb(nearest.liveDb, nearest.liveActive) + " dBFS",
               boxX + 10, 231, 212, 18, juce::Justification::left);
}
} // namespace

void paintChart(juce::Graphics& g, const ChartView& view)
{
    g.setColour(plotColour);
    g.fillRect(view.area);

    setEditorFont(g, 11.0f);
    g.setColour(mutedTextColour);
    g.drawText("RMS dBFS", 24, 144, 100, 20, juce::Justification::left);
    paintLevelGrid(g, view.area);
    paintTimeGrid(g, view);
    paintCurves(g, view);
    paintEmptyState(g, view);
    paintHoverReadout(g, view);
}

} // namespace velmora::editor
