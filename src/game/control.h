// Control flow that leaves the normal call chain: fatal errors, the end of the
// program, and the game's two jumps. All are exceptions, so whatever was
// running unwinds completely and nothing is left pending.
#pragma once

#include <string>

namespace mq {

struct Game;

// A failing device service: the message of the failure table and the place
// of the call ("drawLevelScreen:putSprite"). A failure that the system rather
// than the game reports has no place ("Error in EXE file").
struct FatalError {
    std::string message;
    std::string place;
    std::string detail;  // the system's reason, for standard error only ("his.txt: Permission denied")
};

// The program ends without an error of its own (chained to another program,
// the headless run reached its end time, the window was closed).
struct ProgramExit {
    int status = 0;
};

// A back end's chain(): the program to start exists but the system cannot
// start it (not a program of this system, damaged, not runnable). Thrown
// before anything of the game is closed; `reason` is the system's
// ("utility: Exec format error").
struct UnstartableProgram {
    std::string reason;
};

// Esc in a player step: the rest of the frame is dropped and the game-over
// screen follows.
struct GameOverJump {};

// A question ended while gameOverFlag was set: play restarts at startPlay.
struct RestartPlayJump {};

// Throws FatalError with `message` at the current game operation and `service`.
[[noreturn]] void fail(const Game& g, const char* message, const char* service);
// The same for a file operation: the place names the file too
// ("startUp:loadImage:mz.dat"); `detail` goes to standard error.
[[noreturn]] void failOnFile(const Game& g, const char* message, const char* service, const std::string& file,
                             const std::string& detail = "");

// The full text shown for a fatal error: "<message> at address <place>", or
// the message alone when it has no place.
std::string fatalText(const FatalError& e);

}  // namespace mq
