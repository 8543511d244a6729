#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora::editor
{

// The flat dark look of the editor's controls: rounded grey buttons, a grey combo box with a
// thin chevron, and knobs drawn as a thin arc track with a coloured value arc around a dark
// knob with a light pointer. Message thread only; no state.
class GainLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    GainLookAndFeel();

    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                        bool shouldDrawButtonAsDown) override;

    void drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont(juce::ComboBox& box) override;
    // The list of the window selector shows Chinese too.
    juce::Font getPopupMenuFont() override;

    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
    juce::Label* createSliderTextBox(juce::Slider& slider) override;

    // The fill of a button in this state.
    static juce::Colour buttonFill(bool enabled, bool highlighted, bool down);
};

} // namespace velmora::editor
