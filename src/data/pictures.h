// Picture sets ("set<n>.dat", six 1106-byte places) and the picture slots.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/game.h"

namespace mq {

using PictureSlot = std::array<std::uint8_t, PicturePlaceSize>;

void fetchPicture(Game& g, int n);
void copyPicture(Game& g, int n, PictureSlot& slot);
void showPicture(Game& g, const PictureSlot& slot, int x, int y);
std::string pictureSetFileName(int set);  // "set2.dat"

}  // namespace mq
