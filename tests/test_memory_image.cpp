/*
 * Checks how a memory image file is loaded into a byte area: a marker byte 0xFD, four more bytes,
 * a two-byte length with the low byte first, then the data. Each test puts a file into a fake
 * platform, builds a Game on it, calls loadImage and inspects the area or the decoded settings.
 * The cases cover a full settings file, lengths shorter and longer than the area, a zero length,
 * and the error message for each kind of bad file.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/memory_image.h"
#include "game/control.h"
#include "game/game.h"
#include "support/test_platform.h"

namespace mq {

namespace {

using namespace std::string_literals;

// A header with the given length field, followed by `data` (any size).
std::string imageWithLength(unsigned length, const std::string& data) {
    // The s suffix makes the left side a std::string; adding a char to a bare literal would be
    // pointer arithmetic. The four bytes after the marker are nonzero so that a loader depending
    // on zeros there would fail.
    return "\xfd\x12\x34\x56\x78"s + static_cast<char>(length & 0xFF) + static_cast<char>(length >> 8) + data;
}

// An empty result means the load finished. The area belongs to the caller, who can still inspect
// it after a failure.
std::string loadFailure(test::TestPlatform& p, std::span<std::uint8_t> area) {
    Game g(p);
    try {
        loadImage(g, "image.dat", area);
    } catch (const FatalError& e) {
        return e.message;
    }
    return "";
}

}  // namespace

TEST(ImageSettings, FullSettingsFileLoadsAllTenWords) {
    GameSettings s;
    s.soundOn = 1;
    s.joystickOn = -1;
    s.skillLevel = 2;
    s.startLives = 26;  // a byte 26 is data in an image
    s.chaserStyle = 300;
    s.clearHighScores = 1;
    s.topicNumber = 7;
    s.backgroundColor = 9;
    s.paletteNumber = 1;
    s.prizeCount = -1;
    std::array<std::uint8_t, SettingsAreaSize> raw{};
    encodeSettings(s, raw);
    EXPECT_EQ(raw[6], 26);
    // Word 4 fills bytes 8 and 9, low byte first: 300 is 0x012C, so 0x2C then 0x01.
    EXPECT_EQ(raw[8], 300 & 0xFF);
    EXPECT_EQ(raw[9], 300 >> 8);
    EXPECT_EQ(raw[18], 0xFF);
    EXPECT_EQ(raw[19], 0xFF);

    std::string file = makeImage(raw);
    // 7 header bytes plus 20 data bytes.
    ASSERT_EQ(file.size(), 27u);
    EXPECT_EQ(file.substr(0, 7), "\xfd\0\0\0\0\x14\0"s);

    // Trailing bytes after the data are ignored.
    for (const std::string& content : {file, file + "junk after the data"}) {
        test::TestPlatform p;
        // Stored in capitals but loaded in lower case, so the lookup must ignore case.
        p.setFile("PARMS.DAT", content);
        Game g(p);
        loadImage(g, "parms.dat", g.settingsArea);
        GameSettings back = decodeSettings(g.settingsArea);
        EXPECT_EQ(back.soundOn, 1);
        EXPECT_EQ(back.joystickOn, -1);
        EXPECT_EQ(back.skillLevel, 2);
        EXPECT_EQ(back.startLives, 26);
        EXPECT_EQ(back.chaserStyle, 300);
        EXPECT_EQ(back.clearHighScores, 1);
        EXPECT_EQ(back.topicNumber, 7);
        EXPECT_EQ(back.backgroundColor, 9);
        EXPECT_EQ(back.paletteNumber, 1);
        EXPECT_EQ(back.prizeCount, -1);
    }
}

TEST(ImageSettings, ShortLengthReplacesOnlyItsBytes) {
    test::TestPlatform p;
    // Length 7 covers words 0 to 2 and the low byte of word 3; the two 9s lie past it and must not
    // reach the area.
    p.setFile("parms.dat", imageWithLength(7, "\x01\x00\x01\x00\x02\x00\x05"s + "\x09\x09"));
    Game g(p);
    loadImage(g, "parms.dat", g.settingsArea);
    GameSettings s = decodeSettings(g.settingsArea);
    EXPECT_EQ(s.soundOn, 1);
    EXPECT_EQ(s.joystickOn, 1);
    EXPECT_EQ(s.skillLevel, 2);
    EXPECT_EQ(s.startLives, 5);
    EXPECT_EQ(s.chaserStyle, 0);
    EXPECT_EQ(s.prizeCount, 0);

    // Over earlier contents only the low byte of word 3 changes.
    std::array<std::uint8_t, SettingsAreaSize> area;
    area.fill(0xEE);
    loadImage(g, "parms.dat", area);
    s = decodeSettings(area);
    // The words are signed, so without the cast 0xEE05 would compare as a negative number.
    EXPECT_EQ(static_cast<std::uint16_t>(s.startLives), 0xEE05);
    EXPECT_EQ(static_cast<std::uint16_t>(s.chaserStyle), 0xEEEE);
    EXPECT_EQ(static_cast<std::uint16_t>(s.prizeCount), 0xEEEE);
}

TEST(ImageLoading, DataLongerThanTheAreaStaysInsideIt) {
    std::string data;
    for (int i = 1; i <= 28; ++i) data += static_cast<char>(i);
    test::TestPlatform p;
    p.setFile("image.dat", imageWithLength(28, data));
    std::array<std::uint8_t, 32> buffer;
    buffer.fill(0xA5);
    EXPECT_EQ(loadFailure(p, std::span<std::uint8_t>(buffer).subspan(4, 20)), "");
    for (int i = 0; i < 32; ++i) {
        // Data byte 1 lands at index 4 and byte 20 at index 23; bytes 21 to 28 are dropped, and
        // the 0xA5 guards on both sides must survive.
        int expected = (i >= 4 && i < 24) ? i - 3 : 0xA5;
        EXPECT_EQ(buffer[i], expected) << "byte " << i;
    }
}

TEST(ImageLoading, FailuresByKind) {
    struct Case {
        const char* what;
        std::string content;
        bool exists;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"missing file", "", false, "File not found"},
        {"marker 254", "\xfe\0\0\0\0\x14\0"s + std::string(20, '\x01'), true, "Bad file mode"},
        {"empty file", "", true, "Bad file mode"},
        {"header cut short", "\xfd\0\0\0"s, true, "Input past end"},
        {"L = 20 with 10 bytes", imageWithLength(20, std::string(10, '\x01')), true, "Input past end"},
        {"L = 1 with no data", imageWithLength(1, ""), true, "Input past end"},
    };
    for (const auto& c : cases) {
        test::TestPlatform p;
        // Separates a missing file from an existing empty one, which fails with a different
        // message.
        if (c.exists) p.setFile("image.dat", c.content);
        std::array<std::uint8_t, SettingsAreaSize> area;
        area.fill(0x5A);
        EXPECT_EQ(loadFailure(p, area), c.message) << c.what;
        // A load that runs out of input may already have stored some bytes, so the area is
        // compared only for the other failures.
        if (c.message != "Input past end") {
            for (auto b : area) EXPECT_EQ(b, 0x5A) << c.what;
        }
    }
}

TEST(ImageLoading, ZeroLengthImageChangesNothing) {
    test::TestPlatform p;
    p.setFile("image.dat", imageWithLength(0, "extra"));
    std::array<std::uint8_t, 4> area{1, 2, 3, 4};
    EXPECT_EQ(loadFailure(p, area), "");
    EXPECT_EQ(area, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
}

}  // namespace mq
