#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/capture.h"
#include "actors/chasers.h"
#include "actors/player.h"
#include "data/bank.h"
#include "devices/screen.h"
#include "devices/sound.h"
#include "game/game.h"
#include "support/fixtures.h"
#include "support/test_platform.h"

namespace mq {
namespace {

// Notes, at every wait, where the walking chaser is shown: the top-left
// corner of the colour-3 pixels (nothing else on the screen has colour 3).
struct WatchingPlatform : test::TestPlatform {
    std::vector<Point> shown;
    void wait(std::int64_t ns) override {
        for (int y = 0; y < ScreenHeight && screen; ++y)
            for (int x = 0; x < ScreenWidth; ++x)
                if (screen->pixels[y * ScreenWidth + x] == 3) {
                    shown.push_back({x, y});
                    y = ScreenHeight;
                    break;
                }
        TestPlatform::wait(ns);
    }
};

struct CaptureFixture : ::testing::Test {
    WatchingPlatform platform;
    Game g{platform};
    std::span<const std::uint8_t> chaser() const {
        return std::span<const std::uint8_t>(g.bank).subspan(bank::ChaserSprite, 82);
    }

    void SetUp() override {
        setGraphicsMode(g);
        test::solidActorSprites(g);
        g.speedCount = 10;
        g.lives = 3;
        g.chaserCount = 1;
        g.chaserX[0] = 100, g.chaserY[0] = 100;
        g.playerX = 100, g.playerY = 101;  // the figure's corner (101, 100) is within the window
        putSprite(g, 100, 100, chaser(), PutAction::Xor);
    }
};

TEST_F(CaptureFixture, OnlyCoveredSpriteBitsMissingFromTheScreenCatch) {
    struct Case {
        int column, row, colour;
        bool caught;
    };
    const Case cases[] = {
        {0, 0, 3, false},                      // untouched image
        {3, 12, 0, false},                     // row 12 is not compared
        {8, 11, 0, false},                     // nor the right half of row 11
        {15, 11, 0, false}, {7, 11, 0, true},  // the left half of row 11 is
        {15, 10, 0, true},  {0, 0, 1, false},  // the high bit of columns 0 and 8 is ignored
        {8, 6, 1, false},   {0, 0, 2, true},   // but not their low bit
        {1, 0, 1, true},                       // nor the high bit of other columns
    };
    for (const auto& c : cases) {
        g.lives = 3;
        g.chaserCount = 1;
        g.chaserX[0] = 100, g.chaserY[0] = 100;
        g.playerX = 100, g.playerY = 101;
        fillBox(g, 0, 0, 319, 199, 0);
        putSprite(g, 100, 100, chaser(), PutAction::Xor);
        fillBox(g, 100 + c.column, 100 + c.row, 100 + c.column, 100 + c.row, c.colour);
        EXPECT_EQ(captureTest(g, 0), c.caught) << "column " << c.column << " row " << c.row;
        EXPECT_EQ(g.lives, c.caught ? 2 : 3);
    }
}

TEST_F(CaptureFixture, ChasersOutsideTheWindowAreNotLookedAt) {
    fillBox(g, 105, 105, 106, 106, 0);  // a disturbed image
    for (auto [px, py] : {std::pair{115, 101}, std::pair{83, 101}, std::pair{100, 117}, std::pair{100, 85}}) {
        g.playerX = static_cast<i16>(px), g.playerY = static_cast<i16>(py);
        EXPECT_FALSE(captureTest(g, 0)) << px << "," << py;
    }
    g.playerX = 114, g.playerY = 101;  // 15 pixels across: looked at, and caught
    EXPECT_TRUE(captureTest(g, 0));
}

TEST_F(CaptureFixture, TheWalkAcrossFollowsTheRowRule) {
    struct Case {
        int playerX, playerY;
        std::vector<Point> walk;
    };
    const Case cases[] = {
        {103, 102, {{100, 101}, {101, 101}, {102, 101}, {103, 101}, {104, 101}}},  // player lower: one row
        {103, 99, {{100, 101}, {101, 99}, {102, 99}, {103, 99}, {104, 99}}},       // player higher
        {103, 100, {{100, 101}, {101, 99}, {102, 101}, {103, 99}, {104, 101}}},    // same grid row: bobbing
        {96, 101, {{100, 101}, {99, 99}, {98, 101}, {97, 99}}},                    // walking left
    };
    for (const auto& c : cases) {
        setGraphicsMode(g);
        g.lives = 3;
        g.chaserX[0] = 100, g.chaserY[0] = 100;
        g.playerX = static_cast<i16>(c.playerX), g.playerY = static_cast<i16>(c.playerY);
        putSprite(g, 100, 100, chaser(), PutAction::Xor);
        platform.shown.clear();
        const std::int64_t t0 = platform.now;
        captureAnimation(g, 0);
        ASSERT_EQ(platform.shown.size(), c.walk.size()) << c.playerX << "," << c.playerY;
        for (std::size_t i = 0; i < c.walk.size(); ++i) {
            EXPECT_EQ(platform.shown[i].x, c.walk[i].x) << i;
            EXPECT_EQ(platform.shown[i].y, c.walk[i].y) << i;
        }
        // One wait of speedCount + 1 passes per column, none in the vertical walk.
        EXPECT_EQ(platform.now - t0, static_cast<std::int64_t>(c.walk.size()) * (11 * platform.pace / 10));
    }
}

TEST_F(CaptureFixture, AnimationClearsAndCostsALife) {
    fillBox(g, 0, 0, 319, 199, 0);
    fillBox(g, 100, 100, 100, 100, 1);  // something under the chaser's corner
    putSprite(g, 100, 100, chaser(), PutAction::Xor);
    g.playerX = 103, g.playerY = 102;
    putSprite(g, 104, 101, std::span<const std::uint8_t>(g.bank).subspan(bank::PlayerUpSprite, 82), PutAction::Copy);
    g.chaserCount = 2;
    g.chaserX[1] = 200, g.chaserY[1] = 50;
    g.releaseTimer = 70, g.releasedCount = 2;
    captureAnimation(g, 0);
    EXPECT_EQ(pointColor(g, 100, 100), 0);  // or, then xor: gone whatever lay beneath
    EXPECT_EQ(pointColor(g, 110, 110), 0);  // the figure is removed
    EXPECT_EQ(g.lives, 2);
    EXPECT_EQ(g.chaserX[1], 0);
    EXPECT_EQ(g.releaseTimer, 0);
    EXPECT_EQ(g.playerX, 279);  // the next life has started
    EXPECT_EQ(pointColor(g, 280, 170), 1);
    ASSERT_FALSE(platform.logLines.empty());
    EXPECT_NE(platform.logLines.back().find("\"capture\",\"chaser\":0,\"lives\":2"), std::string::npos);
    EXPECT_TRUE(platform.sounds.empty());
}

TEST_F(CaptureFixture, LosingTheLastLifePlaysTheTuneAndDrawsNoFigure) {
    g.settings.soundOn = 1;
    g.lives = 1;
    g.playerX = 103, g.playerY = 100;
    captureAnimation(g, 0);
    EXPECT_EQ(g.lives, 0);
    EXPECT_NE(g.gameOverFlag, 0);
    EXPECT_EQ(pointColor(g, 280, 170), 0);
    MusicState m;
    EXPECT_EQ(platform.sounds.size(), musicSteps(g, m, "mfmlt100o3c16o2g16a-16f16g16e-16f16d16c16").size());
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) ASSERT_EQ(pointColor(g, x, y), 0) << x << "," << y;
}

}  // namespace
}  // namespace mq
