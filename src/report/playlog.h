// Reading play logs: the JSON lines the game writes, turned into one record
// per game. Shared by the report tool and the menu's Results screen.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mq::report {

// One value of a log line. Arrays and objects are checked but not kept.
struct LogValue {
    enum class Kind { Null, Bool, Number, String, Other } kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;  // UTF-8
};

using LogLine = std::map<std::string, LogValue, std::less<>>;

// One JSON object; nullopt when the text is not exactly one object.
std::optional<LogLine> parseLogLine(std::string_view text);

struct Question {
    int leftEntry = 0, rightEntry = 0;  // numbered from 1, as the menu shows them
    std::string leftWord, rightWord;
    bool together = false;  // the two words belong together
    bool correct = false;
};

struct GameRecord {
    std::string source;  // the log's name
    int logVersion = 1;  // 1: the first logs, without names and settings
    std::string player;  // UTF-8, "" when not given
    std::string date, time;  // "2026-03-04", "09:15:00"; "" when the log has none
    int topic = -1;
    std::string title;
    int skill = -1, chaserStyle = -1, lives = -1, quizMode = -1;
    std::vector<Question> questions;
    int score = 0;
    bool ended = false;  // the game-over line was written
    double startSeconds = 0, lastSeconds = 0;
};

// The log format the game writes and this reader knows; newer ones are read
// as far as known. 2 numbers entries from 1 as the menu does and names the
// player and the game's settings.
constexpr int CurrentLogVersion = 2;

struct LogRead {
    std::vector<GameRecord> games;
    std::vector<std::string> notes;  // lines that were left out, and why
};

// Reads one log's text; `source` names it in the records and notes. Lines
// that are not log lines (a log cut off in the middle of a line, another
// program's output) are left out with a note; the rest still counts.
void readPlayLog(std::string_view text, const std::string& source, LogRead& into);

// Files that hold play logs when a folder is read: "*.jsonl" and "*.log".
bool isLogFileName(std::string_view name);

}  // namespace mq::report
