#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora::test
{

// Where the editor's plot stands in its window.
inline const juce::Rectangle<int> kEditorPlot { 60, 172, 748, 300 };

// A window as a host shows it, without a display: it collects the areas its components mark
// for repainting and paints those alone onto what it showed before, as a host's window does.
class WindowRepaints
{
public:
    explicit WindowRepaints(juce::Component& windowToShow) : window(windowToShow)
    {
        parent.setBounds(window.getLocalBounds());
        parent.addAndMakeVisible(window);
        parent.setVisible(true);
        parent.setCachedComponentImage(recorder = new Recorder(parent.getLocalBounds()));
        shown = window.createComponentSnapshot(window.getLocalBounds(), true, 1.0f);
        recorder->areas.clear(); // what showing it marked
    }

    ~WindowRepaints() { parent.removeChildComponent(&window); }

    // The areas marked since the last paint.
    const juce::RectangleList<int>& pending() const { return recorder->areas; }

    // Paints the marked areas onto the picture shown so far, and returns it.
    const juce::Image& paintPending()
    {
        if (! recorder->areas.isEmpty())
        {
            juce::Graphics g(shown);
            g.reduceClipRegion(recorder->areas);
            window.paintEntireComponent(g, true);
        }
        recorder->areas.clear();
        return shown;
    }

private:
    // Records instead of caching: the parent has no display to repaint.
    struct Recorder final : juce::CachedComponentImage
    {
        explicit Recorder(juce::Rectangle<int> allOfIt) : all(allOfIt) {}

        void paint(juce::Graphics&) override {}
        bool invalidateAll() override { return invalidate(all); }
        bool invalidate(const juce::Rectangle<int>& area) override
        {
            areas.add(area);
            return false;
        }
        void releaseResources() override {}

        const juce::Rectangle<int> all;
        juce::RectangleList<int> areas;
    };

    juce::Component& window;
    juce::Component parent;
    Recorder* recorder; // owned by parent
    juce::Image shown;
};

// The mouse at (x, y) over `component`, for its mouse handlers.
inline juce::MouseEvent mouseAt(juce::Component& component, float x, float y)
{
    return { juce::Desktop::getInstance().getMainMouseSource(), { x, y }, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
             juce::Time(), { x, y }, juce::Time(), 1, false };
}

} // namespace velmora::test
