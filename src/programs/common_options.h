// Command-line options and platform creation shared by the two programs
// (the game `mazequiz` and the menu program `utility`); programMain puts
// them together:
//
//   ProgramOptions opt = parseOptions(argc, argv, "mazequiz", std::cout, std::cerr);
//   if (opt.exitStatus) return *opt.exitStatus;      // --help, --version, bad option
//   auto platform = makePlatform(opt);               // nullptr: message written, exit 2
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

#include "platform/platform.h"
#include "programs/program_options.h"

namespace mq {

struct Game;

// The platform the options ask for: the headless runner or the SDL desktop.
// nullptr when it cannot be made (bad key file, unwritable log, no display):
// the reason has been written to `err`, and *status is the program's exit
// status: 1 without a display (or window), 2 otherwise.
std::unique_ptr<Platform> makePlatform(const ProgramOptions& options, std::ostream& err, int* status = nullptr);
std::unique_ptr<Platform> makePlatform(const ProgramOptions& options);  // err = std::cerr

// At the end of the run, whatever ended it: completes the sound log and WAV,
// writes the screen dump and screenshot of a headless run, closes the window.
// Returns the program's exit status: `status`, or 1 when an exit file could
// not be written.
int finishPlatform(Platform& platform, int status);

// The whole of either program's main: reads the options, makes the platform,
// runs `run` on a game state (on the heap: it is large) and finishes the
// platform while the state still holds the screen the exit dump reads.
// Returns the exit status.
int programMain(int argc, const char* const* argv, std::string_view programName, int (*run)(Game& g));

}  // namespace mq
