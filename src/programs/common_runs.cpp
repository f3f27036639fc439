/*
 * Runs the game or the menu on a given state and turns the way it ended into an exit status.
 * ProgramExit carries that status itself; FatalError gives 1 after its text went to stderr.
 */
#include "programs/common_runs.h"

#include <exception>
#include <iostream>

#include "devices/screen.h"
#include "game/control.h"
#include "game/flow.h"
#include "game/game.h"
#include "menu/menu_screens.h"
#include "platform/platform.h"

namespace mq {

int runGameProgram(Game& g) {
    try {
        return runProgram(g);
    } catch (const ProgramExit& e) {
        return e.status;
    } catch (const FatalError& e) {
        std::cerr << fatalText(e) << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "mazequiz: " << e.what() << "\n";
        return 1;
    }
}

int runMenuProgram(Game& g) {
    try {
        menu::runMenu(g);
        return 0;
    } catch (const ProgramExit& e) {
        return e.status;
    } catch (const FatalError& e) {
        // Shown like the game's own failures: on the screen and on stderr.
        const std::string text = fatalText(e);
        std::cerr << text << '\n';
        // Showing the message may itself raise ProgramExit; swallowing it here lets the fatal
        // error's status 1 stand.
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
