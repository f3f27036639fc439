// The High scores screen: the game's table as the game lays it out, and C to
// clear it at once (after a Y), through the same safe save.
#pragma once

#include "data/content_files.h"
#include "menu/menu_kit.h"

namespace mq::menu {

// `settings` tells whether the game empties the table at every start.
void highScoresScreen(MenuKit& ui, const GameSettings& settings);

}  // namespace mq::menu
