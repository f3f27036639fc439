// What the X server shows in an SDL window, read back from the server; keys
// sent to it by another client.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Window;

namespace mq::test {

// The window's pixels as 0xRRGGBB, row by row; empty when it cannot be read.
std::vector<std::uint32_t> shownPixels(SDL_Window* window, int& width, int& height);

// The whole root window as the X server shows it (what a screen grab gives),
// 0xRRGGBB row by row; empty when it cannot be read.
std::vector<std::uint32_t> shownOnDisplay(int& width, int& height);
// Where the X window really lies on the root window and its real size, as the
// server has it (not as SDL believes); false when it is not an X window.
bool xGeometry(SDL_Window* window, int& x, int& y, int& width, int& height);

// The window's X id (0 when it is not an X window).
unsigned long xWindowOf(SDL_Window* window);
// Over SDL's own X connection for `window`, a request to an X window that was
// made and destroyed again: an event sent to it (`sendEvent`), else a request
// to map it; waits for the server's answer. False when there is no X window.
bool requestToAClosedWindow(SDL_Window* window, bool sendEvent);

// A press and release of the key `keysym` sent to the X window `xwindow` over a
// connection of its own, as another program would (callable from any thread).
void sendKey(unsigned long xwindow, unsigned long keysym);

}  // namespace mq::test
