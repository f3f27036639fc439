// The matching question a prize asks.
#pragma once

#include <string_view>

#include "game/game.h"

namespace mq {

void askQuestion(Game& g);
void showWord(Game& g, std::string_view word);
void magnifyWord(Game& g, std::string_view word);
void animateIndicator(Game& g);
int indicatorFrameFor(int stepPhase, bool answerSame);  // 1..5
void answerRight(Game& g);
void answerWrong(Game& g);

}  // namespace mq
