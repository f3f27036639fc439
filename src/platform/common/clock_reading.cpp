/*
 * Turns clock values into calendar and time-of-day fields, either by advancing a given reading
 * arithmetically or by asking the system for local time.
 */
#include <algorithm>
#include <ctime>

#include "platform/game_clock.h"

namespace mq {

ClockReading clockReadingAfter(const ClockReading& start, std::int64_t nanoseconds) {
    constexpr std::int64_t day = 24LL * 3600 * 100;
    // Whole hundredths only: 19,999,999 ns adds 1 and the rest is dropped, so adding many short
    // steps would lose time.
    std::int64_t total =
        ((start.hours * 60LL + start.minutes) * 60 + start.seconds) * 100 + start.hundredths + nanoseconds / 10'000'000;
    // Wraps at midnight: 23:59:59.99 plus 10,000,000 ns gives 8,640,000, which becomes 0, or
    // 00:00:00.00.
    total %= day;
    ClockReading r;
    r.hundredths = static_cast<int>(total % 100);
    total /= 100;
    r.seconds = static_cast<int>(total % 60);
    total /= 60;
    r.minutes = static_cast<int>(total % 60);
    r.hours = static_cast<int>(total / 60);
    return r;
}

// The machine's local time of day; a leap second reads as 59.
ClockReading systemTimeOfDay() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    const time_t secs = ts.tv_sec;
    localtime_r(&secs, &local);
    return ClockReading{local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
                        static_cast<int>(ts.tv_nsec / 10'000'000)};
}

DateTime systemDateTime() {
    const std::time_t secs = std::time(nullptr);
    std::tm local{};
    localtime_r(&secs, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 mean January 2024.
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     std::min(local.tm_sec, 59)};
}

}  // namespace mq
