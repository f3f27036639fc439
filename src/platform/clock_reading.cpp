/*
 * Moves a time of day on by whole hundredths of a second.
 */
#include "platform/platform.h"

namespace mq {

ClockReading clockReadingAfter(const ClockReading& start, std::int64_t nanoseconds) {
    constexpr std::int64_t day = 24LL * 3600 * 100;
    // The division drops part hundredths: 9'999'999 ns adds nothing.
    std::int64_t total = ((start.hours * 60LL + start.minutes) * 60 + start.seconds) * 100 + start.hundredths +
                         nanoseconds / 10'000'000;
    // Wraps at midnight: 23:59:59.99 plus 10'000'000 ns gives 0:00:00.00.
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

}  // namespace mq
