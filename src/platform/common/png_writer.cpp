/*
 * Turns the screen's colour numbers into an RGB picture or a text dump, and RGB pictures into PNG
 * bytes. Each result is built completely in memory before writeOutputFile opens the target, so a
 * picture that cannot be encoded leaves an existing file untouched.
 */
#include "platform/common/png_writer.h"

#include <png.h>

#include "devices/screen.h"
#include "platform/common/output_file.h"

namespace mq {

const ScreenState& screenOrBlank(const ScreenState* screen) {
    // Static, so the returned reference stays valid after the call.
    static const ScreenState blank{};
    return screen ? *screen : blank;
}

std::vector<std::uint32_t> screenRgb(const ScreenState& screen) {
    std::uint32_t colours[4];
    // The four colours are looked up once, not per pixel; the mask below keeps the index within
    // them, so a pixel of 7 counts as 3.
    for (int c = 0; c < 4; ++c) colours[c] = displayColor(screen, c);
    std::vector<std::uint32_t> rgb(screen.pixels.size());
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = colours[screen.pixels[i] & 3];
    return rgb;
}

std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint32_t>& rgb) {
    // The cast comes first so that the product is not computed in int.
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height) return {};
    std::vector<std::uint8_t> pixels(rgb.size() * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        // 0x123456 becomes the bytes 0x12, 0x34, 0x56.
        pixels[i * 3] = static_cast<std::uint8_t>(rgb[i] >> 16);
        pixels[i * 3 + 1] = static_cast<std::uint8_t>(rgb[i] >> 8);
        pixels[i * 3 + 2] = static_cast<std::uint8_t>(rgb[i]);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // Without a buffer libpng just reports the size needed; the second call encodes into a buffer
    // of that size and sets the size really used.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& rgb,
              std::string& error) {
    std::vector<std::uint8_t> png = encodePng(width, height, rgb);
    if (png.empty()) {
        error = "the picture cannot be encoded";
        return false;
    }
    return writeOutputFile(path, png, error);
}

bool writeScreenPng(const std::string& path, const ScreenState& screen, std::string& error) {
    return writePng(path, ScreenWidth, ScreenHeight, screenRgb(screen), error);
}

std::string screenDumpText(const ScreenState& screen) {
    std::string text;
    // Room for the line ends too: 321 * 200 = 64,200 characters.
    text.reserve((ScreenWidth + 1) * ScreenHeight);
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x)
            text.push_back(static_cast<char>('0' + (screen.pixels[y * ScreenWidth + x] & 3)));
        text.push_back('\n');
    }
    return text;
}

bool writeScreenDump(const std::string& path, const ScreenState& screen, std::string& error) {
    return writeOutputFile(path, screenDumpText(screen), error);
}

}  // namespace mq
