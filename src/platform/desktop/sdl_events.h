// Waiting for window events cheaply. Asking SDL for events costs a score of
// calls to the window system each time, even when nothing happened; on X11 the
// connection's socket tells for one call whether anything arrived, and a sleep
// on it ends the moment a key comes, to the microsecond. Other window systems
// use SDL's own waiting. Joysticks plugged in or out are noticed by a watch on
// the folder of input devices, which the same sleep waits on, rather than by
// looking for them on a timer.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace mq {

class EventWaiter {
public:
    EventWaiter() = default;
    EventWaiter(const EventWaiter&) = delete;
    EventWaiter& operator=(const EventWaiter&) = delete;
    ~EventWaiter();

    // Finds the window's X connection (nothing to find on other systems) and
    // starts watching the input devices.
    void attach(SDL_Window* window);
    // Sleeps up to `nanos`, less when events arrive; true when events may be waiting.
    bool sleep(std::int64_t nanos);
    // Whether events may be waiting: false only when the window system surely has none.
    bool mayHaveEvents() const;
    // Whether input devices are watched (else they must be looked for now and then).
    bool watchesDevices() const { return devicesFd_ >= 0; }
    // Whether the devices changed since the last call (a device came, went or
    // became readable).
    bool devicesChanged();

private:
    // Events already taken off the connection, waiting in Xlib's or SDL's queue.
    bool queued() const;

    void* display_ = nullptr;  // the X connection, when there is one
    int fd_ = -1;
    // Adds the watch on the input devices' folder; false when there is no such folder.
    bool watchInputDevices();

    int devicesFd_ = -1;  // the watch on the input devices' folder and on /dev
    bool devicesChanged_ = false;
};

}  // namespace mq
