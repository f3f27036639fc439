// Capture: a chaser has caught the player when its image on the screen has
// lost sprite bits (the copy-drawn figure or an xor overlap took them), and
// the short walk of the chaser onto the player that follows.
#include "actors/capture.h"

#include <cstdlib>
#include <string>

#include "actors/chasers.h"
#include "actors/player.h"
#include "devices/screen.h"
#include "devices/sound.h"
#include "game/log.h"

namespace mq {

namespace {

constexpr int ComparedWords = 23;      // rows 0..10 and the left half of row 11
constexpr unsigned WordMask = 0xFF7F;  // the high bit of pixel 0 / pixel 8 is not compared

unsigned dataWord(std::span<const std::uint8_t> block, int w) {
    const std::size_t at = 4 + 2 * static_cast<std::size_t>(w);
    return static_cast<unsigned>(block[at]) | (static_cast<unsigned>(block[at + 1]) << 8);
}

}  // namespace

bool captureTest(Game& g, int j) {
    const int cx = g.chaserX[j], cy = g.chaserY[j];
    if (std::abs(g.playerX + 1 - cx) >= 16 || std::abs(g.playerY - 1 - cy) >= 16) return false;
    PlaceScope scope(g, "captureTest");
    getSprite(g, cx, cy, cx + 15, cy + 12, g.scratchSprite);
    const auto sprite = chaserFigure(g);
    const std::span<const std::uint8_t> screen(g.scratchSprite);
    for (int w = 0; w < ComparedWords; ++w) {
        const unsigned s = dataWord(sprite, w) & WordMask;
        if ((dataWord(screen, w) & s) != s) {
            captureAnimation(g, j);
            return true;
        }
    }
    return false;
}

void captureAnimation(Game& g, int j) {
    PlaceScope scope(g, "captureAnimation");
    const auto sprite = chaserFigure(g);
    const int x0 = g.chaserX[j], y0 = g.chaserY[j];

    // Or then xor clears exactly the sprite's bits, whatever lay beneath.
    putSprite(g, x0, y0, sprite, PutAction::Or);
    putSprite(g, x0, y0, sprite, PutAction::Xor);

    // Across to the player's column, bobbing between two rows.
    const int tx = g.playerX + 1;
    const int sx = tx < x0 ? -1 : 1;
    int x = x0;
    int y = y0 + 1;
    for (;;) {
        if (x != x0) y = (g.playerY - 1 < y) ? y0 - 1 : y0 + 1;
        putSprite(g, x, y, sprite, PutAction::Xor);
        busyWait(g, g.speedCount + 1L);
        putSprite(g, x, y, sprite, PutAction::Xor);
        if (x == tx) break;
        x += sx;
    }
    x = tx + sx;

    // Then up or down onto the player's row, without waiting.
    const int ty = g.playerY - 1;
    const int sy = ty < y ? -1 : 1;
    for (;;) {
        putSprite(g, x, y, sprite, PutAction::Xor);
        putSprite(g, x, y, sprite, PutAction::Xor);
        if (y == ty) break;
        y += sy;
    }
    y = ty + sy;

    putSprite(g, x, y, sprite, PutAction::Xor);
    if (g.settings.soundOn) playTune(g, "mfmlt100o3c16o2g16a-16f16g16e-16f16d16c16");
    putSprite(g, x, y, sprite, PutAction::Xor);

    fillBox(g, g.playerX + 1, g.playerY - 1, g.playerX + 16, g.playerY + 12, 0);
    g.lives = wrap16(g.lives - 1);
    LogEvent(g, Event::Capture).number(Field::Chaser, j).number(Field::Lives, g.lives);
    removeChasers(g);
    startLife(g);
}

}  // namespace mq
