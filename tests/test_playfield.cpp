// The level screen, the score digits, the lives and the prizes.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "actors/player.h"
#include "data/bank.h"
#include "devices/screen.h"
#include "devices/strings_clock_random.h"
#include "game/control.h"
#include "playfield/levelscreen.h"
#include "playfield/prizes.h"
#include "support/fixtures.h"

namespace mq::test {
namespace {

// Keeps generator states to 24 bits. As 2^24 divides 2^32, the unsigned 32-bit steps below may
// wrap freely so long as the result is masked.
constexpr std::uint32_t Mask24 = (1u << 24) - 1;

// The generator state whose next two draws give the prize draws
// floor(r * 11) = xIndex and floor(r * 10) = yIndex.
std::uint32_t stateForDraws(int xIndex, int yIndex) {
    // An odd number is its own inverse modulo 8, so the start value has three right bits. A round
    // doubles them: 3, 6, 12, 24, 48, which passes 32 within the five rounds.
    std::uint32_t inverse = 214013u;  // Newton's iteration for the inverse modulo 2^32
    for (int i = 0; i < 5; ++i) inverse *= 2u - 214013u * inverse;
    // s1 is the state after the first draw, s2 the one after the second. For xIndex 1, 2^24 / 11
    // gives 1525201, so the scan starts at 1525202, and 1525202 * 11 = 16777222 is just over 2^24.
    // yIndex must lie in 0 to 9, or no s2 matches and the loop does not end.
    for (std::uint64_t s1 = (static_cast<std::uint64_t>(xIndex) << 24) / 11 + 1;; ++s1) {
        const std::uint32_t s2 = static_cast<std::uint32_t>((s1 * 214013u + 1744579u) & Mask24);
        if (static_cast<int>(s2 * 10ull >> 24) == yIndex) {
            // The scan only moves upwards and could leave the range of states that belong to
            // xIndex; the test fails here if it did.
            EXPECT_EQ(static_cast<int>(s1 * 11 >> 24), xIndex);
            // Undoes one generator step: take off the increment, then multiply by the inverse of
            // the multiplier.
            return static_cast<std::uint32_t>((static_cast<std::uint32_t>(s1) - 1744579u) * inverse) & Mask24;
        }
    }
}

// Whether the 8 x 8 text cell (row, column) holds only colour `c`.
bool cellAll(const Game& g, int row, int column, int c) {
    // Rows and columns count from 1: row 25, column 16 covers y 192 to 199 and x 120 to 127.
    for (int y = 8 * (row - 1); y < 8 * row; ++y)
        for (int x = 8 * (column - 1); x < 8 * column; ++x)
            if (pointColor(g, x, y) != c) return false;
    return true;
}

// Which digit sprite stands at (x, 9), or -1.
int digitAt(const Game& g, int x) {
    // The shapes come from the loaded bank, and the lowest digit that matches in full wins, so the
    // ten sprites must differ from one another.
    for (int d = 0; d < 10; ++d) {
        const auto s = bank::digitSprite(g, d);
        bool same = true;
        for (int y = 0; y < spriteHeight(s) && same; ++y)
            for (int i = 0; i < spriteWidth(s) && same; ++i) same = pointColor(g, x + i, 9 + y) == spritePixel(s, i, y);
        if (same) return d;
    }
    return -1;
}

int countTone(const TestPlatform& p, int frequency) {
    int n = 0;
    // Counts over the whole recording, so a caller that does not clear the sounds must compare
    // with a running total.
    for (const auto& s : p.sounds) n += s.frequency == frequency;
    return n;
}

TEST(LevelScreen, BandsHeaderAndTheLevelsMaze) {
    TestPlatform p;
    auto g = makeLoadedGame(p);
    // Levels 9 and 17 wrap round to mazes 0 and 8. One game is redrawn throughout, so leftovers
    // would show: level 0 puts its marker at x 40 to 47, and level 1 then expects x = 47 to be 0.
    for (int level : {0, 1, 9, 17}) {
        g->level = static_cast<i16>(level);
        drawLevelScreen(*g);
        const int m = level % 9;
        EXPECT_EQ(pointColor(*g, 24, 0), 2);
        EXPECT_EQ(pointColor(*g, 303, 31), 2);
        EXPECT_EQ(pointColor(*g, 23, 31), 0);
        EXPECT_EQ(pointColor(*g, 304, 0), 0);
        EXPECT_EQ(pointColor(*g, 295, 23), 0);  // header strip
        EXPECT_EQ(pointColor(*g, 296, 23), 2);
        EXPECT_EQ(pointColor(*g, 24, 184), 2);
        EXPECT_EQ(pointColor(*g, 303, 199 - 8), 2);  // the level line leaves the band's right end alone
        // The maze's marker block at block column 5 + m of maze row 1, and the run in row 12.
        EXPECT_EQ(pointColor(*g, 8 * (5 + m), 40), 2) << level;
        EXPECT_EQ(pointColor(*g, 8 * (5 + m) + 7, 47), 2) << level;
        EXPECT_EQ(pointColor(*g, 8 * (5 + m) + 8, 40), 0) << level;
        EXPECT_EQ(pointColor(*g, 8 * (5 + m) - 1, 40), 0) << level;
        // Maze row r starts at y = 32 + 8 * r, so row 12 starts at 128. The run from x = 80 to 119
        // is block columns 10 to 14.
        EXPECT_EQ(pointColor(*g, 80, 128), 2);
        EXPECT_EQ(pointColor(*g, 119, 135), 2);
        EXPECT_EQ(pointColor(*g, 120, 135), 0);
        // Header sprite at (34, 10).
        const auto header = bank::sprite(*g, bank::HeaderSprite);
        EXPECT_EQ(pointColor(*g, 34, 10), spritePixel(header, 0, 0));
        EXPECT_EQ(pointColor(*g, 73, 21), spritePixel(header, 39, 11));
    }
}

TEST(LevelScreen, ColumnsTwoAndThirtyEightAreNeverDrawn) {
    TestPlatform p;
    auto g = makeLoadedGame(p);
    auto data = testBankData();
    std::array<std::array<std::uint16_t, 3>, 19> rows{};
    // Bit b of word w stands for block column 16 * w + b: bit 15 of word 1 is column 31, bit 6 of
    // word 2 is column 38.
    rows[3] = {0x0004, 0x8000, 0x0040};  // block columns 2, 31 and 38
    setMaze(data, 0, rows);
    std::copy(data.begin(), data.end(), g->bank.begin());
    drawLevelScreen(*g);
    // Column 31 is the control: it proves that the row is drawn, so the zeros at columns 2 and 38
    // mean something.
    EXPECT_EQ(pointColor(*g, 8 * 31, 32 + 24), 2);
    EXPECT_EQ(pointColor(*g, 8 * 2, 32 + 24), 0);
    EXPECT_EQ(pointColor(*g, 8 * 38, 32 + 24), 0);
}

// The level line in the class's language: from column 16 as the game has it,
// further left only when a translation would pass the screen's edge.
TEST(LevelScreen, TheLevelLineSpeaksTheClasssLanguage) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"en", " Level: 10 "}, {"de", " Stufe: 10 "}, {"fr", " Niveau: 10 "}, {"es", " Nivel: 10 "}};
    for (const auto& [language, line] : cases) {
        InLanguage in(language);
        TestPlatform p;
        auto g = makeLoadedGame(p);
        g->level = 9;
        drawLevelScreen(*g);
        EXPECT_EQ(screenRow(*g, 25).substr(15, line.size()), line) << language;
    }
}

TEST(LevelScreen, TitleIsCentredBetweenBlanksAndLevelLineStandsFromColumn16) {
    TestPlatform p;
    auto g = makeLoadedGame(p);
    struct Case {
        std::string title;
        int firstBlank, lastBlank;
    };
    // For n characters the leading blank stands in column 20 - n / 2, with the half rounded down,
    // and the trailing one n + 1 columns further: 11 characters give 15 and 27.
    const Case cases[] = {
        {"HHHHHHHHHH", 15, 26},
        {"HHHHHHHHHHH", 15, 27},
        {"", 20, 21},
        {std::string(38, 'H'), 1, 40},
    };
    for (const auto& c : cases) {
        g->topicTitle = c.title;
        g->level = 0;
        drawLevelScreen(*g);
        EXPECT_TRUE(cellAll(*g, 1, c.firstBlank, 0)) << c.title.size();
        EXPECT_TRUE(cellAll(*g, 1, c.lastBlank, 0)) << c.title.size();
        // Columns 4 to 38 are the cells under the band (x 24 to 303), so its colour 2 must show
        // beside the title. A title cell mixes letter and background, hence it is neither wholly 0
        // nor wholly 2.
        for (int col = 4; col <= 38; ++col) {
            const bool inside = col > c.firstBlank && col < c.lastBlank;
            const bool outside = col < c.firstBlank || col > c.lastBlank;
            if (inside) {
                EXPECT_FALSE(cellAll(*g, 1, col, 0) || cellAll(*g, 1, col, 2)) << c.title.size() << " col " << col;
            }
            if (outside) {
                EXPECT_TRUE(cellAll(*g, 1, col, 2)) << c.title.size() << " col " << col;
            }
        }
    }
    // " Level: 1 " fills columns 16 to 25; " Level: 10 " reaches column 26.
    for (auto [level, last] : {std::pair{0, 25}, std::pair{9, 26}}) {
        g->level = static_cast<i16>(level);
        drawLevelScreen(*g);
        EXPECT_TRUE(cellAll(*g, 25, 15, 2));
        EXPECT_TRUE(cellAll(*g, 25, 16, 0));  // the leading blank
        EXPECT_FALSE(cellAll(*g, 25, 17, 0) || cellAll(*g, 25, 17, 2));
        EXPECT_TRUE(cellAll(*g, 25, last, 0));  // the trailing blank
        EXPECT_FALSE(cellAll(*g, 25, last - 1, 0) || cellAll(*g, 25, last - 1, 2));
        EXPECT_TRUE(cellAll(*g, 25, last + 1, 2));
    }
}

TEST(LevelScreen, ATitleOf40CharactersStopsTheProgram) {
    TestPlatform p;
    auto g = makeLoadedGame(p);
    // By the centring of the test above, 40 characters would put the leading blank in column 20 -
    // 20 = 0, left of the first column.
    g->topicTitle = std::string(40, 'H');
    try {
        drawLevelScreen(*g);
        FAIL() << "no failure";
    } catch (const FatalError& e) {
        EXPECT_EQ(fatalText(e), "Illegal function call at address drawLevelScreen:locate");
    }
}

TEST(LevelScreen, LevelTuneOnlyWithSound) {
    for (int soundOn : {0, 1}) {
        TestPlatform p;
        auto s = defaultSettings();
        s.soundOn = static_cast<i16>(soundOn);
        auto g = makeLoadedGame(p, s);
        drawLevelScreen(*g);
        EXPECT_EQ(p.sounds.empty(), soundOn == 0);
        if (soundOn) {
            EXPECT_EQ(p.sounds.size(), 13u);  // 13 notes, legato
        }
    }
}

TEST(Score, FourDigitsThousandsFirstWithAClickEachTime) {
    TestPlatform p;
    auto s = defaultSettings();
    s.soundOn = 1;
    auto g = makeLoadedGame(p, s);
    struct Case {
        int score;
        std::array<int, 4> digits;
    };
    // The display keeps the last four digits: 10042 shows as 0042, and 32767, the largest i16, as
    // 2767.
    const Case cases[] = {
        {0, {0, 0, 0, 0}}, {42, {0, 0, 4, 2}}, {9876, {9, 8, 7, 6}}, {10042, {0, 0, 4, 2}}, {32767, {2, 7, 6, 7}}};
    int clicks = 0;
    for (const auto& c : cases) {
        g->score = static_cast<i16>(c.score);
        drawScore(*g);
        ++clicks;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(digitAt(*g, 92 + 12 * i), c.digits[i]) << c.score;
        // The recording is not cleared between cases, so the tone count must grow by exactly one
        // per drawScore.
        EXPECT_EQ(countTone(p, 800), clicks);
    }
    // A score that has wrapped below 0 still shows digits (never a sprite outside the bank).
    g->score = -1234;
    drawScore(*g);
    EXPECT_EQ(digitAt(*g, 92), 1);
    EXPECT_EQ(digitAt(*g, 128), 4);
}

TEST(Lives, OneIconPerLifeLeftwardsAndClippedAtTheScreensEdge) {
    TestPlatform p;
    auto g = makeLoadedGame(p);
    const auto icon = bank::sprite(*g, bank::PlayerUpSprite);
    g->lives = 3;
    drawLives(*g);
    // Icon i starts at x = 295 - 16 * i and y = 10. Three lives fill 279, 263 and 247, and 231,
    // where a fourth would stand, stays clear.
    for (int x : {279, 263, 247}) EXPECT_EQ(pointColor(*g, x + 2, 12), spritePixel(icon, 2, 2)) << x;
    EXPECT_EQ(pointColor(*g, 231 + 2, 12), 0);

    g->lives = 0;
    clearScreen(*g);
    drawLives(*g);
    EXPECT_EQ(pointColor(*g, 281, 12), 0);

    // Icon 19 starts at x = -9 and shows its right part; icon 20 lies wholly off the screen.
    g->lives = 25;
    clearScreen(*g);
    EXPECT_NO_THROW(drawLives(*g));
    // An icon that starts at x = -9 shows its column 9 at screen column 0 and its column 13 at
    // screen column 4.
    EXPECT_EQ(pointColor(*g, 0, 12), spritePixel(icon, 9, 2));
    EXPECT_EQ(pointColor(*g, 4, 12), spritePixel(icon, 13, 2));
    EXPECT_EQ(pointColor(*g, 135 + 2, 12), spritePixel(icon, 2, 2));  // icon 10 runs into the units digit
}

TEST(Lives, ALifeStartsWithAnyNumberOfLivesAndClearsItsIconWhereItShows) {
    // 20 is the first number whose last icon is off the screen, at 295 - 320 = -25. For 32767 the
    // same formula gives -523977, which does not fit in 16 bits.
    for (int lives : {18, 19, 20, 32767}) {
        SCOPED_TRACE(lives);
        TestPlatform p;
        auto g = makeLoadedGame(p);
        const auto icon = bank::sprite(*g, bank::PlayerUpSprite);
        // Whether the part on the screen of icon i shows the icon (or is clear).
        const auto iconIs = [&](int i, bool shown) {
            const int x0 = 295 - 16 * i;
            for (int y = 0; y < spriteHeight(icon); ++y)
                for (int x = std::max(0, -x0); x < spriteWidth(icon); ++x)
                    if (pointColor(*g, x0 + x, 10 + y) != (shown ? spritePixel(icon, x, y) : 0)) return false;
            return true;
        };
        g->lives = static_cast<i16>(lives);
        drawLives(*g);
        ASSERT_NO_THROW(startLife(*g));
        EXPECT_EQ(g->playerX, 279);
        EXPECT_EQ(g->playerY, 171);
        if (lives <= 19) {
            EXPECT_TRUE(iconIs(lives, false));  // the icon of this life is gone
        }
        // From 20 lives on, the last spare icon that can be seen is number 19. With 18 lives it is
        // number 17.
        EXPECT_TRUE(iconIs(std::min(lives - 1, 19), true));  // the spare lives' icons stay
        EXPECT_TRUE(iconIs(1, true));
    }
}

// ------------------------------------------------------------------ prizes --

struct PrizeCase {
    int xIndex, yIndex;
    int x, y;       // the cell the draw gives
    bool accepted;  // on the open test maze
};

TEST(Prizes, DrawsMapToTheTurningGridAndRefuseStartCellBandAndBelowScreen) {
    // The refused cells have different reasons. Cell (35, 21) begins at pixel (280, 168), beside
    // the start position (279, 171); row 23 begins at y = 184, where the lower band starts; row 25
    // begins at y = 200, below the last screen line.
    const PrizeCase cases[] = {
        // (10, 15) reads the wall run of maze row 12 at its second test pixel.
        {0, 0, 4, 4, true},     {5, 1, 19, 6, true},   {6, 2, 23, 8, true},   {1, 3, 7, 11, true},
        {1, 5, 7, 15, true},    {2, 5, 10, 15, false}, {10, 6, 35, 18, true}, {3, 7, 13, 21, true},
        {10, 7, 35, 21, false}, {2, 8, 10, 23, false}, {2, 9, 10, 25, false}, {9, 4, 32, 13, true},
    };
    for (const auto& c : cases) {
        TestPlatform p;
        auto g = makeLoadedGame(p);
        drawLevelScreen(*g);
        g->prizesThisLevel = 1;
        g->prizesTaken = 2;
        const std::uint32_t start = stateForDraws(c.xIndex, c.yIndex);
        g->randomState = start;
        placePrizes(*g);
        EXPECT_EQ(g->prizesTaken, 0);
        // Two draws when the first cell is taken, more when it was refused.
        Game twice(p);
        // A second game replays two draws from the same state. Equal states afterwards prove that
        // placePrizes stopped after one x and one y draw.
        twice.randomState = start;
        mq::random(twice);
        mq::random(twice);
        const bool tookTwo = g->randomState == twice.randomState;
        EXPECT_EQ(tookTwo, c.accepted) << c.x << "," << c.y;
        if (c.accepted) {
            EXPECT_EQ(g->prizeCellX[1], c.x);
            EXPECT_EQ(g->prizeCellY[1], c.y);
            const auto prize = bank::sprite(*g, bank::PrizeSprite);
            // The sprite is drawn from (8 * x, 8 * y + 2), so this is its pixel (4, 4).
            EXPECT_EQ(pointColor(*g, 8 * c.x + 4, 8 * c.y + 2 + 4), spritePixel(prize, 4, 4));
            EXPECT_EQ(pointColor(*g, 8 * c.x + 4, 8 * c.y + 4), 3);
        } else {
            EXPECT_FALSE(g->prizeCellX[1] == c.x && g->prizeCellY[1] == c.y);
        }
    }
}

TEST(Prizes, WallsAndEarlierPrizesRefuseACell) {
    TestPlatform p;
    auto g = makeLoadedGame(p);
    drawLevelScreen(*g);
    // This is the second test pixel, (8 * x + 4, 8 * y + 12). For cell (10, 15) in the test above
    // it is (84, 132), inside the wall run.
    fillBox(*g, 8 * 7 + 4, 8 * 4 + 12, 8 * 7 + 4, 8 * 4 + 12, 2);  // one wall pixel under cell (7, 4)
    g->prizesThisLevel = 1;
    g->randomState = stateForDraws(1, 0);
    placePrizes(*g);
    EXPECT_FALSE(g->prizeCellX[1] == 7 && g->prizeCellY[1] == 4);

    // A second prize drawn for the first one's cell: the first prize's colour 3 refuses it.
    clearScreen(*g);
    g->randomState = stateForDraws(0, 0);
    placePrizes(*g);
    ASSERT_EQ(g->prizeCellX[1], 4);
    const i16 firstY = g->prizeCellY[1];
    // The same state proposes cell (4, 4) again while the first prize is still on the screen. A
    // refused cell leads to further draws, so the test rules out this cell without fixing the new
    // one.
    g->randomState = stateForDraws(0, 0);
    placePrizes(*g);
    EXPECT_FALSE(g->prizeCellX[1] == 4 && g->prizeCellY[1] == firstY);
}

TEST(Prizes, NoPrizesDrawsNothingAndAFullMazeGivesUpNamingTheMaze) {
    TestPlatform p;
    auto g = makeLoadedGame(p);
    drawLevelScreen(*g);
    g->prizesThisLevel = 0;
    g->prizesTaken = 3;
    const auto before = g->randomState;
    placePrizes(*g);
    EXPECT_EQ(g->randomState, before);
    EXPECT_EQ(g->prizesTaken, 0);

    // With wall colour everywhere no cell can be accepted, so the call can end only by giving up.
    // Level 13 uses maze 13 % 9 = 4.
    fillBox(*g, 0, 0, 319, 199, 2);
    g->prizesThisLevel = 2;
    g->level = 13;
    try {
        placePrizes(*g);
        FAIL() << "no failure";
    } catch (const FatalError& e) {
        EXPECT_EQ(fatalText(e), "Prize placement failed in maze 4 at address placePrizes:placePrizes");
    }
}

TEST(Prizes, TouchBoxIsStrictlyInsideAndTheFirstPrizeWins) {
    TestPlatform p;
    auto g = makeGame(p);
    g->prizesThisLevel = 2;
    g->prizeCellX = {0, 10, 11, 30};
    g->prizeCellY = {0, 8, 8, 20};
    struct Case {
        int x, y, k;
    };
    // A prize at cell (cx, cy) is touched where 8 * cx < x < 8 * cx + 15 and 8 * cy < y < 8 * cy +
    // 13. For prize 1 that is 80 < x < 95 and 64 < y < 77; prize 2 starts 8 pixels further right
    // and overlaps it.
    const Case cases[] = {
        {80, 65, 0},  {81, 65, 1},  {94, 65, 1},   {95, 65, 2},
        {81, 64, 0},  {81, 76, 1},  {81, 77, 0},   {89, 70, 1},  // inside both boxes: prize 1
        {102, 76, 2}, {103, 76, 0}, {241, 161, 0},               // prize 3 lies beyond prizesThisLevel
    };
    for (const auto& c : cases) EXPECT_EQ(touchedPrize(*g, c.x, c.y), c.k) << c.x << "," << c.y;
    // A taken prize (column 0) still has its box in the left margin.
    g->prizeCellX[1] = 0;
    EXPECT_EQ(touchedPrize(*g, 5, 65), 1);
    EXPECT_EQ(touchedPrize(*g, 89, 70), 2);
}

TEST(Prizes, TakingClearsTheEraseBoxAndKeepsTheRow) {
    TestPlatform p;
    auto g = makeLoadedGame(p);
    fillBox(*g, 0, 0, 319, 199, 1);
    g->prizesThisLevel = 1;
    g->prizeCellX[1] = 10;
    g->prizeCellY[1] = 8;
    takePrize(*g, 1);
    // Column 0 is the mark of a taken prize. The cleared box, x 80 to 95 and y 64 to 78, is larger
    // than the touch box.
    EXPECT_EQ(g->prizeCellX[1], 0);
    EXPECT_EQ(g->prizeCellY[1], 8);
    EXPECT_EQ(pointColor(*g, 80, 64), 0);
    EXPECT_EQ(pointColor(*g, 95, 78), 0);
    EXPECT_EQ(pointColor(*g, 96, 78), 1);
    EXPECT_EQ(pointColor(*g, 95, 79), 1);
    EXPECT_EQ(pointColor(*g, 79, 64), 1);
}

TEST(Prizes, FlashShowsTheLookOfFlashOnAndClicksOnlyWhileWalking) {
    for (int walking : {0, 1}) {
        TestPlatform p;
        auto s = defaultSettings();
        s.soundOn = 1;
        auto g = makeLoadedGame(p, s);
        drawLevelScreen(*g);
        g->lives = 1;
        startLife(*g);
        g->prizesThisLevel = 2;
        g->prizeCellX = {0, 10, 0, 0};  // prize 2 has been taken
        g->prizeCellY = {0, 8, 12, 0};
        g->flashOn = true;
        g->playerStep = static_cast<i16>(walking ? 2 : 0);
        g->playerDirection = DirUp;
        // With sound on, drawLevelScreen has already played the level tune, which would hide
        // whether flashPrizes clicks.
        p.sounds.clear();
        flashPrizes(*g);
        const auto flash = bank::sprite(*g, bank::PrizeFlashSprite);
        EXPECT_EQ(pointColor(*g, 82, 8 * 8 + 2 + 1), spritePixel(flash, 2, 1));  // the rim of the flash look
        EXPECT_EQ(spritePixel(flash, 2, 1), 1);
        EXPECT_EQ(pointColor(*g, 82, 8 * 12 + 3), 0);  // the taken prize is not drawn
        // playerStep is read again after the call: if the figure came to a stop during it, silence
        // is expected even in the walking case.
        EXPECT_EQ(p.sounds.empty(), !walking || g->playerStep == 0) << walking;
    }
}

}  // namespace
}  // namespace mq::test
