// The menu's own settings, kept in "menu.cfg" of the game directory (the
// game's "parms.dat" stays as the game reads it): whether Play starts the
// game with a play log, whether it asks the player's name for it, and the
// menu's language.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/content_files.h"
#include "platform/menu_platform.h"

namespace mq::menu {

inline const char* const MenuOptionsFile = "menu.cfg";
inline const char* const LogFolder = "logs";
constexpr int MaxPlayerName = 20;

struct MenuOptions {
    bool playLog = false;
    bool askName = true;
    std::string language;    // a language code, "" for the system's ("language = auto")
    bool newOrder = true;    // Play gives the game a random start from the clock
    std::string teacherPin;  // the PIN's salted hash (teacher_lock.h); "" for none
    // Where each pupil has an account: whether a pupil may type another
    // name than the account's.
    bool otherNames = true;
    std::string reportFolder;             // absolute; "" for the teacher's own (MenuPlatform::ownReportFolder)
    std::vector<std::string> logFolders;  // absolute; more play logs read with those of "logs"
    bool operator==(const MenuOptions&) const = default;
};

// The teacher's PIN of a menu.cfg that cannot be read, or whose PIN line is
// empty: no record, so no PIN matches it and the teacher's screens stay locked.
inline const char* const DamagedPin = "?";

struct MenuOptionsRead {
    ReadResult result;
    MenuOptions options;  // the defaults where the file says nothing
};

// Lines "name = on" or "name = off" (play_log, ask_name, new_order,
// other_names), "language = CODE" (or auto), "teacher_pin = RECORD",
// "report_folder = PATH" and "log_folder = PATH" (one line per folder; an
// absolute path, as the teacher's folders are not the game's); lines of unknown
// names are skipped whatever their value, so a newer menu's file still reads.
// A damaged line makes the result Unreadable; the PIN is read whatever
// stands before or after it, and a damaged PIN record is kept as it is.
MenuOptionsRead parseMenuOptions(const Bytes& file);
MenuOptionsRead readMenuOptions(MenuPlatform& p);
Bytes menuOptionsBytes(const MenuOptions& options);

// A random generator state for a game from the clock: the date and time and
// the seconds since the program started (fractions count). Never the game's
// own start state, so a game the menu starts always logs its state.
std::uint32_t seedFromClock(const DateTime& now, double elapsedSeconds);

// A player's name as part of a file name: ASCII letters, digits, - and _
// kept, every other character "_", at most MaxPlayerName characters. So no
// name can reach outside the log folder or make a hidden file.
std::string fileNamePart(std::string_view name);

// "logs/2026-03-04_09-15-00_Anna.jsonl" (no "_Anna" for an empty name), with
// "-2", "-3", ... before the extension when the name is one of `taken` (the
// names already in the log folder).
std::string logFileName(const DateTime& when, std::string_view player, const std::vector<std::string>& taken);

}  // namespace mq::menu
