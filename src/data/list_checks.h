// What would stop or spoil a game with a topic's word list, found before the
// game starts: pictures that do not exist, words too long for "Large words".
#pragma once

#include <span>
#include <string>

#include "data/content_files.h"
#include "game/game.h"

namespace mq {

// The picture of number n loaded from its set file into `place` (1106 bytes)
// through the game's own loader: "" when it can be shown, else the problem
// ("set1.dat does not exist", "picture 7 does not exist: place 1 of set1.dat
// is empty", ...).
std::string checkPicture(Game& g, int n, std::span<std::uint8_t> place);

// The longest word whose enlarged copy stays inside the playfield on the
// left (k = 0) or right (k = 1) side.
int longestLargeWord(int k);

// With "Large words" on, the side (0 left, 1 right) where a word of `length`
// letters, the left (k = 0) or right (k = 1) word of an entry, would paint
// outside the playfield; -1 when it fits wherever the quiz mode shows it. In
// quiz mode 3 a left word may also be shown on the right. The right side is
// told first, where it is shown.
int largeWordSideTooShort(int length, int k, int quizMode);

// "" when the game can play `list` with the files of g's directory, else the
// first problem in words: the rules of checkWordList, then every picture of
// quiz modes 0 and 1, then word lengths when "Large words" is on.
std::string checkListForGame(Game& g, const WordListData& list);

}  // namespace mq
