// Pictures of the screen: a PNG in the screen's colour setting, and the text
// dump (200 lines of 320 digits 0..3, one per colour number) that scripts and
// tests compare.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/game.h"

namespace mq {

// The screen a back end shows, or a blank one before the game attached any.
const ScreenState& screenOrBlank(const ScreenState* screen);

// The RGB picture of the screen (0xRRGGBB per pixel, row-major, 320 x 200).
std::vector<std::uint32_t> screenRgb(const ScreenState& screen);

// An RGB picture as the bytes of an 8-bit RGB PNG (empty for a bad size).
std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint32_t>& rgb);
// Writes it as an output file; false with `error` set when it cannot.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& rgb,
              std::string& error);
bool writeScreenPng(const std::string& path, const ScreenState& screen, std::string& error);

// The dump text: 200 lines of 320 digits, each line ended by "\n".
std::string screenDumpText(const ScreenState& screen);
bool writeScreenDump(const std::string& path, const ScreenState& screen, std::string& error);

}  // namespace mq
