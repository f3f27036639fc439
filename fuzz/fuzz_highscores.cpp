// Fuzzes the game-over screen's reading of "his.txt": whatever the file
// holds, the screen shows the table (entering initials when the score, taken
// from the first two bytes, earns a place) or ends with a message, never
// with a crash.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "devices/screen.h"
#include "game/control.h"
#include "scores/highscores.h"
#include "support/test_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    mq::test::TestPlatform platform;
    platform.files["his.txt"] = std::vector<std::uint8_t>(data + 2, data + size);
    mq::Game g(platform);
    mq::setGraphicsMode(g);
    g.score = static_cast<mq::i16>(data[0] | (data[1] << 8));
    platform.keys = {"A", "B", std::string(1, '\r'), "n"};
    try {
        mq::showHighScores(g);
    } catch (const mq::FatalError&) {
    } catch (const mq::ProgramExit&) {
    }
    return 0;
}
