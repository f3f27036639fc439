#include "platform/desktop/sdl_events.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace mq {

namespace {
// SDL waits in whole milliseconds and may wake a little late: its sleeps end
// this far before the time asked, and the rest is slept in short pieces.
constexpr std::int64_t CoarseMargin = 300'000;
constexpr std::int64_t FineSlice = 400'000;
// Where joysticks and pads appear as device files.
constexpr const char* InputDevices = "/dev/input";
}  // namespace

EventWaiter::~EventWaiter() {
    if (devicesFd_ >= 0) ::close(devicesFd_);
}

bool EventWaiter::devicesChanged() {
    // Set by a sleep that found the watch readable (a change while awake is
    // found by the next sleep at once). What the watch says is only a reason
    // to look: it is read away.
    if (!std::exchange(devicesChanged_, false)) return false;
    alignas(inotify_event) char buffer[4096];
    while (::read(devicesFd_, buffer, sizeof buffer) > 0) {
    }
    watchInputDevices();  // the folder may have come (or come back) meanwhile
    return true;
}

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
    if (devicesFd_ < 0 && fd_ >= 0) {
        devicesFd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // /dev is watched too, for the input devices' folder to appear (there
        // is none before the first device) or to come back.
        bool watching = false;
        if (devicesFd_ >= 0) {
            watching = ::inotify_add_watch(devicesFd_, "/dev", IN_CREATE | IN_MOVED_TO) >= 0;
            watching = watchInputDevices() || watching;
        }
        if (devicesFd_ >= 0 && !watching) {
            ::close(devicesFd_);
            devicesFd_ = -1;
        }
    }
}

bool EventWaiter::watchInputDevices() {
    // A device file made, removed or given other rights (udev opens it to the
    // user after making it). Watching a folder watched already changes nothing.
    return ::inotify_add_watch(devicesFd_, InputDevices,
                               IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM) >= 0;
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
        pollfd p[2] = {{fd_, POLLIN, 0}, {devicesFd_, POLLIN, 0}};
        timespec ts{static_cast<time_t>(nanos / 1'000'000'000), static_cast<long>(nanos % 1'000'000'000)};
        const int ready = ::ppoll(p, devicesFd_ >= 0 ? 2 : 1, &ts, nullptr);
        if (ready > 0 && p[1].revents) devicesChanged_ = true;
        // A device change counts (it brings joystick events), and so does an
        // interrupting signal: SDL turns it into an event.
        return ready != 0;
    }
    if (nanos >= CoarseMargin + 1'000'000) {
        SDL_WaitEventTimeout(nullptr, static_cast<int>((nanos - CoarseMargin) / 1'000'000));
        return true;
    }
    std::this_thread::sleep_for(std::chrono::nanoseconds(std::min(nanos, FineSlice)));
    return true;
}

}  // namespace mq
