// The level screen: bands, maze, header, score digits, lives and the level line.
#pragma once

#include "game/game.h"

namespace mq {

void drawLevelScreen(Game& g);
void drawLives(Game& g);
void drawScore(Game& g);
void drawDigit(Game& g, int d, int x, int y);

}  // namespace mq
