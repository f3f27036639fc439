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

}  // namespace mq
