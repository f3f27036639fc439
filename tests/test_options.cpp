// The programs' options: one table drives the parser, --help and the
// administrators' guide's tables, and --version shows the version of the file VERSION.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "programs/program_options.h"

namespace {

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

Parsed parse(std::vector<const char*> args, std::string_view program = "mazequiz") {
    args.insert(args.begin(), "prog");
    std::ostringstream out, err;
    Parsed p{mq::parseOptions(static_cast<int>(args.size()), args.data(), program, out, err), {}, {}};
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(Options, GuideTablesAreTheOptionTable) {
    const std::string readme = fileText(std::string(MQ_SOURCE_DIR) + "/docs/administrators.md");
    for (bool headless : {false, true}) {
        const std::string table = mq::optionsMarkdown(headless);
        EXPECT_NE(readme.find(table), std::string::npos) << "docs/administrators.md should hold this table:\n" << table;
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
    const Parsed p = parse({"--dir=games", "--pace", "2.5", "--headless", "--time=09:05:30.25", "--until", "0",
                            "--player=", "--sound-wav", "out.wav"});
    EXPECT_FALSE(p.options.exitStatus) << p.err;
    EXPECT_EQ(p.options.dir, "games");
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
        EXPECT_NE(p.err.find(std::string("mazequiz: ") + c.message), std::string::npos) << p.err;
        EXPECT_NE(p.err.find("Try 'mazequiz --help'."), std::string::npos);
    }
}

}  // namespace
