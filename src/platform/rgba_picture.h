// A decoded picture file, as the menu's picture import hands it to the
// game's colour mapping.
#pragma once

#include <cstdint>
#include <vector>

namespace mq {

// 8-bit RGBA pixels, row-major.
struct RgbaPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

}  // namespace mq
