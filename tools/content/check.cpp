// The rules the game's logic puts on its content, checked with the game's own
// code: mazes are walked on a level screen drawn the way the game draws it,
// with the game's turning grid and probe points; figures are tried where the
// game draws them; word lists are read with the game's item reader.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cctype>
#include <filesystem>
#include <set>

#include "actors/chasers.h"
#include "actors/player.h"
#include "content/content.h"
#include "data/editor_text.h"
#include "data/content_files.h"
#include "content/tool_platform.h"
#include "data/bank.h"
#include "data/image.h"
#include "devices/files.h"
#include "devices/font.h"
#include "devices/screen.h"
#include "game/control.h"
#include "playfield/levelscreen.h"
#include "quiz/question.h"

namespace mq::content {

namespace {

constexpr int Wall = 2;
constexpr int Prize = 3;
const int Dx[5] = {0, 0, 1, 0, -1};
const int Dy[5] = {0, -1, 0, 1, 0};
const char* const DirName[5] = {"", "up", "right", "down", "left"};

std::string at(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

struct Checker {
    std::vector<Problem>& out;
    void error(const std::string& file, const std::string& item, const std::string& place, const std::string& msg) {
        out.push_back({file, item, place, msg, false});
    }
    void warn(const std::string& file, const std::string& item, const std::string& place, const std::string& msg) {
        out.push_back({file, item, place, msg, true});
    }
};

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

// One walk of the player from an aligned position in one direction, up to
// the next aligned position (or out of the maze on the left).
struct Segment {
    Point from;
    int direction;
    std::vector<Point> moves;  // positions after each 2-pixel move
};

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
            if (pointColor(g, probe.x, probe.y) == Wall) continue;
            Segment s{p, d, {}};
            Point q = p;
            for (int n = 0; n < 200; ++n) {
                q = {q.x + 2 * Dx[d], q.y + 2 * Dy[d]};
                s.moves.push_back(q);
                if (q.x < 16) {
                    w.exit = true;
                    break;
                }
                if (!floorRect(g, q.x + 1, q.y - 1, q.x + 16, q.y + 12)) {
                    const std::string key = at(p.x, p.y) + DirName[d];
                    if (reported.insert(key).second)
                        ck.error("mz.dat", item, "player from " + at(p.x, p.y) + " " + DirName[d],
                                 "the figure meets a wall off the turning grid at " + at(q.x, q.y));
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
            g.chaserX[0] = static_cast<i16>(p.x);
            g.chaserY[0] = static_cast<i16>(p.y);
            if (!chaserWayOpen(g, 0, d)) continue;
            open = true;
            for (int step : {2, 4, 8}) {
                Point q = p;
                for (int n = 0; n < 200; ++n) {
                    q = {q.x + step * Dx[d], q.y + step * Dy[d]};
                    // The chaser's block without its blank first column.
                    if (!floorRect(g, q.x + 1, q.y, q.x + 15, q.y + 12)) {
                        const std::string key = at(p.x, p.y) + DirName[d];
                        if (reported.insert(key).second)
                            ck.error("mz.dat", item, "chaser from " + at(p.x, p.y) + " " + DirName[d],
                                     "the chaser meets a wall off the turning grid at " + at(q.x, q.y) + " (step " + std::to_string(step) + ")");
                        break;
                    }
                    if (aligned(q.x, q.y)) {
                        if (seen.insert({q.x, q.y}).second) todo.push_back(q);
                        break;
                    }
                }
            }
        }
        if (!open) ck.error("mz.dat", item, "chaser at " + at(p.x, p.y), "a chaser there has no open way (trapped)");
    }
}

// How a walk meets a prize drawn on the screen: the first contact must be the
// probe reading colour 3 inside the touch box.
enum class Contact { None, Touched, Smudged, Outside };

bool figureOnPrize(const Game& g, Point q, int bx, int by) {
    for (int y = std::max(q.y - 1, by + 2); y <= std::min(q.y + 12, by + 14); ++y)
        for (int x = std::max(q.x + 1, bx); x <= std::min(q.x + 16, bx + 15); ++x)
            if (pointColor(g, x, y) != 0) return true;
    return false;
}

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
            const bool inside = bx < probe.x && probe.x < bx + 15 && by < probe.y && probe.y < by + 13;
            return inside ? Contact::Touched : Contact::Outside;
        }
    }
    return Contact::None;
}

void checkMaze(Game& g, int m, bool prizesUsable, Checker& ck) {
    const std::string item = "maze " + std::to_string(m);
    drawLevel(g, m);
    if (!floorRect(g, 280, 170, 295, 183)) ck.error("mz.dat", item, "player start (279,171)", "the start cell is not floor");
    if (!floorRect(g, 32, 171, 46, 183)) ck.error("mz.dat", item, "chaser entry (31,171)", "the entry cell is not floor");
    if (!floorRect(g, 280, 35, 294, 47)) ck.error("mz.dat", item, "chaser entry (279,35)", "the entry cell is not floor");

    const PlayerWalk walk = walkPlayer(g, {279, 171}, ck, item);
    if (!walk.exit) ck.error("mz.dat", item, "block column 3", "no opening on the left that the player can reach from the start");
    walkChasers(g, ck, item);

    // Prize cells of the placement rule whose two test pixels read 0.
    const int columns[] = {4, 7, 10, 13, 16, 19, 23, 26, 29, 32, 35};
    const int rows[] = {4, 6, 8, 11, 13, 15, 18, 21, 23, 25};
    int acceptable = 0;
    Game withPrize(*g.platform);
    withPrize.bank = g.bank;
    for (int X : columns)
        for (int Y : rows) {
            if ((X == 35 && Y == 21) || pointColor(g, 8 * X + 4, 8 * Y + 4) != 0 || pointColor(g, 8 * X + 4, 8 * Y + 12) != 0) continue;
            ++acceptable;
            const std::string cell = "prize cell " + at(X, Y);
            if (!floorRect(g, 8 * X, 8 * Y, 8 * X + 15, 8 * Y + 14)) {
                ck.error("mz.dat", item, cell, "the prize's area (" + std::to_string(8 * X) + "," + std::to_string(8 * Y) + ")-(" +
                                                   std::to_string(8 * X + 15) + "," + std::to_string(8 * Y + 14) + ") is not all floor");
                continue;
            }
            if (!prizesUsable) continue;
            bool touched = false, bad = false;
            for (int look : {bank::PrizeSprite, bank::PrizeFlashSprite}) {
                withPrize.screen = g.screen;
                putSprite(withPrize, 8 * X, 8 * Y + 2, bank::sprite(g, look), PutAction::Copy);
                for (const Segment& s : walk.segments) {
                    const Contact c = meetPrize(withPrize, s, X, Y);
                    if (c == Contact::Touched) touched = true;
                    if ((c == Contact::Smudged || c == Contact::Outside) && !bad) {
                        bad = true;
                        ck.error("mz.dat", item, cell, std::string("the player walking ") + DirName[s.direction] + " from " + at(s.from.x, s.from.y) +
                                                           (c == Contact::Smudged ? " runs over the prize before its probe touches it"
                                                                                  : " reads colour 3 outside the prize's touch box"));
                    }
                }
            }
            if (!touched && !bad) ck.error("mz.dat", item, cell, "the player cannot reach the prize there");
        }
    if (acceptable < 12)
        ck.error("mz.dat", item, "prize cells", std::to_string(acceptable) + " acceptable prize cells, at least 12 are needed");
}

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

std::string size(const Art& a) { return std::to_string(a.width) + " x " + std::to_string(a.height); }

// Returns whether the prize figures can be used in the maze checks.
bool checkSprites(Game& g, Checker& ck) {
    std::map<std::string, Art> arts;
    for (const Entry& e : bankEntries()) {
        auto a = blockArt(bank::sprite(g, e.offset));
        if (!a) {
            ck.error("mz.dat", e.name, "offset " + std::to_string(e.offset), "the block does not fit its " + std::to_string(e.place) + "-byte place");
        } else if (a->width == 0 || a->height == 0) {
            ck.error("mz.dat", e.name, "offset " + std::to_string(e.offset), "empty figure");
        } else {
            arts[e.name] = *a;
        }
    }
    auto get = [&](const std::string& n) -> const Art* { return arts.count(n) ? &arts[n] : nullptr; };

    if (const Art* c = get("chaser")) {
        if (c->width != 16 || c->height != 13) ck.error("mz.dat", "chaser", "", "is " + size(*c) + ", the chaser is 16 x 13");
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
                ck.error("mz.dat", n, "", "is " + size(*a) + ", " + what + " is at most " + std::to_string(maxW) + " x " + std::to_string(maxH));
                ok = false;
            }
            if (hasColour(*a, Wall)) ck.error("mz.dat", n, "", "uses colour 2, the wall colour");
        }
        return ok;
    };

    const char* const frames[] = {"playerUp", "playerDown", "playerLeft1", "playerLeft2", "playerRight1", "playerRight2"};
    if (figuresFit(frames, 16, 14, "a player frame"))
        for (const char* fa : frames)
            for (const char* fb : frames)
                for (int d = 0; d <= 4; ++d)
                    if (!leavesNoTrail(arts[fa], arts[fb], 2 * Dx[d], 2 * Dy[d])) {
                        ck.error("mz.dat", fa, d ? std::string("moving ") + DirName[d] : "redrawn in place",
                                 std::string("leaves a trail when ") + fb + " is drawn next (keep 2 blank pixels on every side)");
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
        for (const auto& [name, look] : {std::pair{"prize", bank::PrizeSprite}, std::pair{"prizeFlash", bank::PrizeFlashSprite}}) {
            for (int d = 1; d <= 4; ++d) {
                clearScreen(open);
                putSprite(open, 8 * X, 8 * Y + 2, bank::sprite(g, look), PutAction::Copy);
                Segment s{starts[d], d, {}};
                for (int n = 1; n <= 20; ++n) s.moves.push_back({starts[d].x + 2 * n * Dx[d], starts[d].y + 2 * n * Dy[d]});
                if (meetPrize(open, s, X, Y) != Contact::Touched) {
                    ck.error("mz.dat", name, std::string("from ") + (d == 1 ? "below" : d == 2 ? "the left" : d == 3 ? "above" : "the right"),
                             "the player's probe does not first meet colour 3 inside the touch box");
                    prizesOk = false;
                }
            }
        }
    }

    for (int d = 0; d < 10; ++d) {
        const std::string n = "digit" + std::to_string(d);
        if (const Art* a = get(n)) {
            if (a->width > 12 || a->height > 15) ck.error("mz.dat", n, "", "is " + size(*a) + ", a digit is at most 12 x 15 (12 apart, header strip from y = 9 to 23)");
        }
    }
    if (const Art* a = get("header"))
        if (a->width > 58 || a->height > 14) ck.error("mz.dat", "header", "", "is " + size(*a) + ", it must fit from (34,10) left of the score: at most 58 x 14");
    for (int f = 1; f <= 5; ++f) {
        const std::string n = "indicator" + std::to_string(f);
        if (const Art* a = get(n))
            if (a->width > 156 || a->height > 52) ck.error("mz.dat", n, "", "is " + size(*a) + ", from (140,140) inside the playfield it is at most 156 x 52");
    }
    return prizesOk;
}

// ---------------------------------------------------------- text files --

bool wellFormedInteger(const std::string& text) {
    std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    return i < text.size() && text.find_first_not_of("0123456789", i) == std::string::npos;
}

std::string shown(const std::string& bytes) { return "\"" + gameTextToUtf8(bytes) + "\""; }

// The menu's rule: every character one the font draws (or the blank).
bool printable(const std::string& word, std::string& bad) {
    const std::size_t i = firstUnshown(word);
    if (i == std::string::npos) return true;
    bad = gameTextToUtf8(word.substr(i, 1));
    return false;
}

class Items {
public:
    Items(const std::string& data, std::string file, Checker& ck) : data_(data), file_(std::move(file)), ck_(ck) {}
    bool string(const std::string& what, std::string& out) {
        ItemReader r(data_, pos_);
        if (!r.readString(out)) {
            ck_.error(file_, what, "item " + std::to_string(count_ + 1), "missing: the file ends (\"Input past end\")");
            return false;
        }
        pos_ = r.position();
        ++count_;
        return true;
    }
    bool integer(const std::string& what, int& out) {
        std::string text;
        ItemReader peek(data_, pos_);
        if (!peek.readString(text)) {
            ck_.error(file_, what, "item " + std::to_string(count_ + 1), "missing: the file ends (\"Input past end\")");
            return false;
        }
        ItemReader r(data_, pos_);
        i16 v = 0;
        bool overflow = false;
        r.readInteger(v, overflow);
        pos_ = r.position();
        ++count_;
        if (overflow) {
            ck_.error(file_, what, "item " + std::to_string(count_), shown(text) + " is outside -32768 to 32767 (\"Overflow\")");
            return false;
        }
        if (!wellFormedInteger(text)) {
            ck_.error(file_, what, "item " + std::to_string(count_), shown(text) + " is not a number (the items are out of step?)");
            return false;
        }
        out = v;
        return true;
    }
    bool more() {
        std::string s;
        ItemReader r(data_, pos_);
        while (r.readString(s))
            if (!s.empty()) return true;
        return false;
    }

private:
    std::string data_;
    std::size_t pos_ = 0;
    int count_ = 0;
    std::string file_;
    Checker& ck_;
};

struct PictureFiles {
    const std::map<std::string, std::string>& files;
    Game& g;
    std::map<int, std::optional<std::array<std::uint8_t, PictureSetSize>>> sets;

    // Problem text for picture n, or "" when it is fine.
    std::string problem(int n) {
        const int set = n / 6;
        if (!sets.count(set)) {
            const std::string name = "set" + std::to_string(set) + ".dat";
            auto it = files.find(name);
            std::optional<std::array<std::uint8_t, PictureSetSize>> area;
            if (it != files.end()) {
                ToolPlatform p(files);
                Game lg(p);
                try {
                    loadImage(lg, name, lg.pictureSet);
                    area = lg.pictureSet;
                } catch (const FatalError&) {
                }
            }
            sets[set] = area;
        }
        const auto& area = sets[set];
        if (!area) return "its set file set" + std::to_string(set) + ".dat is missing or not a memory image";
        auto a = blockArt(std::span<const std::uint8_t>(*area).subspan(static_cast<std::size_t>(PicturePlaceSize * (n % 6)), PicturePlaceSize));
        if (!a) return "picture " + std::to_string(n) + " does not fit its 1106-byte place";
        if (a->width == 0 || a->height == 0) return "picture " + std::to_string(n) + " does not exist (empty place)";
        if (a->width > 140 || a->height > 160) return "picture " + std::to_string(n) + " is " + size(*a) + ", at most 140 x 160 fits the screen";
        return "";
    }
};

// The bytes of a text file as the game would read them once converted: a
// file saved by a text editor is reported (the game reads it wrongly) and
// checked further in its converted form, so the other problems are real ones.
std::string convertedText(const std::string& name, const std::string& bytes, Checker& ck) {
    const std::string signs = editorTextSigns(bytes);
    if (signs.empty()) return bytes;
    ck.error(name, "", "", "saved by a text editor (" + signs + "), which the game reads wrongly; convert it with "
             "\"mazequiz-content convert " + name + "\" or in the menu (Topics); the rules are checked on the converted text");
    const GameText converted = utf8ToGameText(bytes);
    for (const TextProblem& p : converted.problems)
        ck.error(name, "", "line " + std::to_string(p.line) + " column " + std::to_string(p.column), p.message);
    return converted.bytes;
}

void checkWordList(int t, const std::map<std::string, std::string>& files, PictureFiles& pictures, Checker& ck) {
    const std::string name = "title" + std::to_string(t) + ".txt";
    auto it = files.find(name);
    if (it == files.end()) {
        ck.error(name, "", "", "missing (\"File not found\")");
        return;
    }
    Items items(convertedText(name, it->second, ck), name, ck);
    int last = 0, mode = 0, magnify = 0;
    if (!items.integer("lastEntry", last) || !items.integer("quizMode", mode) || !items.integer("magnifyWords", magnify)) return;
    if (last < 0 || last > 19) {
        ck.error(name, "lastEntry", "", std::to_string(last) + " is outside 0 to 19");
        return;
    }
    if (mode < 0 || mode > 3) ck.warn(name, "quizMode", "", std::to_string(mode) + " is none of the modes 0 to 3");
    for (int i = 0; i <= last; ++i) {
        for (int k = 0; k < 2; ++k) {
            const std::string entry = "entry " + std::to_string(i) + (k ? " right" : " left");
            std::string word;
            int picture = 0;
            if (!items.string(entry + " word", word) || !items.integer(entry + " picture", picture)) return;
            std::string bad;
            if (word.size() > 15) ck.error(name, entry, shown(word), std::to_string(word.size()) + " characters, a word has at most 15");
            if (word.empty()) ck.warn(name, entry, "", "empty word");
            if (!printable(word, bad)) ck.error(name, entry, shown(word), "'" + bad + "' is not in the game's character set");
            // In mode 3 a left word can also be shown on the right.
            const int length = static_cast<int>(word.size());
            if (magnify && ((k == 0 && !magnifiedWordFits(length, LeftWordColumn)) ||
                            ((k == 1 || mode == 3) && !magnifiedWordFits(length, RightWordColumn))))
                ck.warn(name, entry, shown(word), "magnified, this word paints outside the playfield");
            if (picture >= 0 && (mode == 0 || mode == 1)) {
                const std::string p = pictures.problem(picture);
                if (!p.empty()) ck.error(name, entry, "picture " + std::to_string(picture), p);
            }
            if (picture >= 0 && mode == 2)
                ck.warn(name, entry, "picture " + std::to_string(picture), "quiz mode 2 loads no pictures but shows an old one for this number; use -1");
        }
    }
    if (items.more()) ck.warn(name, "", "after entry " + std::to_string(last), "more items follow that the game does not read (lastEntry too small?)");
}

void checkSettings(const std::map<std::string, std::string>& files, Checker& ck) {
    if (!files.count("parms.dat")) {
        ck.error("parms.dat", "", "", "missing (\"File not found\")");
        return;
    }
    ToolPlatform p(files);
    Game g(p);
    try {
        loadImage(g, "parms.dat", g.settingsArea);
    } catch (const FatalError& e) {
        ck.error("parms.dat", "", "", "does not load: \"" + e.message + "\"");
        return;
    }
    const std::string& bytes = files.at("parms.dat");
    const int length = static_cast<unsigned char>(bytes[5]) | (static_cast<unsigned char>(bytes[6]) << 8);
    if (length < 20) ck.warn("parms.dat", "", "length", std::to_string(length) + " bytes: the settings after them read as 0");
    const GameSettings s = decodeSettings(g.settingsArea);
    if (s.skillLevel < 0 || s.skillLevel > 2) ck.warn("parms.dat", "skillLevel", "", std::to_string(s.skillLevel) + " is none of 0, 1, 2");
    if (s.startLives < 1 || s.startLives > 9) ck.warn("parms.dat", "startLives", "", std::to_string(s.startLives) + " lives (1 to 9 fit the header)");
    if (s.chaserStyle < 0 || s.chaserStyle > 255) ck.error("parms.dat", "chaserStyle", "", "outside 0 to 255 stops the game (\"Illegal function call\")");
    if (s.topicNumber < 0 || s.topicNumber > 7) ck.error("parms.dat", "topicNumber", "", std::to_string(s.topicNumber) + " is no topic 0 to 7");
    if (s.backgroundColor < 0 || s.backgroundColor > 255) ck.error("parms.dat", "backgroundColor", "", "outside 0 to 255 stops the game");
    if (s.paletteNumber < 0 || s.paletteNumber > 255) ck.error("parms.dat", "paletteNumber", "", "outside 0 to 255 stops the game");
    if (s.prizeCount < -1 || s.prizeCount > 3) ck.error("parms.dat", "prizeCount", "", std::to_string(s.prizeCount) + " is outside -1 to 3");
}

}  // namespace

std::vector<Problem> checkFiles(const std::map<std::string, std::string>& files) {
    std::vector<Problem> problems;
    Checker ck{problems};
    ToolPlatform platform(files);
    Game g(platform);

    if (!files.count("mz.dat")) {
        ck.error("mz.dat", "", "", "missing (\"File not found\")");
    } else {
        bool loaded = true;
        try {
            loadImage(g, "mz.dat", g.bank);
        } catch (const FatalError& e) {
            ck.error("mz.dat", "", "", "does not load: \"" + e.message + "\"");
            loaded = false;
        }
        const std::string& bytes = files.at("mz.dat");
        const int length = bytes.size() >= 7 ? (static_cast<unsigned char>(bytes[5]) | (static_cast<unsigned char>(bytes[6]) << 8)) : 0;
        if (loaded && length < BankSize) ck.error("mz.dat", "", "length", std::to_string(length) + " bytes leave part of the 4896-byte bank unfilled");
        if (loaded && length > BankSize) ck.warn("mz.dat", "", "length", std::to_string(length) + " bytes: the bank holds 4896, the rest is ignored");
        if (loaded && length >= BankSize) {
            const bool prizes = checkSprites(g, ck);
            for (int m = 0; m < bank::MazeCount; ++m) checkMaze(g, m, prizes, ck);
        }
    }

    checkSettings(files, ck);

    if (auto it = files.find("titles.txt"); it == files.end()) {
        ck.error("titles.txt", "", "", "missing (\"File not found\")");
    } else {
        const std::string titlesText = convertedText("titles.txt", it->second, ck);
        Items items(titlesText, "titles.txt", ck);
        // The game stops reading at a byte 26.
        const std::vector<std::string> titleLines = textLines(titlesText.substr(0, titlesText.find('\x1a')));
        for (int t = 0; t < 8; ++t) {
            std::string title, bad;
            if (!items.string("title " + std::to_string(t), title)) break;
            // The game reads items, the author wrote lines: each must give the other.
            if (static_cast<std::size_t>(t) < titleLines.size()) {
                std::string meant = titleLines[static_cast<std::size_t>(t)];
                if (meant.size() >= 2 && meant.front() == '"' && meant.back() == '"') meant = meant.substr(1, meant.size() - 2);
                if (title != meant)
                    ck.error("titles.txt", "title " + std::to_string(t), "line " + std::to_string(t + 1),
                             shown(meant) + " reads back as " + shown(title) +
                                 " (a title with a comma or outer blanks goes between double quotes)");
            }
            if (title.size() > 38) ck.error("titles.txt", "title " + std::to_string(t), shown(title), std::to_string(title.size()) + " characters, a title has at most 38");
            if (!printable(title, bad)) ck.error("titles.txt", "title " + std::to_string(t), shown(title), "'" + bad + "' is not in the game's character set");
        }
    }

    PictureFiles pictures{files, g, {}};
    for (int t = 0; t < 8; ++t) checkWordList(t, files, pictures, ck);

    if (auto it = files.find("his.txt"); it == files.end()) {
        ck.error("his.txt", "", "", "missing: the first game over stops with \"File not found\"");
    } else {
        Items items(it->second, "his.txt", ck);
        for (int i = 0; i < 5; ++i) {
            std::string initials;
            int score = 0;
            if (!items.string("entry " + std::to_string(i) + " initials", initials) || !items.integer("entry " + std::to_string(i) + " score", score)) break;
        }
    }
    return problems;
}

std::vector<Problem> checkDirectory(const std::string& dir) {
    // Every file of the directory under its lower-case name, the way the
    // game finds them whatever their case.
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        std::string n = e.path().filename().string();
        for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (n.size() < 4 || (n.substr(n.size() - 4) != ".dat" && n.substr(n.size() - 4) != ".txt")) continue;
        if (auto bytes = readFileNoCase(dir, n)) files[n] = *bytes;
    }
    if (ec) return {{dir, "", "", "cannot read the directory", false}};
    return checkFiles(files);
}

}  // namespace mq::content
