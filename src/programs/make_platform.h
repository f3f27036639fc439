// The back end a program's options ask for, and its end.
#pragma once

#include <iosfwd>
#include <memory>

#include "platform/menu_platform.h"
#include "programs/program_options.h"

namespace mq {

// The platform the options ask for: the headless runner or the SDL desktop.
// nullptr when it cannot be made (bad key file, unwritable log, no display):
// the reason has been written to `err`, and *status is the program's exit
// status: 1 without a display (or window), 2 otherwise.
std::unique_ptr<MenuPlatform> makePlatform(const ProgramOptions& options, std::ostream& err, int* status = nullptr);
std::unique_ptr<MenuPlatform> makePlatform(const ProgramOptions& options);  // err = std::cerr

// At the end of the run, whatever ended it: completes the sound log and WAV,
// writes the screen dump and screenshot of a headless run, closes the window.
// Returns the program's exit status: `status`, or 1 when an exit file could
// not be written.
int finishPlatform(MenuPlatform& platform, int status);

}  // namespace mq
