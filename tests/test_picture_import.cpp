// Pictures from PNG or JPEG files: a picture on a plain background keeps its
// outline against the screen's background, a set file takes a picture into
// one place and keeps the other five, and the decoder refuses what is no
// picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

#include <tuple>

#include "data/memory_image.h"
#include "data/picture_import.h"
#include "platform/common/picture_decode.h"
#include "platform/common/png_writer.h"

namespace {

using namespace mq;

// A w x h picture of one colour with a filled square of another in the middle
// and a one-pixel outline of a third around the square.
RgbaPicture squareOn(int w, int h, std::uint32_t ground, std::uint32_t outline, std::uint32_t fill, int alpha = 255) {
    RgbaPicture p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4))};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inside = x >= w / 4 && x < 3 * w / 4 && y >= h / 4 && y < 3 * h / 4;
            const bool edge = inside && (x == w / 4 || x == 3 * w / 4 - 1 || y == h / 4 || y == 3 * h / 4 - 1);
            const std::uint32_t c = edge ? outline : inside ? fill : ground;
            std::uint8_t* px = &p.pixels[static_cast<std::size_t>((y * w + x) * 4)];
            px[0] = (c >> 16) & 0xFF, px[1] = (c >> 8) & 0xFF, px[2] = c & 0xFF;
            px[3] = inside ? 255 : static_cast<std::uint8_t>(alpha);
        }
    return p;
}

int count(const MappedPicture& m, int colour) {
    return static_cast<int>(std::count(m.pixels.begin(), m.pixels.end(), colour));
}

TEST(PictureImport, APlainBackgroundBecomesTheScreenAndTheSubjectKeepsItsOutline) {
    // Black outline, white fill, on white: matched as drawn, the outline is
    // the screen's black (colour 0) and fill and ground one grey block.
    const RgbaPicture p = squareOn(40, 40, 0xFFFFFF, 0x000000, 0xFFFFFF);
    PictureMapping m;
    m.choice = PictureBackground::AsDrawn;
    const MappedPicture drawn = mapPicture(p, m);
    EXPECT_EQ(drawn.at(0, 0), 3);
    EXPECT_EQ(drawn.at(10, 20), 0);  // the outline melts into the screen

    m.choice = PictureBackground::Automatic;
    const MappedPicture kept = mapPicture(p, m);
    EXPECT_TRUE(kept.backgroundFound);
    EXPECT_EQ(kept.backgroundNumber, 0);
    EXPECT_EQ(kept.at(0, 0), 0);
    EXPECT_EQ(kept.at(39, 39), 0);
    EXPECT_NE(kept.at(10, 20), 0);                           // the outline stands out
    EXPECT_EQ(count(kept, 0), 40 * 40 - 20 * 20 + 18 * 18);  // the white fill is ground-coloured too
    for (const int c : kept.pixels) EXPECT_NE(c, 2) << "the walls' colour";
}

TEST(PictureImport, BackgroundChoicesAndPicturesWithoutOne) {
    const RgbaPicture p = squareOn(40, 40, 0xFFFFFF, 0x000000, 0xAA00AA);
    PictureMapping m;
    for (const auto& [choice, number] :
         {std::pair{PictureBackground::Screen, 0}, {PictureBackground::Colour1, 1}, {PictureBackground::Colour3, 3}}) {
        m.choice = choice;
        const MappedPicture mapped = mapPicture(p, m);
        EXPECT_EQ(mapped.at(0, 0), number);
        EXPECT_NE(mapped.at(10, 20), number);  // the outline never takes the background's colour
        EXPECT_NE(mapped.at(20, 20), number);
    }
    // Transparent edges count as a background.
    m.choice = PictureBackground::Automatic;
    const MappedPicture clear = mapPicture(squareOn(40, 40, 0xFFFFFF, 0x000000, 0x00AAAA, 0), m);
    EXPECT_TRUE(clear.backgroundFound);
    EXPECT_EQ(clear.at(0, 0), 0);
    EXPECT_EQ(clear.at(20, 20), 1);
    // Four bands of colour: no background of its own, every pixel as drawn.
    RgbaPicture bands{40, 10, std::vector<std::uint8_t>(40 * 10 * 4, 255)};
    const auto game = gameColours(0, 1);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 10; ++y)
            for (int k = 0; k < 3; ++k)
                bands.pixels[static_cast<std::size_t>((y * 40 + x) * 4 + k)] =
                    (game[static_cast<std::size_t>(x / 10)] >> (16 - 8 * k)) & 0xFF;
    const MappedPicture asIs = mapPicture(bands, m);
    EXPECT_FALSE(asIs.backgroundFound);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(asIs.at(10 * c + 5, 5), c);
}

TEST(PictureImport, LargePicturesShrinkIntoAPlace) {
    PictureMapping m;
    const MappedPicture big = mapPicture(squareOn(1000, 500, 0xFFFFFF, 0, 0xAA0000), m);
    EXPECT_LE(big.width, MaxPictureWidth);
    EXPECT_LE(pictureBlock(big).size(), static_cast<std::size_t>(PicturePlaceSize));
    EXPECT_NEAR(static_cast<double>(big.width) / big.height, 2.0, 0.1);
}

TEST(PictureImport, ASetFileTakesOnePlaceAndKeepsTheOthers) {
    std::vector<std::uint8_t> data(PictureSetSize);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i % 251 + 1);
    const std::string old = makeImage(data);
    const std::vector<std::uint8_t> block = {8, 0, 2, 0, 0xE4, 0x1B};
    std::string why;
    const auto updated = setFileWithPicture(old, 6 * 3 + 2, block, why);
    ASSERT_TRUE(updated) << why;
    ASSERT_EQ(updated->size(), old.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        const std::size_t place = i / PicturePlaceSize, at = i % PicturePlaceSize;
        const std::uint8_t want = place != 2 ? data[i] : at < block.size() ? block[at] : 0;
        ASSERT_EQ(static_cast<std::uint8_t>((*updated)[7 + i]), want) << i;
    }
    // A new set: the other places empty.
    const auto fresh = setFileWithPicture(std::nullopt, 0, block, why);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(static_cast<std::uint8_t>((*fresh)[7 + PicturePlaceSize]), 0);
    // What is no set file is never written over.
    for (const std::string& bad : {std::string("hello"), std::string(), old.substr(0, 100)})
        EXPECT_FALSE(setFileWithPicture(bad, 1, block, why));
    EXPECT_FALSE(setFileWithPicture(old, 1, std::vector<std::uint8_t>(PicturePlaceSize + 1), why));
}

// A JPEG of w x h pixels, the left half red and the right half blue.
std::vector<std::uint8_t> halvesJpeg(int w, int h, bool progressive = false) {
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
    for (int x = 0; x < w; ++x) {
        row[static_cast<std::size_t>(x * 3)] = x < w / 2 ? 255 : 0;
        row[static_cast<std::size_t>(x * 3 + 2)] = x < w / 2 ? 0 : 255;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

TEST(PictureImport, PngAndJpegFilesDecodeToTheirPixels) {
    RgbaPicture out;
    std::string error;
    ASSERT_TRUE(decodePictureFile(halvesJpeg(32, 16), out, error)) << error;
    ASSERT_EQ(out.width, 32);
    ASSERT_EQ(out.height, 16);
    EXPECT_GT(out.pixels[0], 200);                      // red on the left
    EXPECT_GT(out.pixels[(8 * 32 + 30) * 4 + 2], 200);  // blue on the right
    EXPECT_EQ(out.pixels[3], 255);
    std::vector<std::uint32_t> rgb(6, 0x00AA55);
    ASSERT_TRUE(decodePictureFile(encodePng(3, 2, rgb), out, error)) << error;
    ASSERT_EQ(out.width, 3);
    EXPECT_EQ(std::vector<std::uint8_t>(out.pixels.begin(), out.pixels.begin() + 4),
              (std::vector<std::uint8_t>{0, 0xAA, 0x55, 255}));
}

// A progressive JPEG whose last scan is repeated until it has `scans` scans.
std::vector<std::uint8_t> manyScansJpeg(int scans) {
    std::vector<std::uint8_t> bytes = halvesJpeg(64, 64, true);
    const auto count = [&] {
        int n = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); ++i) n += bytes[i] == 0xFF && bytes[i + 1] == 0xDA;
        return n;
    };
    std::size_t last = bytes.size() - 2;  // the last scan's start; it ends before EOI
    while (!(bytes[last] == 0xFF && bytes[last + 1] == 0xDA)) --last;
    const std::vector<std::uint8_t> scan(bytes.begin() + static_cast<std::ptrdiff_t>(last), bytes.end() - 2);
    for (int n = count(); n < scans; ++n) bytes.insert(bytes.end() - 2, scan.begin(), scan.end());
    EXPECT_EQ(count(), std::max(scans, 10));
    return bytes;
}

TEST(PictureImport, AJpegOfTooManyScansIsRefused) {
    RgbaPicture out;
    std::string error;
    EXPECT_TRUE(decodePictureFile(manyScansJpeg(10), out, error)) << error;
    EXPECT_TRUE(decodePictureFile(manyScansJpeg(100), out, error)) << error;
    EXPECT_EQ(out.width, 64);
    EXPECT_FALSE(decodePictureFile(manyScansJpeg(101), out, error));
    EXPECT_EQ(error, "a JPEG of more than 100 scans, which is not imported");
    EXPECT_TRUE(out.pixels.empty());
}

// The Exif block of a photo whose only tag is its orientation, in either byte order.
std::vector<std::uint8_t> exifOrientationBlock(int orientation, bool bigEndian) {
    auto u16 = [&](unsigned v) {
        return bigEndian ? std::vector<std::uint8_t>{std::uint8_t(v >> 8), std::uint8_t(v)}
                         : std::vector<std::uint8_t>{std::uint8_t(v), std::uint8_t(v >> 8)};
    };
    std::vector<std::uint8_t> b = {'E', 'x', 'i', 'f', 0, 0};
    auto add = [&](const std::vector<std::uint8_t>& v) { b.insert(b.end(), v.begin(), v.end()); };
    add(bigEndian ? std::vector<std::uint8_t>{'M', 'M'} : std::vector<std::uint8_t>{'I', 'I'});
    add(u16(42));
    add(bigEndian ? std::vector<std::uint8_t>{0, 0, 0, 8} : std::vector<std::uint8_t>{8, 0, 0, 0});  // first directory
    add(u16(1));                                                                                       // one entry
    add(u16(0x0112)), add(u16(3)), add(bigEndian ? std::vector<std::uint8_t>{0, 0, 0, 1} : std::vector<std::uint8_t>{1, 0, 0, 0});
    add(u16(static_cast<unsigned>(orientation))), add({0, 0});
    add({0, 0, 0, 0});  // no next directory
    return b;
}

// A JPEG of w x h pixels, red in its top left quarter and blue elsewhere,
// with an APP1 segment of `app1` bytes when they are given.
std::vector<std::uint8_t> cornerJpeg(int w, int h, const std::vector<std::uint8_t>& app1) {
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    if (!app1.empty()) jpeg_write_marker(&info, JPEG_APP0 + 1, app1.data(), static_cast<unsigned>(app1.size()));
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
    while (info.next_scanline < info.image_height) {
        const bool top = static_cast<int>(info.next_scanline) < h / 2;
        for (int x = 0; x < w; ++x) {
            const bool red = top && x < w / 2;
            row[static_cast<std::size_t>(x * 3)] = red ? 255 : 0;
            row[static_cast<std::size_t>(x * 3 + 1)] = 0;
            row[static_cast<std::size_t>(x * 3 + 2)] = red ? 0 : 255;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

// A photo stored as the sensor saw it comes out upright: each of the eight
// orientations puts the red corner and the sides where the tag says, in
// either byte order; a damaged Exif block leaves the picture as stored.
TEST(PictureImport, JpegsComeOutUprightAsTheirExifOrientationSays) {
    struct Case {
        int orientation;
        bool big;
        int width, height;
        const char* corner;  // where the red quarter ends up
    };
    const Case cases[] = {{1, false, 48, 16, "top left"},    {2, true, 48, 16, "top right"},
                          {3, false, 48, 16, "bottom right"}, {4, true, 48, 16, "bottom left"},
                          {5, false, 16, 48, "top left"},    {6, false, 16, 48, "top right"},
                          {6, true, 16, 48, "top right"},    {7, true, 16, 48, "bottom right"},
                          {8, false, 16, 48, "bottom left"}};
    auto redCorner = [](const RgbaPicture& p) {
        auto red = [&](int x, int y) { return p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 4] > 200; };
        const int r = p.width - 2, b = p.height - 2;
        std::string where;
        for (const auto& [name, x, y] : {std::tuple{"top left", 1, 1}, std::tuple{"top right", r, 1},
                                         std::tuple{"bottom left", 1, b}, std::tuple{"bottom right", r, b}})
            if (red(x, y)) where += (where.empty() ? "" : ", ") + std::string(name);
        return where;
    };
    for (const Case& c : cases) {
        RgbaPicture out;
        std::string error;
        ASSERT_TRUE(decodePictureFile(cornerJpeg(48, 16, exifOrientationBlock(c.orientation, c.big)), out, error))
            << error;
        EXPECT_EQ(out.width, c.width) << "orientation " << c.orientation;
        EXPECT_EQ(out.height, c.height) << "orientation " << c.orientation;
        EXPECT_EQ(redCorner(out), c.corner) << "orientation " << c.orientation << (c.big ? " MM" : " II");
    }
    // Damaged or odd blocks: cut short, an entry past the block's end, an orientation out of range, no Exif at all.
    std::vector<std::uint8_t> cut = exifOrientationBlock(6, false);
    cut.resize(16);
    std::vector<std::uint8_t> far = exifOrientationBlock(6, false);
    far[10] = 0xF0;  // the first directory far past the end
    for (const auto& app1 : {cut, far, exifOrientationBlock(9, true), std::vector<std::uint8_t>{}}) {
        RgbaPicture out;
        std::string error;
        ASSERT_TRUE(decodePictureFile(cornerJpeg(48, 16, app1), out, error)) << error;
        EXPECT_EQ(out.width, 48);
        EXPECT_EQ(redCorner(out), "top left");
    }
}

TEST(PictureImport, TheDecoderRefusesWhatIsNoPicture) {
    RgbaPicture out;
    std::string error;
    const std::vector<std::vector<std::uint8_t>> bad = {{},
                                                        {'h', 'e', 'l', 'l', 'o'},
                                                        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0},
                                                        {0xFF, 0xD8, 0xFF, 0xE0, 0, 16}};
    for (const auto& bytes : bad) {
        EXPECT_FALSE(decodePictureFile(bytes, out, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(out.pixels.empty());
    }
}

}  // namespace
