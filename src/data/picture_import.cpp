// Matching a picture to the game's colours and storing it in a set file.
#include "data/picture_import.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

#include "data/memory_image.h"
#include "devices/screen.h"
#include "text/language.h"

namespace mq {

namespace {

// Turns an RGBA picture into the game's four colour numbers and stores it among the bytes of a
// picture set file. mapPicture gets the four colours from gameColours, looks for the picture's own
// background along its edge, shrinks the picture with fitSize and chooses one colour number per
// target pixel. Its result goes to pictureBlock, which packs it at two bits a pixel, and that
// block goes to setFileWithPicture. Colours are summed and compared as doubles, so averages keep
// their fractions.
struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb rgbOf(std::uint32_t c) {
    return {static_cast<double>((c >> 16) & 0xFF), static_cast<double>((c >> 8) & 0xFF), static_cast<double>(c & 0xFF)};
}

// The squared distance is enough to rank colours, so no root is taken.
double distance(const Rgb& a, const Rgb& b) {
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

// The nearest colour number to `c`, leaving out `excluded` (-1: none).
int nearest(const Rgb& c, const std::array<Rgb, 4>& colours, int excluded) {
    // -1 means nothing chosen yet. Only a strictly smaller distance replaces the choice, so a tie
    // goes to the lower number.
    int best = -1;
    double bestD = 0;
    for (int k = 0; k < 4; ++k) {
        if (k == excluded) continue;
        const double d = distance(c, colours[static_cast<std::size_t>(k)]);
        if (best < 0 || d < bestD) best = k, bestD = d;
    }
    return best;
}

const std::uint8_t* pixelAt(const RgbaPicture& p, int x, int y) {
    return &p.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) *
                     4];
}

// Alpha 127 counts as transparent, 128 as opaque.
bool clear(const std::uint8_t* px) { return px[3] < 128; }

// The picture's own background: the colour of more than half of its edge
// pixels (colours within a small step count as one), or transparency.
struct OwnBackground {
    bool found = false, transparent = false;
    Rgb colour;
};

constexpr int ColourStep = 32;  // edge colours closer than this count as one

// Each channel falls into one of 8 steps, and the three steps form one number: white gives 7 * 64
// + 7 * 8 + 7 = 511. Transparent pixels share -1, which no colour can produce.
int bucket(const std::uint8_t* px) {
    if (clear(px)) return -1;
    return (px[0] / ColourStep) * 64 + (px[1] / ColourStep) * 8 + px[2] / ColourStep;
}

OwnBackground ownBackground(const RgbaPicture& p) {
    std::map<int, int> counts;
    std::map<int, Rgb> sums;
    int edge = 0;
    auto count = [&](int x, int y) {
        const std::uint8_t* px = pixelAt(p, x, y);
        const int b = bucket(px);
        ++counts[b];
        sums[b].r += px[0], sums[b].g += px[1], sums[b].b += px[2];
        ++edge;
    };
    // The top and bottom rows include the corners and the side columns below leave them out, so no
    // pixel counts twice; a 4 by 3 picture has 8 + 2 = 10 edge pixels. The inner tests do the same
    // for pictures one pixel high or wide.
    for (int x = 0; x < p.width; ++x) {
        count(x, 0);
        if (p.height > 1) count(x, p.height - 1);
    }
    for (int y = 1; y + 1 < p.height; ++y) {
        count(0, y);
        if (p.width > 1) count(p.width - 1, y);
    }
    OwnBackground bg;
    if (edge == 0) return bg;
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    // Exactly half is not enough: of 10 edge pixels, 6 must share a bucket.
    if (2 * most->second <= edge) return bg;
    bg.found = true;
    bg.transparent = most->first < 0;
    const Rgb& s = sums[most->first];
    // The mean of the pixels in the winning bucket, not the bucket's border value.
    bg.colour = {s.r / most->second, s.g / most->second, s.b / most->second};
    return bg;
}

bool isBackground(const std::uint8_t* px, const OwnBackground& bg) {
    if (clear(px)) return true;
    // Without an own colour to compare with, every opaque pixel belongs to the subject.
    if (!bg.found || bg.transparent) return false;
    constexpr double Near = 40.0;
    return std::abs(px[0] - bg.colour.r) <= Near && std::abs(px[1] - bg.colour.g) <= Near &&
           std::abs(px[2] - bg.colour.b) <= Near;
}

// The picture's size once shrunk by one factor for both sides: within the
// limits and within a picture place.
void fitSize(int W, int H, const PictureMapping& m, int& w, int& h) {
    // Starting at 1.0 or more means a picture is never enlarged. With limits of 50 by 40, a 100 by
    // 60 picture starts at factor 2 and becomes 50 by 30; the loop then shrinks it in steps of 2
    // percent until its block fits a picture place.
    double f = std::max({1.0, static_cast<double>(W) / m.maxWidth, static_cast<double>(H) / m.maxHeight});
    for (;; f *= 1.02) {
        w = std::max(1, static_cast<int>(std::floor(W / f)));
        h = std::max(1, static_cast<int>(std::floor(H / f)));
        if (spriteBlockSize(w, h) <= PicturePlaceSize) return;
    }
}

}  // namespace

std::array<std::uint32_t, 4> gameColours(int background, int palette) {
    const auto screen = std::make_unique<ScreenState>();
    // Backgrounds from 8 up select the bright colours, and only the lowest bit of the palette
    // number counts.
    screen->bright = background >= 8;
    screen->background = background % 16;
    screen->palette = palette & 1;
    return {displayColor(*screen, 0), displayColor(*screen, 1), displayColor(*screen, 2), displayColor(*screen, 3)};
}

MappedPicture mapPicture(const RgbaPicture& p, const PictureMapping& m) {
    MappedPicture out;
    if (p.width <= 0 || p.height <= 0) return out;
    std::array<Rgb, 4> colours;
    const auto rgb = gameColours(m.background, m.palette);
    for (std::size_t k = 0; k < 4; ++k) colours[k] = rgbOf(rgb[k]);

    const OwnBackground bg = ownBackground(p);
    out.backgroundFound = bg.found;
    switch (m.choice) {
        // From here on, -1 means there is no separate background and each pixel is matched as
        // drawn.
        case PictureBackground::Automatic: out.backgroundNumber = bg.found ? 0 : -1; break;
        case PictureBackground::Screen: out.backgroundNumber = 0; break;
        case PictureBackground::Colour1: out.backgroundNumber = 1; break;
        case PictureBackground::Colour3: out.backgroundNumber = 3; break;
        case PictureBackground::AsDrawn: out.backgroundNumber = -1; break;
    }
    const int bgNumber = out.backgroundNumber;

    fitSize(p.width, p.height, m, out.width, out.height);
    out.pixels.assign(static_cast<std::size_t>(out.width * out.height), 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Neighbouring ranges meet without gaps: shrinking 10 columns to 4, x = 1 covers
            // columns 2 to 4. The max keeps at least one source pixel in each range, so n is never
            // 0 in the division below.
            const int x0 = x * p.width / out.width, x1 = std::max(x0 + 1, (x + 1) * p.width / out.width);
            const int y0 = y * p.height / out.height, y1 = std::max(y0 + 1, (y + 1) * p.height / out.height);
            // The source pixels under this one: all of them as drawn, or the
            // subject's alone when the background has a colour of its own.
            Rgb all, subject;
            int n = 0, subjectCount = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx, ++n) {
                    const std::uint8_t* px = pixelAt(p, sx, sy);
                    // Transparent pixels count as colour 0, the screen's background, whatever RGB
                    // values they carry.
                    const Rgb c = clear(px) ? colours[0] : Rgb{double(px[0]), double(px[1]), double(px[2])};
                    all.r += c.r, all.g += c.g, all.b += c.b;
                    if (bgNumber >= 0 && !isBackground(px, bg)) {
                        subject.r += c.r, subject.g += c.g, subject.b += c.b;
                        ++subjectCount;
                    }
                }
            int colour;
            if (bgNumber < 0) {
                colour = nearest({all.r / n, all.g / n, all.b / n}, colours, -1);
            } else if (4 * subjectCount < n) {
                // Mostly background: a thin line still counts from a quarter on.
                colour = bgNumber;
            } else {
                // The background's number is left out so that the subject stays distinct from it.
                // Of 9 source pixels, 2 of the subject still give background (8 < 9), while 3 lead
                // here (12), so the divisor is at least 1.
                colour = nearest({subject.r / subjectCount, subject.g / subjectCount, subject.b / subjectCount},
                                 colours, bgNumber);
            }
            out.pixels[static_cast<std::size_t>(y * out.width + x)] = static_cast<std::uint8_t>(colour);
        }
    return out;
}

std::vector<std::uint8_t> pictureBlock(const MappedPicture& picture) {
    const int bpr = spriteBytesPerRow(picture.width);
    std::vector<std::uint8_t> b(static_cast<std::size_t>(spriteBlockSize(picture.width, picture.height)), 0);
    // The block starts with the width in bits, two per pixel, and then the height, both low byte
    // first; a width of 40 is stored as 80.
    const unsigned bits = static_cast<unsigned>(2 * picture.width);
    b[0] = static_cast<std::uint8_t>(bits & 0xFF);
    b[1] = static_cast<std::uint8_t>(bits >> 8);
    b[2] = static_cast<std::uint8_t>(picture.height & 0xFF);
    b[3] = static_cast<std::uint8_t>(picture.height >> 8);
    // The leftmost of four pixels takes the top two bits: x = 5 lands in the row's byte 1, shifted
    // left by 4. The OR relies on the block starting as zeros.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            b[static_cast<std::size_t>(4 + y * bpr + x / 4)] |=
                static_cast<std::uint8_t>((picture.at(x, y) & 3) << (6 - 2 * (x % 4)));
    return b;
}

// Works on bytes alone and writes no file. Only n % 6 is used here, so the caller must pass the
// contents of the set file that n belongs to. `why` is set only on failure.
std::optional<std::string> setFileWithPicture(const std::optional<std::string>& oldFile, int n,
                                              const std::vector<std::uint8_t>& block, std::string& why) {
    if (n < 0 || block.size() > static_cast<std::size_t>(PicturePlaceSize)) {
        why = n < 0 ? tr("a picture number is 0 or more") : tr("the picture does not fit a picture place");
        return std::nullopt;
    }
    std::vector<std::uint8_t> set(PictureSetSize, 0);
    if (oldFile) {
        const ImageBytes image = readImageBytes(*oldFile);
        // A file that is cut short is refused just like one without the marker, so its contents
        // are not replaced.
        if (image.error) {
            why = tr("is no picture set file (not written over)");
            return std::nullopt;
        }
        // Shorter old data leaves zeros in the rest of the set; anything beyond the set's size is
        // dropped.
        std::copy_n(image.data.begin(), std::min(image.data.size(), set.size()), set.begin());
    }
    const auto place = set.begin() + static_cast<std::ptrdiff_t>(n % 6) * PicturePlaceSize;
    // Clears the whole place first, or the end of a larger old picture would remain behind a
    // smaller new one.
    std::fill(place, place + PicturePlaceSize, 0);
    std::copy(block.begin(), block.end(), place);
    return makeImage(set);
}

}  // namespace mq
