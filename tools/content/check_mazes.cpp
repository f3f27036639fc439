// The mazes, checked with the game's own code: each is walked on a level
// screen drawn the way the game draws it, with the game's turning grid and
// probe points, and every prize cell the placement rule can choose is tried.
#include <algorithm>
#include <set>

#include "actors/chasers.h"
#include "actors/player.h"
#include "content/check_kit.h"
#include "data/bank.h"
#include "devices/screen.h"
#include "game/control.h"
#include "playfield/levelscreen.h"
#include "text/language.h"

namespace mq::content::checks {

namespace {

// Both corners belong to the rectangle, and one pixel of any colour but 0 fails it, so a prize or
// figure already drawn counts like a wall. An empty range, with x1 above x2, passes.
bool floorRect(const Game& g, int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (pointColor(g, x, y) != 0) return false;
    return true;
}

// The level screen drawn by the game itself. A header figure that does not
// fit stops the drawing after the maze (its own check reports it).
void drawLevel(Game& g, int maze) {
    g.level = static_cast<i16>(maze);
    g.topicTitle.clear();
    try {
        drawLevelScreen(g);
    } catch (const FatalError&) {
    }
}

// Each segment is one stretch from a turning cell, its moves listing the positions after each step
// without the start. A cell enters nodes when it is first found, before its own ways are tried.
struct PlayerWalk {
    std::vector<Segment> segments;
    std::set<std::pair<int, int>> nodes;
    bool exit = false;
};

PlayerWalk walkPlayer(const Game& g, Point start, Checker& ck, const std::string& item) {
    PlayerWalk w;
    std::vector<Point> todo{start};
    w.nodes.insert({start.x, start.y});
    std::set<std::string> reported;
    while (!todo.empty()) {
        const Point p = todo.back();
        todo.pop_back();
        for (int d = 1; d <= 4; ++d) {
            const Point probe = playerProbe(d, p.x, p.y);
            // The probe pixel decides only whether a move may begin. The whole figure is tested
            // after each step, so a way that the probe finds open but the figure does not fit
            // through ends in a report.
            if (pointColor(g, probe.x, probe.y) == WallColour) continue;
            Segment s{p, d, {}};
            Point q = p;
            // The limit ends a stretch that meets neither wall, turning cell nor exit within 400
            // pixels.
            for (int n = 0; n < 200; ++n) {
                q = {q.x + 2 * Dx[d], q.y + 2 * Dy[d]};
                s.moves.push_back(q);
                // This comes before the floor test, so a figure leaving through the left opening
                // is not judged by the pixels there. The stretch keeps its moves and still takes
                // part in the prize check.
                if (q.x < 16) {
                    w.exit = true;
                    break;
                }
                if (!floorRect(g, q.x + 1, q.y - 1, q.x + 16, q.y + 12)) {
                    const std::string key = at(p.x, p.y) + DirName[d];
                    if (reported.insert(key).second)
                        ck.report(Rule::Mazes, BankFile, item, "player from " + at(p.x, p.y) + " " + DirName[d],
                                  fill(tr("the figure meets a wall off the turning grid at {1}"), {at(q.x, q.y)}));
                    // Without moves the stretch is dropped below, so prizes are not judged by a
                    // way the player cannot finish.
                    s.moves.clear();
                    break;
                }
                if (aligned(q.x, q.y)) {
                    if (w.nodes.insert({q.x, q.y}).second) todo.push_back(q);
                    break;
                }
            }
            if (!s.moves.empty()) w.segments.push_back(std::move(s));
        }
    }
    return w;
}

// The same search as the player's, begun at both entry cells. It uses chaser 0 of g as its test
// figure and leaves that chaser's position changed.
void walkChasers(Game& g, Checker& ck, const std::string& item) {
    std::vector<Point> todo{{31, 171}, {279, 35}};
    std::set<std::pair<int, int>> seen{{31, 171}, {279, 35}};
    std::set<std::string> reported;
    while (!todo.empty()) {
        const Point p = todo.back();
        todo.pop_back();
        g.chaserX[0] = static_cast<i16>(p.x);
        g.chaserY[0] = static_cast<i16>(p.y);
        bool open = false;
        for (int d = 1; d <= 4; ++d) {
            // Chaser 0 is put back on the cell for each direction, so that each test starts from
            // p.
            g.chaserX[0] = static_cast<i16>(p.x);
            g.chaserY[0] = static_cast<i16>(p.y);
            if (!chaserWayOpen(g, 0, d)) continue;
            open = true;
            // Each step size has to land exactly on a turning cell. From x 31 a step of 8 gives
            // 39, 47, 55, so a turning cell at x 43 would be passed over by it, though steps of 2
            // and 4 stop there.
            for (int step : {2, 4, 8}) {
                Point q = p;
                for (int n = 0; n < 200; ++n) {
                    q = {q.x + step * Dx[d], q.y + step * Dy[d]};
                    // The chaser's block without its blank first column.
                    if (!floorRect(g, q.x + 1, q.y, q.x + 15, q.y + 12)) {
                        // The step size is not part of the key, so a stretch that fails with
                        // several step sizes is reported once, with the smallest that fails.
                        const std::string key = at(p.x, p.y) + DirName[d];
                        if (reported.insert(key).second)
                            ck.report(Rule::Mazes, BankFile, item, "chaser from " + at(p.x, p.y) + " " + DirName[d],
                                      fill(tr("the chaser meets a wall off the turning grid at {1} (step {2})"),
                                           {at(q.x, q.y), std::to_string(step)}));
                        break;
                    }
                    if (aligned(q.x, q.y)) {
                        if (seen.insert({q.x, q.y}).second) todo.push_back(q);
                        break;
                    }
                }
            }
        }
        if (!open)
            ck.report(Rule::Mazes, BankFile, item, "chaser at " + at(p.x, p.y),
                      tr("a chaser there has no open way (trapped)"));
    }
}

// Looks for a coloured pixel where the figure's rectangle and the prize's 16 by 13 pixels overlap.
// With the prize at (80,64) and the figure at (66,64), that is x 80 to 82 and y 66 to 76. Without
// an overlap the loops do not run and the answer is false. The pixels can be taken for the prize's
// because checkMaze first requires its area to be floor.
bool figureOnPrize(const Game& g, Point q, int bx, int by) {
    for (int y = std::max(q.y - 1, by + 2); y <= std::min(q.y + 12, by + 14); ++y)
        for (int x = std::max(q.x + 1, bx); x <= std::min(q.x + 16, bx + 15); ++x)
            if (pointColor(g, x, y) != 0) return true;
    return false;
}

}  // namespace

// Expects a screen with the prize drawn on it, and returns the first contact along the stretch;
// later moves no longer matter.
Contact meetPrize(const Game& g, const Segment& s, int px, int py) {
    const int bx = 8 * px, by = 8 * py;
    // A walk that starts on the prize comes from its own cell (the prize is
    // gone by then) or from a place whose way in was already judged.
    if (figureOnPrize(g, s.from, bx, by)) return Contact::None;
    for (const Point& q : s.moves) {
        // The figure is drawn before the probe is read.
        if (figureOnPrize(g, q, bx, by)) return Contact::Smudged;
        const Point probe = playerProbe(s.direction, q.x, q.y);
        if (pointColor(g, probe.x, probe.y) == Prize) {
            // The borders are excluded: for cell (10,8) the probe must lie in x 81 to 94 and y 65
            // to 76.
            const bool inside = bx < probe.x && probe.x < bx + 15 && by < probe.y && probe.y < by + 13;
            return inside ? Contact::Touched : Contact::Outside;
        }
    }
    return Contact::None;
}

// The level must be drawn first, since the start cells, both walks and the prize cells are all
// judged by the pixels of g.screen. The player's segments are kept for the prize cells at the end.
void checkMaze(Game& g, int m, bool prizesUsable, Checker& ck) {
    const std::string item = "maze " + std::to_string(m);
    drawLevel(g, m);
    // The figure's sprite stands one pixel right of and above its cell.
    if (!floorRect(g, PlayerStartX + 1, PlayerStartY - 1, PlayerStartX + 16, PlayerStartY + 12))
        ck.report(Rule::Mazes, BankFile, item, "player start " + at(PlayerStartX, PlayerStartY),
                  tr("the start cell is not floor"));
    // The 15 by 13 pixels that walkChasers tests at (31,171). That walk tests a position only
    // after a step, so the entry cells need their own check.
    if (!floorRect(g, 32, 171, 46, 183))
        ck.report(Rule::Mazes, BankFile, item, "chaser entry (31,171)", tr("the entry cell is not floor"));
    if (!floorRect(g, 280, 35, 294, 47))
        ck.report(Rule::Mazes, BankFile, item, "chaser entry (279,35)", tr("the entry cell is not floor"));

    const PlayerWalk walk = walkPlayer(g, {PlayerStartX, PlayerStartY}, ck, item);
    if (!walk.exit)
        ck.report(Rule::Mazes, BankFile, item, "block column 3",
                  tr("no opening on the left that the player can reach from the start"));
    walkChasers(g, ck, item);

    // Prize cells of the placement rule whose two test pixels read 0.
    const int columns[] = {4, 7, 10, 13, 16, 19, 23, 26, 29, 32, 35};
    const int rows[] = {4, 6, 8, 11, 13, 15, 18, 21, 23, 25};
    int acceptable = 0;
    // A second Game takes the screens with a prize on them, so g.screen stays free of prizes for
    // the floor tests of the following cells.
    Game withPrize(*g.platform);
    withPrize.bank = g.bank;
    for (int X : columns)
        for (int Y : rows) {
            // For cell (4,4) the test pixels are (36,36) and (36,44).
            if ((X == 35 && Y == 21) || pointColor(g, 8 * X + 4, 8 * Y + 4) != 0 ||
                pointColor(g, 8 * X + 4, 8 * Y + 12) != 0)
                continue;
            // Counted before the full area is tested: a cell with a wall between its test pixels
            // is reported, but still counts towards the 12.
            ++acceptable;
            const std::string cell = "prize cell " + at(X, Y);
            if (!floorRect(g, 8 * X, 8 * Y, 8 * X + 15, 8 * Y + 14)) {
                ck.report(Rule::Mazes, BankFile, item, cell,
                          fill(tr("the prize's area {1}-{2} is not all floor"),
                               {at(8 * X, 8 * Y), at(8 * X + 15, 8 * Y + 14)}));
                continue;
            }
            // Without usable prize sprites the floor test and the count still run; only the
            // contact test is left out.
            if (!prizesUsable) continue;
            bool touched = false, bad = false;
            for (int look : {bank::PrizeSprite, bank::PrizeFlashSprite}) {
                // The clean screen is copied back for each look, so no pixels of the previous look
                // or cell remain.
                withPrize.screen = g.screen;
                putSprite(withPrize, 8 * X, 8 * Y + 2, bank::sprite(g, look), PutAction::Copy);
                for (const Segment& s : walk.segments) {
                    const Contact c = meetPrize(withPrize, s, X, Y);
                    if (c == Contact::Touched) touched = true;
                    // One bad contact is enough for a cell, so further stretches and the second
                    // look add no more reports.
                    if ((c == Contact::Smudged || c == Contact::Outside) && !bad) {
                        bad = true;
                        ck.report(Rule::Mazes, BankFile, item, cell,
                                  fill(c == Contact::Smudged
                                           ? tr("the player walking {1} from {2} runs over the prize before its "
                                                "probe touches it")
                                           : tr("the player walking {1} from {2} reads colour 3 outside the prize's "
                                                "touch box"),
                                       {tr(DirName[s.direction]), at(s.from.x, s.from.y)}));
                    }
                }
            }
            // A touch with either look will do. A cell with a bad contact has been reported
            // already and is not called unreachable as well.
            if (!touched && !bad)
                ck.report(Rule::Mazes, BankFile, item, cell, tr("the player cannot reach the prize there"));
        }
    if (acceptable < 12)
        ck.report(Rule::Mazes, BankFile, item, "prize cells",
                  fill(tr("{1} acceptable prize cells, at least 12 are needed"), {std::to_string(acceptable)}));
}

}  // namespace mq::content::checks
