// The files of a game directory that the menu program and the content tool
// read and write: "parms.dat", "titles.txt", the word lists and "his.txt",
// over the files' descriptions in game/file_formats.h.
// Readers never end the program: a file that cannot be read gives a message
// instead, and the menu then leaves it alone. Writers produce files that the
// game's own readers read back unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/limits.h"
#include "game/file_formats.h"
#include "game/game.h"
#include "platform/game_files.h"

namespace mq {

using Bytes = std::vector<std::uint8_t>;

// How a file came out of reading: there, missing (may be created), or there
// but unreadable (must not be overwritten; `message` says why).
enum class ReadState { Ok, Missing, Unreadable };

struct ReadResult {
    ReadState state = ReadState::Ok;
    std::string message;
    bool ok() const { return state == ReadState::Ok; }
};

// ------------------------------------------------------------ item texts --

// The text to write on a line so that the item reader gives `text` back:
// plain, or between double quotes when it has a comma or outer blanks or
// starts with a quote. Empty when that is impossible (a double quote in a
// text that needs quotes, or a control character).
std::optional<std::string> itemText(std::string_view text);

// The position of the first character the game's font cannot show (one it
// draws blank that is not the blank itself), or npos. The content tool's
// check applies the same rule.
std::size_t firstUnshown(std::string_view text);

// "" when the game can use the text as a word (or title), else the reason.
std::string checkWord(std::string_view word);
std::string checkTitle(std::string_view title);

// ------------------------------------------------------------- settings --

struct SettingsRead {
    ReadResult result;
    GameSettings settings;  // words the file lacks stay 0, as the game has them
};

SettingsRead parseSettings(const Bytes& file);
SettingsRead readSettings(GameFiles& p);
Bytes settingsBytes(const GameSettings& s);  // the 27-byte memory image

// --------------------------------------------------------------- titles --

struct TitlesRead {
    ReadResult result;
    Titles titles;
};

TitlesRead parseTitles(const Bytes& file);
TitlesRead readTitles(GameFiles& p);
// Empty when a title cannot be written; `problem` then names it.
std::optional<Bytes> titlesBytes(const Titles& titles, std::string* problem = nullptr);

// ------------------------------------------------------------ word lists --

struct WordListRead {
    ReadResult result;
    WordListData list;
};

WordListRead parseWordList(const Bytes& file, const std::string& name = "The word list");
WordListRead readWordListFile(GameFiles& p, int topic);
// "" when the list can be saved for the game, else the first problem.
std::string checkWordList(const WordListData& list);
// Empty when checkWordList finds a problem.
std::optional<Bytes> wordListBytes(const WordListData& list, std::string* problem = nullptr);

// ----------------------------------------------------------- high scores --

struct HighScoresRead {
    ReadResult result;
    ScoreInitials initials;
    Scores score{};
};

HighScoresRead parseHighScores(const Bytes& file);
HighScoresRead readHighScores(GameFiles& p);
Bytes emptyHighScoresBytes();  // five entries of no initials and 0, as the game writes them

// ---------------------------------------------------------------- saving --

// The backup name of a converted or replaced file: "title3.bak".
std::string backupName(const std::string& name);

// Writes a whole file through the platform (which replaces it atomically);
// "" on success, else a line saying what went wrong.
std::string saveFile(GameFiles& p, const std::string& name, const Bytes& data);

}  // namespace mq
