// The browser: the screen in the page's canvas (handed to the page only when
// it changed, and drawn there off the page's thread), the keyboard through the page's
// key events with the 15-key type-ahead buffer, the first gamepad, the speaker
// through Web Audio, the game folder in the browser's storage (IndexedDB,
// written back whenever a file is saved), and the hand-over between the game
// and the menu in the same page.
//
// The game's waits are real sleeps that give the browser back its thread
// (emscripten_sleep under Asyncify), kept to a running deadline: the browser's
// timers wake late by a few milliseconds, and the next waits make up for it,
// so the pace over a second is the desktop's. A wait is slept when the game
// next changes the screen or reads, plays or asks anything, so waits that
// follow each other with nothing in between become one sleep (half the
// wake-ups of a player step); the screen shown during the sleep is the one
// the game had when it asked for the waits.
#pragma once

#include <cstdint>
#include <string>
#include <optional>
#include <vector>

#include "platform/common/game_directory_platform.h"
#include "platform/common/key_input.h"
#include "platform/menu_platform.h"
#include "platform/browser/web_audio.h"

namespace mq {

constexpr const char* WebGameFolder = "/game";  // the game folder, kept in IndexedDB

// Claims `path` (relative to the game folder) for a new file of this tab:
// false when the file is there or another tab claimed it.
bool claimNewFile(const std::string& path);

struct WebSettings {
    std::int64_t paceNanos = 5'000'000;
    std::string programName = "utility";  // "mazequiz" or "utility"
    std::string logFile;                  // the play log, relative to the game folder ("" for none)
    std::string playerName;               // the player's name for the log (UTF-8)
    std::optional<std::uint32_t> seed;    // the game's random start (--seed N); none: the game's own
    std::string logProblem;               // why the previous program's play log is incomplete (--log-problem)
};

class WebPlatform : public DirectoryPlatform {
public:
    explicit WebPlatform(WebSettings settings);
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // The program that chain() handed over to ("" when none did), and its
    // settings from the arguments it was given (--log FILE, --player NAME,
    // --seed N, --log-problem REASON).
    const std::string& nextProgram() const { return next_; }
    WebSettings nextSettings() const;
    // Waits for a key press (after a program ended by itself).
    void awaitKey();

    void attachScreen(const ScreenState* screen) override;
    std::string readKey() override;
    void sampleStick(int& x, int& y) override;
    bool buttonDown(int button) override;
    ClockReading timeOfDay() override;
    void wait(std::int64_t nanoseconds) override;
    std::int64_t paceNanos() const override { return settings_.paceNanos; }
    double elapsedSeconds() override;
    DateTime dateTime() override;
    // The browser's languages (navigator.languages).
    std::string languages() override;
    void languageChosen() override;
    void soundStep(int frequency, int units, bool background) override;
    void soundStop() override;
    FileStatus writeFile(const std::string& name, const std::vector<std::uint8_t>& data) override;
    // Other tabs of the site are the other games of the same folder.
    bool lockScores() override;
    void unlockScores() override;
    // A name free in this tab's folder is also claimed in the browser's
    // storage, so two tabs never start the same new file (a play log each).
    FileStatus checkNewFile(const std::string& folder, const std::string& name, bool& taken) override;
    bool programExists(const std::string& name) override;
    void chainWith(const std::string& name, const std::vector<std::string>& arguments) override;
    bool makeFolder(const std::string& folder) override;
    // The page's own folder only: the browser lets the page see no other
    // files (Load files puts them here).
    std::vector<UserFolder> userFolders() override { return {{FolderKind::Game, WebGameFolder}}; }
    // The page knows no accounts and no folders outside its own: names are
    // typed, and reports stay in the page's folder.
    Account account() override { return {}; }
    bool classFolder() override { return false; }
    FileStatus listFolderAt(const std::string& path, std::vector<std::string>& names) override {
        return MenuPlatform::listFolderAt(path, names);
    }
    FileStatus readFileAt(const std::string& path, const std::function<void(std::string_view)>& piece) override {
        return MenuPlatform::readFileAt(path, piece);
    }
    std::string ownReportFolder() override { return ""; }
    std::optional<bool> classMayChange(const std::string& name) override { return MenuPlatform::classMayChange(name); }
    void playLog(const std::string& line) override;
    void fatalShown() override;
    // A program that ends leaves the page with a still screen.
    bool asksBeforeQuit() const override { return true; }

private:
    // Sleeps the waits asked so far, hands a changed screen to the page,
    // renders due sound, gives the browser
    // its thread when the program has kept it too long, and ends the program
    // when the page asked for the menu (after files were loaded).
    // `forWait`: called for a wait, which may join the waits before it.
    void service(bool forWait = false);
    void sleepPending();                        // sleeps until the waits asked so far have passed
    void sleepNanos(std::int64_t nanoseconds);  // a real sleep in slices
    void idlePoll();
    // A key read with nothing else asked since the last one (only waits),
    // the screen as it was and no sound: the third such read in a row
    // sleeps until the page has input or a moment passed, not one poll interval.
    bool quietRead();
    void touch() { ++activity_; }

    WebSettings settings_;
    WebSpeaker speaker_;
    const ScreenState* screen_ = nullptr;
    std::uint32_t shownGeneration_ = 0;
    std::uint32_t shownColours_[4] = {};
    bool shownAny_ = false;
    double startMs_ = 0;
    double lastYieldMs_ = 0;
    double dueMs_ = 0;  // the running deadline of the waits
    IdlePolls polls_;
    std::uint64_t activity_ = 0, activityAtRead_ = 0;
    std::uint32_t generationAtRead_ = 0;
    int quietReads_ = 0;
    int stickX_ = 128, stickY_ = 128;
    bool scoresLocked_ = false;
    std::string next_;
    std::vector<std::string> nextArguments_;
    std::string logProblem_;  // why a line of the play log could not be written ("" while all were)
};

}  // namespace mq
