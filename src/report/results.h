// The tables of the results: per player and per pair of words, from the
// counts of the games of the play logs. Shared by the report tool and the menu.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "report/playlog.h"

namespace mq::report {

struct PlayerRow {
    std::string name;  // "" for games without a name
    std::int64_t games = 0;
    std::int64_t best = 0, last = 0;  // scores; `last` of the latest game by date and time
    std::int64_t answered = 0, right = 0;
    double seconds = 0;  // time played
};

// A pair as the question showed it: the left word of one entry and the right
// word of another (or the same: then they belong together).
struct PairKey {
    int topic = -1;
    std::string title;
    int leftEntry = 0, rightEntry = 0;
    std::string leftWord, rightWord;
    bool together = false;
    // Field by field, in this order (spelt out: the browser build's standard
    // library has no three-way comparison of strings).
    auto fields() const { return std::tie(topic, title, leftEntry, rightEntry, leftWord, rightWord, together); }
    bool operator==(const PairKey& o) const { return fields() == o.fields(); }
    bool operator<(const PairKey& o) const { return fields() < o.fields(); }
};

struct Miss {
    std::string player;
    std::int64_t times = 0;
};

struct PairRow {
    PairKey pair;
    std::int64_t asked = 0, wrong = 0;
    std::vector<Miss> missedBy;  // most misses first
};

struct PlayerPairRow {
    std::string date;  // "" for games without one
    std::string player;
    PairKey pair;
    std::int64_t asked = 0, wrong = 0;
};

// A pupil's pairs to practise: answered wrong, and not answered right since.
struct PracticeRow {
    std::string player;
    std::vector<PairKey> pairs;  // hardest first, as `pairs`
};

// One pupil's games of one day.
struct DayRow {
    std::string date, player;
    std::int64_t games = 0, right = 0, wrong = 0, best = 0;
    std::vector<std::int64_t> scores;  // the first ListedScores games, in order of play
    double seconds = 0;
};

// Two names typed on a shared account that may be one pupil's: one a slip
// of the other ("Bne" beside "Ben"), with few games.
struct Slip {
    std::string name, like;
    std::int64_t games = 0, likeGames = 0;
};

struct Results {
    std::vector<PlayerRow> players;          // by name
    std::vector<PairRow> pairs;              // hardest first
    std::vector<PlayerPairRow> playerPairs;  // by date, then player, then as `pairs`
    std::vector<PracticeRow> practice;       // by player; pupils with pairs to practise only
    std::vector<DayRow> days;                // by date, then player
    std::vector<std::string> dates;          // every date of the games read, oldest first
    std::vector<Slip> slips;                 // by name
    std::int64_t games = 0;
};

// The counts of the games read so far, by date, then by player and by pair:
// all the report keeps of the logs, so its memory grows with the players and
// pairs, never with the length of the logs.
// A moment of a day: a game's time of day (seconds since midnight, -1 when
// the log has none), its place in reading order and its clock, compared in
// that order.
struct Moment {
    std::int32_t time = -1;
    std::int64_t order = -1;
    double seconds = 0;
    auto fields() const { return std::tie(time, order, seconds); }
    bool operator<(const Moment& o) const { return fields() < o.fields(); }
};

struct Counts {
    std::int64_t asked = 0, wrong = 0;
    Moment lastWrong, lastRight;  // order -1: none
};

struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const;
};

struct PlayerTally {
    PlayerRow row;  // without its name
    // The latest game so far: its time of day and its place in reading order.
    std::string lastTime;
    std::int64_t lastOrder = -1;
    std::unordered_map<PairKey, Counts, PairKeyHash> pairs;
    // The scores of the day's first games by time of day.
    std::vector<std::pair<std::string, std::int64_t>> scores;
};

// Of a day's games, the scores listed one by one.
constexpr std::size_t ListedScores = 12;

// A name as compared: outer spaces dropped, letters in small letters (ASCII
// and the Latin-1 letters, Ä as ä).
std::string nameKey(std::string_view name);

// The key of a pupil known by an account: the login behind a mark that no
// name key starts with, so an account never meets a typed name by chance.
std::string accountKey(std::string_view login);

struct DayTally {
    std::int64_t games = 0;
    std::map<std::string, PlayerTally> players;
};

class LogTally : public GameSink {
public:
    // The lines left out are all counted; only the first ones are listed.
    static constexpr std::size_t ListedNotes = 20;

    void question(const GameRecord& game, const Question& q) override;
    void game(const GameRecord& game) override;
    void note(const std::string& text) override;

    std::map<std::string, DayTally> days;  // by date, "" for games without one; players by nameKey or accountKey
    // Each name key's name as first typed: the earliest game's, by date and
    // time; an account's full name (else its login).
    std::map<std::string, std::pair<std::string, std::string>> shownNames;  // key: (date time, name)
    // Each account key's login and full name: a name typed where there are
    // no accounts (in the browser) that is one of these is the account's pupil.
    std::map<std::string, std::pair<std::string, std::string>> accounts;
    std::vector<std::string> notes;  // the first ListedNotes lines left out, and why
    std::int64_t notesTotal = 0;     // every line left out
    int logs = 0;                    // logs read

private:
    PlayerTally& player(const GameRecord& game);

    std::int64_t order_ = 0;
    // The tally of the game being read, found once for all its questions.
    PlayerTally* current_ = nullptr;
    std::string currentDate_, currentPlayer_, currentAccount_;
    std::string currentKey_;
};

// The tables for the games of one date ("" = every date).
Results summarize(const LogTally& tally, const std::string& date = "");

// One pupil's days, in order: the days table read pupil by pupil.
struct PupilDays {
    std::string player;
    std::vector<const DayRow*> days;  // into the Results they came from, by date
};
// Every pupil of `results.players` with days, in the players' order.
std::vector<PupilDays> daysByPupil(const Results& results);

// Shown texts shared by the report and the menu.
std::string playerLabel(const std::string& name);                     // "(no name)" for ""
std::string percentRight(std::int64_t right, std::int64_t answered);  // "75%", "-" when none answered
std::string playTime(double seconds);                                 // "4:05", "1:02:09"

}  // namespace mq::report
