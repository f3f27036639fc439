// The tables of the results: per player and per pair of words, from the
// games of the play logs. Shared by the report tool and the menu.
#pragma once

#include <string>
#include <vector>

#include "report/playlog.h"

namespace mq::report {

struct PlayerRow {
    std::string name;  // "" for games without a name
    int games = 0;
    int best = 0, last = 0;  // scores; `last` of the latest game by date and time
    int answered = 0, right = 0;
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
    auto operator<=>(const PairKey&) const = default;
};

struct Miss {
    std::string player;
    int times = 0;
};

struct PairRow {
    PairKey pair;
    int asked = 0, wrong = 0;
    std::vector<Miss> missedBy;  // most misses first
};

struct PlayerPairRow {
    std::string player;
    PairKey pair;
    int asked = 0, wrong = 0;
};

struct Results {
    std::vector<PlayerRow> players;          // by name
    std::vector<PairRow> pairs;              // hardest first
    std::vector<PlayerPairRow> playerPairs;  // by player, then as `pairs`
    std::vector<std::string> dates;          // every date of the games read, oldest first
    int games = 0;
};

// The tables for the games of one date ("" = every date).
Results summarize(const std::vector<GameRecord>& games, const std::string& date = "");

// Shown texts shared by the report and the menu.
std::string playerLabel(const std::string& name);  // "(no name)" for ""
std::string percentRight(int right, int answered);  // "75%", "-" when none answered
std::string playTime(double seconds);               // "4:05", "1:02:09"

}  // namespace mq::report
