// The game folder's files, each described once: its name and the order and
// kind of its items. The game's readers, the menu's readers and writers and
// the content check all walk these descriptions, each through its own item
// source (the game's file functions, which stop the game on a bad item; the
// menu's, which give a message; the check's, which report a problem) or item
// sink (the game's file functions, the menu's line writer).
//
// An item source `in` offers
//   bool number(const std::string& what, i16& out);
//   bool text(const std::string& what, std::string& out);
// (false: stop reading); `what` names the item for messages ("quizMode",
// "entry 2 left word"). A sink `out` offers number(i16) and text(string).
//
// "parms.dat" is a memory image of the settings area (data/memory_image.h,
// decodeSettings); "set<n>.dat" are memory images of picture sets
// (data/pictures.h); their names are here too. Only the game state below it,
// so that every layer that reads or writes these files can use it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/game.h"

namespace mq {

inline constexpr const char* SettingsFile = "parms.dat";
inline constexpr const char* TitlesFile = "titles.txt";
inline constexpr const char* HighScoresFile = "his.txt";
inline constexpr const char* BankFile = "mz.dat";

// The word list of topic n: "title3.txt".
inline std::string wordListFileName(int topic) { return "title" + std::to_string(topic) + ".txt"; }
// The picture set of pictures 6n to 6n + 5: "set2.dat".
inline std::string pictureSetFileName(int set) { return "set" + std::to_string(set) + ".dat"; }

// ------------------------------------------------------------- titles --
// "titles.txt": TopicCount texts, the title of each topic in order. After
// each one the source's `void title(int t, const std::string& title)` sees it.

using Titles = std::array<std::string, TopicCount>;

template <class In>
bool readTitleItems(In& in, Titles& titles) {
    for (int t = 0; t < TopicCount; ++t) {
        std::string& title = titles[static_cast<std::size_t>(t)];
        if (!in.text("title " + std::to_string(t), title)) return false;
        in.title(t, title);
    }
    return true;
}

template <class Out>
void writeTitleItems(Out& out, const Titles& titles) {
    for (const std::string& title : titles) out.text(title);
}

// ---------------------------------------------------------- word lists --
// "title<n>.txt": lastEntry (the entries are 0 to lastEntry), quizMode,
// magnifyWords, then for each entry its left word, left picture, right word
// and right picture (-1: none).

struct Entry {
    std::array<std::string, 2> word;  // 0 left, 1 right
    std::array<i16, 2> picture{-1, -1};
    bool operator==(const Entry&) const = default;
};

struct WordListData {
    i16 quizMode = 0;
    i16 magnifyWords = 0;
    std::vector<Entry> entries;  // at most MaxEntries
    bool operator==(const WordListData&) const = default;
};

inline std::string entryItemName(int entry, int side, const char* what) {
    return "entry " + std::to_string(entry) + (side ? " right " : " left ") + what;
}

// After the three numbers the source's
// `bool entries(i16 lastEntry, const WordListData& list)` judges the count
// (false: stop); after each side of an entry its
// `void side(int entry, int k, const Entry& e)` sees what was read.
template <class In>
bool readWordListItems(In& in, WordListData& list) {
    i16 lastEntry = 0;
    if (!in.number("lastEntry", lastEntry) || !in.number("quizMode", list.quizMode) ||
        !in.number("magnifyWords", list.magnifyWords) || !in.entries(lastEntry, list))
        return false;
    // -1 reads no entries at all.
    list.entries.clear();
    list.entries.resize(static_cast<std::size_t>(lastEntry < 0 ? 0 : lastEntry + 1));
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        Entry& e = list.entries[i];
        for (int k = 0; k < 2; ++k) {
            const auto side = static_cast<std::size_t>(k);
            if (!in.text(entryItemName(static_cast<int>(i), k, "word"), e.word[side]) ||
                !in.number(entryItemName(static_cast<int>(i), k, "picture"), e.picture[side]))
                return false;
            in.side(static_cast<int>(i), k, e);
        }
    }
    return true;
}

template <class Out>
void writeWordListItems(Out& out, const WordListData& list) {
    out.number(static_cast<i16>(static_cast<int>(list.entries.size()) - 1));
    out.number(list.quizMode);
    out.number(list.magnifyWords);
    for (const Entry& e : list.entries)
        for (std::size_t k = 0; k < 2; ++k) {
            out.text(e.word[k]);
            out.number(e.picture[k]);
        }
}

// ---------------------------------------------------------- score table --
// "his.txt": HighScoreCount places, best first, each its initials and score.

using ScoreInitials = std::array<std::string, HighScoreCount>;
using Scores = std::array<i16, HighScoreCount>;

template <class In>
bool readScoreItems(In& in, ScoreInitials& initials, Scores& score) {
    for (std::size_t i = 0; i < HighScoreCount; ++i) {
        const std::string entry = "entry " + std::to_string(i);
        if (!in.text(entry + " initials", initials[i]) || !in.number(entry + " score", score[i])) return false;
    }
    return true;
}

template <class Out>
void writeScoreItems(Out& out, const ScoreInitials& initials, const Scores& score) {
    for (std::size_t i = 0; i < HighScoreCount; ++i) {
        out.text(initials[i]);
        out.number(score[i]);
    }
}

}  // namespace mq
