// The maze and sprite bank of "mz.dat": nine maze plans and every figure at
// fixed byte offsets.
#pragma once

#include <cstdint>
#include <span>

#include "game/game.h"

namespace mq::bank {

constexpr int MazeSize = 114;
constexpr int MazeCount = 9;
constexpr int MazeRows = 19;
constexpr int FirstBlockColumn = 3;
constexpr int LastBlockColumn = 37;

constexpr int PrizeSprite = 1026;
constexpr int PrizeFlashSprite = 1108;
constexpr int ChaserSprite = 1190;
constexpr int PlayerUpSprite = 1272;
constexpr int PlayerDownSprite = 1354;
constexpr int PlayerLeftSprite1 = 1436;
constexpr int PlayerLeftSprite2 = 1518;
constexpr int PlayerRightSprite1 = 1600;
constexpr int PlayerRightSprite2 = 1682;
constexpr int DigitSprites = 1764;  // digit d at DigitSprites + 82 d
constexpr int HeaderSprite = 2584;
constexpr int IndicatorFrame1 = 2786;  // frame n at IndicatorFrame1 + 422 (n - 1)
constexpr int SmallPlace = 82;
constexpr int HeaderPlace = 202;
constexpr int IndicatorPlace = 422;

// The maze a level draws: level mod 9, the first nine levels using mazes 0 to
// 8 and every later one starting again (never negative, even for a wrapped level).
inline int mazeForLevel(int level) {
    const int m = level % MazeCount;
    return m < 0 ? m + MazeCount : m;
}

// The place of the sprite entry at `offset` (its place size decides the span).
std::span<const std::uint8_t> sprite(const Game& g, int offset);
std::span<const std::uint8_t> digitSprite(const Game& g, int digit);
std::span<const std::uint8_t> indicatorFrame(const Game& g, int frame);  // 1..5

// Word w (0..2) of row r of maze m, and whether block column c of that row is wall.
std::uint16_t mazeWord(std::span<const std::uint8_t> bank, int maze, int row, int word);
bool mazeWall(std::span<const std::uint8_t> bank, int maze, int row, int column);

}  // namespace mq::bank
