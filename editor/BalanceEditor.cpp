#include "editor/BalanceEditor.h"

#include "editor/EditorFonts.h"
#include "editor/EditorTexts.h"
#include "editor/Palette.h"
#include "link/LinkProtocol.h"
#include "plugin/ParameterLayout.h"

namespace velmora::editor
{
namespace
{
constexpr int kTimerHz = 25;
constexpr int kWindowSecondsChoices[] = { 10, 20, 30, 60 };
constexpr int kDefaultWindowSeconds = 20;

juce::String utf8(const char* text) { return juce::String::fromUTF8(text); }

std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attach(juce::AudioProcessorValueTreeState& state,
                                                                             const char* id, juce::Slider& slider)
{
    if (state.getParameter(id) == nullptr)
        return nullptr;
    return std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(state, id, slider);
}
} // namespace

BalanceEditor::BalanceEditor(plugin::BalanceProcessor& processorToShow)
    : juce::AudioProcessorEditor(processorToShow), balanceProcessor(processorToShow)
{
    gateAttachment = attach(balanceProcessor.parameters, plugin::parameterIds::gateDb, gateSlider);
    pathAttachment = attach(balanceProcessor.parameters, plugin::parameterIds::pathOffsetDb, pathSlider);

    setLookAndFeel(&lookAndFeel);
    setSize(kWidth, kHeight);
    setOpaque(true);

    for (auto* label : { &statusLabel, &gateLabel, &pathLabel })
        setUpLabel(*label);
    gateLabel.setText(utf8("人声识别门限"), juce::dontSendNotification);
    pathLabel.setText(utf8("链路校准"), juce::dontSendNotification);

    setUpSlider(gateSlider, palette::gateKnobColour);
    setUpSlider(pathSlider, palette::pathKnobColour);

    setUpButton(cancelButton, "取消检测", [this] { balanceProcessor.requestCancel(); });
    setUpButton(freezeButton, "冻结图表", [this] { toggleFreeze(); });
    setUpButton(clearButton, "清空图表", [this] { clearChart(); });

    addAndMakeVisible(windowBox);
    for (const int seconds : kWindowSecondsChoices)
        windowBox.addItem(juce::String(seconds) + utf8(" 秒"), seconds);
    windowBox.setSelectedId(kDefaultWindowSeconds);
    windowBox.onChange = [this] { showChanges(); };
    windowBox.setColour(juce::ComboBox::backgroundColourId, palette::controlColour);
    windowBox.setColour(juce::ComboBox::textColourId, palette::textColour);

    statusLabel.setMinimumHorizontalScale(1.0f);
    statusLabel.setJustificationType(juce::Justification::topLeft);

    startTimerHz(kTimerHz);
    timerCallback(); // the first paint already shows data
}

BalanceEditor::~BalanceEditor()
{
    setLookAndFeel(nullptr);
}

void BalanceEditor::setUpLabel(juce::Label& label)
{
    addAndMakeVisible(label);
    label.setFont(editorFont(13.0f));
    label.setColour(juce::Label::textColourId, palette::textColour);
}

void BalanceEditor::setUpSlider(juce::Slider& slider, juce::Colour fillColour)
{
    addAndMakeVisible(slider);
    slider.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle(juce::Slider::TextBoxBelow, false, 94, 24);
    slider.setTextValueSuffix(" dB");
    slider.setNumDecimalPlacesToDisplay(1);
    slider.setColour(juce::Slider::rotarySliderFillColourId, fillColour);
    slider.setColour(juce::Slider::rotarySliderOutlineColourId, palette::knobOutlineColour);
    slider.setColour(juce::Slider::thumbColourId, palette::textColour);
    slider.setColour(juce::Slider::textBoxTextColourId, palette::textColour);
    slider.setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
}

void BalanceEditor::setUpButton(juce::TextButton& button, const char* text, std::function<void()> onClick)
{
    addAndMakeVisible(button);
    button.setColour(juce::TextButton::buttonColourId, palette::controlColour);
    button.setColour(juce::TextButton::textColourOnId, palette::textColour);
    button.setColour(juce::TextButton::textColourOffId, palette::textColour);
    button.setButtonText(utf8(text));
    button.onClick = std::move(onClick);
}

void BalanceEditor::timerCallback()
{
    auto fresh = balanceProcessor.getChartSnapshot();
    if (frozen && fresh.plotGeneration == snapshot.plotGeneration)
    {
        snapshot.referenceConnected = fresh.referenceConnected;
        snapshot.referencePlaying = fresh.referencePlaying;
    }
    else
    {
        snapshot = std::move(fresh);
        lastSnapshotMs = balanceProcessor.getClock().nowMs();
    }

    status = balanceProcessor.getStatusDocument();
    const bool measuring = status["state"].toString() == link::state::measuring;
    statusLabel.setText(statusText(), juce::dontSendNotification);
    cancelButton.setEnabled(measuring);
    gateSlider.setEnabled(! measuring);
    pathSlider.setEnabled(! measuring);
    showChanges();
}

// Lays out the window from the copies and the view state, and repaints where it changed.
void BalanceEditor::showChanges()
{
    auto nextPanel = PanelPicture::of(snapshot, status);
    auto nextChart = ChartPicture::of({ chartArea, snapshot.points, lastSnapshotMs, clearedAtMs, frozen, hoverX,
                                        static_cast<double>(windowBox.getSelectedId()) });
    const auto plotChanged = plotLayer.update(nextChart.plot);
    auto changed = changedAreas(panel, nextPanel);
    changed.add(changedAreas(chart, nextChart, getWidth(), plotChanged));
    copiedLast = 0;
    if (displayPlot != nullptr)
    {
        const auto copied = displayPlot->show(*this, plotLayer, plotChanged, drawnOverThePlot(nextChart));
        for (const auto& area : copied)
            copiedLast += area.getWidth() * area.getHeight();
        changed.subtract(copied);
    }
    panel = std::move(nextPanel);
    chart = std::move(nextChart);
    for (const auto& area : changed)
        repaint(area);
    repaintedLast = std::move(changed);
}

// The status message, or in "idle" a hint that depends on whether the player is streaming.
juce::String BalanceEditor::statusText() const
{
    if (status["state"].toString() != link::state::idle)
        return status["message"].toString();
    return utf8(snapshot.referenceConnected ? texts::idleWithReference : texts::idleWithoutReference);
}

void BalanceEditor::toggleFreeze()
{
    frozen = ! frozen;
    freezeButton.setButtonText(utf8(frozen ? "继续滚动" : "冻结图表"));
    showChanges();
}

void BalanceEditor::clearChart()
{
    clearedAtMs = balanceProcessor.getClock().nowMs();
    snapshot.points.clear();
    lastSnapshotMs = clearedAtMs;
    showChanges();
}

void BalanceEditor::mouseMove(const juce::MouseEvent& event)
{
    hoverX = chartArea.contains(event.position) ? event.position.x : -1.0f;
    showChanges();
}

void BalanceEditor::mouseExit(const juce::MouseEvent&)
{
    hoverX = -1.0f;
    showChanges();
}

void BalanceEditor::paint(juce::Graphics& g)
{
    paintEditor(g, backdrop, panel, [this](juce::Graphics& graphics) { paintChart(graphics, chart, plotLayer); },
                chartArea.toNearestInt()); // the plot's image
}

juce::Image BalanceEditor::paintedAfresh()
{
    auto kept = std::exchange(plotLayer, {});
    const auto image = createComponentSnapshot(getLocalBounds(), true, 1.0f);
    plotLayer = std::move(kept);
    return image;
}

void BalanceEditor::resized()
{
    backdrop = paintBackdrop(getWidth(), getHeight());
    windowBox.setBounds(686, 109, 100, 28);
    freezeButton.setBounds(798, 109, 100, 28);
    clearButton.setBounds(910, 109, 100, 28);
    gateLabel.setBounds(40, 532, 130, 24);
    gateSlider.setBounds(48, 560, 108, 94);
    pathLabel.setBounds(193, 532, 130, 24);
    pathSlider.setBounds(200, 560, 108, 94);
    statusLabel.setBounds(360, 567, 486, 66);
    cancelButton.setBounds(884, 584, 124, 34);
}

} // namespace velmora::editor
