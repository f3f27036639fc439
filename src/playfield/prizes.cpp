// Prizes: random placement on free cells, the flash, the touch box, taking.
#include "playfield/prizes.h"

#include <string>

#include "data/bank.h"
#include "devices/screen.h"
#include "devices/sound.h"
#include "devices/strings_clock_random.h"
#include "game/control.h"

namespace mq {

namespace {

void drawPrize(Game& g, int k, int offset) {
    putSprite(g, 8 * g.prizeCellX[k], 8 * g.prizeCellY[k] + 2, bank::sprite(g, offset), PutAction::Copy);
}

}  // namespace

void placePrizes(Game& g) {
    PlaceScope scope(g, "placePrizes");
    g.prizesTaken = 0;
    const int n = g.prizesThisLevel;
    long refused = 0;
    for (int k = 1; k <= n && k <= 3; ++k) {
        for (;;) {
            int x = randomBelow(g, 11) * 3 + 4;
            int y = randomBelow(g, 10) * 2 + 4;
            if (x > 19) ++x;  // the turning grid has one extra block in the middle
            y += (y > 9) + (y > 15) + (y > 17);
            // The player's start cell, then walls, prizes, the lower band and
            // the area below the screen are refused.
            const bool free = !(x == 35 && y == 21) && pointColor(g, 8 * x + 4, 8 * y + 4) == 0 &&
                              pointColor(g, 8 * x + 4, 8 * y + 12) == 0;
            if (free) {
                g.prizeCellX[k] = wrap16(x);
                g.prizeCellY[k] = wrap16(y);
                drawPrize(g, k, bank::PrizeSprite);
                break;
            }
            // A maze with too few free cells would keep drawing for ever.
            if (++refused >= MaxPrizeDraws) {
                const std::string message =
                    "Prize placement failed in maze " + std::to_string(bank::mazeForLevel(g.level));
                fail(g, message.c_str(), "placePrizes");
            }
        }
    }
}

void drawPrizeFlash(Game& g) {
    PlaceScope scope(g, "flashPrizes");
    for (int k = 1; k <= g.prizesThisLevel && k <= 3; ++k)
        if (g.prizeCellX[k] != 0) drawPrize(g, k, g.flashOn ? bank::PrizeFlashSprite : bank::PrizeSprite);
    if (g.playerStep > 0 && g.settings.soundOn) playTune(g, "mfo0c64");
}

int touchedPrize(const Game& g, int x, int y) {
    for (int k = 1; k <= g.prizesThisLevel && k <= 3; ++k) {
        const int left = 8 * g.prizeCellX[k], top = 8 * g.prizeCellY[k];
        if (left < x && x < left + 15 && top < y && y < top + 13) return k;
    }
    return 0;
}

void takePrize(Game& g, int k) {
    if (k < 1 || k > 3) return;
    PlaceScope scope(g, "takePrize");
    const int x = 8 * g.prizeCellX[k], y = 8 * g.prizeCellY[k];
    fillBox(g, x, y, x + 15, y + 14, 0);
    g.prizeCellX[k] = 0;
}

}  // namespace mq
