// The topics: the list of the ten titles, and the editor of one topic (its
// title, quiz mode, large words and entries), which saves the word list and
// titles.txt only when the game can use them.
#pragma once

#include "menu/menu_kit.h"
#include "menu/menu_state.h"

namespace mq::menu {

void topicsScreen(MenuKit& ui, MenuState& files);

}  // namespace mq::menu
