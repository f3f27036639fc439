// The two programs' runs on a platform, whatever the platform: the game and
// the menu. Shared by their desktop/headless mains and by the browser, which
// runs both in one page. Each returns the program's exit status.
#pragma once

namespace mq {

struct Game;

int runGameProgram(Game& g);  // the game `mazequiz`
int runMenuProgram(Game& g);  // the menu `utility`

}  // namespace mq
