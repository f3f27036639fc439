#include "platform/desktop/sdl_platform.h"

#include <SDL.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <ostream>

#include "devices/screen.h"
#include "game/control.h"
#include "platform/common/png_writer.h"
#include "platform/common/program_start.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/desktop/sdl_events.h"
#include "platform/desktop/sdl_keys.h"
#include "platform/desktop/sdl_present.h"
#include "platform/desktop/x11_errors.h"

namespace mq {

namespace {

// The name both programs' windows show and are known by.
constexpr const char* WindowName = "mazequiz";

std::int64_t monotonicNanos() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

constexpr std::int64_t PumpInterval = 250'000;  // events are looked for at most this often outside waits
// Events are fetched from SDL when the connection has some, when a signal
// came (SDL turns a signal that ends the program into an event only when
// fetching), and at least this often, in case one was missed.
constexpr std::int64_t FullPumpInterval = 10'000'000'000;
// Joysticks plugged in or out are looked for this often while a change of the
// input devices was seen in the last DeviceSettle (a new device may become
// usable a little after its file appears), or always where the devices cannot
// be watched.
constexpr std::int64_t JoystickInterval = 1'000'000'000;
constexpr std::int64_t DeviceSettle = 3'000'000'000;
constexpr std::int64_t PresentAllowance = 600'000;  // a redraw may take this long
constexpr std::int64_t WaitStartGap = 4'000'000;    // at a wait's start a redraw may follow the last one this soon
constexpr std::int64_t IdleRest = 10'000'000;       // the longest rest of a loop that only polls for input
constexpr std::int64_t StickLook = 50'000'000;      // a loop waiting for the stick reads it this often
// A loop waiting for a key still looks round this often (the menu may have
// something to do meanwhile).
constexpr std::int64_t KeyWaitLimit = 500'000'000;
constexpr int FallbackRefreshHz = 60;            // when the display does not tell its rate
constexpr std::int64_t SleepMargin = 20'000;     // a wait of less than this beyond the usual lateness is not slept
constexpr std::int64_t MaxLag = 4'000'000;       // the most a wait is shortened to keep the schedule (below a unit)
constexpr std::int64_t MaxWakeLate = 1'000'000;  // the most a sleep is ended early to make up for slow waking
constexpr std::int64_t WakeStep = 2'000;         // how fast that estimate follows the machine
constexpr int DefaultScale = 3;
constexpr int TitleBarAllowance = 40;  // pixels of the display's height kept free for the window's frame

// The signals SDL turns into a quit event. They are kept from the threads SDL
// starts (its timer, the sound), so that one always lands on the game's
// thread: it ends a sleep there at once, and is noted for the next look at
// the events when the thread is busy.
constexpr int QuitSignals[] = {SIGINT, SIGTERM};
volatile std::sig_atomic_t signalled = 0;
struct sigaction sdlHandlers[NSIG];

void noteSignal(int number) {
    signalled = 1;
    const struct sigaction& next = sdlHandlers[number];
    if (next.sa_flags & SA_SIGINFO) return;  // SDL's handlers take the plain form
    if (next.sa_handler != SIG_DFL && next.sa_handler != SIG_IGN) next.sa_handler(number);
}

// Blocks the quit signals in this thread (and so in the threads it starts) while it lives.
class QuitSignalsBlocked {
public:
    QuitSignalsBlocked() {
        sigset_t set;
        sigemptyset(&set);
        for (int n : QuitSignals) sigaddset(&set, n);
        pthread_sigmask(SIG_BLOCK, &set, &before_);
    }
    ~QuitSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

private:
    sigset_t before_;
};

// Puts noteSignal in front of the handlers SDL installed.
void noteQuitSignals() {
    for (int n : QuitSignals) {
        struct sigaction now {};
        if (sigaction(n, nullptr, &now) != 0 || now.sa_handler == noteSignal) continue;
        if ((now.sa_flags & SA_SIGINFO) || now.sa_handler == SIG_DFL || now.sa_handler == SIG_IGN) continue;
        sdlHandlers[n] = now;
        struct sigaction ours = now;
        ours.sa_handler = noteSignal;
        sigaction(n, &ours, nullptr);
    }
}

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::create(const SdlSettings& settings, std::ostream& err, bool* noDisplay) {
    std::unique_ptr<SdlPlatform> p(new SdlPlatform(settings));
    if (noDisplay) *noDisplay = false;
    if (!p->start(err)) {
        if (noDisplay) *noDisplay = p->noDisplay_;
        return nullptr;
    }
    return p;
}

SdlPlatform::SdlPlatform(const SdlSettings& settings) : DirectoryPlatform(settings.directory), settings_(settings) {}

SdlPlatform::~SdlPlatform() { close(); }

bool SdlPlatform::start(std::ostream& err) {
    const std::string& name = settings_.programName;
    const QuitSignalsBlocked blocked;  // for every thread SDL starts from here
    if (!settings_.logFile.empty()) {
        if (!log_.open(settings_.logFile, OutputFile::Mode::Append)) {
            err << name << ": cannot write the play log " << settings_.logFile << ": " << log_.error() << "\n";
            return false;
        }
    }
    if (const char* timing = std::getenv("MAZEQUIZ_TIMING_LOG"); timing && *timing) timing_ = std::fopen(timing, "w");
    // Both programs' windows carry the game's name, in the title and in the
    // window class the desktop entry's StartupWMClass names (this SDL reads
    // the class from the environment; one set by the user stays).
    ::setenv("SDL_VIDEO_X11_WMCLASS", WindowName, 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", WindowName, 0);
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Joysticks are read when the game asks for them, and looked for (plugged
    // in or out) a few times a second, not on every event check.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    // The picture is drawn by the processor: hand it to the window system as it
    // is, not through a 3-D renderer (which may be a costly software one).
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // Without a display SDL would pick a driver that draws nowhere and the
    // program would run on unseen. SDL_VIDEODRIVER chooses a driver knowingly.
    auto set = [](const char* variable) {
        const char* v = std::getenv(variable);
        return v && *v;
    };
    const bool driverChosen = set("SDL_VIDEODRIVER");
    if (!driverChosen && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        err << name << ": no display (neither DISPLAY nor WAYLAND_DISPLAY is set); --headless runs without one\n";
        noDisplay_ = true;
        return false;
    }
    // The X connection now and then fails at the first try (about once in a
    // thousand starts, seen under Xvfb): try a few times before giving up.
    bool started = false;
    std::string driver;
    ignoreEventsSentToClosedWindows();
    for (int attempt = 0; attempt < 4 && !started; ++attempt) {
        if (attempt > 0) SDL_Delay(50);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) continue;
        driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        started = driverChosen || (driver != "offscreen" && driver != "dummy");
        if (!started) SDL_Quit();
    }
    if (!started && driver.empty()) {
        err << name << ": cannot open the display: " << SDL_GetError() << "\n";
        noDisplay_ = true;
        return false;
    }
    if (!started) {
        err << name << ": cannot open the display (only SDL's " << driver << " driver started)\n";
        noDisplay_ = true;
        return false;
    }
    clockStart_ = monotonicNanos();
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0)
        err << name << ": no joystick support: " << SDL_GetError() << "\n";

    // About three times 320 x 240 (or the scale asked for), smaller where the
    // display is smaller (leaving room for a title bar), centred on the display.
    int scale = settings_.scale > 0 ? settings_.scale : DefaultScale;
    SDL_Rect usable{0, 0, 0, 0};
    bool bounds = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
    if (bounds) {
        int fitting = scale;
        while (fitting > 1 && (320 * fitting > usable.w || 240 * fitting > usable.h - TitleBarAllowance)) --fitting;
        if (fitting < scale && settings_.scale > 0) {
            err << name << ": --scale " << scale << " is larger than the display (" << usable.w << " x " << usable.h
                << "): using --scale " << fitting << "\n";
            settings_.scale = fitting;  // and so for the program started next
        }
        scale = fitting;
    }
    const int width = 320 * scale, height = 240 * scale;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (bounds) {
        x = usable.x + std::max(0, (usable.w - width) / 2);
        y = usable.y + std::max(0, (usable.h - height) / 2);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(WindowName, x, y, width, height, flags);
    if (!window_) {
        err << name << ": cannot open a window: " << SDL_GetError() << "\n";
        noDisplay_ = true;
        return false;
    }
    fullscreen_ = settings_.fullscreen;
    if (fullscreen_ && bounds) {
        windowed_ = {x, y, width, height};  // what leaving full screen gives
        haveWindowed_ = true;
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    if (!SDL_GetWindowSurface(window_)) {
        err << name << ": cannot draw in the window: " << SDL_GetError() << "\n";
        return false;
    }
    readRefreshRate();
    events_.attach(window_);
    transfer_.attach(window_);
    SDL_StartTextInput();
    openJoystick();
    // A sound that holds the game is time passing as a wait is: the game's
    // schedule goes on from its end.
    speaker_ = std::make_unique<SdlSpeaker>([this](std::int64_t ns) {
        waitUntil(nowNanos() + ns, false);
        due_ = nowNanos();
    });
    speaker_->open(name.c_str());
    noteQuitSignals();
    present(true, 0);
    return true;
}

void SdlPlatform::close() {
    if (closed_) return;
    closed_ = true;
    if (speaker_) {
        speaker_->close();
        speaker_.reset();
    }
    if (joystick_) SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    transfer_.detach();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
    log_.close();
    if (timing_) std::fclose(timing_);
    timing_ = nullptr;
}

// The clock the sleeps are measured on, read straight (no conversion of a counter).
std::int64_t SdlPlatform::nowNanos() const { return monotonicNanos() - clockStart_; }

double SdlPlatform::elapsedSeconds() { return static_cast<double>(nowNanos()) / 1e9; }

void SdlPlatform::attachScreen(const ScreenState* screen) {
    screen_ = screen;
    windowDirty_ = true;
}

void SdlPlatform::readRefreshRate() {
    SDL_DisplayMode mode{};
    int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    int hz = SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 ? mode.refresh_rate : 0;
    if (hz <= 0) hz = FallbackRefreshHz;
    refreshNanos_ = 1'000'000'000LL / hz;
}

void SdlPlatform::openJoystick() {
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
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
                case SDL_WINDOWEVENT_MOVED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED: readRefreshRate(); break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                    windowDirty_ = true;  // the window's contents are gone or of another size: draw all again
                    break;
                default: break;
            }
            return;
        case SDL_JOYDEVICEADDED: openJoystick(); return;
        case SDL_JOYDEVICEREMOVED:
            if (joystick_ && SDL_JoystickInstanceID(joystick_) == e.jdevice.which) {
                SDL_JoystickClose(joystick_);
                joystick_ = nullptr;
                openJoystick();
            }
            return;
        case SDL_KEYDOWN: {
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
    for (auto& k : keysForEvent(e)) keys_.push(std::move(k));
}

void SdlPlatform::toggleFullscreen() {
    if (!fullscreen_) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        haveWindowed_ = true;
    }
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (fullscreen_) {
        // SDL now draws for the whole display; the window must be that size too.
        SDL_Rect display{};
        int index = SDL_GetWindowDisplayIndex(window_);
        if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &display) == 0) transfer_.coverUnmanaged(display);
    }
    if (!fullscreen_ && haveWindowed_) {
        // Without a window manager that answers, nobody else puts the window back.
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    windowDirty_ = true;
}

void SdlPlatform::saveScreenshot() {
    const ScreenState& s = screenOrBlank(screen_);
    // The user's Pictures folder (XDG), else the current folder: never a
    // shared class folder when the user has a folder of pictures.
    std::string folder;
    for (const UserFolder& f : userFoldersFromEnvironment(""))
        if (f.kind == FolderKind::Pictures) folder = f.path + "/";
    for (int n = 0; n < 1000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "mazequiz-%03d.png", n);
        const std::string path = folder + name;
        if (::access(path.c_str(), F_OK) == 0) continue;
        std::string error;
        if (!writeScreenPng(path, s, error))
            std::cerr << settings_.programName << ": cannot write " << path << ": " << error << "\n";
        else screenshotSaved_ = absolutePath(path);
        return;
    }
    std::cerr << settings_.programName << ": no free screenshot name (mazequiz-000.png to -999.png)\n";
}

void SdlPlatform::present(bool force, std::int64_t gap) {
    if (!window_) return;
    std::int64_t now = nowNanos();
    bool changed = screen_ && (!shownAny_ || screen_->generation != shownGeneration_);
    if (!force && !windowDirty_ && !changed) return;
    if (!force && now - lastPresent_ < gap) return;
    lastPresent_ = now;  // also when there is no surface to draw in: tried again a refresh later
    // The window's surface (a new one after a resize) gives the size and pixel
    // format; the picture is drawn where the transfer wants it.
    SDL_Surface* surface = transfer_.canvas(SDL_GetWindowSurface(window_));
    if (!surface) return;
    const ScreenState& s = screenOrBlank(screen_);
    const auto& rects = picture_.update(surface, s, windowDirty_ || force);
    if (!rects.empty()) {
        // Each changed band of the picture goes to the window system, nothing else.
        uploadRects_.clear();
        for (const auto& r : rects) uploadRects_.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
        transfer_.send(surface, uploadRects_);
        if (timing_) std::fprintf(timing_, "redraw %lld\n", static_cast<long long>(monotonicNanos()));
    }
    shownGeneration_ = s.generation;
    shownAny_ = screen_ != nullptr;
    windowDirty_ = false;
}

void SdlPlatform::pumpEvents(bool force) {
    std::int64_t now = nowNanos();
    if (events_.devicesChanged()) {
        devicesSettle_ = now + DeviceSettle;
        lastJoystickUpdate_ = now - JoystickInterval;  // looked for at once
    }
    const bool looking = !events_.watchesDevices() || now < devicesSettle_;
    if (looking && now - lastJoystickUpdate_ >= JoystickInterval && SDL_WasInit(SDL_INIT_JOYSTICK)) {
        lastJoystickUpdate_ = now;
        SDL_JoystickUpdate();
    }
    // The game may call in here thousands of times a second between its waits;
    // asking the window system each time would cost more than all the drawing.
    if (!force && now - lastPump_ < PumpInterval) return;
    lastPump_ = now;
    if (signalled) force = true;
    if (!force && now - lastFullPump_ < FullPumpInterval && !events_.mayHaveEvents()) return;
    lastFullPump_ = now;
    signalled = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

void SdlPlatform::service(std::int64_t waitEnd, bool waitStart) {
    if (closed_) throw ProgramExit{0};
    pumpEvents(false);
    if (quit_) throw ProgramExit{0};
    // A redraw takes a few tenths of a millisecond: none that would make a wait
    // late, it comes right after. The start of a wait is the time for one: the
    // game has drawn its step, and the sleep that follows need not be cut short
    // for it. Elsewhere redraws keep to one a display refresh.
    if (waitEnd == NoWait || nowNanos() + PresentAllowance < waitEnd)
        present(false, waitStart ? WaitStartGap : refreshNanos_);
}

bool SdlPlatform::redrawPending() const { return windowDirty_ || (screen_ && screen_->generation != shownGeneration_); }

bool SdlPlatform::restUntil(std::int64_t deadline, std::int64_t waitEnd) {
    // Never past a redraw that falls due (unless it would run into the wait's end).
    std::int64_t now = nowNanos();
    const std::int64_t due = lastPresent_ + refreshNanos_;
    bool cut = redrawPending() && due < deadline && (waitEnd == NoWait || due + PresentAllowance < waitEnd);
    if (cut) deadline = due;
    bool woken = events_.sleep(deadline - now);
    if (woken) pumpEvents(true);
    else lastPump_ = nowNanos();  // the sleep ended with nothing on the connection: no need to look again now
    service(waitEnd);
    return !woken && !cut;
}

void SdlPlatform::waitUntil(std::int64_t deadline, bool scheduled) {
    service(deadline, true);
    for (;;) {
        // Sleep to the deadline less the time waking usually takes (the median,
        // learnt from every sleep that ran its course): half the sleeps then end
        // a little early and half a little late, and no time is spun away. What
        // is left below that is not slept when the wait is on the game's
        // schedule (wait()): the next wait makes it up. Others sleep it.
        const std::int64_t left = deadline - nowNanos();
        if (left <= 0) return;
        if (left <= wakeLate_ + SleepMargin) {
            if (!scheduled) restUntil(deadline, deadline);
            return;
        }
        std::int64_t target = deadline - wakeLate_;
        if (restUntil(target, deadline)) {
            std::int64_t late = nowNanos() - target;
            wakeLate_ = std::clamp<std::int64_t>(wakeLate_ + (late > wakeLate_ ? WakeStep : -WakeStep), 0, MaxWakeLate);
        }
    }
}

void SdlPlatform::idlePoll() {
    if (!polls_.poll()) return;
    // Any event ends the rest at once, so a longer rest costs a waiting key nothing.
    restUntil(nowNanos() + IdleRest, NoWait);
}

void SdlPlatform::waitForInput(std::int64_t, bool stick) {
    // Asleep on the window system's connection: a key wakes it at once, and
    // nothing else needs doing until then (a redraw, if the screen changed).
    polls_.reset();
    service();
    const std::int64_t end = nowNanos() + (stick ? StickLook : KeyWaitLimit);
    while (keys_.empty() && nowNanos() < end) restUntil(end, NoWait);
}

void SdlPlatform::wait(std::int64_t nanoseconds) {
    polls_.reset();
    if (nanoseconds <= 0) {
        service();
        return;
    }
    // Each wait ends its length after the end of the one before, not after
    // now: the game's own work between waits (drawing, a few tenths of a
    // millisecond a step), a sleep that woke late on a busy machine and the
    // rest of a wait too short to sleep are made up by the next, so the game
    // keeps the pace of its waits alone, as the headless runner does. After a
    // pause longer than MaxLag (a key awaited, a picture loaded) the schedule
    // starts again from now.
    if (due_ < nowNanos() - MaxLag) due_ = nowNanos();
    const std::int64_t from = due_;
    due_ += nanoseconds;
    waitUntil(due_, true);
    // The benchmark's pace: each wait's real span on the schedule (from the
    // end of the wait before it, the game's work between them included).
    if (timing_)
        std::fprintf(timing_, "wait %lld %lld\n", static_cast<long long>(nanoseconds),
                     static_cast<long long>(nowNanos() - from));
}

std::string SdlPlatform::readKey() {
    service();
    if (keys_.empty()) {
        idlePoll();
        return "";
    }
    polls_.reset();
    std::string k = keys_.pop();
    if (timing_) std::fprintf(timing_, "read %lld\n", static_cast<long long>(monotonicNanos()));
    return k;
}

void SdlPlatform::sampleStick(int& x, int& y) {
    service();
    idlePoll();
    if (joystick_) SDL_JoystickUpdate();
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
    if (!joystick_ || button < 1 || button > 2 || SDL_JoystickNumButtons(joystick_) < button) return false;
    SDL_JoystickUpdate();
    return SDL_JoystickGetButton(joystick_, button - 1) != 0;
}

ClockReading SdlPlatform::timeOfDay() {
    service();
    return systemTimeOfDay();
}

void SdlPlatform::soundStep(int frequency, int units, bool background) {
    service();
    speaker_->step(frequency, units, background);
}

void SdlPlatform::soundStop() {
    if (speaker_) speaker_->stop();
}

DateTime SdlPlatform::dateTime() { return systemDateTime(); }

void SdlPlatform::chainWith(const std::string& name, const std::vector<std::string>& arguments) {
    // The program installed beside this one, refused while the window is
    // still open so that the game can show why.
    std::string why;
    const std::string path = startableProgram(programs_, name, why);
    if (path.empty()) throw UnstartableProgram{why};
    // The next program starts in the game directory, in the same kind of window.
    std::vector<std::string> args{path};
    if (fullscreen_) args.push_back("--fullscreen");
    if (settings_.scale > 0) args.insert(args.end(), {"--scale", std::to_string(settings_.scale)});
    if (settings_.paceNanos != 5'000'000) {
        char pace[32];
        std::snprintf(pace, sizeof pace, "%.6g", settings_.paceNanos / 1e6);
        args.insert(args.end(), {"--pace", pace});
    }
    args.insert(args.end(), arguments.begin(), arguments.end());
    // A play log that could not be written is reported here, as at the end
    // of a run, and the next program (the menu) is told.
    closeLog(std::cerr);
    for (const std::string& a : logProblemArguments(log_)) args.push_back(a);
    close();
    std::fflush(nullptr);
    if (::chdir(dir_.path().c_str()) != 0) {
        std::cerr << settings_.programName << ": cannot enter " << dir_.path() << ": " << std::strerror(errno) << "\n";
        throw ProgramExit{1};
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    std::cerr << settings_.programName << ": cannot start " << path << ": " << std::strerror(errno) << "\n";
    throw ProgramExit{1};
}

void SdlPlatform::playLog(const std::string& line) { log_.writeLine(line); }

int SdlPlatform::finish(int status) {
    if (!closeLog(std::cerr) && status == 0) status = 1;
    close();
    return status;
}

bool SdlPlatform::closeLog(std::ostream& err) {
    if (!log_.isOpen() || log_.close()) return true;
    err << settings_.programName << ": cannot write the play log " << log_.path() << ": " << log_.error() << "\n";
    return false;
}

void SdlPlatform::fatalShown() {
    // The message stays on screen until a key is pressed or the window closes.
    if (closed_) return;
    if (speaker_) speaker_->stop();
    std::uint64_t seen = keyPresses_;
    try {
        present(true, 0);
        while (!quit_ && keyPresses_ == seen) {
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, 50)) handle(e);
            present(false, refreshNanos_);
        }
    } catch (const ProgramExit&) {
    }
}

}  // namespace mq
