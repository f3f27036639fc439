// Pairs of words from a spreadsheet or a text editor: a UTF-8 CSV or
// tab-separated file with one pair a line, "left;right" and optionally the
// two picture numbers ("left;right;3;-1"), perhaps under a header line. The
// pairs become the entries of a topic's word list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/content_files.h"
#include "data/editor_text.h"

namespace mq {

enum class HeaderLine { Guess, Yes, No };

struct PairsRead {
    std::vector<Entry> entries;
    std::vector<TextProblem> problems;  // any problem means nothing is imported
    bool headerSkipped = false;
    char separator = ';';
};

// Reads the pairs. Cells are separated by a tab, ';' or ',' (the first of
// them found in the first line, in that order); a cell between double quotes
// may hold the separator ("" is a double quote). Blank lines are skipped.
// Guessing, the first line is a header when it names the columns ("left",
// "right", "word", "picture", ...) or has a picture cell that is no number.
PairsRead readPairs(std::string_view utf8, HeaderLine header = HeaderLine::Guess);

// The topic `list` with its entries replaced by the imported ones; quiz mode
// and large words stay.
WordListData withPairs(const WordListData& list, const PairsRead& pairs);

}  // namespace mq
