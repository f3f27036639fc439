// Memory image files: a 7-byte header (marker 253, segment, offset, length)
// and data copied into a named target area, and the settings they carry.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "game/game.h"

namespace mq {

constexpr std::uint8_t ImageMarker = 253;

// Reads the image `name` into `area`. Data longer than the area fills the
// area and the rest is ignored. Fails with "File not found", "Bad file mode"
// or "Input past end".
void loadImage(Game& g, const std::string& name, std::span<std::uint8_t> area);

// The ten settings words of the 20-byte settings area.
GameSettings decodeSettings(std::span<const std::uint8_t> area);
void encodeSettings(const GameSettings& s, std::span<std::uint8_t> area);

// A complete image file for `data` (header with segment and offset 0).
std::string makeImage(std::span<const std::uint8_t> data);

}  // namespace mq
