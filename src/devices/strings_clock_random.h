// String operations, the clock string and the random number generator.
#pragma once

#include <string>
#include <string_view>

#include "game/game.h"
#include "platform/game_clock.h"

namespace mq {

std::string numberToText(int n);                                         // " 12", "-5", " 0"
std::string substring(const Game& g, std::string_view s, int position);  // to the end
std::string substring(const Game& g, std::string_view s, int position, int count);
std::string leftPart(std::string_view s, int n);
int textLength(std::string_view s);
int charCode(const Game& g, std::string_view s);
std::string blanks(const Game& g, int n);
std::string joinText(std::string_view a, std::string_view b);
bool sameText(std::string_view a, std::string_view b);
std::string charOf(int code);

std::string timeOfDay(Game& g);  // "HH:MM:SS", rounded to the nearest second
std::string formatTime(const ClockReading& reading);
float random(Game& g);  // 0 <= r < 1
// One draw of `random` and the integer part of it times n, computed exactly
// (the 24-bit state times n, shifted right by 24): 0 to n - 1 for n > 0.
// Every draw of "a number below n" goes through here.
int randomBelow(Game& g, int n);

}  // namespace mq
