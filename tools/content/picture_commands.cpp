// Pictures into the set files of a game folder without a full build: one
// PNG or JPEG picture into a chosen place (add-picture), or the pictures*.txt
// of a folder that holds nothing else (build), each into its own place of
// its set file with the set's other pictures kept.
#include <algorithm>
#include <iostream>

#include "content/content.h"
#include "data/memory_image.h"
#include "data/pictures.h"
#include "platform/common/picture_decode.h"
#include "platform/common/user_files.h"
#include "text/language.h"

namespace mq::content {

namespace {

// Puts the picture's block into `files` (set file name -> bytes), starting
// from the game folder's set file; false after a problem.
bool placeInSet(const std::string& gameDir, int n, const std::vector<std::uint8_t>& block,
                std::map<std::string, std::string>& files, const std::string& source, std::vector<Problem>& problems) {
    // Six pictures share a set file, so the quotient picks the file: picture 13 belongs to set 2,
    // as 13 / 6 is 2.
    const std::string name = pictureSetFileName(n / 6);
    // Bytes already updated in this run win over those on disk. Pictures 12 and 13 both go into
    // set 2; if the second started from the disk again, storing it would drop the first. A set
    // file found in neither leaves this empty.
    std::optional<std::string> old;
    if (auto it = files.find(name); it != files.end()) old = it->second;
    else old = readFileNoCase(gameDir, name);
    std::string why;
    auto updated = setFileWithPicture(old, n, block, why);
    if (!updated) {
        problems.push_back({name, "picture " + std::to_string(n), source, why});
        return false;
    }
    // Only a successful update is stored, so a failed picture leaves the set as it was before.
    // Nothing reaches the disk until writeAll.
    files[name] = *updated;
    return true;
}

// Stops at the first file that cannot be written. Each file is replaced whole, but those written
// before the failure stay, so the group is not one transaction.
bool writeAll(const std::string& gameDir, const std::map<std::string, std::string>& files) {
    for (const auto& [name, bytes] : files) {
        std::string error;
        if (!writeFile(gameDir + "/" + name, bytes, &error)) {
            std::cerr << fill(tr("{1}: cannot be written: {2}"), {gameDir + "/" + name, error}) << "\n";
            return false;
        }
    }
    return true;
}

}  // namespace

// The match is exact, including case; an unknown name gives no value, and the caller must decide
// what to do then.
std::optional<PictureBackground> pictureBackgroundNamed(const std::string& name) {
    static const std::map<std::string, PictureBackground> names = {{"auto", PictureBackground::Automatic},
                                                                   {"screen", PictureBackground::Screen},
                                                                   {"1", PictureBackground::Colour1},
                                                                   {"3", PictureBackground::Colour3},
                                                                   {"drawn", PictureBackground::AsDrawn}};
    auto it = names.find(name);
    if (it == names.end()) return std::nullopt;
    return it->second;
}

// Works in stages: read the sources, merge the blocks in memory, then write. Problems of a stage
// are printed together, and any of them ends the run with 1 before a set file is touched.
int buildPictures(const std::string& src, const std::string& gameDir) {
    std::vector<Problem> problems;
    Sources s;
    readPictureSources(src, s, problems);
    for (const Problem& p : problems) std::cout << describe(p) << '\n';
    if (!problems.empty()) return 1;
    std::map<std::string, std::string> files;
    for (const auto& [n, art] : s.pictures) {
        // A picture that fails only adds to the problems and the loop goes on, so one run reports
        // them all.
        if (auto block = pictureSourceBlock(s, n, art, problems))
            placeInSet(gameDir, n, *block, files, s.placeOf("picture " + std::to_string(n)), problems);
    }
    for (const Problem& p : problems) std::cout << describe(p) << '\n';
    // The order matters: writeAll runs only when the list is empty. It prints its own error, so
    // nothing more is said here.
    if (!problems.empty() || !writeAll(gameDir, files)) return 1;
    std::string names;
    for (const auto& [name, bytes] : files) names += (names.empty() ? "" : " ") + name;
    std::cout
        << fill(s.pictures.size() == 1
                    ? tr("built {1} picture into {2} of {3} (only pictures in {4}; the sets' other pictures kept)")
                    : tr("built {1} pictures into {2} of {3} (only pictures in {4}; the sets' other pictures kept)"),
                {std::to_string(s.pictures.size()), names, gameDir, src})
        << "\n";
    return 0;
}

int addPicture(const std::string& picture, const std::string& gameDir, int set, int place, PictureBackground choice) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    RgbaPicture rgba;
    // Decoding is tried only after a successful read, and both steps share `error`, so the message
    // printed belongs to the step that failed.
    if (readUserFileAt(picture, bytes, error) != FileStatus::Ok || !decodePictureFile(bytes, rgba, error)) {
        std::cerr << picture << ": " << error << '\n';
        return 1;
    }
    // Matched against the colours the game folder's settings play with.
    PictureMapping mapping;
    mapping.choice = choice;
    // The first 7 bytes are skipped and the next 20 decoded, so at least 27 are needed. With a
    // missing or shorter file the mapping keeps its default colours.
    if (auto parms = readFileNoCase(gameDir, "parms.dat"); parms && parms->size() >= 7 + 20) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(parms->data()) + 7;
        const GameSettings settings = decodeSettings(std::span<const std::uint8_t>(data, 20));
        // Brings the stored number into 0 to 255: -1 becomes 0 and 300 becomes 255.
        mapping.background = std::clamp<int>(settings.backgroundColor, 0, 255);
        // Only the lowest bit counts, so 2 selects palette 0 and 3 selects palette 1.
        mapping.palette = settings.paletteNumber & 1;
    }
    const MappedPicture mapped = mapPicture(rgba, mapping);
    // Set 2, place 1 gives picture 13, which placeInSet divides by 6 to find set 2 again. This
    // holds only for places 0 to 5; a place of 6 would mean the next set.
    const int n = set * 6 + place;
    std::map<std::string, std::string> files;
    std::vector<Problem> problems;
    if (!placeInSet(gameDir, n, pictureBlock(mapped), files, picture, problems)) {
        for (const Problem& p : problems) std::cerr << gameDir << "/" << describe(p) << '\n';
        return 1;
    }
    if (!writeAll(gameDir, files)) return 1;
    std::cout << fill(tr("picture {1} ({2} place {3}): {4} x {5} from {6}"),
                      {std::to_string(n), pictureSetFileName(set), std::to_string(place), std::to_string(mapped.width),
                       std::to_string(mapped.height), picture});
    // A negative number means there is no background colour to report, and the line ends after the
    // size and source.
    if (mapped.backgroundNumber >= 0)
        std::cout << fill(mapped.backgroundFound ? tr(", its background as colour {1}")
                                                 : tr(", its background (none found) as colour {1}"),
                          {std::to_string(mapped.backgroundNumber)});
    std::cout << '\n';
    return 0;
}

}  // namespace mq::content
