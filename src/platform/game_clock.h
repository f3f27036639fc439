// The clock and the waits: the local time of day as the game reads it, the
// game's waits and its pace, and the date for play logs.
#pragma once

#include <cstdint>

namespace mq {

struct ClockReading {
    int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};

// The reading `nanoseconds` after `start` on a virtual clock (wraps at midnight).
ClockReading clockReadingAfter(const ClockReading& start, std::int64_t nanoseconds);

// The local date and time, for play logs and their file names.
struct DateTime {
    int year = 0, month = 0, day = 0;  // 0 when the back end knows no date
    int hours = 0, minutes = 0, seconds = 0;
};

// The machine's own clock, for the back ends that run in real time.
ClockReading systemTimeOfDay();
DateTime systemDateTime();

class GameClock {
public:
    virtual ~GameClock() = default;

    // The local time of day, and waits.
    virtual ClockReading timeOfDay() = 0;
    virtual void wait(std::int64_t nanoseconds) = 0;
    // Length of one speedCount unit of waiting (5 ms unless set otherwise).
    virtual std::int64_t paceNanos() const = 0;
    // Seconds since the program started (virtual in headless runs), for logs.
    virtual double elapsedSeconds() = 0;
    // The date and time now; reading it takes no time of the game's clock.
    virtual DateTime dateTime() { return {}; }
};

}  // namespace mq
