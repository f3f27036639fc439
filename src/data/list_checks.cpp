// Checks of a word list against the game directory's picture sets and the
// question's screen layout.
#include "data/list_checks.h"

#include <algorithm>
#include <vector>

#include "data/pictures.h"
#include "quiz/question.h"

namespace mq {

std::string checkPicture(Game& g, int n, std::span<std::uint8_t> place) {
    const std::string file = pictureSetFileName(n / 6);
    std::vector<std::uint8_t> set(PictureSetSize, 0);
    if (const std::string error = readPictureSet(g, n / 6, set); !error.empty()) {
        if (error == "File not found") return file + " does not exist";
        if (error == "Bad file mode") return file + " is not a picture set";
        if (error == "Input past end") return file + " is cut short";
        return file + ": " + error;
    }
    const auto from = picturePlace(set, n);
    std::copy(from.begin(), from.end(), place.begin());
    const std::string which = "picture " + std::to_string(n);
    switch (pictureShape(place).fit) {
        case PictureFit::Fits:
            return "";
        case PictureFit::Empty:
            return which + " does not exist: place " + std::to_string(n % 6) + " of " + file + " is empty";
        default:
            return which + " is too large for the question";
    }
}

int longestLargeWord(int k) {
    int length = MaxWordLength;
    while (length > 0 && !magnifiedWordFits(length, k == 0 ? LeftWordColumn : RightWordColumn)) --length;
    return length;
}

std::string checkListForGame(Game& g, const WordListData& list) {
    std::string why = checkWordList(list);
    if (!why.empty()) return why;
    std::vector<std::uint8_t> place(PicturePlaceSize);
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        const Entry& e = list.entries[i];
        const std::string entry = "Entry " + std::to_string(i + 1) + ": ";
        for (std::size_t k = 0; k < 2; ++k) {
            if ((list.quizMode == 0 || list.quizMode == 1) && e.picture[k] >= 0) {
                why = checkPicture(g, e.picture[k], place);
                if (!why.empty()) return entry + why;
            }
            // In quiz mode 3 a left word may also be shown on the right.
            const int side = (k == 1 || list.quizMode == 3) ? 1 : 0;
            if (list.magnifyWords != 0 && static_cast<int>(e.word[k].size()) > longestLargeWord(side))
                return entry + "\"" + e.word[k] + "\" is too long for Large words (at most " +
                       std::to_string(longestLargeWord(side)) + (side == 0 ? " letters on the left)" : " letters on the right)");
        }
    }
    return "";
}

}  // namespace mq
