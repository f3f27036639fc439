// The chasers: release schedule, the chaser loop of a frame, steering, moves
// and removal.
#pragma once

#include "game/game.h"
#include "actors/player.h"

namespace mq {

std::span<const std::uint8_t> chaserFigure(const Game& g);
Point chaserProbe(int direction, int x, int y);
bool chaserWayOpen(const Game& g, int chaser, int direction);

void releaseChasers(Game& g);
void runChasers(Game& g);
void steerChaser(Game& g);
void wanderChaser(Game& g);
void huntWhenNear(Game& g);
void huntPlayer(Game& g);
void firstOpenWay(Game& g);
void moveChaser(Game& g);
void removeChasers(Game& g);

}  // namespace mq
