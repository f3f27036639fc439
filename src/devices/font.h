// The game's own 8 x 8 character set, code page 437 layout.
#pragma once

#include <array>
#include <cstdint>

namespace mq {

// Eight rows per character, top row first; bit 7 is the leftmost pixel.
const std::array<std::uint8_t, 8>& glyph(unsigned char code);

}  // namespace mq
