// The play log: one JSON object per line, written as events happen.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/game.h"
#include "game/log_format.h"

namespace mq {

// A JSON string literal (with quotes) for arbitrary bytes; bytes of 128 and
// above are taken as code page 437 and written as their Unicode escapes.
std::string jsonString(std::string_view text);
// The same for UTF-8 text (a player's name as typed anywhere): every letter
// is kept, written as its Unicode escape; a byte that is no UTF-8 becomes
// U+FFFD.
std::string jsonUtf8String(std::string_view utf8);

// One line of the play log, written when the object goes at the end of its
// statement or scope: {"t":<seconds>,"event":"<event>",<fields in order>}.
// The clock is read as the line is written.
//   LogEvent(g, Event::Capture).number(Field::Chaser, j).number(Field::Lives, n);
class LogEvent {
public:
    LogEvent(Game& g, Event event) : g_(g), event_(event) {}
    LogEvent(const LogEvent&) = delete;
    LogEvent& operator=(const LogEvent&) = delete;
    ~LogEvent() noexcept(false);  // as the platform's log may throw

    LogEvent& number(Field f, long long n);
    LogEvent& flag(Field f, bool b);
    LogEvent& null(Field f);
    // Text in the game's character set, as jsonString writes it.
    LogEvent& text(Field f, std::string_view cp437Text);
    // UTF-8 text (a name as typed), as jsonUtf8String writes it.
    LogEvent& utf8(Field f, std::string_view utf8);
    // Seconds with three decimals, a negative time as 0.
    LogEvent& seconds(Field f, double s);
    // A list of [x,y] pairs.
    LogEvent& pairs(Field f, const std::vector<std::pair<int, int>>& list);

private:
    LogEvent& raw(Field f, std::string_view json);

    Game& g_;
    Event event_;
    std::string fields_;
};

}  // namespace mq
