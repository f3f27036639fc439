// The one narrow interface between the game core and the machine it runs on.
// The core never touches SDL, the file system or the real clock directly.
// Implementations: the SDL desktop, the headless runner, and the in-memory
// platform of the tests. Any call may throw ProgramExit (the run is over).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mq {

struct ScreenState;

struct ClockReading {
    int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};

// The reading `nanoseconds` after `start` on a virtual clock (wraps at midnight).
ClockReading clockReadingAfter(const ClockReading& start, std::int64_t nanoseconds);

// NotFound: no file of that name. Unreadable: it exists but cannot be read.
// ReadOnly: it exists without write permission and is not replaced.
enum class FileStatus { Ok, NotFound, CannotCreate, DiskFull, Unreadable, ReadOnly };

// The local date and time, for play logs and their file names.
struct DateTime {
    int year = 0, month = 0, day = 0;  // 0 when the back end knows no date
    int hours = 0, minutes = 0, seconds = 0;
};

// The machine's own clock, for the back ends that run in real time.
ClockReading systemTimeOfDay();
DateTime systemDateTime();

// A folder the user keeps files in (the file chooser's places).
enum class FolderKind { Documents, Downloads, Desktop, Home, Game, Pictures };
struct UserFolder {
    FolderKind kind = FolderKind::Home;
    std::string path;
};

// One name of a listed folder: a folder or a regular file.
struct FolderEntry {
    std::string name;  // as the system gives it (UTF-8 on the desktops)
    bool isFolder = false;
};

// The account a program runs as: its login and the full name the system
// keeps for it (the first part of its comment field); "" when unknown.
struct Account {
    std::string login, fullName;
};

// A decoded picture file: 8-bit RGBA pixels, row-major.
struct RgbaPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Display: the platform shows this screen (and every later change to it)
    // by itself, at once; the game never waits for the display.
    virtual void attachScreen(const ScreenState* screen) = 0;

    // Keyboard: the next key of the type-ahead buffer as a key string ("" when
    // the buffer is empty, one character, or "\0" + scan code character).
    virtual std::string readKey() = 0;

    // Joystick A: one sample of both axes (0..255, small = left/top); an axis
    // without a reading keeps its previous value. Buttons 1 and 2.
    virtual void sampleStick(int& x, int& y) = 0;
    virtual bool buttonDown(int button) = 0;

    // Clock: the local time of day, and waits.
    virtual ClockReading timeOfDay() = 0;
    virtual void wait(std::int64_t nanoseconds) = 0;
    // The wait of a loop that does nothing but look for input: a key, and the
    // stick too when `stick`. A back end that a typed key wakes may rest longer
    // than `nanoseconds` while nothing comes (up to the stick's next look, at
    // most 20 a second); the others wait `nanoseconds`.
    virtual void waitForInput(std::int64_t nanoseconds, bool stick) {
        (void)stick;
        wait(nanoseconds);
    }
    // Length of one speedCount unit of waiting (5 ms unless set otherwise).
    virtual std::int64_t paceNanos() const = 0;
    // Seconds since the program started (virtual in headless runs), for logs.
    virtual double elapsedSeconds() = 0;
    // The date and time now; reading it takes no time of the game's clock.
    virtual DateTime dateTime() { return {}; }

    // Speaker: one step of the sequencer, `frequency` in Hz or 0 for a silence,
    // for `units` sound units (1/582.6 s). Foreground: waits until the playing
    // step has ended, starts this one at once and returns. Background: queues up
    // to 256 steps and returns at once (waits only while the queue is full).
    virtual void soundStep(int frequency, int units, bool background) = 0;
    // Stops any sound at once and discards the queued steps.
    virtual void soundStop() = 0;

    // Files of the game directory; names match whatever their letter case.
    virtual FileStatus readFile(const std::string& name, std::vector<std::uint8_t>& out) = 0;
    // Replaces the file as a whole (never leaves a half-written file behind).
    virtual FileStatus writeFile(const std::string& name, const std::vector<std::uint8_t>& data) = 0;
    // Opening `name` for writing: creates what the later writeFile of the
    // same name needs (its temporary file), so that a file that cannot be
    // created is known at the open. Platforms that keep files in memory have
    // nothing to prepare.
    virtual FileStatus prepareWrite(const std::string&) { return FileStatus::Ok; }
    // When the file exists and this user may not change it (a class folder
    // whose teacher keeps the settings and topics): who may, the name of the
    // file's owner. Nothing for a file this user may write, or no such file.
    virtual std::optional<std::string> readOnlyBy(const std::string&) { return std::nullopt; }
    // The system's reason for the last failed file operation
    // ("his.txt: Permission denied"); "" when there is none to tell.
    virtual std::string fileProblem() { return ""; }
    // An advisory lock that keeps other games of the same folder out while
    // the high-score table is read again, changed and saved. false when it
    // could not be had within a short wait (the reason in fileProblem()):
    // the table is then left as it is.
    virtual bool lockScores() { return true; }
    virtual void unlockScores() {}

    // Starting another program in the game's place: does the program file
    // exist (the name already carries its extension), and start it. chain()
    // does not return normally: it replaces the process or throws ProgramExit,
    // or, while the game can still show it, UnstartableProgram when the
    // system cannot start the file.
    virtual bool programExists(const std::string& name) = 0;
    void chain(const std::string& name) { chainWith(name, {}); }
    // The same with command-line arguments for the program (the menu's Play
    // passes the game its play log). A back end that cannot pass arguments
    // starts the program without them.
    virtual void chainWith(const std::string& name, const std::vector<std::string>& arguments) = 0;

    // Folders of the game directory (the play logs in "logs"): the names of
    // the regular files of a folder, sorted, without reading them (NotFound
    // when there is no folder, Unreadable when it cannot be listed, the reason
    // in fileProblem()); one file of a folder read piece by piece, so that a
    // file larger than memory can be read; and making the folder when it is
    // missing (false when it cannot be made).
    virtual FileStatus listFolder(const std::string& folder, std::vector<std::string>& names) {
        (void)folder;
        names.clear();
        return FileStatus::NotFound;
    }
    virtual FileStatus readFolderFile(const std::string& folder, const std::string& name,
                                      const std::function<void(std::string_view)>& piece) {
        (void)folder, (void)name, (void)piece;
        return FileStatus::NotFound;
    }
    virtual bool makeFolder(const std::string& folder) {
        (void)folder;
        return false;
    }

    // The user's own files, for the file chooser: where the user keeps them,
    // a folder's folders and regular files (hidden ones left out; false when
    // the folder cannot be read), and one regular file read whole by the path
    // the user chose (never a device or FIFO, at most UserFileLimit bytes).
    // Back ends without such files offer none.
    static constexpr std::size_t UserFileLimit = 16u << 20;
    virtual std::vector<UserFolder> userFolders() { return {}; }
    virtual bool listUserFolder(const std::string& path, std::vector<FolderEntry>& out) {
        (void)path;
        out.clear();
        return false;
    }
    virtual FileStatus readUserFile(const std::string& path, std::vector<std::uint8_t>& out) {
        (void)path;
        out.clear();
        return FileStatus::NotFound;
    }
    // What in a class folder lets one account harm another, told to its
    // teacher (the account that owns the folder or its settings); nothing
    // for anyone else, for a safe folder, or where there are no accounts.
    virtual std::vector<std::string> classFolderProblems() { return {}; }
    // Where the game directory is, to tell the user ("" when it has no path).
    virtual std::string gameFolderPath() { return ""; }
    // A PNG (or JPEG) file's bytes as pixels; false with the reason in `error`.
    virtual bool decodePicture(const std::vector<std::uint8_t>& bytes, RgbaPicture& out, std::string& error) {
        (void)bytes;
        out = {};
        error = "pictures cannot be read here";
        return false;
    }

    // Before a program is started to write a new file of a folder (the menu's
    // Play with the play log): makes the folder when it is missing, then the
    // file `name` in it, writes a byte and removes the file again, so that
    // the program can. Ok; ReadOnly when this account may not write there;
    // DiskFull; CannotCreate otherwise. The reason is in fileProblem();
    // `taken` tells that an entry of that name (a dangling link, too) is in
    // the way and another name may do.
    virtual FileStatus checkNewFile(const std::string& folder, const std::string& name, bool& taken) {
        (void)name;
        taken = false;
        return makeFolder(folder) ? FileStatus::Ok : FileStatus::CannotCreate;
    }

    // Who plays: the account this program runs as, and whether the game
    // folder is a class's, shared by the accounts of its pupils (its group
    // may write it), so that each account is one pupil. Back ends without
    // accounts have none and no class folder.
    virtual Account account() { return {}; }
    virtual bool classFolder() { return false; }

    // Folders outside the game folder named by the teacher by their path
    // (the browser pupils' drop folder of play logs): the names of a
    // folder's regular files, sorted, and one of them read piece by piece,
    // as listFolder and readFolderFile do.
    virtual FileStatus listFolderAt(const std::string& path, std::vector<std::string>& names) {
        (void)path;
        names.clear();
        return FileStatus::NotFound;
    }
    virtual FileStatus readFileAt(const std::string& path, const std::function<void(std::string_view)>& piece) {
        (void)path, (void)piece;
        return FileStatus::NotFound;
    }
    // The teacher's files of a class folder (settings, topics, pictures):
    // whether the class may change `name` (nothing when this is no class
    // folder, or the file is not this account's), and giving or taking back
    // that right, as the class folder's layout has the modes. A file that is
    // not this account's is ReadOnly.
    virtual std::optional<bool> classMayChange(const std::string& name) {
        (void)name;
        return std::nullopt;
    }
    virtual FileStatus letClassChange(const std::string& name, bool change) {
        (void)name, (void)change;
        return FileStatus::ReadOnly;
    }

    // The teacher's reports: the folder they go to unless she names another
    // (one of her own, that only she may read; "" where there is none, and
    // reports go to the game folder), and a file written there whole, that
    // only this account may read (the folder is made so when missing).
    virtual std::string ownReportFolder() { return ""; }
    virtual FileStatus writePrivateFile(const std::string& path, const std::vector<std::uint8_t>& data) {
        (void)path, (void)data;
        return FileStatus::CannotCreate;
    }

    // The user's languages, most wanted first: locale names separated by ':'
    // ("de_DE.UTF-8", "de-AT:en"); "" when the system names none.
    virtual std::string languages() { return ""; }
    // The program's language was chosen (the menu's setting, else the
    // system's): a back end with texts of its own (the browser page) follows it.
    virtual void languageChosen() {}

    // One line of the play log (a JSON object); ignored when there is no log.
    virtual void playLog(const std::string& line) = 0;

    // Where the window's last screenshot (F12) was saved, once: "" when
    // none was saved since the last call, so the menu can say where it went.
    virtual std::string screenshotSaved() { return ""; }

    // Whether the menu asks before Esc leaves it: true where leaving ends
    // nothing useful and only leaves a still screen (the browser's page,
    // which starts the menu again on a key); false where it ends the program.
    virtual bool asksBeforeQuit() const { return false; }

    // A fatal error has been shown on the screen and on standard error; the
    // desktop keeps it visible until a key or the window closes.
    virtual void fatalShown() = 0;

    // The end of the run, whatever ended it: the back end completes its output
    // files and closes its window. Returns the program's exit status: `status`,
    // or 1 when an output file could not be written.
    virtual int finish(int status) { return status; }
};

}  // namespace mq
