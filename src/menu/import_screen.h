// Importing pairs of words from a CSV or tab-separated file of the game
// folder into the topic being edited.
#pragma once

#include "data/content_files.h"
#include "menu/menu_kit.h"

namespace mq::menu {

// Asks for the file, shows the pairs it holds (or every problem with its
// line and column) and, when taken, puts them in place of the list's
// entries. True when the entries were replaced; the list is saved as usual.
bool importPairs(MenuKit& ui, WordListData& list);

}  // namespace mq::menu
