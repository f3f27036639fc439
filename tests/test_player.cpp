#include <gtest/gtest.h>

#include <set>
#include <string>

#include "actors/player.h"
#include "data/bank.h"
#include "devices/keyboard.h"
#include "devices/screen.h"
#include "game/control.h"
#include "game/game.h"
#include "support/fixtures.h"
#include "support/test_platform.h"

namespace mq {
namespace {

struct PlayerFixture : ::testing::Test {
    test::TestPlatform platform;
    Game g{platform};

    void SetUp() override {
        setGraphicsMode(g);
        platform.pollCost = 0;
        test::solidActorSprites(g);
        g.settings.skillLevel = 2;
        g.speedCount = 10;
        g.lives = 3;
        // Keep the prize flash (and its nested step) out of the tests below.
        g.stepPhase = -1000;
    }
    void place(int x, int y, int direction, int step) {
        g.playerX = static_cast<i16>(x), g.playerY = static_cast<i16>(y);
        g.playerDirection = static_cast<i16>(direction), g.playerStep = static_cast<i16>(step);
    }
    void wall(int x1, int y1, int x2, int y2) { fillBox(g, x1, y1, x2, y2, 2); }
};

TEST(TurningGrid, AlignedExactlyAtTheListedPositions) {
    const std::set<int> xs{7, 31, 55, 79, 103, 127, 151, 183, 207, 231, 255, 279, 303};
    const std::set<int> ys{3, 19, 35, 51, 67, 83, 91, 107, 123, 139, 147, 163, 171, 187};
    for (int x = 0; x < ScreenWidth; ++x) EXPECT_EQ(xAligned(x), xs.count(x) == 1) << "x=" << x;
    for (int y = 0; y < ScreenHeight; ++y) EXPECT_EQ(yAligned(y), ys.count(y) == 1) << "y=" << y;
}

TEST(TurningGrid, ProbePointsPerDirection) {
    struct Case {
        int direction;
        Point player;
    };
    const Case cases[] = {{1, {108, 31}}, {2, {118, 35}}, {3, {108, 53}}, {4, {98, 35}}};
    for (const auto& c : cases) {
        const Point p = playerProbe(c.direction, 100, 35);
        EXPECT_EQ(p.x, c.player.x) << c.direction;
        EXPECT_EQ(p.y, c.player.y) << c.direction;
    }
}

TEST_F(PlayerFixture, BusyWaitIsPassesInSpeedCountUnits) {
    const std::int64_t t0 = platform.now;
    busyWait(g, 0);
    busyWait(g, -5);
    EXPECT_EQ(platform.now, t0);
    busyWait(g, 25);  // 25 passes of a speedCount of 10: 2.5 pace units
    EXPECT_EQ(platform.now - t0, 25 * platform.pace / 10);
    g.speedCount = 0;  // an uncalibrated count waits one unit per pass
    busyWait(g, 3);
    EXPECT_EQ(platform.now - t0, 25 * platform.pace / 10 + 3 * platform.pace);
}

TEST_F(PlayerFixture, SkillRuleDecidesWhichStepsRun) {
    struct Case {
        int skill, turn;
        bool runs;
    };
    const Case cases[] = {{0, 0, true},  {0, 1, false}, {0, 3, false}, {1, 0, true}, {1, 1, true},
                          {1, 2, false}, {2, 1, true},  {2, 3, true},  {2, 4, true}};
    for (const auto& c : cases) {
        g.settings.skillLevel = static_cast<i16>(c.skill);
        g.chaserTurn = static_cast<i16>(c.turn);
        place(279, 171, DirUp, 0);
        g.requestedDirection = 0;
        platform.keys = {KeyLeft};
        stepPlayer(g);
        EXPECT_EQ(platform.keys.empty(), c.runs) << "skill " << c.skill << " turn " << c.turn;
        EXPECT_EQ(g.requestedDirection == DirLeft, c.runs) << "skill " << c.skill << " turn " << c.turn;
    }
}

TEST_F(PlayerFixture, WaitsOfAStep) {
    // first wait: 4 * speedCount + 1 until a chaser is out, then 1;
    // second: (4 + [sound off] - releasedCount) * speedCount + stepDelay + 1.
    struct Case {
        int soundOn, released, stepDelay;
        long passes;
    };
    const Case cases[] = {{1, 0, 0, 41 + 41}, {0, 0, 0, 41 + 51}, {1, 2, 3, 1 + 24}, {0, 4, 7, 1 + 18}};
    for (const auto& c : cases) {
        g.settings.soundOn = static_cast<i16>(c.soundOn);
        g.releasedCount = static_cast<i16>(c.released);
        g.stepDelay = static_cast<i16>(c.stepDelay);
        place(279, 171, DirUp, 0);
        const std::int64_t t0 = platform.now;
        stepPlayer(g);
        EXPECT_EQ(platform.now - t0, c.passes * platform.pace / 10) << c.soundOn << " " << c.released;
    }
}

TEST_F(PlayerFixture, TurnsAtTheFirstAlignedPositionWhereTheWayIsOpen) {
    // Walking right along y = 35 with "up" asked for early: the band above is
    // wall except over the cell at x = 103.
    wall(0, 24, 319, 31);
    fillBox(g, 104, 24, 119, 31, 0);
    place(31, 35, DirRight, 2);
    platform.keys = {KeyUp};
    for (int i = 0; i < 100 && g.playerDirection == DirRight; ++i) stepPlayer(g);
    EXPECT_EQ(g.playerDirection, DirUp);
    EXPECT_EQ(g.playerX, 103);
    EXPECT_EQ(g.playerY, 33);
    EXPECT_EQ(g.requestedDirection, DirUp);  // a carried-out request stays set
}

TEST_F(PlayerFixture, ArrowTowardAWallChangesNothing) {
    wall(0, 24, 319, 31);
    place(55, 35, DirRight, 2);
    platform.keys = {KeyUp};
    stepPlayer(g);
    EXPECT_EQ(g.playerDirection, DirRight);
    EXPECT_EQ(g.playerStep, 2);
    EXPECT_EQ(g.playerX, 57);
}

TEST_F(PlayerFixture, StopsOnlyAtAnAlignedPositionFacingAWall) {
    // The wall begins at x = 118: probes from x = 101 already touch it, but
    // 101 is off the grid, so the figure stops at 103.
    wall(118, 32, 140, 60);
    place(91, 35, DirRight, 2);
    for (int i = 0; i < 20; ++i) stepPlayer(g);
    EXPECT_EQ(g.playerX, 103);
    EXPECT_EQ(g.playerStep, 0);
    EXPECT_EQ(g.probeColor, 2);
}

TEST_F(PlayerFixture, ReversesAtOnceOffTheGrid) {
    place(40, 35, DirRight, 2);  // x = 40 is not aligned
    platform.keys = {KeyLeft};
    stepPlayer(g);
    EXPECT_EQ(g.playerDirection, DirLeft);
    EXPECT_EQ(g.playerX, 38);
    EXPECT_EQ(g.playerStep, 2);
}

TEST_F(PlayerFixture, ReversalTowardAWallTurnsTheStandingFigureOnly) {
    wall(30, 30, 38, 60);
    place(40, 35, DirRight, 0);
    platform.keys = {KeyLeft};
    stepPlayer(g);
    EXPECT_EQ(g.playerDirection, DirLeft);
    EXPECT_EQ(g.playerX, 40);
    EXPECT_EQ(g.playerStep, 0);
    EXPECT_EQ(g.probeX, 38);  // the probe moved to the new side
}

TEST_F(PlayerFixture, WalkingReversalOnTheGridTowardAWallStops) {
    // The figure has just turned up at (151, 171) and still stands there when
    // a down arrow reverses it: the band below is wall, so it must not walk on.
    wall(24, 184, 303, 199);
    place(151, 171, DirUp, 2);
    platform.keys = {KeyDown};
    stepPlayer(g);
    EXPECT_EQ(g.playerDirection, DirDown);
    EXPECT_EQ(g.playerY, 171);
    EXPECT_EQ(g.playerStep, 0);
    for (int i = 0; i < 20; ++i) stepPlayer(g);
    EXPECT_EQ(g.playerY, 171);  // never enters the band
}

TEST_F(PlayerFixture, TheWalkOnAfterARightAnswerOutlivesANewLifeButNotIntoAWall) {
    // A right answer leaves resumeOnKey set; a capture before the next
    // extended key starts a life at the start cell. Where the way up is open
    // the key walks the figure on; under a wall it stays.
    for (const bool wallAbove : {true, false}) {
        SCOPED_TRACE(wallAbove ? "wall above the start cell" : "way up open");
        setGraphicsMode(g);
        if (wallAbove) wall(24, 160, 303, 167);
        g.lives = 2;
        g.resumeOnKey = true;
        startLife(g);
        EXPECT_TRUE(g.resumeOnKey);
        platform.keys = {std::string("\0;", 2)};  // F1: any extended key
        stepPlayer(g);
        EXPECT_FALSE(g.resumeOnKey);
        for (int i = 0; i < 7; ++i) stepPlayer(g);
        EXPECT_EQ(g.playerDirection, DirUp);
        EXPECT_EQ(g.playerY, wallAbove ? 171 : 171 - 16);
        EXPECT_EQ(g.playerStep, wallAbove ? 0 : 2);
        if (wallAbove) {
            EXPECT_EQ(pointColor(g, 280, 164), 2);  // the wall is untouched
        }
    }
}

TEST_F(PlayerFixture, AMoveNeverTakesTheFigureOffTheScreen) {
    // A figure that was never placed (a game started without lives) keeps
    // (0, 0); arrows may still turn it, but it must not walk off the screen.
    struct Case {
        int x, y, direction;
    };
    const Case cases[] = {{0, 0, DirLeft}, {0, 0, DirUp}, {303, 171, DirRight}, {279, 187, DirDown}};
    for (const auto& c : cases) {
        place(c.x, c.y, c.direction, 2);
        for (int i = 0; i < 30; ++i) EXPECT_NO_THROW(stepPlayer(g)) << c.x << "," << c.y << " dir " << c.direction;
        EXPECT_EQ(g.playerStep, 0) << c.x << "," << c.y << " dir " << c.direction;
    }
}

TEST_F(PlayerFixture, KeysTypedAheadAreDropped) {
    place(279, 171, DirUp, 0);
    platform.keys = {KeyLeft, KeyUp, " ", "\x1b"};
    stepPlayer(g);
    EXPECT_EQ(g.requestedDirection, DirLeft);
    EXPECT_TRUE(platform.keys.empty());
}

TEST_F(PlayerFixture, PauseWaitsForAKeyThatIsNotTakenAsArrow) {
    platform.pollCost = 1'000'000;
    place(279, 171, DirUp, 0);
    platform.keys = {" ", KeyRight};  // the typed-ahead arrow is dropped before the pause
    platform.timedKeys.emplace(platform.now + 2'000'000'000, KeyLeft);
    stepPlayer(g);
    EXPECT_GE(platform.now, 2'000'000'000);
    EXPECT_EQ(g.lastKey, KeyLeft);
    EXPECT_EQ(g.requestedDirection, 0);
}

TEST_F(PlayerFixture, EscEndsTheGameAlsoFromThePause) {
    place(279, 171, DirUp, 0);
    platform.keys = {"\x1b"};
    EXPECT_THROW(stepPlayer(g), GameOverJump);
    platform.pollCost = 1'000'000;
    platform.keys = {" "};
    platform.timedKeys.emplace(platform.now + 1'000'000'000, "\x1b");  // after the waits
    EXPECT_THROW(stepPlayer(g), GameOverJump);
}

TEST_F(PlayerFixture, JoystickReplacesTheKeyRead) {
    g.settings.joystickOn = 1;
    g.joyMinX = g.joyMinY = 0;
    g.joyMaxX = g.joyMaxY = 255;
    place(279, 171, DirUp, 0);
    platform.stickX = 0;       // stick pushed left
    platform.keys = {"\x1b"};  // Esc read in the same step loses to the stick
    EXPECT_NO_THROW(stepPlayer(g));
    EXPECT_EQ(g.requestedDirection, DirLeft);
}

TEST_F(PlayerFixture, AnyExtendedKeyRestartsAfterARightAnswer) {
    place(100, 40, DirLeft, 0);  // off the grid, where the prize was touched
    g.resumeOnKey = true;
    platform.keys = {std::string("\0;", 2)};  // F1, not an arrow
    stepPlayer(g);
    EXPECT_FALSE(g.resumeOnKey);
    EXPECT_EQ(g.playerStep, 2);
    EXPECT_EQ(g.playerX, 98);
    EXPECT_EQ(g.requestedDirection, 0);
}

TEST_F(PlayerFixture, MovesDrawTheFigureAtItsOffsetCorner) {
    place(100, 60, DirDown, 2);
    drawPlayerMove(g);
    EXPECT_EQ(g.playerY, 62);
    EXPECT_EQ(pointColor(g, 101, 61), 1);
    EXPECT_EQ(pointColor(g, 116, 74), 1);
    EXPECT_EQ(pointColor(g, 100, 61), 0);
    EXPECT_EQ(pointColor(g, 101, 60), 0);
    EXPECT_EQ(g.probeX, 108);
    EXPECT_EQ(g.probeY, 80);
}

TEST_F(PlayerFixture, StartLifeWarblesAndPlacesTheFigure) {
    g.settings.soundOn = 1;
    g.lives = 2;
    putSprite(g, 295 - 32, 10, std::span<const std::uint8_t>(g.bank).subspan(bank::PlayerUpSprite, 82),
              PutAction::Copy);
    place(50, 50, DirLeft, 2);
    g.requestedDirection = DirLeft;
    startLife(g);
    EXPECT_EQ(pointColor(g, 263, 10), 0);  // the icon of this life is gone
    EXPECT_EQ(pointColor(g, 280, 170), 1);
    EXPECT_EQ(g.playerX, 279);
    EXPECT_EQ(g.playerY, 171);
    EXPECT_EQ(g.playerDirection, DirUp);
    EXPECT_EQ(g.playerStep, 0);
    EXPECT_EQ(g.requestedDirection, 0);
    ASSERT_EQ(platform.sounds.size(), 42u);
    for (std::size_t i = 0; i < 42; ++i) {
        EXPECT_EQ(platform.sounds[i].frequency, i % 2 == 0 ? 1047 : 2094);
        EXPECT_EQ(platform.sounds[i].units, 13);
    }
}

TEST_F(PlayerFixture, StartLifeWithoutLivesOnlySetsTheFlag) {
    g.lives = 0;
    place(50, 50, DirLeft, 2);
    const auto before = g.screen.pixels;
    startLife(g);
    EXPECT_NE(g.gameOverFlag, 0);
    EXPECT_EQ(g.screen.pixels, before);
    EXPECT_EQ(g.playerX, 50);
    EXPECT_EQ(g.playerDirection, DirLeft);
    EXPECT_EQ(g.playerStep, 2);
    EXPECT_TRUE(platform.sounds.empty());
}

TEST_F(PlayerFixture, PrizeColourWithNoPrizeWalksOnButAPendingGameOverRestartsPlay) {
    fillBox(g, 116, 30, 125, 40, 3);  // colour 3 ahead, but the level has no prizes
    place(97, 35, DirRight, 2);
    advancePlayer(g);
    EXPECT_EQ(g.probeColor, 3);
    EXPECT_EQ(g.playerStep, 2);
    g.gameOverFlag = -1;
    EXPECT_THROW(advancePlayer(g), RestartPlayJump);
    EXPECT_EQ(g.gameOverFlag, 0);
}

}  // namespace
}  // namespace mq
