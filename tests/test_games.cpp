// Whole scripted games through runProgram on the in-memory platform. A
// driver watches the game at every key poll and after every frame and types
// like a player would; small mazes make each scenario certain.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devices/keyboard.h"
#include "devices/strings_clock_random.h"
#include "game/control.h"
#include "flow/flow.h"
#include "support/fixtures.h"

namespace mq::test {
namespace {

constexpr std::int64_t Second = 1'000'000'000;
const std::string Esc = "\x1b", Enter = "\r";

// One word list entry paired with itself: every question's pair belongs together.
const std::string OneEntry = "0\r\n0\r\n0\r\nsun,-1,moon,-1\r\n";

// The platform with a hook on every sound step, so a test can see the game
// state at each score click.
struct GamePlatform : TestPlatform {
    std::function<void(int frequency, int units)> onSound;
    void soundStep(int frequency, int units, bool background) override {
        TestPlatform::soundStep(frequency, units, background);
        if (onSound) onSound(frequency, units);
    }
};

// A maze plan built from open rectangles of blocks; everything else is wall
// (block columns 3 to 37, maze rows 0 to 18).
struct Plan {
    std::array<std::array<bool, 38>, 19> wall{};
    Plan() {
        for (auto& row : wall) row.fill(true);
    }
    Plan& open(int c0, int c1, int r0, int r1, bool value = false) {
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) wall[r][c] = value;
        return *this;
    }
    Plan& close(int c0, int c1, int r0, int r1) { return open(c0, c1, r0, r1, true); }
    std::array<std::array<std::uint16_t, 3>, 19> rows() const {
        std::array<std::array<std::uint16_t, 3>, 19> out{};
        for (int r = 0; r < 19; ++r)
            for (int c = 3; c <= 37; ++c)
                if (wall[r][c]) out[r][c / 16] |= static_cast<std::uint16_t>(1u << (c % 16));
        return out;
    }
};

// Walk-out maze: from the start cell up the right side (block columns 35-36)
// and along the top row (maze rows 0-1) out through block column 3. Chaser 0
// enters a loop of its own at the bottom left that the player's path never meets.
Plan walkOutMaze() { return Plan().open(35, 36, 0, 18).open(3, 36, 0, 1).open(4, 8, 13, 18).close(6, 6, 15, 16); }

// Capture maze: one corridor along the bottom (maze rows 17-18) from chaser
// 0's entry to the player's start cell, and a room of its own for chaser 1
// at the top right.
Plan captureMaze() { return Plan().open(4, 36, 17, 18).open(30, 36, 0, 1); }

// Prize maze with exactly three acceptable prize cells, all on the player's
// path: (35,18) just above the start, and niches (26,15) and (16,15) above
// the corridor of maze rows 13-14 that leads out on the left. Chaser 0 paces
// a corridor of its own (maze rows 16-17 over a walled row 18, so no cell
// there passes the prize test).
Plan prizeMaze() {
    return Plan()
        .open(35, 36, 13, 18)
        .open(3, 36, 13, 14)
        .open(26, 27, 11, 12)
        .open(16, 17, 11, 12)
        .open(4, 11, 16, 17);
}

struct Player {
    GamePlatform p;
    std::unique_ptr<Game> g;
    std::function<void(Game&, TestPlatform&)> driver;   // at every key poll
    std::function<void(Game&, TestPlatform&)> onFrame;  // after every frame
    std::vector<std::int64_t> frameTimes;
    std::vector<int> clickScores;  // the score at every score click
    int status = -1;

    explicit Player(const GameSettings& s, const std::string& words = simpleWordList()) {
        writeStandardFiles(p, s);
        writeWordList(p, s.topicNumber, words);
        p.stopAtNanos = 600 * Second;
        g = makeGame(p);
        g->frameHook = [](Game& gg, void* self) {
            auto& pl = *static_cast<Player*>(self);
            pl.frameTimes.push_back(pl.p.now);
            if (pl.onFrame) pl.onFrame(gg, pl.p);
        };
        g->frameHookContext = this;
        p.onPoll = [this](TestPlatform& tp) {
            if (driver) driver(*g, tp);
        };
        p.onSound = [this](int frequency, int units) {
            if (frequency == 800 && units < 128) clickScores.push_back(g->score);
        };
    }
    // Replaces maze plans of the bank.
    void mazes(std::initializer_list<std::pair<int, Plan>> plans) {
        auto bank = testBankData();
        for (const auto& [m, plan] : plans) setMaze(bank, m, plan.rows());
        writeBank(p, bank);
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

// Ends the run once the play log holds `count` lines of `event`.
void stopAfter(Player& pl, const char* event, std::size_t count = 1) {
    auto previous = pl.onFrame;
    pl.onFrame = [&pl, event, count, previous](Game& g, TestPlatform& p) {
        if (previous) previous(g, p);
        if (pl.events(event).size() >= count) throw ProgramExit{0};
    };
}

// A route through a maze: whenever the figure stands at one of the points
// (after a frame, nothing typed ahead), the point's arrow is typed.
struct Waypoint {
    int x, y;
    std::string key;
};
std::function<void(Game&, TestPlatform&)> route(std::vector<Waypoint> points) {
    return [points](Game& g, TestPlatform& p) {
        if (g.playerStep != 0 || !p.keys.empty()) return;
        for (const auto& w : points)
            if (g.playerX == w.x && g.playerY == w.y) p.keys.push_back(w.key);
    };
}

// The field of a Json line, as text up to the next comma or brace.
std::string field(const std::string& line, const std::string& name) {
    const std::string tag = "\"" + name + "\":";
    const auto at = line.find(tag);
    if (at == std::string::npos) return "<none>";
    const auto from = at + tag.size();
    return line.substr(from, line.find_first_of(",}", from) - from);
}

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

// Score clicks expected for a count-up from `from` to `to`, one per value.
void countUp(std::vector<int>& clicks, int from, int to) {
    for (int s = from; s <= to; ++s) clicks.push_back(s);
}

// Counts the pixels of colour c in a box of the screen.
int pixelsOf(const Game& g, int c, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += g.screen.pixels[y * ScreenWidth + x] == c;
    return n;
}

// Colour of screen pixel (x, y) in the playfield a question saved.
int savedPixel(const Game& g, int x, int y) {
    const int bytesPerRow = 264 / 4;
    const std::uint8_t b = g.playfieldSave[4 + static_cast<std::size_t>(y - 32) * bytesPerRow + (x - 32) / 4];
    return (b >> (6 - 2 * ((x - 32) % 4))) & 3;
}
bool savedClear(const Game& g, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (savedPixel(g, x, y) != 0) return false;
    return true;
}

TEST(Games, WalkingOutOfTheFirstLevelCountsUpTheBonusAndBringsTwoChasers) {
    auto s = defaultSettings();
    s.soundOn = 1;
    s.prizeCount = 0;
    Player pl(s);
    pl.mazes({{0, walkOutMaze()}});
    pl.onFrame = route({{279, 171, KeyUp}, {279, 35, KeyLeft}});
    stopAfter(pl, "level_start", 2);
    pl.run();

    const auto ends = pl.events("level_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(field(ends[0], "bonus"), "10");
    EXPECT_EQ(field(ends[0], "score"), "10");
    const auto starts = pl.events("level_start");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(field(starts[1], "level"), "2");
    EXPECT_EQ(field(starts[1], "maze"), "1");
    EXPECT_EQ(field(starts[1], "chasers"), "2");
    EXPECT_TRUE(pl.events("capture").empty());
    EXPECT_EQ(pl.g->score, 10);
    EXPECT_EQ(pl.g->chaserStep, 4);
    // The first life's click, the bonus from the unchanged 0 up to 10, the
    // second level's first click.
    std::vector<int> clicks{0};
    countUp(clicks, 0, 10);
    clicks.push_back(10);
    EXPECT_EQ(pl.clickScores, clicks);
}

// Drives the prize maze: up from the start into the first prize, then left
// along the corridor, turning up into the nearest niche whose prize is still
// there, back down after each question, and out on the left.
std::function<void(Game&, TestPlatform&)> prizeRoute() {
    auto walk = route({{279, 171, KeyUp},
                       {279, 159, KeyUp},
                       {279, 139, KeyLeft},
                       {207, 135, KeyDown},
                       {207, 139, KeyLeft},
                       {127, 135, KeyDown},
                       {127, 139, KeyLeft}});
    return [walk](Game& g, TestPlatform& p) {
        walk(g, p);
        if (g.playerY != 139 || g.playerDirection != DirLeft || g.requestedDirection == DirUp || !p.keys.empty())
            return;
        for (int k = 1; k <= g.prizesThisLevel; ++k) {
            const int column = 8 * g.prizeCellX[k] - 1;
            if (g.prizeCellX[k] != 0 && g.prizeCellY[k] == 15 && g.playerX > column && g.playerX < column + 20)
                p.keys.push_back(KeyUp);
        }
    };
}

// Answers the questions in turn: 'R' says the pair belongs together (space,
// Enter), 'W' says it does not (Enter at once).
std::function<void(Game&, TestPlatform&)> answers(std::string script, std::shared_ptr<int> asked) {
    auto inside = std::make_shared<bool>(false);
    return [script, asked, inside](Game& g, TestPlatform& p) {
        if (inQuestion(g) && !*inside) {
            *inside = true;
            const char a = *asked < static_cast<int>(script.size()) ? script[*asked] : 'W';
            if (a == 'R') p.keys.push_back(" ");
            p.keys.push_back(Enter);
        } else if (!inQuestion(g) && *inside) {
            *inside = false;
            ++*asked;
        }
    };
}

TEST(Games, RightAndWrongAnswersScoreOrSendTheFigureBack) {
    struct Case {
        std::string script;
        std::vector<int> points;
    };
    for (const Case& c : {Case{"RRR", {10, 10, 30}}, Case{"WRR", {0, 10, 10}}, Case{"RWR", {10, 0, 10}}}) {
        SCOPED_TRACE(c.script);
        auto s = defaultSettings();
        s.soundOn = 1;
        Player pl(s, OneEntry);
        pl.mazes({{0, prizeMaze()}});
        auto asked = std::make_shared<int>(0);
        std::vector<std::string> faults;
        // While a question is shown: the playfield it saved holds neither the
        // prize nor the figure, and every chaser is off the maze.
        auto answer = answers(c.script, asked);
        std::array<i16, 4> cellsBefore{};
        bool checked = false;
        pl.driver = [&, answer](Game& g, TestPlatform& p) {
            if (!inQuestion(g)) {
                cellsBefore = g.prizeCellX;
                checked = false;
            } else if (!checked) {
                checked = true;
                int taken = 0;
                for (int k = 1; k <= 3; ++k) {
                    if (cellsBefore[k] == 0 || g.prizeCellX[k] != 0) continue;
                    ++taken;
                    const int x = 8 * cellsBefore[k], y = 8 * g.prizeCellY[k];
                    if (!savedClear(g, x, y, x + 15, y + 14)) faults.push_back("prize saved with the playfield");
                }
                if (taken != 1) faults.push_back("not one prize taken at the question");
                if (!savedClear(g, g.playerX + 1, g.playerY - 1, g.playerX + 16, g.playerY + 12))
                    faults.push_back("figure saved with the playfield");
                if (g.chaserX != std::array<i16, 4>{} || g.releaseTimer != 0) faults.push_back("chasers still out");
            }
            answer(g, p);
        };
        // At the end of each question's frame: the taken prize's box is clear,
        // and after a wrong answer the figure waits at the start cell.
        auto before = std::make_shared<std::array<i16, 4>>();
        auto walk = prizeRoute();
        pl.onFrame = [&, before, walk](Game& g, TestPlatform& p) {
            const std::size_t n = pl.events("question").size();
            if (n > 0 && n == static_cast<std::size_t>(*asked) + 1 && faults.size() < 10) {
                const std::string at = " after question " + std::to_string(n);
                if (c.script[n - 1] == 'W' && (g.playerX != 279 || g.playerY != 171 || g.requestedDirection != 0))
                    faults.push_back("not back at the start" + at);
                for (int k = 1; k <= 3; ++k) {
                    if ((*before)[k] == 0 || g.prizeCellX[k] != 0) continue;
                    const int x = 8 * (*before)[k], y = 8 * g.prizeCellY[k];
                    if (pixelsOf(g, 0, x, y, x + 15, y + 14) != 16 * 15) faults.push_back("prize box not clear" + at);
                }
            }
            *before = g.prizeCellX;
            walk(g, p);
        };
        stopAfter(pl, "level_end");
        pl.run();

        for (const auto& f : faults) ADD_FAILURE() << f;
        const auto start = pl.events("level_start");
        ASSERT_FALSE(start.empty());
        EXPECT_NE(start[0].find("\"prizes\":["), std::string::npos);
        for (const char* cell : {"[35,18]", "[26,15]", "[16,15]"})
            EXPECT_NE(start[0].find(cell), std::string::npos) << cell;

        const auto questions = pl.events("question");
        ASSERT_EQ(questions.size(), 3u);
        int score = 0;
        std::vector<int> clicks{0};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(field(questions[i], "points"), std::to_string(c.points[i]));
            EXPECT_EQ(field(questions[i], "correct"), c.script[i] == 'R' ? "true" : "false");
            EXPECT_EQ(field(questions[i], "left_word"), "\"sun\"");
            EXPECT_EQ(field(questions[i], "right_word"), "\"moon\"");
            EXPECT_EQ(field(questions[i], "together"), "true");
            if (c.points[i] > 0) countUp(clicks, score + 1, score + c.points[i]);
            score += c.points[i];
        }
        countUp(clicks, score, score + 10);  // the level bonus
        clicks.push_back(score + 10);        // the second level's first life
        EXPECT_EQ(pl.clickScores, clicks);
        EXPECT_EQ(pl.g->score, score + 10);
    }
}

// Whether the lives icon i (drawn at 295 - 16 i, 10) shows on the header.
bool iconShown(const Game& g, int i) { return pixelsOf(g, 1, 295 - 16 * i, 10, 310 - 16 * i, 23) > 0; }

TEST(Games, ACaptureTakesALifeAndTheNextLifeStartsAtTheStartCell) {
    auto s = defaultSettings();
    s.prizeCount = 0;
    s.chaserStyle = 2;  // hunts along the bottom corridor
    Player pl(s);
    pl.mazes({{0, captureMaze()}});
    pl.onFrame = route({{279, 171, KeyLeft}});
    int leftmost = 279;
    bool iconsBefore = false;
    auto walk = pl.onFrame;
    pl.onFrame = [&, walk](Game& g, TestPlatform& p) {
        if (pl.events("capture").empty()) {
            leftmost = std::min<int>(leftmost, g.playerX);
            iconsBefore = iconShown(g, 1) && iconShown(g, 2) && !iconShown(g, 3);
            walk(g, p);
        }
    };
    stopAfter(pl, "capture");
    pl.run();

    const auto captures = pl.events("capture");
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_EQ(field(captures[0], "chaser"), "0");
    EXPECT_EQ(field(captures[0], "lives"), "2");
    EXPECT_LT(leftmost, 279 - 24);  // the figure had walked towards the chaser
    EXPECT_TRUE(iconsBefore);
    const Game& g = *pl.g;
    EXPECT_EQ(g.lives, 2);
    EXPECT_TRUE(iconShown(g, 1));
    EXPECT_FALSE(iconShown(g, 2));
    EXPECT_EQ(g.playerX, 279);
    EXPECT_EQ(g.playerY, 171);
    EXPECT_EQ(g.playerStep, 0);
    EXPECT_GT(pixelsOf(g, 1, 280, 170, 295, 183), 0);  // the figure stands at the start cell
    EXPECT_EQ(g.chaserX[0], 0);
    EXPECT_EQ(g.releaseTimer, 0);
    EXPECT_TRUE(pl.events("game_over").empty());
}

TEST(Games, TheLastLifeLostEntersInitialsThenPlaysAgainAndLeavesForTheMenu) {
    auto s = defaultSettings();
    s.prizeCount = 0;
    s.chaserStyle = 2;
    s.startLives = 1;
    Player pl(s);
    writeHighScores(pl.p, {"AAA", "BBB", "", "", ""}, {50, 5, 0, 0, 0});
    // Level 1 is walked out of for 10 points, level 2 ends in a capture.
    pl.mazes({{0, walkOutMaze()}, {1, captureMaze()}});
    pl.onFrame = [walk = route({{279, 171, KeyUp}, {279, 35, KeyLeft}}), &pl](Game& g, TestPlatform& p) {
        if (pl.events("game_start").size() == 1) walk(g, p);
        else if (pl.frameTimes.size() >= 2000 && p.keys.empty()) p.keys.push_back(Esc);
    };
    std::string fileAfterFirst;
    int stage = 0;
    pl.driver = [&](Game& g, TestPlatform& p) {
        if (!p.keys.empty()) return;
        if (inEditor(g) && stage == 0) {
            for (const char* k : {"A", "B", "C", "\r"}) p.keys.push_back(k);
            stage = 1;
        } else if (atGameOver(g) && stage == 1) {
            fileAfterFirst = p.fileText("his.txt");
            p.keys.push_back("y");
            stage = 2;
        } else if (atGameOver(g) && stage == 2 && pl.events("game_over").size() == 2) {
            p.keys.push_back("n");
            stage = 3;
        }
    };
    pl.run();

    EXPECT_EQ(pl.status, 0);
    EXPECT_EQ(pl.p.chained, std::vector<std::string>{"UTILITY.EXE"});
    EXPECT_EQ(pl.events("game_start").size(), 2u);
    EXPECT_EQ(pl.events("capture").size(), 1u);
    const auto overs = pl.events("game_over");
    ASSERT_EQ(overs.size(), 2u);
    EXPECT_EQ(field(overs[0], "score"), "10");
    EXPECT_EQ(field(overs[0], "place"), "1");
    EXPECT_EQ(field(overs[0], "initials"), "\"ABC\"");
    EXPECT_EQ(field(overs[1], "score"), "0");
    EXPECT_EQ(field(overs[1], "place"), "null");
    const std::string expected = "AAA\r\n 50 \r\nABC\r\n 10 \r\nBBB\r\n 5 \r\n\r\n 0 \r\n\r\n 0 \r\n\x1a";
    EXPECT_EQ(fileAfterFirst, expected);
    EXPECT_EQ(pl.p.fileText("his.txt"), expected);  // a score of 0 writes nothing
    EXPECT_EQ(pl.events("chain").size(), 1u);
}

TEST(Games, EscDuringTheLastCaptureEndsThatGameAndTheNextOnePlays) {
    // Level 1 is walked out of for 10 points; on level 2 chaser 0 catches the
    // last life while Esc is typed during the capture tune. The step before
    // chaser 1 then reads the Esc, after the capture has set gameOverFlag.
    auto s = defaultSettings();
    s.soundOn = 1;
    s.prizeCount = 0;
    s.chaserStyle = 2;
    s.startLives = 1;
    Player pl(s);
    pl.mazes({{0, walkOutMaze()}, {1, captureMaze()}});
    bool typed = false;
    pl.p.onSound = [&](int, int) {
        if (!typed && std::strcmp(pl.g->place, "captureAnimation") == 0) pl.p.keys.push_back(Esc), typed = true;
    };
    std::size_t secondGameFrames = 0;
    pl.onFrame = [walk = route({{279, 171, KeyUp}, {279, 35, KeyLeft}}), &pl, &secondGameFrames](Game& g,
                                                                                                 TestPlatform& p) {
        if (pl.events("game_start").size() == 1) walk(g, p);
        else if (++secondGameFrames == 300) p.keys.push_back(Esc);
    };
    pl.driver = [&](Game& g, TestPlatform& p) {
        if (!p.keys.empty()) return;
        if (inEditor(g))
            for (const char* k : {"A", "B", "C", "\r"}) p.keys.push_back(k);
        else if (atGameOver(g)) p.keys.push_back(pl.events("game_over").size() == 1 ? "y" : "n");
    };
    pl.run();

    EXPECT_TRUE(typed);
    EXPECT_EQ(pl.status, 0);
    EXPECT_EQ(pl.events("capture").size(), 1u);
    const auto overs = pl.events("game_over");
    ASSERT_EQ(overs.size(), 2u);
    EXPECT_EQ(field(overs[0], "score"), "10");
    EXPECT_EQ(field(overs[0], "initials"), "\"ABC\"");
    EXPECT_EQ(pl.events("game_start").size(), 2u);
    EXPECT_EQ(secondGameFrames, 300u);  // the second game ran until its own Esc
    EXPECT_EQ(pl.p.chained, std::vector<std::string>{"UTILITY.EXE"});
}

// Positions of the figure and the chasers, to tell whether anything moved.
struct Positions {
    i16 playerX, playerY;
    std::array<i16, 4> chaserX, chaserY;
    bool operator==(const Positions&) const = default;
};
Positions positions(const Game& g) { return {g.playerX, g.playerY, g.chaserX, g.chaserY}; }

TEST(Games, EscEndsTheGameAtOnceAndTheNextGamePlaysOn) {
    // The first game ends by Esc in play with no score, or (walked out of the
    // first level for 10 points) by Esc in play and Esc again at the initials.
    for (const bool withScore : {false, true}) {
        SCOPED_TRACE(withScore ? "Esc at the initials" : "no high score");
        auto s = defaultSettings();
        s.prizeCount = 0;
        Player pl(s);
        pl.mazes({{0, walkOutMaze()}});
        Positions atEsc{}, atOver{};
        std::size_t framesAtEsc = 0, framesAtOver = 0, secondGameFrames = 0;
        auto walk = route({{279, 171, KeyUp}, {279, 35, KeyLeft}});
        pl.onFrame = [&](Game& g, TestPlatform& p) {
            const std::size_t games = pl.events("game_start").size();
            if (games == 2) {
                if (++secondGameFrames == 400) p.keys.push_back(Esc);
                return;
            }
            const bool due = withScore ? pl.events("level_start").size() == 2 : pl.frameTimes.size() == 40;
            if (due && framesAtEsc == 0) {
                p.keys.push_back(Esc);
                atEsc = positions(g);
                framesAtEsc = pl.frameTimes.size();
            } else if (withScore && framesAtEsc == 0) {
                walk(g, p);
            }
        };
        pl.driver = [&](Game& g, TestPlatform& p) {
            if (!p.keys.empty()) return;
            if (inEditor(g)) p.keys.push_back(Esc);
            else if (atGameOver(g) && pl.events("game_over").size() == 1 && framesAtOver == 0) {
                atOver = positions(g);
                framesAtOver = pl.frameTimes.size();
                p.keys.push_back("y");
            } else if (atGameOver(g) && pl.events("game_over").size() == 2) {
                p.keys.push_back("n");
            }
        };
        pl.run();

        EXPECT_EQ(pl.status, 0);
        EXPECT_EQ(pl.p.chained.size(), 1u);
        ASSERT_GT(framesAtEsc, 0u);
        // No frame finished after the Esc, and nothing moved in the frame it was read in.
        EXPECT_EQ(framesAtOver, framesAtEsc);
        EXPECT_TRUE(atOver == atEsc);
        const auto overs = pl.events("game_over");
        ASSERT_EQ(overs.size(), 2u);
        EXPECT_EQ(field(overs[0], "score"), withScore ? "10" : "0");
        EXPECT_EQ(pl.events("game_start").size(), 2u);
        EXPECT_EQ(secondGameFrames, 400u);  // the second game ran until its own Esc
        EXPECT_TRUE(pl.events("capture").empty());
    }
}

TEST(Games, SpaceStopsEverythingUntilAKeyAndEscEndingThePauseEndsTheGame) {
    struct Case {
        std::string endKey;
        bool gameOver;
    };
    for (const Case& c : {Case{KeyLeft, false}, Case{"a", false}, Case{Esc, true}}) {
        SCOPED_TRACE(c.gameOver ? "Esc" : c.endKey.size() == 2 ? "arrow" : "letter");
        auto s = defaultSettings();
        s.prizeCount = 0;
        Player pl(s);
        pl.mazes({{0, walkOutMaze()}});
        std::int64_t pausedAt = 0;
        bool ended = false;
        std::vector<Positions> frames;
        pl.onFrame = [&](Game& g, TestPlatform& p) {
            frames.push_back(positions(g));
            if (frames.size() == 60) p.keys.push_back(" "), pausedAt = p.now;  // chaser 0 is moving by now
            if (frames.size() == 80) throw ProgramExit{0};
        };
        pl.driver = [&](Game& g, TestPlatform& p) {
            if (pausedAt > 0 && !ended && p.now > pausedAt + 30 * Second) p.keys.push_back(c.endKey), ended = true;
            if (atGameOver(g) && p.keys.empty()) p.keys.push_back("n");
        };
        pl.run();

        ASSERT_TRUE(ended);
        ASSERT_GE(pl.frameTimes.size(), 60u);
        // The frame after the space is the only one that spans the pause.
        for (std::size_t i = 60; i < pl.frameTimes.size(); ++i)
            EXPECT_EQ(pl.frameTimes[i] - pl.frameTimes[i - 1] > 30 * Second, i == 60) << i;
        EXPECT_EQ(pl.events("game_over").size(), c.gameOver ? 1u : 0u);
        if (c.gameOver) {
            EXPECT_EQ(pl.frameTimes.size(), 60u);
            EXPECT_EQ(pl.g->chaserX, frames[59].chaserX);
            EXPECT_EQ(pl.g->chaserY, frames[59].chaserY);
        } else {
            ASSERT_EQ(frames.size(), 80u);
            EXPECT_NE(frames[59].chaserX[0], 0);
            // The frame that held the pause moved the chaser one step at most; it moves on after.
            EXPECT_LE(std::abs(frames[60].chaserX[0] - frames[59].chaserX[0]) +
                          std::abs(frames[60].chaserY[0] - frames[59].chaserY[0]),
                      2);
            EXPECT_NE(frames[60], frames[61]);
            EXPECT_EQ(pl.g->requestedDirection, 0);  // the key that ended the pause is not an arrow
            EXPECT_EQ(pl.g->playerX, 279);
            EXPECT_EQ(pl.g->playerY, 171);
        }
    }
}

TEST(Games, QuizModeThreeDrawsTheColumnAndBothWordsAtTheQuestion) {
    // Picture numbers are given but no picture set exists: mode 3 never loads one.
    const std::string words = "3\r\n3\r\n0\r\nred,0,rot,1\r\nblue,2,blau,3\r\ngreen,4,gruen,5\r\nblack,0,schwarz,1\r\n";
    const std::array<std::array<std::string, 2>, 4> list{
        {{"red", "rot"}, {"blue", "blau"}, {"green", "gruen"}, {"black", "schwarz"}}};
    Player pl(defaultSettings(), words);
    pl.mazes({{0, prizeMaze()}});
    auto asked = std::make_shared<int>(0);
    pl.driver = answers("WWW", asked);  // Enter at once: "they do not belong together"
    // The random state at the end of each frame; a question on the first
    // level runs in the frame's first player step, before any chaser draws.
    std::uint32_t lastState = 0;
    std::vector<std::array<std::string, 3>> expected;  // left word, right word, together
    auto walk = prizeRoute();
    pl.onFrame = [&](Game& g, TestPlatform& p) {
        if (pl.events("question").size() > expected.size()) {
            Game draws(p);
            draws.randomState = lastState;
            const auto below = [&](int n) { return randomBelow(draws, n); };
            const int column = below(2);
            const int a = below(4);
            const int b = below(4);
            expected.push_back({list[a][0], list[b][column], column == 0 ? "true" : "false"});
        }
        lastState = g.randomState;
        walk(g, p);
    };
    stopAfter(pl, "level_end");
    pl.run();

    EXPECT_EQ(pl.status, 0);
    EXPECT_EQ(pl.p.fatalCount, 0);
    const auto questions = pl.events("question");
    ASSERT_EQ(questions.size(), 3u);
    ASSERT_EQ(expected.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(questions[i]);
        EXPECT_EQ(field(questions[i], "left_word"), "\"" + expected[i][0] + "\"");
        EXPECT_EQ(field(questions[i], "right_word"), "\"" + expected[i][1] + "\"");
        EXPECT_EQ(field(questions[i], "together"), expected[i][2]);
        EXPECT_EQ(field(questions[i], "correct"), expected[i][2] == "true" ? "false" : "true");
    }
    // This run's draws give both kinds: a second word from either column.
    EXPECT_TRUE(expected[0][2] != expected[1][2] || expected[0][2] != expected[2][2]);
}

TEST(Games, PlayAgainIgnoresEveryOtherKeyAndWaits) {
    const std::vector<std::string> ignored{Enter, KeyUp, KeyLeft, std::string("\0;", 2), "x", " ", Esc, "1"};
    for (const std::string answer : {"N", "Y"}) {
        SCOPED_TRACE(answer);
        Player pl(defaultSettings());
        pl.onFrame = [&pl](Game&, TestPlatform& p) {
            if (pl.events("game_start").size() == 1 && pl.frameTimes.size() == 10) p.keys.push_back(Esc);
        };
        std::int64_t typedAt = 0;
        pl.driver = [&](Game& g, TestPlatform& p) {
            if (!atGameOver(g) || !p.keys.empty()) return;
            if (typedAt == 0) {
                for (const auto& k : ignored) p.keys.push_back(k);
                typedAt = p.now;
            } else if (p.now > typedAt + 5 * Second && pl.events("game_start").size() == 1) {
                p.keys.push_back(answer);
            }
        };
        stopAfter(pl, "level_start", 2);
        pl.run();

        ASSERT_GT(typedAt, 0);
        EXPECT_EQ(pl.events("game_over").size(), 1u);
        EXPECT_EQ(pl.events("game_start").size(), answer == "Y" ? 2u : 1u);
        EXPECT_EQ(pl.p.chained.size(), answer == "N" ? 1u : 0u);
        EXPECT_TRUE(pl.p.keys.empty());  // every ignored key was read
        // Nothing ended the screen before the answer was typed.
        EXPECT_GT(pl.p.now, typedAt + 5 * Second);
    }
}

// The headless runner's usual machine (a clock reading costs 2.5 ms, about
// 400 readings a second) and one whose clock reads in 100 ns: its calibration
// count reaches the bound, so speedCount is 2730 instead of 99.
struct Machine {
    const char* name;
    std::int64_t readCost;
    int speedCount;
};
constexpr Machine Machines[] = {{"default", 2'500'000, 99}, {"fast", 100, 2730}};

void setMachine(Player& pl, const Machine& m) {
    pl.p.clockReadCost = m.readCost;
    // Just before a change of second: the wait for the next one stays short.
    pl.p.startTime = {12, 0, 0, 49};
}

TEST(Games, EachSkillKeepsItsPaceOnAFastMachine) {
    // Virtual time to walk the right-hand corridor of the walk-out maze from
    // the start cell to the top row, per machine and skill.
    std::int64_t walk[2][3] = {};
    for (int m = 0; m < 2; ++m) {
        for (int skill = 0; skill <= 2; ++skill) {
            SCOPED_TRACE(std::string(Machines[m].name) + " skill " + std::to_string(skill));
            auto s = defaultSettings();
            s.prizeCount = 0;
            s.skillLevel = static_cast<i16>(skill);
            Player pl(s);
            setMachine(pl, Machines[m]);
            pl.mazes({{0, walkOutMaze()}});
            std::int64_t started = 0;
            auto steer = route({{279, 171, KeyUp}});
            pl.onFrame = [&](Game& g, TestPlatform& p) {
                if (started == 0 && g.playerY < 171) started = p.now;
                if (g.playerY == 35) {
                    walk[m][skill] = p.now - started;
                    throw ProgramExit{0};
                }
                steer(g, p);
            };
            pl.run();
            EXPECT_EQ(pl.g->speedCount, Machines[m].speedCount);
            EXPECT_GT(walk[m][skill], 0);
        }
        EXPECT_GT(walk[m][0], walk[m][1]) << Machines[m].name;
        EXPECT_GT(walk[m][1], walk[m][2]) << Machines[m].name;
    }
    // The fast machine walks at the same pace, within 1 %.
    for (int skill = 0; skill <= 2; ++skill)
        EXPECT_NEAR(static_cast<double>(walk[1][skill]) / static_cast<double>(walk[0][skill]), 1.0, 0.01) << skill;
}

TEST(Games, TheQuestionsIndicatorKeepsItsPeriodOnAFastMachine) {
    // The time between the indicator's key reads, per machine.
    std::int64_t period[2] = {};
    for (int m = 0; m < 2; ++m) {
        SCOPED_TRACE(Machines[m].name);
        Player pl(defaultSettings(), OneEntry);
        setMachine(pl, Machines[m]);
        pl.mazes({{0, prizeMaze()}});
        pl.onFrame = prizeRoute();
        std::vector<std::int64_t> reads;
        pl.driver = [&](Game& g, TestPlatform& p) {
            if (!inQuestion(g)) return;
            reads.push_back(p.now);
            if (reads.size() == 12) p.keys.push_back(Enter);
        };
        stopAfter(pl, "question");
        pl.run();
        ASSERT_GE(reads.size(), 12u);
        EXPECT_EQ(pl.g->speedCount, Machines[m].speedCount);
        period[m] = reads[11] - reads[10];
        for (std::size_t i = 2; i < 12; ++i) EXPECT_EQ(reads[i] - reads[i - 1], period[m]) << i;
    }
    EXPECT_GT(period[0], 50'000'000);  // twelve pace units and a poll
    EXPECT_NEAR(static_cast<double>(period[1]) / static_cast<double>(period[0]), 1.0, 0.01);
}

}  // namespace
}  // namespace mq::test
