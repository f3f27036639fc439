// Whole scripted games through runProgram on the in-memory platform. A
// driver watches the game at every key poll and types like a player would.
#include <gtest/gtest.h>

#include <cstring>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devices/keyboard.h"
#include "game/flow.h"
#include "support/fixtures.h"

namespace mq::test {
namespace {

constexpr std::int64_t Second = 1'000'000'000;

// One word list entry paired with itself: every question's pair belongs together.
const std::string OneEntry = "0\r\n0\r\n0\r\nsun,-1,moon,-1\r\n";

struct Player {
    TestPlatform p;
    std::unique_ptr<Game> g;
    std::function<void(Game&, TestPlatform&)> driver;
    std::vector<std::int64_t> frameTimes;
    int status = -1;

    explicit Player(const GameSettings& s, const std::string& words = simpleWordList()) {
        writeStandardFiles(p, s);
        writeWordList(p, s.topicNumber, words);
        p.stopAtNanos = 600 * Second;
        g = makeGame(p);
        g->frameHook = [](Game& gg, void* self) {
            static_cast<Player*>(self)->frameTimes.push_back(static_cast<TestPlatform*>(gg.platform)->now);
        };
        g->frameHookContext = this;
        p.onPoll = [this](TestPlatform& tp) {
            if (driver) driver(*g, tp);
        };
    }
    void run() { status = runProgram(*g); }
    std::vector<std::string> events(const char* name) const {
        std::vector<std::string> out;
        const std::string tag = std::string("\"event\":\"") + name + "\"";
        for (const auto& l : p.logLines)
            if (l.find(tag) != std::string::npos) out.push_back(l);
        return out;
    }
    int clicks() const {  // score clicks: 800 Hz steps shorter than a beep
        int n = 0;
        for (const auto& s : p.sounds) n += s.frequency == 800 && s.units < 128;
        return n;
    }
};

bool inPlay(const Game& g) { return std::strcmp(g.place, "stepPlayer") == 0; }
bool inQuestion(const Game& g) { return std::strcmp(g.place, "askQuestion") == 0; }
bool atGameOver(const Game& g) { return std::strcmp(g.place, "showHighScores") == 0; }
bool inEditor(const Game& g) { return std::strcmp(g.place, "editLine") == 0; }

// Walks left from the start cell and turns up in the column of prize k.
struct ToPrize {
    int k = 1;
    bool left = false, up = false;
    void operator()(Game& g, TestPlatform& p) {
        if (!inPlay(g) || !p.keys.empty()) return;
        const int column = 8 * g.prizeCellX[k] - 1;
        if (!left && g.playerX == 279 && g.playerY == 171) p.keys.push_back(KeyLeft), left = true;
        if (left && !up && g.playerX > column && g.playerX < column + 20) p.keys.push_back(KeyUp), up = true;
    }
};

// Walks left at the first chance, Esc after `escAfter` frames of each game,
// then at the game over: Esc in the initials editor if asked, "x" (ignored),
// and "y" for another game or "n" after the last of `games`.
void scriptedEsc(Player& pl, std::size_t escAfter, int games) {
    auto state = std::make_shared<std::array<int, 3>>();  // walked, escaped, games over
    pl.driver = [&pl, state, escAfter, games](Game& g, TestPlatform& p) {
        auto& [walked, escaped, over] = *state;
        if (inPlay(g) && !walked) p.keys.push_back(KeyLeft), walked = 1;
        // Esc after this game's share of frames (a key typed with another in one step would be lost).
        if (inPlay(g) && !escaped && p.keys.empty() && pl.frameTimes.size() >= escAfter * (over + 1))
            p.keys.push_back("\x1b"), escaped = 1;
        if (inEditor(g) && p.keys.empty()) p.keys.push_back("\x1b");
        if (atGameOver(g) && !inEditor(g) && p.keys.empty()) {
            ++over;
            p.keys.push_back("x");
            p.keys.push_back(over < games ? "y" : "n");
            walked = escaped = 0;
        }
    };
}

TEST(Games, TheSameKeysGiveTheSameGame) {
    std::vector<std::string> logs[2];
    std::vector<std::uint8_t> screens[2];
    for (int run = 0; run < 2; ++run) {
        Player pl(defaultSettings());
        scriptedEsc(pl, 60, 2);
        pl.run();
        logs[run] = pl.p.logLines;
        screens[run].assign(pl.g->screen.pixels.begin(), pl.g->screen.pixels.end());
    }
    EXPECT_EQ(logs[0], logs[1]);
    EXPECT_EQ(screens[0], screens[1]);
    EXPECT_GE(logs[0].size(), 6u);
}

}  // namespace
}  // namespace mq::test
