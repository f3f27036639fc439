// The player's figure: one step of input, waits, turning and moving; the
// pause; the start of a life; and the busy wait that paces the whole game.
#include "actors/player.h"

#include <algorithm>
#include <cstdlib>

#include "data/bank.h"
#include "devices/keyboard.h"
#include "devices/screen.h"
#include "devices/sound.h"
#include "game/control.h"
#include "platform/game_platform.h"
#include "playfield/levelscreen.h"
#include "playfield/prizes.h"
#include "actors/question.h"

namespace mq {

namespace {

constexpr int PrizeColour = 3;

// The sprite the figure shows for a direction; left and right walk with two frames.
int figureOffset(const Game& g, int direction) {
    switch (direction) {
        case DirUp: return bank::PlayerUpSprite;
        case DirRight: return g.flashOn ? bank::PlayerRightSprite2 : bank::PlayerRightSprite1;
        case DirDown: return bank::PlayerDownSprite;
        case DirLeft: return g.flashOn ? bank::PlayerLeftSprite2 : bank::PlayerLeftSprite1;
        default: return -1;
    }
}

bool skipStep(const Game& g) {
    return (g.chaserTurn > 0 && g.settings.skillLevel < 1) || (g.chaserTurn > 1 && g.settings.skillLevel < 2);
}

void takeArrow(Game& g) {
    if (g.lastKey.size() < 2 || g.lastKey[0] != '\0') return;
    switch (g.lastKey[1]) {
        case 'H': g.requestedDirection = DirUp; break;
        case 'M': g.requestedDirection = DirRight; break;
        case 'P': g.requestedDirection = DirDown; break;
        case 'K': g.requestedDirection = DirLeft; break;
        default: break;
    }
}

bool wallAhead(const Game& g, int direction) {
    const Point p = playerProbe(direction, g.playerX, g.playerY);
    return pointColor(g, p.x, p.y) == WallColour;
}

// Turns toward the requested direction when its probe block is not wall.
// Carrying the request out does not clear it (kept as the rules have it):
// it stays until a new game, a new life or a wrong answer clears it, so a
// figure keeps turning that way at every open turning.
void turnTest(Game& g) {
    const int d = g.requestedDirection;
    if (d < DirUp || d > DirLeft) return;
    if (!wallAhead(g, d)) {
        g.playerDirection = static_cast<i16>(d);
        g.playerStep = 2;
    }
}

// Whether the figure's 16 x 14 rectangle at position (x, y) lies on the screen.
bool figureOnScreen(int x, int y) { return x + 1 >= 0 && x + 16 < ScreenWidth && y - 1 >= 0 && y + 12 < ScreenHeight; }

}  // namespace

bool xAligned(int x) { return (x - 7 - 8 * (x >= 160 ? 1 : 0)) % 24 == 0; }

bool yAligned(int y) {
    const int bands = (y > 83 ? 1 : 0) + (y > 143 ? 1 : 0) + (y > 167 ? 1 : 0);
    return (y - 3 - 8 * bands) % 16 == 0;
}

Point probeFrom(std::span<const Point, 4> offsets, int direction, int x, int y) {
    if (direction < DirUp || direction > DirLeft) return {x, y};
    const Point d = offsets[static_cast<std::size_t>(direction - DirUp)];
    return {x + d.x, y + d.y};
}

Point playerProbe(int direction, int x, int y) {
    static constexpr Point Offsets[4] = {{8, -4}, {18, 0}, {8, 18}, {-2, 0}};  // up, right, down, left
    return probeFrom(Offsets, direction, x, y);
}

void busyWait(Game& g, long passes) {
    if (passes <= 0) return;
    const long long units = std::max<long long>(g.speedCount, 1);
    g.platform->wait(static_cast<std::int64_t>(passes * g.platform->paceNanos() / units));
}

void stepPlayer(Game& g) {
    if (skipStep(g)) return;
    PlaceScope scope(g, "stepPlayer");

    g.lastKey = readKey(g);
    if (g.settings.joystickOn) joystickToKey(g);

    busyWait(g, g.releasedCount == 0 ? 4L * g.speedCount + 1 : 1L);
    const long s = g.settings.soundOn == 0 ? 1 : 0;
    busyWait(g, (4 + s - g.releasedCount) * static_cast<long>(g.speedCount) + g.stepDelay + 1);

    bool reversed = false;
    if (!g.lastKey.empty()) {
        // Only the first key of a step counts; whatever was typed ahead is lost.
        while (!readKey(g).empty()) {
        }
        if (g.lastKey.size() >= 2) {
            takeArrow(g);
            if (g.resumeOnKey) {
                // A right answer walks the figure on at the next extended key
                // (a life begun since then stands under a wall at the start
                // cell: advancePlayer keeps it there).
                g.resumeOnKey = false;
                g.playerStep = 2;
            }
        }
        if (g.lastKey == " ") pauseGame(g);
        if (g.lastKey == "\x1b") throw GameOverJump{};
        if (std::abs(g.playerDirection - g.requestedDirection) == 2) {
            // Turn back at once, also between grid positions: redraw in place
            // facing the other way so the probe moves to the new side.
            g.playerDirection = g.requestedDirection;
            const i16 step = g.playerStep;
            g.playerStep = 0;
            drawPlayerMove(g);
            g.playerStep = step;
            reversed = true;
        }
    }
    if (reversed || aligned(g.playerX, g.playerY)) turnTest(g);
    advancePlayer(g);
}

void advancePlayer(Game& g) {
    g.stepPhase = wrap16(g.stepPhase + 1);
    if (g.stepPhase == 4) {
        g.stepPhase = 0;
        g.flashOn = !g.flashOn;
        flashPrizes(g);
    }
    // A figure on the grid facing a wall does not move. Walking, it stops as
    // it arrives there; but a reversal (also in the nested step of the prize
    // flash, in the very step it turned) or the walk-on after a right answer
    // into a new life can set it going toward the wall, where it would never
    // be stopped again (and walk off the screen at the bottom band).
    if (g.playerStep != 0 && aligned(g.playerX, g.playerY) && wallAhead(g, g.playerDirection)) g.playerStep = 0;
    drawPlayerMove(g);
    if (g.probeColor == PrizeColour) {
        askQuestion(g);
        if (g.gameOverFlag) {
            g.gameOverFlag = 0;
            throw RestartPlayJump{};
        }
    }
    if (g.probeColor == WallColour && aligned(g.playerX, g.playerY)) g.playerStep = 0;
}

void flashPrizes(Game& g) {
    stepPlayer(g);
    drawPrizeFlash(g);
}

void drawPlayerMove(Game& g) {
    const int d = g.playerDirection;
    int x = g.playerX, y = g.playerY;
    switch (d) {
        case DirUp: y -= g.playerStep; break;
        case DirRight: x += g.playerStep; break;
        case DirDown: y += g.playerStep; break;
        case DirLeft: x -= g.playerStep; break;
        default: break;
    }
    // A move never takes the figure off the screen: walking through the maze
    // it cannot get there, and a figure that got loose (a game started without
    // lives drifts on with every replay) stops instead of ending the program.
    if (g.playerStep != 0 && !figureOnScreen(x, y)) {
        g.playerStep = 0;
    } else {
        g.playerX = wrap16(x);
        g.playerY = wrap16(y);
    }
    const int offset = figureOffset(g, d);
    if (offset >= 0) {
        const Point p = playerProbe(d, g.playerX, g.playerY);
        g.probeX = wrap16(p.x);
        g.probeY = wrap16(p.y);
        putSprite(g, g.playerX + 1, g.playerY - 1, bank::sprite(g, offset), PutAction::Copy);
    }
    g.probeColor = static_cast<i16>(pointColor(g, g.probeX, g.probeY));
}

void pauseGame(Game& g) {
    std::string key;
    do key = readKey(g);
    while (key.empty());
    g.lastKey = key;
}

void startLife(Game& g) {
    PlaceScope scope(g, "startLife");
    if (g.lives == 0) {
        g.gameOverFlag = -1;
        return;
    }
    // Clears the leftmost lives icon: the remaining icons are the spare lives.
    putLifeIcon(g, g.lives, PutAction::Xor);
    if (g.settings.soundOn) {
        for (int i = 0; i < 21; ++i) {
            sound(g, 1047, 0.4);
            sound(g, 2094, 0.4);
        }
    }
    putSprite(g, PlayerStartX + 1, PlayerStartY - 1, bank::sprite(g, bank::PlayerUpSprite), PutAction::Copy);
    g.playerX = PlayerStartX;
    g.playerY = PlayerStartY;
    g.playerDirection = DirUp;
    g.playerStep = 0;
    g.requestedDirection = DirNone;
}

}  // namespace mq
