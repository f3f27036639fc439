// Start-up and the game and level flow.
#pragma once

#include "game/game.h"

namespace mq {

void startUp(Game& g);  // the start-up steps up to the word list
void calibrateSpeed(Game& g);
void newGame(Game& g);
void nextLevel(Game& g);
void startPlay(Game& g);
bool playFrame(Game& g);  // one frame of playLoop; false when the level was left
void levelBonus(Game& g);

// The whole program after start-up: games and levels until the program ends
// (chainTo, or ProgramExit from the platform). Never returns normally.
[[noreturn]] void runGames(Game& g);

// Everything: start-up, then runGames; fatal errors shown and turned into the
// exit status (0 normal end, 1 fatal error).
int runProgram(Game& g);

}  // namespace mq
