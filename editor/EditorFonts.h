#pragma once

#include <juce_graphics/juce_graphics.h>

namespace velmora::editor
{

inline constexpr const char* kTypefaceName = "Microsoft YaHei UI";

// Every font of the window: "Microsoft YaHei UI" where it is installed; elsewhere a typeface
// with Chinese and Latin glyphs from the system's CJK fonts, chosen once. (A fallback loaded
// from a file has one weight, so bold text is set plain there.)
juce::Font editorFont(float height, bool bold = false);

inline void setEditorFont(juce::Graphics& g, float height, bool bold = false)
{
    g.setFont(editorFont(height, bold));
}

} // namespace velmora::editor
