#include "report/results.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdio>
#include <tuple>

#include "text/language.h"

namespace mq::report {

std::string playerLabel(const std::string& name) { return name.empty() ? tr("(no name)") : name; }

std::string percentRight(std::int64_t right, std::int64_t answered) {
    if (answered <= 0) return "-";
    return std::to_string(std::llround(100.0 * static_cast<double>(right) / static_cast<double>(answered))) + "%";
}

std::string playTime(double seconds) {
    // Beyond a lifetime of play the sum is no time to show: a bound keeps it a number.
    const long long total = seconds > 0 ? std::llround(std::min(seconds, 1e15)) : 0;
    const long long h = total / 3600, m = total / 60 % 60, s = total % 60;
    char buf[48];
    if (h > 0) std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", h, m, s);
    else std::snprintf(buf, sizeof buf, "%lld:%02lld", m, s);
    return buf;
}

std::size_t PairKeyHash::operator()(const PairKey& k) const {
    std::size_t h = std::hash<std::string>()(k.title);
    for (const std::size_t part : {std::hash<std::string>()(k.leftWord), std::hash<std::string>()(k.rightWord),
                                   static_cast<std::size_t>(k.topic), static_cast<std::size_t>(k.leftEntry),
                                   static_cast<std::size_t>(k.rightEntry), static_cast<std::size_t>(k.together)})
        h = h * 1000003u ^ part;
    return h;
}

PlayerTally& LogTally::player(const GameRecord& g) {
    if (!current_ || g.date != currentDate_ || g.player != currentPlayer_) {
        current_ = &days[g.date].players[g.player];  // map nodes stay where they are
        currentDate_ = g.date;
        currentPlayer_ = g.player;
    }
    return *current_;
}

void LogTally::question(const GameRecord& g, const Question& q) {
    PlayerTally& t = player(g);
    ++t.row.answered;
    if (q.correct) ++t.row.right;
    Counts& c = t.pairs[PairKey{g.topic, g.title, q.leftEntry, q.rightEntry, q.leftWord, q.rightWord, q.together}];
    ++c.asked;
    if (!q.correct) ++c.wrong;
}

void LogTally::game(const GameRecord& g) {
    ++days[g.date].games;
    PlayerTally& t = player(g);
    PlayerRow& p = t.row;
    p.best = p.games == 0 ? g.score : std::max(p.best, g.score);
    ++p.games;
    p.seconds += std::max(0.0, g.lastSeconds - g.startSeconds);
    // The latest by time of day; of two at the same time, the one read last.
    const std::int64_t order = order_++;
    if (t.lastOrder < 0 || g.time >= t.lastTime) {
        p.last = g.score;
        t.lastTime = g.time;
        t.lastOrder = order;
    }
    current_ = nullptr;  // no pointer outlives its game: a copied tally stays sound
}

void LogTally::note(const std::string& text) {
    ++notesTotal;
    if (notes.size() < ListedNotes) notes.push_back(text);
}

Results summarize(const LogTally& tally, const std::string& date) {
    Results r;
    for (const auto& [d, day] : tally.days)
        if (!d.empty()) r.dates.push_back(d);

    std::map<std::string, PlayerRow> players;
    std::map<std::string, std::tuple<std::string, std::string, std::int64_t>> latest;  // date, time, order
    std::map<PairKey, PairRow> pairs;
    std::map<std::pair<std::string, PairKey>, PlayerPairRow> playerPairs;
    std::map<PairKey, std::map<std::string, std::int64_t>> misses;
    for (const auto& [d, day] : tally.days) {
        if (!date.empty() && d != date) continue;
        r.games += day.games;
        for (const auto& [name, t] : day.players) {
            PlayerRow& p = players[name];
            const PlayerRow& q = t.row;
            p.name = name;
            if (q.games > 0) {
                p.best = p.games == 0 ? q.best : std::max(p.best, q.best);
                auto when = std::make_tuple(d, t.lastTime, t.lastOrder);
                auto [at, first] = latest.try_emplace(name, when);
                if (first || when > at->second) {
                    at->second = when;
                    p.last = q.last;
                }
            }
            p.games += q.games;
            p.answered += q.answered;
            p.right += q.right;
            p.seconds += q.seconds;
            for (const auto& [pair, c] : t.pairs) {
                PairRow& row = pairs[pair];
                row.pair = pair;
                row.asked += c.asked;
                row.wrong += c.wrong;
                PlayerPairRow& pp = playerPairs[{name, pair}];
                pp.player = name;
                pp.pair = pair;
                pp.asked += c.asked;
                pp.wrong += c.wrong;
                if (c.wrong > 0) misses[pair][name] += c.wrong;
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
