#pragma once

#include "support/ToolRun.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace velmora::test
{

// An X server of the test's own (Xvfb, on a display number it picks itself), for programs that
// open windows, and a look at what its screen shows.
class VirtualDisplay
{
public:
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();

    // Empty when the server did not start.
    const juce::String& name() const { return displayName; }

    // How many pixels of `area` change over `intervalMs`, counted between two readings of the
    // screen.
    int pixelsChangedOver(juce::Rectangle<int> area, int intervalMs) const;

    // What the screen shows in `area` (empty when it cannot be read).
    juce::Image picture(juce::Rectangle<int> area) const;

private:
    struct Connection;

    RunningTool server;
    juce::String displayName;
    std::unique_ptr<Connection> connection;
};

} // namespace velmora::test
