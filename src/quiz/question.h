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

// The text columns where the question's two words are centred.
constexpr int LeftWordColumn = 6, RightWordColumn = 22;
// Whether magnifyWord's copy of a word of `length` characters shown in the
// field of `fieldColumn` stays inside the playfield (what it paints outside
// stays on the screen after the question).
bool magnifiedWordFits(int length, int fieldColumn);

}  // namespace mq
