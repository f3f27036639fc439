// Picture sets: one set of six pictures in memory, copied into per-prize slots.
#include "data/pictures.h"

#include <algorithm>

#include "data/memory_image.h"
#include "data/limits.h"
#include "devices/screen.h"
#include "game/control.h"

namespace mq {

std::string readPictureSet(Game& g, int set, std::span<std::uint8_t> area) {
    try {
        loadImage(g, pictureSetFileName(set), area);
    } catch (const FatalError& e) {
        return e.message;
    }
    return "";
}

std::span<const std::uint8_t> picturePlace(std::span<const std::uint8_t> set, int n) {
    return set.subspan(static_cast<std::size_t>(n % 6) * PicturePlaceSize, PicturePlaceSize);
}

PictureShape pictureShape(std::span<const std::uint8_t> place) {
    const int w = spriteWidth(place), h = spriteHeight(place);
    PictureShape s{PictureFit::Fits, w, h};
    // An empty block (no width or no height) always fits its place.
    if (static_cast<std::size_t>(spriteBlockSize(w, h)) > place.size()) s.fit = PictureFit::Overflows;
    else if (w == 0 || h == 0) s.fit = PictureFit::Empty;
    else if (w > MaxPictureWidth || h > MaxPictureHeight) s.fit = PictureFit::TooLarge;
    return s;
}

void fetchPicture(Game& g, int n) {
    if (n < 0) return;  // no picture
    const int set = n / 6;
    if (set == g.loadedPictureSet) return;
    loadImage(g, pictureSetFileName(set), g.pictureSet);
    // Only a set that loaded completely counts as loaded.
    g.loadedPictureSet = wrap16(set);
}

void copyPicture(Game& g, int n, PictureSlot& slot) {
    if (n < 0) return;
    const auto from = g.pictureSet.begin() + static_cast<std::ptrdiff_t>(n % 6) * PicturePlaceSize;
    std::copy(from, from + PicturePlaceSize, slot.begin());
}

void showPicture(Game& g, const PictureSlot& slot, int x, int y) {
    std::copy(slot.begin(), slot.end(), g.scratchSprite.begin());
    putSprite(g, x, y, g.scratchSprite, PutAction::Xor);
}

}  // namespace mq
