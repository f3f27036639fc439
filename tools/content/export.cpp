// Data files back into sources: "mz.dat", picture sets, "parms.dat" and the
// text files. Building the exported sources gives the same bytes again.
#include <sstream>

#include "content/content.h"
#include "data/editor_text.h"
#include "data/bank.h"
#include "data/memory_image.h"

namespace mq::content {

namespace {

// The largest factor by which the art is an enlargement of a smaller one.
int artScale(const Art& a) {
    // The largest factor is tried first, so the first hit is the answer: art made of 4x4 blocks
    // gives 4, although 2 would fit as well. Art without pixels would pass at 8 at once, so
    // exportFile skips such art before it asks.
    for (int s = 8; s > 1; --s) {
        // A factor has to divide both sides, otherwise the last block of a row or column would be
        // cut short and could not be enlarged back.
        if (a.width % s || a.height % s) continue;
        bool same = true;
        // Each pixel is compared with the top left pixel of its block: with s = 4, pixel (6, 9) is
        // compared with (4, 8).
        for (int y = 0; y < a.height && same; ++y)
            for (int x = 0; x < a.width && same; ++x) same = a.at(x, y) == a.at(x - x % s, y - y % s);
        if (same) return s;
    }
    return 1;
}

// Writes one character for each block of scale x scale pixels, taken from its top left pixel. The
// scale must be 1 or a factor found by artScale, or pixels that differ inside a block are lost.
void writeArt(std::ostringstream& out, const Art& a, int scale) {
    for (int y = 0; y < a.height; y += scale) {
        for (int x = 0; x < a.width; x += scale) out << ArtChars[a.at(x, y)];
        out << '\n';
    }
    out << '\n';
}

// Sets data only on success. On failure one problem is added, and exportFile returns its still
// empty map.
bool imageData(const std::string& name, const std::string& bytes, std::string& data, std::vector<Problem>& problems) {
    const ImageBytes image = readImageBytes(bytes);
    if (!image.header) {
        problems.push_back({name, "", "", "not a memory image file"});
        return false;
    }
    if (image.error) {
        problems.push_back({name, "", "", "shorter than its length field"});
        return false;
    }
    data.assign(image.data.begin(), image.data.end());
    return true;
}

}  // namespace

std::map<std::string, std::string> exportFile(const std::string& name, const std::string& bytes,
                                              std::vector<Problem>& problems) {
    std::map<std::string, std::string> out;
    std::string data;
    if (name == "mz.dat") {
        if (!imageData(name, bytes, data, problems)) return out;
        // Brings the data to exactly BankSize: zeros fill up a short image, and bytes beyond the
        // size are dropped. This has to come before the pointer below is taken, since a resize may
        // move the bytes.
        data.resize(BankSize, '\0');
        const auto* d = reinterpret_cast<const std::uint8_t*>(data.data());
        const std::span<const std::uint8_t> bankData(d, data.size());
        std::ostringstream mazes;
        mazes << "; Nine mazes, 19 rows of block columns 3 to 37: '#' wall, '.' floor.\n\n";
        for (int m = 0; m < 9; ++m) {
            mazes << "maze " << m << '\n';
            for (int r = 0; r < 19; ++r) {
                // Columns 0 to 2 are not written, so each row has 35 characters and the first one
                // stands for column 3.
                for (int c = 3; c <= 37; ++c) mazes << (bank::mazeWall(bankData, m, r, c) ? '#' : '.');
                mazes << '\n';
            }
            mazes << '\n';
        }
        out["mazes.txt"] = mazes.str();
        std::ostringstream sprites;
        sprites << "; Figures of mz.dat, one character per colour: . 0, o 1, x 2, # 3.\n\n";
        for (const Entry& e : bankEntries()) {
            // The span covers the entry's own place and nothing after it, so blockArt is not
            // handed bytes of the next figure.
            auto a = blockArt(std::span<const std::uint8_t>(d + e.offset, static_cast<std::size_t>(e.place)));
            if (!a || a->width == 0 || a->height == 0) {
                // The loop goes on after a bad figure, so one run names all of them.
                problems.push_back({name, e.name, "", "no figure in its place"});
                continue;
            }
            sprites << "sprite " << e.name << '\n';
            writeArt(sprites, *a, 1);
        }
        out["sprites.txt"] = sprites.str();
    } else if (name.rfind("set", 0) == 0 && name.size() > 7 && name.substr(name.size() - 4) == ".dat") {
        // The names the game builds: "set" and the number of a picture
        // 0..32767 divided by 6, without sign or leading zeros.
        const std::string digits = name.substr(3, name.size() - 7);
        // At most four digits keep stoi within range, and 5461 needs no more. "set0.dat" passes by
        // its single digit, while "set007.dat" fails by its leading zero.
        const bool plain = digits.size() <= 4 && digits.find_first_not_of("0123456789") == std::string::npos &&
                           (digits.size() == 1 || digits[0] != '0');
        const int set = plain ? std::stoi(digits) : -1;
        if (set < 0 || set > 32767 / 6) {
            problems.push_back({name, "", "", "not a picture set the game reads: set0.dat to set5461.dat"});
            return out;
        }
        if (!imageData(name, bytes, data, problems)) return out;
        data.resize(PictureSetSize, '\0');
        std::ostringstream pictures;
        pictures << "; Pictures of " << name << ", one character per colour: . 0, o 1, x 2, # 3.\n\n";
        for (int p = 0; p < 6; ++p) {
            auto a = blockArt(std::span<const std::uint8_t>(
                reinterpret_cast<const std::uint8_t*>(data.data()) + PicturePlaceSize * p, PicturePlaceSize));
            // An empty place is no problem here, unlike in mz.dat: the picture is left out and the
            // others keep their numbers.
            if (!a || a->width == 0 || a->height == 0) continue;
            const int scale = artScale(*a);
            // The number follows from set and place: place 3 of set 2 is picture 15.
            pictures << "picture " << 6 * set + p;
            // An enlarged picture is written small with its factor: 64 x 40 pixels in 2x2 blocks
            // become 32 x 20 characters and "scale 2".
            if (scale > 1) pictures << " scale " << scale;
            pictures << '\n';
            writeArt(pictures, *a, scale);
        }
        out["pictures" + std::to_string(set) + ".txt"] = pictures.str();
    } else if (name == "parms.dat") {
        if (!imageData(name, bytes, data, problems)) return out;
        data.resize(SettingsAreaSize, '\0');
        const GameSettings s = decodeSettings(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
        std::ostringstream p;
        p << "; The game's settings.\n"
          << "soundOn = " << s.soundOn << "\njoystickOn = " << s.joystickOn << "\nskillLevel = " << s.skillLevel
          << "\nstartLives = " << s.startLives << "\nchaserStyle = " << s.chaserStyle
          << "\nclearHighScores = " << s.clearHighScores << "\ntopicNumber = " << s.topicNumber
          << "\nbackgroundColor = " << s.backgroundColor << "\npaletteNumber = " << s.paletteNumber
          << "\nprizeCount = " << s.prizeCount << '\n';
        out["parms.txt"] = p.str();
    } else if (name == "titles.txt" || (name.rfind("title", 0) == 0 && name.size() == 10 && name.substr(6) == ".txt")) {
        // These are plain text without an image header, so imageData is not called, and the source
        // keeps the data file's name.
        out[name] = gameFileToUtf8(bytes);
    } else {
        problems.push_back({name, "", "", "export knows mz.dat, set<n>.dat, parms.dat, titles.txt and title<n>.txt"});
    }
    return out;
}

}  // namespace mq::content
