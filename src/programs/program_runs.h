// The two programs' runs on a platform, whatever the platform: the game and
// the menu. Shared by their desktop/headless mains and by the browser, which
// runs both in one page. Each returns the program's exit status.
#pragma once

namespace mq {

struct Game;
class MenuPlatform;

// `p` is the platform `g` runs on, seen with the menu's face: the game
// program reads the menu's settings for its language.
int runGameProgram(Game& g, MenuPlatform& p);  // the game `mazequiz`
int runMenuProgram(Game& g, MenuPlatform& p);  // the menu `utility`

}  // namespace mq
