/*
 * Turns the game's screen of colour numbers into files, either a PNG or a text dump. Both routes
 * mask each pixel to its low two bits, so the picture and the dump agree on the colour number. For
 * the PNG, screenRgb() looks the numbers up in a four-entry colour table and writePng() encodes
 * the result row by row, removing the file if encoding or closing fails.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <cstdio>

#include "devices/screen.h"
#include "platform/directory.h"

namespace mq {

std::vector<std::uint32_t> screenRgb(const ScreenState& screen) {
    std::uint32_t colours[4];
    for (int c = 0; c < 4; ++c) colours[c] = displayColor(screen, c);
    std::vector<std::uint32_t> rgb(screen.pixels.size());
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = colours[screen.pixels[i] & 3];
    return rgb;
}

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& rgb) {
    // Checked before fopen(), because "wb" would empty an existing file even for a size that does
    // not match.
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    // Built before setjmp(), so that a libpng error jumping back finds a complete vector for the
    // return to destroy.
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::remove(path.c_str());
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t c = rgb[static_cast<std::size_t>(y) * width + x];
            // The casts keep the low eight bits: 0xAA5500 gives the bytes AA, 55, 00.
            row[x * 3] = static_cast<png_byte>(c >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(c >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    bool ok = std::fflush(f) == 0;
    // fclose() stands first in the condition so that the file is closed even when the flush
    // failed.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::remove(path.c_str());
    return ok;
}

bool writeScreenPng(const std::string& path, const ScreenState& screen) {
    return writePng(path, ScreenWidth, ScreenHeight, screenRgb(screen));
}

std::string screenDumpText(const ScreenState& screen) {
    std::string text;
    // One extra character per line for the newline: 321 * 200 = 64200.
    text.reserve((ScreenWidth + 1) * ScreenHeight);
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x)
            text.push_back(static_cast<char>('0' + (screen.pixels[y * ScreenWidth + x] & 3)));
        text.push_back('\n');
    }
    return text;
}

bool writeScreenDump(const std::string& path, const ScreenState& screen) {
    std::string text = screenDumpText(screen);
    return writeFileAtomically(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace mq
