#include "programs/program_main.h"

#include <csignal>
#include <iostream>
#include <memory>

#include "game/game.h"
#include "platform/common/locale_environment.h"
#include "programs/make_platform.h"
#include "text/language.h"

namespace mq {

int programMain(int argc, const char* const* argv, std::string_view programName, int (*run)(Game& g, MenuPlatform& p)) {
    // A file size limit makes a write fail with EFBIG, reported as "Disk full",
    // instead of killing the program halfway through a save.
    std::signal(SIGXFSZ, SIG_IGN);
    // --help and the option messages in the environment's language; the menu
    // picks its own again from its settings.
    useLanguage(pickLanguage(environmentLanguages(), ""));
    ProgramOptions options = parseOptions(argc, argv, programName, std::cout, std::cerr);
    if (options.exitStatus) return checkedExit(options.commandName, *options.exitStatus);
    int failure = 2;
    std::unique_ptr<MenuPlatform> platform = makePlatform(options, std::cerr, &failure);
    if (!platform) return failure;
    auto game = std::make_unique<Game>(*platform);
    game->playerName = options.playerName;
    game->logProblem = options.logProblem;
    if (options.seed) game->randomState = *options.seed;
    int status = finishPlatform(*platform, run(*game, *platform));
    game.reset();
    return checkedExit(options.commandName, status);
}

}  // namespace mq
