#pragma once

#include <juce_graphics/juce_graphics.h>

// Every colour of the window, by what it paints.
namespace velmora::editor::palette
{

// Text and the two levels.
inline const juce::Colour textColour { 0xffe7e8eb };           // primary text, control text
inline const juce::Colour mutedTextColour { 0xff8d929e };      // secondary text, axes, no connection
inline const juce::Colour referenceCurveColour { 0xff62d4ec }; // the player's original vocal (cyan)
inline const juce::Colour liveCurveColour { 0xffffb853 };      // the host vocal bus (amber)

// The window and its panels.
inline const juce::Colour backgroundColour { 0xff1c1e25 }; // the window
inline const juce::Colour headerTopColour { 0xff30323a };  // the header's gradient, top
inline const juce::Colour headerBottomColour { 0xff20222a }; // and bottom
inline const juce::Colour controlColour { 0xff292c34 };    // the controls' panel
inline const juce::Colour levelPanelColour { 0xff14161c }; // behind the meters
inline const juce::Colour meterWellColour { 0xff0e1015 };  // an empty meter
inline const juce::Colour separatorColour { 0xff363942 };  // above the result

// The chart.
inline const juce::Colour plotColour { 0xff16181f };         // the plot area
inline const juce::Colour gridColour { 0xff2a2d36 };         // the level grid
inline const juce::Colour gridMinus24Colour { 0xff353842 };  // its -24 dBFS line, a little brighter
inline const juce::Colour timeGridColour { 0xff262932 };     // the time grid
inline const juce::Colour hoverBoxColour { 0xf52b2e38 };     // the hover readout, nearly opaque

// The knobs.
inline const juce::Colour gateKnobColour { 0xffe8aa69 };     // the voice gate's value arc
inline const juce::Colour pathKnobColour { 0xff66c2b6 };     // the path calibration's
inline const juce::Colour knobOutlineColour { 0xff393b43 };  // set on the sliders; the arc track is drawn in trackColour
inline const juce::Colour trackColour { 0xff494b4e };
inline const juce::Colour knobShadowColour { 0xff17191c };
inline const juce::Colour knobColour { 0xff36383b };
inline const juce::Colour knobRimColour { 0xff424447 };
inline const juce::Colour pointerColour { 0xffeeeeec };
inline const juce::Colour knobTextColour { 0xffd7d7d7 };     // the text box, unless a slider sets its own

// Buttons and the combo box.
inline const juce::Colour buttonColour { 0xff373a40 };       // also the combo box
inline const juce::Colour buttonHighlightedColour { 0xff45484e };
inline const juce::Colour buttonDownColour { 0xff51545a };
inline const juce::Colour buttonDisabledColour { 0xff292c32 };
inline const juce::Colour buttonTextColour { 0xffdfe0e2 };
inline const juce::Colour buttonDisabledTextColour { 0xff72767e };
inline const juce::Colour chevronColour { 0xffb5b8be };

} // namespace velmora::editor::palette
