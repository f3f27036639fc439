#include "programs/program_runs.h"

#include <cstdio>
#include <exception>

#include "devices/screen.h"
#include "game/control.h"
#include "flow/flow.h"
#include "game/game.h"
#include "menu/menu_options.h"
#include "menu/menu_screens.h"
#include "menu/menu_state.h"
#include "platform/menu_platform.h"

namespace mq {

int runGameProgram(Game& g, MenuPlatform& p) {
    try {
        // The game's own screens speak the menu's language: its setting in
        // menu.cfg, else the system's. In English every text is the game's.
        menu::useMenuLanguage(p, menu::readMenuOptions(p).options);
        return runProgram(g);
    } catch (const ProgramExit& e) {
        return e.status;
    } catch (const FatalError& e) {
        std::fprintf(stderr, "%s\n", fatalText(e).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mazequiz: %s\n", e.what());
        return 1;
    }
}

int runMenuProgram(Game& g, MenuPlatform& p) {
    try {
        menu::runMenu(g, p);
        return 0;
    } catch (const ProgramExit& e) {
        return e.status;
    } catch (const FatalError& e) {
        // Shown like the game's own failures: on the screen and on stderr.
        const std::string text = fatalText(e);
        std::fprintf(stderr, "%s\n", text.c_str());
        try {
            locate(g, 24, 1);
            printText(g, text.substr(0, 39), true);
            g.platform->fatalShown();
        } catch (const ProgramExit&) {
        }
        return 1;
    }
}

}  // namespace mq
