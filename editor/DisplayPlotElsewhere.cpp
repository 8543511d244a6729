#include "editor/DisplayPlot.h"

namespace velmora::editor
{

// JUCE's Windows and macOS windows paint the plot from their own buffers: it repaints there.
std::unique_ptr<DisplayPlot> DisplayPlot::create()
{
    return nullptr;
}

} // namespace velmora::editor
