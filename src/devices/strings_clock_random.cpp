// String operations, the clock string and the random number generator.
#include "devices/strings_clock_random.h"

#include <cstdio>

#include "game/control.h"
#include "platform/game_platform.h"

namespace mq {

std::string numberToText(int n) {
    // A blank stands where a minus sign would be, so " 12" and "-5".
    std::string digits = std::to_string(n < 0 ? -static_cast<long long>(n) : static_cast<long long>(n));
    return (n < 0 ? "-" : " ") + digits;
}

std::string substring(const Game& g, std::string_view s, int position) {
    if (position <= 0) fail(g, "Illegal function call", "substring");
    if (static_cast<std::size_t>(position) > s.size()) return {};
    return std::string(s.substr(static_cast<std::size_t>(position) - 1));
}

std::string substring(const Game& g, std::string_view s, int position, int count) {
    if (position <= 0 || count < 0) fail(g, "Illegal function call", "substring");
    if (static_cast<std::size_t>(position) > s.size()) return {};
    return std::string(s.substr(static_cast<std::size_t>(position) - 1, static_cast<std::size_t>(count)));
}

std::string leftPart(std::string_view s, int n) {
    if (n <= 0) return {};
    return std::string(s.substr(0, static_cast<std::size_t>(n)));
}

int textLength(std::string_view s) { return static_cast<int>(s.size()); }

int charCode(const Game& g, std::string_view s) {
    if (s.empty()) fail(g, "Illegal function call", "charCode");
    return static_cast<unsigned char>(s[0]);
}

std::string blanks(const Game& g, int n) {
    if (n < 0) fail(g, "Illegal function call", "blanks");
    return std::string(static_cast<std::size_t>(n), ' ');
}

std::string joinText(std::string_view a, std::string_view b) {
    std::string r(a);
    r += b;
    return r;
}

bool sameText(std::string_view a, std::string_view b) { return a == b; }

std::string charOf(int code) { return std::string(1, static_cast<char>(static_cast<unsigned char>(code & 0xFF))); }

std::string formatTime(const ClockReading& reading) {
    // Round to the nearest second (hundredths from 50 up count as the next
    // one) and carry through minutes and hours, wrapping past midnight.
    long long total = (static_cast<long long>(reading.hours) * 60 + reading.minutes) * 60 + reading.seconds;
    if (reading.hundredths >= 50) ++total;
    constexpr long long day = 24LL * 3600;
    total %= day;
    if (total < 0) total += day;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", static_cast<int>(total / 3600),
                  static_cast<int>(total / 60 % 60), static_cast<int>(total % 60));
    return buffer;
}

std::string timeOfDay(Game& g) { return formatTime(g.platform->timeOfDay()); }

float random(Game& g) {
    constexpr std::uint32_t modulus = 1u << 24;
    g.randomState = static_cast<std::uint32_t>(
        (static_cast<std::uint64_t>(g.randomState % modulus) * 214013u + 1744579u) % modulus);
    return static_cast<float>(g.randomState) / static_cast<float>(modulus);
}

int randomBelow(Game& g, int n) {
    random(g);
    // The state is below 2^24, so the product is exact; the shift rounds down.
    return static_cast<int>((static_cast<std::int64_t>(g.randomState) * n) >> 24);
}

}  // namespace mq
