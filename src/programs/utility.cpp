// The menu program `utility`: settings, topics and word lists, high scores,
// and Play, which starts the game `mazequiz` in its place. The game's "n" to
// "Play again (Y/N)?" starts this program again.
#include <iostream>

#include "devices/screen.h"
#include "game/control.h"
#include "game/game.h"
#include "menu/menu_screens.h"
#include "programs/common_options.h"

namespace {

int runUtility(mq::Game& g) {
    try {
        mq::menu::runMenu(g);
        return 0;
    } catch (const mq::ProgramExit& e) {
        return e.status;
    } catch (const mq::FatalError& e) {
        // Shown like the game's own failures: on the screen and on stderr.
        const std::string text = mq::fatalText(e);
        std::cerr << text << '\n';
        try {
            mq::locate(g, 24, 1);
            mq::printText(g, text.substr(0, 39), true);
            g.platform->fatalShown();
        } catch (const mq::ProgramExit&) {
        }
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) { return mq::programMain(argc, argv, "utility", runUtility); }
