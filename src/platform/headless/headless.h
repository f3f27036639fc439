// The headless runner: the game without window or audio device, in a game
// directory, on a virtual clock that moves only through waits, sound steps and
// readings, so a run takes as little real time as the machine allows and every
// run with the same key file is the same.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/game_directory_platform.h"
#include "platform/common/key_input.h"
#include "platform/common/keyfile.h"
#include "platform/common/output_file.h"
#include "platform/common/picture_decode.h"
#include "platform/menu_platform.h"

namespace mq {

class HeadlessSpeaker;

// What a headless run is given (the options of `--headless`).
struct HeadlessSettings {
    std::string directory = ".";
    std::int64_t paceNanos = 5'000'000;
    ClockReading startTime{12, 0, 0, 0};
    std::string keysFile;                        // the key file ("" for none)
    std::optional<std::int64_t> clockReadNanos;  // the cost of one clock reading
    std::optional<double> untilSeconds;          // the stop time
    std::string logFile, soundLog, soundWav;     // output files ("" for none)
    std::string screenDump, screenshot;          // written at the end of the run
    std::string programName = "mazequiz";        // for the messages
};

class HeadlessPlatform : public DirectoryPlatform {
public:
    static constexpr std::int64_t DefaultClockReadCost = 2'500'000;  // each time-of-day reading
    // An empty key read, stick or button read takes no time, as on the desktop,
    // unless it belongs to a loop waiting for input (a poll after two others
    // with no wait or key between them): each of those moves the clock this
    // far, so that the loop reaches the next event.
    static constexpr std::int64_t PollCost = 1'000'000;

    // `chainOut` receives the "chain: NAME" line (with the arguments, each
    // between single quotes when it holds anything but letters, digits and -_./=).
    HeadlessPlatform(std::string directory, std::int64_t paceNanos, ClockReading startTime, std::ostream& chainOut);
    ~HeadlessPlatform() override;
    // A runner with its key file read and its output files open; nullptr when
    // one cannot be read or written (the reason is written to `err`).
    static std::unique_ptr<HeadlessPlatform> create(const HeadlessSettings& settings, std::ostream& err,
                                                    std::ostream& chainOut);

    // The scripted events; the run stops 60 s after the last one unless stopAt() says otherwise.
    void setEvents(std::vector<KeyEvent> events);
    // The virtual cost of one time-of-day reading: the speed calibration counts
    // readings, so a small cost plays a fast machine.
    void setClockReadCost(std::int64_t nanos) { clockReadCost_ = nanos; }
    // Ends the run (ProgramExit{0}) when the virtual clock reaches this time.
    void stopAt(std::int64_t nanos) { stopNanos_ = nanos; }
    std::int64_t stopNanos() const { return stopNanos_; }

    // The output files; false with `error` set when one cannot be opened.
    // The play log is appended to, never truncated.
    bool openPlayLog(const std::string& path, std::string& error);
    bool openSoundLog(const std::string& path, std::string& error);
    bool openSoundWav(const std::string& path, std::string& error);
    void setExitFiles(std::string screenDump, std::string screenshot) {
        dumpPath_ = std::move(screenDump);
        screenshotPath_ = std::move(screenshot);
    }
    // At the end of the run: completes the sound files, writes the exit dump and
    // screenshot. False when a file could not be written (reported on stderr).
    bool finish();
    int finish(int status) override;
    // A snap could not be written during the run.
    bool snapFailed() const { return snapFailed_; }

    std::int64_t now() const { return now_; }
    // Moves the virtual clock on, delivering the events that fall due; throws
    // ProgramExit{0} at the stop time.
    void advance(std::int64_t nanoseconds);
    std::size_t bufferedKeys() const { return keys_.size(); }

    void attachScreen(const ScreenState* screen) override { screen_ = screen; }
    std::string readKey() override;
    void sampleStick(int& x, int& y) override;
    bool buttonDown(int button) override;
    ClockReading timeOfDay() override;
    void wait(std::int64_t nanoseconds) override {
        polls_.reset();
        advance(nanoseconds);
    }
    std::int64_t paceNanos() const override { return pace_; }
    double elapsedSeconds() override { return static_cast<double>(now_) / 1e9; }
    // The virtual clock's time of day on a fixed date, 2000-01-01.
    DateTime dateTime() override;
    void soundStep(int frequency, int units, bool background) override;
    void soundStop() override;
    void chainWith(const std::string& name, const std::vector<std::string>& arguments) override;
    void playLog(const std::string& line) override;
    void fatalShown() override {}
    bool decodePicture(const std::vector<std::uint8_t>& bytes, RgbaPicture& out, std::string& error) override {
        return decodePictureFile(bytes, out, error);
    }

private:
    void deliver(const KeyEvent& e);
    // An empty read: free, or PollCost in a loop waiting for input.
    void poll();
    bool dumpTo(const std::string& path);

    std::int64_t pace_;
    ClockReading start_;
    std::ostream& chainOut_;
    std::int64_t now_ = 0;
    std::int64_t clockReadCost_ = DefaultClockReadCost;
    std::int64_t stopNanos_ = 60'000'000'000;
    std::vector<KeyEvent> events_;
    std::size_t nextEvent_ = 0;
    TypeAhead keys_;
    IdlePolls polls_;
    int stickX_ = 128, stickY_ = 128;  // a stick at rest in the centre
    bool buttons_[3] = {false, false, false};
    const ScreenState* screen_ = nullptr;
    OutputFile log_;
    std::unique_ptr<HeadlessSpeaker> speaker_;
    std::string dumpPath_, screenshotPath_;
    bool snapFailed_ = false;
    bool finished_ = false;
};

}  // namespace mq
