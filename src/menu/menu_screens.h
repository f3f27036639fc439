// The menu program: its main menu on the 320 x 200 screen, drawn with the
// game's own screen services, which opens the other screens (each in a file
// of its own) and starts the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/menu_platform.h"

namespace mq::menu {

// How long the menu sleeps between two looks at the keyboard (where the
// platform cannot sleep until a key comes).
constexpr std::int64_t PollNanos = 10'000'000;

// The game program started by Play, tried under these names in turn.
inline const char* const GameProgramNames[] = {"MAZEQUIZ.EXE", "mazequiz"};

// Runs the menu until Quit (returns) or Play (the game is started in the
// menu's place through the platform's chain, which does not come back).
// `cut`, when given, collects the texts a screen had to cut (see MenuUi).
void runMenu(Game& g, MenuPlatform& p, std::vector<std::string>* cut = nullptr);

}  // namespace mq::menu
