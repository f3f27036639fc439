/*
 * Sends redrawn rectangles to the window, through Xlib when attach() found an X11 window and
 * through SDL otherwise. The graphics context gc_ marks which path is open: attach() creates it,
 * prepare() refuses without it, and send() then falls back to SDL. prepare() keeps one X image
 * that points straight at the surface's pixels, so it is remade when their address, size or pitch
 * changes. detach() frees the image and context but leaves the connection open, as it belongs to
 * SDL.
 */
#include "platform/desktop/sdl_upload.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11) && defined(MQ_HAVE_X11)
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#endif

namespace mq {

WindowUpload::~WindowUpload() { detach(); }

void WindowUpload::attach(SDL_Window* window) {
    // Set before the early returns, as the SDL path in send() needs it on its own.
    window_ = window;
#if defined(SDL_VIDEO_DRIVER_X11) && defined(MQ_HAVE_X11)
    SDL_SysWMinfo info;
    // SDL checks this version before filling in the struct.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return;
    display_ = display;
    xwindow_ = info.info.x11.window;
    visual_ = attributes.visual;
    depth_ = attributes.depth;
    gc_ = XCreateGC(display, xwindow_, 0, nullptr);
#endif
}

void WindowUpload::dropImage() {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(MQ_HAVE_X11)
    if (image_) {
        auto* image = static_cast<XImage*>(image_);
        // XDestroyImage would free the data pointer along with the image.
        image->data = nullptr;  // the surface's pixels, SDL's to free
        XDestroyImage(image);
    }
#endif
    image_ = nullptr;
    imagePixels_ = nullptr;
}

void WindowUpload::detach() {
    dropImage();
#if defined(SDL_VIDEO_DRIVER_X11) && defined(MQ_HAVE_X11)
    // Needs display_, so it comes before that is cleared; a second call, as from the destructor,
    // finds gc_ null.
    if (gc_) XFreeGC(static_cast<Display*>(display_), static_cast<GC>(gc_));
#endif
    gc_ = nullptr;
    display_ = nullptr;
    window_ = nullptr;
}

bool WindowUpload::prepare(SDL_Surface* surface) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(MQ_HAVE_X11)
    if (!gc_) return false;
    if (image_ && imagePixels_ == surface->pixels && imageWidth_ == surface->w && imageHeight_ == surface->h &&
        imagePitch_ == surface->pitch)
        return true;
    // Dropped before the format test, so a refused surface leaves no image over old pixels.
    dropImage();
    // The surface is in the window's own pixel format (SDL made it so): 32 bits
    // a pixel at the depth of the window.
    if (surface->format->BytesPerPixel != 4) return false;
    XImage* image = XCreateImage(static_cast<Display*>(display_), static_cast<Visual*>(visual_), depth_, ZPixmap, 0,
                                 static_cast<char*>(surface->pixels), surface->w, surface->h, 32, surface->pitch);
    if (!image) return false;
    // The pixels are in this machine's byte order, whatever the server's is.
    image->byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
    image_ = image;
    imagePixels_ = surface->pixels;
    imageWidth_ = surface->w;
    imageHeight_ = surface->h;
    imagePitch_ = surface->pitch;
    return true;
#else
    (void)surface;
    return false;
#endif
}

void WindowUpload::coverUnmanaged(const SDL_Rect& area) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(MQ_HAVE_X11)
    if (!display_ || area.w <= 0 || area.h <= 0) return;
    auto* display = static_cast<Display*>(display_);
    // A running window manager names its check window on the root window.
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // The atom is only looked up, not created: None means no client has named it, so no window
    // manager can have set the property.
    if (check != None) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        bool managed = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &items, &after, &data) == Success &&
                       type == XA_WINDOW && items == 1;
        if (data) XFree(data);
        if (managed) return;
    }
    XWindowAttributes now;
    // Already covering the area: no second move, and no further resize events.
    if (XGetWindowAttributes(display, xwindow_, &now) && now.x == area.x && now.y == area.y && now.width == area.w &&
        now.height == area.h)
        return;
    XMoveResizeWindow(display, xwindow_, area.x, area.y, static_cast<unsigned>(area.w), static_cast<unsigned>(area.h));
    XRaiseWindow(display, xwindow_);
    // Waits until the server has handled the move; False keeps the queued events for SDL.
    XSync(display, False);
#else
    (void)area;
#endif
}

void WindowUpload::send(SDL_Surface* surface, const std::vector<SDL_Rect>& rects) {
    if (rects.empty()) return;
#if defined(SDL_VIDEO_DRIVER_X11) && defined(MQ_HAVE_X11)
    if (prepare(surface)) {
        auto* display = static_cast<Display*>(display_);
        // The image spans the whole surface, so source and destination corners are the same.
        for (const SDL_Rect& r : rects)
            XPutImage(display, xwindow_, static_cast<GC>(gc_), static_cast<XImage*>(image_), r.x, r.y, r.x, r.y,
                      static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
        XFlush(display);
        return;
    }
#endif
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

}  // namespace mq
