/*
 * Draws the report's picture: on the left a histogram of the signed errors at the default setting,
 * on the right the cumulative share of measurements within each error size, one curve per summary.
 * Both panels first call drawAxes and then draw their data over it, using xOf and yOf to turn
 * values into pixels, so grid and data share one scale.
 */
#include "ErrorPlot.h"

#include "editor/EditorFonts.h"
#include "editor/Palette.h"

#include <algorithm>
#include <cmath>

namespace velmora::accuracy
{
namespace
{
using namespace editor::palette;
constexpr int kWidth = 1200, kHeight = 520;
// The histogram spans -5 to +5 dB in bins of 0.25 dB, which makes 40 bins; the right panel runs
// from 0 to 5 dB.
constexpr double kRangeDb = 5.0, kBinDb = 0.25;
const juce::Rectangle<float> kHistogramArea { 70.0f, 70.0f, 480.0f, 370.0f };
const juce::Rectangle<float> kCdfArea { 680.0f, 70.0f, 480.0f, 370.0f };
const juce::Colour kCurveColours[] = { liveCurveColour, referenceCurveColour, juce::Colour(0xffb58cff), juce::Colour(0xff8ee07a) };

// Maps from..to linearly onto the area's width: an error of 0 between -5 and 5 lands in the middle
// of the histogram, at x = 310.
float xOf(const juce::Rectangle<float>& area, double value, double from, double to)
{
    return area.getX() + static_cast<float>((value - from) / (to - from)) * area.getWidth();
}

// Pixel rows count downwards, so the height is taken off the bottom edge. A share equal to top
// reaches the upper edge.
float yOf(const juce::Rectangle<float>& area, double share, double top)
{
    return area.getBottom() - static_cast<float>(share / top) * area.getHeight();
}

// The frame, a vertical grid every `step` from `from` to `to` labelled with `unit`, and
// horizontal lines at each of `shares` of `top`, labelled in percent.
void drawAxes(juce::Graphics& g, const juce::Rectangle<float>& area, double from, double to, double step, const juce::String& unit,
              const std::vector<double>& shares, double top)
{
    g.setColour(plotColour);
    g.fillRect(area);
    editor::setEditorFont(g, 12.0f);
    // The small margin keeps the last grid line when repeated adding leaves v slightly above to.
    for (double v = from; v <= to + 1e-9; v += step)
    {
        const float x = xOf(area, v, from, to);
        g.setColour(gridColour);
        g.drawVerticalLine(static_cast<int>(x), area.getY(), area.getBottom());
        g.setColour(mutedTextColour);
        g.drawText(juce::String(juce::roundToInt(v)) + unit, static_cast<int>(x) - 30, static_cast<int>(area.getBottom()) + 6, 60, 16,
                   juce::Justification::centred);
    }
    for (const double share : shares)
    {
        const float y = yOf(area, share, top);
        g.setColour(gridColour);
        g.drawHorizontalLine(static_cast<int>(y), area.getX(), area.getRight());
        g.setColour(mutedTextColour);
        g.drawText(juce::String(juce::roundToInt(share * 100.0)) + " %", static_cast<int>(area.getX()) - 56, static_cast<int>(y) - 8, 50, 16,
                   juce::Justification::right);
    }
}

void drawHistogram(juce::Graphics& g, const ErrorSummary& summary)
{
    const int bins = static_cast<int>(2.0 * kRangeDb / kBinDb);
    std::vector<int> counts(static_cast<std::size_t>(bins), 0);
    // An error of 0 goes to bin 20 and one of -0.1 to bin 19. Errors beyond the range are clamped
    // into the outermost bins, so 7.3 dB is counted in bin 39 and no measurement drops out of the
    // picture.
    for (const double e : summary.errorsDb)
        ++counts[static_cast<std::size_t>(std::clamp(static_cast<int>(std::floor((e + kRangeDb) / kBinDb)), 0, bins - 1))];
    // At least 1, so that a summary without errors gives empty bars instead of a division by zero.
    const double total = std::max<double>(1.0, static_cast<double>(summary.errorsDb.size()));
    // Rounds the tallest bar's share up to the next 5 %, so that a grid line closes the top: 0.12
    // becomes 0.15. The floor of 0.05 keeps the scale above zero when all bins are empty.
    const double top = std::max(0.05, std::ceil(*std::max_element(counts.begin(), counts.end()) / total * 20.0) / 20.0);
    std::vector<double> shares;
    for (double s = 0.05; s <= top + 1e-9; s += 0.05)
        shares.push_back(s);
    drawAxes(g, kHistogramArea, -kRangeDb, kRangeDb, 1.0, "", shares, top);

    g.setColour(liveCurveColour.withAlpha(0.85f));
    for (int b = 0; b < bins; ++b)
    {
        const float left = xOf(kHistogramArea, -kRangeDb + b * kBinDb, -kRangeDb, kRangeDb);
        const float right = xOf(kHistogramArea, -kRangeDb + (b + 1) * kBinDb, -kRangeDb, kRangeDb);
        const float y = yOf(kHistogramArea, counts[static_cast<std::size_t>(b)] / total, top);
        // A bin is 480 / 40 = 12 pixels wide; a pixel off each side leaves a gap between
        // neighbouring bars.
        g.fillRect(juce::Rectangle<float>::leftTopRightBottom(left + 1.0f, y, right - 1.0f, kHistogramArea.getBottom()));
    }
    g.setColour(textColour);
    // Drawn after the bars so that they don't cover the zero line, which separates gains set too
    // low from those set too high.
    g.drawVerticalLine(static_cast<int>(xOf(kHistogramArea, 0.0, -kRangeDb, kRangeDb)), kHistogramArea.getY(), kHistogramArea.getBottom());
    editor::setEditorFont(g, 15.0f);
    g.drawText("error of the recommended gain at the default settings (dB)", 70, 30, 480, 24, juce::Justification::left);
}

void drawCumulative(juce::Graphics& g, const std::vector<LabelledSummary>& curves)
{
    drawAxes(g, kCdfArea, 0.0, kRangeDb, 1.0, " dB", { 0.25, 0.5, 0.75, 0.9, 1.0 }, 1.0);
    editor::setEditorFont(g, 15.0f);
    g.setColour(textColour);
    g.drawText("share of the complete measurements within an error of", 680, 30, 480, 24, juce::Justification::left);
    for (std::size_t c = 0; c < curves.size(); ++c)
    {
        const auto& summary = curves[c].summary;
        juce::Path path;
        // Starts at zero share, so measurements with no error at all show as a vertical rise at
        // the left edge.
        path.startNewSubPath(kCdfArea.getX(), kCdfArea.getBottom());
        // A curve that ends below the top means that some errors are larger than 5 dB.
        for (double db = 0.0; db <= kRangeDb + 1e-9; db += 0.05)
            path.lineTo(xOf(kCdfArea, db, 0.0, kRangeDb), yOf(kCdfArea, summary.shareWithin(db), 1.0));
        // Wraps round after four curves, the number of lengths in studySettings(); a fifth would
        // repeat the first colour.
        const auto colour = kCurveColours[c % std::size(kCurveColours)];
        g.setColour(colour);
        g.strokePath(path, juce::PathStrokeType(2.0f));
        editor::setEditorFont(g, 13.0f);
        // The labels serve as the legend in their curves' colours, stacked upwards from the lower
        // right corner, 20 pixels apart.
        g.drawText(curves[c].label, static_cast<int>(kCdfArea.getRight()) - 150, static_cast<int>(kCdfArea.getBottom()) - 24 - 20 * static_cast<int>(c),
                   140, 18, juce::Justification::right);
    }
}
} // namespace

// The background is filled first, as both panels paint over it.
juce::Image drawErrorPlot(const ErrorSummary& atDefault, const std::vector<LabelledSummary>& curves)
{
    juce::Image image(juce::Image::RGB, kWidth, kHeight, true);
    juce::Graphics g(image);
    g.fillAll(backgroundColour);
    drawHistogram(g, atDefault);
    drawCumulative(g, curves);
    return image;
}

} // namespace velmora::accuracy
