// The content tool: the default content builds and keeps every rule, each
// kind of broken content is caught, export and build are inverse, and
// pictures import into the nearest colours.
#ifdef MQ_HAVE_CONTENT_TOOL

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "content/content.h"
#include "data/content_files.h"
#include "data/editor_text.h"
#include "data/wordlist.h"
#include "data/memory_image.h"
#include "devices/files.h"
#include "game/control.h"
#include "menu/menu_model.h"
#include "support/fixtures.h"
#include "support/test_platform.h"

namespace {

using namespace mq::content;
namespace fs = std::filesystem;

const std::string ContentDir = std::string(MQ_SOURCE_DIR) + "/content";
const std::string FixtureDir = std::string(MQ_SOURCE_DIR) + "/tests/fixtures/content";

// Warnings are left out, so an empty string means that nothing was refused, though there may still
// be warnings.
std::string errors(const std::vector<Problem>& problems) {
    std::string s;
    for (const Problem& p : problems)
        if (!p.warning) s += describe(p) + "\n";
    return s;
}

Sources defaultSources() {
    std::vector<Problem> problems;
    Sources s = readSources(ContentDir, problems);
    // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
    // function that returns one. After a failure the caller still gets whatever was read.
    EXPECT_EQ(errors(problems), "");
    return s;
}

std::map<std::string, std::string> build(const Sources& s) {
    std::vector<Problem> problems;
    auto files = buildFiles(s, problems);
    EXPECT_EQ(errors(problems), "");
    return files;
}

// A fixture replaces one maze, one figure or one text file of the default
// content: "replace maze N", "replace sprite NAME" or "replace file NAME",
// then the rows or the text.
void applyFixture(Sources& s, const std::string& name) {
    std::ifstream in(FixtureDir + "/" + name);
    ASSERT_TRUE(in) << name;
    std::string line, what, target;
    std::vector<std::string> rows;
    while (std::getline(in, line)) {
        // Lines starting with a semicolon are notes, before the heading as well as among the rows.
        if (!line.empty() && line[0] == ';') continue;
        // The first line that yields a second word is the heading; from then on every line that is
        // not a note belongs to the replacement.
        if (what.empty()) {
            std::istringstream w(line);
            std::string replace;
            w >> replace >> what >> target;
            continue;
        }
        rows.push_back(line);
    }
    if (what == "maze") {
        // An ASSERT here leaves only this function. The calling test goes on with the default
        // content unchanged, so its own expectations may fail as well.
        ASSERT_EQ(rows.size(), 19u) << name;
        for (int r = 0; r < 19; ++r) s.mazes[std::stoul(target)][r] = rows[r];
    } else if (what == "sprite") {
        // The width is taken from the first row and the pixels are appended row after row, so all
        // rows must be equally long or the picture is skewed.
        Art a{static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {}};
        for (const std::string& r : rows)
            for (char c : r) a.pixels.push_back(static_cast<std::uint8_t>(artColour(c)));
        s.sprites[target] = a;
    } else {
        ASSERT_EQ(what, "file") << name;
        std::string text;
        for (const std::string& r : rows) text += r + "\n";
        // Fixtures are written in UTF-8 and stored in the game's character set. Characters that
        // could not be converted are not reported here.
        s.textFiles[target] = mq::utf8ToGameFile(text).bytes;
    }
}

TEST(Content, DefaultContentBuildsAndKeepsEveryRule) {
    const auto files = build(defaultSources());
    EXPECT_EQ(errors(checkFiles(files)), "");
    // The game directory made by the build step holds the same content.
    EXPECT_EQ(errors(checkDirectory(MQ_GAME_DIR)), "");
    // (his.txt is left out: a game played there writes its scores.)
    for (const auto& [name, bytes] : files) {
        if (name == "his.txt") continue;
        // A missing file reads as empty and so differs from any built file that has content.
        EXPECT_EQ(readFileNoCase(MQ_GAME_DIR, name).value_or(""), bytes) << name;
    }
}

TEST(Content, DefaultSettingsTopicsAndEmptyHighScores) {
    const auto files = build(defaultSources());
    std::vector<std::uint8_t> area(20);
    const std::string& parms = files.at("parms.dat");
    ASSERT_EQ(parms.size(), 27u);
    // Skips the 7 bytes before the settings area; the size check above makes the remaining 27 - 7
    // = 20 bytes fill the area exactly.
    std::copy(parms.begin() + 7, parms.end(), area.begin());
    const mq::GameSettings s = mq::decodeSettings(area);
    EXPECT_EQ(s.soundOn, 1);
    EXPECT_EQ(s.joystickOn, 0);
    EXPECT_EQ(s.skillLevel, 1);
    EXPECT_EQ(s.startLives, 3);
    EXPECT_EQ(s.chaserStyle, 1);
    EXPECT_EQ(s.topicNumber, 0);
    EXPECT_EQ(s.prizeCount, -1);
    // Five blocks of an empty line and a 0, closed by the end-of-file character 0x1A.
    EXPECT_EQ(files.at("his.txt"), std::string("\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\x1a"));

    // Eight topics of 12 to 20 entries; pictures in three or more, one
    // sorting topic in mode 3, one with magnified words.
    int pictured = 0, sorting = 0, magnified = 0;
    for (int t = 0; t < 8; ++t) {
        mq::ItemReader in(files.at("title" + std::to_string(t) + ".txt"));
        mq::i16 last = 0, mode = 0, magnify = 0, picture = 0;
        bool overflow = false;
        // The three numbers have to be read in this order, as the reader moves on with each call.
        // The first is the index of the last entry, not the number of entries: 11 to 19 stands for
        // 12 to 20.
        ASSERT_TRUE(in.readInteger(last, overflow) && in.readInteger(mode, overflow) &&
                    in.readInteger(magnify, overflow));
        EXPECT_GE(last, 11) << t;
        EXPECT_LE(last, 19) << t;
        int withPicture = 0;
        std::string word;
        for (int i = 0; i <= last; ++i)
            for (int k = 0; k < 2; ++k) {
                ASSERT_TRUE(in.readString(word) && in.readInteger(picture, overflow));
                // Only the left word of an entry is counted, and -1 means no picture.
                withPicture += k == 0 && picture >= 0;
            }
        // A topic counts as pictured when more than half its entries have a picture: with 12
        // entries, 7 are enough and 6 are not.
        pictured += 2 * withPicture > last + 1;
        sorting += mode == 3;
        magnified += magnify != 0;
    }
    EXPECT_GE(pictured, 3);
    EXPECT_GE(sorting, 1);
    EXPECT_GE(magnified, 1);
    int sets = 0;
    // rfind with start 0 can match only at the beginning, so this is a prefix test.
    for (const auto& [name, bytes] : files) sets += name.rfind("set", 0) == 0;
    EXPECT_GE(sets, 3);
    // The literal is split because a hex escape takes every hex digit that follows, and the c of
    // "cole" would be read as part of it.
    EXPECT_NE(files.at("title3.txt")
                  .find("\x82"
                        "cole"),
              std::string::npos);  // "école" in the game's character set
}

// file and item must match exactly, while message need only occur somewhere in the problem's
// description.
struct Fault {
    const char* fixture;
    const char* file;
    const char* item;
    const char* message;
};

class ContentFault : public ::testing::TestWithParam<Fault> {};

TEST_P(ContentFault, CheckReportsIt) {
    const Fault f = GetParam();
    Sources s = defaultSources();
    applyFixture(s, f.fixture);
    std::vector<Problem> built;
    // Problems found while building are collected but not looked at; the fault has to be reported
    // by the check of the finished files.
    const auto files = buildFiles(s, built);
    const auto problems = checkFiles(files);
    bool found = false;
    // Other problems may come along with the expected one, since a single broken maze can break
    // several rules. A warning does not count.
    for (const Problem& p : problems)
        found = found || (!p.warning && p.file == f.file && p.item == f.item &&
                          describe(p).find(f.message) != std::string::npos);
    EXPECT_TRUE(found) << f.fixture << " gave:\n" << errors(problems);
}

INSTANTIATE_TEST_SUITE_P(
    Content, ContentFault,
    ::testing::Values(
        Fault{"trapped-chaser.txt", "mz.dat", "maze 0", "chaser at (31,171): a chaser there has no open way"},
        Fault{"off-grid-wall.txt", "mz.dat", "maze 0", "meets a wall off the turning grid"},
        Fault{"unreachable-prize.txt", "mz.dat", "maze 0", "prize cell (13,4): the player cannot reach the prize"},
        Fault{"no-exit.txt", "mz.dat", "maze 0", "no opening on the left"},
        Fault{"trail.txt", "mz.dat", "playerRight1", "leaves a trail"},
        Fault{"prize-outline.txt", "mz.dat", "prize", "does not first meet colour 3"},
        Fault{"chaser-column.txt", "mz.dat", "chaser", "first pixel column must be blank"},
        Fault{"long-word.txt", "title0.txt", "entry 1 left", "16 characters, a word has at most 15"},
        Fault{"missing-picture.txt", "title4.txt", "entry 1 left", "set16.dat is missing"},
        Fault{"comma-word.txt", "title3.txt", "entry 1 left picture", "\"cream\" is not a number"},
        Fault{"last-entry.txt", "title1.txt", "lastEntry", "20 is outside 0 to 19"},
        Fault{"long-title.txt", "titles.txt", "title 1", "39 characters"},
        Fault{"few-prize-cells.txt", "mz.dat", "maze 0", "3 acceptable prize cells, at least 12"}),
    [](const ::testing::TestParamInfo<Fault>& i) {
        std::string n = i.param.fixture;
        n = n.substr(0, n.find('.'));
        // Test names may hold only letters, digits and underscores, so "trapped-chaser.txt" loses
        // its ending and its hyphen and becomes "trappedchaser".
        std::erase(n, '-');
        return n;
    });

TEST(Content, MagnifiedWordsThatLeaveThePlayfieldAreRefused) {
    Sources s = defaultSources();
    applyFixture(s, "magnified-words.txt");
    std::vector<std::string> refused;
    for (const Problem& p : checkFiles(build(s)))
        if (p.file == "title0.txt") {
            EXPECT_FALSE(p.warning) << describe(p);
            refused.push_back(p.item + " " + p.place);
        }
    // The whole list is compared, in order, so a further word of this topic being refused fails
    // the test just as a missing one does.
    EXPECT_EQ(refused, (std::vector<std::string>{"entry 1 left \"strawberry\"", "entry 1 right \"pineapple\""}));
}

// The content check and the menu's Play give one verdict for the same
// folder: the check fails exactly where Play refuses, and a folder the check
// passes (with warnings or none) plays.
TEST(Content, TheCheckAndThePlayGiveOneVerdict) {
    using Files = std::map<std::string, std::string>;
    // Turns a change to the settings into a change to the file set: parms.dat is decoded, altered
    // and encoded again. Several can be applied one after another, each working on the result of
    // the one before.
    auto settings = [](void (*change)(mq::GameSettings&)) {
        return [change](Files& f) {
            mq::GameSettings s = mq::parseSettings(mq::Bytes(f["parms.dat"].begin(), f["parms.dat"].end())).settings;
            change(s);
            const mq::Bytes b = mq::settingsBytes(s);
            f["parms.dat"] = std::string(b.begin(), b.end());
        };
    };
    // A null fixture or change means that this part of the default content is left alone.
    struct Case {
        const char* name;
        const char* fixture;  // of the topic played, 0
        std::function<void(Files&)> change;
        bool plays;
    };
    const Case cases[] = {
        {"the default content", nullptr, nullptr, true},
        {"words too long for Large words", "magnified-words.txt", nullptr, false},
        {"a word too long", "long-word.txt", nullptr, false},
        {"19 lives", nullptr, settings([](mq::GameSettings& s) { s.startLives = 19; }), false},
        {"12 lives", nullptr, settings([](mq::GameSettings& s) { s.startLives = 12; }), true},
        {"skill 5", nullptr, settings([](mq::GameSettings& s) { s.skillLevel = 5; }), true},
        {"prizes 4", nullptr, settings([](mq::GameSettings& s) { s.prizeCount = 4; }), false},
        {"no his.txt, scores cleared", nullptr,
         [&](Files& f) {
             // Asking for cleared scores makes the missing file acceptable; the last case removes
             // it without asking and is refused.
             f.erase("his.txt");
             settings([](mq::GameSettings& s) { s.clearHighScores = 1; })(f);
         },
         true},
        {"no his.txt", nullptr, [](Files& f) { f.erase("his.txt"); }, false},
    };
    for (const Case& c : cases) {
        Sources s = defaultSources();
        if (c.fixture) applyFixture(s, c.fixture);
        Files files = build(s);
        // Selects the topic the fixtures alter. It runs before the case's own change, which may
        // remove files or set other fields but must still find topic 0 chosen.
        settings([](mq::GameSettings& g) { g.topicNumber = 0; })(files);
        if (c.change) c.change(files);
        const std::string failed = errors(checkFiles(files));
        mq::test::TestPlatform p;
        auto game = mq::test::makeLoadedGame(p);
        // Loading the game came with files of its own. They are dropped so that the menu sees this
        // case's set alone, and a file the case erased is really absent.
        p.files.clear();
        for (const auto& [name, bytes] : files) p.setFile(name, bytes);
        const std::string refused = mq::menu::checkGameFiles(*game);
        // Both verdicts are held against the same expected value, so a failure also tells which of
        // the two sides is off.
        EXPECT_EQ(failed.empty(), c.plays) << c.name << ": " << failed;
        EXPECT_EQ(refused.empty(), c.plays) << c.name << ": " << refused;
    }
}

// The game, the menu and the content check read a word list by its one
// description: they take and refuse the same files.
TEST(Content, TheGameTheMenuAndTheCheckReadAWordListAlike) {
    struct Case {
        const char* name;
        std::string text;
        bool reads;
    };
    // A list starts with the last index, the mode and the magnify number; each entry then has four
    // items, a left word and its picture, a right word and its picture. The largest last index is
    // 19, so 20 is refused, and 40000 does not fit a 16-bit integer. Quotes let a word contain a
    // comma or begin with a space.
    const Case cases[] = {
        {"two entries", "1\r\n0\r\n0\r\nhot\r\n-1\r\ncold\r\n-1\r\nup\r\n-1\r\ndown\r\n-1\r\n\x1a", true},
        {"quoted words", "0\r\n0\r\n0\r\n\"a, b\"\r\n-1\r\n\" c\"\r\n-1\r\n\x1a", true},
        {"an entry short", "1\r\n0\r\n0\r\nhot\r\n-1\r\ncold\r\n-1\r\nup\r\n-1\r\n\x1a", false},
        {"no count", "\x1a", false},
        {"20 entries",
         "19\r\n0\r\n0\r\n" +
             [] {
                 std::string e;
                 for (int i = 0; i < 20; ++i) e += "a\r\n-1\r\nb\r\n-1\r\n";
                 return e;
             }() +
             "\x1a",
         true},
        {"21 entries", "20\r\n0\r\n0\r\n\x1a", false},
        {"a count below -1", "-2\r\n0\r\n0\r\n\x1a", false},
        {"a number out of range", "0\r\n40000\r\n0\r\nhot\r\n-1\r\ncold\r\n-1\r\n\x1a", false},
    };
    const auto content = build(defaultSources());
    for (const Case& c : cases) {
        mq::test::TestPlatform p;
        auto game = mq::test::makeLoadedGame(p);
        p.setFile("title0.txt", c.text);
        // Makes the game read title0.txt, the file just set.
        game->topic = 0;
        bool gameReads = true;
        // The game reports an unreadable list by throwing, the menu's parser by its result and the
        // content check by a list of problems; each is reduced to one yes or no before comparing.
        try {
            readWordList(*game);
        } catch (const mq::FatalError&) {
            gameReads = false;
        }
        const bool menuReads = mq::parseWordList(mq::Bytes(c.text.begin(), c.text.end())).result.ok();
        // Starts from the complete default content, so that the check has no other missing file to
        // report. Only errors in title0.txt are counted.
        auto files = content;
        files["title0.txt"] = c.text;
        bool checkReads = true;
        for (const Problem& problem : checkFiles(files))
            if (problem.file == "title0.txt" && !problem.warning) checkReads = false;
        EXPECT_EQ(gameReads, c.reads) << c.name;
        EXPECT_EQ(menuReads, c.reads) << c.name;
        EXPECT_EQ(checkReads, c.reads) << c.name;
    }
}

TEST(Content, DamagedDataFilesAreReported) {
    auto files = build(defaultSources());
    auto bad = files;
    bad["mz.dat"][0] = 'X';
    EXPECT_NE(errors(checkFiles(bad)).find("mz.dat: does not load: \"Bad file mode\""), std::string::npos);
    bad = files;
    bad["mz.dat"].resize(7 + 4000);
    // Bytes 5 and 6 hold the length, low byte first: 4000 is 0x0FA0, stored as A0 0F. It is made
    // to agree with the shortened file, so that what gets reported is the unfilled bank and not a
    // wrong length.
    bad["mz.dat"][5] = static_cast<char>(4000 & 0xFF), bad["mz.dat"][6] = static_cast<char>(4000 >> 8);
    EXPECT_NE(errors(checkFiles(bad)).find("4000 bytes leave part of the 4896-byte bank unfilled"), std::string::npos);
    bad = files;
    // Two files are removed at once to show that the check goes on after the first missing one.
    bad.erase("his.txt");
    bad.erase("title5.txt");
    const std::string e = errors(checkFiles(bad));
    EXPECT_NE(e.find("his.txt: missing"), std::string::npos);
    EXPECT_NE(e.find("title5.txt: missing"), std::string::npos);
}

TEST(Content, ExportThenBuildGivesTheSameBytes) {
    const auto files = build(defaultSources());
    // The process number keeps test programs running side by side out of each other's directory.
    // The directory is emptied first in case an earlier run with the same number left files there.
    const fs::path dir = fs::temp_directory_path() / ("mq-content-export-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, bytes] : files) {
        // This file is not exported, yet the comparison at the end includes it: the build has to
        // produce it without a source.
        if (name == "his.txt") continue;
        std::vector<Problem> problems;
        const auto sources = exportFile(name, bytes, problems);
        EXPECT_EQ(errors(problems), "") << name;
        // One game file may give several sources, each written under the relative name the export
        // chose, so the directory can be read back like the content directory.
        for (const auto& [source, text] : sources) ASSERT_TRUE(writeFile((dir / source).string(), text));
    }
    std::vector<Problem> problems;
    const Sources again = readSources(dir.string(), problems);
    EXPECT_EQ(errors(problems), "");
    EXPECT_EQ(build(again), files);
    fs::remove_all(dir);
}

TEST(Content, TextTakesEveryCharacterTheFontDraws) {
    // Greek letters, signs and lines from UTF-8 sources (two- and three-byte sequences).
    // back: what an export writes for it, when not the same text.
    struct Case {
        const char* utf8;
        const char* game;
        bool unknown;
        const char* back;
    };
    // Greek beta and the German sharp s share byte E1, so a beta comes back as a sharp s; mu and
    // the ohm sign likewise return as their twins. In the last case the two bytes begin a
    // three-byte sequence that the x breaks off: they are dropped and the x is kept.
    const Case cases[] = {
        {"\u03b1\u00b2 + \u00df\u00b2", "\xe0\xfd + \xe1\xfd", false, nullptr},
        {"\u03b2 \u03bc \u2126", "\xe1 \xe6 \xea", false, "\u00df \u00b5 \u03a9"},  // the same glyphs
        {"x \u2264 3, y \u2265 \u221e", "x \xf3 3, y \xf2 \xec", false, nullptr},
        {"2\u03c0r \u2248 \u221a\u03a3", "2\xe3r \xf7 \xfb\xe4", false, nullptr},
        {"\u2554\u2550\u2566\u2557\u2502\u256b", "\xc9\xcd\xcb\xbb\xb3\xd7", false, nullptr},
        {"caf\u00e9 \u00b0C \u00b1 \u00f7",
         "caf\x82 \xf8"
         "C \xf1 \xf6",
         false, nullptr},
        // Left out and reported, never replaced by a stand-in:
        {"\u20ac5", "5", true, nullptr},    // the euro sign is not in the character set
        {"\u00bd", "", true, nullptr},      // one half is, but the font does not draw it
        {"\xe2\x89x", "x", true, nullptr},  // a sequence cut short keeps the letter after it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        const mq::GameFileText t = mq::utf8ToGameFile(c.utf8);
        EXPECT_EQ(t.bytes, c.game);
        EXPECT_EQ(!t.problems.empty(), c.unknown);
        // Text that lost a character cannot come back whole, so the return trip is tried only
        // where nothing was left out.
        if (!c.unknown) {
            EXPECT_EQ(mq::gameFileToUtf8(c.game), c.back ? c.back : c.utf8);
        }
    }
    // Every character from 176 to 254 has its glyph now, and comes back from its UTF-8 form.
    for (int byte = 176; byte <= 254; ++byte) {
        // Each byte is taken through UTF-8 and back on its own, so a failure names the one
        // character at fault.
        const std::string text(1, static_cast<char>(byte));
        const mq::GameFileText t = mq::utf8ToGameFile(mq::gameFileToUtf8(text));
        EXPECT_EQ(t.bytes, text) << byte;
        EXPECT_TRUE(t.problems.empty()) << byte;
    }
}

TEST(Content, ImportTakesTheNearestColourAndShrinksToTheLimits) {
    // Stripes of the four colours, 280 x 100, drawn in palette 1 on blue.
    Art a{280, 100, std::vector<std::uint8_t>(280 * 100)};
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 280; ++x)
            a.pixels[static_cast<std::size_t>(y * 280 + x)] = static_cast<std::uint8_t>(x / 70);
    const std::string png = (fs::temp_directory_path() / ("mq-import-" + std::to_string(::getpid()) + ".png")).string();
    std::string error;
    ASSERT_TRUE(writePng(png, a, 1, 1, 1, error)) << error;

    ImportOptions o;
    // The same background and palette the stripes were drawn with, so every stripe has its own
    // colour to be matched to.
    o.background = 1;
    o.palette = 1;
    Art out;
    ASSERT_TRUE(importPng(png, o, out, error)) << error;
    fs::remove(png);
    // Halved to fit 140 pixels, and small enough for a 1106-byte place.
    EXPECT_LE(out.width, 140);
    // A picture takes 4 bytes and then, for each row, two bits a pixel rounded up to whole bytes.
    // Halving to 140 by 50 would need 4 + 50 * 35 = 1754 bytes, so the import has to shrink it
    // further than the width limit asks.
    EXPECT_LE(4 + out.height * ((2 * out.width + 7) / 8), 1106);
    EXPECT_NEAR(static_cast<double>(out.width) / out.height, 2.8, 0.1);
    // Samples the middle of each stripe, away from the borders where shrinking may mix colours.
    // For a width of 112 the columns would be 14, 42, 70 and 98.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(out.at(out.width * c / 4 + out.width / 8, out.height / 2), c) << c;
}

TEST(Content, ImportRefusesAHugeDeclaredSizeBeforeDecoding) {
    // A PNG of a few bytes whose header claims 37890 x 132608 pixels: refused
    // at once instead of allocating gigabytes for the decoded picture.
    auto be32 = [](std::string& out, std::uint32_t v) {
        // PNG stores its numbers with the highest byte first.
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
    };
    std::string ihdr = "IHDR";
    // Some 5.02 billion pixels, more than a 32-bit count can hold; both sides are also above the
    // limit of 8192.
    be32(ihdr, 37890);
    be32(ihdr, 132608);
    // The length is given because the literal contains zero bytes, at which the string would
    // otherwise end.
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    std::string bytes = "\x89PNG\r\n\x1a\n";
    auto chunk = [&](const std::string& typeAndData) {
        // A chunk's length counts its data alone, so the four letters of the type are taken off,
        // while the checksum covers type and data together. Correct checksums leave the size as
        // the thing to object to.
        be32(bytes, static_cast<std::uint32_t>(typeAndData.size() - 4));
        bytes += typeAndData;
        be32(bytes, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()),
                                                     static_cast<uInt>(typeAndData.size()))));
    };
    chunk(ihdr);
    const std::string row(64, '\0');
    // compressBound gives room for the worst case; compress then sets packedSize to the bytes
    // really used, and only those go into the chunk.
    uLongf packedSize = compressBound(static_cast<uLong>(row.size()));
    std::string packed(packedSize, '\0');
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(row.data()),
                       static_cast<uLong>(row.size())),
              Z_OK);
    chunk("IDAT" + packed.substr(0, packedSize));
    chunk("IEND");
    const std::string png = (fs::temp_directory_path() / ("mq-huge-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(writeFile(png, bytes));
    ImportOptions o;
    Art out;
    std::string error;
    EXPECT_FALSE(importPng(png, o, out, error));
    EXPECT_NE(error.find("too large to import (at most 8192 on each side)"), std::string::npos) << error;
    fs::remove(png);
}

TEST(Content, CheckProgramExitsOneOnProblemsAndZeroWhenAllHold) {
    const std::string tool = std::string(MQ_GAME_DIR) + "/mazequiz-content";
    EXPECT_EQ(std::system((tool + " check " + MQ_GAME_DIR + " > /dev/null").c_str()), 0);
    const fs::path dir = fs::temp_directory_path() / ("mq-content-bad-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, bytes] : build(defaultSources())) {
        // Everything is written except one picture file, which leaves a folder that is complete
        // but for that single fault.
        if (name != "set0.dat") {
            ASSERT_TRUE(writeFile((dir / name).string(), bytes));
        }
    }
    const int status = std::system((tool + " check " + dir.string() + " > /dev/null").c_str());
    // system returns a wait status, not the exit code itself. Taking it apart tells a proper exit
    // with 1 from a program ended by a signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    fs::remove_all(dir);
}

}  // namespace

#endif
