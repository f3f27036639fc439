#include "platform/desktop/sdl_present.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "devices/screen.h"

namespace mq {

namespace {

// More separate bands than this are sent as one rectangle around them all.
constexpr std::size_t MaxRects = 16;
// Rows compared at once before they are looked at one by one.
constexpr int RowBlock = 8;
static_assert(ScreenWidth % 8 == 0, "rows are compared a 64-bit word at a time");

// The first and last columns where two screen rows differ (false when they do
// not), found a word of eight pixels at a time.
bool changedSpan(const std::uint8_t* now, const std::uint8_t* was, int& x0, int& x1) {
    constexpr int Words = ScreenWidth / 8;
    auto differs = [&](int i) {
        std::uint64_t a, b;
        std::memcpy(&a, now + 8 * i, 8);
        std::memcpy(&b, was + 8 * i, 8);
        return a != b;
    };
    int first = 0;
    while (first < Words && !differs(first)) ++first;
    if (first == Words) return false;
    int last = Words - 1;
    while (!differs(last)) --last;
    x0 = 8 * first;
    while (now[x0] == was[x0]) ++x0;
    x1 = 8 * last + 7;
    while (now[x1] == was[x1]) --x1;
    return true;
}

// Nearest-pixel mapping of `length` picture pixels onto `count` screen pixels,
// and its inverse: the first picture pixel of each screen pixel.
void mapAxis(int length, int count, std::vector<int>& source, std::vector<int>& start) {
    // Samples at pixel centres: with length 640 and count 320, pixel 1 gives 3 * 320 / 1280 = 0
    // and pixel 2 gives 5 * 320 / 1280 = 1, so each screen pixel is two wide.
    source.resize(length);
    for (int i = 0; i < length; ++i)
        source[i] = std::min(count - 1, static_cast<int>((2LL * i + 1) * count / (2LL * length)));
    start.assign(count + 1, length);
    for (int i = length - 1; i >= 0; --i) start[source[i]] = i;
    // A screen pixel that no picture pixel shows takes its successor's start, so its range is
    // empty. With length 2 and count 4 the sources are 1 and 3, and start becomes 0, 0, 1, 1, 2:
    // screen pixels 0 and 2 get nothing.
    for (int c = count - 1; c >= 0; --c) start[c] = std::min(start[c], start[c + 1]);
}

}  // namespace

// The tighter side limits the picture: 1920 x 1080 gives min(1920, 1440) = 1440 wide and 1080
// high, with borders of 240 left and right.
PictureLayout PictureLayout::forSurface(int width, int height) {
    PictureLayout l;
    l.width = std::max(0, width);
    l.height = std::max(0, height);
    l.pictureWidth = std::min(l.width, l.height * 4 / 3);
    l.pictureHeight = l.pictureWidth * 3 / 4;
    l.left = (l.width - l.pictureWidth) / 2;
    l.top = (l.height - l.pictureHeight) / 2;
    mapAxis(l.pictureWidth, ScreenWidth, l.columnSource, l.columnStart);
    mapAxis(l.pictureHeight, ScreenHeight, l.rowSource, l.rowStart);
    return l;
}

const std::vector<WindowPicture::Rect>& WindowPicture::update(SDL_Surface* surface, const ScreenState& screen,
                                                              bool full) {
    rects_.clear();
    if (!surface || surface->format->BytesPerPixel != 4) return rects_;
    if (surface != surface_ || surface->w != layout_.width || surface->h != layout_.height) {
        layout_ = PictureLayout::forSurface(surface->w, surface->h);
        surface_ = surface;
        full = true;
    }
    std::array<std::uint32_t, 4> colours{};
    for (int c = 0; c < 4; ++c) {
        std::uint32_t rgb = displayColor(screen, c);
        colours[c] = SDL_MapRGB(surface->format, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
    }
    if (!drawnAny_ || colours != colours_) full = true;
    colours_ = colours;

    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    if (full) {
        drawAll(surface, screen);
        shown_ = screen.pixels;
    } else {
        // Each changed row is scaled over its changed columns alone; the
        // rectangles sent are the bands of consecutive changed rows, each as
        // wide as its changes (what lies between is unchanged and so right).
        int bandTop = -1, bandLeft = ScreenWidth, bandRight = -1;
        auto closeBand = [&](int bottom) {
            if (bandTop >= 0) addRect(bandLeft, bandRight, bandTop, bottom);
            bandTop = -1, bandLeft = ScreenWidth, bandRight = -1;
        };
        for (int y = 0; y < ScreenHeight;) {
            const std::uint8_t* now = &screen.pixels[y * ScreenWidth];
            std::uint8_t* was = &shown_[y * ScreenWidth];
            // Most of the screen stays as it was: a block of rows is passed over in one comparison.
            if (y % RowBlock == 0 && y + RowBlock <= ScreenHeight &&
                std::memcmp(now, was, static_cast<std::size_t>(RowBlock) * ScreenWidth) == 0) {
                closeBand(y - 1);
                y += RowBlock;
                continue;
            }
            int x0 = 0, x1 = 0;
            if (changedSpan(now, was, x0, x1)) {
                std::memcpy(was + x0, now + x0, static_cast<std::size_t>(x1 - x0 + 1));  // only what changed is copied
                drawRow(surface, screen, y, x0, x1);
                if (bandTop < 0) bandTop = y;
                bandLeft = std::min(bandLeft, x0);
                bandRight = std::max(bandRight, x1);
            } else {
                closeBand(y - 1);
            }
            ++y;
        }
        closeBand(ScreenHeight - 1);
        if (rects_.size() > MaxRects) {
            Rect all = rects_.front();
            int right = all.x + all.w, bottom = all.y + all.h;
            for (const Rect& r : rects_) {
                all.x = std::min(all.x, r.x), all.y = std::min(all.y, r.y);
                right = std::max(right, r.x + r.w), bottom = std::max(bottom, r.y + r.h);
            }
            rects_.assign(1, Rect{all.x, all.y, right - all.x, bottom - all.y});
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    drawnAny_ = true;
    return rects_;
}

void WindowPicture::drawAll(SDL_Surface* surface, const ScreenState& screen) {
    const PictureLayout& l = layout_;
    auto* base = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < l.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::size_t>(y) * surface->pitch);
        if (y < l.top || y >= l.top + l.pictureHeight) {
            std::fill(row, row + l.width, colours_[0]);
        } else {
            std::fill(row, row + l.left, colours_[0]);
            std::fill(row + l.left + l.pictureWidth, row + l.width, colours_[0]);
        }
    }
    for (int y = 0; y < ScreenHeight; ++y) drawRow(surface, screen, y, 0, ScreenWidth - 1);
    rects_.assign(1, Rect{0, 0, l.width, l.height});
}

void WindowPicture::drawRow(SDL_Surface* surface, const ScreenState& screen, int y, int x0, int x1) {
    const PictureLayout& l = layout_;
    const int py0 = l.rowStart[y], py1 = l.rowStart[y + 1];
    const int px0 = l.columnStart[x0], px1 = l.columnStart[x1 + 1];
    if (px0 >= px1 || py0 >= py1) return;
    auto* base = static_cast<std::uint8_t*>(surface->pixels);
    auto rowAt = [&](int py) {
        return reinterpret_cast<std::uint32_t*>(base + static_cast<std::size_t>(l.top + py) * surface->pitch) + l.left;
    };
    // The first picture row of the screen row is drawn a screen pixel at a
    // time (each as wide as the columns that show it); the others are copies of it.
    std::uint32_t* first = rowAt(py0);
    const std::uint8_t* src = &screen.pixels[y * ScreenWidth];
    for (int x = x0; x <= x1; ++x) {
        const std::uint32_t c = colours_[src[x] & 3];
        for (int px = l.columnStart[x], end = l.columnStart[x + 1]; px < end; ++px) first[px] = c;
    }
    for (int py = py0 + 1; py < py1; ++py)
        std::memcpy(rowAt(py) + px0, first + px0, static_cast<std::size_t>(px1 - px0) * 4);
}

void WindowPicture::addRect(int x0, int x1, int y0, int y1) {
    const PictureLayout& l = layout_;
    const int px0 = l.columnStart[x0], px1 = l.columnStart[x1 + 1];
    const int py0 = l.rowStart[y0], py1 = l.rowStart[y1 + 1];
    if (px0 >= px1 || py0 >= py1) return;
    rects_.push_back(Rect{l.left + px0, l.top + py0, px1 - px0, py1 - py0});
}

}  // namespace mq
