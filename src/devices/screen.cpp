// Screen, sprites and text. The screen is kept as one byte per pixel holding
// the colour number 0..3, so that the game can read any pixel back exactly and
// the drawing rules below decide what those reads return.
#include "devices/screen.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "devices/font.h"
#include "devices/strings_clock_random.h"
#include "game/control.h"
#include "platform/game_platform.h"

namespace mq {

namespace {

constexpr int TextRows = 25;
constexpr int TextColumns = 40;
constexpr int ScrollRows = 24;  // rows 1..24 scroll; row 25 stays

// One packed sprite byte spread into four pixel bytes, leftmost pixel first.
struct Unpacked {
    std::array<std::array<std::uint8_t, 4>, 256> px{};
};

constexpr Unpacked makeUnpacked() {
    Unpacked t;
    for (int b = 0; b < 256; ++b) {
        for (int k = 0; k < 4; ++k) t.px[b][k] = static_cast<std::uint8_t>((b >> (6 - 2 * k)) & 3);
    }
    return t;
}

constexpr Unpacked unpacked = makeUnpacked();

inline std::uint32_t load4(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void store4(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

inline std::uint8_t* pixelRow(Game& g, int y) { return g.screen.pixels.data() + y * ScreenWidth; }

inline void changed(Game& g) { ++g.screen.generation; }

int clampX(int x) { return std::clamp(x, 0, ScreenWidth - 1); }
int clampY(int y) { return std::clamp(y, 0, ScreenHeight - 1); }

// Colour argument of fillBox and drawLine: -1 stands for 3. Other values are
// reduced to their two low bits so that the store only ever holds 0..3.
std::uint8_t boxColour(int colour) { return static_cast<std::uint8_t>(colour == -1 ? 3 : (colour & 3)); }

void fillRect(Game& g, int x1, int y1, int x2, int y2, std::uint8_t c) {
    // Caller passes clamped, ordered corners.
    for (int y = y1; y <= y2; ++y) std::memset(pixelRow(g, y) + x1, c, static_cast<std::size_t>(x2 - x1 + 1));
}

unsigned readU16(std::span<const std::uint8_t> s, std::size_t at) {
    return static_cast<unsigned>(s[at]) | (static_cast<unsigned>(s[at + 1]) << 8);
}

void writeU16(std::span<std::uint8_t> s, std::size_t at, unsigned v) {
    s[at] = static_cast<std::uint8_t>(v & 0xFF);
    s[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

// Moves textCursor to column 1 of the next row; leaving row 24 or 25 scrolls
// rows 1..24 up one text row and keeps the cursor on row 24.
void nextRow(Game& g) {
    TextCursor& c = g.screen.cursor;
    c.column = 1;
    if (c.row >= ScrollRows) {
        std::uint8_t* base = g.screen.pixels.data();
        std::memmove(base, base + 8 * ScreenWidth, static_cast<std::size_t>((ScrollRows - 1) * 8 * ScreenWidth));
        std::memset(base + (ScrollRows - 1) * 8 * ScreenWidth, 0, static_cast<std::size_t>(8 * ScreenWidth));
        c.row = ScrollRows;
        changed(g);
    } else {
        ++c.row;
    }
}

// Draws one character into the whole cell at textCursor and advances.
void putChar(Game& g, unsigned char code) {
    TextCursor& c = g.screen.cursor;
    const auto& rows = glyph(code);
    const int x0 = (c.column - 1) * 8;
    const int y0 = (c.row - 1) * 8;
    for (int i = 0; i < 8; ++i) {
        std::uint8_t* dst = pixelRow(g, y0 + i) + x0;
        for (int j = 0; j < 8; ++j) dst[j] = ((rows[i] >> (7 - j)) & 1) ? 3 : 0;
    }
    changed(g);
    if (++c.column > TextColumns) nextRow(g);
}

// Prints one item: it moves to a fresh row first when it does not fit in the
// rest of the current one (unless the cursor already is in column 1).
void printItem(Game& g, std::string_view item, bool newline) {
    TextCursor& c = g.screen.cursor;
    if (static_cast<long long>(item.size()) > TextColumns + 1 - c.column && c.column != 1) nextRow(g);
    for (char ch : item) putChar(g, static_cast<unsigned char>(ch));
    if (newline) nextRow(g);
    changed(g);
}

std::string decimal(long long v) { return std::to_string(v < 0 ? -v : v); }

}  // namespace

// ------------------------------------------------------------ mode, colour --

void setGraphicsMode(Game& g) {
    clearScreen(g);
    if (g.platform) g.platform->attachScreen(&g.screen);
}

void setColors(Game& g, int background, int palette) {
    if (background < 0 || background > 255 || palette < 0 || palette > 255)
        fail(g, "Illegal function call", "setColors");
    g.screen.bright = background >= 8;
    g.screen.background = background % 16;
    g.screen.palette = palette & 1;
    changed(g);
}

void clearScreen(Game& g) {
    g.screen.pixels.fill(0);
    g.screen.cursor = TextCursor{};
    changed(g);
}

// ------------------------------------------------------------------ boxes --

void fillBox(Game& g, int x1, int y1, int x2, int y2, int colour) {
    x1 = clampX(x1), x2 = clampX(x2), y1 = clampY(y1), y2 = clampY(y2);
    fillRect(g, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), boxColour(colour));
    changed(g);
}

void drawLine(Game& g, int x1, int y1, int x2, int y2, int colour) {
    x1 = clampX(x1), x2 = clampX(x2), y1 = clampY(y1), y2 = clampY(y2);
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    const std::uint8_t c = boxColour(colour);
    fillRect(g, left, top, right, top, c);
    fillRect(g, left, bottom, right, bottom, c);
    fillRect(g, left, top, left, bottom, c);
    fillRect(g, right, top, right, bottom, c);
    changed(g);
}

int pointColor(const Game& g, int x, int y) {
    if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return -1;
    return g.screen.pixels[static_cast<std::size_t>(y * ScreenWidth + x)];
}

// ---------------------------------------------------------------- sprites --

int spriteWidth(std::span<const std::uint8_t> sprite) {
    return sprite.size() < 2 ? 0 : static_cast<int>(readU16(sprite, 0) / 2);
}

int spriteHeight(std::span<const std::uint8_t> sprite) {
    return sprite.size() < 4 ? 0 : static_cast<int>(readU16(sprite, 2));
}

int spriteBytesPerRow(int widthPixels) { return (2 * widthPixels + 7) / 8; }

int spriteBlockSize(int widthPixels, int heightRows) { return 4 + heightRows * spriteBytesPerRow(widthPixels); }

int spritePixel(std::span<const std::uint8_t> sprite, int x, int y) {
    if (sprite.size() < 4) return 0;
    const unsigned bits = readU16(sprite, 0);
    const int w = static_cast<int>(bits / 2), h = static_cast<int>(readU16(sprite, 2));
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    const std::size_t at = 4 + static_cast<std::size_t>(y) * ((bits + 7) / 8) + static_cast<std::size_t>(x / 4);
    if (at >= sprite.size()) return 0;
    return (sprite[at] >> (6 - 2 * (x % 4))) & 3;
}

void getSprite(Game& g, int x1, int y1, int x2, int y2, std::span<std::uint8_t> destination) {
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    // The game reads only rectangles on the screen; any other is refused
    // rather than inventing pixels.
    if (left < 0 || top < 0 || right >= ScreenWidth || bottom >= ScreenHeight)
        fail(g, "Illegal function call", "getSprite");
    const int w = right - left + 1, h = bottom - top + 1;
    const int bpr = spriteBytesPerRow(w);
    if (static_cast<std::size_t>(spriteBlockSize(w, h)) > destination.size())
        fail(g, "Illegal function call", "getSprite");

    writeU16(destination, 0, static_cast<unsigned>(2 * w));
    writeU16(destination, 2, static_cast<unsigned>(h));
    const int full = w / 4, rest = w % 4;
    std::uint8_t* out = destination.data() + 4;
    for (int i = 0; i < h; ++i, out += bpr) {
        const std::uint8_t* src = g.screen.pixels.data() + (top + i) * ScreenWidth + left;
        for (int b = 0; b < full; ++b, src += 4) {
            out[b] = static_cast<std::uint8_t>((src[0] << 6) | (src[1] << 4) | (src[2] << 2) | src[3]);
        }
        if (rest) {
            std::uint8_t v = 0;
            for (int k = 0; k < rest; ++k) v = static_cast<std::uint8_t>(v | (src[k] << (6 - 2 * k)));
            out[full] = v;
        }
    }
}

void putSprite(Game& g, int x, int y, std::span<const std::uint8_t> sprite, PutAction action) {
    if (sprite.size() < 4) fail(g, "Illegal function call", "putSprite");
    const unsigned bits = readU16(sprite, 0);
    const int w = static_cast<int>(bits / 2), h = static_cast<int>(readU16(sprite, 2));
    const int bpr = static_cast<int>((bits + 7) / 8);
    if (w == 0 || h == 0) return;  // an empty block draws nothing
    const long long right = static_cast<long long>(x) + w - 1, bottom = static_cast<long long>(y) + h - 1;
    if (right < 0 || right >= ScreenWidth || bottom < 0 || bottom >= ScreenHeight)
        fail(g, "Illegal function call", "putSprite");
    // The header must not claim more rows than its place holds.
    if (4 + static_cast<std::size_t>(h) * static_cast<std::size_t>(bpr) > sprite.size())
        fail(g, "Illegal function call", "putSprite");
    const std::uint8_t* data = sprite.data() + 4;
    changed(g);

    if (x < 0 || y < 0) {
        // Top-left corner off the screen: draw only the pixels on it.
        for (int i = std::max(0, -y); i < h; ++i) {
            std::uint8_t* dst = pixelRow(g, y + i);
            const std::uint8_t* src = data + static_cast<std::size_t>(i) * bpr;
            for (int j = std::max(0, -x); j < w; ++j) {
                const std::uint8_t p = static_cast<std::uint8_t>((src[j / 4] >> (6 - 2 * (j % 4))) & 3);
                std::uint8_t& s = dst[x + j];
                switch (action) {
                    case PutAction::Xor: s ^= p; break;
                    case PutAction::Copy: s = p; break;
                    case PutAction::Or: s |= p; break;
                }
            }
        }
        return;
    }

    // Whole packed bytes become four pixel bytes at once; the last partial
    // byte of a row is drawn pixel by pixel so its padding bits are ignored.
    const int full = w / 4, rest = w % 4;
    for (int i = 0; i < h; ++i) {
        std::uint8_t* dst = pixelRow(g, y + i) + x;
        const std::uint8_t* src = data + static_cast<std::size_t>(i) * bpr;
        switch (action) {
            case PutAction::Xor:
                for (int b = 0; b < full; ++b)
                    store4(dst + 4 * b, load4(dst + 4 * b) ^ load4(unpacked.px[src[b]].data()));
                for (int k = 0; k < rest; ++k) dst[4 * full + k] ^= unpacked.px[src[full]][k];
                break;
            case PutAction::Copy:
                for (int b = 0; b < full; ++b) std::memcpy(dst + 4 * b, unpacked.px[src[b]].data(), 4);
                for (int k = 0; k < rest; ++k) dst[4 * full + k] = unpacked.px[src[full]][k];
                break;
            case PutAction::Or:
                for (int b = 0; b < full; ++b)
                    store4(dst + 4 * b, load4(dst + 4 * b) | load4(unpacked.px[src[b]].data()));
                for (int k = 0; k < rest; ++k) dst[4 * full + k] |= unpacked.px[src[full]][k];
                break;
        }
    }
}

// ------------------------------------------------------------------- text --

void locate(Game& g, int row, int column) {
    if (row < 1 || row > TextRows || column < 1 || column > TextColumns) fail(g, "Illegal function call", "locate");
    g.screen.cursor.row = row;
    g.screen.cursor.column = column;
    changed(g);
}

void printText(Game& g, std::string_view text, bool newline) { printItem(g, text, newline); }

void placeText(Game& g, int row, int column, std::string_view text, bool newline, int lastColumn) {
    const int length = static_cast<int>(text.size());
    column = std::max(1, std::min(column, lastColumn + 1 - length));
    locate(g, row, column);
    printText(g, text.substr(0, static_cast<std::size_t>(std::max(0, lastColumn + 1 - column))), newline);
}

void printNumber(Game& g, int n, bool newline) { printItem(g, numberToText(wrap16(n)) + " ", newline); }

void printNumberField(Game& g, int n) {
    const i16 v = wrap16(n);
    std::string s = (v < 0 ? "-" : "") + decimal(v);
    if (s.size() > 4) s = "%" + s;
    else s.insert(0, 4 - s.size(), ' ');
    printItem(g, s, false);
}

int cursorRow(const Game& g) { return g.screen.cursor.row; }

int cursorColumn(const Game& g) { return g.screen.cursor.column; }

// ----------------------------------------------------------------- colours --

std::uint32_t cgaColor(int index) {
    index &= 15;
    const std::uint32_t hi = (index & 8) ? 0x55 : 0x00;
    std::uint32_t r = ((index & 4) ? 0xAA : 0) + hi;
    std::uint32_t gr = ((index & 2) ? 0xAA : 0) + hi;
    const std::uint32_t b = ((index & 1) ? 0xAA : 0) + hi;
    if (index == 6) gr = 0x55;  // dark yellow is shown as brown
    return (r << 16) | (gr << 8) | b;
}

std::uint32_t displayColor(const ScreenState& screen, int colourNumber) {
    colourNumber &= 3;
    if (colourNumber == 0) return cgaColor(screen.background);
    // Palette 0: green, red, brown; palette 1: cyan, magenta, light grey;
    // bright intensity adds 8 to each.
    static constexpr int base[2][3] = {{2, 4, 6}, {3, 5, 7}};
    const int index = base[screen.palette & 1][colourNumber - 1] + (screen.bright ? 8 : 0);
    return cgaColor(index);
}

}  // namespace mq
