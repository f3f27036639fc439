/*
 * Brings changed rectangles of a picture to the window, over the X connection directly where
 * possible and through SDL otherwise. After attach, canvas hands out the surface to draw on: one
 * in memory shared with the X server, or else SDL's window surface. send then chooses its way by
 * the surface it is given. Both X ways need the graphics context made in attach; without it the
 * picture goes through SDL. The display belongs to SDL and is only borrowed, so detach must run
 * while it is still open.
 */
#include "platform/desktop/sdl_picture_transfer.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <memory>
#if defined(SDL_VIDEO_DRIVER_X11) && defined(MQ_HAVE_X11)
#include <X11/Xatom.h>
#include <X11/Xlibint.h>
#include <X11/Xutil.h>
#if defined(MQ_HAVE_XSHM)
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
// Defined only when both X11 and its shared memory extension are built in; otherwise makeShared
// returns false and canvas falls back to the window surface.
#define MQ_SHARED_IMAGES 1
#endif
#endif

namespace mq {

#if defined(MQ_SHARED_IMAGES)
namespace {

// Kept on the heap at one address for as long as the image lives, because the XImage made by
// XShmCreateImage points back at its segment.
struct SharedImage {
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
};

// An X error while the segment is attached: the server cannot share memory
// with this program (another machine's server, or a limit).
bool attachFailed = false;
// Stands in for Xlib's default handler, which would end the program on the error. It only takes
// note; makeShared reads the flag after its XSync.
int noteAttachError(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

}  // namespace
#endif

PictureTransfer::~PictureTransfer() { detach(); }

void PictureTransfer::attach(SDL_Window* window) {
    // Set before the X checks, since the SDL way in send needs the window even when they fail.
    window_ = window;
#if defined(SDL_VIDEO_DRIVER_X11) && defined(MQ_HAVE_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return;
    display_ = display;
    xwindow_ = info.info.x11.window;
    // Images must be made with the window's own visual and depth, or the server rejects them when
    // they are put.
    visual_ = attributes.visual;
    depth_ = attributes.depth;
    gc_ = XCreateGC(display, xwindow_, 0, nullptr);
#endif
}

void PictureTransfer::dropImage() {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(MQ_HAVE_X11)
    if (image_) {
        auto* image = static_cast<XImage*>(image_);
        // XDestroyImage would free the data along with the image, so the pointer is cleared first.
        image->data = nullptr;  // the surface's pixels, SDL's to free
        XDestroyImage(image);
    }
#endif
    image_ = nullptr;
    imagePixels_ = nullptr;
}

void PictureTransfer::detach() {
    // Both drops come before display_ is cleared, as dropShared still talks to the server through
    // it.
    dropImage();
    dropShared();
#if defined(SDL_VIDEO_DRIVER_X11) && defined(MQ_HAVE_X11)
    if (gc_) XFreeGC(static_cast<Display*>(display_), static_cast<GC>(gc_));
#endif
    gc_ = nullptr;
    display_ = nullptr;
    window_ = nullptr;
}

// Wraps the surface's pixels in an XImage without copying them. The wrapper is reused until the
// pixel address, size or pitch changes, as after a resize when SDL makes a new surface; a kept one
// would then point at old memory. False means that send has to go through SDL.
bool PictureTransfer::prepare(SDL_Surface* surface) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(MQ_HAVE_X11)
    if (!gc_) return false;
    if (image_ && imagePixels_ == surface->pixels && imageWidth_ == surface->w && imageHeight_ == surface->h &&
        imagePitch_ == surface->pitch)
        return true;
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

// Without a window manager nothing else places or raises the window, so it is done here by hand.
// With one running the window is left alone, as its placement is the manager's business.
void PictureTransfer::coverUnmanaged(const SDL_Rect& area) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(MQ_HAVE_X11)
    if (!display_ || area.w <= 0 || area.h <= 0) return;
    auto* display = static_cast<Display*>(display_);
    // A running window manager names its check window on the root window.
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check != None) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // Reads at most one item, and counts it only if it is a single value of type WINDOW.
        bool managed = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &items, &after, &data) == Success &&
                       type == XA_WINDOW && items == 1;
        if (data) XFree(data);
        if (managed) return;
    }
    XWindowAttributes now;
    // A window already in place is not moved or raised again, which makes repeated calls cheap.
    if (XGetWindowAttributes(display, xwindow_, &now) && now.x == area.x && now.y == area.y && now.width == area.w &&
        now.height == area.h)
        return;
    XMoveResizeWindow(display, xwindow_, area.x, area.y, static_cast<unsigned>(area.w), static_cast<unsigned>(area.h));
    XRaiseWindow(display, xwindow_);
    XSync(display, False);
#else
    (void)area;
#endif
}

// Sets up the shared picture in a fixed order: image header, segment of the size the header asks
// for, attachment here, attachment by the server, then an SDL surface over the same memory. Each
// failure undoes the steps before it and sets shmRefused_, so later frames do not repeat the
// attempt.
bool PictureTransfer::makeShared(SDL_Surface* windowSurface) {
#if defined(MQ_SHARED_IMAGES)
    dropShared();
    auto* display = static_cast<Display*>(display_);
    if (!gc_ || shmRefused_ || windowSurface->format->BytesPerPixel != 4) return false;
    // Asked by name first: the extension's own query says on standard error when it is missing.
    int opcode = 0, firstEvent = 0, firstError = 0, major = 0, minor = 0;
    Bool pixmaps = False;
    if (!XQueryExtension(display, "MIT-SHM", &opcode, &firstEvent, &firstError) ||
        !XShmQueryVersion(display, &major, &minor, &pixmaps)) {
        shmRefused_ = true;
        return false;
    }
    auto shared = std::make_unique<SharedImage>();
    XImage* image = XShmCreateImage(display, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_), ZPixmap,
                                    nullptr, &shared->segment, static_cast<unsigned>(windowSurface->w),
                                    static_cast<unsigned>(windowSurface->h));
    if (!image) {
        shmRefused_ = true;
        return false;
    }
    shared->image = image;
    // The size comes from the image's own line length, which may include padding: 640 by 400
    // pixels at 2560 bytes a line take 1024000 bytes.
    shared->segment.shmid =
        shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
    void* memory = shared->segment.shmid < 0 ? reinterpret_cast<void*>(-1) : shmat(shared->segment.shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        if (shared->segment.shmid >= 0) shmctl(shared->segment.shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        shmRefused_ = true;
        return false;
    }
    shared->segment.shmaddr = image->data = static_cast<char*>(memory);
    shared->segment.readOnly = False;
    // The server may refuse (a server on another machine cannot see this
    // memory): its error is caught here, where the answer is waited for once.
    XSync(display, False);
    attachFailed = false;
    XErrorHandler before = XSetErrorHandler(noteAttachError);
    const bool attached = XShmAttach(display, &shared->segment);
    // XShmAttach only queues the request. The handler has to stay in place until this sync has
    // brought the server's answer.
    XSync(display, False);
    XSetErrorHandler(before);
    // Removed now, the segment lasts while attached and goes when both sides let go.
    shmctl(shared->segment.shmid, IPC_RMID, nullptr);
    if (!attached || attachFailed) {
        shmdt(memory);
        image->data = nullptr;
        XDestroyImage(image);
        shmRefused_ = true;
        return false;
    }
    image->byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
    // The surface owns no pixels, only a view of the segment, with the window surface's format so
    // that drawing code can use either.
    shmSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(memory, windowSurface->w, windowSurface->h, 32,
                                                     image->bytes_per_line, windowSurface->format->format);
    // Ownership passes to shm_ before the surface is checked, so that dropShared can take
    // everything down if it is missing.
    shm_ = shared.release();
    if (!shmSurface_) {
        dropShared();
        shmRefused_ = true;
        return false;
    }
    return true;
#else
    (void)windowSurface;
    return false;
#endif
}

void PictureTransfer::dropShared() {
#if defined(MQ_SHARED_IMAGES)
    // The surface goes first because it points into the memory released below.
    if (shmSurface_) SDL_FreeSurface(shmSurface_);
    shmSurface_ = nullptr;
    if (auto* shared = static_cast<SharedImage*>(shm_)) {
        auto* display = static_cast<Display*>(display_);
        XShmDetach(display, &shared->segment);
        XSync(display, False);  // the server lets go before the memory does
        shmdt(shared->segment.shmaddr);
        shared->image->data = nullptr;
        XDestroyImage(shared->image);
        delete shared;
    }
#endif
    shm_ = nullptr;
}

// Keeps the shared surface while size and format match the window's; after a resize makeShared
// replaces it. A surface got earlier from here is then no longer valid, so callers should ask
// again for each frame.
SDL_Surface* PictureTransfer::canvas(SDL_Surface* windowSurface) {
    if (!windowSurface) return nullptr;
    if (shmSurface_ && shmSurface_->w == windowSurface->w && shmSurface_->h == windowSurface->h &&
        shmSurface_->format->format == windowSurface->format->format)
        return shmSurface_;
    return makeShared(windowSurface) ? shmSurface_ : windowSurface;
}

void PictureTransfer::flush() {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(MQ_HAVE_X11)
    // XFlush would also read the connection for events each time (a system
    // call that mostly finds nothing); the event loop reads it when it has data.
    auto* display = static_cast<Display*>(display_);
    XLockDisplay(display);
    // Sends what Xlib has buffered, with no extra data; this internal call expects the display to
    // be locked.
    _XSend(display, nullptr, 0);
    XUnlockDisplay(display);
#endif
}

void PictureTransfer::send(SDL_Surface* surface, const std::vector<SDL_Rect>& rects) {
    if (rects.empty()) return;
#if defined(SDL_VIDEO_DRIVER_X11) && defined(MQ_HAVE_X11)
    auto* display = static_cast<Display*>(display_);
#if defined(MQ_SHARED_IMAGES)
    // Compared by address: only the surface that canvas made lies in the shared segment. Its
    // pixels are read by the server from there, and just the request travels over the connection.
    if (surface && surface == shmSurface_) {
        auto* shared = static_cast<SharedImage*>(shm_);
        for (const SDL_Rect& r : rects)
            XShmPutImage(display, xwindow_, static_cast<GC>(gc_), shared->image, r.x, r.y, r.x, r.y,
                         static_cast<unsigned>(r.w), static_cast<unsigned>(r.h), False);
        flush();
        return;
    }
#endif
    if (prepare(surface)) {
        // Source and target corners are the same, as the surface covers the window pixel for
        // pixel. Here the pixels themselves are copied into the connection.
        for (const SDL_Rect& r : rects)
            XPutImage(display, xwindow_, static_cast<GC>(gc_), static_cast<XImage*>(image_), r.x, r.y, r.x, r.y,
                      static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
        flush();
        return;
    }
#endif
    // SDL sends from its own window surface, which is the one canvas hands out when there is no
    // shared one.
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

}  // namespace mq
