#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "devices/keyboard.h"
#include "devices/screen.h"
#include "game/game.h"
#include "support/test_platform.h"

namespace mq {

namespace {

int pixel(const Game& g, int x, int y) { return g.screen.pixels[y * ScreenWidth + x]; }

// The eight pixel rows of text row `row` (1-based).
std::vector<std::uint8_t> textBand(const Game& g, int row) {
    auto begin = g.screen.pixels.begin() + (row - 1) * 8 * ScreenWidth;
    return {begin, begin + 8 * ScreenWidth};
}

// The band of `row` on an otherwise empty screen holding `text` at (row, column).
std::vector<std::uint8_t> referenceBand(int row, int column, const char* text) {
    test::TestPlatform p;
    Game g(p);
    locate(g, row, column);
    printText(g, text, true);
    return textBand(g, row);
}

// Plays the person at the stick: in each attempt, holds the stick at the
// attempt's upper left position and presses button 1 for two polls while only
// the upper left mark is shown, then goes to the lower right position and
// holds button 2 once the lower right mark appears.
struct StickPlayer {
    struct Attempt {
        int minX, minY, maxX, maxY;
    };
    std::vector<Attempt> attempts;
    const Game* game = nullptr;
    int attempt = -1;
    int phase = 0;  // 0 none, 1 upper left, 2 lower right
    int polls = 0;
    // At a restart, keep the stick and button 2 as they are for the first
    // pass (stick and both buttons: three polls), as someone still holding
    // the button would.
    bool holdIntoRestart = false;
    // Screen bands seen at the first poll of each phase, per attempt.
    std::vector<std::vector<std::uint8_t>> errorBandAtStart, row8AtStart, row11AtLowerRight;
    std::vector<std::array<int, 4>> marksAtLowerRight;  // UL mark, UL outline x, UL outline y, LR mark

    void operator()(test::TestPlatform& p) {
        const Game& g = *game;
        bool upperLeft = pixel(g, 44, 12) == 3, lowerRight = pixel(g, 68, 36) == 3;
        int now = lowerRight ? 2 : upperLeft ? 1 : 0;
        if (now != phase) {
            phase = now;
            polls = 0;
            if (!(holdIntoRestart && phase == 1 && attempt >= 0)) p.buttons[1] = p.buttons[2] = false;
            if (phase == 1) {
                ++attempt;
                errorBandAtStart.push_back(textBand(g, 14));
                row8AtStart.push_back(textBand(g, 8));
            }
            if (phase == 2) {
                row11AtLowerRight.push_back(textBand(g, 11));
                marksAtLowerRight.push_back({pixel(g, 44, 12), pixel(g, 40, 12), pixel(g, 44, 8), pixel(g, 68, 36)});
            }
        }
        ASSERT_GE(attempt, 0) << "polled before the first mark was drawn";
        ASSERT_LT(attempt, static_cast<int>(attempts.size())) << "too many attempts";
        const Attempt& a = attempts[attempt];
        ++polls;
        if (phase == 1 && holdIntoRestart && attempt > 0 && polls <= 3) {
            return;  // still at the old corner with the button held
        }
        if (phase == 1) {
            p.stickX = a.minX;
            p.stickY = a.minY;
            p.buttons[1] = polls > 4 && polls <= 6;
            p.buttons[2] = false;
        } else if (phase == 2) {
            p.stickX = a.maxX;
            p.stickY = a.maxY;
            p.buttons[2] = polls > 4;
        }
    }
};

}  // namespace

TEST(KeyboardInput, KeysStickAndButtons) {
    test::TestPlatform p;
    Game g(p);
    p.keys = {KeyUp, "a", std::string("\0;", 2)};
    EXPECT_EQ(readKey(g), KeyUp);
    EXPECT_EQ(readKey(g), "a");
    EXPECT_EQ(readKey(g), std::string("\0;", 2));  // a function key is just another extended key
    EXPECT_EQ(readKey(g), "");

    p.stickX = 30;
    p.stickY = 200;
    EXPECT_EQ(stick(g, 0), 30);
    p.stickY = 5;  // stick of 1 gives the earlier sample, not a new one
    EXPECT_EQ(stick(g, 1), 200);
    EXPECT_EQ(stick(g, 0), 30);
    EXPECT_EQ(stick(g, 1), 5);

    EXPECT_EQ(strig(g, 1), 0);
    EXPECT_EQ(strig(g, 5), 0);
    p.buttons[2] = true;
    EXPECT_EQ(strig(g, 1), 0);
    EXPECT_EQ(strig(g, 5), -1);
    p.buttons[1] = true;
    EXPECT_EQ(strig(g, 1), -1);
}

TEST(KeyboardJoystick, ThirdsCornersAndStrictBoundaries) {
    struct Case {
        int x, y;
        std::string before, after;
    };
    const std::string esc = "\x1b";
    // Range 10..110 on both axes: a third is 33, so left below 43 and right above 77.
    const std::vector<Case> cases = {
        {60, 60, "a", "a"},      {42, 60, "a", KeyLeft}, {43, 60, "a", "a"},   {78, 60, "", KeyRight},
        {77, 60, "", ""},        {60, 42, "", KeyUp},    {60, 43, "", ""},     {60, 78, "", KeyDown},
        {60, 77, " ", " "},      {20, 100, "", KeyDown}, {100, 20, "", KeyUp}, {20, 20, "", KeyUp},
        {100, 100, "", KeyDown}, {20, 60, esc, KeyLeft}, {60, 20, " ", KeyUp}, {0, 255, "", KeyDown},
    };
    for (const auto& c : cases) {
        test::TestPlatform p;
        Game g(p);
        g.joyMinX = g.joyMinY = 10;
        g.joyMaxX = g.joyMaxY = 110;
        p.stickX = c.x;
        p.stickY = c.y;
        g.lastKey = c.before;
        joystickToKey(g);
        EXPECT_EQ(g.lastKey, c.after) << c.x << "," << c.y;
    }
}

TEST(KeyboardCalibration, CornersAreTakenWhenTheButtonIsPressed) {
    test::TestPlatform p;
    Game g(p);
    setGraphicsMode(g);
    StickPlayer player;
    player.game = &g;
    player.attempts = {{12, 20, 200, 230}};
    p.onPoll = std::ref(player);
    p.stopAtNanos = 10'000'000'000;  // a dialogue that never ends fails instead of hanging
    calibrateJoystick(g);

    EXPECT_EQ(player.attempt, 0);
    EXPECT_TRUE(g.buttonsOn);
    EXPECT_EQ(g.joyMinX, 12);
    EXPECT_EQ(g.joyMinY, 20);
    EXPECT_EQ(g.joyMaxX, 200);
    EXPECT_EQ(g.joyMaxY, 230);
    EXPECT_TRUE(p.sounds.empty());
    for (auto c : g.screen.pixels) ASSERT_EQ(c, 0) << "the screen is cleared at the end";

    ASSERT_EQ(player.row8AtStart.size(), 1u);
    EXPECT_EQ(player.row8AtStart[0], referenceBand(8, 4, "Move joystick to upper left corner"));
    EXPECT_EQ(player.row11AtLowerRight[0], referenceBand(11, 4, "Move joystick to lower right corner"));
    // At the second corner the first mark is gone but the outline through it stays.
    EXPECT_EQ(player.marksAtLowerRight[0], (std::array<int, 4>{0, 3, 3, 3}));
}

TEST(KeyboardCalibration, TooSmallRangeBeepsShowsErrorAndRestarts) {
    test::TestPlatform p;
    Game g(p);
    setGraphicsMode(g);
    StickPlayer player;
    player.game = &g;
    // First attempt: y range of 19 only. Second: a range of exactly 20 is enough.
    player.attempts = {{50, 50, 150, 69}, {30, 40, 50, 60}};
    p.onPoll = std::ref(player);
    p.stopAtNanos = 10'000'000'000;  // a dialogue that never ends fails instead of hanging
    calibrateJoystick(g);

    EXPECT_EQ(player.attempt, 1);
    EXPECT_EQ(p.sounds.size(), 1u);  // one beep
    EXPECT_EQ(g.joyMinX, 30);
    EXPECT_EQ(g.joyMinY, 40);
    EXPECT_EQ(g.joyMaxX, 50);
    EXPECT_EQ(g.joyMaxY, 60);

    ASSERT_EQ(player.errorBandAtStart.size(), 2u);
    auto blank = std::vector<std::uint8_t>(8 * ScreenWidth, 0);
    EXPECT_EQ(player.errorBandAtStart[0], blank);
    EXPECT_EQ(player.errorBandAtStart[1], referenceBand(14, 8, "Joystick error"));
    for (auto c : g.screen.pixels) ASSERT_EQ(c, 0) << "the final clear removes the message";
}

TEST(KeyboardCalibration, ErrorMessageEndsWithoutALineEnd) {
    test::TestPlatform p;
    Game g(p);
    setGraphicsMode(g);
    showJoystickError(g);
    EXPECT_EQ(p.sounds.size(), 1u);
    EXPECT_EQ(textBand(g, 14), referenceBand(14, 8, "Joystick error"));
    EXPECT_EQ(cursorRow(g), 14);
    EXPECT_EQ(cursorColumn(g), 22);
}

TEST(KeyboardCalibration, ButtonStillHeldAtRestartTakesTheFirstCornerAtOnce) {
    test::TestPlatform p;
    Game g(p);
    setGraphicsMode(g);
    StickPlayer player;
    player.game = &g;
    player.holdIntoRestart = true;
    // The failed attempt ends at (55, 57) with button 2 held; the restart
    // takes that position as the upper left corner without a new press.
    player.attempts = {{50, 50, 55, 57}, {0, 0, 200, 210}};
    p.onPoll = std::ref(player);
    p.stopAtNanos = 10'000'000'000;
    calibrateJoystick(g);

    EXPECT_EQ(player.attempt, 1);
    EXPECT_EQ(g.joyMinX, 55);
    EXPECT_EQ(g.joyMinY, 57);
    EXPECT_EQ(g.joyMaxX, 200);
    EXPECT_EQ(g.joyMaxY, 210);
}

}  // namespace mq
