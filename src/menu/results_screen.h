// The Results screen: the tables of the play logs in the log folder, one
// date or all (Left and Right), and the report files for printing and
// spreadsheets.
#pragma once

#include "menu/menu_kit.h"

namespace mq::menu {

void resultsScreen(MenuKit& ui);

}  // namespace mq::menu
