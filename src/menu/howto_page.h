// How to play as a page to print (A4, like the report): the keys, what
// earns points, the game's own figures and a question of the topic played,
// in the menu's language.
#pragma once

#include <string>

#include "data/content_files.h"
#include "game/game.h"

namespace mq::menu {

inline const char* const HowToPlayFile = "howto.html";

// The page for `topic` (its title and word list in the game's character
// set; no question when the list has no entry). The figures come from the
// loaded bank of `g`, drawn in the screen's current colours.
std::string howToPlayPage(const Game& g, const std::string& title, const WordListData& topic);

}  // namespace mq::menu
