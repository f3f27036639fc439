// The game program: options, the platform they ask for, then the game.
#include <exception>
#include <iostream>

#include "game/control.h"
#include "game/flow.h"
#include "game/game.h"
#include "programs/common_options.h"

namespace {

int runGame(mq::Game& g) {
    try {
        return mq::runProgram(g);
    } catch (const mq::ProgramExit& e) {
        return e.status;
    } catch (const mq::FatalError& e) {
        std::cerr << mq::fatalText(e) << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "mazequiz: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) { return mq::programMain(argc, argv, "mazequiz", runGame); }
