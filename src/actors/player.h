// The player's figure: the player step, moves, the turning grid, the pause,
// the start of a life, and the busy wait that paces the game.
#pragma once

#include <span>

#include "game/game.h"

namespace mq {

bool xAligned(int x);
bool yAligned(int y);
inline bool aligned(int x, int y) { return xAligned(x) && yAligned(y); }

// The player's probe point for a direction, from position (x, y).
struct Point {
    int x = 0, y = 0;
};
Point playerProbe(int direction, int x, int y);
// (x, y) moved by the offset for a direction (up, right, down, left); (x, y) itself for none.
Point probeFrom(std::span<const Point, 4> offsets, int direction, int x, int y);

void busyWait(Game& g, long passes);
void stepPlayer(Game& g);  // may throw GameOverJump or RestartPlayJump
void advancePlayer(Game& g);
// A nested player step, then the prizes redrawn in the new flash look.
void flashPrizes(Game& g);
void drawPlayerMove(Game& g);
void pauseGame(Game& g);
void startLife(Game& g);

}  // namespace mq
