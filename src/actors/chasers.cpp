// The chasers: their release schedule, the frame's chaser loop (which also
// gives the player its steps), steering on the grid, moves and removal.
#include "actors/chasers.h"

#include <algorithm>
#include <cstdlib>

#include "actors/capture.h"
#include "data/bank.h"
#include "devices/screen.h"
#include "devices/strings_clock_random.h"
#include "game/control.h"
#include "playfield/levelscreen.h"

namespace mq {

namespace {

constexpr int MaxChasers = 4;

struct Release {
    i16 x, y, direction;
};
// Entry cells: chasers 0 and 2 enter bottom left, 1 and 3 top right.
constexpr Release Releases[MaxChasers] = {
    {31, 171, DirUp}, {279, 35, DirDown}, {31, 171, DirRight}, {279, 35, DirDown}};

int releaseMoment(int i) { return 32 + 16 * i; }

// Chasers this level, bounded by the arrays that hold them.
int activeChasers(const Game& g) { return std::clamp<int>(g.chaserCount, 0, MaxChasers); }

int nextClockwise(int d) { return d % 4 + 1; }

}  // namespace

std::span<const std::uint8_t> chaserFigure(const Game& g) { return bank::sprite(g, bank::ChaserSprite); }

Point chaserProbe(int direction, int x, int y) {
    static constexpr Point Offsets[4] = {{8, -6}, {18, 0}, {8, 14}, {-6, 0}};  // up, right, down, left
    return probeFrom(Offsets, direction, x, y);
}

bool chaserWayOpen(const Game& g, int chaser, int direction) {
    const int x = g.chaserX[chaser], y = g.chaserY[chaser];
    // The leftmost column of cells never lets a chaser turn left.
    if (direction == DirLeft && x < 32) return false;
    const Point p = chaserProbe(direction, x, y);
    return pointColor(g, p.x, p.y) != WallColour;
}

void releaseChasers(Game& g) {
    if (g.allReleased) return;
    g.releaseTimer = wrap16(g.releaseTimer + g.chaserStep / 2);
    if (16 * g.chaserCount + 16 < g.releaseTimer) {
        g.allReleased = true;
        return;
    }
    PlaceScope scope(g, "releaseChasers");
    for (int i = 0; i < activeChasers(g); ++i) {
        if (g.releaseTimer != releaseMoment(i)) continue;
        g.chaserX[i] = Releases[i].x;
        g.chaserY[i] = Releases[i].y;
        g.chaserDirection[i] = Releases[i].direction;
        putSprite(g, g.chaserX[i], g.chaserY[i], chaserFigure(g), PutAction::Xor);
        g.releasedCount = static_cast<i16>(i + 1);
        break;
    }
}

void runChasers(Game& g) {
    for (g.chaserTurn = 0; g.chaserTurn < activeChasers(g); ++g.chaserTurn) {
        stepPlayer(g);
        // Stop at the first chaser that is not moving yet (still out, or
        // waiting at its entry cell); chaserTurn keeps its value.
        if (g.releaseTimer < 16 * g.chaserTurn + 33) return;
        PlaceScope scope(g, "runChasers");
        const int i = g.chaserTurn;
        if (aligned(g.chaserX[i], g.chaserY[i])) steerChaser(g);
        moveChaser(g);
    }
}

void steerChaser(Game& g) {
    const int style = g.settings.chaserStyle;
    if (style < 0 || style > 255) fail(g, "Illegal function call", "steerChaser");
    if (random(g) > 0.1f) {
        switch (style) {
            case 1: huntWhenNear(g); return;
            case 2: huntPlayer(g); return;
            default: wanderChaser(g); return;
        }
    }
    wanderChaser(g);
}

void wanderChaser(Game& g) {
    const int i = g.chaserTurn;
    if (random(g) > 0.4f) {
        const int back = random(g) > 0.5f ? 2 : 0;
        int d = (g.chaserDirection[i] + 1 - back) % 5;
        if (d == 0) d = DirLeft;
        g.chaserDirection[i] = static_cast<i16>(d);
    }
    firstOpenWay(g);
}

void huntWhenNear(Game& g) {
    const int i = g.chaserTurn;
    if (random(g) > 0.4f) {
        huntPlayer(g);
    } else if (std::abs(g.chaserX[i] - g.playerX) > 16 && std::abs(g.chaserY[i] - g.playerY) > 13) {
        wanderChaser(g);
    } else {
        huntPlayer(g);
    }
}

void huntPlayer(Game& g) {
    const int i = g.chaserTurn;
    const float r = random(g);
    const int cx = g.chaserX[i], cy = g.chaserY[i];
    const bool verticalFirst = cy != g.playerY && (r > 0.4f || cx == g.playerX);
    const i16 across = cx < g.playerX ? DirRight : DirLeft;
    const i16 upDown = cy > g.playerY ? DirUp : DirDown;
    const i16 first = verticalFirst ? upDown : across;
    const i16 second = verticalFirst ? across : upDown;
    g.chaserDirection[i] = first;
    firstOpenWay(g);
    if (g.chaserDirection[i] == first) return;
    // The second choice stands whatever firstOpenWay makes of it, even a way
    // leading away from the player (kept as the rules have it).
    g.chaserDirection[i] = second;
    firstOpenWay(g);
}

void firstOpenWay(Game& g) {
    const int i = g.chaserTurn;
    int d = g.chaserDirection[i];
    if (d < DirUp || d > DirLeft) d = ((d - 1) % 4 + 4) % 4 + 1;  // a stray value joins the cycle
    for (int tries = 0; tries < 4; ++tries) {
        if (chaserWayOpen(g, i, d)) {
            g.chaserDirection[i] = static_cast<i16>(d);
            return;
        }
        d = nextClockwise(d);
    }
    // Walled in on all four sides: keep the direction it had.
}

void moveChaser(Game& g) {
    const int i = g.chaserTurn;
    const auto sprite = chaserFigure(g);
    // On the grid, steering has left the chaser facing an open way if it has
    // one at all; still facing wall there, it is walled in and stays.
    // Off the grid it keeps going without a wall test.
    const bool walledIn = aligned(g.chaserX[i], g.chaserY[i]) && !chaserWayOpen(g, i, g.chaserDirection[i]);
    const i16 step = walledIn ? i16{0} : g.chaserStep;
    putSprite(g, g.chaserX[i], g.chaserY[i], sprite, PutAction::Xor);
    switch (g.chaserDirection[i]) {
        case DirUp: g.chaserY[i] = wrap16(g.chaserY[i] - step); break;
        case DirRight: g.chaserX[i] = wrap16(g.chaserX[i] + step); break;
        case DirDown: g.chaserY[i] = wrap16(g.chaserY[i] + step); break;
        case DirLeft: g.chaserX[i] = wrap16(g.chaserX[i] - step); break;
        default: break;
    }
    putSprite(g, g.chaserX[i], g.chaserY[i], sprite, PutAction::Xor);
    for (int j = 0; j < activeChasers(g); ++j)
        if (captureTest(g, j)) break;
}

void removeChasers(Game& g) {
    g.releasedCount = 0;
    g.releaseTimer = 0;
    g.allReleased = false;
    for (int j = 0; j < activeChasers(g); ++j) {
        fillBox(g, g.chaserX[j] + 1, g.chaserY[j], g.chaserX[j] + 16, g.chaserY[j] + 12, 0);
        g.chaserX[j] = 0;
        g.chaserY[j] = 0;
    }
}

}  // namespace mq
