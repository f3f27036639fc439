// Topic titles ("titles.txt") and the topic's word list ("title<n>.txt"), as
// the game reads them (their layout is in game/file_formats.h).
#pragma once

#include <string>

#include "game/file_formats.h"
#include "game/game.h"

namespace mq {

void readTopicTitles(Game& g);
void readWordList(Game& g);

}  // namespace mq
