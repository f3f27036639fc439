// Command-line options shared by the two programs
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

#include "platform/platform.h"

namespace mq {

struct Game;

struct ProgramOptions {
    std::string programName = "mazequiz";

    // Set when the program must end at once with this status: 0 after --help
    // or --version (the text is written), 2 after a bad option (message written).
    std::optional<int> exitStatus;

    std::string dir = ".";                 // --dir DIR: the game directory
    std::int64_t paceNanos = 5'000'000;    // --pace MS: one speedCount unit
    std::string logFile;                   // --log FILE: play log lines
    std::string playerName;                // --player NAME: the name in the play log (UTF-8)

    // Desktop.
    bool fullscreen = false;               // --fullscreen
    int scale = 0;                         // --scale N: window size factor, 0 = automatic

    // Headless runner.
    bool headless = false;                 // --headless
    std::string keysFile;                  // --keys FILE
    std::optional<double> untilSeconds;    // --until SECONDS
    ClockReading startTime{12, 0, 0, 0};   // --time HH:MM:SS.hh
    std::optional<std::int64_t> timeReadNanos;  // --time-read NANOSECONDS: cost of one clock reading
    std::string screenDump;                // --screen-dump FILE (written at exit)
    std::string screenshot;                // --screenshot FILE (PNG, written at exit)
    std::string soundLog;                  // --sound-log FILE
    std::string soundWav;                  // --sound-wav FILE
};

// Reads the options. Headless-only options without --headless are refused.
ProgramOptions parseOptions(int argc, const char* const* argv, std::string_view programName,
                            std::ostream& out, std::ostream& err);

// The usage text of --help.
std::string usageText(std::string_view programName);

// The whole of either program's main: reads the options, makes the platform,
// runs `run` on a game state (on the heap: it is large) and finishes the
// platform while the state still holds the screen the exit dump reads.
// Returns the exit status.
int programMain(int argc, const char* const* argv, std::string_view programName, int (*run)(Game& g));

}  // namespace mq
