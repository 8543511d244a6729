/*
 * Draws the editor's buttons, combo boxes and rotary knobs as flat palette-coloured shapes in
 * place of JUCE's V4 drawing. JUCE calls these methods as controls repaint or build their parts,
 * and nothing is kept between calls, so their order does not matter. Text uses editorFont, so
 * every control matches. A knob's arc takes its colour from the slider itself, which lets knobs
 * differ.
 */
#include "editor/GainLookAndFeel.h"

#include "editor/EditorFonts.h"
#include "editor/Palette.h"

namespace velmora::editor
{
namespace
{
constexpr float kControlFontHeight = 12.0f;
using namespace palette;
} // namespace

GainLookAndFeel::GainLookAndFeel()
{
    setColour(juce::Slider::textBoxTextColourId, knobTextColour);
    setColour(juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    setColour(juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
}

// The order of the tests is the priority: disabled, pressed, highlighted. A pressed button is
// usually under the mouse too, so testing the highlight first would hide the pressed colour.
juce::Colour GainLookAndFeel::buttonFill(bool enabled, bool highlighted, bool down)
{
    if (! enabled)
        return buttonDisabledColour;
    if (down)
        return buttonDownColour;
    return highlighted ? buttonHighlightedColour : buttonColour;
}

void GainLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    g.setColour(buttonFill(button.isEnabled(), shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown));
    g.fillRoundedRectangle(button.getLocalBounds().toFloat(), 4.0f);
}

void GainLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont(editorFont(kControlFontHeight));
    g.setColour(button.isEnabled() ? buttonTextColour : buttonDisabledTextColour);
    const auto bounds = button.getLocalBounds();
    // Keeps 5 px free on each side: an 80 px button leaves 70 px, and longer text ends in an
    // ellipsis. Below 10 px the width stops at 0 rather than going negative.
    const juce::Rectangle<int> area(bounds.getX() + 5, bounds.getY(), juce::jmax(0, bounds.getWidth() - 10),
                                    juce::jmax(0, bounds.getHeight()));
    g.drawText(button.getButtonText(), area, juce::Justification::centred, true);
}

void GainLookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox&)
{
    g.setColour(buttonColour);
    g.fillRoundedRectangle(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 4.0f);

    // For a 100 x 24 box the chevron runs (82, 11), (85, 14), (88, 11).
    const float cx = static_cast<float>(width) - 15.0f;
    const float cy = static_cast<float>(height) * 0.5f;
    juce::Path chevron;
    chevron.startNewSubPath(cx - 3.0f, cy - 1.0f);
    chevron.lineTo(cx, cy + 2.0f);
    chevron.lineTo(cx + 3.0f, cy - 1.0f);
    g.setColour(chevronColour);
    g.strokePath(chevron, juce::PathStrokeType(1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

juce::Font GainLookAndFeel::getComboBoxFont(juce::ComboBox&)
{
    return editorFont(kControlFontHeight);
}

juce::Font GainLookAndFeel::getPopupMenuFont()
{
    return editorFont(LookAndFeel_V4::getPopupMenuFont().getHeight());
}

void GainLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                       float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const float cx = static_cast<float>(x) + static_cast<float>(width) * 0.5f;
    const float cy = static_cast<float>(y) + static_cast<float>(height) * 0.5f;
    // A 60 x 60 area gives r = 25, an arc radius of 23 and a knob radius k of 18. The 3.3 px
    // stroke reaches in to about 21.4, leaving a gap around the knob.
    const float r = (static_cast<float>(juce::jmin(width, height)) - 10.0f) * 0.5f;
    const float arcRadius = r - 2.0f;
    const float k = r - 7.0f;
    const bool enabled = slider.isEnabled();
    const auto valueColour = slider.findColour(juce::Slider::rotarySliderFillColourId, false)
                                 .withMultipliedAlpha(enabled ? 1.0f : 0.35f);
    // JUCE measures these angles clockwise from the top: between 1.2 pi and 2.8 pi, position 0.5
    // gives 2 pi and the pointer stands upright.
    const float valueAngle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const juce::PathStrokeType arcStroke(3.3f, juce::PathStrokeType::curved, juce::PathStrokeType::butt);

    juce::Path track;
    track.addCentredArc(cx, cy, arcRadius, arcRadius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour(trackColour);
    g.strokePath(track, arcStroke);

    juce::Path valueArc;
    valueArc.addCentredArc(cx, cy, arcRadius, arcRadius, 0.0f, rotaryStartAngle, valueAngle, true);
    g.setColour(valueColour);
    g.strokePath(valueArc, arcStroke);

    g.setColour(knobShadowColour);
    // The shadow is 1 px larger in radius than the knob and centred 2 px lower, so it shows below
    // once the knob covers the rest.
    g.fillEllipse(cx - k - 1.0f, cy - k + 1.0f, 2.0f * k + 2.0f, 2.0f * k + 2.0f);
    const juce::Rectangle<float> knob(cx - k, cy - k, 2.0f * k, 2.0f * k);
    g.setColour(knobColour);
    g.fillEllipse(knob);
    g.setColour(knobRimColour);
    g.drawEllipse(knob, 0.8f);

    const float s = std::sin(valueAngle), c = std::cos(valueAngle);
    g.setColour(pointerColour.withAlpha(enabled ? 1.0f : 0.4f));
    g.drawLine(cx + 0.18f * k * s, cy - 0.18f * k * c, cx + 0.77f * k * s, cy - 0.77f * k * c, 1.4f);

    if (slider.isMouseOverOrDragging())
    {
        g.setColour(valueColour.withAlpha(0.16f));
        g.drawEllipse(knob, 1.3f);
    }
}

// The slider that asks for this label takes ownership of it.
juce::Label* GainLookAndFeel::createSliderTextBox(juce::Slider& slider)
{
    auto* label = LookAndFeel_V4::createSliderTextBox(slider);
    label->setFont(editorFont(kControlFontHeight));
    return label;
}

} // namespace velmora::editor
