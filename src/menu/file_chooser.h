// The file chooser of the menu's imports: the places where the user keeps
// files (Documents, Downloads, Desktop, the home folder, the game folder),
// then their folders and the files of the kind asked for, by arrows and
// Enter. Names are UTF-8 of any length, shown cut to the screen with a
// marker and whole on the status rows when chosen.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "menu/menu_kit.h"

namespace mq::menu {

// The path of the chosen file, or nothing after Esc. Only files whose names
// end in one of `endings` (".csv", any letter case) are offered.
std::optional<std::string> chooseFile(MenuKit& ui, const std::string& heading, const std::vector<std::string>& endings);

// The path of a chosen folder (its first line in each folder takes it), or
// nothing after Esc.
std::optional<std::string> chooseFolder(MenuKit& ui, const std::string& heading);

// A UTF-8 name in the screen's characters ('?' for one the font lacks), at
// most `width` of them: a longer one is cut with "»" as its last character,
// or, `fromLeft`, with "«" as its first (the end of a path matters most).
std::string shownName(const std::string& utf8, std::size_t width, bool fromLeft = false);

// The last part of a path ("/home/a/Hauptstädte.csv" -> "Hauptstädte.csv").
std::string fileNameOf(const std::string& path);

}  // namespace mq::menu
