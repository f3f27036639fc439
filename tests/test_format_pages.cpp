// The examples of the file formats' manual pages, read by the readers the
// game, the menu and the report use: a page whose example no longer reads
// (a format changed, a typing slip) fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/content_files.h"
#include "devices/screen.h"
#include "menu/menu_options.h"
#include "report/playlog.h"

namespace {

// Binary mode keeps carriage returns and the end-of-file mark as they are. A file that cannot be
// opened yields an empty string, so the failure appears in the caller's checks.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines of a page's EXAMPLES section between .nf and .fi, as a reader
// sees them: roff's escaped hyphens and backslashes plain, requests left out.
std::vector<std::string> exampleLines(const std::string& page) {
    const std::string text = fileText(std::string(MQ_SOURCE_DIR) + "/packaging/man/" + page);
    std::vector<std::string> lines;
    // When the heading is missing, find returns npos; taking the smaller of that and the size
    // gives an empty text, where substr alone would throw.
    std::istringstream in(text.substr(std::min(text.find("\n.SH EXAMPLES\n"), text.size())));
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        // Collecting stops at the first .fi, so a second example block in the same section is not
        // read.
        if (line == ".nf") inside = true;
        else if (line == ".fi") break;
        else if (inside && !line.starts_with('.')) {
            std::string plain;
            for (std::size_t i = 0; i < line.size(); ++i) {
                // Just two escapes are translated: "a\-b" becomes "a-b", and "\e" becomes a single
                // backslash. Other escapes, and a backslash ending the line, are copied unchanged.
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '-' || line[i + 1] == 'e')) {
                    plain += line[++i] == '-' ? '-' : '\\';
                } else {
                    plain += line[i];
                }
            }
            lines.push_back(plain);
        }
    }
    return lines;
}

// The lines as a file of the game's text form: CR LF, the end-of-file mark.
mq::Bytes cp437Text(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    s += '\x1a';
    return mq::Bytes(s.begin(), s.end());
}

mq::Bytes hexBytes(const std::vector<std::string>& lines) {
    mq::Bytes out;
    for (const std::string& l : lines) {
        // Each line gets its own stream, so text that is no hexadecimal number ends the reading of
        // that line without affecting the next.
        std::istringstream in(l);
        unsigned b = 0;
        while (in >> std::hex >> b) out.push_back(static_cast<std::uint8_t>(b));
    }
    return out;
}

// Collects what readPlayLog reports. Notes are counted and not printed, so the test can demand
// that the example causes none.
struct Tally : mq::report::GameSink {
    std::vector<mq::report::GameRecord> games;
    int questions = 0, right = 0, notes = 0;
    void question(const mq::report::GameRecord&, const mq::report::Question& q) override {
        ++questions;
        right += q.correct ? 1 : 0;
    }
    void game(const mq::report::GameRecord& g) override { games.push_back(g); }
    void note(const std::string&) override { ++notes; }
};

}  // namespace

TEST(FormatPages, TextFileExamplesReadAsTheyAreDescribed) {
    const mq::WordListRead list = mq::parseWordList(cp437Text(exampleLines("mazequiz-word-list.5")));
    ASSERT_TRUE(list.result.ok()) << list.result.message;
    ASSERT_EQ(list.list.entries.size(), 4u);
    // The comma belongs to the word and must not split it into two items; the title checked
    // further down has the same trap.
    EXPECT_EQ(list.list.entries[3].word[0], "wet, rainy");
    EXPECT_EQ(list.list.entries[3].picture[1], -1);
    EXPECT_EQ(list.list.magnifyWords, 1);
    EXPECT_EQ(mq::checkWordList(list.list), "");

    const mq::TitlesRead titles = mq::parseTitles(cp437Text(exampleLines("mazequiz-titles.5")));
    ASSERT_TRUE(titles.result.ok()) << titles.result.message;
    EXPECT_EQ(titles.titles[6], "Telling the time, to the hour");
    EXPECT_EQ(titles.titles[7], "Two fruits?");

    const mq::HighScoresRead scores = mq::parseHighScores(cp437Text(exampleLines("mazequiz-high-scores.5")));
    ASSERT_TRUE(scores.result.ok()) << scores.result.message;
    EXPECT_EQ(scores.initials[0], "ANN");
    EXPECT_EQ(scores.score[0], 120);
    EXPECT_EQ(scores.score[1], 40);
    EXPECT_EQ(scores.initials[4], "");

    // The menu settings are joined with plain line feeds and no end-of-file mark, unlike the three
    // files before, so cp437Text is not used.
    std::string cfg;
    for (const std::string& l : exampleLines("mazequiz-menu-settings.5")) cfg += l + "\n";
    const mq::menu::MenuOptionsRead menu = mq::menu::parseMenuOptions(mq::Bytes(cfg.begin(), cfg.end()));
    ASSERT_TRUE(menu.result.ok()) << menu.result.message;
    EXPECT_TRUE(menu.options.playLog);
    EXPECT_EQ(menu.options.language, "de");
    EXPECT_EQ(menu.options.logFolders, std::vector<std::string>{"/mnt/dav/4b"});
}

TEST(FormatPages, BinaryExamplesAreTheBytesDescribed) {
    // The settings' example is the delivered parms.dat, byte for byte.
    const mq::Bytes settings = hexBytes(exampleLines("mazequiz-settings.5"));
    const std::string built = fileText(std::string(MQ_GAME_DIR) + "/parms.dat");
    EXPECT_EQ(std::string(settings.begin(), settings.end()), built);
    const mq::SettingsRead read = mq::parseSettings(settings);
    ASSERT_TRUE(read.result.ok()) << read.result.message;
    EXPECT_EQ(read.settings.prizeCount, -1);

    const mq::Bytes block = hexBytes(exampleLines("mazequiz-pictures.5"));
    EXPECT_EQ(mq::spriteWidth(block), 2);
    EXPECT_EQ(mq::spriteHeight(block), 2);
    // The size must match the 2 x 2 block exactly, so the page shows neither too few bytes nor any
    // left over.
    EXPECT_EQ(block.size(), static_cast<std::size_t>(mq::spriteBlockSize(2, 2)));
    // The two pixels mirror each other in x and y but differ in colour, so exchanged coordinates
    // would be noticed.
    EXPECT_EQ(mq::spritePixel(block, 1, 0), 3);
    EXPECT_EQ(mq::spritePixel(block, 0, 1), 1);
}

TEST(FormatPages, PlayLogExampleIsOneGameWithOneRightAnswer) {
    // The page breaks long objects; a line starting with a blank continues one.
    std::string log;
    for (const std::string& l : exampleLines("mazequiz-play-log.5")) {
        // A continuation loses its leading blank and is appended without a line break, which
        // restores one object per line. A blank that belongs to the text itself therefore has to
        // be doubled at the break.
        if (l.starts_with(' ')) log += l.substr(1);
        else log += (log.empty() ? "" : "\n") + l;
    }
    Tally tally;
    mq::report::readPlayLog(log + "\n", "example.jsonl", tally);
    EXPECT_EQ(tally.notes, 0) << log;
    ASSERT_EQ(tally.games.size(), 1u);
    EXPECT_EQ(tally.games[0].player, "Anna");
    EXPECT_EQ(tally.games[0].title, "Opposites");
    EXPECT_EQ(tally.games[0].score, 10);
    EXPECT_TRUE(tally.games[0].ended);
    EXPECT_EQ(tally.questions, 1);
    EXPECT_EQ(tally.right, 1);
}
