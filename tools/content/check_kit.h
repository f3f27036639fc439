// The pieces the parts of the content check share: how a problem is
// recorded, the four directions, and the player's walk into a prize (the
// mazes and the prize figures are both judged by it).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "actors/player.h"
#include "content/content.h"
#include "data/content_rules.h"
#include "game/file_formats.h"
#include "game/game.h"
#include "playfield/levelscreen.h"
#include "text/language.h"

namespace mq::content::checks {

constexpr int Prize = 3;
inline constexpr int Dx[5] = {0, 0, 1, 0, -1};
inline constexpr int Dy[5] = {0, -1, 0, 1, 0};
inline constexpr const char* DirName[5] = {"", N_("up"), N_("right"), N_("down"), N_("left")};

inline std::string at(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }
inline std::string size(const Art& a) { return std::to_string(a.width) + " x " + std::to_string(a.height); }

// Records each broken rule as an error or a warning, as the rules' table
// (data/content_rules.h) has its verdict, the one the menu's Play follows.
struct Checker {
    std::vector<Problem>& out;
    void report(Rule rule, const std::string& file, const std::string& item, const std::string& place,
                const std::string& msg) {
        out.push_back({file, item, place, msg, !refuses(rule)});
    }
};

// One walk of the player from an aligned position in one direction, up to
// the next aligned position (or out of the maze on the left).
struct Segment {
    Point from;
    int direction;
    std::vector<Point> moves;  // positions after each 2-pixel move
};

// How a walk meets a prize drawn on the screen: the first contact must be the
// probe reading colour 3 inside the touch box.
enum class Contact { None, Touched, Smudged, Outside };
Contact meetPrize(const Game& g, const Segment& s, int px, int py);

// The figures of "mz.dat"; true when the prize figures can be used in the
// maze checks.
bool checkFigures(Game& g, Checker& ck);
// Maze m of the bank loaded in g.
void checkMaze(Game& g, int m, bool prizesUsable, Checker& ck);
// "titles.txt", the word lists and "his.txt".
// A missing "his.txt" is no problem when `scoresCleared` (the game writes
// the table at its start).
void checkTextFiles(const std::map<std::string, std::string>& files, bool scoresCleared, Checker& ck);

}  // namespace mq::content::checks
