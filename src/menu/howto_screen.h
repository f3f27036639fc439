// "How to play": what the game asks of a child, in plain words, and the
// game's own figures on the menu's first page so a child knows where it is.
#pragma once

#include "menu/menu_kit.h"
#include "menu/menu_state.h"

namespace mq::menu {

// The screen, until a key; P saves the page to print (howto_page.h) where
// the reports go.
void howToPlayScreen(MenuKit& ui, MenuState& files);

// The player, a prize and a chaser from "mz.dat" with a word under each,
// from text row `row` down (five rows). Nothing when the bank cannot be read.
void drawFigureGuide(MenuKit& ui, int row);

}  // namespace mq::menu
