/*
 * Draws through the screen routines of a Game on a test platform and reads the result back pixel
 * by pixel, so the tests fix what appears and not how it is drawn. The screen tests share one
 * fixture, which enters graphics mode before each body; its aliases only group the test names.
 * Sprites are built from rows of digits and checked through pointColor. Printed text is recognised
 * by comparing cells with the font's glyphs, which works only while those glyphs differ, and the
 * font tests at the end check that without any Game.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "text/cp437.h"
#include "devices/font.h"
#include "devices/screen.h"
#include "game/control.h"
#include "game/game.h"
#include "support/test_platform.h"

namespace mq {
namespace {

struct ScreenFixture : ::testing::Test {
    // Must stay above g, which is constructed from it: members are built in the order they are
    // declared.
    test::TestPlatform platform;
    Game g{platform};
    void SetUp() override { setGraphicsMode(g); }

    // Fills the screen with a repeatable pattern of all four colours.
    void scribble() {
        // Writes the pixels directly, without the routines under test. The mask keeps each value
        // in 0 to 3, and the (x * y) % 5 term breaks the regular pattern, so a shifted copy is
        // likely to show. At (1, 1) the sum is 7 + 13 + 1 = 21, which gives colour 1.
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x)
                g.screen.pixels[y * ScreenWidth + x] = static_cast<std::uint8_t>((x * 7 + y * 13 + (x * y) % 5) & 3);
    }
    int px(int x, int y) const { return pointColor(g, x, y); }
};

// A Sprite block from rows of digits 0..3, one per pixel.
std::vector<std::uint8_t> makeSprite(const std::vector<std::string>& rows) {
    // The width comes from the first row, so there must be at least one row and all must be
    // equally long.
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    std::vector<std::uint8_t> b(static_cast<std::size_t>(spriteBlockSize(w, h)), 0);
    // The header holds two 16-bit numbers, low byte first: the row width in bits, at two bits per
    // pixel, and then the height in rows. A width of 16 is stored as 32.
    b[0] = static_cast<std::uint8_t>((2 * w) & 0xFF), b[1] = static_cast<std::uint8_t>((2 * w) >> 8);
    b[2] = static_cast<std::uint8_t>(h & 0xFF), b[3] = static_cast<std::uint8_t>(h >> 8);
    const int bpr = spriteBytesPerRow(w);
    // Pixel j goes into byte j / 4 of its row, the leftmost in the top two bits. "1230" becomes 01
    // 10 11 00, or 0x6C. The or relies on the block starting as zeros, which also leaves the
    // unused bits of a partial last byte at 0.
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j)
            b[4 + i * bpr + j / 4] |= static_cast<std::uint8_t>((rows[i][j] - '0') << (6 - 2 * (j % 4)));
    return b;
}

// The colour must be 0 to 3, because makeSprite takes one digit for each two-bit pixel and a
// larger one would spill into its neighbour.
std::vector<std::uint8_t> solidSprite(int w, int h, int colour) {
    return makeSprite(std::vector<std::string>(
        static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), static_cast<char>('0' + colour))));
}

// Reads text back from the screen: each cell must be exactly one glyph in
// colour 3 on colour 0; '?' marks a cell that is not.
std::string cellText(const Game& g, int row, int column, int count) {
    // Row and column count from 1, so row 25, column 16 starts at pixel (120, 192).
    std::string out;
    for (int k = 0; k < count; ++k) {
        const int x0 = (column + k - 1) * 8, y0 = (row - 1) * 8;
        std::array<std::uint8_t, 8> bits{};
        bool clean = true;
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j) {
                // Outside the screen pointColor gives -1, which is neither 3 nor 0, so a cell over
                // the edge reads as '?'.
                const int c = pointColor(g, x0 + j, y0 + i);
                if (c == 3) bits[i] |= static_cast<std::uint8_t>(0x80 >> j);
                else if (c != 0) clean = false;
            }
        char found = '?';
        // A cell with a foreign colour skips the search altogether. An empty cell matches code 32
        // and reads as a space. Only codes 32 to 126 are tried, so accented letters also come out
        // as '?'.
        for (int code = 32; clean && code < 127; ++code)
            if (glyph(static_cast<unsigned char>(code)) == bits) {
                found = static_cast<char>(code);
                break;
            }
        out += found;
    }
    return out;
}

// ------------------------------------------------------------------ sprites --

using ScreenSprite = ScreenFixture;

// Rows are rounded up to whole bytes: 10 pixels need 20 bits and so 3 bytes. A block is 4 header
// bytes plus its rows, so 16 x 13 takes 4 + 4 * 13 = 56 and 264 x 160 takes 4 + 66 * 160 = 10564.
TEST_F(ScreenSprite, BlockLayoutAndSizes) {
    EXPECT_EQ(spriteBytesPerRow(16), 4);
    EXPECT_EQ(spriteBytesPerRow(10), 3);
    EXPECT_EQ(spriteBlockSize(16, 13), 56);
    EXPECT_EQ(spriteBlockSize(264, 160), 10564);

    // getSprite of 16 x 13 writes exactly 56 bytes and leaves the rest of the place alone.
    std::vector<std::uint8_t> place(82, 0xAA);
    // Both corners belong to the rectangle, so 0 to 15 is 16 pixels. The 0xAA filling makes a
    // write past byte 55 visible.
    getSprite(g, 0, 0, 15, 12, place);
    EXPECT_EQ(place[0], 32);
    EXPECT_EQ(place[1], 0);
    EXPECT_EQ(place[2], 13);
    EXPECT_EQ(place[3], 0);
    EXPECT_EQ(spriteWidth(place), 16);
    EXPECT_EQ(spriteHeight(place), 13);
    EXPECT_EQ(place[55], 0);
    EXPECT_EQ(place[56], 0xAA);
}

TEST_F(ScreenSprite, PixelOrderWithinBytes) {
    // Leftmost pixel in bits 7-6.
    auto s = makeSprite({"1230", "3000"});
    EXPECT_EQ(s[4], 0b01101100);
    EXPECT_EQ(s[5], 0b11000000);
    putSprite(g, 10, 20, s, PutAction::Copy);
    EXPECT_EQ(px(10, 20), 1);
    EXPECT_EQ(px(11, 20), 2);
    EXPECT_EQ(px(12, 20), 3);
    EXPECT_EQ(px(13, 20), 0);
    EXPECT_EQ(px(10, 21), 3);
    // spritePixel takes the column before the row, so (2, 0) is the third digit of the first row.
    EXPECT_EQ(spritePixel(s, 2, 0), 3);
    EXPECT_EQ(spritePixel(s, 0, 1), 3);
}

TEST_F(ScreenSprite, TenWideRowsHaveZeroPaddingThatIsNeverDrawn) {
    fillBox(g, 0, 0, 319, 199, 3);
    std::vector<std::uint8_t> place(4 + 2 * 3);
    // Ten pixels of colour 3 fill two bytes and the upper half of a third, hence 0xFF and then
    // 0xF0 at the end of each row.
    getSprite(g, 100, 50, 109, 51, place);
    EXPECT_EQ(place[0], 20);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(place[4 + row * 3 + 0], 0xFF);
        EXPECT_EQ(place[4 + row * 3 + 2], 0xF0) << "the bits past pixel 10 must be 0";
    }

    // Set the padding bits by hand: copy must still draw only 10 pixels.
    clearScreen(g);
    // The screen is now all 0, so if the padding were drawn it would show as colour 3 at columns
    // 10 and 11.
    place[4 + 2] = 0xFF;
    place[4 + 3 + 2] = 0xFF;
    putSprite(g, 0, 0, place, PutAction::Copy);
    EXPECT_EQ(px(9, 0), 3);
    EXPECT_EQ(px(10, 0), 0);
    EXPECT_EQ(px(11, 1), 0);
}

TEST_F(ScreenSprite, ActionsCombineEveryPairOfColours) {
    // Sprite pixel = column, screen colour = row: all 16 pairs at once.
    // Width 6 covers both the whole-byte and the partial-byte path.
    auto s = makeSprite({"012301", "012301", "012301", "012301"});
    // The expected result is a plain function of the two colours, worked out apart from the packed
    // bytes that putSprite handles.
    struct Case {
        PutAction action;
        int (*expect)(int screen, int sprite);
    } cases[] = {
        {PutAction::Xor, [](int sc, int sp) { return sc ^ sp; }},
        {PutAction::Or, [](int sc, int sp) { return sc | sp; }},
        {PutAction::Copy, [](int, int sp) { return sp; }},
    };
    for (const auto& c : cases) {
        for (int x0 : {8, 9}) {  // pixel positions both on and off a multiple of 4
            clearScreen(g);
            // Row i is filled with colour i under all six sprite columns. The sprite digits run 0
            // 1 2 3 0 1, which is why the expected colour uses j % 4.
            for (int i = 0; i < 4; ++i) fillBox(g, x0, 40 + i, x0 + 5, 40 + i, i);
            putSprite(g, x0, 40, s, c.action);
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 6; ++j)
                    EXPECT_EQ(px(x0 + j, 40 + i), c.expect(i, j % 4))
                        << "action " << static_cast<int>(c.action) << " x0 " << x0 << " at " << j << "," << i;
            // The pixels just left and right of the sprite must stay 0. At x0 = 9 this also shows
            // that a sprite starting within a group of four does not spill over.
            EXPECT_EQ(px(x0 - 1, 40), 0);
            EXPECT_EQ(px(x0 + 6, 40), 0);
        }
    }
}

TEST_F(ScreenSprite, XorTwiceRestoresAndOrThenXorClearsTheSpriteBits) {
    scribble();
    const auto before = g.screen.pixels;
    // Thirteen pixels leave one pixel in the last byte of each row, and x = 37 is not a multiple
    // of 4, so neither end of the sprite falls on a byte boundary.
    auto s = makeSprite({"0123012301230", "3210321032103", "1111222233330"});

    putSprite(g, 37, 91, s, PutAction::Xor);
    EXPECT_NE(g.screen.pixels, before);
    putSprite(g, 37, 91, s, PutAction::Xor);
    EXPECT_EQ(g.screen.pixels, before);

    // Or followed by xor leaves the screen's bits minus those of the sprite. With screen 3 and
    // sprite 1, 3 | 1 is 3 and 3 ^ 1 is 2, the same as 3 & ~1. Unlike two xors, this does not
    // bring the old picture back.
    putSprite(g, 37, 91, s, PutAction::Or);
    putSprite(g, 37, 91, s, PutAction::Xor);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 13; ++j) {
            const int was = before[(91 + i) * ScreenWidth + 37 + j];
            EXPECT_EQ(px(37 + j, 91 + i), was & ~spritePixel(s, j, i));
        }
}

TEST_F(ScreenSprite, CopyOfZerosClearsOnlyItsRectangle) {
    fillBox(g, 0, 0, 319, 199, 2);
    // Under Copy, colour 0 is drawn like any other and is not transparent. The sprite covers x 50
    // to 65 and y 60 to 72, and the checks after it look one pixel beyond each side.
    putSprite(g, 50, 60, solidSprite(16, 13, 0), PutAction::Copy);
    EXPECT_EQ(px(50, 60), 0);
    EXPECT_EQ(px(65, 72), 0);
    EXPECT_EQ(px(49, 60), 2);
    EXPECT_EQ(px(66, 60), 2);
    EXPECT_EQ(px(50, 59), 2);
    EXPECT_EQ(px(50, 73), 2);
}

TEST_F(ScreenSprite, GetThenPutReproducesTheRectangle) {
    scribble();
    const auto before = g.screen.pixels;
    // Corners given bottom-right first; odd width leaves a partial last byte.
    std::vector<std::uint8_t> place(1106);
    // The corners are sorted first, so the block is 57 - 31 + 1 = 27 wide and 33 - 20 + 1 = 14
    // high. Each row takes 7 bytes, with three pixels in the last.
    getSprite(g, 57, 33, 31, 20, place);
    EXPECT_EQ(spriteWidth(place), 27);
    EXPECT_EQ(spriteHeight(place), 14);
    clearScreen(g);
    // The block keeps no position, so the caller has to give the top-left corner again.
    putSprite(g, 31, 20, place, PutAction::Copy);
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) {
            const bool inside = x >= 31 && x <= 57 && y >= 20 && y <= 33;
            // ASSERT stops at the first wrong pixel, where EXPECT could report tens of thousands.
            ASSERT_EQ(px(x, y), inside ? before[y * ScreenWidth + x] : 0) << x << "," << y;
        }
}

TEST_F(ScreenSprite, PlayfieldSaveAndRestore) {
    scribble();
    const auto before = g.screen.pixels;
    // The area is 264 x 160, so playfieldSave must hold at least 10564 bytes, or getSprite would
    // refuse the request. Comparing the whole screen afterwards also catches drawing outside the
    // area.
    getSprite(g, 32, 32, 32 + 263, 32 + 159, g.playfieldSave);
    fillBox(g, 32, 32, 295, 191, 0);
    putSprite(g, 32, 32, g.playfieldSave, PutAction::Copy);
    EXPECT_EQ(g.screen.pixels, before);
}

TEST_F(ScreenSprite, ReachesTheBottomRightPixel) {
    // The last position where this size fits: 304 + 15 = 319 and 187 + 12 = 199. One pixel further
    // right or down ends the program, as the rejection cases show.
    putSprite(g, 304, 187, solidSprite(16, 13, 1), PutAction::Copy);
    EXPECT_EQ(px(319, 199), 1);
    EXPECT_EQ(px(304, 187), 1);
    EXPECT_EQ(px(303, 187), 0);
}

// Only the left and top edges clip a sprite that is partly visible. Screen pixel (x, y) shows
// sprite column x + 2 of row y + 1, so (1, 0) gets the last digit of "2301", which is 1.
TEST_F(ScreenSprite, TopLeftOffScreenIsClipped) {
    auto s = makeSprite({"1230", "2301", "3012"});
    putSprite(g, -2, -1, s, PutAction::Copy);
    // Only sprite columns 2-3 of rows 1-2 land on the screen.
    EXPECT_EQ(px(0, 0), 0);
    EXPECT_EQ(px(1, 0), 1);
    EXPECT_EQ(px(0, 1), 1);
    EXPECT_EQ(px(1, 1), 2);
    EXPECT_EQ(px(2, 0), 0);
    EXPECT_EQ(px(0, 2), 0);
    // Clipped xor twice still restores.
    putSprite(g, -1, 3, s, PutAction::Xor);
    putSprite(g, -1, 3, s, PutAction::Xor);
    EXPECT_EQ(px(0, 3), 0);
}

// --------------------------------------------------------------- rejections --

using ScreenReject = ScreenFixture;

// Each bad request must fail as a whole: the error names the caller and the service, and nothing
// of the screen has changed by then.
TEST_F(ScreenReject, RequestsThatEndTheProgram) {
    auto s1613 = solidSprite(16, 13, 3);
    // A header that claims 100 rows of 4 bytes in an 82-byte place.
    std::vector<std::uint8_t> liar(82, 0xFF);
    // The header gives 32 bits, or 4 bytes, per row and 100 rows. The block would need 404 bytes,
    // so the size in the header has to be checked against the place before any pixel is read.
    liar[0] = 32, liar[1] = 0, liar[2] = 100, liar[3] = 0;
    // One byte less than the header, so even the width and height cannot be read from it.
    std::vector<std::uint8_t> tiny(3, 0);
    // A 16 x 13 block needs 56 bytes. The filling shows afterwards whether getSprite began to
    // write before it checked the size.
    std::vector<std::uint8_t> place55(55, 0x5A);
    struct Case {
        const char* name;
        const char* service;
        std::function<void(Game&)> call;
    } cases[] = {
        {"sprite one pixel past the right edge", "putSprite",
         [&](Game& g) { putSprite(g, 305, 187, s1613, PutAction::Copy); }},
        {"sprite one row past the bottom", "putSprite", [&](Game& g) { putSprite(g, 0, 188, s1613, PutAction::Xor); }},
        {"sprite wholly left of the screen", "putSprite",
         [&](Game& g) { putSprite(g, -16, 0, s1613, PutAction::Copy); }},
        {"header claims more rows than the place", "putSprite",
         [&](Game& g) { putSprite(g, 0, 0, liar, PutAction::Copy); }},
        {"place too small for a header", "putSprite", [&](Game& g) { putSprite(g, 0, 0, tiny, PutAction::Copy); }},
        {"capacity one byte short", "getSprite", [&](Game& g) { getSprite(g, 0, 0, 15, 12, place55); }},
        {"rectangle off the screen", "getSprite", [&](Game& g) { getSprite(g, 310, 0, 320, 5, g.scratchSprite); }},
        {"row 0", "locate", [](Game& g) { locate(g, 0, 1); }},
        {"row 26", "locate", [](Game& g) { locate(g, 26, 1); }},
        {"column 0", "locate", [](Game& g) { locate(g, 1, 0); }},
        {"column 41", "locate", [](Game& g) { locate(g, 1, 41); }},
        {"background -1", "setColors", [](Game& g) { setColors(g, -1, 0); }},
        {"background 256", "setColors", [](Game& g) { setColors(g, 256, 0); }},
        {"palette -1", "setColors", [](Game& g) { setColors(g, 0, -1); }},
        {"palette 256", "setColors", [](Game& g) { setColors(g, 0, 256); }},
    };
    // Puts the caller's name in front of the service, so the error's place reads, for instance,
    // "drawLevelScreen:locate". It has to outlive the loop.
    PlaceScope scope(g, "drawLevelScreen");
    for (const auto& c : cases) {
        clearScreen(g);
        // Copies the whole screen state and not just the pixels, because locate and setColors
        // change the cursor and the colours instead.
        const auto before = g.screen;
        try {
            c.call(g);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": not rejected";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.message, "Illegal function call") << c.name;
            EXPECT_EQ(e.place, std::string("drawLevelScreen:") + c.service) << c.name;
        }
        EXPECT_EQ(g.screen.pixels, before.pixels) << c.name << ": drew before rejecting";
        EXPECT_EQ(g.screen.cursor.row, before.cursor.row) << c.name;
        EXPECT_EQ(g.screen.background, before.background) << c.name;
    }
    EXPECT_EQ(place55[0], 0x5A) << "a rejected getSprite wrote into its place";
}

// -------------------------------------------------------------------- boxes --

using ScreenBoxes = ScreenFixture;

// Both corners are part of the box and may come in either order. The full-screen comparison is
// what shows the two orders to be equal; the single pixels then fix where the edges lie.
TEST_F(ScreenBoxes, FillBoxCornersInAnyOrder) {
    fillBox(g, 303, 31, 24, 0, 2);
    const auto reversed = g.screen.pixels;
    clearScreen(g);
    fillBox(g, 24, 0, 303, 31, 2);
    EXPECT_EQ(g.screen.pixels, reversed);
    EXPECT_EQ(px(24, 0), 2);
    EXPECT_EQ(px(303, 31), 2);
    EXPECT_EQ(px(23, 0), 0);
    EXPECT_EQ(px(304, 31), 0);
    EXPECT_EQ(px(24, 32), 0);
}

TEST_F(ScreenBoxes, CornersOffTheScreenMoveToTheEdgeAndMinusOneMeansThree) {
    // Unlike a sprite, a box that reaches over the screen is never refused. Its corners move to 0,
    // 0 and 319, 199, and colour -1 is drawn as 3.
    fillBox(g, -50, -3, 1000, 5000, -1);
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) ASSERT_EQ(px(x, y), 3);

    clearScreen(g);
    // Only the far corner is outside and moves to (319, 199), so the box keeps its start at (310,
    // 195) and covers 10 x 5 pixels.
    fillBox(g, 310, 195, 400, 300, 1);
    EXPECT_EQ(px(310, 195), 1);
    EXPECT_EQ(px(319, 199), 1);
    EXPECT_EQ(px(309, 199), 0);
}

// Despite the name, two corners give a rectangle's outline and no diagonal. The loops run one
// pixel beyond it on each side, so they would catch both a filled inside and a line that is too
// long.
TEST_F(ScreenBoxes, DrawLineDrawsOnlyTheOutline) {
    fillBox(g, 0, 0, 319, 199, 1);
    drawLine(g, 20, 30, 10, 15, 2);
    for (int y = 14; y <= 31; ++y)
        for (int x = 9; x <= 21; ++x) {
            const bool inside = x >= 10 && x <= 20 && y >= 15 && y <= 30;
            const bool edge = inside && (x == 10 || x == 20 || y == 15 || y == 30);
            EXPECT_EQ(px(x, y), edge ? 2 : 1) << x << "," << y;
        }

    clearScreen(g);
    // Corners outside move to the edge before the outline is drawn, so the frame runs along the
    // border of the screen instead of vanishing. The pixel at (1, 1) is already inside it.
    drawLine(g, -10, -10, 330, 210, -1);
    EXPECT_EQ(px(0, 0), 3);
    EXPECT_EQ(px(319, 100), 3);
    EXPECT_EQ(px(160, 199), 3);
    EXPECT_EQ(px(1, 1), 0);
}

// Off the screen the answer is -1, which no real colour can be, so callers may probe a
// neighbouring position without checking the range first.
TEST_F(ScreenBoxes, PointColorAtAndBeyondTheEdges) {
    fillBox(g, 319, 199, 319, 199, 2);
    EXPECT_EQ(px(319, 199), 2);
    EXPECT_EQ(px(0, 0), 0);
    EXPECT_EQ(px(320, 0), -1);
    EXPECT_EQ(px(0, 200), -1);
    EXPECT_EQ(px(-1, 5), -1);
    EXPECT_EQ(px(5, -1), -1);
}

// --------------------------------------------------------------------- text --

using ScreenText = ScreenFixture;

// An item that does not fit in the rest of its row moves down whole, unless it starts in column 1,
// where it wraps between characters. Ten characters at 31 end exactly at 40 and fit; at 35 they
// would end at 44 and move. A newline is carried out after any wrap, so the same ten at 31 leave
// the cursor on row 7 and not 6.
TEST_F(ScreenText, PlacementWrapAndNumberFormats) {
    // Numbers print with a minus or a blank in front and a blank behind, and the whole counts as
    // one item: " 123 " needs five columns and does not fit at 38. A number field is right-aligned
    // in four columns. A wider number is printed in full after a '%', which moves the cursor two
    // columns further.
    struct Case {
        const char* name;
        int row, column;
        std::function<void(Game&)> print;
        int textRow, textColumn;  // where to read back
        std::string text;
        int cursorRow, cursorColumn;
    } cases[] = {
        {"level line", 25, 16,
         [](Game& g) {
             // Two separate items on one row: seven characters from column 16 end at 22, " 1 "
             // takes 23 to 25, and the cursor stops at 26.
             printText(g, " Level:");
             printNumber(g, 1);
         },
         25, 16, " Level: 1 ", 25, 26},
        {"ten at 35 moves down", 5, 35, [](Game& g) { printText(g, "abcdefghij"); }, 6, 1, "abcdefghij", 6, 11},
        {"ten at 31 fits", 5, 31, [](Game& g) { printText(g, "abcdefghij"); }, 5, 31, "abcdefghij", 6, 1},
        {"ten at 31 with newline", 5, 31, [](Game& g) { printText(g, "abcdefghij", true); }, 5, 31, "abcdefghij", 7, 1},
        {"newline mid-row", 3, 4, [](Game& g) { printText(g, "Hi", true); }, 3, 4, "Hi", 4, 1},
        {"empty text, newline", 3, 4, [](Game& g) { printText(g, "", true); }, 3, 4, " ", 4, 1},
        {"item longer than a row from column 1 is not moved", 2, 1, [](Game& g) { printText(g, std::string(43, 'x')); },
         2, 1, std::string(40, 'x'), 3, 4},
        {"long item moves down, then wraps", 2, 5, [](Game& g) { printText(g, std::string(40, 'y') + "zz"); }, 4, 1,
         "zz ", 4, 3},
        {"number item moves down whole", 1, 38, [](Game& g) { printNumber(g, 123); }, 2, 1, " 123 ", 2, 6},
        {"number 0", 1, 1, [](Game& g) { printNumber(g, 0); }, 1, 1, " 0 ", 1, 4},
        {"number 7", 1, 1, [](Game& g) { printNumber(g, 7); }, 1, 1, " 7 ", 1, 4},
        {"number -12", 1, 1, [](Game& g) { printNumber(g, -12); }, 1, 1, "-12 ", 1, 5},
        {"number -32768", 1, 1, [](Game& g) { printNumber(g, -32768); }, 1, 1, "-32768 ", 1, 8},
        {"number with newline", 1, 1, [](Game& g) { printNumber(g, 5, true); }, 1, 1, " 5 ", 2, 1},
        {"field 75", 1, 1, [](Game& g) { printNumberField(g, 75); }, 1, 1, "  75", 1, 5},
        {"field 0", 1, 1, [](Game& g) { printNumberField(g, 0); }, 1, 1, "   0", 1, 5},
        {"field 9999", 1, 1, [](Game& g) { printNumberField(g, 9999); }, 1, 1, "9999", 1, 5},
        {"field 12345", 1, 1, [](Game& g) { printNumberField(g, 12345); }, 1, 1, "%12345", 1, 7},
    };
    for (const auto& c : cases) {
        // Text of the previous case has to go first, because several cases expect blanks beside or
        // in place of their own text.
        clearScreen(g);
        locate(g, c.row, c.column);
        c.print(g);
        EXPECT_EQ(cellText(g, c.textRow, c.textColumn, static_cast<int>(c.text.size())), c.text) << c.name;
        EXPECT_EQ(cursorRow(g), c.cursorRow) << c.name;
        EXPECT_EQ(cursorColumn(g), c.cursorColumn) << c.name;
    }
}

TEST_F(ScreenText, WrapsAtColumnFortyPerCharacter) {
    // An item that does not fit and starts in column 1 wraps between characters.
    locate(g, 7, 1);
    // Forty-one characters fit no row, and the item is already in column 1, so moving it down
    // would gain nothing. The 41st lands on the next row.
    printText(g, std::string(40, 'a') + "b");
    EXPECT_EQ(cellText(g, 7, 40, 1), "a");
    EXPECT_EQ(cellText(g, 8, 1, 1), "b");
    EXPECT_EQ(cursorRow(g), 8);
    EXPECT_EQ(cursorColumn(g), 2);
}

// Both start rows must end the same way. Leaving row 25 also takes the cursor back to row 24, so
// the status line is neither scrolled nor followed by another row.
TEST_F(ScreenText, LeavingRowTwentyFourOrTwentyFiveScrollsRowsOneToTwentyFour) {
    for (int startRow : {24, 25}) {
        clearScreen(g);
        locate(g, 1, 1);
        printText(g, "top");
        locate(g, 2, 1);
        printText(g, "second");
        locate(g, 24, 1);
        printText(g, "bottom");
        locate(g, 25, 1);
        printText(g, "status");
        locate(g, startRow, 10);
        // An empty item with a newline moves the cursor and draws nothing, so any change on the
        // screen comes from the scroll alone.
        printText(g, "", true);

        EXPECT_EQ(cursorRow(g), 24) << startRow;
        EXPECT_EQ(cursorColumn(g), 1) << startRow;
        EXPECT_EQ(cellText(g, 1, 1, 6), "second") << startRow;
        EXPECT_EQ(cellText(g, 23, 1, 6), "bottom") << startRow;
        EXPECT_EQ(cellText(g, 24, 1, 6), "      ") << startRow;
        EXPECT_EQ(cellText(g, 25, 1, 6), "status") << "row 25 never scrolls";
    }

    // A character in column 40 of row 24 scrolls as well.
    clearScreen(g);
    // The scroll comes as soon as column 40 is filled and does not wait for the next character.
    // The Q is therefore already on row 23 when printText returns.
    locate(g, 24, 40);
    printText(g, "Q");
    EXPECT_EQ(cellText(g, 23, 40, 1), "Q");
    EXPECT_EQ(cursorRow(g), 24);
    EXPECT_EQ(cursorColumn(g), 1);
}

// A printed cell also draws its background pixels as 0 and does not let the wall show through. The
// two cells cover x 32 to 47 and y 16 to 23, so x 31 and x 48 are their neighbours.
TEST_F(ScreenText, CellsAreOpaqueOverWalls) {
    fillBox(g, 0, 0, 319, 199, 2);
    locate(g, 3, 5);
    printText(g, "W.");
    EXPECT_EQ(cellText(g, 3, 5, 2), "W.");  // only colours 0 and 3 in both cells
    EXPECT_EQ(px(48, 23), 2);               // the cells around are untouched
    EXPECT_EQ(px(31, 16), 2);
}

// ------------------------------------------------------------------ colours --

using ScreenColors = ScreenFixture;

// The stored background is the request modulo 16, but brightness goes by the request itself: 16 is
// stored as 0 and is still bright. For the palette only odd or even counts, so 2 selects 0 and 255
// selects 1.
TEST_F(ScreenColors, BackgroundAndPaletteRules) {
    struct Case {
        int background, palette;
        int expectBackground, expectPalette;
        bool expectBright;
    } cases[] = {
        {0, 0, 0, 0, false}, {7, 1, 7, 1, false},   {8, 0, 8, 0, true},  {15, 1, 15, 1, true}, {16, 0, 0, 0, true},
        {20, 1, 4, 1, true}, {255, 0, 15, 0, true}, {1, 2, 1, 0, false}, {1, 3, 1, 1, false},  {1, 255, 1, 1, false},
    };
    scribble();
    // Changing colours must not touch the picture: pixels keep their numbers 0 to 3, and only the
    // meaning of the numbers changes.
    const auto pixels = g.screen.pixels;
    for (const auto& c : cases) {
        setColors(g, c.background, c.palette);
        EXPECT_EQ(g.screen.background, c.expectBackground) << c.background << "," << c.palette;
        EXPECT_EQ(g.screen.palette, c.expectPalette) << c.background << "," << c.palette;
        EXPECT_EQ(g.screen.bright, c.expectBright) << c.background << "," << c.palette;
    }
    EXPECT_EQ(g.screen.pixels, pixels) << "setColors keeps the colour numbers";
}

// Colour 0 shows the background. For the others the displayed number is twice the colour plus the
// palette, plus 8 when bright: background 24 with palette 1 and colour 2 gives 4 + 1 + 8 = 13.
TEST_F(ScreenColors, DisplayedColours) {
    EXPECT_EQ(cgaColor(0), 0x000000u);
    EXPECT_EQ(cgaColor(1), 0x0000AAu);
    EXPECT_EQ(cgaColor(6), 0xAA5500u);  // brown, not dark yellow
    EXPECT_EQ(cgaColor(8), 0x555555u);
    EXPECT_EQ(cgaColor(14), 0xFFFF55u);
    EXPECT_EQ(cgaColor(15), 0xFFFFFFu);

    struct Case {
        int background, palette, colour;
        int cga;
    } cases[] = {
        {1, 0, 0, 1},  {1, 0, 1, 2},   {1, 0, 2, 4},   {1, 0, 3, 6},  // green, red, brown
        {9, 0, 1, 10}, {9, 0, 2, 12},  {9, 0, 3, 14},                 // bright
        {0, 1, 1, 3},  {0, 1, 2, 5},   {0, 1, 3, 7},                  // cyan, magenta, grey
        {24, 1, 0, 8}, {24, 1, 1, 11}, {24, 1, 2, 13}, {24, 1, 3, 15},
    };
    for (const auto& c : cases) {
        setColors(g, c.background, c.palette);
        EXPECT_EQ(displayColor(g.screen, c.colour), cgaColor(c.cga))
            << c.background << "," << c.palette << "," << c.colour;
    }
}

TEST_F(ScreenColors, ModeAttachesTheScreenAndChangesAreSignalled) {
    // The fixture has already entered graphics mode, and that step hands the platform this screen.
    // It is the Game's own object and not a copy, so later drawing is visible through the same
    // pointer.
    EXPECT_EQ(platform.screen, &g.screen);
    struct Case {
        const char* name;
        std::function<void(Game&)> change;
    } cases[] = {
        {"fillBox", [](Game& g) { fillBox(g, 0, 0, 3, 3, 1); }},
        {"drawLine", [](Game& g) { drawLine(g, 0, 0, 3, 3, 1); }},
        {"putSprite", [](Game& g) { putSprite(g, 0, 0, solidSprite(4, 4, 2), PutAction::Xor); }},
        {"printText", [](Game& g) { printText(g, "a"); }},
        {"setColors", [](Game& g) { setColors(g, 3, 1); }},
        {"clearScreen", [](Game& g) { clearScreen(g); }},
    };
    for (const auto& c : cases) {
        // Read again for each case, so one routine's change cannot cover for another that signals
        // nothing. Only a difference is required, which leaves a routine free to count more than
        // once.
        const auto before = g.screen.generation;
        c.change(g);
        EXPECT_NE(g.screen.generation, before) << c.name;
    }
}

// --------------------------------------------------------------------- font --

TEST(ScreenFont, PrintableAsciiGlyphsAreDrawnAndDistinct) {
    const std::array<std::uint8_t, 8> blank{};
    EXPECT_EQ(glyph(' '), blank);
    std::set<std::array<std::uint8_t, 8>> seen;
    for (int code = 32; code <= 126; ++code) {
        const auto& gl = glyph(static_cast<unsigned char>(code));
        if (code != ' ') {
            EXPECT_NE(gl, blank) << "character " << code << " is blank";
        }
        EXPECT_TRUE(seen.insert(gl).second) << "character " << static_cast<char>(code) << " looks like another";
    }
}

TEST(ScreenFont, AccentedLettersAndSignsAreDrawnAndDistinct) {
    // The letters and signs that the topic word lists need.
    const unsigned char codes[] = {128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142,
                                   143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157,
                                   160, 161, 162, 163, 164, 165, 166, 167, 168, 173, 174, 175, 225};
    std::set<std::array<std::uint8_t, 8>> seen;
    // The ASCII glyphs go in first, the blank one of the space among them. An undrawn accented
    // letter then fails as a repeat of the space, without a check of its own.
    for (int c = 32; c <= 126; ++c) seen.insert(glyph(static_cast<unsigned char>(c)));
    for (unsigned char c : codes)
        EXPECT_TRUE(seen.insert(glyph(c)).second) << "code " << int(c) << " is blank or repeats another";
}

TEST(ScreenFont, TheUpperHalfIsDrawnAndEveryGlyphDistinct) {
    // Shades, lines, blocks, Greek letters and signs: 176 to 254.
    std::set<std::array<std::uint8_t, 8>> seen;
    // Everything the two tests above cover is put in first without a check, so a failure here
    // always points to a code from 176 up. Code 255 is left out: in code page 437 it is the
    // no-break space.
    for (int c = 32; c <= 126; ++c) seen.insert(glyph(static_cast<unsigned char>(c)));
    for (int c = 128; c <= 175; ++c) seen.insert(glyph(static_cast<unsigned char>(c)));
    for (int c = 176; c <= 254; ++c)
        EXPECT_TRUE(seen.insert(glyph(static_cast<unsigned char>(c))).second)
            << "code " << c << " is blank or repeats another";
}

TEST(ScreenFont, LineCharactersMeetTheCellEdgesWithTheirStrokes) {
    // The arms of each line character by its Unicode box-drawing name (up,
    // down, left, right; 1 single, 2 double): strokes reach the cell's edges
    // exactly there, so neighbouring characters join into boxes.
    struct Arms {
        char32_t c;
        int up, down, left, right;
    };
    // The numbers index the edge table below. 0x2561, for example, has single strokes up and down
    // and a double one to the left: top and bottom rows must be 0x18, the left edge 0x66 and the
    // right edge 0.
    const Arms arms[] = {
        {0x2502, 1, 1, 0, 0}, {0x2524, 1, 1, 1, 0}, {0x2561, 1, 1, 2, 0}, {0x2562, 2, 2, 1, 0}, {0x2556, 0, 2, 1, 0},
        {0x2555, 0, 1, 2, 0}, {0x2563, 2, 2, 2, 0}, {0x2551, 2, 2, 0, 0}, {0x2557, 0, 2, 2, 0}, {0x255D, 2, 0, 2, 0},
        {0x255C, 2, 0, 1, 0}, {0x255B, 1, 0, 2, 0}, {0x2510, 0, 1, 1, 0}, {0x2514, 1, 0, 0, 1}, {0x2534, 1, 0, 1, 1},
        {0x252C, 0, 1, 1, 1}, {0x251C, 1, 1, 0, 1}, {0x2500, 0, 0, 1, 1}, {0x253C, 1, 1, 1, 1}, {0x255E, 1, 1, 0, 2},
        {0x255F, 2, 2, 0, 1}, {0x255A, 2, 0, 0, 2}, {0x2554, 0, 2, 0, 2}, {0x2569, 2, 0, 2, 2}, {0x2566, 0, 2, 2, 2},
        {0x2560, 2, 2, 0, 2}, {0x2550, 0, 0, 2, 2}, {0x256C, 2, 2, 2, 2}, {0x2567, 1, 0, 2, 2}, {0x2568, 2, 0, 1, 1},
        {0x2564, 0, 1, 2, 2}, {0x2565, 0, 2, 1, 1}, {0x2559, 2, 0, 0, 1}, {0x2558, 1, 0, 0, 2}, {0x2552, 0, 1, 0, 2},
        {0x2553, 0, 2, 0, 1}, {0x256B, 2, 2, 1, 1}, {0x256A, 1, 1, 2, 2}, {0x2518, 1, 0, 1, 0}, {0x250C, 0, 1, 0, 1},
    };
    // The eight pixels along an edge for a stroke kind: columns (or rows) 3-4 or 1-2 and 5-6.
    const std::uint8_t edge[3] = {0x00, 0x18, 0x66};
    for (const Arms& a : arms) {
        const int code = unicodeToCp437(a.c);
        SCOPED_TRACE(code);
        // The code is about to be narrowed to one byte and used to pick a glyph. Below 179 there
        // are no line characters, so a failed conversion stops the test here.
        ASSERT_GE(code, 179);
        const auto& g = glyph(static_cast<unsigned char>(code));
        // Turns the left and right pixel columns into bytes with the top row in the highest bit,
        // so the same masks serve all four edges. A single stroke in rows 3 and 4 gives 0x10 |
        // 0x08 = 0x18.
        std::uint8_t left = 0, right = 0;
        for (int r = 0; r < 8; ++r) {
            if (g[r] & 0x80) left = static_cast<std::uint8_t>(left | (0x80 >> r));
            if (g[r] & 0x01) right = static_cast<std::uint8_t>(right | (0x80 >> r));
        }
        // Each edge is compared as a whole, so a stroke that stops short fails, and so does one
        // that reaches an edge where the character has no arm.
        EXPECT_EQ(g[0], edge[a.up]);
        EXPECT_EQ(g[7], edge[a.down]);
        EXPECT_EQ(left, edge[a.left]);
        EXPECT_EQ(right, edge[a.right]);
    }
}

}  // namespace
}  // namespace mq
