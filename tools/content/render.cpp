// PNG pictures: the level screens and figures for a look at the content, and
// importing a picture into character art.
#include <png.h>

#include <algorithm>
#include <cmath>

#include "content/content.h"
#include "content/tool_platform.h"
#include "data/bank.h"
#include "data/image.h"
#include "devices/screen.h"
#include "game/control.h"
#include "platform/host/png_writer.h"
#include "playfield/levelscreen.h"

namespace mq::content {

namespace {

std::array<std::uint32_t, 4> colours(int background, int palette) {
    std::map<std::string, std::string> none;
    ToolPlatform p(none);
    Game g(p);
    setColors(g, background, palette);
    return {displayColor(g.screen, 0), displayColor(g.screen, 1), displayColor(g.screen, 2), displayColor(g.screen, 3)};
}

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
    if (w == 0 || h == 0 || spriteBlockSize(w, h) > static_cast<int>(s.size()) || x + w > ScreenWidth || y + h > ScreenHeight) return;
    putSprite(g, x, y, s, action);
}

}  // namespace

bool writePng(const std::string& path, const Art& art, int background, int palette, int scale, std::string& error) {
    const auto rgb = colours(background, palette);
    const int width = art.width * scale, height = art.height * scale;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(std::max(height, 0)));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] = rgb[art.at(x / scale, y / scale) & 3];
    return mq::writePng(path, width, height, pixels, error);
}

bool importPng(const std::string& png, const ImportOptions& o, Art& out, std::string& error) {
    if (std::string why = inputProblem(png); !why.empty()) {
        error = why;
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.c_str())) {
        error = image.message;
        return false;
    }
    // The whole picture is decoded into memory: refuse sizes no picture to
    // import can sensibly have before allocating what the header claims.
    constexpr png_uint_32 MaxImportSide = 8192;
    if (image.width > MaxImportSide || image.height > MaxImportSide) {
        error = "picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                " pixels is too large to import (at most " + std::to_string(MaxImportSide) + " on each side)";
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> px(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) {
        error = image.message;
        return false;
    }
    const int W = static_cast<int>(image.width), H = static_cast<int>(image.height);
    // Shrink by one factor for both axes so the picture keeps its shape, fits
    // the limits, and stays within a 1106-byte place.
    double f = std::max({1.0, static_cast<double>(W) / o.maxWidth, static_cast<double>(H) / o.maxHeight});
    int w = 0, h = 0;
    for (;; f *= 1.02) {
        w = std::max(1, static_cast<int>(std::floor(W / f)));
        h = std::max(1, static_cast<int>(std::floor(H / f)));
        if (spriteBlockSize(w, h) <= PicturePlaceSize) break;
    }
    const auto rgb = colours(o.background, o.palette);
    out = Art{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h))};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The average of the source pixels under this one (transparent ones
            // count as the background).
            const int x0 = x * W / w, x1 = std::max(x0 + 1, (x + 1) * W / w);
            const int y0 = y * H / h, y1 = std::max(y0 + 1, (y + 1) * H / h);
            double sum[3] = {0, 0, 0};
            int n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx, ++n) {
                    const std::uint8_t* p = &px[static_cast<std::size_t>((sy * W + sx) * 4)];
                    const bool clear = o.transparentIsBackground && p[3] < 128;
                    for (int k = 0; k < 3; ++k) sum[k] += clear ? static_cast<double>((rgb[0] >> (16 - 8 * k)) & 0xFF) : p[k];
                }
            int best = 0;
            double bestD = 1e18;
            for (int c = 0; c < 4; ++c) {
                double d = 0;
                for (int k = 0; k < 3; ++k) {
                    const double v = sum[k] / n - static_cast<double>((rgb[static_cast<std::size_t>(c)] >> (16 - 8 * k)) & 0xFF);
                    d += v * v;
                }
                if (d < bestD) bestD = d, best = c;
            }
            out.pixels[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint8_t>(best);
        }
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
    put(g, 280, 170, bank::PlayerUpSprite, PutAction::Copy);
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
    for (int f = 0; f < 5; ++f) put(g, 4 + 63 * f, 70, bank::IndicatorFrame1 + bank::IndicatorPlace * f, PutAction::Copy);
    return screenArt(g);
}

}  // namespace mq::content
