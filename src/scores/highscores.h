// The high-score table in "his.txt", initials entry and the game-over screen.
#pragma once

#include "game/game.h"

namespace mq {

enum class AfterGameOver { NewGame };  // "n" chains to "utility" and does not return

AfterGameOver showHighScores(Game& g);
void enterHighScore(Game& g, int p);
void clearHighScoreTable(Game& g);
void writeHighScores(Game& g);
void waitKey(Game& g);
void editLine(Game& g);

}  // namespace mq
