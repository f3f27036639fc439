// The game's key strings, shared by every back end that reads a real keyboard
// (the SDL desktop and the browser): the keypad, the
// text a key types (in the game's code page), and the stick's value range.
// Each back end only maps its own key codes onto these.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/key_codes.h"

namespace mq {

// The keypad without Num Lock: '0'..'9' and '.' steer and edit like the keys
// printed on them; the keypad's 5 does nothing.
std::optional<PcKey> keypadNavigationKey(char keypadKey);

// The keys of one text input (UTF-8): one key per character that code page 437
// has; other characters and broken sequences are dropped.
std::vector<std::string> keysForText(std::string_view utf8);

// A joystick axis (-32768 left or top .. 32767 right or bottom) as the game's
// stick value 0..255, small at the left and top.
inline int stickValue(int axis) { return (axis + 32768) >> 8; }

}  // namespace mq
