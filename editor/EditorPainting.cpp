/*
 * Paints the window in two layers. paintBackdrop renders the parts that depend only on the
 * window's size into one image; paintEditor copies that image and draws over it the chart, through
 * a callback, and the readings held in a PanelPicture. PanelPicture::of lays those readings out
 * from the snapshot and the status, and changedAreas compares two pictures to tell what to
 * repaint. Painting and changedAreas use the same area constants and helpers, and must go on doing
 * so: a reading drawn outside its area would leave old pixels behind when it changes.
 */
#include "editor/EditorPainting.h"

#include "editor/ChartMath.h"
#include "editor/EditorFonts.h"
#include "editor/EditorTexts.h"
#include "editor/Palette.h"
#include "link/LinkProtocol.h"
#include "plugin/NumberText.h"

namespace velmora::editor
{
namespace
{
using namespace palette;

constexpr double kNoDifferenceBelowDb = -100.0;

// The places of what changes.
const juce::Rectangle<int> kBadgeArea { 709, 19, 221, 26 }; // the dot and the text beside it
// The meter areas are whole numbers held as floats. Keep them whole: the code below converts them
// with toType<int>, which would cut off a fraction and shift what is repainted against what is
// drawn.
const juce::Rectangle<float> kReferenceMeterArea { 858.0f, 194.0f, 35.0f, 185.0f };
const juce::Rectangle<float> kLiveMeterArea { 949.0f, 194.0f, 35.0f, 185.0f };
const juce::Rectangle<int> kDifferenceArea { 843, 469, 158, 30 };
const juce::Rectangle<int> kHeadingArea { 364, 534, 410, 26 };
// The width must match kProgressPixels in ChartMath.cpp, the most that progressWidth returns; a
// longer bar would run past progressBarArea.
const juce::Rectangle<float> kProgressArea { 364.0f, 641.0f, 480.0f, 3.0f }; // at its widest

juce::String utf8(const char* text) { return juce::String::fromUTF8(text); }

bool isState(const juce::var& status, const char* state) { return status["state"].toString() == state; }

// A meter's caption above its well, and its value below.
juce::Rectangle<int> meterCaptionArea(juce::Rectangle<float> meter)
{
    const auto m = meter.toType<int>();
    return { m.getX() - 18, m.getY() - 25, m.getWidth() + 36, 20 };
}

// Used both to draw the value and to repaint it. For the reference meter it is x 836, y 389, 79
// wide and 24 high: wider than the meter, to leave room for the text.
juce::Rectangle<int> meterValueArea(juce::Rectangle<float> meter)
{
    const auto m = meter.toType<int>();
    return { m.getX() - 22, m.getBottom() + 10, m.getWidth() + 44, 24 };
}

// Where the progress bar is repainted: out to a column past its widest end, so that its end
// never lies on the right edge of what is repainted (JUCE would draw it a shade off there).
juce::Rectangle<int> progressBarArea()
{
    // The bar spans x 364 to 844 at its widest, so the repainted area ends at 845.
    const auto widest = kProgressArea.getSmallestIntegerContainer();
    return widest.withWidth(widest.getWidth() + 1);
}

// The header but for the player's badge.
void paintHeader(juce::Graphics& g, int width)
{
    g.setGradientFill(juce::ColourGradient(headerTopColour, 0.0f, 0.0f, headerBottomColour, 0.0f, 90.0f, false));
    g.fillRect(0, 0, width, 88);

    setEditorFont(g, 28.0f, true);
    g.setColour(textColour);
    g.drawText("Velmora", 28, 16, 300, 42, juce::Justification::left, true);
    setEditorFont(g, 12.0f);
    g.setColour(mutedTextColour);
    g.drawText(utf8("人声与伴奏 · 实时电平对比"), 30, 57, 360, 20, juce::Justification::left, true);

    setEditorFont(g, 11.0f);
    g.setColour(mutedTextColour);
    g.drawText(juce::String("v") + link::kVersion, 709, 51, 305, 22, juce::Justification::left, true);
}

void paintBadge(juce::Graphics& g, const PanelPicture& picture)
{
    // The text beside the dot takes the same colour. It depends on the connection alone, so a
    // paused but connected player keeps the curve's colour.
    g.setColour(picture.referenceConnected ? referenceCurveColour : mutedTextColour);
    g.fillEllipse(709.0f, 29.0f, 7.0f, 7.0f);
    setEditorFont(g, 13.0f);
    g.drawText(utf8(picture.badge), 725, 19, 205, 26, juce::Justification::left, true);
}

void paintLegend(juce::Graphics& g)
{
    setEditorFont(g, 13.0f);
    g.setColour(referenceCurveColour);
    g.fillRoundedRectangle(29.0f, 119.0f, 20.0f, 3.0f, 1.0f);
    g.drawText(utf8("原唱干声"), 57, 108, 105, 25, juce::Justification::left, true);
    g.setColour(liveCurveColour);
    g.fillRoundedRectangle(188.0f, 119.0f, 20.0f, 3.0f, 1.0f);
    g.drawText(utf8("宿主人声总线"), 216, 108, 150, 25, juce::Justification::left, true);

    setEditorFont(g, 11.0f);
    g.setColour(mutedTextColour);
    g.drawText(utf8("100 ms · 平滑显示"), 393, 109, 190, 24, juce::Justification::left, true);
}

// A meter's empty well and its caption above it.
void paintMeterWell(juce::Graphics& g, juce::Rectangle<float> area, const juce::String& caption)
{
    g.setColour(meterWellColour);
    g.fillRoundedRectangle(area, 5.0f);
    setEditorFont(g, 11.0f);
    g.setColour(mutedTextColour);
    g.drawText(caption, meterCaptionArea(area), juce::Justification::centred, true);
}

// A meter's bar in its well and its value below.
void paintMeterReading(juce::Graphics& g, juce::Rectangle<float> area, double db, bool active, juce::Colour colour)
{
    // One area covers the bar and the value below it, because the value is wider than the meter
    // and lies outside it.
    paintWithin(g, area.toType<int>().getUnion(meterValueArea(area)), [&] {
        if (active)
        {
            const auto inner = area.reduced(3.0f);
            // The inner height is 179 px, so -36 dBFS, half of the 72 dB range, gives a bar of
            // 89.5 px. The gradient starts at the bar's top, so the full colour sits there at
            // every level.
            const float barHeight = inner.getHeight() * static_cast<float>(levelFraction(db));
            const float barTop = inner.getBottom() - barHeight;
            g.setGradientFill(juce::ColourGradient(colour, 0.0f, barTop, colour.darker(0.7f), 0.0f, inner.getBottom(), false));
            g.fillRoundedRectangle(inner.getX(), barTop, inner.getWidth(), barHeight, 3.0f);
        }
        setEditorFont(g, 16.0f, true);
        g.setColour(colour);
        g.drawText(formatDb(db, active), meterValueArea(area), juce::Justification::centred, true);
    });
}

// The level panel without the readings.
void paintLevelPanel(juce::Graphics& g)
{
    g.setColour(levelPanelColour);
    g.fillRoundedRectangle(831.0f, 151.0f, 181.0f, 355.0f, 8.0f);
    paintMeterWell(g, kReferenceMeterArea, utf8("原唱"));
    paintMeterWell(g, kLiveMeterArea, utf8("宿主"));

    setEditorFont(g, 10.0f);
    g.setColour(mutedTextColour);
    g.drawText("dBFS", 880, 419, 85, 16, juce::Justification::centred, true);
    setEditorFont(g, 12.0f);
    g.drawText(utf8("宿主 − 原唱"), 844, 444, 155, 20, juce::Justification::centred, true);
}

void paintLevelReadings(juce::Graphics& g, const LatestLevels& latest)
{
    paintMeterReading(g, kReferenceMeterArea, latest.referenceDb, latest.referenceActive, referenceCurveColour);
    paintMeterReading(g, kLiveMeterArea, latest.liveDb, latest.liveActive, liveCurveColour);
    paintWithin(g, kDifferenceArea, [&] {
        const auto difference = latest.difference();
        // A difference of exactly zero takes the live colour; the muted one is kept for when there
        // is no difference to show.
        g.setColour(! difference ? mutedTextColour : *difference >= 0.0 ? liveCurveColour : referenceCurveColour);
        setEditorFont(g, 21.0f, true);
        g.drawText(differenceText(difference), kDifferenceArea, juce::Justification::centred, true);
    });
}

void paintResult(juce::Graphics& g, const PanelPicture& picture)
{
    paintWithin(g, kHeadingArea, [&] {
        setEditorFont(g, 13.0f);
        g.setColour(textColour);
        g.drawText(picture.heading, kHeadingArea, juce::Justification::left, true);
    });
    // The width is set only while measuring; otherwise no bar is drawn and the backdrop shows
    // there.
    if (picture.progressWidth)
        paintWithin(g, progressBarArea(), [&] {
            g.setColour(liveCurveColour);
            g.fillRoundedRectangle(kProgressArea.withWidth(*picture.progressWidth), 1.0f);
        });
}

void paintFooter(juce::Graphics& g)
{
    setEditorFont(g, 10.0f);
    g.setColour(mutedTextColour);
    g.drawText(utf8("曲线已平滑 · 数值为原始 RMS · 冻结不停止检测"), 29, 667, 700, 17, juce::Justification::left, true);
    g.drawText("RMS / 0 samples", 838, 667, 172, 17, juce::Justification::right, true);
}

// Copies the backdrop under the clip, but for `except`. JUCE renders an image by laying it out
// over the bounds of the clip and cutting out each gap between the clip's parts, row by row:
// over a tick's scattered areas that costs more than the copy itself. In bands of a few rows
// the clip has few parts and gaps.
void copyBackdrop(juce::Graphics& g, const juce::Image& backdrop, juce::Rectangle<int> except)
{
    constexpr int kBandRows = 32;
    // At a height of 690 the last band starts at 672 and reaches past the image; getClippedImage
    // cuts it to the image's bounds.
    for (int y = 0; y < backdrop.getHeight(); y += kBandRows)
        paintWithin(g, { 0, y, backdrop.getWidth(), kBandRows }, [&] {
            // The excluded part is left unpainted here, so the chart's callback has to fill all of
            // it.
            g.excludeClipRegion(except);
            const auto under = g.getClipBounds();
            // A band with nothing to repaint is skipped. Otherwise the clipped image refers to the
            // backdrop's own pixels and is drawn back at the place it was taken from.
            if (! under.isEmpty())
                g.drawImageAt(backdrop.getClippedImage(under), under.getX(), under.getY());
        });
}
} // namespace

LatestLevels LatestLevels::of(const std::vector<plugin::HistoryPoint>& points)
{
    if (points.empty())
        return {};
    // Takes the last point as the newest, so the history must be ordered from oldest to newest.
    const auto& newest = points.back();
    return { newest.liveDb, newest.referenceDb, newest.liveActive, newest.referenceActive };
}

std::optional<double> LatestLevels::difference() const
{
    // Both sides must be active and above -100 dB, not at it: against such a floor value the
    // subtraction would give a large number that says nothing about the balance. Levels of -18.5
    // and -20 give 1.5.
    if (! (liveActive && referenceActive && liveDb > kNoDifferenceBelowDb && referenceDb > kNoDifferenceBelowDb))
        return std::nullopt;
    return liveDb - referenceDb;
}

juce::String differenceText(std::optional<double> difference)
{
    if (! difference)
        return juce::String::charToString(0x2014);
    // Only the plus sign is added here; a negative number brings its own sign.
    return (*difference > 0.0 ? "+" : "") + plugin::text::oneDecimal(*difference) + " dB";
}

juce::String resultHeading(const juce::var& status)
{
    // The elapsed time is part of the heading, so a new value makes the heading differ and
    // changedAreas repaints it.
    if (isState(status, link::state::measuring))
        return utf8(texts::headingMeasuring) + plugin::text::generalNumber(status["elapsedSeconds"]) + " / "
             + plugin::text::generalNumber(status["durationSeconds"]) + utf8(" 秒");
    return utf8(isState(status, link::state::complete) ? texts::headingComplete : texts::headingOtherwise);
}

PanelPicture PanelPicture::of(const plugin::ChartSnapshot& snapshot, const juce::var& status)
{
    // The connection is tested first: whether the player is playing counts only while it is
    // connected.
    const char* badge = ! snapshot.referenceConnected ? texts::badgeWaiting
                      : snapshot.referencePlaying    ? texts::badgeConnected
                                                     : texts::badgePaused;
    std::optional<float> progress;
    // The namespace is spelled out because PanelPicture's own member progressWidth hides the
    // function of that name here.
    if (isState(status, link::state::measuring))
        progress = editor::progressWidth(status["elapsedSeconds"], status["durationSeconds"]);
    return { badge, snapshot.referenceConnected, LatestLevels::of(snapshot.points), resultHeading(status), progress };
}

juce::RectangleList<int> changedAreas(const PanelPicture& before, const PanelPicture& after)
{
    const auto& a = before.latest;
    const auto& b = after.latest;
    juce::RectangleList<int> changed;
    if (before.badge != after.badge || before.referenceConnected != after.referenceConnected)
        changed.add(kBadgeArea);
    // The caption is left out because it belongs to the backdrop and does not change.
    const auto addMeter = [&changed](juce::Rectangle<float> meter)
    {
        changed.add(meter.toType<int>());
        changed.add(meterValueArea(meter));
    };
    // The levels are compared exactly, not as shown: a change too small for the one-decimal text
    // can still move the bar.
    if (a.referenceDb != b.referenceDb || a.referenceActive != b.referenceActive)
        addMeter(kReferenceMeterArea);
    if (a.liveDb != b.liveDb || a.liveActive != b.liveActive)
        addMeter(kLiveMeterArea);
    // Compared on its own because both levels can move while their difference stays: -18 and -20
    // going to -17 and -19 still differ by 2. Gaining or losing a difference counts as a change
    // too.
    if (a.difference() != b.difference())
        changed.add(kDifferenceArea);
    if (before.heading != after.heading)
        changed.add(kHeadingArea);
    // This also covers the bar's first appearance and its removal, as an absent width differs from
    // any present one. The whole bar area is added, so a shorter bar leaves nothing of the longer
    // one.
    if (before.progressWidth != after.progressWidth)
        changed.add(progressBarArea());
    return changed;
}

juce::Image paintBackdrop(int width, int height)
{
    // The image is created without being cleared, so fillAll has to come first and cover every
    // pixel.
    juce::Image backdrop(juce::Image::RGB, width, height, false);
    juce::Graphics g(backdrop);
    g.fillAll(backgroundColour);
    paintHeader(g, width);
    paintLegend(g);
    paintLevelPanel(g);
    g.setColour(separatorColour);
    g.drawHorizontalLine(522, 26.0f, 1012.0f); // above the result card
    paintFooter(g);
    return backdrop;
}

void paintEditor(juce::Graphics& g, const juce::Image& backdrop, const PanelPicture& picture,
                 const std::function<void(juce::Graphics&)>& paintChartHere, juce::Rectangle<int> coveredByChart)
{
    // The backdrop must go down first, since the readings are painted over it and hold no
    // background of their own. Skipping the chart's area saves copying pixels that the callback
    // then covers.
    copyBackdrop(g, backdrop, coveredByChart);
    paintWithin(g, kBadgeArea, [&] { paintBadge(g, picture); });
    paintChartHere(g);
    paintLevelReadings(g, picture.latest);
    paintResult(g, picture);
}

} // namespace velmora::editor
