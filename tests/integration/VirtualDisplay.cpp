/*
 * Starts an Xvfb server as a child process, connects to it through Xlib and reads its screen back
 * as pixel values. The constructor returns at the first step that fails and sets the display name
 * last, so an empty name means there is no display to use. Both ways of looking at the screen go
 * through Connection::read, which needs the open connection, so callers check the name first.
 */
#include "integration/VirtualDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

namespace velmora::test
{
namespace
{
// The window manager's atoms, interned at once: JUCE 7 only looks them up and would fail with
// BadAtom on a bare server (which keeps them, with -noreset, after the last client leaves).
constexpr const char* kWindowManagerAtoms[] = {
    "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_PING",
    "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_FRAME_EXTENTS",
    "_NET_WORKAREA", "_MOTIF_WM_HINTS"
};
} // namespace

// Owns the Xlib connection, which is null until the constructor has opened it. Defined here so
// that the header needs no X11 headers.
struct VirtualDisplay::Connection
{
    ::Display* display = nullptr;
    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }

    // The screen's pixels in `area`, row by row.
    std::vector<unsigned long> read(juce::Rectangle<int> area) const
    {
        std::vector<unsigned long> pixels;
        // An image of the root window includes the windows visible on it. The area must lie within
        // the screen, otherwise the server answers with a BadMatch error.
        auto* image = XGetImage(display, DefaultRootWindow(display), area.getX(), area.getY(), static_cast<unsigned>(area.getWidth()),
                                static_cast<unsigned>(area.getHeight()), AllPlanes, ZPixmap);
        if (image == nullptr)
            return pixels;
        pixels.reserve(static_cast<std::size_t>(area.getWidth() * area.getHeight()));
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                pixels.push_back(XGetPixel(image, x, y));
        XDestroyImage(image);
        return pixels;
    }
};

VirtualDisplay::VirtualDisplay(int width, int height) : connection(std::make_unique<Connection>())
{
    const auto screen = juce::String(width) + "x" + juce::String(height) + "x24";
    // With -displayfd 1 the server picks a free display number and prints it to standard output
    // once it accepts connections, so reading that line also waits until it is ready.
    if (! server.start({ "Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset" }))
        return;
    const auto number = server.nextLine().trim();
    // containsOnly is true of an empty string, hence the second test. A line "99" leads to the
    // display ":99".
    if (! number.containsOnly("0123456789") || number.isEmpty())
        return;
    const auto name = ":" + number;
    connection->display = XOpenDisplay(name.toRawUTF8());
    if (connection->display == nullptr)
        return;
    // False makes the server create an atom it does not have yet.
    for (const auto* atom : kWindowManagerAtoms)
        XInternAtom(connection->display, atom, False);
    XSync(connection->display, False);
    displayName = name;
}

// Defined here, where Connection is complete. Members are destroyed in reverse order, so the
// connection closes before the server goes.
VirtualDisplay::~VirtualDisplay() = default;

// Gives -1 when the screen cannot be read, as distinct from 0 for an unchanged area. A pixel that
// changes and changes back between the readings is not counted.
int VirtualDisplay::pixelsChangedOver(juce::Rectangle<int> area, int intervalMs) const
{
    const auto before = connection->read(area);
    juce::Thread::sleep(intervalMs);
    const auto after = connection->read(area);
    if (before.empty() || before.size() != after.size())
        return -1;
    int changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        changed += before[i] != after[i] ? 1 : 0;
    return changed;
}

juce::Image VirtualDisplay::picture(juce::Rectangle<int> area) const
{
    const auto pixels = connection->read(area);
    if (pixels.empty())
        return {};
    juce::Image image(juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    // Pixels lie row by row: in an area 100 wide, x 5 and y 2 is index 205. The 24-bit value has
    // no alpha, so it is set to opaque.
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            image.setPixelAt(x, y, juce::Colour(static_cast<juce::uint32>(pixels[static_cast<std::size_t>(y * area.getWidth() + x)]) | 0xff000000u));
    return image;
}

} // namespace velmora::test
