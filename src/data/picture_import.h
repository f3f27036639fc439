// A picture from a PNG or JPEG file turned into a question picture: shrunk
// to fit a picture place, its pixels matched to the game's four colours, and
// stored in its place of a picture set file, the other five places kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/limits.h"
#include "platform/rgba_picture.h"

namespace mq {

// What becomes of a picture's own background (the colour of most of its
// edge, or its transparent pixels):
// Automatic: the screen's colour 0 when the picture has such a background,
//   else every pixel as drawn.
// Screen, Colour1, Colour3: that colour number. The subject never takes the
//   background's colour number, so its outline stays against it. Colour 2 is
//   the walls' colour, never offered: the picture would melt into the maze.
// AsDrawn: every pixel the nearest colour (transparent ones colour 0).
enum class PictureBackground { Automatic, Screen, Colour1, Colour3, AsDrawn };
inline constexpr int PictureBackgroundCount = 5;

struct PictureMapping {
    int palette = 1, background = 0;  // the settings the game runs with
    int maxWidth = MaxPictureWidth, maxHeight = MaxPictureHeight;
    PictureBackground choice = PictureBackground::Automatic;
};

// The picture as colour numbers 0..3, row-major.
struct MappedPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    bool backgroundFound = false;  // the picture has a background of its own
    int backgroundNumber = -1;     // the colour number it became; -1: as drawn
    int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

MappedPicture mapPicture(const RgbaPicture& picture, const PictureMapping& mapping);

// The 0xRRGGBB of colour numbers 0..3 with these settings.
std::array<std::uint32_t, 4> gameColours(int background, int palette);

// The Sprite block of a mapped picture (at most PicturePlaceSize bytes).
std::vector<std::uint8_t> pictureBlock(const MappedPicture& picture);

// A set file with `block` in the place of picture `n` (n mod 6): `oldFile`
// is the set file as it is (none: a new set). Nothing when the old file is
// no picture set file (it is not written over), with the reason (UTF-8, in
// the language in use).
std::optional<std::string> setFileWithPicture(const std::optional<std::string>& oldFile, int n,
                                              const std::vector<std::uint8_t>& block, std::string& why);

}  // namespace mq
