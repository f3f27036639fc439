// The figures of "mz.dat", each tried against the place the game draws it
// in: the chaser's block, the player's frames leaving no trail, the prizes
// met by the player's probe, the digits, the header and the indicator.
#include <algorithm>
#include <span>

#include "content/check_kit.h"
#include "data/bank.h"
#include "devices/screen.h"

namespace mq::content::checks {

namespace {

// Every nonzero pixel of frame a at the old place lies under frame b at the new place.
bool leavesNoTrail(const Art& a, const Art& b, int dx, int dy) {
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (!a.at(x, y)) continue;
            const int bx = x - dx, by = y - dy;
            if (bx < 0 || by < 0 || bx >= b.width || by >= b.height) return false;
        }
    return true;
}

bool hasColour(const Art& a, int c) { return std::find(a.pixels.begin(), a.pixels.end(), c) != a.pixels.end(); }

}  // namespace

bool checkFigures(Game& g, Checker& ck) {
    std::map<std::string, Art> arts;
    for (const Entry& e : bankEntries()) {
        auto a = blockArt(bank::sprite(g, e.offset));
        if (!a) {
            ck.error("mz.dat", e.name, "offset " + std::to_string(e.offset),
                     "the block does not fit its " + std::to_string(e.place) + "-byte place");
        } else if (a->width == 0 || a->height == 0) {
            ck.error("mz.dat", e.name, "offset " + std::to_string(e.offset), "empty figure");
        } else {
            arts[e.name] = *a;
        }
    }
    auto get = [&](const std::string& n) -> const Art* { return arts.count(n) ? &arts[n] : nullptr; };

    if (const Art* c = get("chaser")) {
        if (c->width != 16 || c->height != 13)
            ck.error("mz.dat", "chaser", "", "is " + size(*c) + ", the chaser is 16 x 13");
        else
            for (int y = 0; y < 13; ++y)
                if (c->at(0, y)) {
                    ck.error("mz.dat", "chaser", "pixel " + at(0, y), "the first pixel column must be blank");
                    break;
                }
        if (hasColour(*c, Wall)) ck.error("mz.dat", "chaser", "", "uses colour 2, the wall colour");
    }

    // The figures `names` each at most maxW x maxH (`what` names them in the
    // message) and without the wall colour; false when one is missing or too large.
    auto figuresFit = [&](std::span<const char* const> names, int maxW, int maxH, const std::string& what) {
        bool ok = true;
        for (const char* n : names) {
            const Art* a = get(n);
            if (!a) {
                ok = false;
                continue;
            }
            if (a->width > maxW || a->height > maxH) {
                ck.error("mz.dat", n, "",
                         "is " + size(*a) + ", " + what + " is at most " + std::to_string(maxW) + " x " +
                             std::to_string(maxH));
                ok = false;
            }
            if (hasColour(*a, Wall)) ck.error("mz.dat", n, "", "uses colour 2, the wall colour");
        }
        return ok;
    };

    const char* const frames[] = {"playerUp",    "playerDown",   "playerLeft1",
                                  "playerLeft2", "playerRight1", "playerRight2"};
    if (figuresFit(frames, 16, 14, "a player frame"))
        for (const char* fa : frames)
            for (const char* fb : frames)
                for (int d = 0; d <= 4; ++d)
                    if (!leavesNoTrail(arts[fa], arts[fb], 2 * Dx[d], 2 * Dy[d])) {
                        ck.error("mz.dat", fa, d ? std::string("moving ") + DirName[d] : "redrawn in place",
                                 std::string("leaves a trail when ") + fb +
                                     " is drawn next (keep 2 blank pixels on every side)");
                        goto trailsDone;
                    }
trailsDone:

    const char* const prizes[] = {"prize", "prizeFlash"};
    bool prizesOk = figuresFit(prizes, 16, 13, "a prize");
    // The player walking into a prize from each side on open floor.
    if (prizesOk) {
        Game open(*g.platform);
        open.bank = g.bank;
        const int X = 16, Y = 11;  // a cell in the middle of the maze
        const int px = 8 * X - 1, py = 8 * Y + 3;
        const Point starts[5] = {{}, {px, py + 32}, {px - 24, py}, {px, py - 32}, {px + 24, py}};
        for (const auto& [name, look] :
             {std::pair{"prize", bank::PrizeSprite}, std::pair{"prizeFlash", bank::PrizeFlashSprite}}) {
            for (int d = 1; d <= 4; ++d) {
                clearScreen(open);
                putSprite(open, 8 * X, 8 * Y + 2, bank::sprite(g, look), PutAction::Copy);
                Segment s{starts[d], d, {}};
                for (int n = 1; n <= 20; ++n)
                    s.moves.push_back({starts[d].x + 2 * n * Dx[d], starts[d].y + 2 * n * Dy[d]});
                if (meetPrize(open, s, X, Y) != Contact::Touched) {
                    ck.error("mz.dat", name,
                             std::string("from ") + (d == 1   ? "below"
                                                     : d == 2 ? "the left"
                                                     : d == 3 ? "above"
                                                              : "the right"),
                             "the player's probe does not first meet colour 3 inside the touch box");
                    prizesOk = false;
                }
            }
        }
    }

    for (int d = 0; d < 10; ++d) {
        const std::string n = "digit" + std::to_string(d);
        if (const Art* a = get(n)) {
            if (a->width > 12 || a->height > 15)
                ck.error("mz.dat", n, "",
                         "is " + size(*a) + ", a digit is at most 12 x 15 (12 apart, header strip from y = 9 to 23)");
        }
    }
    if (const Art* a = get("header"))
        if (a->width > 58 || a->height > 14)
            ck.error("mz.dat", "header", "",
                     "is " + size(*a) + ", it must fit from (34,10) left of the score: at most 58 x 14");
    for (int f = 1; f <= 5; ++f) {
        const std::string n = "indicator" + std::to_string(f);
        if (const Art* a = get(n))
            if (a->width > 156 || a->height > 52)
                ck.error("mz.dat", n, "",
                         "is " + size(*a) + ", from (140,140) inside the playfield it is at most 156 x 52");
    }
    return prizesOk;
}

}  // namespace mq::content::checks
