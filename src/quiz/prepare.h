// Level preparation: chasers, prizes, the pairs of entries and their pictures.
#pragma once

#include "game/game.h"

namespace mq {

int chaserCountFor(int level);
int prizesFor(int level, int skillLevel, int prizeCount);
int chaserStepFor(int chaserCount, int skillLevel);
void prepareLevel(Game& g);

}  // namespace mq
