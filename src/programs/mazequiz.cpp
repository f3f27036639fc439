// The game program: options, the platform they ask for, then the game.
#include <csignal>
#include <exception>
#include <iostream>
#include <memory>

#include "game/control.h"
#include "game/flow.h"
#include "game/game.h"
#include "programs/common_options.h"

int main(int argc, char** argv) {
    // A file size limit makes a write fail with EFBIG, reported as "Disk full",
    // instead of killing the program halfway through a save.
    std::signal(SIGXFSZ, SIG_IGN);
    mq::ProgramOptions options = mq::parseOptions(argc, argv, "mazequiz", std::cout, std::cerr);
    if (options.exitStatus) return *options.exitStatus;
    std::unique_ptr<mq::Platform> platform = mq::makePlatform(options);
    if (!platform) return 2;

    // The game state is large; it lives on the heap and outlasts the run so the
    // exit dump can still read its screen.
    auto game = std::make_unique<mq::Game>(*platform);
    int status = 0;
    try {
        status = mq::runProgram(*game);
    } catch (const mq::ProgramExit& e) {
        status = e.status;
    } catch (const mq::FatalError& e) {
        std::cerr << mq::fatalText(e) << "\n";
        status = 1;
    } catch (const std::exception& e) {
        std::cerr << "mazequiz: " << e.what() << "\n";
        status = 1;
    }
    status = mq::finishPlatform(*platform, status);
    game.reset();
    return status;
}
