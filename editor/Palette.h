#pragma once

#include <juce_graphics/juce_graphics.h>

namespace velmora::editor::palette
{

inline const juce::Colour textColour { 0xffe7e8eb };           // primary text, control text
inline const juce::Colour mutedTextColour { 0xff8d929e };      // secondary text, axes, no connection
inline const juce::Colour referenceCurveColour { 0xff62d4ec }; // the player's original vocal (cyan)
inline const juce::Colour liveCurveColour { 0xffffb853 };      // the host vocal bus (amber)

inline const juce::Colour controlColour { 0xff292c34 };
inline const juce::Colour backgroundColour { 0xff1c1e25 }; // the window
inline const juce::Colour plotColour { 0xff16181f };       // the chart's plot area
inline const juce::Colour gridColour { 0xff2a2d36 };       // the chart's level grid

} // namespace velmora::editor::palette
