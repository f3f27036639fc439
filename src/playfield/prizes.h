// Prizes: placement on free cells, the flash, the touch test and taking.
#pragma once

#include "game/game.h"

namespace mq {

// Refused draws after which placement gives up with a message naming the maze.
constexpr long MaxPrizeDraws = 100000;

void placePrizes(Game& g);
// The prizes left in this step's look (flashOn), with the tick of a walking figure.
void drawPrizeFlash(Game& g);
int touchedPrize(const Game& g, int x, int y);  // 1..prizesThisLevel, or 0 for none
void takePrize(Game& g, int k);

}  // namespace mq
