// What the X server shows in an SDL window, read back from the server.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Window;

namespace mq::test {

// The window's pixels as 0xRRGGBB, row by row; empty when it cannot be read.
std::vector<std::uint32_t> shownPixels(SDL_Window* window, int& width, int& height);

}  // namespace mq::test
