/*
 * Asks the X server itself for pixels and geometry and sends it requests and key events. Calls
 * given an SDL window use the connection SDL already holds and fail when its video driver is not
 * X11, while the root grab and the key sender open and close a connection of their own. Xlib
 * buffers requests, so XSync or the closing of a connection pushes them out.
 */
#include "x11_capture.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace mq::test {

std::vector<std::uint32_t> shownPixels(SDL_Window* window, int& width, int& height) {
    std::vector<std::uint32_t> out;
    SDL_SysWMinfo info;
    // SDL checks this field to learn which struct layout the caller was built with, so it must be
    // set before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return out;
    // The size the server has, which is what shows (SDL's own may differ).
    XWindowAttributes a;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return out;
    width = a.width, height = a.height;
    // For a window, the server answers BadMatch unless it is viewable and the rectangle lies
    // wholly on the screen.
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image) return out;
    out.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return out;
}

std::vector<std::uint32_t> shownOnDisplay(int& width, int& height) {
    std::vector<std::uint32_t> out;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return out;
    Window root = DefaultRootWindow(display);
    XWindowAttributes a;
    if (XGetWindowAttributes(display, root, &a)) {
        width = a.width, height = a.height;
        if (XImage* image = XGetImage(display, root, 0, 0, width, height, AllPlanes, ZPixmap)) {
            out.reserve(static_cast<std::size_t>(width) * height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    out.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return out;
}

bool xGeometry(SDL_Window* window, int& x, int& y, int& width, int& height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    // Moves and resizes still in SDL's output buffer must reach the server before it is asked;
    // False keeps the queued events.
    XSync(display, False);
    XWindowAttributes a;
    Window child;
    if (!XGetWindowAttributes(display, info.info.x11.window, &a)) return false;
    // The position in the attributes is relative to the parent, often a window manager's frame.
    // With a frame at (100, 80) and the window at (4, 20) inside it, translating (0, 0) gives
    // (104, 100).
    if (!XTranslateCoordinates(display, info.info.x11.window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return false;
    width = a.width, height = a.height;
    return true;
}

unsigned long xWindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return info.info.x11.window;
}

bool requestToAClosedWindow(SDL_Window* window, bool sendEvent) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* other = XOpenDisplay(nullptr);
    if (!other) return false;
    const Window gone = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 8, 8, 0, 0, 0);
    XDestroyWindow(other, gone);
    XCloseDisplay(other);  // flushes; the server has destroyed it once the connection ends
    Display* display = info.info.x11.display;
    if (sendEvent) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        // The server accepts client messages only with format 8, 16 or 32.
        e.xclient.format = 8;
        XSendEvent(display, gone, False, NoEventMask, &e);
    } else {
        XMapWindow(display, gone);
    }
    // Brings the BadWindow error in before returning, so the process's X error handler runs inside
    // this call; Xlib's default handler would exit.
    XSync(display, False);
    return true;
}

void sendKey(unsigned long xwindow, unsigned long keysym) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    XKeyEvent e{};
    e.display = display;
    e.window = xwindow;
    e.root = DefaultRootWindow(display);
    e.same_screen = True;
    // The modifier state stays zero, so a shifted keysym arrives as its plain key.
    e.keycode = XKeysymToKeycode(display, keysym);
    for (int type : {KeyPress, KeyRelease}) {
        e.type = type;
        XSendEvent(display, xwindow, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                   reinterpret_cast<XEvent*>(&e));
    }
    XCloseDisplay(display);  // flushes
}

}  // namespace mq::test
