// The limits the game puts on its content: the lengths of words and titles,
// the entries of a word list and the size of a question picture (the number
// of topics and score table places are the game state's own, in game.h). The
// menu, the content tool's check and its importer all take them from here.
#pragma once

#include "game/game.h"

namespace mq {

constexpr int MaxWordLength = 15;             // longer words cannot be centred in a question
constexpr int MaxTitleLength = 38;            // fits the level header with its two blanks
constexpr int MaxLastEntry = MaxEntries - 1;  // the highest entry number a word list can name
constexpr int MaxPictureWidth = 140;          // a question picture fits beside the other one
constexpr int MaxPictureHeight = 160;         // and inside the playfield

// The playfield a question clears and draws in, in pixels.
constexpr int FieldLeft = 32, FieldTop = 32, FieldRight = 295, FieldBottom = 191;
// The text columns where the question's two words are centred.
constexpr int LeftWordColumn = 6, RightWordColumn = 22;

// Whether magnifyWord's copy of a word of `length` characters shown in the
// field of `fieldColumn` stays inside the playfield (what it paints outside
// stays on the screen after the question).
constexpr bool magnifiedWordFits(int length, int fieldColumn) {
    // The positions showWord and magnifyWord compute for this word.
    const int firstColumn = fieldColumn + 7 - length / 2;
    const int x0 = 8 * (firstColumn - 1);
    const int left = x0 - 8 * (length / 2);
    const int right = left + 2 * 8 * length + 1;
    return left >= FieldLeft && right <= FieldRight;
}

}  // namespace mq
