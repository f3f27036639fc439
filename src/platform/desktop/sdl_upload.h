// Handing the window's surface to the window system after a redraw. SDL's own
// update waits for the X server to answer every time (a round trip, and on an
// idle machine a wake-up of its own); on X11 the changed rectangles are sent
// as plain images and the connection flushed instead, which needs no answer.
// Other window systems use SDL's update.
#pragma once

#include <vector>

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

namespace mq {

class WindowUpload {
public:
    WindowUpload() = default;
    WindowUpload(const WindowUpload&) = delete;
    WindowUpload& operator=(const WindowUpload&) = delete;
    ~WindowUpload();

    // Finds the window's X connection (nothing to find on other systems).
    void attach(SDL_Window* window);
    // Shows these rectangles of `surface`, the window's surface, in the window.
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

    SDL_Window* window_ = nullptr;
    void* display_ = nullptr;  // the X connection, when there is one
    unsigned long xwindow_ = 0;
    void* gc_ = nullptr;
    void* image_ = nullptr;              // an X image over the surface's pixels
    const void* imagePixels_ = nullptr;  // the surface the image was made for
    int imageWidth_ = 0, imageHeight_ = 0, imagePitch_ = 0;
    void* visual_ = nullptr;
    int depth_ = 0;
};

}  // namespace mq
