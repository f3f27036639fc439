// The programs' options: one table drives the parser, --help and the
// documents' lists of options, and --version shows the version of the file VERSION.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "programs/program_options.h"

namespace {

// Binary mode keeps the bytes as they are on disk, line ends included. A file that cannot be
// opened gives an empty string, so a search for text in it fails and the test with it.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Parsed {
    mq::ProgramOptions options;
    std::string out, err;
};

// Takes the arguments by value because it puts a program name in front: parse({"--help"}) hands
// over a count of 2, with "prog" as argument 0. No null pointer closes the array, so the count
// alone marks its end.
Parsed parse(std::vector<const char*> args, std::string_view program = "mazequiz") {
    args.insert(args.begin(), "prog");
    std::ostringstream out, err;
    Parsed p{mq::parseOptions(static_cast<int>(args.size()), args.data(), program, out, err), {}, {}};
    // The texts can be copied only now, after the parser has written to both streams.
    p.out = out.str();
    p.err = err.str();
    return p;
}

// The manual pages and the guides carry the table's texts as mq-option-docs
// writes them: written again, each document stays as it is, and each has
// the blocks it should (a lost marker would let its options drift).
TEST(Options, DocumentsHoldTheOptionTable) {
    const struct {
        const char* file;
        mq::OptionDocs format;
        int blocks;
    } documents[] = {
        {"packaging/man/mazequiz.6", mq::OptionDocs::Roff, 2},
        {"packaging/man/mazequiz-menu.6", mq::OptionDocs::Roff, 2},
        {"docs/administrators.md", mq::OptionDocs::Markdown, 1},
        {"HACKING.md", mq::OptionDocs::Markdown, 1},
    };
    for (const auto& d : documents) {
        const std::string text = fileText(std::string(MQ_SOURCE_DIR) + "/" + d.file);
        int blocks = 0;
        const std::string written = mq::withOptionsWritten(text, d.format, blocks);
        EXPECT_EQ(blocks, d.blocks) << d.file;
        EXPECT_TRUE(written == text) << d.file << " differs from the option table: run build/mq-option-docs " << d.file;
    }
}

// The writer itself: every option's texts land in its block, the text
// outside the markers stays, a marker without its end is left alone.
TEST(Options, WrittenBlocks) {
    const std::string page =
        "before\n.\\\" the options of the game and the menu, written by mq-option-docs\nold\n"
        ".\\\" end of the options\nafter\n"
        ".\\\" the headless runner's options, written by mq-option-docs\nno end\n";
    int blocks = 0;
    const std::string written = mq::withOptionsWritten(page, mq::OptionDocs::Roff, blocks);
    EXPECT_EQ(blocks, 1);
    EXPECT_TRUE(written.starts_with("before\n")) << written;
    EXPECT_TRUE(written.ends_with("after\n.\\\" the headless runner's options, written by mq-option-docs\nno end\n"))
        << written;
    EXPECT_EQ(written.find("old\n"), std::string::npos);
    EXPECT_NE(written.find(".BI \\-\\-dir \" DIR\"\nrun in the game directory DIR (default: the current one).\n"),
              std::string::npos)
        << written;
    EXPECT_EQ(written.find("\\-\\-keys"), std::string::npos) << "a headless option outside its block";

    const std::string table = mq::optionsText(mq::OptionDocs::Markdown, true);
    for (const mq::OptionRow& row : mq::optionTable()) {
        const bool listed = table.find("| `" + std::string(row.name)) != std::string::npos;
        EXPECT_EQ(listed, row.headlessOnly && !row.internal) << row.name;
    }
    // A | in a text would end the table's cell.
    EXPECT_NE(table.find("down\\|up"), std::string::npos) << table;
    // No line of a page's text may start as a request.
    const std::string roff = mq::optionsText(mq::OptionDocs::Roff, false) + mq::optionsText(mq::OptionDocs::Roff, true);
    for (std::size_t at = 0; at < roff.size(); at = roff.find('\n', at) + 1) {
        const std::string line = roff.substr(at, roff.find('\n', at) - at);
        if (line.starts_with('.')) {
            EXPECT_TRUE(line == ".TP" || line.starts_with(".B ") || line.starts_with(".BI ")) << line;
        }
        EXPECT_LE(line.size(), 80u) << line;
    }
}

TEST(Options, HelpListsEveryOptionAndVersionIsTheProjects) {
    const Parsed help = parse({"--help"}, "utility");
    EXPECT_EQ(help.options.exitStatus, 0);
    for (const mq::OptionRow& row : mq::optionTable()) {
        const bool listed = help.out.find("  " + std::string(row.name)) != std::string::npos;
        EXPECT_EQ(listed, !row.internal) << row.name;  // one program's note to the next is not listed
    }
    EXPECT_NE(help.out.find("Enter opens or edits"), std::string::npos);

    const std::string file = fileText(std::string(MQ_SOURCE_DIR) + "/VERSION");
    const Parsed version = parse({"--version"});
    EXPECT_EQ(version.out.substr(0, version.out.find('\n')), "mazequiz " + file.substr(0, file.find('\n')));
    EXPECT_NE(version.out.find("\nLicense GPLv3+: GNU GPL version 3 or later"), std::string::npos) << version.out;
    EXPECT_EQ(version.options.exitStatus, 0);
}

TEST(Options, ValuesAfterTheNameOrAnEqualsSign) {
    // Mixes both spellings. --until is accepted here because --headless is present, and --player
    // may be empty where --log may not.
    const Parsed p = parse({"--dir=games", "--pace", "2.5", "--headless", "--time=09:05:30.25", "--until", "0",
                            "--player=", "--sound-wav", "out.wav"});
    EXPECT_FALSE(p.options.exitStatus) << p.err;
    EXPECT_EQ(p.options.dir, "games");
    // The pace is given in milliseconds: 2.5 * 1,000,000 = 2,500,000 ns.
    EXPECT_EQ(p.options.paceNanos, 2'500'000);
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.startTime.hundredths, 25);
    EXPECT_EQ(p.options.untilSeconds, 0.0);
    EXPECT_EQ(p.options.playerName, "");
    EXPECT_EQ(p.options.soundWav, "out.wav");
}

TEST(Options, BadOptionsEndWithStatusTwoAndTheReason) {
    const struct {
        std::vector<const char*> args;
        const char* message;
    } cases[] = {
        {{"--dir"}, "--dir needs a directory"},
        {{"--log="}, "--log needs a file name"},
        {{"--scale", "0"}, "--scale takes a whole number 1 to 16"},
        {{"--headless", "--time-read", "2.5"}, "--time-read takes whole nanoseconds"},
        {{"--fullscreen=yes"}, "unknown option '--fullscreen=yes'"},
        {{"-h"}, "unknown option '-h'"},
        {{"--keys", "k.txt", "--until", "3"}, "--until needs --headless"},
    };
    for (const auto& c : cases) {
        const Parsed p = parse(c.args);
        EXPECT_EQ(p.options.exitStatus, 2) << c.message;
        // Only the start of the reason is compared, after the default program name; more text may
        // follow it.
        EXPECT_NE(p.err.find(std::string("mazequiz: ") + c.message), std::string::npos) << p.err;
        EXPECT_NE(p.err.find("Try 'mazequiz --help'."), std::string::npos);
    }
}

}  // namespace
