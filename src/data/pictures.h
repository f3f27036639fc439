// Picture sets ("set<n>.dat", six 1106-byte places) and the picture slots.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "game/file_formats.h"
#include "game/game.h"

namespace mq {

using PictureSlot = std::array<std::uint8_t, PicturePlaceSize>;

void fetchPicture(Game& g, int n);
void copyPicture(Game& g, int n, PictureSlot& slot);
void showPicture(Game& g, const PictureSlot& slot, int x, int y);
// pictureSetFileName ("set2.dat") is in game/file_formats.h.

// Set file `set` read into `area` (PictureSetSize bytes) through the game's
// own loader: "" when it loaded, else the loader's error ("File not found",
// "Bad file mode", "Input past end").
std::string readPictureSet(Game& g, int set, std::span<std::uint8_t> area);

// The place of picture n (its number mod 6) in a set's bytes.
std::span<const std::uint8_t> picturePlace(std::span<const std::uint8_t> set, int n);

// Whether the block in a picture place can be shown as a question picture:
// the block fits its place, it has pixels, and it is at most
// MaxPictureWidth x MaxPictureHeight.
enum class PictureFit { Fits, Overflows, Empty, TooLarge };
struct PictureShape {
    PictureFit fit = PictureFit::Fits;
    int width = 0, height = 0;
};
PictureShape pictureShape(std::span<const std::uint8_t> place);

}  // namespace mq
