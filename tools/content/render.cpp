// PNG pictures: the level screens and figures for a look at the content, and
// importing a PNG or JPEG picture into character art.
#include <algorithm>
#include <cmath>

#include "content/content.h"
#include "data/bank.h"
#include "data/memory_image.h"
#include "data/picture_import.h"
#include "devices/screen.h"
#include "game/control.h"
#include "platform/common/picture_decode.h"
#include "platform/common/png_writer.h"
#include "platform/common/user_files.h"
#include "platform/memory/tool_platform.h"
#include "playfield/levelscreen.h"

namespace mq::content {

namespace {

Art screenArt(const Game& g) {
    Art a{ScreenWidth, ScreenHeight, std::vector<std::uint8_t>(g.screen.pixels.begin(), g.screen.pixels.end())};
    return a;
}

bool loadBank(Game& g, const std::string& mzBytes) {
    std::map<std::string, std::string> files{{"mz.dat", mzBytes}};
    ToolPlatform p(files);
    Game lg(p);
    try {
        loadImage(lg, "mz.dat", lg.bank);
    } catch (...) {
        return false;
    }
    g.bank = lg.bank;
    return true;
}

// Draws a figure when it fits the screen there; a broken entry is left out.
void put(Game& g, int x, int y, int offset, PutAction action) {
    const auto s = bank::sprite(g, offset);
    const int w = spriteWidth(s), h = spriteHeight(s);
    if (w == 0 || h == 0 || spriteBlockSize(w, h) > static_cast<int>(s.size()) || x + w > ScreenWidth ||
        y + h > ScreenHeight)
        return;
    putSprite(g, x, y, s, action);
}

}  // namespace

bool writePng(const std::string& path, const Art& art, int background, int palette, int scale, std::string& error) {
    const auto rgb = gameColours(background, palette);
    const int width = art.width * scale, height = art.height * scale;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(std::max(height, 0)));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] = rgb[art.at(x / scale, y / scale) & 3];
    return mq::writePng(path, width, height, pixels, error);
}

bool importPng(const std::string& png, const ImportOptions& o, Art& out, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (readUserFileAt(png, bytes, error) != FileStatus::Ok) return false;
    RgbaPicture picture;
    if (!decodePictureFile(bytes, picture, error)) return false;
    const MappedPicture mapped = mapPicture(picture, {o.palette, o.background, o.maxWidth, o.maxHeight, o.choice});
    out = Art{mapped.width, mapped.height, mapped.pixels};
    return true;
}

Art renderMaze(const std::string& mzBytes, int maze, const std::string& title) {
    std::map<std::string, std::string> none;
    ToolPlatform p(none);
    Game g(p);
    if (!loadBank(g, mzBytes)) return screenArt(g);
    // The level screen as the game draws it, with a score and two spare lives.
    g.level = static_cast<i16>(maze);
    g.score = 250;
    g.lives = 2;
    g.topicTitle = title;
    try {
        drawLevelScreen(g);
        drawLives(g);
        drawScore(g);
    } catch (const FatalError&) {
    }
    // Three prizes on the first acceptable cells from the middle outwards,
    // the player at its start and the chasers at their entry cells.
    int placed = 0;
    for (int X : {16, 23, 10, 29, 4, 35, 13, 19, 26, 7, 32})
        for (int Y : {11, 6, 15, 4, 18, 8, 13})
            if (placed < 3 && pointColor(g, 8 * X + 4, 8 * Y + 4) == 0 && pointColor(g, 8 * X + 4, 8 * Y + 12) == 0 &&
                pointColor(g, 8 * X + 12, 8 * Y + 8) == 0) {
                put(g, 8 * X, 8 * Y + 2, placed == 1 ? bank::PrizeFlashSprite : bank::PrizeSprite, PutAction::Copy);
                ++placed;
                break;
            }
    put(g, PlayerStartX + 1, PlayerStartY - 1, bank::PlayerUpSprite, PutAction::Copy);
    put(g, 31, 171, bank::ChaserSprite, PutAction::Xor);
    put(g, 279, 35, bank::ChaserSprite, PutAction::Xor);
    return screenArt(g);
}

Art renderFigures(const std::string& mzBytes) {
    std::map<std::string, std::string> none;
    ToolPlatform p(none);
    Game g(p);
    if (!loadBank(g, mzBytes)) return screenArt(g);
    clearScreen(g);
    // Row 1: prize looks, chaser, six player frames; row 2: digits;
    // row 3: header; rows 4: the five indicator frames.
    int x = 8;
    for (const Entry& e : bankEntries()) {
        if (e.place != bank::SmallPlace || e.name.rfind("digit", 0) == 0) continue;
        put(g, x, 8, e.offset, PutAction::Copy);
        x += 24;
    }
    for (int d = 0; d < 10; ++d) put(g, 8 + 16 * d, 36, bank::DigitSprites + bank::SmallPlace * d, PutAction::Copy);
    put(g, 180, 36, bank::HeaderSprite, PutAction::Copy);
    for (int f = 0; f < 5; ++f)
        put(g, 4 + 63 * f, 70, bank::IndicatorFrame1 + bank::IndicatorPlace * f, PutAction::Copy);
    return screenArt(g);
}

}  // namespace mq::content
