// Checks of a word list against the game directory's picture sets and the
// question's screen layout.
#include "data/list_checks.h"

#include <algorithm>
#include <vector>

#include "data/limits.h"
#include "data/pictures.h"
#include "text/language.h"

namespace mq {

// Finds the first thing that would spoil a game with a word list and puts it in words for the
// user. checkListForGame applies the general list rules, then goes through the entries, left word
// before right, asking checkPicture about a picture and largeWordSideTooShort about an enlarged
// word. An empty string means no objection, and the first objection ends the search.
std::string checkPicture(Game& g, int n, std::span<std::uint8_t> place) {
    const std::string file = pictureSetFileName(n / 6);
    std::vector<std::uint8_t> set(PictureSetSize, 0);
    if (const std::string error = readPictureSet(g, n / 6, set); !error.empty()) {
        // Errors are told apart by their exact text, so these strings must match what
        // readPictureSet returns; an unmatched one is shown as it is after the file name.
        if (error == "File not found") return fill(trCp437("{1} does not exist"), {file});
        if (error == "Bad file mode") return fill(trCp437("{1} is not a picture set"), {file});
        if (error == "Input past end") return fill(trCp437("{1} is cut short"), {file});
        return file + ": " + error;
    }
    const auto from = picturePlace(set, n);
    std::copy(from.begin(), from.end(), place.begin());
    const std::string which = std::to_string(n);
    switch (pictureShape(place).fit) {
        case PictureFit::Fits: return "";
        case PictureFit::Empty:
            return fill(trCp437("picture {1} does not exist: place {2} of {3} is empty"),
                        {which, std::to_string(n % 6), file});
        default: return fill(trCp437("picture {1} is too large for the question"), {which});
    }
}

int longestLargeWord(int k) {
    // Counts down from the longest allowed word, so the first length that fits is the answer; 0
    // when none does.
    int length = MaxWordLength;
    while (length > 0 && !magnifiedWordFits(length, k == 0 ? LeftWordColumn : RightWordColumn)) --length;
    return length;
}

int largeWordSideTooShort(int length, int k, int quizMode) {
    if ((k == 1 || quizMode == 3) && length > longestLargeWord(1)) return 1;
    if (k == 0 && length > longestLargeWord(0)) return 0;
    return -1;
}

std::string checkListForGame(Game& g, const WordListData& list) {
    std::string why = checkWordList(list);
    if (!why.empty()) return why;
    // One buffer serves every picture in turn; only the verdict is kept.
    std::vector<std::uint8_t> place(PicturePlaceSize);
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        const Entry& e = list.entries[i];
        const std::string entry = fill(trCp437("Entry {1}: "), {std::to_string(i + 1)});
        for (std::size_t k = 0; k < 2; ++k) {
            // A negative picture number means the word has no picture.
            if ((list.quizMode == 0 || list.quizMode == 1) && e.picture[k] >= 0) {
                why = checkPicture(g, e.picture[k], place);
                if (!why.empty()) return entry + why;
            }
            // Worked out for every word, but it counts only when large words are on.
            const int side =
                largeWordSideTooShort(static_cast<int>(e.word[k].size()), static_cast<int>(k), list.quizMode);
            if (list.magnifyWords != 0 && side >= 0)
                return entry +
                       fill(trCp437(side == 0
                                        ? N_("\"{1}\" is too long for Large words (at most {2} letters on the left)")
                                        : N_("\"{1}\" is too long for Large words (at most {2} letters on the right)")),
                            {e.word[k], std::to_string(longestLargeWord(side))});
        }
    }
    return "";
}

}  // namespace mq
