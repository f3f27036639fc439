// Topic titles ("titles.txt") and the topic's word list ("title<n>.txt").
#pragma once

#include <string>

#include "game/game.h"

namespace mq {

void readTopicTitles(Game& g);
void readWordList(Game& g);
std::string wordListFileName(int topic);  // "title3.txt"

}  // namespace mq
