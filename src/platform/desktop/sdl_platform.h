// The desktop: an SDL2 window showing the screen at 4:3 with sharp pixels, the
// keyboard with its 15-key type-ahead buffer, the first joystick or pad, the
// speaker through SdlSpeaker, and real-time waits that keep handling events.
// Each window pixel shows the nearest screen pixel (sharp at any size), drawn by
// the processor straight into the window's surface: cheap even without a GPU.
// The window is drawn from the platform's own calls (waits and polls) whenever
// the screen has changed, so the game never waits for the display.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/common/game_directory_platform.h"
#include "platform/common/key_input.h"
#include "platform/common/output_file.h"
#include "platform/common/picture_decode.h"
#include "platform/menu_platform.h"
#include "platform/desktop/sdl_events.h"
#include "platform/desktop/sdl_present.h"
#include "platform/desktop/sdl_picture_transfer.h"

struct SDL_Window;
struct _SDL_Joystick;
union SDL_Event;

namespace mq {

class SdlSpeaker;

struct SdlSettings {
    std::string directory = ".";
    std::int64_t paceNanos = 5'000'000;
    bool fullscreen = false;
    int scale = 0;        // window size in multiples of 320 x 240; 0 = about 3, as the display allows
    std::string logFile;  // play log
    std::string programName = "mazequiz";
};

class SdlPlatform : public DirectoryPlatform {
public:
    // nullptr when SDL or the window cannot start (the reason is written to
    // err); *noDisplay then tells whether it was for want of a display.
    static std::unique_ptr<SdlPlatform> create(const SdlSettings& settings, std::ostream& err,
                                               bool* noDisplay = nullptr);
    ~SdlPlatform() override;

    // Closes sound, window and SDL; safe to call twice.
    void close();
    // Closes the play log; false (with the reason on `err`) when a line was lost.
    bool closeLog(std::ostream& err);

    // The window (for tests); nullptr once closed.
    SDL_Window* window() const { return window_; }
    // Whether the picture reaches the X server through shared memory (for tests).
    bool sharedMemoryPicture() const { return transfer_.shared(); }

    void attachScreen(const ScreenState* screen) override;
    std::string readKey() override;
    void sampleStick(int& x, int& y) override;
    bool buttonDown(int button) override;
    ClockReading timeOfDay() override;
    void wait(std::int64_t nanoseconds) override;
    void waitForInput(std::int64_t nanoseconds, bool stick) override;
    std::int64_t paceNanos() const override { return settings_.paceNanos; }
    double elapsedSeconds() override;
    void soundStep(int frequency, int units, bool background) override;
    void soundStop() override;
    void chainWith(const std::string& name, const std::vector<std::string>& arguments) override;
    DateTime dateTime() override;
    void playLog(const std::string& line) override;
    void fatalShown() override;
    // Closes the play log, the sound and the window.
    int finish(int status) override;
    // F12's picture goes to the user's Pictures folder.
    std::string screenshotSaved() override { return std::exchange(screenshotSaved_, std::string()); }
    bool decodePicture(const std::vector<std::uint8_t>& bytes, RgbaPicture& out, std::string& error) override {
        return decodePictureFile(bytes, out, error);
    }

private:
    explicit SdlPlatform(const SdlSettings& settings);
    bool start(std::ostream& err);
    std::int64_t nowNanos() const;
    // Handles all waiting events and redraws the window when due (unless the
    // redraw could delay the end of a wait at `waitEnd`; `waitStart`: at the
    // start of that wait); throws ProgramExit{0} once the window was closed or
    // the program was told to end.
    static constexpr std::int64_t NoWait = INT64_MAX;
    void service(std::int64_t waitEnd = NoWait, bool waitStart = false);
    void handle(const SDL_Event& e);
    // Redraws when the screen changed and `gap` has passed since the last redraw
    // (at once when `force`).
    void present(bool force, std::int64_t gap);
    // `scheduled`: a wait of the game's schedule, which may end a little early
    // (the next wait makes it up) rather than spend a wake-up on the last microseconds.
    void waitUntil(std::int64_t deadline, bool scheduled);
    // Fetches the waiting events (throttled unless `force`).
    void pumpEvents(bool force);
    bool redrawPending() const;
    // Sleeps until `deadline`, a due redraw or an event, then services; true
    // when it slept until the deadline. `waitEnd`: the end of the wait it is part of.
    bool restUntil(std::int64_t deadline, std::int64_t waitEnd);
    // A poll (empty key buffer, stick, buttons) that follows other polls with no
    // wait between them is a loop waiting for input: it rests up to 10 ms,
    // woken at once by any event, instead of spinning the processor.
    void idlePoll();
    void readRefreshRate();
    void openJoystick();
    void saveScreenshot();
    std::string screenshotSaved_;  // the last screenshot's path, until the menu asks
    void toggleFullscreen();

    SdlSettings settings_;
    SDL_Window* window_ = nullptr;
    WindowPicture picture_;
    std::int64_t refreshNanos_ = 16'666'666;  // one display refresh: the shortest time between redraws
    _SDL_Joystick* joystick_ = nullptr;
    std::unique_ptr<SdlSpeaker> speaker_;
    const ScreenState* screen_ = nullptr;
    std::uint32_t shownGeneration_ = 0;
    bool shownAny_ = false;
    bool windowDirty_ = true;
    std::int64_t lastPresent_ = 0;
    std::int64_t lastPump_ = -1'000'000'000;
    std::int64_t lastJoystickUpdate_ = 0;
    std::int64_t devicesSettle_ = 0;  // joysticks are looked for until then (a device change was seen)
    std::int64_t lastFullPump_ = -1'000'000'000;
    EventWaiter events_;
    PictureTransfer transfer_;
    std::vector<SDL_Rect> uploadRects_;  // the changed parts of a redraw, kept to spare an allocation each time
    std::int64_t wakeLate_ = 60'000;     // how late a sleep usually wakes (learnt)
    std::int64_t due_ = 0;               // the end of the game's last wait, on its schedule
    std::int64_t clockStart_ = 0;        // the monotonic clock at the start, in nanoseconds
    TypeAhead keys_;
    std::uint64_t keyPresses_ = 0;  // every key press seen, for the fatal-error wait
    int stickX_ = 0, stickY_ = 0;
    IdlePolls polls_;
    bool quit_ = false;
    bool noDisplay_ = false;
    bool closed_ = false;
    bool fullscreen_ = false;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;  // the window before full screen, given back after it
    bool haveWindowed_ = false;
    OutputFile log_;  // --log: appended to, never truncated
    // MAZEQUIZ_TIMING_LOG=FILE (for the desktop benchmark): every wait's asked and
    // real length (on the schedule: from the end of the wait before), and the
    // monotonic time each key press was taken and read and each redraw sent.
    std::FILE* timing_ = nullptr;
};

}  // namespace mq
