#pragma once

#include "editor/PlotLayer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace velmora::editor
{

// A copy of the plot kept by the display server, where the platform lets the editor draw into
// its own window: a tick then sends the server the plot's new columns and has it move the rest
// and copy the plot into the window, where JUCE would repaint every scrolled pixel in the
// plug-in's process (on Linux it clears and converts each one). What the server copies is
// exactly what JUCE would paint there. Message thread.
class DisplayPlot
{
public:
    // The platform's, or nullptr where there is none and JUCE repaints the plot.
    static std::unique_ptr<DisplayPlot> create();
    virtual ~DisplayPlot() = default;

    // Brings the copy up to `layer`'s last update and puts the plot's `changed` areas into the
    // window of `editor`, the time grid's columns included, but for `keepOut`: what is drawn over
    // the plot (the readout, the empty state). Returns what it put there, which JUCE need not
    // repaint: nothing when the window cannot take a copy (none yet, or a scale other than one
    // pixel for one).
    virtual juce::RectangleList<int> show(juce::Component& editor, const PlotLayer& layer, const juce::RectangleList<int>& changed,
                                          const juce::RectangleList<int>& keepOut) = 0;
};

} // namespace velmora::editor
