// Picture sets: one set of six pictures in memory, copied into per-prize slots.
#include "data/pictures.h"

#include <algorithm>

#include "data/image.h"
#include "devices/screen.h"

namespace mq {

std::string pictureSetFileName(int set) { return "set" + std::to_string(set) + ".dat"; }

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
