// Small data files for tests: settings, a tiny maze and sprite bank, titles,
// word lists, picture sets and high-score tables, written into a TestPlatform.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "support/test_platform.h"

namespace mq::test {

// Sound off, no joystick, skill 1, three lives, steering rule 0, table kept,
// topic 0, background 0, palette 1, automatic prize count.
GameSettings defaultSettings();

// "parms.dat": the ten settings words as a 27-byte memory image.
void writeSettings(TestPlatform& p, const GameSettings& s);

// A packed Sprite block of w x h pixels whose pixel (x, y) is pixel(x, y).
template <class F>
std::vector<std::uint8_t> makeSprite(int w, int h, F pixel) {
    const int bpr = (2 * w + 7) / 8;
    std::vector<std::uint8_t> out(4 + static_cast<std::size_t>(bpr) * h, 0);
    out[0] = static_cast<std::uint8_t>((2 * w) & 0xFF);
    out[1] = static_cast<std::uint8_t>((2 * w) >> 8);
    out[2] = static_cast<std::uint8_t>(h & 0xFF);
    out[3] = static_cast<std::uint8_t>(h >> 8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int c = pixel(x, y) & 3;
            out[4 + static_cast<std::size_t>(y) * bpr + x / 4] |= static_cast<std::uint8_t>(c << (6 - 2 * (x % 4)));
        }
    return out;
}

// Writes a sprite block of w x h pixels, all of one colour, into the bank at `offset`.
void solidBankSprite(Game& g, int offset, int w, int h, int colour);
// Solid actors for playfield tests: the six player frames 16 x 14 of colour 1
// and the chaser 16 x 13 of colour 3.
void solidActorSprites(Game& g);

// The 4,896 bytes of the test bank (see fixtures.cpp for its design):
// nine open mazes with a wall down block column 37 and the left edge open,
// maze m carrying one wall block at block column 5 + m of maze row 1
// and a wall run in row 12 (columns 10 to 14).
std::vector<std::uint8_t> testBankData();
void writeTestBank(TestPlatform& p);
// Replaces the maze plan m of bank data with rows[r] = {word0, word1, word2}.
void setMaze(std::vector<std::uint8_t>& bank, int m, const std::array<std::array<std::uint16_t, 3>, 19>& rows);
// Writes arbitrary bank data as "mz.dat".
void writeBank(TestPlatform& p, const std::vector<std::uint8_t>& bank);

// "titles.txt": "Topic 0" ... "Topic 7", or the given titles.
void writeTitles(TestPlatform& p);
void writeTitles(TestPlatform& p, const std::array<std::string, 8>& titles);

// "title<topic>.txt" with the given text.
void writeWordList(TestPlatform& p, int topic, const std::string& text);
// A word list of three entries without pictures (quiz mode 0, no magnifying).
std::string simpleWordList();

// "set<n>.dat": six pictures of 16 x 8 pixels; picture k of set n has
// pixel (x, y) = 1 + (x + y + n + k) % 3 so every picture differs.
void writePictureSet(TestPlatform& p, int n);
std::vector<std::uint8_t> testPicture(int n, int k);

// "his.txt" in the game's own layout (CR LF lines, scores with sign blank
// and a trailing blank, a final byte 26).
void writeHighScores(TestPlatform& p, const std::array<std::string, 5>& initials, const std::array<int, 5>& scores);
std::string highScoreText(const std::array<std::string, 5>& initials, const std::array<int, 5>& scores);

// Settings, bank, titles, the simple word list for the settings' topic and an
// empty high-score table.
void writeStandardFiles(TestPlatform& p, const GameSettings& s = defaultSettings());

// A fresh game over `p` (nothing loaded).
std::unique_ptr<Game> makeGame(TestPlatform& p);

// A game ready for playfield and actor tests without running start-up: the
// standard files written, graphics mode set, the bank and settings loaded,
// speedCount 1 and stepDelay from the skill level, topic from the settings,
// the simple word list read (three entries, no pictures).
std::unique_ptr<Game> makeLoadedGame(TestPlatform& p, const GameSettings& s = defaultSettings());

// The text on one row of the screen (1 to 25), each cell matched against the
// font (lit = colour 3, or reversed) in the game's character set; '?' for a
// cell that is no character.
std::string screenRow(const Game& g, int row);

// The language in use for one block, English again after it.
struct InLanguage {
    explicit InLanguage(const char* code);
    ~InLanguage();
};

// The generator state from which the next draw of `random` leaves `state`.
std::uint32_t stateBefore(std::uint32_t state);

}  // namespace mq::test
