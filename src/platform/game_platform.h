// The game's face of the machine it runs on: the one interface the game core
// (game, devices, data, playfield, actors, quiz, scores) sees. The core never
// touches SDL, the file system or the real clock directly. It is made of one
// interface per subsystem (a caller that needs one alone includes just that
// header) and the run's own operations below. Implementations: the SDL
// desktop, the headless runner and the browser (through MenuPlatform, the
// menu's face), the content tool and the in-memory platform of the tests.
// Any call may throw ProgramExit (the run is over).
#pragma once

#include <string>

#include "platform/game_clock.h"
#include "platform/game_files.h"
#include "platform/game_input.h"
#include "platform/program_chain.h"
#include "platform/screen_out.h"
#include "platform/sound_out.h"

namespace mq {

// The account a program runs as: its login and the full name the system
// keeps for it (the first part of its comment field); "" when unknown.
struct Account {
    std::string login, fullName;
};

class GamePlatform : public ScreenOut,
                     public SoundOut,
                     public GameInput,
                     public GameClock,
                     public GameFiles,
                     public ProgramChain {
public:
    ~GamePlatform() override = default;

    // One line of the play log (a JSON object); ignored when there is no log.
    virtual void playLog(const std::string& line) = 0;

    // Who plays: the account this program runs as, and whether the game
    // folder is a class's, shared by the accounts of its pupils (its group
    // may write it), so that each account is one pupil. Back ends without
    // accounts have none and no class folder.
    virtual Account account() { return {}; }
    virtual bool classFolder() { return false; }

    // A fatal error has been shown on the screen and on standard error; the
    // desktop keeps it visible until a key or the window closes.
    virtual void fatalShown() = 0;

    // The end of the run, whatever ended it: the back end completes its output
    // files and closes its window. Returns the program's exit status: `status`,
    // or 1 when an output file could not be written.
    virtual int finish(int status) { return status; }
};

}  // namespace mq
