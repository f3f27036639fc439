// Whole scripted games through runProgram on the in-memory platform.
#include <gtest/gtest.h>

#include "game/flow.h"
#include "support/fixtures.h"

namespace mq::test {
namespace {

TEST(Games, EscAtOnceEndsTheGameAndNChainsToTheMenu) {
    TestPlatform p;
    writeStandardFiles(p);
    p.timedKeys.emplace(3'000'000'000, "\x1b");
    p.timedKeys.emplace(4'000'000'000, "n");
    auto g = makeGame(p);
    EXPECT_EQ(runProgram(*g), 0);
    ASSERT_EQ(p.chained.size(), 1u);
    EXPECT_EQ(p.chained[0], "UTILITY.EXE");
    for (auto& l : p.logLines) std::printf("%s\n", l.c_str());
}

}  // namespace
}  // namespace mq::test
