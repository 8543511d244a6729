// JUCE's X11 declarations (the display it opened, its Xlib entry points) are only declared for
// a file that asks for them before JUCE's header comes in.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/DisplayPlot.h"

#include <vector>

namespace velmora::editor
{
namespace
{
using juce::X11Symbols;

// The editor is shown in its peer's window (a window that is not mapped takes no pixels), and
// each of the window's pixels stands for one of the editor's, at a whole offset: JUCE paints the
// plot's image untransformed, and so does the copy. Component::isShowing would ask the server
// whether the window is minimised, a round trip each tick.
bool shownOneToOne(const juce::Component& editor, juce::ComponentPeer& peer)
{
    for (auto* c = &editor; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible() || c->isTransformed())
            return false;
    return peer.getComponent().getDesktopScaleFactor() == 1.0f && peer.getPlatformScaleFactor() == 1.0;
}

// Visuals whose 32-bit pixels JUCE's ARGB images already are (all usual 24 and 32 bit ones).
bool takesArgbPixels(const XWindowAttributes& window)
{
    return (window.depth == 24 || window.depth == 32) && window.visual != nullptr && window.visual->red_mask == 0xff0000
        && window.visual->green_mask == 0xff00 && window.visual->blue_mask == 0xff;
}

class X11DisplayPlot final : public DisplayPlot
{
public:
    ~X11DisplayPlot() override { detach(); }

    juce::RectangleList<int> show(juce::Component& editor, const PlotLayer& layer, const juce::RectangleList<int>& changed,
                                  const juce::RectangleList<int>& keepOut) override
    {
        const auto plot = layer.placeInWindow();
        auto* peer = editor.getPeer();
        if (changed.isEmpty() || plot.isEmpty())
            return {};
        const juce::XWindowSystemUtilities::ScopedXLock xLock;
        if (peer == nullptr || ! shownOneToOne(editor, *peer)
            || ! attach(reinterpret_cast<::Window>(peer->getNativeHandle()), plot.getWidth(), plot.getHeight()))
        {
            detach();
            return {};
        }
        followUpdates(layer);

        auto copied = changed;
        copied.clipTo(plot);
        copied.subtract(keepOut);
        const auto toWindow = peer->getComponent().getLocalPoint(&editor, plot.getPosition());
        for (const auto& area : copied)
        {
            const auto inPlot = area - plot.getPosition();
            copyArea(display, pixmap, window, gc, inPlot.getX(), inPlot.getY(), static_cast<unsigned>(inPlot.getWidth()),
                     static_cast<unsigned>(inPlot.getHeight()), inPlot.getX() + toWindow.x, inPlot.getY() + toWindow.y);
        }
        X11Symbols::getInstance()->xFlush(display);
        return copied;
    }

private:
    // Makes the copy for `target` if it has none of that size yet; false where it cannot.
    bool attach(::Window target, int width, int height)
    {
        if (image != nullptr && target == window && width == image->width && height == image->height)
            return true;
        detach();
        if (target == refused)
            return false; // asked once: the window's visual does not change
        auto* x = X11Symbols::getInstance();
        XWindowAttributes attributes {};
        if (copyArea == nullptr || display == nullptr || target == 0 || x->xGetWindowAttributes(display, target, &attributes) == 0
            || ! takesArgbPixels(attributes))
        {
            refused = target;
            return false;
        }
        image = x->xCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0, nullptr,
                                static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
        if (image == nullptr || image->bits_per_pixel != 32)
        {
            refused = target;
            return false;
        }
        pixels.assign(static_cast<std::size_t>(width * height), 0);
        image->data = reinterpret_cast<char*>(pixels.data());
        image->bytes_per_line = width * 4;
        image->byte_order = LSBFirst; // the pixels are the machine's; Xlib swaps them for a server that differs
        pixmap = x->xCreatePixmap(display, target, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                  static_cast<unsigned>(attributes.depth));
        XGCValues values {};
        values.graphics_exposures = False; // the source is the pixmap, never hidden
        gc = x->xCreateGC(display, pixmap, GCGraphicsExposures, &values);
        window = target;
        followed = false;
        return true;
    }

    void detach()
    {
        auto* x = X11Symbols::getInstance();
        if (gc != nullptr)
            x->xFreeGC(display, gc);
        if (pixmap != 0)
            x->xFreePixmap(display, pixmap);
        if (image != nullptr)
        {
            image->data = nullptr; // the pixels are ours
            x->xDestroyImage(image);
        }
        gc = nullptr;
        pixmap = 0;
        image = nullptr;
        window = 0;
        followed = false;
    }

    // Moves and draws the copy as the layer's last update moved and drew its plot, or puts the
    // whole plot into it when it missed an update. The copy shows the time grid's lines as the
    // window does: after a move, the plain plot goes back where the lines were moved to, and the
    // lines' columns are put again after every update.
    void followUpdates(const PlotLayer& layer)
    {
        const auto& change = layer.lastPlainChange();
        const auto plot = layer.placeInWindow();
        if (followed && change.serial == serial)
            return;
        const auto timeGrid = layer.timeGridColumnsInWindow();
        if (! followed || change.anew || change.serial != serial + 1)
            send(layer.plainPixels(plot), plot - plot.getPosition());
        else
        {
            if (change.shift > 0)
            {
                copyArea(display, pixmap, pixmap, gc, change.shift, 0, static_cast<unsigned>(plot.getWidth() - change.shift),
                         static_cast<unsigned>(plot.getHeight()), 0, 0);
                for (const auto& column : timeGrid)
                    if (const auto moved = (column - juce::Point<int>(change.shift, 0)).getIntersection(plot); ! moved.isEmpty())
                        send(layer.plainPixels(moved), moved - plot.getPosition());
            }
            for (const auto& area : change.drawn)
                send(layer.plainPixels(area), area - plot.getPosition());
        }
        for (const auto& column : timeGrid)
            send(layer.timeGridPixels(column), column - plot.getPosition());
        serial = change.serial;
        followed = true;
    }

    // Puts `from`, the pixels of the plot's `inPlot`, into the copy.
    void send(const juce::Image::BitmapData& from, const juce::Rectangle<int>& inPlot)
    {
        for (int y = 0; y < inPlot.getHeight(); ++y)
        {
            auto* to = pixels.data() + (inPlot.getY() + y) * image->width + inPlot.getX();
            for (int x = 0; x < inPlot.getWidth(); ++x)
                to[x] = reinterpret_cast<const juce::PixelRGB*>(from.getPixelPointer(x, y))->getInARGBMaskOrder(); // opaque
        }
        X11Symbols::getInstance()->xPutImage(display, pixmap, gc, image, inPlot.getX(), inPlot.getY(), inPlot.getX(), inPlot.getY(),
                                             static_cast<unsigned>(inPlot.getWidth()), static_cast<unsigned>(inPlot.getHeight()));
    }

    using CopyArea = int (*)(::Display*, ::Drawable, ::Drawable, ::GC, int, int, unsigned, unsigned, int, int);

    ::Display* const display = juce::XWindowSystem::getInstance()->getDisplay();
    juce::DynamicLibrary xlib { "libX11.so.6" }; // the one JUCE opened, for the call JUCE does not load
    const CopyArea copyArea = reinterpret_cast<CopyArea>(xlib.getFunction("XCopyArea"));
    ::Window window = 0;
    ::Window refused = 0; // a window whose pixels are not ARGB ones
    ::Pixmap pixmap = 0;
    ::GC gc = nullptr;
    XImage* image = nullptr;           // describes `pixels` to Xlib
    std::vector<juce::uint32> pixels;  // the plot's pixels as the window takes them, row by row
    bool followed = false;             // the copy shows the layer's plain plot after update `serial`
    std::uint64_t serial = 0;
};
} // namespace

std::unique_ptr<DisplayPlot> DisplayPlot::create()
{
    return std::make_unique<X11DisplayPlot>();
}

} // namespace velmora::editor
