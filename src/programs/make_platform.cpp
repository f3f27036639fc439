/*
 * Chooses the back end for a program and copies the parsed options into that back end's settings.
 * makePlatform checks the game directory first, then leaves creation to SdlPlatform::create or
 * HeadlessPlatform::create. finishPlatform hands the run's status to the platform, whose answer
 * becomes the final one.
 */
#include "programs/make_platform.h"

#include <sys/stat.h>

#include <filesystem>
#include <iostream>

#include "platform/headless/headless.h"
#ifdef MQ_HAVE_SDL
#include "platform/desktop/sdl_platform.h"
#endif

namespace mq {

namespace {
bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

std::unique_ptr<MenuPlatform> makePlatform(const ProgramOptions& options) { return makePlatform(options, std::cerr); }

std::unique_ptr<MenuPlatform> makePlatform(const ProgramOptions& o, std::ostream& err, int* status) {
    const std::string& name = o.programName;
    // The default for failures below, 1 being kept for a missing display. Success leaves 2 here as
    // well, so only the returned pointer tells the two apart.
    if (status) *status = 2;
    if (!isDirectory(o.dir)) {
        // Messages carry commandName, which --command-name can change, while the platform's
        // settings get the fixed programName.
        err << o.commandName << ": " << o.dir << " is not a directory\n";
        return nullptr;
    }
    if (!o.headless) {
#ifdef MQ_HAVE_SDL
        SdlSettings s;
        // An absolute path: the hand-over to the next program changes into
        // the game directory before it starts the program found there.
        std::error_code ec;
        s.directory = std::filesystem::absolute(o.dir, ec).lexically_normal().string();
        if (ec) s.directory = o.dir;
        s.paceNanos = o.paceNanos;
        s.fullscreen = o.fullscreen;
        s.scale = o.scale;
        s.logFile = o.logFile;
        s.programName = name;
        bool noDisplay = false;
        auto p = SdlPlatform::create(s, err, &noDisplay);
        if (!p && noDisplay && status) *status = 1;
        return p;
#else
        err << o.commandName << ": no display (built without the desktop); --headless runs without one\n";
        if (status) *status = 1;
        return nullptr;
#endif
    }
    HeadlessSettings h;
    h.directory = o.dir;
    h.paceNanos = o.paceNanos;
    h.startTime = o.startTime;
    h.keysFile = o.keysFile;
    h.clockReadNanos = o.timeReadNanos;
    h.untilSeconds = o.untilSeconds;
    h.logFile = o.logFile;
    h.soundLog = o.soundLog;
    h.soundWav = o.soundWav;
    h.screenDump = o.screenDump;
    h.screenshot = o.screenshot;
    h.programName = name;
    // A null result from create leaves *status at the 2 set above.
    return HeadlessPlatform::create(h, err, std::cout);
}

int finishPlatform(MenuPlatform& platform, int status) { return platform.finish(status); }

}  // namespace mq
