// The play log: one JSON object per line, written as events happen.
#pragma once

#include <string>
#include <string_view>

#include "game/game.h"

namespace mq {

// A JSON string literal (with quotes) for arbitrary bytes; bytes of 128 and
// above are taken as code page 437 and written as their Unicode escapes.
std::string jsonString(std::string_view text);
// The same for UTF-8 text (a player's name as typed anywhere): every letter
// is kept, written as its Unicode escape; a byte that is no UTF-8 becomes
// U+FFFD.
std::string jsonUtf8String(std::string_view utf8);

// Writes {"t":<seconds>,"event":"<event>"<fields>}. `fields` is empty or
// starts with a comma: ,"level":1,"maze":0
void logEvent(Game& g, const char* event, const std::string& fields = "");

}  // namespace mq
