#include "support/fixtures.h"

#include "devices/font.h"
#include "text/language.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include "data/bank.h"
#include "data/memory_image.h"
#include "data/wordlist.h"
#include "devices/screen.h"

namespace mq::test {

namespace {

void toFile(TestPlatform& p, const std::string& name, const std::string& bytes) { p.setFile(name, bytes); }

void place(std::vector<std::uint8_t>& bank, int offset, int placeSize, const std::vector<std::uint8_t>& sprite) {
    if (static_cast<int>(sprite.size()) > placeSize) throw std::logic_error("test sprite larger than its place");
    std::copy(sprite.begin(), sprite.end(), bank.begin() + offset);
}

std::string wordLine(int n) { return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n) + " "; }

}  // namespace

GameSettings defaultSettings() {
    GameSettings s;
    s.soundOn = 0;
    s.joystickOn = 0;
    s.skillLevel = 1;
    s.startLives = 3;
    s.chaserStyle = 0;
    s.clearHighScores = 0;
    s.topicNumber = 0;
    s.backgroundColor = 0;
    s.paletteNumber = 1;
    s.prizeCount = -1;
    return s;
}

void writeSettings(TestPlatform& p, const GameSettings& s) {
    std::array<std::uint8_t, SettingsAreaSize> area{};
    encodeSettings(s, area);
    toFile(p, "parms.dat", makeImage(area));
}

void setMaze(std::vector<std::uint8_t>& bank, int m, const std::array<std::array<std::uint16_t, 3>, 19>& rows) {
    for (int r = 0; r < 19; ++r)
        for (int w = 0; w < 3; ++w) {
            const std::size_t at = static_cast<std::size_t>(114 * m + 6 * r + 2 * w);
            bank[at] = static_cast<std::uint8_t>(rows[r][w] & 0xFF);
            bank[at + 1] = static_cast<std::uint8_t>(rows[r][w] >> 8);
        }
}

// Nine open mazes: the left edge (block column 3) is open on every row, so
// the player's start row leads straight out; block column 37 is wall, so no
// chaser can walk off the right of the screen; the start cells of the player
// and the chasers are free. Maze m has
// one wall block at block column 5 + m of maze row 1 (so tests can tell the
// mazes apart) and a short wall run in maze row 12, columns 10 to 14.
// Sprites: prizes 16 x 13 of colour 3 (the flash look with a colour-1 rim),
// a chaser 16 x 13 of colour 1 with a blank first column, player frames
// 16 x 14 of colour 1 inside 2-pixel blank margins (each frame with a gap at
// its own place), digits 12 x 12 (a colour-1 frame and d + 1 colour-3 pixels
// on row 5), a 40 x 12 striped header and 40 x 40 indicator frames.
std::vector<std::uint8_t> testBankData() {
    std::vector<std::uint8_t> bank(BankSize, 0);
    for (int m = 0; m < 9; ++m) {
        std::array<std::array<std::uint16_t, 3>, 19> rows{};
        for (int r = 0; r < 19; ++r) rows[r][2] = 1u << 5;  // right wall
        rows[1][0] |= static_cast<std::uint16_t>(1u << (5 + m));
        rows[12][0] |= static_cast<std::uint16_t>(0x1Fu << 10);
        setMaze(bank, m, rows);
    }
    place(bank, 1026, 82,
          makeSprite(16, 13, [](int x, int y) { return x >= 2 && x <= 13 && y >= 1 && y <= 11 ? 3 : 0; }));
    place(bank, 1108, 82, makeSprite(16, 13, [](int x, int y) {
              if (x < 2 || x > 13 || y < 1 || y > 11) return 0;
              return x == 2 || x == 13 || y == 1 || y == 11 ? 1 : 3;
          }));
    place(bank, 1190, 82, makeSprite(16, 13, [](int x, int) { return x == 0 ? 0 : 1; }));
    for (int f = 0; f < 6; ++f)
        place(bank, 1272 + 82 * f, 82, makeSprite(16, 14, [f](int x, int y) {
                  if (x < 2 || x > 13 || y < 2 || y > 11) return 0;
                  return x == 3 + f && y == 3 ? 0 : 1;
              }));
    for (int d = 0; d < 10; ++d)
        place(bank, 1764 + 82 * d, 82, makeSprite(12, 12, [d](int x, int y) {
                  if (x == 0 || x == 11 || y == 0 || y == 11) return 1;
                  return y == 5 && x >= 1 && x <= d + 1 ? 3 : 0;
              }));
    place(bank, 2584, 202, makeSprite(40, 12, [](int x, int) { return x / 8 % 3 + 1; }));
    for (int f = 0; f < 5; ++f)
        place(bank, 2786 + 422 * f, 422, makeSprite(40, 40, [f](int x, int y) { return ((x + y) / 8 + f) % 3 + 1; }));
    return bank;
}

void solidBankSprite(Game& g, int offset, int w, int h, int colour) {
    const auto sprite = makeSprite(w, h, [colour](int, int) { return colour; });
    std::copy(sprite.begin(), sprite.end(), g.bank.begin() + offset);
}

void solidActorSprites(Game& g) {
    for (int offset : {bank::PlayerUpSprite, bank::PlayerDownSprite, bank::PlayerLeftSprite1, bank::PlayerLeftSprite2,
                       bank::PlayerRightSprite1, bank::PlayerRightSprite2})
        solidBankSprite(g, offset, 16, 14, 1);
    solidBankSprite(g, bank::ChaserSprite, 16, 13, 3);
}

void writeBank(TestPlatform& p, const std::vector<std::uint8_t>& bank) { toFile(p, "mz.dat", makeImage(bank)); }

void writeTestBank(TestPlatform& p) { writeBank(p, testBankData()); }

void writeTitles(TestPlatform& p, const std::array<std::string, 8>& titles) {
    std::string text;
    for (const auto& t : titles) text += t + "\r\n";
    toFile(p, "titles.txt", text + '\x1a');
}

void writeTitles(TestPlatform& p) {
    std::array<std::string, 8> titles;
    for (int t = 0; t < 8; ++t) titles[t] = "Topic " + std::to_string(t);
    writeTitles(p, titles);
}

void writeWordList(TestPlatform& p, int topic, const std::string& text) {
    toFile(p, "title" + std::to_string(topic) + ".txt", text);
}

std::string simpleWordList() {
    return "2\r\n0\r\n0\r\n"
           "cat,-1,kitten,-1\r\n"
           "dog,-1,puppy,-1\r\n"
           "cow,-1,calf,-1\r\n";
}

std::vector<std::uint8_t> testPicture(int n, int k) {
    return makeSprite(16, 8, [n, k](int x, int y) { return 1 + (x + y + n + k) % 3; });
}

void writePictureSet(TestPlatform& p, int n) {
    std::vector<std::uint8_t> data(PictureSetSize, 0);
    for (int k = 0; k < 6; ++k) {
        const auto pic = testPicture(n, k);
        std::copy(pic.begin(), pic.end(), data.begin() + PicturePlaceSize * k);
    }
    toFile(p, "set" + std::to_string(n) + ".dat", makeImage(data));
}

std::string highScoreText(const std::array<std::string, 5>& initials, const std::array<int, 5>& scores) {
    std::string text;
    for (int i = 0; i < 5; ++i) text += initials[i] + "\r\n" + wordLine(scores[i]) + "\r\n";
    return text + '\x1a';
}

void writeHighScores(TestPlatform& p, const std::array<std::string, 5>& initials, const std::array<int, 5>& scores) {
    toFile(p, "his.txt", highScoreText(initials, scores));
}

void writeStandardFiles(TestPlatform& p, const GameSettings& s) {
    writeSettings(p, s);
    writeTestBank(p);
    writeTitles(p);
    writeWordList(p, s.topicNumber, simpleWordList());
    writeHighScores(p, {"", "", "", "", ""}, {0, 0, 0, 0, 0});
}

std::unique_ptr<Game> makeGame(TestPlatform& p) { return std::make_unique<Game>(p); }

std::unique_ptr<Game> makeLoadedGame(TestPlatform& p, const GameSettings& s) {
    writeStandardFiles(p, s);
    auto g = makeGame(p);
    setGraphicsMode(*g);
    loadImage(*g, "parms.dat", g->settingsArea);
    g->settings = decodeSettings(g->settingsArea);
    loadImage(*g, "mz.dat", g->bank);
    g->loadedPictureSet = -1;
    g->speedCount = 1;
    g->stepDelay = wrap16((2 - g->settings.skillLevel) * 3);
    g->topic = g->settings.topicNumber;
    readWordList(*g);
    return g;
}

std::uint32_t stateBefore(std::uint32_t state) {
    // The multiplier is odd, so it has an inverse modulo 2^24 (Newton's
    // iteration doubles the correct low bits each round).
    constexpr std::uint32_t mask = (1u << 24) - 1, a = 214013u, c = 1744579u;
    std::uint32_t inverse = a;
    for (int i = 0; i < 5; ++i) inverse *= 2u - a * inverse;
    return ((state - c) * inverse) & mask;
}

std::string screenRow(const Game& g, int row) {
    std::string out;
    for (int column = 1; column <= 40; ++column) {
        char found = '?';
        for (int code = 32; code < 256 && found == '?'; ++code) {
            if (code == 127) continue;
            const auto& rows = glyph(static_cast<unsigned char>(code));
            for (bool reverse : {false, true}) {
                bool same = true;
                for (int y = 0; y < 8 && same; ++y)
                    for (int x = 0; x < 8 && same; ++x) {
                        const bool lit = g.screen.pixels[static_cast<std::size_t>((8 * (row - 1) + y) * ScreenWidth +
                                                                                  8 * (column - 1) + x)] == 3;
                        same = (lit != reverse) == (((rows[static_cast<std::size_t>(y)] >> (7 - x)) & 1) != 0);
                    }
                if (same) {
                    found = static_cast<char>(code);
                    break;
                }
            }
        }
        out += found;
    }
    return out;
}

InLanguage::InLanguage(const char* code) { useLanguage(code); }
InLanguage::~InLanguage() { useLanguage("en"); }

}  // namespace mq::test
