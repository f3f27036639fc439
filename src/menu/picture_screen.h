// Importing a picture from a PNG or JPEG file into a picture set, from the
// topic editor.
#pragma once

#include "menu/menu_kit.h"

namespace mq::menu {

// Asks for the file, shows the picture in the game's colours with the choice
// of what becomes of its background, and stores it in the chosen place of a
// set file (the set's other pictures kept). The picture number it got, or -1.
int importPicture(MenuKit& ui, const GameSettings& settings);

}  // namespace mq::menu
