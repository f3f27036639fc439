// An in-memory platform for unit tests: files in a map, scripted keys and
// stick, a virtual clock that only moves through waits, sounds and clock
// readings, and every sound step and log line recorded.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/game.h"
#include "platform/headless/headless.h"
#include "platform/menu_platform.h"

namespace mq::test {

struct RecordedStep {
    std::int64_t startNanos;
    int frequency;
    int units;
    bool background;
};

class TestPlatform : public MenuPlatform {
public:
    // Virtual time in nanoseconds since the start; starts at 12:00:00.00.
    std::int64_t now = 0;
    ClockReading startTime{12, 0, 0, 0};
    std::int64_t pace = 5'000'000;  // one speedCount unit: 5 ms
    // Each time-of-day reading (the headless runner's 2.5 ms), and each empty
    // key read or stick/button read (1 ms, which the headless runner charges
    // only to a loop waiting for input).
    std::int64_t clockReadCost = HeadlessPlatform::DefaultClockReadCost;
    std::int64_t pollCost = HeadlessPlatform::PollCost;
    // Stop the run (throw ProgramExit{0}) once virtual time passes this; 0 = never.
    std::int64_t stopAtNanos = 0;

    std::map<std::string, std::vector<std::uint8_t>> files;  // names as given, matched case-insensitively
    std::deque<std::string> keys;                            // type-ahead buffer (key strings)
    // Keys that arrive at a virtual time (nanoseconds): moved into `keys` when reached.
    std::multimap<std::int64_t, std::string> timedKeys;
    int stickX = 128, stickY = 128;
    bool buttons[3] = {false, false, false};
    std::function<void(const std::string&)> onWrite;  // called at every writeFile, with the name
    std::function<void(TestPlatform&)> onPoll;        // called at every key, stick or button read

    std::vector<RecordedStep> sounds;
    int soundStops = 0;
    std::vector<std::string> logLines;
    std::vector<std::string> chained;
    std::vector<std::vector<std::string>> chainArguments;  // one list per chain, in order
    // Folders of the game directory: a file "logs/a.jsonl" of `files` is in folder "logs".
    std::vector<std::string> folders;
    std::vector<std::string> unreadableFolders;  // listing them fails with "Permission denied"
    std::vector<std::string> unreadableFiles;    // reading them fails with "Permission denied" ("logs/a.jsonl" too)
    int folderFileReads = 0;                     // files of folders read
    std::string problem;                         // the reason of the last failed read
    std::vector<std::string> programs{"UTILITY.EXE"};
    // The user's own files for the file chooser, by path; the game folder is
    // "/game" there and holds `files`.
    std::vector<UserFolder> places{{FolderKind::Game, "/game"}};
    std::map<std::string, std::vector<std::uint8_t>> userFiles;
    // Folders outside the game folder (listFolderAt, readFileAt) are those
    // of `userFiles`; writePrivateFile puts its files there and names them here.
    std::vector<std::string> privateFiles;
    std::string ownReports;  // ownReportFolder()
    Account who;             // account()
    std::string screenshot;  // screenshotSaved(), once
    bool inClassFolder = false;
    std::string chainRefusal;  // not empty: chain() finds the program unstartable, for this reason
    // checkNewFile: these names of a folder are in the way (as a dangling
    // link would be); any other new file gives newFileStatus.
    std::vector<std::string> namesInTheWay;
    FileStatus newFileStatus = FileStatus::Ok;
    bool failWrites = false;  // writeFile reports DiskFull
    bool asksQuit = false;    // asksBeforeQuit(), as the browser answers it
    // Files this user may not change (writeFile reports ReadOnly), with their owner.
    std::map<std::string, std::string> readOnly;
    int fatalCount = 0;
    std::string languageList;                // what languages() reports: "" (none) unless a test sets it
    std::int64_t soundBusyUntil = 0;         // end of the step now playing (foreground sequencing)
    std::deque<std::int64_t> waitingStarts;  // starts of the queued steps not yet begun
    // The high-score table's lock: held by another game (lockScores fails),
    // and whether this program holds it now.
    bool scoresLockedElsewhere = false;
    bool scoresLocked = false;

    const ScreenState* screen = nullptr;

    void attachScreen(const ScreenState* s) override { screen = s; }
    std::string readKey() override;
    void sampleStick(int& x, int& y) override;
    bool buttonDown(int button) override;
    ClockReading timeOfDay() override;
    void wait(std::int64_t nanoseconds) override { advance(nanoseconds); }
    std::int64_t paceNanos() const override { return pace; }
    double elapsedSeconds() override { return now / 1e9; }
    DateTime dateTime() override;  // 2000-01-01 and the virtual time of day
    void soundStep(int frequency, int units, bool background) override;
    void soundStop() override;
    FileStatus readFile(const std::string& name, std::vector<std::uint8_t>& out) override;
    FileStatus writeFile(const std::string& name, const std::vector<std::uint8_t>& data) override;
    std::optional<std::string> readOnlyBy(const std::string& name) override;
    bool programExists(const std::string& name) override;
    void chainWith(const std::string& name, const std::vector<std::string>& arguments) override;
    FileStatus listFolder(const std::string& folder, std::vector<std::string>& names) override;
    FileStatus readFolderFile(const std::string& folder, const std::string& name,
                              const std::function<void(std::string_view)>& piece) override;
    std::string fileProblem() override { return problem; }
    bool lockScores() override;
    void unlockScores() override { scoresLocked = false; }
    bool makeFolder(const std::string& folder) override;
    std::vector<UserFolder> userFolders() override { return places; }
    bool listUserFolder(const std::string& path, std::vector<FolderEntry>& out) override;
    FileStatus readUserFile(const std::string& path, std::vector<std::uint8_t>& out) override;
    std::string gameFolderPath() override { return "/game"; }
    std::vector<std::string> folderProblems;  // what classFolderProblems() tells
    std::vector<std::string> classFolderProblems() override { return folderProblems; }
    Account account() override { return who; }
    std::string screenshotSaved() override { return std::exchange(screenshot, std::string()); }
    bool classFolder() override { return inClassFolder; }
    FileStatus listFolderAt(const std::string& path, std::vector<std::string>& names) override;
    FileStatus readFileAt(const std::string& path, const std::function<void(std::string_view)>& piece) override;
    std::string ownReportFolder() override { return ownReports; }
    FileStatus writePrivateFile(const std::string& path, const std::vector<std::uint8_t>& data) override;
    bool decodePicture(const std::vector<std::uint8_t>& bytes, RgbaPicture& out, std::string& error) override;
    FileStatus checkNewFile(const std::string& folder, const std::string& name, bool& taken) override;
    void playLog(const std::string& line) override { logLines.push_back(line); }
    void fatalShown() override { ++fatalCount; }
    std::string languages() override { return languageList; }
    bool asksBeforeQuit() const override { return asksQuit; }

    void advance(std::int64_t nanoseconds);
    // Convenience: file contents as text, and setting a file from text.
    std::string fileText(const std::string& name) const;
    void setFile(const std::string& name, const std::string& bytes);
    const std::vector<std::uint8_t>* findFile(const std::string& name) const;
};

// A TestPlatform that notes the names of the files read, in order.
class ReadLog : public TestPlatform {
public:
    std::vector<std::string> reads;
    FileStatus readFile(const std::string& name, std::vector<std::uint8_t>& out) override {
        reads.push_back(name);
        return TestPlatform::readFile(name, out);
    }
};

// Nanoseconds of one sound unit (1/582.6 s as the PC timer gives it: 65536 / 1193180 s / ... ).
std::int64_t soundUnitNanos();

}  // namespace mq::test
