// One entry of a word list: its two words and pictures, a preview of the
// pictures as a question shows them, and its deletion.
#pragma once

#include "data/content_files.h"
#include "menu/menu_kit.h"

namespace mq::menu {

// Edits entry `index` of `list` (a topic's). False when the entry was deleted.
bool entryForm(MenuKit& ui, WordListData& list, int topic, int index);

}  // namespace mq::menu
