#include "report/results.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdio>
#include <set>
#include <tuple>

#include "text/language.h"

namespace mq::report {

std::string playerLabel(const std::string& name) { return name.empty() ? tr("(no name)") : name; }

std::string percentRight(int right, int answered) {
    if (answered <= 0) return "-";
    return std::to_string(static_cast<int>(std::lround(100.0 * right / answered))) + "%";
}

std::string playTime(double seconds) {
    const long total = seconds > 0 ? std::lround(seconds) : 0;
    const long h = total / 3600, m = total / 60 % 60, s = total % 60;
    char buf[32];
    if (h > 0) std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", h, m, s);
    else std::snprintf(buf, sizeof buf, "%ld:%02ld", m, s);
    return buf;
}

Results summarize(const std::vector<GameRecord>& all, const std::string& date) {
    Results r;
    std::set<std::string> dates;
    std::vector<const GameRecord*> games;
    for (const GameRecord& g : all) {
        if (!g.date.empty()) dates.insert(g.date);
        if (date.empty() || g.date == date) games.push_back(&g);
    }
    r.dates.assign(dates.begin(), dates.end());
    // Oldest first, so the last game seen is a player's latest.
    std::stable_sort(games.begin(), games.end(), [](const GameRecord* a, const GameRecord* b) {
        return std::tie(a->date, a->time) < std::tie(b->date, b->time);
    });
    r.games = static_cast<int>(games.size());

    std::map<std::string, PlayerRow> players;
    std::map<PairKey, PairRow> pairs;
    std::map<std::pair<std::string, PairKey>, PlayerPairRow> playerPairs;
    std::map<PairKey, std::map<std::string, int>> misses;
    for (const GameRecord* g : games) {
        PlayerRow& p = players[g->player];
        p.name = g->player;
        p.best = p.games == 0 ? g->score : std::max(p.best, g->score);
        p.last = g->score;
        ++p.games;
        p.seconds += std::max(0.0, g->lastSeconds - g->startSeconds);
        for (const Question& q : g->questions) {
            ++p.answered;
            if (q.correct) ++p.right;
            const PairKey key{g->topic, g->title, q.leftEntry, q.rightEntry, q.leftWord, q.rightWord, q.together};
            PairRow& row = pairs[key];
            row.pair = key;
            ++row.asked;
            PlayerPairRow& pp = playerPairs[{g->player, key}];
            pp.player = g->player;
            pp.pair = key;
            ++pp.asked;
            if (!q.correct) {
                ++row.wrong;
                ++pp.wrong;
                ++misses[key][g->player];
            }
        }
    }
    for (auto& [name, row] : players) r.players.push_back(row);
    for (auto& [key, row] : pairs) {
        for (const auto& [player, times] : misses[key]) row.missedBy.push_back({player, times});
        std::stable_sort(row.missedBy.begin(), row.missedBy.end(),
                         [](const Miss& a, const Miss& b) { return a.times > b.times; });
        r.pairs.push_back(row);
    }
    // Hardest first: most wrong answers, then the larger share wrong, then the most asked.
    auto harder = [](const PairRow& a, const PairRow& b) {
        if (a.wrong != b.wrong) return a.wrong > b.wrong;
        if (a.wrong * b.asked != b.wrong * a.asked) return a.wrong * b.asked > b.wrong * a.asked;
        return a.asked > b.asked;
    };
    std::stable_sort(r.pairs.begin(), r.pairs.end(), harder);
    std::map<PairKey, std::size_t> rank;
    for (std::size_t i = 0; i < r.pairs.size(); ++i) rank[r.pairs[i].pair] = i;
    for (auto& [key, row] : playerPairs) r.playerPairs.push_back(row);
    std::stable_sort(r.playerPairs.begin(), r.playerPairs.end(), [&](const PlayerPairRow& a, const PlayerPairRow& b) {
        if (a.player != b.player) return a.player < b.player;
        return rank[a.pair] < rank[b.pair];
    });
    return r;
}

}  // namespace mq::report
