#include "editor/PlotLayer.h"

#include "editor/Palette.h"

#include <cstring>

namespace velmora::editor
{
namespace
{
using namespace palette;

constexpr int kTimeGridLines = 5;

juce::Rectangle<int> columnsBetween(int left, int right, const juce::Rectangle<int>& plot)
{
    return juce::Rectangle<int>(left, plot.getY(), right - left, plot.getHeight()).getIntersection(plot);
}

void copyColumns(const juce::Image& from, juce::Image& to, const juce::Rectangle<int>& area)
{
    const juce::Image::BitmapData source(from, area.getX(), area.getY(), area.getWidth(), area.getHeight());
    juce::Image::BitmapData target(to, area.getX(), area.getY(), area.getWidth(), area.getHeight(), juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < area.getHeight(); ++y)
        std::memcpy(target.getLinePointer(y), source.getLinePointer(y), static_cast<std::size_t>(area.getWidth() * source.pixelStride));
}

bool sameScale(const PlotPicture& a, const PlotPicture& b)
{
    return a.area.getWidth() == b.area.getWidth() && a.area.getHeight() == b.area.getHeight()
        && a.axis.windowSeconds == b.axis.windowSeconds;
}

// Where either curve of a picture starts to draw, in pixels from the right edge.
std::optional<float> drawsFrom(const PlotPicture& picture)
{
    const auto reference = drawsFrom(picture.reference, picture.area.getWidth());
    const auto live = drawsFrom(picture.live, picture.area.getWidth());
    if (reference && live)
        return std::min(*reference, *live);
    return reference ? reference : live;
}
} // namespace

juce::RectangleList<int> changedColumns(const PlotPicture& before, const PlotPicture& after)
{
    const auto plot = after.area.toNearestInt();
    if (before.area != after.area || ! sameScale(before, after))
        return plot;

    juce::RectangleList<int> columns;
    const auto shift = after.axis.rightEdgePixel - before.axis.rightEdgePixel;
    if (shift == 0)
    {
        addChangedColumns(columns, before.reference, 0, after.reference, after.area.getRight(), plot);
        addChangedColumns(columns, before.live, 0, after.live, after.area.getRight(), plot);
    }
    else
    {
        const auto from = [&](const PlotPicture& picture) { return drawsFrom(picture).value_or(0.0f); };
        const float left = std::min(from(before), from(after));
        columns.add(columnsBetween(static_cast<int>(std::floor(after.area.getRight() + left)), plot.getRight(), plot));
    }
    return columns;
}

namespace
{
void paintLevelGridLines(juce::Graphics& g, const juce::Rectangle<float>& area)
{
    for (const int db : kLevelGridDb)
    {
        g.setColour(db == -24 ? gridMinus24Colour : gridColour);
        g.drawHorizontalLine(static_cast<int>(dbToY(area, db)), area.getX(), area.getRight());
    }
}
} // namespace

void paintGridLines(juce::Graphics& g, const juce::Rectangle<float>& area)
{
    paintLevelGridLines(g, area);
    g.setColour(timeGridColour);
    for (int i = 0; i < kTimeGridLines; ++i)
        g.drawVerticalLine(timeGridX(area, i), area.getY(), area.getBottom());
}

void PlotLayer::paint(juce::Graphics& g, const PlotPicture& picture)
{
    const auto place = picture.area.toNearestInt();
    if (! g.clipRegionIntersects(place))
        return;

    auto columns = scrollTo(picture);
    drawnLast = 0;
    if (! columns.isEmpty())
        draw(columns, picture);
    shown = picture;

    g.setOpacity(1.0f);
    g.drawImage(plain, place.getX(), place.getY(), place.getWidth(), place.getHeight(), kLeft, 0, place.getWidth(),
                place.getHeight());
    const auto plot = plotInImage();
    for (int i = 0; i < kTimeGridLines; ++i)
        if (const int x = timeGridX(plot.toFloat(), i); x < plot.getRight())
            g.drawImage(onTimeGrid, place.getX() + x - kLeft, place.getY(), 1, place.getHeight(), x, 0, 1, place.getHeight());
}

// Scrolls the image to the picture's axis and returns the columns it must draw anew.
juce::RectangleList<int> PlotLayer::scrollTo(const PlotPicture& picture)
{
    const auto size = picture.area.toNearestInt();
    jassert(kLeft + size.getWidth() + static_cast<int>(kCurveReach) < 2048);
    if (! shown || ! sameScale(*shown, picture) || plain.getWidth() != kLeft + size.getWidth() || plain.getHeight() != size.getHeight())
    {
        plain = juce::Image(juce::Image::RGB, kLeft + size.getWidth(), size.getHeight(), false);
        onTimeGrid = juce::Image(juce::Image::RGB, plain.getWidth(), plain.getHeight(), false);
        return plotInImage();
    }

    const auto plot = plotInImage();
    const auto shift = picture.axis.rightEdgePixel - shown->axis.rightEdgePixel;
    if (shift < 0 || shift >= plot.getWidth())
        return plot;

    juce::RectangleList<int> columns;
    const int n = static_cast<int>(shift);
    if (n > 0 && drawsFrom(*shown))
    {
        // A plot without curves looks alike wherever the axis stands; this one scrolls, in both
        // images. The columns that came into view are drawn anew, and so is the one before them,
        // which was the last: JUCE draws a shape that crosses the right edge of what it draws a
        // shade off in that column.
        for (auto* image : { &plain, &onTimeGrid })
            image->moveImageSection(plot.getX(), 0, plot.getX() + n, 0, plot.getWidth() - n, plot.getHeight());
        columns.add(columnsBetween(plot.getRight() - n - 1, plot.getRight(), plot));
    }
    const auto right = static_cast<float>(plot.getRight());
    addChangedColumns(columns, shown->reference, n, picture.reference, right, plot);
    addChangedColumns(columns, shown->live, n, picture.live, right, plot);
    return columns;
}

void PlotLayer::draw(const juce::RectangleList<int>& columns, const PlotPicture& picture)
{
    const auto plot = plotInImage();
    if (scratch.getBounds() != plain.getBounds())
        scratch = juce::Image(juce::Image::RGB, plain.getWidth(), plain.getHeight(), false);

    // JUCE draws a shape a shade off in the first and last columns of what it draws, where the
    // shape crosses them. So each run of columns is drawn alone, a column wider on each side but
    // at the plot's edges (where drawing the whole plot has those shades too), and copied
    // without those columns.
    for (const auto& run : columns)
    {
        const auto wider = juce::Rectangle<int>::leftTopRightBottom(std::max(run.getX() - 1, plot.getX()), run.getY(),
                                                                    std::min(run.getRight() + 1, plot.getRight()), run.getBottom());
        const auto reference = shapesOf(picture.reference, plot.toFloat(), wider);
        const auto live = shapesOf(picture.live, plot.toFloat(), wider);
        for (auto* image : { &plain, &onTimeGrid })
        {
            {
                juce::Graphics g(scratch);
                g.reduceClipRegion(wider);
                g.setColour(plotColour);
                g.fillRect(plot);
                paintLevelGridLines(g, plot.toFloat());
                if (image == &onTimeGrid)
                {
                    g.setColour(timeGridColour); // as a line of the time grid draws it, in every column
                    g.fillRect(plot.toFloat());
                }
                paintCurve(g, reference, plot.toFloat(), referenceCurveColour);
                paintCurve(g, live, plot.toFloat(), liveCurveColour);
            }
            copyColumns(scratch, *image, run);
        }
        drawnLast += run.getWidth() * run.getHeight();
    }
}

} // namespace velmora::editor
