// The orientation a camera or phone records in a JPEG's Exif data: the
// pixels are stored as the sensor saw them, and the picture is upright only
// once turned (or mirrored) as the tag says.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rgba_picture.h"

namespace mq {

// The Exif orientation of a JPEG file (1 to 8), read from its APP1 segment
// before the image data; 1 (as stored) when the file has none or it cannot
// be read.
int jpegOrientation(const std::vector<std::uint8_t>& jpeg);

// Turns and mirrors the pixels as orientation 1 to 8 asks, so the picture
// is upright; other values leave it as it is.
void applyOrientation(RgbaPicture& picture, int orientation);

}  // namespace mq
