// The level screen: bands, maze, header sprite, level line, title, lives and score.
#include "playfield/levelscreen.h"

#include "data/bank.h"
#include "devices/screen.h"
#include "devices/sound.h"
#include "devices/strings_clock_random.h"
#include "text/language.h"
#include "text/utf8.h"

namespace mq {

void drawLevelScreen(Game& g) {
    PlaceScope scope(g, "drawLevelScreen");
    clearScreen(g);
    fillBox(g, 24, 0, 303, 31, WallColour);     // top band
    fillBox(g, 32, 8, 295, 23, 0);     // header strip
    fillBox(g, 24, 184, 303, 199, WallColour);  // bottom band
    const int m = bank::mazeForLevel(g.level);
    for (int r = 0; r < bank::MazeRows; ++r)
        for (int c = bank::FirstBlockColumn; c <= bank::LastBlockColumn; ++c)
            if (bank::mazeWall(g.bank, m, r, c)) fillBox(g, 8 * c, 32 + 8 * r, 8 * c + 7, 39 + 8 * r, WallColour);
    if (g.settings.soundOn) playTune(g, "mfmlt150o2c16d16e16c16f16g16a16f16g16a16b16g16o3c8");
    putSprite(g, 34, 10, bank::sprite(g, bank::HeaderSprite), PutAction::Copy);
    // The level line with the number after it (a blank, up to two digits, a blank).
    placeText(g, 25, 16, trCp437(" Level:"), false, 36);
    printNumber(g, g.level + 1);
    // The title stands centred on the top row between two blanks.
    locate(g, 1, 20 - textLength(g.topicTitle) / 2);
    printText(g, " ");
    printText(g, g.topicTitle);
    printText(g, " ");
}

void drawLives(Game& g) {
    PlaceScope scope(g, "drawLives");
    // Icons run leftwards, so once one lies off the screen the later ones would too.
    for (int i = 1; i <= g.lives; ++i)
        if (!putLifeIcon(g, i, PutAction::Copy)) break;
}

bool putLifeIcon(Game& g, int i, PutAction action) {
    const auto icon = bank::sprite(g, bank::PlayerUpSprite);
    // Life 1 stands at x = 279, life 2 at 263. False is returned only when the icon's right edge
    // is left of column 0.
    const int x = 295 - 16 * i;
    if (x + spriteWidth(icon) - 1 < 0) return false;
    putSprite(g, x, 10, icon, action);
    return true;
}

void drawScore(Game& g) {
    PlaceScope scope(g, "drawScore");
    // Shows the last four digits with leading zeros. A score of 12345 draws 2, 3, 4, 5 at x = 92,
    // 104, 116, 128; the leading 1 is cut off by the remainder.
    int power = 10000;
    for (int i = 4; i >= 1; --i) {
        const int lower = power / 10;
        int digit = (g.score % power) / lower;
        if (digit < 0) digit = -digit;  // a wrapped negative score still shows digits
        drawDigit(g, digit, 140 - 12 * i, 9);
        power = lower;
    }
    if (g.settings.soundOn) {
        playTune(g, "mf");
        sound(g, 800, 0.2);
    }
}

void drawDigit(Game& g, int d, int x, int y) { putSprite(g, x, y, bank::digitSprite(g, d), PutAction::Copy); }

}  // namespace mq
