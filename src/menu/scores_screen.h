// The High scores screen: the game's table as the game lays it out, and C to
// clear it at once (after a Y), through the same safe save.
#pragma once

#include "data/content_files.h"
#include "menu/menu_kit.h"
#include "menu/menu_state.h"

namespace mq::menu {

// The settings tell whether the game empties the table at every start.
// Clearing it is the teacher's: refused in a class folder whose teacher's
// files are read-only, and after the PIN when one is set.
void highScoresScreen(MenuKit& ui, MenuState& files);

}  // namespace mq::menu
