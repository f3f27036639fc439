// Reading the content sources and building the game's data files from them.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "content/content.h"
#include "data/bank.h"
#include "data/content_files.h"
#include "data/editor_text.h"
#include "data/memory_image.h"
#include "data/picture_import.h"
#include "devices/screen.h"
#include "platform/common/game_directory.h"
#include "platform/common/folder_listing.h"

namespace mq::content {

namespace fs = std::filesystem;

// ------------------------------------------------------------ art blocks --

int artColour(char c) {
    // Each colour has two spellings, its character in ArtChars and its digit, so a row may mix
    // them. Callers must test for -1 before using the result as a pixel.
    for (int i = 0; i < 4; ++i)
        if (c == ArtChars[i] || c == '0' + i) return i;
    return -1;
}

// Goes through pictureBlock, the encoder add-picture uses too, so figures and pictures from text
// get the same block layout as imported ones.
std::vector<std::uint8_t> spriteBlock(const Art& art) {
    MappedPicture picture;
    picture.width = art.width;
    picture.height = art.height;
    picture.pixels = art.pixels;
    return pictureBlock(picture);
}

std::optional<Art> blockArt(std::span<const std::uint8_t> place) {
    // The size must be checked before the width and height are read from the block, and the block
    // size they imply before any pixel is read. A place may be larger than its block; the bytes
    // after it are ignored.
    if (place.size() < 4) return std::nullopt;
    const int w = spriteWidth(place), h = spriteHeight(place);
    if (static_cast<std::size_t>(spriteBlockSize(w, h)) > place.size()) return std::nullopt;
    // Pixels are stored row by row, one byte each: in art 10 wide, x 3 of row 2 is at index 23.
    Art a{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h))};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            a.pixels[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint8_t>(spritePixel(place, x, y));
    return a;
}

std::string describe(const Problem& p) {
    std::string s = p.file;
    if (!p.item.empty()) s += ": " + p.item;
    if (!p.place.empty()) s += ": " + p.place;
    return s + (s.empty() ? "" : ": ") + (p.warning ? "warning: " : "") + p.message;
}

// The one table of figure names, offsets and place sizes. readSources checks names against it and
// buildFiles places the art by it, so a new entry also becomes a required sprite. It is built on
// the first call and shared afterwards.
const std::vector<Entry>& bankEntries() {
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> e = {
            {"prize", bank::PrizeSprite, bank::SmallPlace},
            {"prizeFlash", bank::PrizeFlashSprite, bank::SmallPlace},
            {"chaser", bank::ChaserSprite, bank::SmallPlace},
            {"playerUp", bank::PlayerUpSprite, bank::SmallPlace},
            {"playerDown", bank::PlayerDownSprite, bank::SmallPlace},
            {"playerLeft1", bank::PlayerLeftSprite1, bank::SmallPlace},
            {"playerLeft2", bank::PlayerLeftSprite2, bank::SmallPlace},
            {"playerRight1", bank::PlayerRightSprite1, bank::SmallPlace},
            {"playerRight2", bank::PlayerRightSprite2, bank::SmallPlace},
        };
        for (int d = 0; d < 10; ++d)
            e.push_back({"digit" + std::to_string(d), bank::DigitSprites + bank::SmallPlace * d, bank::SmallPlace});
        e.push_back({"header", bank::HeaderSprite, bank::HeaderPlace});
        // Names count from 1 but places from 0: indicator1 sits at IndicatorFrame1 itself and
        // indicator3 two places further on.
        for (int f = 1; f <= 5; ++f)
            e.push_back({"indicator" + std::to_string(f), bank::IndicatorFrame1 + bank::IndicatorPlace * (f - 1),
                         bank::IndicatorPlace});
        return e;
    }();
    return entries;
}

// ----------------------------------------------------------------- files --

std::optional<std::string> readFileNoCase(const std::string& dir, const std::string& name) {
    mq::GameDirectory folder(dir);
    std::vector<std::uint8_t> bytes;
    // Only a file that is not there gives an empty result. Any other failure throws, so a caller
    // cannot take an unreadable set file for an absent one and start afresh.
    switch (folder.read(name, bytes)) {
        case mq::FileStatus::Ok: return std::string(bytes.begin(), bytes.end());
        case mq::FileStatus::NotFound: return std::nullopt;
        default: throw ReadFailure((fs::path(dir) / folder.problem()).string());
    }
}

std::vector<std::string> folderFiles(const std::string& dir) {
    std::vector<std::string> names;
    std::string why;
    // `why` can be empty, in which case the text for a missing entry is used so that the message
    // always has a reason.
    if (mq::listRegularFiles(dir, names, why) != mq::FileStatus::Ok)
        throw ReadFailure(dir + ": " + (why.empty() ? std::strerror(ENOENT) : why));
    return names;
}

bool writeFile(const std::string& path, const std::string& bytes, std::string* error) {
    // Replaced atomically, as the game replaces its files: a temporary file
    // of an unpredictable name beside it, the old file's mode kept.
    if (mq::writeFileAtomically(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()))) return true;
    // errno must be read straight after the failed write, before another library call can change
    // it. Callers that need no reason may pass a null pointer.
    if (error) *error = std::strerror(errno);
    return false;
}

// An empty string means the path is usable. stat follows symbolic links, so a link to a regular
// file passes too.
std::string inputProblem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    return "";
}

// --------------------------------------------------------------- sources --

std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // getline removes only the line feed, so files with CR LF and with LF endings give the
        // same lines. A final line ending adds no empty line, while blank lines in between are
        // kept and hold the line count right.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

namespace {

std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t");
    // Without this test a line of blanks only would reach substr with a start of npos, which
    // throws.
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Only a semicolon in the first position counts. Passing a raw or a trimmed line therefore decides
// whether an indented comment is recognised.
bool isComment(const std::string& line) { return !line.empty() && line[0] == ';'; }

// Blocks of "header words" followed by rows up to a blank line or the next header.
struct Block {
    // The keyword itself is words[0], so a name or number is words[1] and "picture 7" has two
    // words.
    std::vector<std::string> words;
    int line = 0;
    std::vector<std::string> rows;
    std::vector<int> rowLines;  // the line of each row in the file
};

// Splits a text into blocks for one keyword and checks nothing else; counts, widths and characters
// are left to the callers. A header without rows still gives a block, so that they can report it.
std::vector<Block> blocks(const std::string& text, const std::string& keyword) {
    std::vector<Block> out;
    bool inBlock = false;
    int n = 0;
    for (const std::string& raw : textLines(text)) {
        ++n;
        // A comment is skipped before the blank-line test, so it can stand between two rows
        // without ending the block. Its line is still counted, which is why each row keeps its own
        // line number.
        if (isComment(raw)) continue;
        const std::string line = trim(raw);
        // The keyword must be the whole line or be followed by a space, so "pictures 3" does not
        // start a "picture" block.
        if (line.rfind(keyword + " ", 0) == 0 || line == keyword) {
            Block b;
            std::istringstream w(line);
            std::string word;
            while (w >> word) b.words.push_back(word);
            b.line = n;
            out.push_back(b);
            inBlock = true;
        } else if (line.empty()) {
            // Closes the block: lines after a blank one are dropped without a problem until the
            // next header.
            inBlock = false;
        } else if (inBlock) {
            out.back().rows.push_back(line);
            out.back().rowLines.push_back(n);
        }
    }
    return out;
}

// On failure the art may be left partly filled, so callers store it only when the result is true.
// Each failure adds exactly one problem, as parsing stops there.
bool parseArt(const Block& b, int scale, Art& art, const std::string& file, std::vector<Problem>& problems) {
    const std::string item = b.words.size() > 1 ? b.words[1] : "?";
    if (b.rows.empty()) {
        problems.push_back({file, item, "line " + std::to_string(b.line), "no rows of character art"});
        return false;
    }
    // The first row sets the width that all later rows must have.
    const int w = static_cast<int>(b.rows[0].size()), h = static_cast<int>(b.rows.size());
    art = Art{w * scale, h * scale, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * scale * scale))};
    for (int y = 0; y < h; ++y) {
        const std::string& row = b.rows[static_cast<std::size_t>(y)];
        const std::string place = "line " + std::to_string(b.rowLines[static_cast<std::size_t>(y)]);
        if (static_cast<int>(row.size()) != w) {
            problems.push_back(
                {file, item, place,
                 "row of " + std::to_string(row.size()) + " characters, the first has " + std::to_string(w)});
            return false;
        }
        for (int x = 0; x < w; ++x) {
            const int c = artColour(row[static_cast<std::size_t>(x)]);
            if (c < 0) {
                problems.push_back(
                    {file, item, place + " column " + std::to_string(x + 1),
                     std::string("'") + row[static_cast<std::size_t>(x)] + "' is no colour (.o x # or 0-3)"});
                return false;
            }
            // Each character becomes a square of scale x scale pixels. With rows of 3 characters
            // and scale 2 the art is 6 wide, and the character at x 1, y 1 fills indexes 14, 15,
            // 20 and 21.
            for (int sy = 0; sy < scale; ++sy)
                for (int sx = 0; sx < scale; ++sx)
                    art.pixels[static_cast<std::size_t>((y * scale + sy) * art.width + x * scale + sx)] =
                        static_cast<std::uint8_t>(c);
        }
    }
    return true;
}

// An absent file gives no value, so the caller can list it as missing among the other problems;
// any other read failure throws and ends the reading.
std::optional<std::string> readSource(const std::string& dir, const std::string& name) {
    const std::string path = (fs::path(dir) / name).string();
    std::string text, why;
    // A FIFO or device is refused: it would block the build for ever.
    switch (mq::readRegularFile(
        path, [&](std::string_view piece) { text.append(piece); }, why)) {
        case mq::FileStatus::Ok: break;
        case mq::FileStatus::NotFound: return std::nullopt;
        default: throw ReadFailure(path + ": " + why);
    }
    // An editor's byte-order mark is no part of the text.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
}

bool toInt(const std::string& s, int& v) {
    try {
        std::size_t used = 0;
        v = std::stoi(s, &used);
        // The whole text must be used, so "12x" is refused, though `v` already holds 12 by then.
        // Empty text and numbers too large for an int make stoi throw and also give false.
        return used == s.size();
    } catch (...) {
        return false;
    }
}

// Ties a name in parms.txt to a member of GameSettings, so one loop can set any of them without a
// branch for each.
struct SettingName {
    const char* name;
    i16 GameSettings::*field;
};
constexpr SettingName SettingNames[] = {
    {"soundOn", &GameSettings::soundOn},
    {"joystickOn", &GameSettings::joystickOn},
    {"skillLevel", &GameSettings::skillLevel},
    {"startLives", &GameSettings::startLives},
    {"chaserStyle", &GameSettings::chaserStyle},
    {"clearHighScores", &GameSettings::clearHighScores},
    {"topicNumber", &GameSettings::topicNumber},
    {"backgroundColor", &GameSettings::backgroundColor},
    {"paletteNumber", &GameSettings::paletteNumber},
    {"prizeCount", &GameSettings::prizeCount},
};

}  // namespace

namespace {

// "titles.txt" (already in the game's bytes, CR LF lines): one title per
// line, written so that the game's item reader gives each back whole: a
// title with a comma or outer blanks goes between double quotes (a line
// already between quotes stays as it is).
std::string quoteTitles(const std::string& cp437Text, std::vector<Problem>& problems) {
    std::string out;
    // Titles count from 0 and lines from 1, hence the n + 1 in the message.
    int n = 0;
    for (const std::string& title : textLines(cp437Text)) {
        // The length test keeps a lone double quote from counting as both the opening and the
        // closing one.
        const bool quoted = title.size() >= 2 && title.front() == '"' && title.back() == '"';
        auto item = quoted ? std::optional<std::string>(title) : itemText(title);
        if (!item) {
            problems.push_back(
                {"titles.txt", "title " + std::to_string(n), "line " + std::to_string(n + 1),
                 "a double quote in a title that needs quotes (a comma or outer blanks) cannot be read back"});
            // The title is kept as it stands after the problem, so the titles behind it keep their
            // numbers and can be checked in the same run.
            item = title;
        }
        // textLines took the line endings off, so each title gets its CR LF back here.
        out += *item + "\r\n";
        ++n;
    }
    return out;
}

}  // namespace

// Used by the full build and the pictures-only build alike. Pictures from several files go into
// one numbered collection, and a bad block is reported and passed over.
void readPictureSources(const std::string& dir, Sources& s, std::vector<Problem>& problems) {
    std::vector<std::string> pictureFiles;
    for (const std::string& n : folderFiles(dir))
        if (n.rfind("pictures", 0) == 0 && n.ends_with(".txt")) pictureFiles.push_back(n);
    for (const std::string& file : pictureFiles) {
        for (const Block& b : blocks(*readSource(dir, file), "picture")) {
            int n = -1, scale = 1;
            // toInt comes before the range test because it fills `scale`. "picture 7 scale 2"
            // passes; a scale of 0 or 9 does not and is reported as a bad header.
            const bool scaled =
                b.words.size() == 4 && b.words[2] == "scale" && toInt(b.words[3], scale) && scale >= 1 && scale <= 8;
            if ((b.words.size() != 2 && !scaled) || !toInt(b.words[1], n) || n < 0 || n > 32767) {
                problems.push_back({file, "", "line " + std::to_string(b.line),
                                    "a picture header is \"picture N\" or \"picture N scale S\" (S 1 to 8)"});
                continue;
            }
            // Numbers must be unique across all the picture files, not just within one, and the
            // first definition stays. A picture whose art failed was never stored, so it does not
            // count as a first one.
            if (s.pictures.count(n)) {
                problems.push_back(
                    {file, "picture " + std::to_string(n), "line " + std::to_string(b.line), "defined twice"});
                continue;
            }
            Art a;
            if (parseArt(b, scale, a, file, problems)) {
                s.pictures[n] = a;
                // The origin is kept under the same "picture N" key that later steps pass to
                // placeOf, so a problem found while building can still name the file and line.
                s.places["picture " + std::to_string(n)] = file + " line " + std::to_string(b.line);
            }
        }
    }
}

bool onlyPictureSources(const std::string& dir) {
    bool pictures = false;
    for (const std::string& n : folderFiles(dir)) {
        // One source of the full build is enough to refuse. The prefix "title" covers titles.txt
        // and the numbered word lists together.
        if (n == "mazes.txt" || n == "sprites.txt" || n == "parms.txt" || n.rfind("title", 0) == 0) return false;
        pictures = pictures || (n.rfind("pictures", 0) == 0 && n.ends_with(".txt"));
    }
    return pictures;
}

// Gathers as many problems as it can in one pass instead of stopping at the first. The result is
// returned even with problems, so the caller must look at the list before relying on it.
Sources readSources(const std::string& dir, std::vector<Problem>& problems) {
    Sources s;
    // Every maze starts as 19 full rows of floor, so buildFiles can index any row and column even
    // when a maze is missing or a row was refused.
    for (auto& m : s.mazes) m.fill(std::string(35, '.'));

    // Mazes: "maze N" and 19 rows of 35 characters.
    if (auto text = readSource(dir, "mazes.txt")) {
        std::array<bool, 9> seen{};
        for (const Block& b : blocks(*text, "maze")) {
            int m = -1;
            if (b.words.size() != 2 || !toInt(b.words[1], m) || m < 0 || m > 8) {
                problems.push_back({"mazes.txt", "", "line " + std::to_string(b.line),
                                    "a maze header is \"maze N\" with N from 0 to 8"});
                continue;
            }
            const std::string item = "maze " + std::to_string(m);
            if (b.rows.size() != 19) {
                problems.push_back({"mazes.txt", item, "line " + std::to_string(b.line),
                                    std::to_string(b.rows.size()) + " rows, a maze has 19"});
                continue;
            }
            // Marked before the rows are checked, so a maze with a bad row is reported for that
            // row and not also as missing. One with the wrong number of rows never gets here and
            // is reported both ways.
            seen[static_cast<std::size_t>(m)] = true;
            for (int r = 0; r < 19; ++r) {
                const std::string& row = b.rows[static_cast<std::size_t>(r)];
                const std::string place =
                    "row " + std::to_string(r) + ", line " + std::to_string(b.rowLines[static_cast<std::size_t>(r)]);
                if (row.size() != 35 || row.find_first_not_of("#.") != std::string::npos)
                    problems.push_back(
                        {"mazes.txt", item, place, "a row is 35 characters of '#' (wall) and '.' (floor)"});
                else s.mazes[static_cast<std::size_t>(m)][static_cast<std::size_t>(r)] = row;
            }
        }
        for (int m = 0; m < 9; ++m)
            if (!seen[static_cast<std::size_t>(m)])
                problems.push_back({"mazes.txt", "maze " + std::to_string(m), "", "missing"});
    } else {
        problems.push_back({"mazes.txt", "", "", "missing"});
    }

    // Figures: "sprite NAME" and character art.
    if (auto text = readSource(dir, "sprites.txt")) {
        for (const Block& b : blocks(*text, "sprite")) {
            if (b.words.size() != 2) {
                problems.push_back(
                    {"sprites.txt", "", "line " + std::to_string(b.line), "a sprite header is \"sprite NAME\""});
                continue;
            }
            const auto& e = bankEntries();
            // Refusing unknown names matters because buildFiles looks up only the names in
            // bankEntries; a misspelt figure would otherwise be dropped in silence.
            if (std::none_of(e.begin(), e.end(), [&](const Entry& x) { return x.name == b.words[1]; })) {
                problems.push_back(
                    {"sprites.txt", b.words[1], "line " + std::to_string(b.line), "no such figure in mz.dat"});
                continue;
            }
            Art a;
            if (parseArt(b, 1, a, "sprites.txt", problems)) {
                s.sprites[b.words[1]] = a;
                s.places[b.words[1]] = "line " + std::to_string(b.line);
            }
        }
        for (const Entry& e : bankEntries())
            if (!s.sprites.count(e.name)) problems.push_back({"sprites.txt", e.name, "", "missing"});
    } else {
        problems.push_back({"sprites.txt", "", "", "missing"});
    }

    // Pictures are optional: a folder without any adds no problem, unlike the mazes, sprites,
    // settings and titles.
    readPictureSources(dir, s, problems);

    // Settings: "name = value".
    if (auto text = readSource(dir, "parms.txt")) {
        int n = 0;
        std::map<std::string, int> firstLine;  // setting -> its line
        for (const std::string& raw : textLines(*text)) {
            ++n;
            const std::string line = trim(raw);
            // The line is trimmed before the test, so an indented comment is allowed here, while
            // in the block files it would count as a row.
            if (line.empty() || isComment(line)) continue;
            const auto eq = line.find('=');
            const std::string name = eq == std::string::npos ? line : trim(line.substr(0, eq));
            int value = 0;
            auto it = std::find_if(std::begin(SettingNames), std::end(SettingNames),
                                   [&](const SettingName& x) { return name == x.name; });
            // The missing '=' must be tested first, since the value is cut out from behind it. The
            // range is that of the 16-bit fields, so 32768 is refused instead of wrapping round in
            // the cast below.
            if (eq == std::string::npos || it == std::end(SettingNames) || !toInt(trim(line.substr(eq + 1)), value) ||
                value < -32768 || value > 32767)
                problems.push_back({"parms.txt", name, "line " + std::to_string(n),
                                    "a setting is \"name = number\" with a name of the game's settings"});
            else if (auto seen = firstLine.find(name); seen != firstLine.end())
                problems.push_back({"parms.txt", name, "line " + std::to_string(n),
                                    "set twice (first on line " + std::to_string(seen->second) + ")"});
            else {
                // Only accepted lines are remembered, so a correct line after a faulty one for the
                // same setting is not called a repeat.
                firstLine[name] = n;
                s.settings.*(it->field) = static_cast<i16>(value);
            }
        }
    } else {
        problems.push_back({"parms.txt", "", "", "missing"});
    }

    // Titles and word lists: the text files themselves.
    for (int t = -1; t < 8; ++t) {
        // The round with t at -1 reads titles.txt; 0 to 7 read title0.txt to title7.txt.
        const std::string name = t < 0 ? "titles.txt" : "title" + std::to_string(t) + ".txt";
        auto text = readSource(dir, name);
        if (!text) {
            problems.push_back({name, "", "", "missing"});
            continue;
        }
        GameFileText converted = utf8ToGameFile(*text);
        for (const TextProblem& p : converted.problems)
            problems.push_back(
                {name, "", "line " + std::to_string(p.line) + " column " + std::to_string(p.column), p.message});
        // Quoting works on the game's bytes and so must follow the conversion. Only the list of
        // titles is quoted; the word lists are stored as converted.
        s.textFiles[name] = t < 0 ? quoteTitles(converted.bytes, problems) : converted.bytes;
    }
    return s;
}

std::optional<std::vector<std::uint8_t>> pictureSourceBlock(const Sources& s, int n, const Art& art,
                                                            std::vector<Problem>& problems) {
    auto block = spriteBlock(art);
    // The limit is on the encoded block, not the pixel count. A smaller block is returned at its
    // own length, and the caller deals with the rest of the place.
    if (block.size() <= static_cast<std::size_t>(PicturePlaceSize)) return block;
    problems.push_back({"pictures", "picture " + std::to_string(n), s.placeOf("picture " + std::to_string(n)),
                        std::to_string(art.width) + " x " + std::to_string(art.height) + " takes " +
                            std::to_string(block.size()) + " bytes, a picture place holds 1106"});
    return std::nullopt;
}

std::map<std::string, std::string> buildPictureSets(const Sources& s, std::vector<Problem>& problems) {
    std::map<std::string, std::string> files;
    // Picture n in place n mod 6 of set n / 6.
    std::map<int, std::vector<std::uint8_t>> sets;
    for (const auto& [n, art] : s.pictures) {
        auto& set = sets[n / 6];
        // Zeroed only when the set is first met, so a second picture of the same set does not wipe
        // the first. Unlike placeInSet, this starts from nothing: places without a picture stay
        // zero.
        if (set.empty()) set.assign(PictureSetSize, 0);
        // Picture 13 goes to set 2, one place size from the start. A picture that is too large is
        // reported and its place left zero; the size check also keeps the copy from running into
        // the next place.
        if (auto block = pictureSourceBlock(s, n, art, problems))
            std::copy(block->begin(), block->end(), set.begin() + PicturePlaceSize * (n % 6));
    }
    for (const auto& [set, data] : sets) files["set" + std::to_string(set) + ".dat"] = makeImage(data);
    return files;
}

// Returns all files in memory, keyed by name, and writes none. They are returned even when
// problems were added, so the caller must check the list before writing.
std::map<std::string, std::string> buildFiles(const Sources& s, std::vector<Problem>& problems) {
    std::map<std::string, std::string> files;

    // mz.dat: the nine plans, then every figure in its place.
    std::vector<std::uint8_t> bankData(BankSize, 0);
    for (int m = 0; m < 9; ++m)
        for (int r = 0; r < 19; ++r)
            for (int c = bank::FirstBlockColumn; c <= bank::LastBlockColumn; ++c) {
                // Bit columns run three ahead of the text, so the first character of a row is
                // column 3. Floor needs no action because the bank starts as zeros.
                if (s.mazes[static_cast<std::size_t>(m)][static_cast<std::size_t>(r)]
                           [static_cast<std::size_t>(c - 3)] != '#')
                    continue;
                // A row takes 6 bytes, three 16-bit words with the low byte first. In maze 0, row
                // 2, column 20 is bit 4 of the second word, so byte 14 gets 16; column 28 is bit
                // 12 and puts 16 into byte 15.
                const std::size_t at = static_cast<std::size_t>(bank::MazeSize * m + 6 * r + 2 * (c / 16));
                const unsigned bit = 1u << (c % 16);
                bankData[at] |= static_cast<std::uint8_t>(bit & 0xFF);
                bankData[at + 1] |= static_cast<std::uint8_t>(bit >> 8);
            }
    for (const Entry& e : bankEntries()) {
        auto it = s.sprites.find(e.name);
        if (it == s.sprites.end()) continue;
        const auto block = spriteBlock(it->second);
        // A block longer than its place would overwrite what follows in the bank, so it is
        // reported and left out. A shorter one is copied to the start, and the rest of the place
        // stays zero.
        if (static_cast<int>(block.size()) > e.place) {
            problems.push_back(
                {"sprites.txt", e.name, s.placeOf(e.name),
                 std::to_string(block.size()) + " bytes, its place in mz.dat holds " + std::to_string(e.place)});
            continue;
        }
        std::copy(block.begin(), block.end(), bankData.begin() + e.offset);
    }
    files["mz.dat"] = makeImage(bankData);

    for (auto& [name, bytes] : buildPictureSets(s, problems)) files[name] = bytes;

    // The area starts as zeros, so bytes that encodeSettings does not set are the same in every
    // build.
    std::vector<std::uint8_t> parms(SettingsAreaSize, 0);
    encodeSettings(s.settings, parms);
    files["parms.dat"] = makeImage(parms);

    // A byte 26 after the last line, as the game and the menu end theirs: the
    // mark of a file in the game's own form, whatever its letters.
    for (const auto& [name, text] : s.textFiles) files[name] = text + '\x1a';

    // This file takes nothing from the sources, so writing the result of a full build replaces an
    // existing his.txt.
    const Bytes his = emptyHighScoresBytes();
    files["his.txt"] = std::string(his.begin(), his.end());
    return files;
}

}  // namespace mq::content
