// The How to play screen and the figure guide.
#include "menu/howto_screen.h"

#include <string>

#include "data/bank.h"
#include "data/memory_image.h"
#include "devices/screen.h"
#include "game/control.h"
#include "menu/file_chooser.h"
#include "menu/howto_page.h"
#include "menu/menu_results.h"
#include "menu/menu_text.h"

namespace mq::menu {

// The page, its rows at most 37 characters (the printed page shows it too).
extern const char* const HowToPlayText;
// The extern declaration above gives this constant external linkage; a const at namespace scope
// would otherwise be private to its file, and howto_page.cpp could not link to it. The layout is
// data too: the printed page starts a new paragraph at a blank line and a new line at exactly two
// leading spaces, so translations must keep both.
const char* const HowToPlayText =
    N_("Walk through the maze with the arrow\n"
       "keys. Keep away from the chasers!\n"
       "\n"
       "Walk into a prize: a question opens\n"
       "with two things side by side.\n"
       "Do the two belong together?\n"
       "  Space: the face nods (yes) or\n"
       "         shakes its head (no)\n"
       "  Enter: that is my answer\n"
       "\n"
       "Right: 10 points, 30 for the last\n"
       "prize when all the others were right.\n"
       "Press an arrow key to walk on.\n"
       "Wrong: you go back to the start.\n"
       "\n"
       "Walk out on the left: a new maze and\n"
       "bonus points. Space: pause. Esc: stop.");

namespace {

// Saves the page to print of the topic played where the reports go; the
// status says where, or why not.
void savePage(MenuKit& ui, MenuState& files) {
    Game& g = ui.game();
    MenuPlatform& p = ui.platform();
    // Loaded first, because the topic number and the titles below are read from `files`.
    files.load(p);
    const int topic = files.settings.topicNumber;
    // Guards the index into the titles. With a number out of range the page is still made, without
    // a title or a question.
    const bool known = topic >= 0 && topic < TopicCount;
    const WordListRead list = known ? readWordListFile(p, topic) : WordListRead{};
    const std::string title = known && files.knownTitles() ? files.titles[static_cast<std::size_t>(topic)] : "";
    std::string html;
    try {
        // The bank must be loaded before the page is built, as the page draws its figures from
        // `g.bank`. A FatalError here ends the save before anything is written.
        loadImage(g, "mz.dat", g.bank);
        // A word list that could not be read is replaced by an empty one, which leaves the
        // question out of the page.
        html = howToPlayPage(g, title, list.result.ok() ? list.list : WordListData{});
    } catch (const FatalError&) {
        ui.setStatus(trCp437("Not saved: mz.dat cannot be read"));
        return;
    }
    const std::string folder = reportFolder(p, files.options);
    // Stays empty on success; otherwise it holds the whole message for the status.
    std::string failed;
    if (folder.empty()) failed = saveFile(p, HowToPlayFile, Bytes(html.begin(), html.end()));
    else if (p.writePrivateFile(folder + "/" + HowToPlayFile, Bytes(html.begin(), html.end())) != FileStatus::Ok)
        failed = trCp437Fill("Not saved: {1}", {cp437FromUtf8(p.fileProblem())});
    // An empty report folder means that the page went to the game's own folder, so that path is
    // named instead.
    const std::string where = folder.empty() ? p.gameFolderPath() : folder;
    ui.setStatus(failed.empty()
                     ? trCp437Fill("Saved {1} (print it) in {2}", {HowToPlayFile, shownName(where, 40, true)})
                     : failed);
}

}  // namespace

void howToPlayScreen(MenuKit& ui, MenuState& files) {
    for (;;) {
        ui.frame(trCp437("HOW TO PLAY"), trCp437("P: a page to print  Other keys: back"));
        const std::string page = tr(HowToPlayText);  // split before the rows become the game's characters
        int row = ListTop;
        // `<=` lets the text's last piece through even when it is empty; after it `pos` is one
        // past the size and the loop ends. Lines beyond the last list row are dropped.
        for (std::size_t pos = 0; pos <= page.size() && row <= ListBottom;) {
            std::size_t end = page.find('\n', pos);
            if (end == std::string::npos) end = page.size();
            // Cut after the conversion, so that 37 counts characters on the screen and no UTF-8
            // letter is split.
            ui.put(row++, 2, cp437FromUtf8(std::string_view(page).substr(pos, end - pos)).substr(0, 37));
            pos = end + 1;
        }
        const std::string k = ui.key();
        // After a save the loop draws the screen again and waits for another key.
        if (k != "p" && k != "P") return;
        savePage(ui, files);
    }
}

void drawFigureGuide(MenuKit& ui, int row) {
    Game& g = ui.game();
    struct Figure {
        int sprite;
        const char* name;
        const char* hint;
    };
    constexpr Figure figures[] = {
        {bank::PlayerRightSprite1, N_("you"), N_("arrows")},
        {bank::PrizeSprite, N_("a prize"), N_("walk in")},
        {bank::ChaserSprite, N_("a chaser"), N_("run away")},
    };
    try {
        // Loaded before the first drawing, so an unreadable bank leaves the rows untouched.
        loadImage(g, "mz.dat", g.bank);
        for (int i = 0; i < 3; ++i) {
            const int column = 6 + 12 * i;  // text columns 6, 18 and 30
            // Text cells are 8 pixels and count from 1: column 6 and row 10 give x = 8 * 5 + 4 =
            // 44 and y = 72.
            putSprite(g, 8 * (column - 1) + 4, 8 * (row - 1), bank::sprite(g, figures[i].sprite), PutAction::Copy);
            const std::string name = trCp437(figures[i].name), hint = trCp437(figures[i].hint);
            // Half the length is taken off to centre the word: "a prize" has 7 letters, so at
            // column 18 it starts in 18 + 1 - 3 = 16.
            ui.put(row + 2, column + 1 - static_cast<int>(name.size()) / 2, name);
            ui.put(row + 3, column + 1 - static_cast<int>(hint.size()) / 2, hint);
        }
    } catch (const FatalError&) {
        // No figures without a readable bank; the menu works on.
    }
}

}  // namespace mq::menu
