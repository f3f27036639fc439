// Fuzzes the music string interpreter: any string either plays or is refused.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "devices/sound.h"
#include "game/control.h"
#include "support/test_platform.h"

// Each input gets a fresh platform and game, so nothing carries over between runs; a string
// refused with FatalError skips the range checks and still counts as a pass.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mq::test::TestPlatform platform;
    mq::Game g(platform);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        // The octave and tempo tested after the call are read from this copy, not from g.music.
        mq::MusicState music = g.music;
        auto steps = mq::musicSteps(g, music, text);
        for (const auto& s : steps)
            if (s.units < 1 || s.units > 65535 || s.frequency < 0) __builtin_trap();
        if (music.octave < 0 || music.octave > 6 || music.tempo < 32 || music.tempo > 255) __builtin_trap();
    } catch (const mq::FatalError&) {
    }
    return 0;
}
