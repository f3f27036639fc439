/*
 * Takes a program from its command line to its exit status. programMain parses the options, lets
 * makePlatform choose between the SDL window and the headless runner, builds the Game on that
 * platform, runs it and passes the result through finishPlatform. A null platform ends the program
 * at once with the status makePlatform stored. The game refers to the platform, so the platform is
 * made first and outlives it.
 */
#include "programs/common_options.h"

#include <sys/stat.h>

#include <charconv>
#include <csignal>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "game/game.h"
#include "report/utf8.h"
#include "platform/headless.h"
#include "platform/keyfile.h"
#ifdef MQ_HAVE_SDL
#include "platform/sdl_platform.h"
#endif

namespace mq {

namespace {

// stat follows symbolic links, so a link to a directory counts; a path that does not exist gives
// false.
bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::unique_ptr<Platform> makePlatform(const ProgramOptions& options) { return makePlatform(options, std::cerr); }

std::unique_ptr<Platform> makePlatform(const ProgramOptions& o, std::ostream& err, int* status) {
    const std::string& name = o.programName;
    // Preset so that the early returns below need not set it; only the cases without a display
    // lower it to 1. It stays 2 on success too, so callers must test the pointer, not the status.
    if (status) *status = 2;
    if (!isDirectory(o.dir)) {
        err << name << ": " << o.dir << " is not a directory\n";
        return nullptr;
    }
    if (!o.headless) {
#ifdef MQ_HAVE_SDL
        SdlSettings s;
        // An absolute path: the hand-over to the next program changes into
        // the game directory before it starts the program found there.
        std::error_code ec;
        // lexically_normal works on the text alone: "/a/b/../game" becomes "/a/game" without
        // looking at links. If no absolute path can be formed, ec is set and the path is used as
        // given.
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
        err << name << ": no display (built without the desktop); --headless runs without one\n";
        if (status) *status = 1;
        return nullptr;
#endif
    }
    auto p = std::make_unique<HeadlessPlatform>(o.dir, o.paceNanos, o.startTime, std::cout);
    if (!o.keysFile.empty()) {
        // Only a regular file: a directory would read as an empty key file,
        // and a FIFO or device would never end.
        struct stat st {};
        std::ifstream in;
        if (::stat(o.keysFile.c_str(), &st) == 0 && S_ISREG(st.st_mode)) in.open(o.keysFile, std::ios::binary);
        // One test covers both refusals: a stream never opened because the file is not regular,
        // and an open that failed.
        if (!in.is_open()) {
            err << name << ": cannot read the key file " << o.keysFile << "\n";
            return nullptr;
        }
        std::vector<KeyEvent> events;
        KeyFileError e;
        bool parsed = false;
        try {
            parsed = readKeyFile(in, events, e);
        } catch (const std::bad_alloc&) {
            err << name << ": " << o.keysFile << ": too many events to hold in memory\n";
            return nullptr;
        }
        if (!parsed) {
            err << name << ": " << o.keysFile << ":" << e.line << ": " << e.message << "\n";
            return nullptr;
        }
        p->setEvents(std::move(events));
    }
    if (o.timeReadNanos) p->setClockReadCost(*o.timeReadNanos);
    // Seconds become whole nanoseconds: 1.5 gives 1500000000.
    if (o.untilSeconds) p->stopAt(std::llround(*o.untilSeconds * 1e9));
    std::string error;
    if (!o.logFile.empty() && !p->openPlayLog(o.logFile, error)) {
        err << name << ": cannot write the play log " << o.logFile << ": " << error << "\n";
        return nullptr;
    }
    if (!o.soundLog.empty() && !p->openSoundLog(o.soundLog, error)) {
        err << name << ": cannot write the sound log " << o.soundLog << ": " << error << "\n";
        return nullptr;
    }
    if (!o.soundWav.empty() && !p->openSoundWav(o.soundWav, error)) {
        err << name << ": cannot write the WAV file " << o.soundWav << ": " << error << "\n";
        return nullptr;
    }
    p->setExitFiles(o.screenDump, o.screenshot);
    return p;
}

// Finds the concrete platform by dynamic_cast, since each kind ends differently. A failed write
// turns only status 0 into 1; a run that already failed keeps its own status.
int finishPlatform(Platform& platform, int status) {
    if (auto* h = dynamic_cast<HeadlessPlatform*>(&platform)) {
        if (!h->finish() && status == 0) status = 1;
    }
#ifdef MQ_HAVE_SDL
    if (auto* s = dynamic_cast<SdlPlatform*>(&platform)) {
        if (!s->closeLog(std::cerr) && status == 0) status = 1;
        s->close();
    }
#endif
    return status;
}

int programMain(int argc, const char* const* argv, std::string_view programName, int (*run)(Game& g)) {
    // A file size limit makes a write fail with EFBIG, reported as "Disk full",
    // instead of killing the program halfway through a save.
    std::signal(SIGXFSZ, SIG_IGN);
    ProgramOptions options = parseOptions(argc, argv, programName, std::cout, std::cerr);
    if (options.exitStatus) return *options.exitStatus;
    int failure = 2;
    std::unique_ptr<Platform> platform = makePlatform(options, std::cerr, &failure);
    if (!platform) return failure;
    auto game = std::make_unique<Game>(*platform);
    game->playerName = cp437FromUtf8(options.playerName);
    // Tests whether a seed was given, not its value, so a seed of 0 is used as well.
    if (options.seed) game->randomState = *options.seed;
    int status = finishPlatform(*platform, run(*game));
    game.reset();
    return status;
}

}  // namespace mq
