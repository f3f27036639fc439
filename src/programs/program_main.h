// The main of the two programs
// (the game `mazequiz` and the menu program `utility`); programMain puts
// them together:
//
//   ProgramOptions opt = parseOptions(argc, argv, "mazequiz", std::cout, std::cerr);
//   if (opt.exitStatus) return *opt.exitStatus;      // --help, --version, bad option
//   auto platform = makePlatform(opt);               // make_platform.h; nullptr: message written
//   if (!platform) return 2;
//   int status = ...run with *platform...;
//   return finishPlatform(*platform, status);         // dumps, sound log, WAV
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/menu_platform.h"
#include "programs/program_options.h"

namespace mq {

struct Game;

// The whole of either program's main: reads the options, makes the platform,
// runs `run` on a game state (on the heap: it is large) and finishes the
// platform while the state still holds the screen the exit dump reads.
// Returns the exit status.
int programMain(int argc, const char* const* argv, std::string_view programName, int (*run)(Game& g, MenuPlatform& p));

}  // namespace mq
