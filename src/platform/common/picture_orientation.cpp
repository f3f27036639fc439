#include "platform/common/picture_orientation.h"

#include <cstddef>
#include <string_view>

namespace mq {

namespace {

// A TIFF block (the Exif data) read in its own byte order; every read is
// checked against the block's end.
struct Tiff {
    const std::uint8_t* data;
    std::size_t size;
    bool big = false;  // "MM": most significant byte first

    bool u16(std::size_t at, unsigned& v) const {
        if (at + 2 > size) return false;
        v = big ? (data[at] << 8 | data[at + 1]) : (data[at + 1] << 8 | data[at]);
        return true;
    }
    bool u32(std::size_t at, std::uint32_t& v) const {
        unsigned hi = 0, lo = 0;
        if (!u16(at, big ? hi : lo) || !u16(at + 2, big ? lo : hi)) return false;
        v = static_cast<std::uint32_t>(hi) << 16 | lo;
        return true;
    }
};

constexpr unsigned OrientationTag = 0x0112, ShortType = 3;

// The orientation tag of the first image directory of an Exif block.
int exifBlockOrientation(const std::uint8_t* data, std::size_t size) {
    Tiff t{data, size};
    if (size < 8) return 1;
    if (data[0] == 'M' && data[1] == 'M') t.big = true;
    else if (!(data[0] == 'I' && data[1] == 'I')) return 1;
    unsigned magic = 0, entries = 0;
    std::uint32_t ifd = 0;
    if (!t.u16(2, magic) || magic != 42 || !t.u32(4, ifd) || !t.u16(ifd, entries)) return 1;
    for (unsigned i = 0; i < entries; ++i) {
        const std::size_t at = ifd + 2 + 12 * static_cast<std::size_t>(i);
        unsigned tag = 0, type = 0, value = 0;
        if (!t.u16(at, tag) || !t.u16(at + 2, type)) return 1;
        if (tag != OrientationTag) continue;
        // A SHORT's value sits in the first two bytes of the value field.
        if (type != ShortType || !t.u16(at + 8, value) || value < 1 || value > 8) return 1;
        return static_cast<int>(value);
    }
    return 1;
}

}  // namespace

int jpegOrientation(const std::vector<std::uint8_t>& jpeg) {
    const std::size_t n = jpeg.size();
    if (n < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return 1;
    // The segments before the image data: FF, a marker, a two-byte length
    // that counts itself.
    for (std::size_t at = 2; at + 4 <= n;) {
        if (jpeg[at] != 0xFF) return 1;
        const std::uint8_t marker = jpeg[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return 1;  // the image data, or the end
        const std::size_t length = static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (length < 2 || at + 2 + length > n) return 1;
        const std::uint8_t* body = jpeg.data() + at + 4;
        const std::size_t bodySize = length - 2;
        static constexpr std::string_view ExifId("Exif\0\0", 6);
        if (marker == 0xE1 && bodySize > ExifId.size() &&
            std::string_view(reinterpret_cast<const char*>(body), ExifId.size()) == ExifId)
            return exifBlockOrientation(body + ExifId.size(), bodySize - ExifId.size());
        at += 2 + length;
    }
    return 1;
}

void applyOrientation(RgbaPicture& p, int orientation) {
    if (orientation < 2 || orientation > 8) return;
    const std::size_t w = static_cast<std::size_t>(p.width), h = static_cast<std::size_t>(p.height);
    const bool turned = orientation >= 5;  // width and height change places
    const std::size_t outW = turned ? h : w;
    std::vector<std::uint8_t> out(p.pixels.size());
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x) {
            std::size_t dx = x, dy = y;
            switch (orientation) {
                case 2: dx = w - 1 - x; break;                  // mirrored left to right
                case 3: dx = w - 1 - x, dy = h - 1 - y; break;  // upside down
                case 4: dy = h - 1 - y; break;                  // mirrored top to bottom
                case 5: dx = y, dy = x; break;                  // mirrored along the diagonal
                case 6: dx = h - 1 - y, dy = x; break;          // a quarter turn clockwise
                case 7: dx = h - 1 - y, dy = w - 1 - x; break;  // mirrored along the other diagonal
                case 8: dx = y, dy = w - 1 - x; break;          // a quarter turn anticlockwise
            }
            for (std::size_t k = 0; k < 4; ++k) out[(dy * outW + dx) * 4 + k] = p.pixels[(y * w + x) * 4 + k];
        }
    p.pixels = std::move(out);
    if (turned) std::swap(p.width, p.height);
}

}  // namespace mq
