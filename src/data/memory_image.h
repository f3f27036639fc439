// Memory image files: a 7-byte header (marker 253, segment, offset, length)
// and data copied into a named target area, and the settings they carry.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "game/game.h"

namespace mq {

constexpr std::uint8_t ImageMarker = 253;
constexpr std::size_t ImageHeaderSize = 7;

// What the bytes of an image file hold, as the loader reads them: the
// header's data length (bytes 5 and 6) and the data after the header, at
// most that long. `error` is the loader's, or none: "Bad file mode" without
// the marker, "Input past end" when the header or its data is cut short.
struct ImageBytes {
    const char* error = nullptr;
    bool header = false;  // the marker and the whole header are there
    std::size_t length = 0;
    std::span<const std::uint8_t> data;
};
ImageBytes readImageBytes(std::span<const std::uint8_t> file);
ImageBytes readImageBytes(std::string_view file);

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
