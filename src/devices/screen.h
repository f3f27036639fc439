// Screen, sprites and text: the 320 x 200 store of colour numbers 0..3 with
// its 40 x 25 text grid. Rejected requests end the program with
// "Illegal function call".
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "game/game.h"

namespace mq {

void setGraphicsMode(Game& g);
void setColors(Game& g, int background, int palette);
void clearScreen(Game& g);
void fillBox(Game& g, int x1, int y1, int x2, int y2, int colour);
void drawLine(Game& g, int x1, int y1, int x2, int y2, int colour);
int pointColor(const Game& g, int x, int y);
// Writes the rectangle as a Sprite block into `destination` (its size is the capacity).
void getSprite(Game& g, int x1, int y1, int x2, int y2, std::span<std::uint8_t> destination);
// Draws the Sprite block held at the start of `sprite` (the span is its place).
void putSprite(Game& g, int x, int y, std::span<const std::uint8_t> sprite, PutAction action);
void locate(Game& g, int row, int column);
void printText(Game& g, std::string_view text, bool newline = false);
// printText of one of the game's own screen texts at (row, column), moved
// left as far as it must to end by `lastColumn`: a translation may be longer
// than the English text, which stays where the game has it. A text longer
// than the row is cut rather than wrapped.
void placeText(Game& g, int row, int column, std::string_view text, bool newline, int lastColumn = 40);
void printNumber(Game& g, int n, bool newline = false);
void printNumberField(Game& g, int n);
int cursorRow(const Game& g);
int cursorColumn(const Game& g);

// Sprite block helpers.
int spriteWidth(std::span<const std::uint8_t> sprite);   // pixels (width field / 2)
int spriteHeight(std::span<const std::uint8_t> sprite);  // rows
int spriteBytesPerRow(int widthPixels);
int spriteBlockSize(int widthPixels, int heightRows);                 // 4 + h * bytesPerRow
int spritePixel(std::span<const std::uint8_t> sprite, int x, int y);  // colour number

// RGB of the colour number 0..3 in the screen's current colour setting.
std::uint32_t displayColor(const ScreenState& screen, int colourNumber);  // 0xRRGGBB
// RGB of one of the 16 CGA colours.
std::uint32_t cgaColor(int index);

}  // namespace mq
