#include "platform/desktop/sdl_events.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <sys/prctl.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace mq {

namespace {
// SDL waits in whole milliseconds and may wake a little late: its sleeps end
// this far before the time asked, and the rest is slept in short pieces.
constexpr std::int64_t CoarseMargin = 300'000;
constexpr std::int64_t FineSlice = 400'000;
}  // namespace

void EventWaiter::attach(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
        display_ = info.info.x11.display;
        fd_ = ConnectionNumber(info.info.x11.display);
    }
#else
    (void)window;
#endif
    // Sleeps end when asked, not up to 50 microseconds later: the pace is made of them.
    prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0);
}

bool EventWaiter::queued() const {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (QLength(static_cast<Display*>(display_)) > 0) return true;
#endif
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

bool EventWaiter::mayHaveEvents() const {
    if (fd_ < 0 || queued()) return true;
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) != 0;
}

bool EventWaiter::sleep(std::int64_t nanos) {
    if (nanos <= 0) return mayHaveEvents();
    if (fd_ >= 0) {
        if (queued()) return true;  // what is still on the socket ends the sleep at once
        pollfd p{fd_, POLLIN, 0};
        timespec ts{static_cast<time_t>(nanos / 1'000'000'000), static_cast<long>(nanos % 1'000'000'000)};
        return ::ppoll(&p, 1, &ts, nullptr) != 0;  // an interrupting signal counts: SDL turns it into an event
    }
    if (nanos >= CoarseMargin + 1'000'000) {
        SDL_WaitEventTimeout(nullptr, static_cast<int>((nanos - CoarseMargin) / 1'000'000));
        return true;
    }
    std::this_thread::sleep_for(std::chrono::nanoseconds(std::min(nanos, FineSlice)));
    return true;
}

}  // namespace mq
