/*
 * Checks that a fatal error's text joins the message, the current place and the failing service,
 * and that integers wrap into the signed 16-bit range.
 */
#include <gtest/gtest.h>

#include "game/control.h"
#include "game/game.h"
#include "support/test_platform.h"

namespace mq {

TEST(Control, FatalTextNamesTheOperationAndService) {
    test::TestPlatform p;
    Game g(p);
    PlaceScope scope(g, "drawLevelScreen");
    try {
        fail(g, "Illegal function call", "locate");
        FAIL() << "fail() returned";
    } catch (const FatalError& e) {
        EXPECT_EQ(fatalText(e), "Illegal function call at address drawLevelScreen:locate");
    }
}

TEST(Control, WrapsLikeSixteenBitIntegers) {
    EXPECT_EQ(wrap16(32767 + 1), -32768);
    EXPECT_EQ(wrap16(-32768 - 1), 32767);
    // 70000 wraps once, to 4464, which is back inside the range.
    EXPECT_EQ(wrap16(70000), 70000 - 65536);
}

}  // namespace mq
