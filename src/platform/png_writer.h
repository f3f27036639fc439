// Pictures of the screen: a PNG in the screen's colour setting, and the text
// dump (200 lines of 320 digits 0..3, one per colour number) that scripts and
// tests compare.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/game.h"

namespace mq {

// The RGB picture of the screen (0xRRGGBB per pixel, row-major, 320 x 200).
std::vector<std::uint32_t> screenRgb(const ScreenState& screen);

// Writes an RGB picture as an 8-bit RGB PNG; false when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& rgb);
bool writeScreenPng(const std::string& path, const ScreenState& screen);

// The dump text: 200 lines of 320 digits, each line ended by "\n".
std::string screenDumpText(const ScreenState& screen);
bool writeScreenDump(const std::string& path, const ScreenState& screen);

}  // namespace mq
