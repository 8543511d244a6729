#pragma once

#include "editor/DisplayPlot.h"
#include "editor/EditorPainting.h"
#include "editor/GainLookAndFeel.h"
#include "editor/LevelChart.h"
#include "plugin/BalanceProcessor.h"

namespace velmora::editor
{

// The plug-in's window, 1040 x 690 and not resizable: two knobs for the parameters, the live
// level chart with freeze, clear and window length, the meters, the status text and the
// cancel button. Message thread only: it reads the processor through two copying calls, 25
// times a second, and writes into it only the cancel request and the parameters. Each tick, and
// each action of the singer, lays out what the window shows anew and repaints only the parts
// whose picture changed: while nothing moves, nothing is drawn. The plot is kept as images that
// move by whole pixels with the chart, so a tick draws only the plot's new columns and repaints
// only the plot's pixels that changed; where the display server keeps a copy of the plot, the
// server moves and copies those pixels itself.
class BalanceEditor final : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    static constexpr int kWidth = 1040;
    static constexpr int kHeight = 690;

    explicit BalanceEditor(plugin::BalanceProcessor& processorToShow);
    ~BalanceEditor() override;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    // For tests and the render tool: one timer tick now, as the 25 Hz timer would.
    void refresh() { timerCallback(); }
    // For tests: the window as a newly opened one in this state paints it, its plot drawn anew
    // rather than scrolled from what earlier paints drew.
    juce::Image paintedAfresh();
    // For tests: how many of the plot's pixels the display server put into the window on the
    // last tick, where JUCE would have repainted them.
    int pixelsCopiedLast() const { return copiedLast; }
    // For tests: what the last tick asked JUCE to repaint.
    const juce::RectangleList<int>& areasRepaintedLast() const { return repaintedLast; }

private:
    void timerCallback() override;
    void setUpLabel(juce::Label& label);
    void setUpSlider(juce::Slider& slider, juce::Colour fillColour);
    void setUpButton(juce::TextButton& button, const char* text, std::function<void()> onClick);
    void toggleFreeze();
    void clearChart();
    juce::String statusText() const;
    void showChanges();

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    plugin::BalanceProcessor& balanceProcessor;
    GainLookAndFeel lookAndFeel;
    juce::Label statusLabel, gateLabel, pathLabel;
    juce::Slider gateSlider, pathSlider;
    juce::TextButton cancelButton, freezeButton, clearButton;
    juce::ComboBox windowBox;
    std::unique_ptr<SliderAttachment> gateAttachment, pathAttachment;

    plugin::ChartSnapshot snapshot;
    juce::var status;
    const juce::Rectangle<float> chartArea { 60.0f, 172.0f, 748.0f, 300.0f };
    double lastSnapshotMs = 0.0; // the chart's right edge
    double clearedAtMs = 0.0;    // older history is hidden
    bool frozen = false;
    float hoverX = -1.0f;        // over the plot, else -1
    PanelPicture panel;          // what paint draws, laid out from the above
    juce::Image backdrop;        // what paint draws under it, for the window's size
    ChartPicture chart;
    PlotLayer plotLayer;         // the plot as the window shows it
    std::unique_ptr<DisplayPlot> displayPlot = DisplayPlot::create(); // the server's copy of it, where there is one
    int copiedLast = 0;          // pixels the display server copied on the last tick, for tests
    juce::RectangleList<int> repaintedLast; // what the last tick asked JUCE to repaint, for tests

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BalanceEditor)
};

} // namespace velmora::editor
