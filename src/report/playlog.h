// Reading play logs: the JSON lines the game writes, turned into questions
// and games as they are read. Shared by the report tool and the menu's
// Results screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/log_format.h"

namespace mq::report {

// One value of a log line. Arrays and objects are checked but not kept.
struct LogValue {
    enum class Kind { Null, Bool, Number, String, Other } kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;  // UTF-8
};

// The fields of one line in their order; of a name given twice, the last counts.
struct LogLine {
    std::vector<std::pair<std::string, LogValue>> fields;
    const LogValue* find(std::string_view name) const;
    const LogValue& at(std::string_view name) const;  // throws std::out_of_range
};

// One JSON object; nullopt when the text is not exactly one object.
std::optional<LogLine> parseLogLine(std::string_view text);

struct Question {
    int leftEntry = 0, rightEntry = 0;  // numbered from 1, as the menu shows them
    std::string leftWord, rightWord;
    bool together = false;  // the two words belong together
    bool correct = false;
    double seconds = 0;       // the game's clock when the answer was logged
    double openSeconds = -1;  // how long the question stood open; -1 when the log does not say
};

// A question's share of the time played is at most this; the rest of a
// question left open longer (a pupil gone from the screen) is not play.
constexpr double QuestionShareCap = 60;

// One game as its log lines tell it. Its questions are handed on one by one
// as they are read, so a game of any length takes the same memory.
struct GameRecord {
    std::string source;      // the log's name
    int logVersion = 1;      // 1: the first logs, without names and settings
    std::string player;      // UTF-8, "" when not given
    // The pupil's account where each pupil has one (a class folder): its
    // login and full name; "" for a name typed on a shared account.
    std::string account, accountName;
    std::string date, time;  // "2026-03-04", "09:15:00"; "" when the log has none
    int topic = -1;
    std::string title;
    int skill = -1, chaserStyle = -1, lives = -1, quizMode = -1;
    std::int64_t score = 0;
    bool ended = false;  // the game-over line was written
    double startSeconds = 0, lastSeconds = 0;
    double idleSeconds = 0;  // open time of its questions beyond QuestionShareCap
    // The time played: from its start to its last line, less the idle time.
    double playedSeconds() const;
};

// The log format the game writes and this reader knows (game/log_format.h).
using mq::CurrentLogVersion;

// Where the reader hands what it reads: each question of the game being
// read, each game once it is complete, and each line it leaves out.
class GameSink {
public:
    virtual ~GameSink() = default;
    virtual void question(const GameRecord& game, const Question& q) = 0;
    virtual void game(const GameRecord& game) = 0;
    virtual void note(const std::string& text) = 0;
};

// Reads one log as a stream: feed() pieces of any size, then finish(). Only
// the line being read and the game being read are kept. Lines that are not
// log lines (a log cut off in the middle of a line, another program's
// output, a time that is no time of a game) are left out with a note; the
// rest still counts. A `game_start` line always starts a new game, also
// right after the cut-off rest of another game's line.
class PlayLogReader {
public:
    // Longer lines are not the game's (its longest is well under 1 KB).
    static constexpr std::size_t MaxLine = 64 * 1024;

    PlayLogReader(std::string source, GameSink& sink) : source_(std::move(source)), sink_(sink) {}
    void feed(std::string_view piece);
    void finish();

private:
    void line(std::string_view text, bool cut);
    void logLine(const LogLine& line, std::string_view event, double seconds);
    void endGame();
    void note(const std::string& why);

    std::string source_;
    GameSink& sink_;
    std::string partial_;    // the start of a line whose end has not come yet
    bool overlong_ = false;  // the line being read is past MaxLine: skipped to its end
    std::int64_t number_ = 0;
    std::optional<GameRecord> game_;
    int newerNoted_ = 0;  // the newer log version already noted
};

// A whole log's text through a PlayLogReader.
void readPlayLog(std::string_view text, const std::string& source, GameSink& sink);

// Files that hold play logs when a folder is read: "*.jsonl" and "*.log".
bool isLogFileName(std::string_view name);

}  // namespace mq::report
