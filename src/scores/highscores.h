// The high-score table in "his.txt", initials entry and the game-over screen.
#pragma once

#include "game/game.h"

namespace mq {

enum class AfterGameOver { NewGame };  // "n" chains to "utility" and does not return

AfterGameOver showHighScores(Game& g);
// Initials for a score that earned place p; gives the place it took in the
// table as read again at the save (-1 when other games have pushed it out,
// ScoreNotSaved when the table's lock could not be had and the table was
// left as it was).
constexpr int ScoreNotSaved = -2;
int enterHighScore(Game& g, int p);
void clearHighScoreTable(Game& g);
void writeHighScores(Game& g);
void waitKey(Game& g);
void editLine(Game& g);

}  // namespace mq
