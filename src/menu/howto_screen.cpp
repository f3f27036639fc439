// The How to play screen and the figure guide.
#include "menu/howto_screen.h"

#include "data/bank.h"
#include "data/image.h"
#include "devices/screen.h"
#include "game/control.h"

namespace mq::menu {

namespace {

// The page, row by row; at most 37 characters a row.
constexpr const char* HowToPlay[] = {
    "Walk through the maze with the arrow",
    "keys. Keep away from the chasers!",
    "",
    "Walk into a prize: a question opens",
    "with two things side by side.",
    "Do the two belong together?",
    "  Space: the face nods (yes) or",
    "         shakes its head (no)",
    "  Enter: that is my answer",
    "",
    "Right: 10 points, 30 for the last",
    "prize when all the others were right.",
    "Press an arrow key to walk on.",
    "Wrong: you go back to the start.",
    "",
    "Walk out on the left: a new maze and",
    "bonus points. Space: pause. Esc: stop.",
};

}  // namespace

void howToPlayScreen(MenuKit& ui) {
    ui.frame("HOW TO PLAY", "Any key: back");
    int row = ListTop;
    for (const char* text : HowToPlay) ui.put(row++, 2, text);
    ui.key();
}

void drawFigureGuide(MenuKit& ui, int row) {
    Game& g = ui.game();
    struct Figure {
        int sprite;
        const char* name;
        const char* hint;
    };
    constexpr Figure figures[] = {
        {bank::PlayerRightSprite1, "you", "arrows"},
        {bank::PrizeSprite, "a prize", "walk in"},
        {bank::ChaserSprite, "a chaser", "run away"},
    };
    try {
        loadImage(g, "mz.dat", g.bank);
        for (int i = 0; i < 3; ++i) {
            const int column = 6 + 12 * i;  // text columns 6, 18 and 30
            putSprite(g, 8 * (column - 1) + 4, 8 * (row - 1), bank::sprite(g, figures[i].sprite), PutAction::Copy);
            ui.put(row + 2, column + 1 - static_cast<int>(std::string_view(figures[i].name).size()) / 2, figures[i].name);
            ui.put(row + 3, column + 1 - static_cast<int>(std::string_view(figures[i].hint).size()) / 2, figures[i].hint);
        }
    } catch (const FatalError&) {
        // No figures without a readable bank; the menu works on.
    }
}

}  // namespace mq::menu
