// Fuzzes the content tool's PNG import. The first byte chooses the colours
// the picture is matched against and what becomes of its background; the
// rest is the PNG (or JPEG) file, whose chunk
// checksums are set right before it is read, so that changed chunk contents
// (sizes, colour types, palettes) get past the checksum test. Any file is
// either refused with a message or becomes character art that fits a picture
// place.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "content/content.h"
#include "data/pictures.h"
#include "devices/screen.h"

namespace {

// Walks the chunks after the 8-byte signature (length, type, data, CRC) and
// writes each chunk's CRC over its type and data.
void fixChecksums(std::vector<std::uint8_t>& png) {
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const std::size_t length = (std::size_t(png[at]) << 24) | (std::size_t(png[at + 1]) << 16) |
                                   (std::size_t(png[at + 2]) << 8) | png[at + 3];
        if (length > png.size() - at - 12) break;
        const auto crc = static_cast<std::uint32_t>(crc32(0, png.data() + at + 4, static_cast<uInt>(length + 4)));
        std::uint8_t* out = png.data() + at + 8 + length;
        out[0] = static_cast<std::uint8_t>(crc >> 24);
        out[1] = static_cast<std::uint8_t>(crc >> 16);
        out[2] = static_cast<std::uint8_t>(crc >> 8);
        out[3] = static_cast<std::uint8_t>(crc);
        at += length + 12;
    }
}

const std::string& tempPath() {
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "mq-fuzz-png-XXXXXX").string();
        const int fd = mkstemp(p.data());
        if (fd < 0) std::abort();
        close(fd);
        return p;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::vector<std::uint8_t> png(data + 1, data + size);
    fixChecksums(png);
    {
        std::ofstream out(tempPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    mq::content::ImportOptions o;
    o.palette = data[0] & 1;
    o.background = (data[0] >> 1) & 15;
    o.choice = static_cast<mq::PictureBackground>((data[0] >> 5) % mq::PictureBackgroundCount);
    mq::content::Art art;
    std::string error;
    if (!mq::content::importPng(tempPath(), o, art, error)) {
        if (error.empty()) __builtin_trap();  // a refusal says why
        return 0;
    }
    if (art.width < 1 || art.height < 1 || art.width > o.maxWidth || art.height > o.maxHeight) __builtin_trap();
    if (art.pixels.size() != static_cast<std::size_t>(art.width) * static_cast<std::size_t>(art.height))
        __builtin_trap();
    if (mq::spriteBlockSize(art.width, art.height) > mq::PicturePlaceSize) __builtin_trap();
    for (std::uint8_t c : art.pixels)
        if (c > 3) __builtin_trap();
    return 0;
}
