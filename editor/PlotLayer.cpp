#include "editor/PlotLayer.h"

#include "editor/Palette.h"

#include <algorithm>
#include <cstring>

namespace velmora::editor
{
namespace
{
using namespace palette;

constexpr int kTimeGridLines = 5;
constexpr int kTimeGridColumnsAhead = 32; // drawn into the time grid's image at once, fewer than between two lines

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

// The columns of the time grid's lines inside a plot, counted from its left edge.
std::vector<int> timeGridColumns(const juce::Rectangle<int>& plot)
{
    std::vector<int> columns;
    for (int i = 0; i < kTimeGridLines; ++i)
        if (const int x = timeGridX(plot.toFloat(), i); x < plot.getRight())
            columns.push_back(x - plot.getX());
    return columns;
}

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

juce::RectangleList<int> PlotLayer::update(const PlotPicture& picture)
{
    drawnLast = 0;
    plainChange = { 0, {}, false, plainChange.serial };
    const auto place = picture.area.toNearestInt();
    if (! shown || ! sameScale(*shown, picture) || plotWidth != place.getWidth() || plain.getHeight() != place.getHeight())
        return startAnew(picture);
    const auto shift = picture.axis.rightEdgePixel - shown->axis.rightEdgePixel;
    if (shift < 0 || shift >= place.getWidth())
        return startAnew(picture);

    // A plot without curves looks alike wherever the axis stands; one with curves moves with
    // it. The columns that came into view are drawn anew, and so is the one before them, which
    // was the last: JUCE draws a shape that crosses the right edge of what it draws a shade off
    // in that column.
    const int n = static_cast<int>(shift);
    int viewBefore = view;
    if (n > 0 && drawsFrom(*shown))
    {
        moveViewBy(n);
        viewBefore = view - n;
    }
    const auto plot = plotInImage();
    juce::RectangleList<int> columns;
    if (view != viewBefore)
        columns.add(columnsBetween(plot.getRight() - n - 1, plot.getRight(), plot));
    const auto right = static_cast<float>(plot.getRight());
    addChangedColumns(columns, shown->reference, n, picture.reference, right, plot);
    addChangedColumns(columns, shown->live, n, picture.live, right, plot);

    const auto toWindow = place.getPosition() - plot.getPosition();
    juce::RectangleList<int> changed;
    if (view != viewBefore) // from where either picture draws a curve
    {
        const auto from = [](const PlotPicture& p) { return drawsFrom(p).value_or(0.0f); };
        const float left = std::min(from(*shown), from(picture));
        changed = columnsBetween(static_cast<int>(std::floor(picture.area.getRight() + left)), place.getRight(), place);
    }
    if (! columns.isEmpty())
    {
        draw(columns, picture, plain);
        for (const auto& run : columns)
        {
            std::fill(onTimeGridDrawn.begin() + run.getX(), onTimeGridDrawn.begin() + run.getRight(), false);
            changed.add(run + toWindow);
            plainChange.drawn.add(run + toWindow);
        }
    }
    plainChange.shift = view - viewBefore;
    if (plainChange.shift > 0 || ! plainChange.drawn.isEmpty())
        ++plainChange.serial;
    shown = picture;
    for (const auto& line : drawTimeGridColumns(picture))
        changed.add(line + toWindow);
    return changed;
}

void PlotLayer::paint(juce::Graphics& g, const PlotPicture& picture)
{
    const auto place = picture.area.toNearestInt();
    if (! g.clipRegionIntersects(place))
        return;
    update(picture);

    g.setOpacity(1.0f);
    {
        // Not under the time grid's columns, which the second image covers: a tick that
        // repaints only those (the display server copying the rest) draws nothing from the first,
        // which JUCE would lay out over the whole plot to cut it down to them.
        const juce::Graphics::ScopedSaveState state(g);
        for (const auto& column : timeGridColumnsInWindow())
            g.excludeClipRegion(column);
        g.drawImage(plain, place.getX(), place.getY(), place.getWidth(), place.getHeight(), view, 0, place.getWidth(), place.getHeight());
    }
    for (const int x : timeGridColumns(plotInImage()))
        g.drawImage(onTimeGrid, place.getX() + x, place.getY(), 1, place.getHeight(), view + x, 0, 1, place.getHeight());
}

// Draws the whole plot anew at the images' left, and returns it as changed.
juce::RectangleList<int> PlotLayer::startAnew(const PlotPicture& picture)
{
    const auto place = picture.area.toNearestInt();
    jassert(kLeft + place.getWidth() <= kImageWidth);
    if (plain.getHeight() != place.getHeight())
    {
        plain = juce::Image(juce::Image::RGB, kImageWidth, place.getHeight(), false);
        onTimeGrid = juce::Image(juce::Image::RGB, kImageWidth, place.getHeight(), false);
        scratch = juce::Image(juce::Image::RGB, kImageWidth, place.getHeight(), false);
    }
    view = kLeft;
    plotWidth = place.getWidth();
    onTimeGridDrawn.assign(static_cast<std::size_t>(kImageWidth), false);
    std::fill(onTimeGridDrawn.begin() + view, onTimeGridDrawn.begin() + view + plotWidth, true);
    draw(plotInImage(), picture, plain);
    draw(plotInImage(), picture, onTimeGrid); // so that from now on its columns are drawn at one line of the grid only
    shown = picture;
    plainChange = { 0, {}, true, plainChange.serial + 1 };
    return place;
}

juce::Image::BitmapData PlotLayer::pixelsOf(const juce::Image& image, const juce::Rectangle<int>& area) const
{
    const auto inImage = area - placeInWindow().getPosition() + plotInImage().getPosition();
    return { image, inImage.getX(), inImage.getY(), inImage.getWidth(), inImage.getHeight() };
}

juce::RectangleList<int> PlotLayer::timeGridColumnsInWindow() const
{
    const auto place = placeInWindow();
    juce::RectangleList<int> columns;
    if (! place.isEmpty())
        for (const int x : timeGridColumns(plotInImage()))
            columns.add({ place.getX() + x, place.getY(), 1, place.getHeight() });
    return columns;
}

// Moves the plot's place in the images right by `pixels`. When it would pass kImageWidth, the
// images' pixels are first moved back so that it comes to kLeft: a copy every few seconds
// instead of every tick.
void PlotLayer::moveViewBy(int pixels)
{
    if (view + pixels + plotWidth > kImageWidth)
    {
        const int back = kLeft - pixels; // where the plot shown so far goes
        for (auto* image : { &plain, &onTimeGrid })
            image->moveImageSection(back, 0, view, 0, plotWidth, image->getHeight());
        std::copy(onTimeGridDrawn.begin() + view, onTimeGridDrawn.begin() + view + plotWidth, onTimeGridDrawn.begin() + back);
        std::fill(onTimeGridDrawn.begin() + back + plotWidth, onTimeGridDrawn.end(), false);
        view = back;
    }
    view += pixels;
}

// Draws the columns of the time grid's lines that the second image lacks, each with the columns
// that come under its line next (a run of columns costs little more to draw than one), and
// returns the window's columns that show them.
juce::RectangleList<int> PlotLayer::drawTimeGridColumns(const PlotPicture& picture)
{
    const auto plot = plotInImage();
    juce::RectangleList<int> runs, underLines;
    for (const int x : timeGridColumns(plot))
        if (const int column = view + x; ! onTimeGridDrawn[static_cast<std::size_t>(column)])
        {
            const int end = std::min(column + kTimeGridColumnsAhead, plot.getRight());
            runs.add(columnsBetween(column, end, plot));
            std::fill(onTimeGridDrawn.begin() + column, onTimeGridDrawn.begin() + end, true);
            underLines.add(columnsBetween(column, column + 1, plot));
        }
    if (! runs.isEmpty())
        draw(runs, picture, onTimeGrid);
    return underLines;
}

void PlotLayer::draw(const juce::RectangleList<int>& columns, const PlotPicture& picture, juce::Image& image)
{
    const auto plot = plotInImage();

    // JUCE draws a shape a shade off in the first and last columns of what it draws, where the
    // shape crosses them. So each run of columns is drawn alone, a column wider on each side but
    // at the plot's edges (where drawing the whole plot has those shades too), and copied
    // without those columns.
    for (const auto& run : columns)
    {
        const auto wider = juce::Rectangle<int>::leftTopRightBottom(std::max(run.getX() - 1, plot.getX()), run.getY(),
                                                                    std::min(run.getRight() + 1, plot.getRight()), run.getBottom());
        {
            juce::Graphics g(scratch);
            g.reduceClipRegion(wider);
            g.setColour(plotColour);
            g.fillRect(plot);
            paintLevelGridLines(g, plot.toFloat());
            if (&image == &onTimeGrid)
            {
                g.setColour(timeGridColour); // as a line of the time grid draws it, in every column
                g.fillRect(plot.toFloat());
            }
            paintCurve(g, shapesOf(picture.reference, plot.toFloat(), wider), plot.toFloat(), referenceCurveColour);
            paintCurve(g, shapesOf(picture.live, plot.toFloat(), wider), plot.toFloat(), liveCurveColour);
        }
        copyColumns(scratch, image, run);
        drawnLast += run.getWidth() * run.getHeight();
    }
}

} // namespace velmora::editor
