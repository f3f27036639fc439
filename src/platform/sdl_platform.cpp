/*
 * Runs the game in an SDL window, drawing its four-colour screen in software and supplying keys,
 * joystick, time, sound, files and the start of the next program. The game's waiting and input
 * calls pass through service(), which hands pending events to handle(), throws ProgramExit once
 * the window is to close, and lets present() redraw. handle() only records what happened, in the
 * key queue and flags that later calls read. start() must succeed before use, and close() ends the
 * object's working life, either from the destructor or before another program takes over the
 * process.
 */
#include "platform/sdl_platform.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <ostream>
#include <chrono>
#include <thread>

#include "devices/screen.h"
#include "game/control.h"
#include "platform/folder.h"
#include "platform/headless.h"
#include "platform/png_writer.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_keys.h"

namespace mq {

namespace {
// Unlike nowNanos(), this does not count from the start of the program: the "key" and "read" lines
// of the timing log carry the raw system clock, so their difference is the time from key press to
// reading.
std::int64_t monotonicNanos() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

constexpr std::int64_t PresentInterval = 8'000'000;  // at most one redraw per 8 ms
constexpr std::int64_t SleepMargin = 1'000'000;  // event-waking sleeps end this far before a deadline
constexpr std::int64_t SpinMargin = 100'000;     // a short sleep to here, then yield until the deadline
constexpr int DefaultScale = 3;

// Stands in while no screen is attached, so drawing and screenshots need no separate path for
// null.
const ScreenState& blankScreen() {
    static const ScreenState blank{};
    return blank;
}
}  // namespace

// Whatever start() had opened before it failed is released here, since dropping the pointer runs
// the destructor and so close().
std::unique_ptr<SdlPlatform> SdlPlatform::create(const SdlSettings& settings, std::ostream& err) {
    std::unique_ptr<SdlPlatform> p(new SdlPlatform(settings));
    if (!p->start(err)) return nullptr;
    return p;
}

SdlPlatform::SdlPlatform(const SdlSettings& settings) : settings_(settings), dir_(settings.directory) {}

SdlPlatform::~SdlPlatform() { close(); }

bool SdlPlatform::start(std::ostream& err) {
    const std::string& name = settings_.programName;
    if (!settings_.logFile.empty()) {
        // Opened before SDL starts, so a log that cannot be written ends the start before a window
        // appears.
        if (!log_.open(settings_.logFile, OutputFile::Mode::Append)) {
            err << name << ": cannot write the play log " << settings_.logFile << ": " << log_.error() << "\n";
            return false;
        }
    }
    // An empty variable counts as unset. If the file cannot be opened, timing_ stays null and the
    // game runs without a timing log.
    if (const char* timing = std::getenv("MAZEQUIZ_TIMING_LOG"); timing && *timing)
        timing_ = std::fopen(timing, "w");
    // Lets joystick changes arrive while the window has no focus; set before the joystick
    // subsystem starts.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The picture is drawn by the processor: hand it to the window system as it
    // is, not through a 3-D renderer (which may be a costly software one).
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        err << name << ": cannot open the display: " << SDL_GetError() << "\n";
        return false;
    }
    // Must be set before the first nowNanos() call, which present() makes below. Counting from
    // here keeps the numbers small enough for the double arithmetic; a 10 MHz counter gives 0.01
    // ticks per nanosecond.
    counterStart_ = SDL_GetPerformanceCounter();
    counterPerNano_ = static_cast<double>(SDL_GetPerformanceFrequency()) / 1e9;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0)
        err << name << ": no joystick support: " << SDL_GetError() << "\n";

    // About three times 320 x 240, smaller where the display is smaller.
    int scale = settings_.scale > 0 ? settings_.scale : DefaultScale;
    SDL_Rect usable{0, 0, 0, 0};
    // Only the default scale is shrunk; a requested one is taken as it is. With 1366 x 728 usable,
    // scale 3 needs 720 rows but only 688 are allowed, so scale 2 gives 640 x 480.
    if (settings_.scale <= 0 && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        while (scale > 1 && (320 * scale > usable.w || 240 * scale > usable.h - 40)) --scale;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320 * scale,
                               240 * scale, flags);
    if (!window_) {
        err << name << ": cannot open a window: " << SDL_GetError() << "\n";
        return false;
    }
    fullscreen_ = settings_.fullscreen;
    SDL_SetWindowMinimumSize(window_, 320, 240);
    // Tried here so that a failure is reported at the start; present() returns silently when it
    // gets no surface.
    if (!SDL_GetWindowSurface(window_)) {
        err << name << ": cannot draw in the window: " << SDL_GetError() << "\n";
        return false;
    }
    // Letters, digits and space reach the game only as text input events, so these must be
    // switched on.
    SDL_StartTextInput();
    openJoystick();
    // The speaker waits through waitUntil(), so the window stays alive during a sound and
    // ProgramExit can come out of a sound call. The lambda holds this object, which is why close()
    // destroys the speaker.
    speaker_ = std::make_unique<SdlSpeaker>([this](std::int64_t ns) { waitUntil(nowNanos() + ns); });
    speaker_->open();
    present(true);
    return true;
}

void SdlPlatform::close() {
    // A second call does nothing: chainWith() closes early and the destructor calls again. The
    // speaker, joystick and window go before SDL_Quit(), which shuts down the library they rest
    // on.
    if (closed_) return;
    closed_ = true;
    if (speaker_) {
        speaker_->close();
        speaker_.reset();
    }
    if (joystick_) SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
    log_.close();
    if (timing_) std::fclose(timing_);
    timing_ = nullptr;
}

std::int64_t SdlPlatform::nowNanos() const {
    return static_cast<std::int64_t>(static_cast<double>(SDL_GetPerformanceCounter() - counterStart_) /
                                     counterPerNano_);
}

double SdlPlatform::elapsedSeconds() { return static_cast<double>(nowNanos()) / 1e9; }

void SdlPlatform::attachScreen(const ScreenState* screen) {
    // Only the pointer is kept, so the screen must outlive its use here. The dirty flag forces a
    // redraw even if the new screen happens to have the generation last shown.
    screen_ = screen;
    windowDirty_ = true;
}

void SdlPlatform::openJoystick() {
    // One joystick is used at a time, the first that opens. The check also makes repeated
    // device-added events harmless, and covers a start without joystick support.
    if (joystick_ || !SDL_WasInit(SDL_INIT_JOYSTICK)) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        joystick_ = SDL_JoystickOpen(i);
        if (joystick_) return;
    }
}

void SdlPlatform::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: quit_ = true; return;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        windowDirty_ = true;  // exposed, resized, restored: draw again
        return;
    case SDL_JOYDEVICEADDED: openJoystick(); return;
    case SDL_JOYDEVICEREMOVED:
        // A removal event carries the instance ID, not the device index. Unplugging another
        // joystick changes nothing; losing the one in use moves on to any that remains.
        if (joystick_ && SDL_JoystickInstanceID(joystick_) == e.jdevice.which) {
            SDL_JoystickClose(joystick_);
            joystick_ = nullptr;
            openJoystick();
        }
        return;
    case SDL_KEYDOWN: {
        // Window commands return before the press is counted, so they neither reach the game nor
        // dismiss the message in fatalShown(). Repeats are ignored, so holding F11 switches once.
        WindowCommand c = windowCommandFor(e.key.keysym.sym, e.key.keysym.mod);
        if (c == WindowCommand::ToggleFullscreen) {
            if (!e.key.repeat) toggleFullscreen();
            return;
        }
        if (c == WindowCommand::Screenshot) {
            if (!e.key.repeat) saveScreenshot();
            return;
        }
        ++keyPresses_;
        if (timing_) std::fprintf(timing_, "key %lld\n", static_cast<long long>(monotonicNanos()));
        break;
    }
    case SDL_TEXTINPUT:
        // Alt+Enter may also come as a text input on some systems; it is the window's.
        if ((SDL_GetModState() & KMOD_ALT) && (e.text.text[0] == '\r' || e.text.text[0] == '\n')) return;
        break;
    default: return;
    }
    for (auto& k : keysForEvent(e))
        if (keys_.size() < TypeAheadSize) keys_.push_back(std::move(k));  // a full buffer drops the key
}

void SdlPlatform::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    windowDirty_ = true;
}

void SdlPlatform::saveScreenshot() {
    const ScreenState& s = screen_ ? *screen_ : blankScreen();
    // Takes the first free number in the current directory, passing over pictures that already
    // exist.
    for (int n = 0; n < 1000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "mazequiz-%03d.png", n);
        if (::access(name, F_OK) == 0) continue;
        std::string error;
        if (!writeScreenPng(name, s, error))
            std::cerr << settings_.programName << ": cannot write " << name << ": " << error << "\n";
        return;
    }
    std::cerr << settings_.programName << ": no free screenshot name (mazequiz-000.png to -999.png)\n";
}

void SdlPlatform::present(bool force) {
    if (!window_) return;
    std::int64_t now = nowNanos();
    // Until a real screen has been shown, shownGeneration_ may come from the blank one, so it is
    // not compared.
    bool changed = screen_ && (!shownAny_ || screen_->generation != shownGeneration_);
    if (!force && !windowDirty_ && !changed) return;
    // A redraw that comes too early is put off, not lost: the dirty flag and generation stay as
    // they are for a later call.
    if (!force && now - lastPresent_ < PresentInterval) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);  // a new one after a resize
    // Rows are written below as 32-bit values, so other pixel sizes cannot be drawn.
    if (!surface || surface->format->BytesPerPixel != 4) return;

    const ScreenState& s = screen_ ? *screen_ : blankScreen();
    std::uint32_t colours[4];
    for (int c = 0; c < 4; ++c) {
        std::uint32_t rgb = displayColor(s, c);
        colours[c] = SDL_MapRGB(surface->format, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
    }

    // The picture at 4:3 (each pixel 1.2 times as tall as wide), centred, with a
    // border in the background colour.
    const int w = surface->w, h = surface->h;
    // The largest 4:3 area that fits: a 1920 x 1080 surface gives 1440 x 1080, with 240 border
    // columns on either side.
    const int dw = std::min(w, h * 4 / 3), dh = dw * 3 / 4;
    const int left = (w - dw) / 2, top = (h - dh) / 2;
    // The column table depends only on the width, so it is rebuilt only when that changes. Each
    // entry is the screen column under the middle of a window pixel.
    if (static_cast<int>(columnSource_.size()) != dw) {
        columnSource_.resize(dw);
        for (int x = 0; x < dw; ++x) columnSource_[x] = std::min(ScreenWidth - 1, (2 * x + 1) * ScreenWidth / (2 * dw));
    }
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    auto* base = static_cast<std::uint8_t*>(surface->pixels);
    auto rowAt = [&](int y) { return reinterpret_cast<std::uint32_t*>(base + static_cast<std::size_t>(y) * surface->pitch); };
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = rowAt(y);
        if (y < top || y >= top + dh) {
            std::fill(row, row + w, colours[0]);
            continue;
        }
        // Also sampled at the pixel's middle. With dh = 720, window rows 0 to 3 show screen row 0
        // and rows 4 to 6 show row 1, which averages 3.6 rows each.
        int sy = std::min(ScreenHeight - 1, (2 * (y - top) + 1) * ScreenHeight / (2 * dh));
        if (y > top && sy == std::min(ScreenHeight - 1, (2 * (y - 1 - top) + 1) * ScreenHeight / (2 * dh))) {
            std::copy(rowAt(y - 1), rowAt(y - 1) + w, row);  // same screen row as the one above
            continue;
        }
        std::fill(row, row + left, colours[0]);
        const std::uint8_t* src = &s.pixels[sy * ScreenWidth];
        for (int x = 0; x < dw; ++x) row[left + x] = colours[src[columnSource_[x]] & 3];
        std::fill(row + left + dw, row + w, colours[0]);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window_);
    lastPresent_ = nowNanos();
    shownGeneration_ = s.generation;
    shownAny_ = screen_ != nullptr;
    windowDirty_ = false;
}

void SdlPlatform::service() {
    // After close() there is no window or speaker left, so further use ends the program instead.
    if (closed_) throw ProgramExit{0};
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    if (quit_) throw ProgramExit{0};
    present(false);
}

void SdlPlatform::waitUntil(std::int64_t deadline) {
    service();
    for (;;) {
        std::int64_t left = deadline - nowNanos();
        if (left <= 0) return;
        if (left > SleepMargin + 1'000'000) {
            // Sleep in whole milliseconds, woken at once by any event; never past a due redraw.
            std::int64_t sleep = left - SleepMargin;
            // A change held back by the redraw interval must not wait for the whole sleep. The
            // floor of 1 ms keeps the timeout from rounding to zero.
            bool redrawPending = windowDirty_ || (screen_ && screen_->generation != shownGeneration_);
            if (redrawPending)
                sleep = std::min(sleep, std::max<std::int64_t>(1'000'000, PresentInterval - (nowNanos() - lastPresent_)));
            SDL_Event e;
            // The wait takes the event off the queue, so it has to be handled here; service()
            // would not see it again.
            if (SDL_WaitEventTimeout(&e, static_cast<int>(sleep / 1'000'000))) handle(e);
            service();
        } else if (left > SpinMargin) {
            // Within a millisecond or so: a precise short sleep, then look at the events again.
            std::this_thread::sleep_for(std::chrono::nanoseconds(left - SpinMargin));
            SDL_Event e;
            while (SDL_PollEvent(&e)) handle(e);
            // Checked directly because service() could also redraw, which might overrun a deadline
            // this close.
            if (quit_) throw ProgramExit{0};
        } else {
            std::this_thread::yield();  // the last tenth of a millisecond
        }
    }
}

void SdlPlatform::idlePoll() {
    // The first two polls after a wait or a delivered key return at once. From the third on, each
    // pauses up to 1 ms, so a game loop that only polls does not occupy the processor.
    if (++pollsSinceWait_ <= 2) return;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 1)) handle(e);
    service();
}

void SdlPlatform::wait(std::int64_t nanoseconds) {
    pollsSinceWait_ = 0;
    // A zero wait still handles events and may redraw.
    if (nanoseconds <= 0) {
        service();
        return;
    }
    if (!timing_) {
        waitUntil(nowNanos() + nanoseconds);
        return;
    }
    std::int64_t start = nowNanos();
    // The log line pairs the requested time with the time really taken, both in nanoseconds.
    waitUntil(start + nanoseconds);
    std::fprintf(timing_, "wait %lld %lld\n", static_cast<long long>(nanoseconds),
                 static_cast<long long>(nowNanos() - start));
}

std::string SdlPlatform::readKey() {
    service();
    // "" means no key. A key that arrives during idlePoll() is returned by the next call.
    if (keys_.empty()) {
        idlePoll();
        return "";
    }
    pollsSinceWait_ = 0;
    std::string k = std::move(keys_.front());
    keys_.pop_front();
    if (timing_) std::fprintf(timing_, "read %lld\n", static_cast<long long>(monotonicNanos()));
    return k;
}

void SdlPlatform::sampleStick(int& x, int& y) {
    service();
    idlePoll();
    // Without a usable joystick the last sampled position is returned again.
    if (joystick_ && SDL_JoystickNumAxes(joystick_) >= 2) {
        stickX_ = stickValue(SDL_JoystickGetAxis(joystick_, 0));
        stickY_ = stickValue(SDL_JoystickGetAxis(joystick_, 1));
    }
    x = stickX_;
    y = stickY_;
}

bool SdlPlatform::buttonDown(int button) {
    service();
    idlePoll();
    // The game counts buttons from 1, SDL from 0.
    if (!joystick_ || button < 1 || button > 2 || SDL_JoystickNumButtons(joystick_) < button) return false;
    return SDL_JoystickGetButton(joystick_, button - 1) != 0;
}

ClockReading SdlPlatform::timeOfDay() {
    service();
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    time_t secs = ts.tv_sec;
    localtime_r(&secs, &local);
    // A leap second can give 60, which is held at 59. The last field is hundredths: 987,654,321 ns
    // gives 98.
    return ClockReading{local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
                        static_cast<int>(ts.tv_nsec / 10'000'000)};
}

void SdlPlatform::soundStep(int frequency, int units, bool background) {
    // Throws after close(), so speaker_ is not reached once it is gone; soundStop() tests the
    // pointer itself instead.
    service();
    speaker_->step(frequency, units, background);
}

void SdlPlatform::soundStop() {
    if (speaker_) speaker_->stop();
}

FileStatus SdlPlatform::readFile(const std::string& name, std::vector<std::uint8_t>& out) {
    return dir_.read(name, out);
}

FileStatus SdlPlatform::writeFile(const std::string& name, const std::vector<std::uint8_t>& data) {
    return dir_.write(name, data);
}

bool SdlPlatform::programExists(const std::string& name) { return findProgram(dir_, name).has_value(); }

void SdlPlatform::chain(const std::string& name) { chainWith(name, {}); }

DateTime SdlPlatform::dateTime() {
    std::time_t secs = std::time(nullptr);
    std::tm local{};
    localtime_r(&secs, &local);
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour, local.tm_min, std::min(local.tm_sec, 59)};
}

std::vector<FolderFile> SdlPlatform::readFolder(const std::string& folder) {
    return readFolderFiles(dir_.path(), folder);
}

bool SdlPlatform::makeFolder(const std::string& folder) { return makeFolderIn(dir_.path(), folder); }

void SdlPlatform::chainWith(const std::string& name, const std::vector<std::string>& arguments) {
    // Looked up before anything is closed, so a missing program is reported with the window still
    // open.
    auto path = findProgram(dir_, name);
    if (!path) {
        std::cerr << settings_.programName << ": " << name << " not found\n";
        throw ProgramExit{1};
    }
    // The next program starts in the game directory, in the same kind of window.
    std::vector<std::string> args{*path};
    if (fullscreen_) args.push_back("--fullscreen");
    if (settings_.scale > 0) args.insert(args.end(), {"--scale", std::to_string(settings_.scale)});
    // Passed on only when it differs from 5 ms, and in milliseconds: 2,500,000 ns becomes "2.5".
    if (settings_.paceNanos != 5'000'000) {
        char pace[32];
        std::snprintf(pace, sizeof pace, "%.6g", settings_.paceNanos / 1e6);
        args.insert(args.end(), {"--pace", pace});
    }
    args.insert(args.end(), arguments.begin(), arguments.end());
    // A successful execv() runs no destructors and drops unwritten stdio buffers, so closing and
    // flushing must come first.
    close();
    std::fflush(nullptr);
    if (::chdir(dir_.path().c_str()) != 0) {
        std::cerr << settings_.programName << ": cannot enter " << dir_.path() << ": " << std::strerror(errno) << "\n";
        throw ProgramExit{1};
    }
    std::vector<char*> argv;
    // The pointers lead into args, which must not change from here on. execv() returns only on
    // failure.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    std::cerr << settings_.programName << ": cannot start " << *path << ": " << std::strerror(errno) << "\n";
    throw ProgramExit{1};
}

void SdlPlatform::playLog(const std::string& line) {
    if (!log_.isOpen()) return;
    log_.write(line + "\n");
    // Flushed line by line, so the lines so far are handed over even if the program ends abruptly.
    log_.flush();
}

bool SdlPlatform::closeLog(std::ostream& err) {
    // Having no open log counts as success; an error on closing is reported.
    if (!log_.isOpen() || log_.close()) return true;
    err << settings_.programName << ": cannot write the play log " << log_.path() << ": " << log_.error() << "\n";
    return false;
}

void SdlPlatform::fatalShown() {
    // The message stays on screen until a key is pressed or the window closes.
    if (closed_) return;
    if (speaker_) speaker_->stop();
    // Any counted press after this point ends the wait, even one that gives the game no key. The
    // 50 ms timeout lets a postponed redraw happen without an event.
    std::uint64_t seen = keyPresses_;
    try {
        present(true);
        while (!quit_ && keyPresses_ == seen) {
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, 50)) handle(e);
            present(false);
        }
    } catch (const ProgramExit&) {
    }
}

}  // namespace mq
