/*
 * Turns the editor's view of the level history into a finished picture, paints that picture, and
 * works out which pixels differ between two of them. ChartPicture::of settles the layout and
 * texts, so painting and comparing read the picture and not the history. The area functions repeat
 * the geometry of the painting functions: whatever is drawn must lie inside the areas reported for
 * it, or old pixels stay on screen. The plot's own pixels are left to PlotLayer, whose changes are
 * passed in as a list.
 */
#include "editor/LevelChart.h"

#include "editor/ChartMath.h"
#include "editor/EditorFonts.h"
#include "editor/EditorPainting.h"
#include "editor/EditorTexts.h"
#include "editor/Palette.h"

namespace velmora::editor
{
namespace
{
using namespace palette;

constexpr int kTimeLabelsBelowPlot = 9; // px between the plot and the time labels
constexpr int kTimeLabelWidth = 50, kTimeLabelHeight = 20;
// The top is a fixed window coordinate, not an offset from the plot. The text rows in
// paintHoverReadout (195, 211, 231) are fixed as well, so they must move with it.
constexpr int kHoverBoxTop = 185, kHoverBoxWidth = 232, kHoverBoxHeight = 72;

bool noRecentLevel(const ChartView& view)
{
    // The later of the clearing and the window's start counts. With the last snapshot at 100000
    // ms, a 20 s window and a clearing at 90000, points before 90000 are ignored, not just those
    // before 80000. One active series is enough, and an empty history counts as no level.
    const double threshold = std::max(view.clearedAtMs, view.lastSnapshotMs - view.windowSeconds * 1000.0);
    for (const auto& p : view.points)
        if (p.timeMs >= threshold && (p.liveActive || p.referenceActive))
            return false;
    return true;
}

std::optional<HoverReadout> hoverReadout(const ChartView& view)
{
    const auto& area = view.area;
    // An empty history must leave here, before the result of nearestPoint is dereferenced.
    if (view.hoverX < area.getX() || view.hoverX > area.getRight() || view.points.empty())
        return std::nullopt;

    const double windowStartMs = view.lastSnapshotMs - view.windowSeconds * 1000.0;
    // With the plot at x = 50 and 400 px wide, hoverX 150 is a quarter of the way in; a 20 s
    // window ending at 100000 ms then gives 85000.
    const double hoverMs = windowStartMs + static_cast<double>((view.hoverX - area.getX()) / area.getWidth()) * view.windowSeconds * 1000.0;
    const auto& nearest = view.points[*nearestPoint(view.points, hoverMs)];
    // In a gap of the history the nearest point may be far from the mouse, so it is dropped rather
    // than shown as the level there. If it was cleared, no later point is tried.
    if (std::abs(nearest.timeMs - hoverMs) > kHoverReachMs || nearest.timeMs < view.clearedAtMs)
        return std::nullopt;

    return HoverReadout { static_cast<int>(view.hoverX), hoverBoxX(view.hoverX), hoverTimeText(nearest.timeMs, view.lastSnapshotMs),
                          juce::String::fromUTF8("原唱干声  ") + formatDb(nearest.referenceDb, nearest.referenceActive) + " dBFS",
                          juce::String::fromUTF8("宿主人声  ") + formatDb(nearest.liveDb, nearest.liveActive) + " dBFS" };
}

int timeLabelsTop(const juce::Rectangle<float>& area) { return static_cast<int>(area.getBottom() + static_cast<float>(kTimeLabelsBelowPlot)); }

// Spans the first to the last of the five label boxes that paintTimeLabels draws, with the same
// offsets and sizes.
juce::Rectangle<int> timeLabelsArea(const juce::Rectangle<float>& area)
{
    const int top = timeLabelsTop(area);
    return juce::Rectangle<int>(timeGridX(area, 0) - kTimeLabelWidth / 2, top, kTimeLabelWidth, kTimeLabelHeight)
        .getUnion({ timeGridX(area, 4) - kTimeLabelWidth / 2, top, kTimeLabelWidth, kTimeLabelHeight });
}

// The level grid's values left of the plot (font 11, muted).
void paintLevelLabels(juce::Graphics& g, const juce::Rectangle<float>& area)
{
    for (const int db : kLevelGridDb)
        g.drawText(juce::String(db), 18, static_cast<int>(dbToY(area, db)) - 8, 31, 16, juce::Justification::right);
}

// The time grid's labels below the plot (font 11, muted).
void paintTimeLabels(juce::Graphics& g, const ChartPicture& picture)
{
    const auto& area = picture.plot.area;
    for (int i = 0; i <= 4; ++i)
        g.drawText(timeGridLabel(i, picture.plot.axis.windowSeconds, picture.frozen), timeGridX(area, i) - kTimeLabelWidth / 2,
                   timeLabelsTop(area), kTimeLabelWidth, kTimeLabelHeight, juce::Justification::centred);
}

void paintEmptyState(juce::Graphics& g, const ChartPicture& picture)
{
    if (! picture.showsEmptyState)
        return;
    setEditorFont(g, 15.0f);
    g.setColour(mutedTextColour);
    g.drawText(juce::String::fromUTF8(texts::emptyChart), picture.plot.area.toNearestInt(), juce::Justification::centred, true);
}

void paintHoverReadout(juce::Graphics& g, const ChartPicture& picture)
{
    if (! picture.hover)
        return;
    // The cursor line is drawn before the box, so the box covers it where they meet.
    const auto& hover = *picture.hover;
    const auto& area = picture.plot.area;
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

// Compares everything the readout draws; a field added to the drawing but left out here would not
// trigger a repaint.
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

// Both curves are traced on one axis, so a given moment falls on the same x in each. The values
// follow the declaration order of ChartPicture's fields.
ChartPicture ChartPicture::of(const ChartView& view)
{
    const auto axis = TimeAxis::of(view.lastSnapshotMs, view.windowSeconds, view.area.getWidth());
    const auto trace = [&](Series series) { return traceOf(view.points, series, axis, view.area.getHeight(), view.clearedAtMs, view.lastSnapshotMs); };
    return { { view.area, axis, trace(Series::reference), trace(Series::live) }, view.frozen, noRecentLevel(view), hoverReadout(view) };
}

juce::RectangleList<int> changedAreas(const ChartPicture& before, const ChartPicture& after, int width,
                                      const juce::RectangleList<int>& plotChanged)
{
    juce::RectangleList<int> changed;
    const auto& area = after.plot.area;
    // The window length and the frozen flag are the only inputs of the label texts that can
    // change, so a scrolling plot leaves the labels alone.
    if (before.plot.axis.windowSeconds != after.plot.axis.windowSeconds || before.frozen != after.frozen)
        changed.add(reachingRight(timeLabelsArea(area), width));
    // The empty state's text lies across the plot, so any plot change beneath it repaints the
    // whole plot, as does its coming or going.
    if (before.showsEmptyState != after.showsEmptyState || (after.showsEmptyState && ! plotChanged.isEmpty()))
        changed.add(area.toNearestInt());
    else
        changed.add(plotChanged);
    // A readout that moved needs both places: the old one to erase it, the new one to draw it. An
    // unchanged readout is added only where plot changes touch it.
    if (before.hover != after.hover)
    {
        for (const auto* picture : { &before, &after })
            if (picture->hover)
                changed.add(picture->hover->areas(picture->plot.area));
    }
    else if (after.hover && plotChanged.intersects(after.hover->areas(area)))
        changed.add(after.hover->areas(area));
    return changed;
}

juce::RectangleList<int> drawnOverThePlot(const ChartPicture& picture)
{
    // The empty state comes first because its area is the whole plot, whether or not there is a
    // readout too.
    if (picture.showsEmptyState)
        return picture.plot.area.toNearestInt();
    return picture.hover ? picture.hover->areas(picture.plot.area) : juce::RectangleList<int>();
}

void paintChart(juce::Graphics& g, const ChartPicture& picture, PlotLayer& plot)
{
    const auto& area = picture.plot.area;
    setEditorFont(g, 11.0f);
    g.setColour(mutedTextColour);
    g.drawText("RMS dBFS", 24, 144, 100, 20, juce::Justification::left);
    paintGridLines(g, area); // the plot's image covers them but for the two on its bottom and right edges
    // Both label painters rely on this colour and on the font set at the top; neither sets its
    // own.
    g.setColour(mutedTextColour);
    paintLevelLabels(g, area);
    paintTimeLabels(g, picture);
    plot.paint(g, picture.plot);
    // The overlays come after the plot, which would otherwise cover them. paintWithin restores the
    // graphics state, so their fonts and colours do not reach the caller.
    if (picture.showsEmptyState || picture.hover) // inside the plot
        paintWithin(g, area.toNearestInt(), [&] {
            paintEmptyState(g, picture);
            paintHoverReadout(g, picture);
        });
}

} // namespace velmora::editor
