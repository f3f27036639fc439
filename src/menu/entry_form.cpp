// The entry form and the picture preview.
#include "menu/entry_form.h"

#include <cstdlib>

#include "data/list_checks.h"
#include "devices/screen.h"
#include "menu/list_screen.h"
#include "menu/menu_model.h"
#include "menu/menu_text.h"

namespace mq::menu {

namespace {

// Edits one entry of a topic's word list through a menu whose lines act on that entry in place.
// The form builds its lines anew on each pass, waits for a key, and hands the key to the chosen
// line's action, which changes the entry or sets a flag that the loop reads afterwards. Typed
// words and numbers are checked before they are stored, so a refused one leaves the entry as it
// was. The preview draws both pictures and words, gathers what went wrong, and waits for a key.
void previewPictures(MenuKit& ui, const Entry& entry, i16 quizMode) {
    Game& g = ui.game();
    clearScreen(g);
    ui.put(HeadingRow, 1, trCp437("Pictures as a question shows them"));
    std::vector<std::string> problems;
    if (quizMode >= 2) problems.push_back(trCp437Fill("(quiz mode {1} shows no pictures)", {std::to_string(quizMode)}));
    for (int k = 0; k < 2; ++k) {
        const i16 n = entry.picture[static_cast<std::size_t>(k)];
        const int x = k == 0 ? 60 : 180;
        const int column = k == 0 ? 6 : 22;
        if (n >= 0) {
            std::vector<std::uint8_t> place(PicturePlaceSize);
            const std::string why = checkPicture(g, n, place);
            if (why.empty()) putSprite(g, x, 40, place, PutAction::Xor);
            else problems.push_back(why);
        }
        // The word as the question centres it, under a picture or on row 9.
        const std::string& word = entry.word[static_cast<std::size_t>(k)];
        // Half the word's length is taken from seven blanks: a 4-letter word gets 5 and, from
        // column 6, starts in column 11. A 15-letter word gets none; from 16 letters on the count
        // is negative and the word is not printed.
        const int blanksBefore = 7 - static_cast<int>(word.size()) / 2;
        if (blanksBefore >= 0) {
            locate(g, n >= 0 ? 14 : 9, column);
            printText(g, std::string(static_cast<std::size_t>(blanksBefore), ' ') + word);
        }
    }
    std::string all;
    for (const std::string& p : problems) all += (all.empty() ? "" : " ") + p;
    auto rows = wrap(all, LastColumn - 1, 2);
    for (std::size_t r = 0; r < rows.size(); ++r) ui.put(3 + static_cast<int>(r), 2, rows[r]);
    ui.put(2, 1, trCp437("Any key: back"));
    ui.key();
}

// The action keeps references to `ui` and `e` and runs later, so both must outlive the item list.
// It edits a copy, so a cancelled edit changes nothing.
ItemAction wordAction(MenuKit& ui, Entry& e, std::size_t side) {
    return onEnter([&ui, &e, side] {
        std::string word = e.word[side];
        if (!ui.editText(side == 0 ? trCp437("Left word (at most 15 characters):")
                                   : trCp437("Right word (at most 15 characters):"),
                         word, MaxWordLength))
            return;
        std::string why = checkWord(word);
        if (why.empty()) e.word[side] = word;
        else ui.setStatus(trCp437Fill("The word {1}", {why}));
    });
}

// Left and Right step the picture number, Enter asks for it.
ItemAction pictureAction(MenuKit& ui, Entry& e, std::size_t side) {
    return [&ui, &e, side](const std::string& k) {
        if (k == KeyLeft || k == KeyRight) {
            e.picture[side] = stepPicture(e.picture[side], k == KeyLeft ? -1 : 1);
            return;
        }
        if (k != KeyEnter) return;
        std::string text = e.picture[side] >= 0 ? std::to_string(e.picture[side]) : "-1";
        if (!ui.editText(trCp437("Picture number, -1 for none:"), text, 5, "-0123456789")) return;
        char* end = nullptr;
        long n = std::strtol(text.c_str(), &end, 10);
        // The allowed keys still let "1-2" or a lone "-" through, and there strtol stops before
        // the end. Empty text needs its own test, as it would otherwise count as picture 0. The
        // range is checked on the long, before the cast to i16 could change 99999.
        if (text.empty() || *end != '\0' || n < -1 || n > 32767)
            ui.setStatus(trCp437("A picture number is -1 to 32767"));
        else e.picture[side] = static_cast<i16>(n);
    };
}

}  // namespace

bool entryForm(MenuKit& ui, WordListData& list, int topic, int index) {
    ListView view;
    for (;;) {
        // Taken again on each pass. After a deletion it no longer stands for the entry edited, so
        // the loop returns before using it again.
        Entry& e = list.entries[static_cast<std::size_t>(index)];
        bool leave = false, deleted = false;
        const std::vector<ListItem> items = {
            {line(trCp437("Left word"), e.word[0]), wordAction(ui, e, 0)},
            {line(trCp437("Left picture"), pictureText(e.picture[0])), pictureAction(ui, e, 0)},
            {line(trCp437("Right word"), e.word[1]), wordAction(ui, e, 1)},
            {line(trCp437("Right picture"), pictureText(e.picture[1])), pictureAction(ui, e, 1)},
            {trCp437("Show the pictures"), onEnter([&] { previewPictures(ui, e, list.quizMode); })},
            {trCp437("Delete this entry"), onEnter([&] {
                 if (ui.askYesNo(trCp437Fill("Delete entry {1}? (Y/N)", {std::to_string(index + 1)})) != 1) return;
                 deleteEntry(list, index);
                 ui.setStatus(trCp437Fill("Entry {1} deleted", {std::to_string(index + 1)}));
                 deleted = true;
             })},
            {trCp437("Back to the list"), onEnter([&] { leave = true; })},
        };
        const std::string k =
            listKey(ui, trCp437Fill("TOPIC {1}, ENTRY {2}", {std::to_string(topic), std::to_string(index + 1)}),
                    trCp437("Up/Down  Left/Right: change  Esc: back"), items, view);
        if (k == KeyEsc) return true;
        actOn(items, view, k);
        // The actions cannot leave the loop themselves, so they set flags that are read here, once
        // actOn is done.
        if (deleted) return false;
        if (leave) return true;
    }
}

}  // namespace mq::menu
