/*
 * Draws a finished measurement into an image in memory, from back to front: grid, reference curve,
 * live curve, pair dots, caption. drawAnalysis searches the alignment once and hands the same
 * offset to the live curve, the dots and the caption, so the three agree. Horizontal positions of
 * curves, dots and time lines go through one AnalysisPlotLayout, which maps the plug-in's clock to
 * pixels.
 */
#include "AnalysisPlot.h"

#include "editor/ChartMath.h"
#include "editor/EditorFonts.h"
#include "editor/Palette.h"
#include "measurement/Alignment.h"
#include "measurement/Percentile.h"
#include "plugin/NumberText.h"

namespace velmora::player
{
namespace
{
using namespace editor::palette;
constexpr float kPairDotSize = 5.0f;

// The literals hold UTF-8 Chinese text, while juce::String's plain char constructor expects ASCII.
juce::String utf8(const char* text) { return juce::String::fromUTF8(text); }

void drawGrid(juce::Graphics& g, const AnalysisPlotLayout& layout, double songStartSeconds)
{
    const auto& area = AnalysisPlotLayout::plotArea;
    g.setColour(plotColour);
    g.fillRect(area);
    editor::setEditorFont(g, 12.0f);
    for (const int db : editor::kLevelGridDb)
    {
        const float y = editor::dbToY(area, db);
        g.setColour(gridColour);
        g.drawHorizontalLine(static_cast<int>(y), area.getX(), area.getRight());
        g.setColour(mutedTextColour);
        // The box ends at x = 62, just left of the plot at 70, and is 16 high, starting 8 above
        // the line to centre the number on it.
        g.drawText(juce::String(db), 20, static_cast<int>(y) - 8, 42, 16, juce::Justification::right);
    }
    const double seconds = (layout.toMs - layout.fromMs) / 1000.0;
    // Stretches over 30 s get a line every 5 s, shorter ones every 2 s. The end is cut to whole
    // seconds: 12.5 s gives lines at 0, 2, and so on up to 12.
    for (int s = 0; s <= static_cast<int>(seconds); s += seconds > 30.0 ? 5 : 2)
    {
        const float x = layout.timeToX(layout.fromMs + s * 1000.0);
        g.setColour(gridColour);
        g.drawVerticalLine(static_cast<int>(x), area.getY(), area.getBottom());
        g.setColour(mutedTextColour);
        // The line stands at a time on the plug-in's clock, but its label counts in the song: with
        // a start at 60 s, the second line of a short stretch reads 62 s.
        g.drawText(plugin::text::generalNumber(songStartSeconds + s) + " s", static_cast<int>(x) - 30, static_cast<int>(area.getBottom()) + 6, 60,
                   16, juce::Justification::centred);
    }
}

// A polyline through the voiced frames, broken where a frame is unvoiced.
void drawCurve(juce::Graphics& g, const AnalysisPlotLayout& layout, const std::vector<plugin::LevelFrame>& frames, double shiftMs, juce::Colour colour)
{
    juce::Path path;
    // True while the last frame was voiced. After a gap the next voiced frame starts a new
    // subpath, so no line bridges the unvoiced part.
    bool drawing = false;
    for (const auto& frame : frames)
    {
        if (! frame.voiced)
        {
            drawing = false;
            continue;
        }
        // The shift is subtracted: with 250 ms, a frame at 10250 ms is drawn at 10000 ms. The
        // reference curve is drawn with shift 0.
        const juce::Point<float> p { layout.timeToX(frame.timeMs - shiftMs), editor::dbToY(AnalysisPlotLayout::plotArea, frame.rmsDb) };
        drawing ? path.lineTo(p) : path.startNewSubPath(p);
        drawing = true;
    }
    g.setColour(colour);
    g.strokePath(path, juce::PathStrokeType(1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawPairs(juce::Graphics& g, const AnalysisPlotLayout& layout, const link::MeasurementSession& m, int alignmentMs)
{
    const auto& area = AnalysisPlotLayout::plotArea;
    // Each pair holds an index into the live frames and one into the reference frames. Pairs with
    // an unvoiced side are skipped, as the curves have no point there.
    for (const auto [i, r] : measurement::pairFrames(m.liveFrames, m.referenceFrames, alignmentMs))
    {
        const auto& live = m.liveFrames[i];
        const auto& reference = m.referenceFrames[r];
        if (! (live.voiced && reference.voiced))
            continue;
        g.setColour(liveCurveColour);
        // Uses the same shift as the live curve, which puts the dot on that curve; the reference
        // dot below keeps its own time.
        g.fillEllipse(juce::Rectangle<float>(kPairDotSize, kPairDotSize)
                          .withCentre({ layout.timeToX(live.timeMs - alignmentMs), editor::dbToY(area, live.rmsDb) }));
        g.setColour(referenceCurveColour);
        g.fillEllipse(juce::Rectangle<float>(kPairDotSize, kPairDotSize)
                          .withCentre({ layout.timeToX(reference.timeMs), editor::dbToY(area, reference.rmsDb) }));
    }
}

void drawCaption(juce::Graphics& g, const link::MeasurementSession& m, const measurement::AlignmentCandidate& best)
{
    editor::setEditorFont(g, 15.0f);
    g.setColour(referenceCurveColour);
    g.drawText(utf8("原唱干声"), 70, 24, 120, 24, juce::Justification::left);
    g.setColour(liveCurveColour);
    // Only a positive offset needs its sign added: 250 becomes "+250", while -40 brings its own
    // minus.
    g.drawText(utf8("宿主人声总线 (对齐 ") + (best.offsetMs > 0 ? "+" : "") + juce::String(best.offsetMs) + " ms)", 200, 24, 400, 24,
               juce::Justification::left);

    g.setColour(textColour);
    g.drawText(m.message, 70, 508, 1100, 24, juce::Justification::left);
    g.setColour(mutedTextColour);
    editor::setEditorFont(g, 13.0f);
    // The median and spread come from the alignment searched for this picture; the message above,
    // the paired seconds and the path offset are taken as the session stored them.
    const auto details = utf8("宿主 − 原唱 中位差 ") + plugin::text::oneDecimal(measurement::percentile(best.diffs, 0.5)) + " dB · "
                       + utf8("波动 ") + plugin::text::oneDecimal(measurement::spreadOf(best.diffs)) + " dB · " + utf8("配对 ")
                       + plugin::text::oneDecimal(m.pairedSeconds) + utf8(" 秒 · 链路校准 ") + plugin::text::oneDecimal(m.pathOffsetDbAtStart) + " dB";
    g.drawText(details, 70, 540, 1100, 22, juce::Justification::left);
}
} // namespace

float AnalysisPlotLayout::timeToX(double timeMs) const
{
    // The bounds are in milliseconds but the helper takes the length in seconds: 5000 to 25000
    // passes 20.0.
    return editor::timeToX(plotArea, timeMs, fromMs, (toMs - fromMs) / 1000.0);
}

AnalysisPlotLayout analysisPlotLayout(const link::MeasurementSession& m)
{
    return { m.startMs, m.startMs + m.durationSeconds * 1000.0 };
}

juce::Image drawAnalysis(const link::MeasurementSession& m, double songStartSeconds)
{
    juce::Image image(juce::Image::RGB, AnalysisPlotLayout::kWidth, AnalysisPlotLayout::kHeight, true);
    juce::Graphics g(image);
    g.fillAll(backgroundColour);

    const auto layout = analysisPlotLayout(m);
    const auto best = measurement::searchAlignment(m.liveFrames, m.referenceFrames);
    drawGrid(g, layout, songStartSeconds);
    // Shifted live frames can fall outside the stretch, so curves and dots are clipped to the
    // plot. The grid comes before the clip and the caption after its removal, because both write
    // in the margins.
    g.saveState();
    g.reduceClipRegion(AnalysisPlotLayout::plotArea.toNearestInt());
    drawCurve(g, layout, m.referenceFrames, 0.0, referenceCurveColour);
    drawCurve(g, layout, m.liveFrames, best.offsetMs, liveCurveColour);
    drawPairs(g, layout, m, best.offsetMs);
    g.restoreState();
    drawCaption(g, m, best);
    return image;
}

} // namespace velmora::player
