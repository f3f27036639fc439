/*
 * Drives the chaser routines directly and checks the positions, directions, screen pixels and log
 * lines they leave in a Game. The random steering is made repeatable by searching for a generator
 * state whose coming draws fit the case, storing it in randomState, and afterwards counting the
 * draws used. Walls are single pixels painted at the points the chasers probe, so a test must
 * place a chaser before it can wall it in. Routines without an index argument work on the chaser
 * named by chaserTurn, which a test therefore sets, or leaves at its starting value, before the
 * call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "actors/chasers.h"
#include "actors/player.h"
#include "data/bank.h"
#include "devices/screen.h"
#include "devices/strings_clock_random.h"
#include "game/control.h"
#include "game/game.h"
#include "support/fixtures.h"
#include "support/test_platform.h"

namespace mq {
namespace {

// A generator state whose next `n` draws satisfy `ok`.
std::uint32_t seedWhere(int n, const std::function<bool(const std::vector<float>&)>& ok) {
    test::TestPlatform p;
    Game s{p};
    // The search has no upper end, so a condition that no run of draws can meet would loop for
    // good. The state is set afresh for each candidate, which makes the returned seed the state
    // before the first draw: storing it in a game replays exactly the draws that were tested.
    for (std::uint32_t seed = 1;; ++seed) {
        s.randomState = seed;
        std::vector<float> d;
        for (int i = 0; i < n; ++i) d.push_back(random(s));
        if (ok(d)) return seed;
    }
}

// How many draws lead from `seed` to `state` (-1 if not within 10).
int drawsBetween(std::uint32_t seed, std::uint32_t state) {
    test::TestPlatform p;
    Game s{p};
    s.randomState = seed;
    // The comparison comes before the draw, so equal states give 0 and the result is the smallest
    // number of draws that fits.
    for (int n = 0; n <= 10; ++n) {
        if (s.randomState == state) return n;
        random(s);
    }
    return -1;
}

struct ChaserFixture : ::testing::Test {
    test::TestPlatform platform;
    Game g{platform};
    int polls = 0;

    void SetUp() override {
        setGraphicsMode(g);
        platform.pollCost = 0;
        // Counts polls without feeding any keys; the skill test reads the counter as the number of
        // player steps in a frame.
        platform.onPoll = [this](test::TestPlatform&) { ++polls; };
        test::solidActorSprites(g);
        g.settings.skillLevel = 2;
        g.speedCount = 10;
        g.lives = 3;
        g.stepPhase = -1000;  // no prize flash during these tests
        g.playerX = 279, g.playerY = 171, g.playerDirection = DirUp;
        g.chaserCount = 1;
    }
    void setChaser(int i, int x, int y, int direction) {
        g.chaserX[i] = static_cast<i16>(x), g.chaserY[i] = static_cast<i16>(y);
        g.chaserDirection[i] = static_cast<i16>(direction);
    }
    // One pixel of colour 2 is enough to close a way, because the way test looks at the probe
    // point. The point is worked out from the chaser's present position, so call setChaser first
    // and paint again after moving it.
    void wallAtProbe(int i, int direction) {
        const Point p = chaserProbe(direction, g.chaserX[i], g.chaserY[i]);
        fillBox(g, p.x, p.y, p.x, p.y, 2);
    }
};

TEST_F(ChaserFixture, ReleaseScheduleByStepAndCount) {
    struct Case {
        int step, count;
        std::vector<int> releaseFrames;
        int allReleasedFrame;
    };
    // The first release comes at frame 64 / step and the others 32 / step apart: step 2 gives 32,
    // 48, 64, 80 and step 8 gives 8, 12, 16, 20. allReleased turns true one call after the last
    // release, hence 33, 81, 25 and 21.
    const Case cases[] = {
        {2, 1, {32}, 33}, {2, 4, {32, 48, 64, 80}, 81}, {4, 2, {16, 24}, 25}, {8, 4, {8, 12, 16, 20}, 21}};
    for (const auto& c : cases) {
        // Each case needs its own game, since the release timer and count carry on from call to
        // call and would shift the next case's frames.
        Game h{platform};
        setGraphicsMode(h);
        test::solidBankSprite(h, bank::ChaserSprite, 16, 13, 3);
        h.chaserStep = static_cast<i16>(c.step);
        h.chaserCount = static_cast<i16>(c.count);
        std::vector<int> released;
        int allFrame = 0;
        for (int frame = 1; frame <= 100; ++frame) {
            const int before = h.releasedCount;
            releaseChasers(h);
            if (h.releasedCount != before) released.push_back(frame);
            if (h.allReleased && allFrame == 0) allFrame = frame;
        }
        EXPECT_EQ(released, std::vector<int>(c.releaseFrames)) << "step " << c.step;
        EXPECT_EQ(allFrame, c.allReleasedFrame) << "step " << c.step;
        // Entry cells and first directions; chasers beyond the count stay out.
        const int xs[] = {31, 279, 31, 279}, ys[] = {171, 35, 171, 35}, ds[] = {1, 3, 2, 3};
        // Even chasers enter at (31,171) and odd ones at (279,35). Chasers 0 and 2 share a cell
        // but leave it differently, one up and one right. An x of 0 marks a chaser that is still
        // out.
        for (int i = 0; i < 4; ++i) {
            if (i < c.count) {
                EXPECT_EQ(h.chaserX[i], xs[i]);
                EXPECT_EQ(h.chaserY[i], ys[i]);
                EXPECT_EQ(h.chaserDirection[i], ds[i]);
            } else {
                EXPECT_EQ(h.chaserX[i], 0);
            }
        }
    }
}

TEST_F(ChaserFixture, ReleasedChaserIsDrawnWithXor) {
    g.chaserStep = 2;
    // One call short of the first release at step 2, so the single call below brings the timer to
    // 32.
    g.releaseTimer = 31;
    fillBox(g, 31, 171, 31, 171, 1);  // a pixel under the entry cell
    releaseChasers(g);
    EXPECT_EQ(g.releasedCount, 1);
    EXPECT_EQ(pointColor(g, 31, 171), 2);  // 1 xor 3
    // The last pixel of the 16 by 13 image: 31 + 15 = 46 and 171 + 12 = 183. Column 47 is just
    // outside it.
    EXPECT_EQ(pointColor(g, 46, 183), 3);
    EXPECT_EQ(pointColor(g, 47, 183), 0);
}

TEST(ChaserProbe, PointsPerDirection) {
    // Seen from the chaser's corner the probes lie at (+8,-6), (+18,0), (+8,+14) and (-6,0) for
    // up, right, down and left. All four are outside the 16 by 13 image, so a chaser does not
    // probe its own pixels.
    const Point expected[] = {{108, 29}, {118, 35}, {108, 49}, {94, 35}};
    for (int d = 1; d <= 4; ++d) {
        EXPECT_EQ(chaserProbe(d, 100, 35).x, expected[d - 1].x) << d;
        EXPECT_EQ(chaserProbe(d, 100, 35).y, expected[d - 1].y) << d;
    }
}

TEST_F(ChaserFixture, LeftIsClosedLeftOfX32WhateverTheScreenShows) {
    // Nothing is painted here, so the refusal at x 31 comes from the position alone; from x 32 on
    // the pixel decides.
    setChaser(0, 31, 171, DirLeft);
    EXPECT_FALSE(chaserWayOpen(g, 0, DirLeft));
    EXPECT_TRUE(chaserWayOpen(g, 0, DirUp));
    setChaser(0, 32, 171, DirLeft);
    EXPECT_TRUE(chaserWayOpen(g, 0, DirLeft));
    wallAtProbe(0, DirLeft);
    EXPECT_FALSE(chaserWayOpen(g, 0, DirLeft));
    // Overwrites the wall pixel just painted, as 32 - 6 = 26 is the left probe point.
    fillBox(g, 26, 171, 26, 171, 3);  // only colour 2 closes a way
    EXPECT_TRUE(chaserWayOpen(g, 0, DirLeft));
}

TEST_F(ChaserFixture, FirstOpenWayTriesClockwiseFromThePresentDirection) {
    struct Case {
        int direction;
        std::set<int> walls;
        int expected;
    };
    // The search wraps from 4 to 1, as in the third case: 3 and 4 are closed, so 1 is taken. With
    // all four closed the direction is left as it was.
    const Case cases[] = {{2, {}, 2},        {3, {3}, 4},          {3, {3, 4}, 1},
                          {4, {4, 1, 2}, 3}, {1, {1, 2, 3, 4}, 1}, {4, {1, 2, 3, 4}, 4}};
    for (const auto& c : cases) {
        // Walls of the case before must be gone: the fourth case expects way 3 open, which the two
        // before it had closed.
        setGraphicsMode(g);
        setChaser(0, 103, 83, c.direction);
        for (int w : c.walls) wallAtProbe(0, w);
        g.chaserTurn = 0;
        firstOpenWay(g);
        EXPECT_EQ(g.chaserDirection[0], c.expected) << "from " << c.direction;
    }
}

TEST_F(ChaserFixture, WanderTurnsAQuarterOnDraws) {
    struct Case {
        int direction;
        bool r2High;
        int expected;
    };
    // A high second draw turns one back, with 1 wrapping to 4; a low one turns one on, except that
    // 4 stays 4.
    const Case cases[] = {{1, true, 4}, {1, false, 2}, {2, true, 1}, {2, false, 3},
                          {3, true, 2}, {3, false, 4}, {4, true, 3}, {4, false, 4}};
    for (const auto& c : cases) {
        // A first draw above 0.4 means a turn, and the second picks the side. At 0.4 or less the
        // chaser keeps its way and the second draw is not made.
        const auto seed = seedWhere(2, [&](const auto& d) { return d[0] > 0.4f && (d[1] > 0.5f) == c.r2High; });
        setChaser(0, 103, 83, c.direction);
        g.randomState = seed;
        wanderChaser(g);
        EXPECT_EQ(g.chaserDirection[0], c.expected) << c.direction << " " << c.r2High;
        EXPECT_EQ(drawsBetween(seed, g.randomState), 2);
    }
    const auto keep = seedWhere(1, [](const auto& d) { return d[0] <= 0.4f; });
    setChaser(0, 103, 83, DirDown);
    g.randomState = keep;
    wanderChaser(g);
    EXPECT_EQ(g.chaserDirection[0], DirDown);
    EXPECT_EQ(drawsBetween(keep, g.randomState), 1);
}

TEST_F(ChaserFixture, HunterChoosesItsAxisAndFallsBack) {
    struct Case {
        int playerX, playerY;
        bool r4High;
        std::set<int> walls;
        int expected;
    };
    // Seen from (103,83), a player at (200,150) is to the right and below. In the last case down
    // (3) and right (2) are both closed; the search then starts at 2, passes 3 and ends at left
    // (4).
    const Case cases[] = {
        {200, 83, true, {}, DirRight},    // level with the player: across first
        {103, 150, false, {}, DirDown},   // same column: vertical first
        {200, 150, true, {}, DirDown},    // r4 > 0.4: vertical first
        {200, 150, false, {}, DirRight},  // otherwise across first
        {20, 20, true, {}, DirUp},         {20, 20, false, {}, DirLeft},
        {200, 150, true, {3}, DirRight},    // vertical closed: the other axis
        {200, 150, true, {3, 2}, DirLeft},  // both closed: clockwise from the second, away from the player
    };
    for (const auto& c : cases) {
        setGraphicsMode(g);
        setChaser(0, 103, 83, DirUp);
        for (int w : c.walls) wallAtProbe(0, w);
        g.playerX = static_cast<i16>(c.playerX), g.playerY = static_cast<i16>(c.playerY);
        const auto seed = seedWhere(1, [&](const auto& d) { return (d[0] > 0.4f) == c.r4High; });
        g.randomState = seed;
        g.chaserTurn = 0;
        huntPlayer(g);
        EXPECT_EQ(g.chaserDirection[0], c.expected) << c.playerX << "," << c.playerY << " r4High " << c.r4High;
        // The draw is made even where it cannot matter, as when the player is level with the
        // chaser. Skipping it would shift every later random choice.
        EXPECT_EQ(drawsBetween(seed, g.randomState), 1);
    }
}

TEST_F(ChaserFixture, SteeringStylesByTheirDraws) {
    // Draws used tell which rule ran: a hunt takes one draw, a wander with a
    // turn two, the part-time hunter one of its own first.
    struct Case {
        int style;
        std::function<bool(const std::vector<float>&)> draws;
        bool near;
        int used;
    };
    // Named after the draw that decides: r0 is the first, taken by every style, and r3 the second,
    // which style 1 takes on top. The later draws are kept above 0.4 so that a wander always turns
    // and uses its full two.
    const auto r0High = [](const auto& d) { return d[0] > 0.1f && d[1] > 0.4f && d[2] > 0.4f; };
    const auto r0Low = [](const auto& d) { return d[0] <= 0.1f && d[1] > 0.4f; };
    const auto r3Low = [](const auto& d) { return d[0] > 0.1f && d[1] <= 0.4f && d[2] > 0.4f; };
    const Case cases[] = {
        {2, r0High, false, 2}, {2, r0Low, false, 3}, {0, r0High, false, 3}, {255, r0High, false, 3},
        {1, r0High, false, 3}, {1, r3Low, false, 4}, {1, r3Low, true, 3},
    };
    for (const auto& c : cases) {
        g.settings.chaserStyle = static_cast<i16>(c.style);
        setChaser(0, 103, 83, DirUp);
        // Near is judged across: at x 115 the player is 12 pixels away sideways though 88 rows
        // lower, and style 1 then hunts in spite of a low r3.
        g.playerX = static_cast<i16>(c.near ? 115 : 279), g.playerY = 171;
        const auto seed = seedWhere(3, c.draws);
        g.randomState = seed;
        g.chaserTurn = 0;
        steerChaser(g);
        EXPECT_EQ(drawsBetween(seed, g.randomState), c.used) << "style " << c.style;
    }
}

TEST_F(ChaserFixture, StyleOutsideAByteIsRefused) {
    // The values just outside 0 to 255; 255 itself is accepted in the test above.
    for (int style : {-1, 256}) {
        g.settings.chaserStyle = static_cast<i16>(style);
        setChaser(0, 103, 83, DirUp);
        try {
            steerChaser(g);
            ADD_FAILURE() << "style " << style << " accepted";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.message, "Illegal function call");
        }
    }
}

TEST_F(ChaserFixture, PlayerStepsPerFrameFollowTheSkill) {
    struct Case {
        int skill;
        int releaseTimer;
        int polls;
        int turnAfter;
        int movedChasers;
    };
    // Over four chasers the player is polled once, twice or four times for skill 0, 1 and 2. The
    // poll precedes the waiting test, so timer 48 gives two polls but one moved chaser, and
    // chaserTurn stays at the chaser that waits.
    const Case cases[] = {{0, 100, 1, 4, 4},
                          {1, 100, 2, 4, 4},
                          {2, 100, 4, 4, 4},
                          {2, 48, 2, 1, 1},  // chaser 1 is waiting: the loop stops at its test
                          {2, 32, 1, 0, 0}};
    for (const auto& c : cases) {
        setGraphicsMode(g);
        g.settings.skillLevel = static_cast<i16>(c.skill);
        g.chaserCount = 4;
        g.chaserStep = 8;
        g.releaseTimer = static_cast<i16>(c.releaseTimer);
        for (int i = 0; i < 4; ++i) setChaser(i, 103 + 48 * i, 83, DirRight);
        polls = 0;
        runChasers(g);
        EXPECT_EQ(polls, c.polls) << "skill " << c.skill;
        EXPECT_EQ(g.chaserTurn, c.turnAfter) << "skill " << c.skill;
        // A change in either coordinate counts as a move, because the steering draws are not fixed
        // here.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(g.chaserX[i] != 103 + 48 * i || g.chaserY[i] != 83, i < c.movedChasers) << i;
    }
}

TEST_F(ChaserFixture, MoveRedrawsAndTestsEveryChaser) {
    g.chaserCount = 2;
    g.chaserStep = 4;
    setChaser(0, 103, 83, DirDown);
    putSprite(g, 103, 83, std::span<const std::uint8_t>(g.bank).subspan(bank::ChaserSprite, 82), PutAction::Xor);
    // The player's figure overlaps chaser 1, which is not the one moving.
    g.playerX = 200, g.playerY = 100;
    // The figure is drawn one pixel right of and one above the player's position, so (200,100)
    // puts its corner at (201,99).
    putSprite(g, 201, 99, std::span<const std::uint8_t>(g.bank).subspan(bank::PlayerUpSprite, 82), PutAction::Copy);
    setChaser(1, 205, 100, DirUp);
    putSprite(g, 205, 100, std::span<const std::uint8_t>(g.bank).subspan(bank::ChaserSprite, 82), PutAction::Xor);
    g.chaserTurn = 0;
    moveChaser(g);
    ASSERT_FALSE(platform.logLines.empty());
    EXPECT_NE(platform.logLines.back().find("\"event\":\"capture\",\"chaser\":1,\"lives\":2"), std::string::npos)
        << platform.logLines.back();
    EXPECT_EQ(g.lives, 2);
    // All chasers were removed; the moved one's old image is gone too.
    EXPECT_EQ(g.chaserX[0], 0);
    EXPECT_EQ(g.chaserX[1], 0);
    EXPECT_EQ(pointColor(g, 110, 90), 0);
}

TEST_F(ChaserFixture, MoveGoesByChaserStep) {
    g.chaserStep = 8;
    setChaser(0, 103, 83, DirLeft);
    g.chaserTurn = 0;
    // No image was drawn beforehand, so the erasing xor leaves one at columns 103 to 118 and the
    // new one covers 95 to 110. Columns 103 to 110 cancel; 95 to 102 and 111 to 118 stay lit.
    moveChaser(g);
    EXPECT_EQ(g.chaserX[0], 95);
    EXPECT_EQ(pointColor(g, 95, 83), 3);
    EXPECT_EQ(pointColor(g, 102, 95), 3);
    EXPECT_EQ(pointColor(g, 105, 90), 0);  // the two images cancel where they overlap
    EXPECT_EQ(pointColor(g, 111, 83), 3);  // the first xor drew where nothing was
}

TEST_F(ChaserFixture, AChaserWalledInOnEverySideStaysWhereItIs) {
    // A cell of the grid whose four probe points are wall, entered facing each way.
    for (int facing = DirUp; facing <= DirLeft; ++facing) {
        SCOPED_TRACE(facing);
        setGraphicsMode(g);
        g.chaserStep = 4;
        g.releaseTimer = 40, g.releasedCount = 1, g.allReleased = true;
        // Facings 1 to 4 give styles 1, 2, 0 and 1.
        g.settings.chaserStyle = facing % 3;  // every steering rule
        setChaser(0, 103, 83, facing);
        for (int d = DirUp; d <= DirLeft; ++d) wallAtProbe(0, d);
        putSprite(g, 103, 83, chaserFigure(g), PutAction::Xor);
        // Reads columns 95 to 123 and rows 75 to 99, which hold the chaser and its four probe
        // points (111,77), (121,83), (111,97) and (97,83) with two pixels to spare.
        const auto cell = [&] {
            std::vector<int> px;
            for (int y = 75; y <= 99; ++y)
                for (int x = 95; x <= 123; ++x) px.push_back(pointColor(g, x, y));
            return px;
        };
        const auto before = cell();
        for (int frame = 0; frame < 20; ++frame) runChasers(g);
        EXPECT_EQ(g.chaserX[0], 103);
        EXPECT_EQ(g.chaserY[0], 83);
        EXPECT_EQ(cell(), before);  // the chaser and the walls round it as they were
    }
}

TEST_F(ChaserFixture, RemoveErasesTheShiftedBoxesAndRestartsTheSchedule) {
    g.chaserCount = 2;
    setChaser(0, 103, 83, DirUp);
    setChaser(1, 0, 0, DirUp);  // still out
    // Erased pixels become 0, so a screen full of colour 1 shows exactly where each box ends.
    fillBox(g, 0, 0, 319, 199, 1);
    g.releasedCount = 2, g.releaseTimer = 60, g.allReleased = true;
    removeChasers(g);
    EXPECT_EQ(g.releasedCount, 0);
    EXPECT_EQ(g.releaseTimer, 0);
    EXPECT_FALSE(g.allReleased);
    EXPECT_EQ(g.chaserX[0], 0);
    EXPECT_EQ(g.chaserY[0], 0);
    EXPECT_EQ(pointColor(g, 103, 83), 1);  // the box starts one pixel right
    EXPECT_EQ(pointColor(g, 104, 83), 0);
    EXPECT_EQ(pointColor(g, 119, 95), 0);
    EXPECT_EQ(pointColor(g, 120, 95), 1);
    EXPECT_EQ(pointColor(g, 119, 96), 1);
    EXPECT_EQ(pointColor(g, 0, 0), 1);  // the out chaser's box: (1, 0) to (16, 12)
    EXPECT_EQ(pointColor(g, 1, 0), 0);
    EXPECT_EQ(pointColor(g, 16, 12), 0);
}

}  // namespace
}  // namespace mq
