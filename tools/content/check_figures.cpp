// The figures of "mz.dat", each tried against the place the game draws it
// in: the chaser's block, the player's frames leaving no trail, the prizes
// met by the player's probe, the digits, the header and the indicator.
#include <algorithm>
#include <span>

#include "content/check_kit.h"
#include "data/bank.h"
#include "devices/screen.h"
#include "text/language.h"

namespace mq::content::checks {

namespace {

// Every nonzero pixel of frame a at the old place lies under frame b at the new place.
bool leavesNoTrail(const Art& a, const Art& b, int dx, int dy) {
    // Frame b is drawn dx, dy away from a, so a's pixel (x, y) falls on (x - dx, y - dy) in b.
    // Moving right by 2, a pixel in column 1 falls on -1 and stays behind, while column 2 falls on
    // 0 and is covered. Being inside b's box is enough, whatever b's pixel there is.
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
    // Holds only the figures that could be read and are not empty. The others are reported in this
    // loop, so the later checks pass over a figure they do not find without a second message.
    std::map<std::string, Art> arts;
    for (const Entry& e : bankEntries()) {
        auto a = blockArt(bank::sprite(g, e.offset));
        if (!a) {
            ck.report(Rule::Figures, BankFile, e.name, "offset " + std::to_string(e.offset),
                      fill(tr("the block does not fit its {1}-byte place"), {std::to_string(e.place)}));
        } else if (a->width == 0 || a->height == 0) {
            ck.report(Rule::Figures, BankFile, e.name, "offset " + std::to_string(e.offset), tr("empty figure"));
        } else {
            arts[e.name] = *a;
        }
    }
    // The pointers stay valid because nothing is removed from arts. Asking count() first keeps a
    // lookup from adding an empty figure.
    auto get = [&](const std::string& n) -> const Art* { return arts.count(n) ? &arts[n] : nullptr; };

    if (const Art* c = get("chaser")) {
        // The first column is read only at the exact size, as the loop counts on 13 rows. It stops
        // at the first pixel set, so one message stands for the whole column.
        if (c->width != 16 || c->height != 13)
            ck.report(Rule::Figures, BankFile, "chaser", "", fill(tr("is {1}, the chaser is 16 x 13"), {size(*c)}));
        else
            for (int y = 0; y < 13; ++y)
                if (c->at(0, y)) {
                    ck.report(Rule::Figures, BankFile, "chaser", "pixel " + at(0, y),
                              tr("the first pixel column must be blank"));
                    break;
                }
        if (hasColour(*c, WallColour))
            ck.report(Rule::Figures, BankFile, "chaser", "", tr("uses colour 2, the wall colour"));
    }

    // The figures `names` each at most maxW x maxH (`tooLarge` is the message
    // for one that is not, {1} its size) and without the wall colour; false
    // when one is missing or too large.
    auto figuresFit = [&](std::span<const char* const> names, int maxW, int maxH, const char* tooLarge) {
        // Goes on after a bad figure, so one call reports every name. The wall colour is reported
        // but leaves the result true: the figure's size still allows the checks that follow.
        bool ok = true;
        for (const char* n : names) {
            const Art* a = get(n);
            if (!a) {
                ok = false;
                continue;
            }
            if (a->width > maxW || a->height > maxH) {
                ck.report(Rule::Figures, BankFile, n, "",
                          fill(tr(tooLarge), {size(*a), std::to_string(maxW), std::to_string(maxH)}));
                ok = false;
            }
            if (hasColour(*a, WallColour))
                ck.report(Rule::Figures, BankFile, n, "", tr("uses colour 2, the wall colour"));
        }
        return ok;
    };

    const char* const frames[] = {"playerUp",    "playerDown",   "playerLeft1",
                                  "playerLeft2", "playerRight1", "playerRight2"};
    // The trail test needs all six frames, since each may follow any other. d = 0 is a redraw in
    // place; 1 to 4 are the directions, doubled because a move is 2 pixels, so d = 2 shifts by (2,
    // 0).
    if (figuresFit(frames, 16, 14, N_("is {1}, a player frame is at most {2} x {3}")))
        for (const char* fa : frames)
            for (const char* fb : frames)
                for (int d = 0; d <= 4; ++d)
                    if (!leavesNoTrail(arts[fa], arts[fb], 2 * Dx[d], 2 * Dy[d])) {
                        ck.report(Rule::Figures, BankFile, fa,
                                  d ? std::string("moving ") + DirName[d] : "redrawn in place",
                                  fill(tr("leaves a trail when {1} is drawn next (keep 2 blank pixels on every side)"),
                                       {fb}));
                        // Leaves all three loops at once: the first trail found is the only one
                        // reported.
                        goto trailsDone;
                    }
trailsDone:

    const char* const prizes[] = {"prize", "prizeFlash"};
    // True so far if both figures are there and small enough. The walks below are tried only then,
    // and can still make it false.
    bool prizesOk = figuresFit(prizes, 16, 13, N_("is {1}, a prize is at most {2} x {3}"));
    // The player walking into a prize from each side on open floor.
    if (prizesOk) {
        // The walks take place in a Game of their own, with g's platform and bank, where a cleared
        // screen and one prize are all there is to meet.
        Game open(*g.platform);
        open.bank = g.bank;
        const int X = 16, Y = 11;  // a cell in the middle of the maze
        const int px = 8 * X - 1, py = 8 * Y + 3;
        // Indexed by direction like Dx and Dy, so entry 0 is unused. With px = 127 and py = 91,
        // walking up starts 32 pixels below, at (127,123), and walking right starts 24 pixels to
        // the left, at (103,91).
        const Point starts[5] = {{}, {px, py + 32}, {px - 24, py}, {px, py - 32}, {px + 24, py}};
        for (const auto& [name, look] :
             {std::pair{"prize", bank::PrizeSprite}, std::pair{"prizeFlash", bank::PrizeFlashSprite}}) {
            for (int d = 1; d <= 4; ++d) {
                // Cleared before every walk so that prizeFlash is not judged with pixels of prize
                // left around it.
                clearScreen(open);
                putSprite(open, 8 * X, 8 * Y + 2, bank::sprite(g, look), PutAction::Copy);
                Segment s{starts[d], d, {}};
                // 20 moves of 2 pixels make 40, more than the 32 or 24 to the prize's cell, so the
                // walk goes through it: upwards y runs from 121 to 83, past 91.
                for (int n = 1; n <= 20; ++n)
                    s.moves.push_back({starts[d].x + 2 * n * Dx[d], starts[d].y + 2 * n * Dy[d]});
                // Only Touched passes; meeting nothing counts as a failure just like a wrong first
                // contact. The message names the side the player comes from, opposite to d:
                // walking up is "from below".
                if (meetPrize(open, s, X, Y) != Contact::Touched) {
                    ck.report(Rule::Figures, BankFile, name,
                              std::string("from ") + (d == 1   ? "below"
                                                      : d == 2 ? "the left"
                                                      : d == 3 ? "above"
                                                               : "the right"),
                              tr("the player's probe does not first meet colour 3 inside the touch box"));
                    // The remaining walks are still tried, so each side that fails gets its own
                    // message.
                    prizesOk = false;
                }
            }
        }
    }

    // The 15 rows are those of the header strip, 9 to 23 with both ends counted.
    for (int d = 0; d < 10; ++d) {
        const std::string n = "digit" + std::to_string(d);
        if (const Art* a = get(n)) {
            if (a->width > 12 || a->height > 15)
                ck.report(Rule::Figures, BankFile, n, "",
                          fill(tr("is {1}, a digit is at most 12 x 15 (12 apart, header strip from y = 9 to 23)"),
                               {size(*a)}));
        }
    }
    // From (34,10), 58 x 14 reaches column 91 and row 23, the last row of the strip the digits
    // use.
    if (const Art* a = get("header"))
        if (a->width > 58 || a->height > 14)
            ck.report(Rule::Figures, BankFile, "header", "",
                      fill(tr("is {1}, it must fit from (34,10) left of the score: at most 58 x 14"), {size(*a)}));
    // From (140,140), 156 x 52 reaches column 295 and row 191.
    for (int f = 1; f <= 5; ++f) {
        const std::string n = "indicator" + std::to_string(f);
        if (const Art* a = get(n))
            if (a->width > 156 || a->height > 52)
                ck.report(Rule::Figures, BankFile, n, "",
                          fill(tr("is {1}, from (140,140) inside the playfield it is at most 156 x 52"), {size(*a)}));
    }
    // Speaks for the prize figures alone; faults in the other figures are found only in ck's list.
    return prizesOk;
}

}  // namespace mq::content::checks
