// The picture in the window: the 320 x 200 screen at 4:3, centred, each window
// pixel showing the nearest screen pixel, with a border in the background
// colour. It keeps a copy of what it last drew, so a redraw scales only the
// columns that changed in each row that changed since; a new surface (resize) or new
// colours draw everything. Works on any 32-bit SDL surface, so it is tested
// without a display.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/game.h"

struct SDL_Surface;

namespace mq {

// Where a window pixel of a surface w x h finds its screen pixel.
struct PictureLayout {
    int width = 0, height = 0;  // the surface
    int left = 0, top = 0;      // the picture's top-left corner in the surface
    int pictureWidth = 0, pictureHeight = 0;
    std::vector<int> columnSource;  // screen column of each picture column
    std::vector<int> rowSource;     // screen row of each picture row
    // Picture columns [columnStart[c], columnStart[c + 1]) show screen column c;
    // likewise for rows.
    std::vector<int> columnStart, rowStart;

    static PictureLayout forSurface(int width, int height);
};

class WindowPicture {
public:
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };

    // Brings `surface` up to `screen` and returns the parts of the surface that
    // changed (empty when nothing did). `full` draws all of it, as after an
    // expose. The surface must have 4 bytes per pixel.
    const std::vector<Rect>& update(SDL_Surface* surface, const ScreenState& screen, bool full);

    const PictureLayout& layout() const { return layout_; }

private:
    void drawAll(SDL_Surface* surface, const ScreenState& screen);
    // Draws screen columns [x0, x1] of screen row y.
    void drawRow(SDL_Surface* surface, const ScreenState& screen, int y, int x0, int x1);
    // Records the picture's rectangle that shows screen columns [x0, x1] of rows [y0, y1].
    void addRect(int x0, int x1, int y0, int y1);

    PictureLayout layout_;
    const SDL_Surface* surface_ = nullptr;
    std::array<std::uint32_t, 4> colours_{};  // mapped pixel values of the colour numbers
    bool drawnAny_ = false;
    std::array<std::uint8_t, ScreenWidth * ScreenHeight> shown_{};
    std::vector<Rect> rects_;
};

}  // namespace mq
