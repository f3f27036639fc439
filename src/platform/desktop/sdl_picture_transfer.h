// Handing the window's picture to the window system after a redraw. SDL's own
// update waits for the X server to answer every time (a round trip, and on an
// idle machine a wake-up of its own); on X11 the picture is drawn in memory
// shared with the X server (MIT-SHM) where the server offers it, so that a
// redraw sends a few bytes that name the changed rectangles, or else sent as
// plain images; either way the connection is only flushed, which needs no
// answer and reads nothing. Other window systems use SDL's update.
#pragma once

#include <vector>

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

namespace mq {

class PictureTransfer {
public:
    PictureTransfer() = default;
    PictureTransfer(const PictureTransfer&) = delete;
    PictureTransfer& operator=(const PictureTransfer&) = delete;
    ~PictureTransfer();

    // Finds the window's X connection (nothing to find on other systems).
    void attach(SDL_Window* window);
    // The surface to draw the window's picture in: one in shared memory of the
    // size and pixel format of `windowSurface` (the window's own), or that
    // surface itself where there is no shared memory.
    SDL_Surface* canvas(SDL_Surface* windowSurface);
    // Whether the picture goes through shared memory (for tests).
    bool shared() const { return shm_ != nullptr; }
    // Shows these rectangles of `surface` (what canvas() gave) in the window.
    void send(SDL_Surface* surface, const std::vector<SDL_Rect>& rects);
    // Full screen without a window manager: nobody acts on SDL's request, so the
    // X window is moved and sized over `area` (the display) here. With a window
    // manager, or off X11, nothing is done.
    void coverUnmanaged(const SDL_Rect& area);
    // Lets go of the X resources; before the window closes.
    void detach();

private:
    // Makes the X image over `surface` unless it is there; false when none can be.
    bool prepare(SDL_Surface* surface);
    void dropImage();
    // The shared image for a window surface of this size and format; false when none can be made.
    bool makeShared(SDL_Surface* windowSurface);
    void dropShared();
    // Sends what Xlib holds to the X server, reading nothing back.
    void flush();

    SDL_Window* window_ = nullptr;
    void* display_ = nullptr;  // the X connection, when there is one
    unsigned long xwindow_ = 0;
    void* gc_ = nullptr;
    void* image_ = nullptr;              // an X image over the surface's pixels
    const void* imagePixels_ = nullptr;  // the surface the image was made for
    int imageWidth_ = 0, imageHeight_ = 0, imagePitch_ = 0;
    void* visual_ = nullptr;
    int depth_ = 0;
    bool shmRefused_ = false;            // the server has no MIT-SHM, or it failed once: not tried again
    void* shm_ = nullptr;                // the shared X image and its segment, while there is one
    SDL_Surface* shmSurface_ = nullptr;  // the same pixels as an SDL surface, to draw in
};

}  // namespace mq
