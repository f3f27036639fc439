// Keyboard and joystick: polled key strings, the game-port stick and buttons,
// the calibration dialogue and the stick-to-arrow rule.
#pragma once

#include <string>

#include "devices/key_codes.h"
#include "game/game.h"

namespace mq {

// Key strings the game tests.
inline const std::string KeyUp = keyString(PcKey::Up);
inline const std::string KeyDown = keyString(PcKey::Down);
inline const std::string KeyLeft = keyString(PcKey::Left);
inline const std::string KeyRight = keyString(PcKey::Right);

std::string readKey(Game& g);
int stick(Game& g, int n);  // n = 0 samples and gives x; n = 1 gives y of that sample
int strig(Game& g, int n);  // n = 1 or 5: -1 while held, else 0
void calibrateJoystick(Game& g);
// A failed calibration's report: the beep and "Joystick error" at row 14,
// column 8, with the cursor left right after the text.
void showJoystickError(Game& g);
void joystickToKey(Game& g);

}  // namespace mq
