#include "report/results.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdio>
#include <tuple>

#include "text/utf8.h"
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

namespace {

// "09:15:00" as seconds since midnight; -1 for any other text.
std::int32_t secondsOfDay(const std::string& time) {
    auto digits = [&](std::size_t at) {
        const char a = time[at], b = time[at + 1];
        return a >= '0' && a <= '9' && b >= '0' && b <= '9' ? (a - '0') * 10 + (b - '0') : -1;
    };
    if (time.size() != 8 || time[2] != ':' || time[5] != ':') return -1;
    const int h = digits(0), m = digits(3), s = digits(6);
    return h < 0 || m < 0 || s < 0 ? -1 : h * 3600 + m * 60 + s;
}

}  // namespace

std::string nameKey(std::string_view name) {
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    name = name.substr(first, name.find_last_not_of(' ') - first + 1);
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        const Utf8Char d = decodeUtf8(name, i);
        if (d.length == 0) {  // no UTF-8: kept as it is
            out += name[i++];
            continue;
        }
        char32_t c = d.code;
        if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 0x20;
        appendUtf8(out, c);
        i += d.length;
    }
    return out;
}

std::string accountKey(std::string_view login) { return "\x01" + std::string(login); }

PlayerTally& LogTally::player(const GameRecord& g) {
    if (!current_ || g.date != currentDate_ || g.player != currentPlayer_ || g.account != currentAccount_) {
        // A pupil with an account is the account, whatever name was typed.
        currentKey_ = g.account.empty() ? nameKey(g.player) : accountKey(g.account);
        current_ = &days[g.date].players[currentKey_];  // map nodes stay where they are
        currentDate_ = g.date;
        currentPlayer_ = g.player;
        currentAccount_ = g.account;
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
    // order_ numbers the game being read: it counts the games handed on before it.
    const Moment now{secondsOfDay(g.time), order_, q.seconds};
    Moment& last = q.correct ? c.lastRight : c.lastWrong;
    if (last < now) last = now;
}

void LogTally::game(const GameRecord& g) {
    ++days[g.date].games;
    PlayerTally& t = player(g);
    PlayerRow& p = t.row;
    p.best = p.games == 0 ? g.score : std::max(p.best, g.score);
    ++p.games;
    p.seconds += g.playedSeconds();
    // The latest by time of day; of two at the same time, the one read last.
    const std::int64_t order = order_++;
    if (t.lastOrder < 0 || g.time >= t.lastTime) {
        p.last = g.score;
        t.lastTime = g.time;
        t.lastOrder = order;
    }
    // The day's first games in order of play; of two at the same time, the one read first.
    auto at = std::upper_bound(t.scores.begin(), t.scores.end(), g.time,
                               [](const std::string& time, const auto& s) { return time < s.first; });
    if (t.scores.size() < ListedScores || at != t.scores.end()) {
        t.scores.insert(at, {g.time, g.score});
        if (t.scores.size() > ListedScores) t.scores.pop_back();
    }
    // The name as first typed, without its outer spaces; an account's name
    // as the system keeps it.
    const std::string when = g.date + " " + g.time;
    const std::string& name = g.account.empty() ? g.player : g.accountName.empty() ? g.account : g.accountName;
    const std::size_t first = name.find_first_not_of(' ');
    const std::string shown = first == std::string::npos ? "" : name.substr(first, name.find_last_not_of(' ') - first + 1);
    if (!g.account.empty()) accounts[currentKey_] = {g.account, g.accountName};
    auto [named, added] = shownNames.try_emplace(currentKey_, when, shown);
    if (!added && when < named->second.first) named->second = {when, shown};
    current_ = nullptr;  // no pointer outlives its game: a copied tally stays sound
}

void LogTally::note(const std::string& text) {
    ++notesTotal;
    if (notes.size() < ListedNotes) notes.push_back(text);
}

namespace {

// One pupil's counts of a day added to another's (the same pupil under a
// typed name and under the account).
void addTally(PlayerTally& into, const PlayerTally& t) {
    PlayerRow& p = into.row;
    const PlayerRow& q = t.row;
    if (q.games > 0) p.best = p.games == 0 ? q.best : std::max(p.best, q.best);
    if (t.lastOrder >= 0 && (into.lastOrder < 0 || std::tie(t.lastTime, t.lastOrder) > std::tie(into.lastTime, into.lastOrder))) {
        p.last = q.last;
        into.lastTime = t.lastTime;
        into.lastOrder = t.lastOrder;
    }
    p.games += q.games;
    p.answered += q.answered;
    p.right += q.right;
    p.seconds += q.seconds;
    for (const auto& [pair, c] : t.pairs) {
        Counts& to = into.pairs[pair];
        to.asked += c.asked;
        to.wrong += c.wrong;
        if (to.lastWrong < c.lastWrong) to.lastWrong = c.lastWrong;
        if (to.lastRight < c.lastRight) to.lastRight = c.lastRight;
    }
    into.scores.insert(into.scores.end(), t.scores.begin(), t.scores.end());
    std::stable_sort(into.scores.begin(), into.scores.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (into.scores.size() > ListedScores) into.scores.resize(ListedScores);
}

// The typed names that are an account's pupil: a name key that is the
// login or the full name of exactly one account.
std::map<std::string, std::string> accountAliases(const LogTally& tally) {
    std::map<std::string, std::string> alias;
    std::map<std::string, int> uses;
    for (const auto& [key, names] : tally.accounts)
        for (const std::string& name : {names.first, names.second}) {
            const std::string k = nameKey(name);
            if (k.empty() || alias[k] == key) continue;
            ++uses[k];
            alias[k] = key;
        }
    for (const auto& [k, n] : uses)
        if (n > 1) alias.erase(k);
    std::erase_if(alias, [](const auto& a) { return a.second.empty(); });
    return alias;
}

// The restricted Damerau distance of two names is at most 1: one letter
// more, less or other, or two neighbours swapped.
bool oneSlipApart(const std::string& a, const std::string& b) {
    if (a == b) return false;
    const std::size_t m = a.size(), n = b.size();
    if (m > n + 1 || n > m + 1) return false;
    std::size_t i = 0;
    while (i < m && i < n && a[i] == b[i]) ++i;
    if (m == n) {
        if (a.substr(i + 1) == b.substr(i + 1)) return true;  // one other letter
        return i + 1 < m && a[i] == b[i + 1] && a[i + 1] == b[i] && a.substr(i + 2) == b.substr(i + 2);
    }
    return m > n ? a.substr(i + 1) == b.substr(i) : a.substr(i) == b.substr(i + 1);
}

// A name typed in at most this many games, one slip from a name with more,
// may be that pupil's.
constexpr std::int64_t SlipGames = 2;

}  // namespace

Results summarize(const LogTally& tally, const std::string& date) {
    Results r;
    for (const auto& [d, day] : tally.days)
        if (!d.empty()) r.dates.push_back(d);
    // A name typed in the browser that is an account's login or full name
    // counts as that account's pupil: the tallies are merged first, and only
    // when there is something to merge.
    const std::map<std::string, std::string> alias = accountAliases(tally);
    const bool merging = std::any_of(tally.days.begin(), tally.days.end(), [&](const auto& day) {
        return std::any_of(day.second.players.begin(), day.second.players.end(),
                           [&](const auto& pl) { return alias.count(pl.first) > 0; });
    });
    std::map<std::string, DayTally> merged;
    if (merging)
        for (const auto& [d, day] : tally.days) {
            DayTally& to = merged[d];
            to.games = day.games;
            for (const auto& [key, t] : day.players) {
                const auto at = alias.find(key);
                addTally(to.players[at == alias.end() ? key : at->second], t);
            }
        }
    const std::map<std::string, DayTally>& days = merging ? merged : tally.days;
    // Accounts that share a full name are told apart by their logins.
    std::map<std::string, int> fullNames;
    for (const auto& [key, names] : tally.accounts)
        if (!names.second.empty()) ++fullNames[names.second];
    auto shownName = [&](const std::string& key) {
        const auto at = tally.shownNames.find(key);
        const std::string name = at == tally.shownNames.end() ? key : at->second.second;
        const auto account = tally.accounts.find(key);
        if (account != tally.accounts.end() && fullNames[account->second.second] > 1)
            return name + " (" + account->second.first + ")";
        return name;
    };

    std::map<std::string, PlayerRow> players;                                          // by name key
    std::map<std::string, std::tuple<std::string, std::string, std::int64_t>> latest;  // date, time, order
    std::map<PairKey, PairRow> pairs;
    std::map<PairKey, std::map<std::string, std::int64_t>> misses;
    // Per pupil and pair: the last wrong and the last right answer, by date, then moment.
    using When = std::pair<std::string, Moment>;
    std::map<std::pair<std::string, PairKey>, std::pair<When, When>> lastAnswers;
    for (const auto& [d, day] : days) {
        if (!date.empty() && d != date) continue;
        r.games += day.games;
        for (const auto& [key, t] : day.players) {
            const std::string name = shownName(key);
            PlayerRow& p = players[key];
            const PlayerRow& q = t.row;
            p.name = name;
            if (q.games > 0) {
                p.best = p.games == 0 ? q.best : std::max(p.best, q.best);
                auto when = std::make_tuple(d, t.lastTime, t.lastOrder);
                auto [at, first] = latest.try_emplace(key, when);
                if (first || when > at->second) {
                    at->second = when;
                    p.last = q.last;
                }
            }
            p.games += q.games;
            p.answered += q.answered;
            p.right += q.right;
            p.seconds += q.seconds;
            DayRow dayRow{d, name, q.games, q.right, q.answered - q.right, q.best, {}, q.seconds};
            for (const auto& s : t.scores) dayRow.scores.push_back(s.second);
            r.days.push_back(std::move(dayRow));
            for (const auto& [pair, c] : t.pairs) {
                PairRow& row = pairs[pair];
                row.pair = pair;
                row.asked += c.asked;
                row.wrong += c.wrong;
                if (c.wrong > 0) misses[pair][name] += c.wrong;
                auto& [wrong, right] = lastAnswers[{key, pair}];
                if (c.lastWrong.order >= 0 && wrong < When{d, c.lastWrong}) wrong = {d, c.lastWrong};
                if (c.lastRight.order >= 0 && right < When{d, c.lastRight}) right = {d, c.lastRight};
            }
        }
    }
    for (auto& [key, row] : players) r.players.push_back(row);
    // Typed names (never accounts) one slip apart, the one with few games
    // perhaps a slip of the other's pupil.
    for (const auto& [key, row] : players)
        for (const auto& [otherKey, other] : players)
            if (key[0] != '\x01' && otherKey[0] != '\x01' && key.size() >= 3 && otherKey.size() >= 3 &&
                row.games <= SlipGames && row.games < other.games && oneSlipApart(key, otherKey))
                r.slips.push_back({row.name, other.name, row.games, other.games});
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
    // By date, then name key (the tally's order), then as `pairs`; room for
    // all at once, as the rows of a term are many.
    std::size_t rows = 0;
    for (const auto& [d, day] : days)
        if (date.empty() || d == date)
            for (const auto& [key, t] : day.players) rows += t.pairs.size();
    r.playerPairs.reserve(rows);
    for (const auto& [d, day] : days) {
        if (!date.empty() && d != date) continue;
        for (const auto& [key, t] : day.players) {
            const std::size_t first = r.playerPairs.size();
            const std::string name = shownName(key);
            for (const auto& [pair, c] : t.pairs) r.playerPairs.push_back({d, name, pair, c.asked, c.wrong});
            std::sort(r.playerPairs.begin() + static_cast<std::ptrdiff_t>(first), r.playerPairs.end(),
                      [&](const PlayerPairRow& a, const PlayerPairRow& b) { return rank[a.pair] < rank[b.pair]; });
        }
    }
    // A pair to practise: its last answer was wrong (a wrong one never followed by a right one).
    std::string practiceKey;
    for (const auto& [at, answers] : lastAnswers) {
        const auto& [wrong, right] = answers;
        if (wrong.second.order < 0 || (right.second.order >= 0 && wrong < right)) continue;
        if (r.practice.empty() || practiceKey != at.first) {
            r.practice.push_back({shownName(at.first), {}});
            practiceKey = at.first;
        }
        r.practice.back().pairs.push_back(at.second);
    }
    for (PracticeRow& p : r.practice)
        std::stable_sort(p.pairs.begin(), p.pairs.end(),
                         [&](const PairKey& a, const PairKey& b) { return rank[a] < rank[b]; });
    return r;
}

std::vector<PupilDays> daysByPupil(const Results& r) {
    std::map<std::string, std::vector<const DayRow*>> byName;
    for (const DayRow& d : r.days) byName[d.player].push_back(&d);  // days come by date
    std::vector<PupilDays> out;
    for (const PlayerRow& p : r.players) {
        auto at = byName.find(p.name);
        if (at != byName.end()) out.push_back({p.name, std::move(at->second)});
    }
    return out;
}

}  // namespace mq::report
