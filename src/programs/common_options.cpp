#include "programs/common_options.h"

#include <charconv>
#include <csignal>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "game/game.h"
#include "text/utf8.h"
#include "programs/make_platform.h"

namespace mq {

namespace {

constexpr const char* Version = "1.0.0";

std::optional<double> parseNumber(const std::string& s) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// HH:MM:SS or HH:MM:SS.hh
std::optional<ClockReading> parseTime(const std::string& s) {
    int h = 0, m = 0, sec = 0, hh = 0;
    char tail = 0;
    int n = std::sscanf(s.c_str(), "%2d:%2d:%2d.%2d%c", &h, &m, &sec, &hh, &tail);
    bool shape = s.size() == 8 ? n == 3 : (s.size() == 11 && n == 4);
    if (!shape || h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59 || hh < 0 || hh > 99) return std::nullopt;
    for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 9u, 10u})
        if (i < s.size() && (s[i] < '0' || s[i] > '9')) return std::nullopt;
    return ClockReading{h, m, sec, hh};
}

}  // namespace

std::string usageText(std::string_view programName) {
    std::ostringstream s;
    s << "Usage: " << programName << " [options]\n"
      << "Started in a game directory without options, runs there in a window.\n\n"
      << "  --help               show this text\n"
      << "  --version            show the version\n"
      << "  --dir DIR            run in the game directory DIR (default: the current one)\n"
      << "  --fullscreen         start in fullscreen (Alt+Enter or F11 toggles)\n"
      << "  --scale N            window size: N times 320 x 240\n"
      << "  --pace MS            length of one pace unit in milliseconds (default 5)\n"
      << "  --log FILE           write the play log (JSON lines) to FILE\n"
      << "  --player NAME        the player's name in the play log\n"
      << "  --headless           run without window or sound device on a virtual clock\n"
      << "Headless options:\n"
      << "  --keys FILE          scripted keys, stick and buttons: lines SECONDS WORD...\n"
      << "  --until SECONDS      stop at this virtual time (default: 60 s after the last key line)\n"
      << "  --time HH:MM:SS.hh   time of day at the start (default 12:00:00.00)\n"
      << "  --time-read NS       virtual cost of one clock reading in nanoseconds (default\n"
      << "                       2500000); smaller plays a faster machine\n"
      << "  --screen-dump FILE   at exit, write the screen as 200 lines of 320 digits 0-3\n"
      << "  --screenshot FILE    at exit, write the screen as a PNG\n"
      << "  --sound-log FILE     write every sound step to FILE\n"
      << "  --sound-wav FILE     record the speaker to a WAV file\n"
      << (programName == "utility"
              ? "Keys: Up/Down choose a line, Enter opens or edits it, Left/Right change a setting,\n"
                "Esc goes back (and quits on the first page); in a text line: Backspace, Enter keeps,\n"
                "Esc cancels; y/n answer a question.\n"
              : "Keys: arrows steer, Space pauses, Esc ends the game; in a question Space switches\n"
                "the answer and Enter gives it.\n")
      << "F11 or Alt+Enter: fullscreen, F12: screenshot (mazequiz-NNN.png in the current directory).\n";
    return s.str();
}

ProgramOptions parseOptions(int argc, const char* const* argv, std::string_view programName, std::ostream& out,
                            std::ostream& err) {
    ProgramOptions o;
    o.programName = std::string(programName);
    bool headlessOnly = false;
    std::string headlessOption;
    auto bad = [&](const std::string& message) {
        err << programName << ": " << message << "\n"
            << "Try '" << programName << " --help'.\n";
        o.exitStatus = 2;
        return o;
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasInlineValue = false;
        if (arg.starts_with("--")) {
            std::size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                hasInlineValue = true;
            }
        }
        auto takeValue = [&]() -> bool {
            if (hasInlineValue) return true;
            if (i + 1 >= argc) return false;
            value = argv[++i];
            return true;
        };
        auto flag = [&]() { return !hasInlineValue; };

        if (arg == "--help" && flag()) {
            out << usageText(programName);
            o.exitStatus = 0;
            return o;
        } else if (arg == "--version" && flag()) {
            out << programName << " " << Version << "\n";
            o.exitStatus = 0;
            return o;
        } else if (arg == "--fullscreen" && flag()) {
            o.fullscreen = true;
        } else if (arg == "--headless" && flag()) {
            o.headless = true;
        } else if (arg == "--scale") {
            if (!takeValue()) return bad("--scale needs a number");
            auto v = parseNumber(value);
            if (!v || *v != std::floor(*v) || *v < 1 || *v > 16) return bad("--scale takes a whole number 1 to 16");
            o.scale = static_cast<int>(*v);
        } else if (arg == "--pace") {
            if (!takeValue()) return bad("--pace needs milliseconds");
            auto v = parseNumber(value);
            if (!v || *v <= 0 || *v > 1000) return bad("--pace takes milliseconds above 0, up to 1000");
            o.paceNanos = std::llround(*v * 1e6);
            if (o.paceNanos < 1) o.paceNanos = 1;
        } else if (arg == "--log") {
            if (!takeValue() || value.empty()) return bad("--log needs a file name");
            o.logFile = value;
        } else if (arg == "--player") {
            if (!takeValue()) return bad("--player needs a name");
            o.playerName = value;
        } else if (arg == "--dir") {
            if (!takeValue() || value.empty()) return bad("--dir needs a directory");
            o.dir = value;
        } else if (arg == "--keys" || arg == "--screen-dump" || arg == "--screenshot" || arg == "--sound-log" ||
                   arg == "--sound-wav") {
            if (!takeValue() || value.empty()) return bad(arg + " needs a file name");
            if (arg == "--keys") o.keysFile = value;
            else if (arg == "--screen-dump") o.screenDump = value;
            else if (arg == "--screenshot") o.screenshot = value;
            else if (arg == "--sound-log") o.soundLog = value;
            else o.soundWav = value;
            headlessOnly = true;
            headlessOption = arg;
        } else if (arg == "--until") {
            if (!takeValue()) return bad("--until needs seconds");
            auto v = parseNumber(value);
            if (!v || *v < 0 || *v > 1e9) return bad("--until takes seconds, 0 or more");
            o.untilSeconds = *v;
            headlessOnly = true;
            headlessOption = arg;
        } else if (arg == "--time") {
            if (!takeValue()) return bad("--time needs HH:MM:SS.hh");
            auto t = parseTime(value);
            if (!t) return bad("--time takes HH:MM:SS or HH:MM:SS.hh, for example 09:05:30.00");
            o.startTime = *t;
            headlessOnly = true;
            headlessOption = arg;
        } else if (arg == "--time-read") {
            if (!takeValue()) return bad("--time-read needs nanoseconds");
            auto v = parseNumber(value);
            if (!v || *v != std::floor(*v) || *v < 1 || *v > 1e9)
                return bad("--time-read takes whole nanoseconds, 1 to 1000000000");
            o.timeReadNanos = static_cast<std::int64_t>(*v);
            headlessOnly = true;
            headlessOption = arg;
        } else {
            return bad("unknown option '" + std::string(argv[i]) + "'");
        }
    }
    if (headlessOnly && !o.headless) return bad(headlessOption + " needs --headless");
    return o;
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
    int status = finishPlatform(*platform, run(*game));
    game.reset();
    return status;
}

}  // namespace mq
