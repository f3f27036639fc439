// Fuzzes memory image loading into each of the game's target areas; the
// bytes around each area must never change.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/memory_image.h"
#include "game/control.h"
#include "game/game.h"
#include "support/test_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mq::test::TestPlatform platform;
    platform.files["image.dat"] = std::vector<std::uint8_t>(data, data + size);
    mq::Game g(platform);
    for (std::size_t areaSize :
         {std::size_t(mq::SettingsAreaSize), std::size_t(mq::BankSize), std::size_t(mq::PictureSetSize)}) {
        // The area with guard bytes on both sides.
        std::vector<std::uint8_t> buffer(areaSize + 64, 0xA5);
        std::span<std::uint8_t> area(buffer.data() + 32, areaSize);
        try {
            mq::loadImage(g, "image.dat", area);
            if (areaSize == mq::SettingsAreaSize) (void)mq::decodeSettings(area);
        } catch (const mq::FatalError&) {
        }
        for (std::size_t i = 0; i < 32; ++i)
            if (buffer[i] != 0xA5 || buffer[buffer.size() - 1 - i] != 0xA5) __builtin_trap();
    }
    return 0;
}
