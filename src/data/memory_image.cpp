// Memory image files: header, data copied into a fixed area, settings words.
#include "data/memory_image.h"

#include <algorithm>
#include <vector>

#include "devices/files.h"
#include "game/control.h"
#include "platform/game_platform.h"

namespace mq {

namespace {

// The settings in the order of their words in the settings area.
constexpr i16 GameSettings::*SettingsWords[10] = {&GameSettings::soundOn,       &GameSettings::joystickOn,
                                                  &GameSettings::skillLevel,    &GameSettings::startLives,
                                                  &GameSettings::chaserStyle,   &GameSettings::clearHighScores,
                                                  &GameSettings::topicNumber,   &GameSettings::backgroundColor,
                                                  &GameSettings::paletteNumber, &GameSettings::prizeCount};
}  // namespace

void loadImage(Game& g, const std::string& name, std::span<std::uint8_t> area) {
    std::vector<std::uint8_t> file;
    if (FileStatus s = g.platform->readFile(name, file); s != FileStatus::Ok)
        failOnFile(g, "File not found", "loadImage", name, fileProblem(g, s));
    const ImageBytes image = readImageBytes(file);
    if (!image.header) failOnFile(g, image.error, "loadImage", name);
    // Bytes are stored one by one until the data or the file runs out; data
    // beyond the end of the area is read but not stored.
    std::copy_n(image.data.begin(), std::min(image.data.size(), area.size()), area.begin());
    if (image.error) failOnFile(g, image.error, "loadImage", name);
}

ImageBytes readImageBytes(std::span<const std::uint8_t> file) {
    ImageBytes image;
    if (file.empty() || file[0] != ImageMarker) {
        image.error = "Bad file mode";
        return image;
    }
    if (file.size() < ImageHeaderSize) {
        image.error = "Input past end";
        return image;
    }
    // Segment and offset (bytes 1..4) name where the image came from; the
    // caller's area decides where it goes.
    image.header = true;
    image.length = file[5] | (static_cast<std::size_t>(file[6]) << 8);
    const std::size_t available = file.size() - ImageHeaderSize;
    image.data = file.subspan(ImageHeaderSize, std::min(image.length, available));
    if (available < image.length) image.error = "Input past end";
    return image;
}

ImageBytes readImageBytes(std::string_view file) {
    return readImageBytes(std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
}

GameSettings decodeSettings(std::span<const std::uint8_t> area) {
    GameSettings s;
    for (std::size_t i = 0; i < std::size(SettingsWords) && 2 * i + 1 < area.size(); ++i)
        s.*SettingsWords[i] = static_cast<i16>(static_cast<std::uint16_t>(area[2 * i] | (area[2 * i + 1] << 8)));
    return s;
}

void encodeSettings(const GameSettings& s, std::span<std::uint8_t> area) {
    for (std::size_t i = 0; i < std::size(SettingsWords) && 2 * i + 1 < area.size(); ++i) {
        auto u = static_cast<std::uint16_t>(s.*SettingsWords[i]);
        area[2 * i] = static_cast<std::uint8_t>(u & 0xFF);
        area[2 * i + 1] = static_cast<std::uint8_t>(u >> 8);
    }
}

std::string makeImage(std::span<const std::uint8_t> data) {
    auto length = static_cast<std::uint16_t>(std::min<std::size_t>(data.size(), 0xFFFF));
    std::string out;
    out.reserve(ImageHeaderSize + length);
    out += static_cast<char>(ImageMarker);
    out.append(4, '\0');
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>(length >> 8);
    out.append(reinterpret_cast<const char*>(data.data()), length);
    return out;
}

}  // namespace mq
