// PNG and JPEG files decoded into RGBA pixels (libpng, libjpeg), for the
// menu's picture import and the content tool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rgba_picture.h"

namespace mq {

// The largest side a picture to import may have: the whole picture is
// decoded into memory, so larger ones are refused before decoding.
constexpr int MaxDecodedSide = 8192;

// PNG or JPEG, told by the file's first bytes; false with the reason (UTF-8,
// in the language in use; the decoding libraries' own reasons in English).
bool decodePictureFile(const std::vector<std::uint8_t>& bytes, RgbaPicture& out, std::string& error);

}  // namespace mq
