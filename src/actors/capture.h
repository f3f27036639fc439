// Capture: the screen test of a chaser's image and the capture animation.
#pragma once

#include "game/game.h"

namespace mq {

bool captureTest(Game& g, int j);  // true when chaser j caught the player (the animation has run)
void captureAnimation(Game& g, int j);

}  // namespace mq
