// The level screen: bands, maze, header, score digits, lives and the level line.
#pragma once

#include "game/game.h"

namespace mq {

// The colour the maze's walls and the bands are drawn in: what stops the
// player and the chasers.
constexpr int WallColour = 2;
// The cell where the player starts each life and after a wrong answer.
constexpr int PlayerStartX = 279;
constexpr int PlayerStartY = 171;

void drawLevelScreen(Game& g);
void drawLives(Game& g);
// Lives icon i (1 = rightmost) at (295 - 16 i, 10) with `action`. Icons of
// more than 18 lives lie partly or wholly left of the screen: the part on the
// screen is drawn, an icon wholly off it is left out (false).
bool putLifeIcon(Game& g, int i, PutAction action);
void drawScore(Game& g);
void drawDigit(Game& g, int d, int x, int y);

}  // namespace mq
