// The settings form: the game's settings ("parms.dat") and below them the
// menu's own ("menu.cfg"), changed with Left/Right and saved together.
#pragma once

#include "menu/menu_kit.h"
#include "menu/menu_state.h"

namespace mq::menu {

// The background and palette of `s` on the menu's screen.
void showColours(Game& g, const GameSettings& s);

void settingsScreen(MenuKit& ui, MenuState& files);

}  // namespace mq::menu
