/*
 * Pins down the exact results of the text, clock and random helpers through small tables of inputs
 * and expected values. Helpers that can fail or that depend on state take a Game, which each test
 * builds on its own TestPlatform. A refused argument surfaces as a FatalError carrying a message
 * and a place, while the random helpers advance randomState inside the Game, so the order of draws
 * decides every later value.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "devices/keyboard.h"
#include "devices/strings_clock_random.h"
#include "game/control.h"
#include "game/game.h"
#include "support/fixtures.h"
#include "support/test_platform.h"

namespace mq {

TEST(TextStrings, OperationsTheGameBuildsNamesAndKeysWith) {
    test::TestPlatform p;
    Game g(p);
    // The first character is the sign column: a blank for zero and positive numbers, a minus for
    // negative ones.
    EXPECT_EQ(numberToText(12), " 12");
    EXPECT_EQ(numberToText(0), " 0");
    EXPECT_EQ(numberToText(-5), "-5");
    EXPECT_EQ(numberToText(-32768), "-32768");
    // numberToText(3) gives " 3", so taking it from position 2 drops the blank and the name has no
    // gap in it.
    EXPECT_EQ(joinText(joinText("title", substring(g, numberToText(3), 2)), ".txt"), "title3.txt");

    EXPECT_EQ(substring(g, "abcdef", 1), "abcdef");
    EXPECT_EQ(substring(g, "abcdef", 6), "f");
    // Positions count from 1. One past the end yields empty text instead of a failure, whereas
    // position 0 is refused in the next test.
    EXPECT_EQ(substring(g, "abcdef", 7), "");
    EXPECT_EQ(substring(g, "abcdef", 2, 3), "bcd");
    // A count beyond the end is cut to what is left: two characters from position 5, not ten.
    EXPECT_EQ(substring(g, "abcdef", 5, 10), "ef");
    EXPECT_EQ(substring(g, "abcdef", 9, 2), "");
    EXPECT_EQ(leftPart("ABC", 2), "AB");
    EXPECT_EQ(leftPart("ABC", 5), "ABC");
    EXPECT_EQ(leftPart("", -1), "");
    EXPECT_EQ(textLength(KeyUp), 2);
    EXPECT_EQ(charCode(g, KeyLeft), 0);
    // The byte must come back unsigned; through a signed char it would be -1.
    EXPECT_EQ(charCode(g, "\xff"), 255);
    EXPECT_EQ(blanks(g, 0), "");
    EXPECT_EQ(blanks(g, 3), "   ");
    EXPECT_EQ(joinText(charOf(0), "K"), KeyLeft);
    EXPECT_TRUE(sameText(charOf(27), "\x1b"));
    EXPECT_FALSE(sameText("y", "Y"));
    // The length is passed explicitly because a string built from the bare literal would stop at
    // the leading zero byte.
    EXPECT_FALSE(sameText(std::string("\0H", 2), "\0"));
}

TEST(TextStrings, RefusedArgumentsAreIllegalFunctionCalls) {
    test::TestPlatform p;
    Game g(p);
    PlaceScope scope(g, "enterInitials");
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"substring position 0", [&] { substring(g, "abc", 0); }},
        {"substring negative position", [&] { substring(g, "abc", -1, 1); }},
        {"substring negative count", [&] { substring(g, "abc", 1, -1); }},
        {"charCode of empty", [&] { charCode(g, ""); }},
        {"negative blanks", [&] { blanks(g, -1); }},
    };
    for (const auto& [what, action] : cases) {
        try {
            action();
            // Reached only if the call returned without throwing.
            ADD_FAILURE() << what << ": no failure";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.message, "Illegal function call") << what;
            // rfind with start 0 can match only at the beginning, so this checks that the place
            // starts with the name given to the PlaceScope.
            EXPECT_EQ(e.place.rfind("enterInitials:", 0), 0u) << what;
        }
    }
}

TEST(TextClock, RoundsToTheNearestSecondWithCarries) {
    struct Case {
        ClockReading reading;
        const char* expected;
    };
    // The last field is hundredths: 49 keeps the second and 50 moves it on, with carries through
    // minutes and hours and past midnight to 00:00:00.
    const std::vector<Case> cases = {
        {{9, 5, 30, 0}, "09:05:30"},   {{9, 5, 30, 49}, "09:05:30"},   {{9, 5, 30, 50}, "09:05:31"},
        {{12, 0, 59, 70}, "12:01:00"}, {{12, 59, 59, 50}, "13:00:00"}, {{23, 59, 59, 50}, "00:00:00"},
        {{0, 0, 0, 0}, "00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatTime(c.reading), c.expected) << c.expected;

    test::TestPlatform p;
    p.startTime = {12, 0, 59, 70};
    p.clockReadCost = 0;
    Game g(p);
    EXPECT_EQ(timeOfDay(g), "12:01:00");
}

TEST(TextRandom, FixedSequenceFromStateFive) {
    test::TestPlatform p;
    Game g(p);
    const std::uint32_t states[] = {2814644, 2987687, 9123534, 7451225};
    const double values[] = {0.16776586, 0.17808002, 0.54380500, 0.44412762};
    for (int i = 0; i < 4; ++i) {
        float r = random(g);
        EXPECT_EQ(g.randomState, states[i]);
        // Exact comparison is sound here: a state below 2^24 fits a float's 24-bit significand,
        // and dividing by 16777216, a power of two, loses nothing.
        EXPECT_EQ(r, static_cast<float>(states[i]) / 16777216.0f);
        EXPECT_NEAR(r, values[i], 5e-9);
    }
    // A second game starts its own sequence; the two do not share a state.
    Game h(p);
    EXPECT_EQ(random(h), static_cast<float>(2814644) / 16777216.0f);
    for (int i = 0; i < 100000; ++i) {
        float r = random(g);
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
}

TEST(TextRandom, DrawsBelowNAreTheExactIntegerPartOfRandomTimesN) {
    // States where random x n in single precision rounds up to the next
    // whole number; the draw is the integer part of the exact product.
    struct Case {
        std::uint32_t state;
        int n;
        int below;
    };
    // For 13981013 and 6 the exact product is 83886078 / 16777216 = 4.99999988, so the draw is 4.
    // The nearest float is 5.0, which would give 5.
    const Case cases[] = {{13981013, 6, 4},  {11744051, 10, 6}, {7626007, 11, 4},   {9786709, 12, 6},
                          {13981013, 12, 9}, {10785353, 14, 8}, {10252743, 18, 10}, {2649034, 19, 2},
                          {7549747, 20, 8},  {10905190, 20, 12}};
    test::TestPlatform p;
    Game g(p);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + " x " + std::to_string(c.n));
        // Sets the generator one step back, so that the next draw lands on c.state.
        g.randomState = test::stateBefore(c.state);
        EXPECT_EQ(randomBelow(g, c.n), c.below);
        EXPECT_EQ(g.randomState, c.state);  // one draw
        const float single = static_cast<float>(c.state) / 16777216.0f * static_cast<float>(c.n);
        EXPECT_EQ(static_cast<int>(single), c.below + 1);  // where single precision differs
    }
    // The ends of the range: state 0 gives 0, the largest state n - 1.
    for (int n : {1, 2, 6, 20}) {
        g.randomState = test::stateBefore(0);
        EXPECT_EQ(randomBelow(g, n), 0);
        g.randomState = test::stateBefore((1u << 24) - 1);
        // With n = 20 the largest state gives 335544300 / 16777216 = 19.9999988, hence 19; n
        // itself must not come out.
        EXPECT_EQ(randomBelow(g, n), n - 1);
    }
}

}  // namespace mq
