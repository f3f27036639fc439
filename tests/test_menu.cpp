#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "data/content_files.h"
#include "data/memory_image.h"
#include "data/list_checks.h"
#include "data/topic_sets.h"
#include "data/wordlist.h"
#include "devices/files.h"
#include "devices/font.h"
#include "devices/keyboard.h"
#include "devices/screen.h"
#include "game/control.h"
#include "game/game.h"
#include "menu/menu_model.h"
#include "menu/menu_kit.h"
#include "menu/menu_options.h"
#include "menu/menu_results.h"
#include "report/results.h"
#include "menu/menu_screens.h"
#include "menu/menu_ui.h"
#include "menu/teacher_lock.h"
#include "platform/common/game_directory.h"
#include "platform/common/png_writer.h"
#include "support/fixtures.h"
#include "support/test_platform.h"
#include "text/language.h"
#include "text/utf8.h"

namespace mq {

namespace {

using namespace std::string_literals;

// Copies by length, so embedded zeros and bytes above 127 come through; the settings images
// further down depend on that.
Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// The string items of a file as the game's own reader gives them.
std::vector<std::string> readStrings(const Bytes& file, int count) {
    // The file goes through openTextFile and readStringItem, so the quoting tested is what the
    // game understands, not what the menu's parser accepts. The caller must ask for as many items
    // as the file holds; nothing here checks for a rest.
    test::TestPlatform p;
    p.files["f.txt"] = file;
    Game g(p);
    openTextFile(g, "f.txt", "i");
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(readStringItem(g));
    return out;
}

// A word list as the game's own readWordList reads it.
WordListData readBackWordList(const Bytes& file) {
    test::TestPlatform p;
    p.files["title0.txt"] = file;
    Game g(p);
    // The topic number picks the file readWordList opens, so it has to agree with the title0.txt
    // stored above.
    g.topic = 0;
    readWordList(g);
    WordListData list;
    list.quizMode = g.words.quizMode;
    list.magnifyWords = g.words.magnifyWords;
    // lastEntry is the index of the last entry and not a count, hence the <=. A file headed 1
    // gives two entries, and one headed -1 gives none.
    for (int i = 0; i <= g.words.lastEntry; ++i) {
        Entry e;
        // Side 0 is the left word with its picture, side 1 the right one.
        for (std::size_t k = 0; k < 2; ++k) {
            e.word[k] = g.words.entryWord[static_cast<std::size_t>(i)][k];
            e.picture[k] = g.words.entryPicture[static_cast<std::size_t>(i)][k];
        }
        list.entries.push_back(e);
    }
    return list;
}

// The eight titles as the game's own readTopicTitles reads them.
std::vector<std::string> readBackTitles(const Bytes& file) {
    test::TestPlatform p;
    p.files["titles.txt"] = file;
    Game g(p);
    readTopicTitles(g);
    return std::vector<std::string>(g.topicTitles.begin(), g.topicTitles.end());
}

using test::screenRow;

// Each row gives 40 characters and a newline, so row r starts at offset 41 * (r - 1). A message
// that wraps has to be searched for with the padding blanks and the newline in it, as several
// tests below do.
std::string screenText(const Game& g) {
    std::string all;
    for (int r = 1; r <= 25; ++r) all += screenRow(g, r) + "\n";
    return all;
}

const std::string Enter = "\r", Esc = "\x1b", Back = "\b";
// An extended key arrives as two bytes, a zero and a code. The length is passed because a string
// built from the bare literal would stop at the leading zero and be empty.
const std::string KeyEnd = std::string("\0O", 2);

// A game directory with everything the game needs, and a way to script keys.
struct Menu : ::testing::Test {
    // The platform must be declared before the game: members are built in this order, and g is
    // constructed from p.
    test::TestPlatform p;
    Game g{p};

    // The settings most sessions start from. Tests take this as the base and change single fields
    // to say what the saved file should hold. Fields not set here, such as joystickOn and
    // clearHighScores, keep the defaults of GameSettings.
    GameSettings settings() {
        GameSettings s;
        s.soundOn = 1;
        s.skillLevel = 1;
        s.startLives = 3;
        s.chaserStyle = 1;
        s.topicNumber = 0;
        s.backgroundColor = 1;
        s.paletteNumber = 1;
        s.prizeCount = -1;
        return s;
    }

    void SetUp() override {
        p.files["parms.dat"] = settingsBytes(settings());
        p.setFile("mz.dat", makeImage(std::vector<std::uint8_t>(BankSize, 0)));
        // Eight titles, one for each topic, but only topics 0 and 1 get a word list below; the
        // sessions open no other.
        p.setFile("titles.txt", "Animals\r\nColours\r\nT2\r\nT3\r\nT4\r\nT5\r\nT6\r\nT7\r\n\x1a");
        // The header is the index of the last entry (1, so two entries), the quiz mode and the
        // magnify switch. Each entry then has left word, left picture, right word, right picture,
        // with -1 for no picture. The final 0x1A marks the end of the file.
        p.setFile("title0.txt",
                  " 1 \r\n 0 \r\n 0 \r\ncat\r\n 0 \r\nkitten\r\n 1 \r\ndog\r\n-1 \r\npuppy\r\n-1 \r\n\x1a");
        // One entry without pictures, in quiz mode 2 (words only). The mode differs from topic
        // 0's, so a save that lost it would show.
        p.setFile("title1.txt", " 0 \r\n 2 \r\n 0 \r\nred\r\n-1 \r\nrouge\r\n-1 \r\n\x1a");
        // Five pairs of initials and score, best first; only the first place is taken.
        p.setFile("his.txt", "ABC\r\n 120 \r\n\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\x1a");
        // set0.dat: pictures 0 and 1 (the word list's), each a 4 x 2 block of colour 3.
        std::vector<std::uint8_t> set(PictureSetSize, 0);
        // A place starts with its width in bits and its height, each a two-byte word with the low
        // byte first: 8 bits are 4 pixels at two bits each, and 2 is the rows. Bytes 4 and 5 are
        // the two rows, and 0xFF is four pixels of colour 3.
        for (int n : {0, 1}) {
            auto* place = set.data() + n * PicturePlaceSize;
            place[0] = 8;
            place[2] = 2;
            place[4] = place[5] = 0xFF;
        }
        p.setFile("set0.dat", makeImage(set));
        p.programs.push_back("mazequiz");
        // An hour on the platform's virtual clock; the longest timed script here needs four
        // seconds.
        p.stopAtNanos = 3'600'000'000'000;  // a script that never quits fails instead of hanging
    }

    // The language is the program's: no test leaves another in German.
    void TearDown() override { useLanguage("en"); }

    void keys(std::initializer_list<std::string> list) {
        for (const auto& k : list) p.keys.push_back(k);
    }
    void type(const std::string& s) {
        for (char c : s) p.keys.push_back(std::string(1, c));
    }
    void erase(int n) {
        for (int i = 0; i < n; ++i) p.keys.push_back(Back);
    }
    // Runs the menu; true when it returned by Quit (not by a chain or the stop time).
    bool run() { return run(g); }
    bool run(Game& game) {
        try {
            menu::runMenu(game, p);
            return true;
        } catch (const ProgramExit&) {
            return false;
        }
    }
    // Stops the menu with the screen as it stands once the script is used up.
    std::string screenWhenKeysRunOut() { return screenWhenKeysRunOut(g); }
    std::string screenWhenKeysRunOut(Game& game) {
        p.onPoll = [](test::TestPlatform& tp) {
            if (tp.keys.empty()) throw ProgramExit{7};
        };
        run(game);
        return screenText(game);
    }
};

}  // namespace

// ----------------------------------------------------------------- items --

TEST_F(Menu, ItemTextsReadBackUnchangedOrAreRefused) {
    // written is the exact form expected in the file; no value means itemText() must refuse the
    // text.
    struct Case {
        std::string text;
        std::optional<std::string> written;
    };
    // Quotes go round a text with a comma or with a space at either end. Such a text cannot hold a
    // quote of its own, since a quoted item ends at the next one. The last case is refused for its
    // length alone.
    const std::vector<Case> cases = {
        {"cat", "cat"},
        {"", ""},
        {"big, small", "\"big, small\""},
        {" lead", "\" lead\""},
        {"trail ", "\"trail \""},
        {"  ", "\"  \""},
        {"say \"hi\"", "say \"hi\""},  // a quote inside needs no quotes around it
        {"\"hi\"", std::nullopt},      // a leading quote would need quotes it cannot have
        {"a, \"b\"", std::nullopt},    // a comma needs quotes, the quote ends them
        {"tab\tin", std::nullopt},     // control characters do not survive
        {"line\rend", std::nullopt},
        {"caf\x82", "caf\x82"},  // code page 437 letters are kept
        {std::string(256, 'x'), std::nullopt},
    };
    Bytes file;
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        EXPECT_EQ(itemText(c.text), c.written) << c.text;
        // Refused texts add neither bytes nor an expected string, so the file and the expected
        // list stay in step.
        if (!c.written) continue;
        file.insert(file.end(), c.written->begin(), c.written->end());
        file.push_back('\r');
        file.push_back('\n');
        expected.push_back(c.text);
    }
    // Reading the items in one go also shows that none swallows the line end or the item after it,
    // the empty one included.
    EXPECT_EQ(readStrings(file, static_cast<int>(expected.size())), expected);

    // The limits lie between 15 and 16 characters for a word and between 38 and 39 for a title. An
    // empty result means accepted; otherwise it is the reason to show.
    EXPECT_EQ(checkWord(std::string(15, 'w')), "");
    EXPECT_NE(checkWord(std::string(16, 'w')), "");
    EXPECT_EQ(checkTitle(std::string(38, 't')), "");
    EXPECT_NE(checkTitle(std::string(39, 't')), "");
    EXPECT_NE(checkWord("a, \"b\""), "");
    // Characters the font draws blank are refused as the content check
    // refuses them (typed as code:N), whatever the font draws.
    EXPECT_EQ(checkWord("a\x7f"), "has a character the game cannot show (code 127)");
    for (int c = 32; c < 256; ++c) {
        const auto& rows = glyph(static_cast<unsigned char>(c));
        // A space is meant to be blank and is allowed even alone. For any other code, eight zero
        // rows mean a letter the player would not see.
        const bool blank = c != ' ' && std::all_of(rows.begin(), rows.end(), [](std::uint8_t r) { return r == 0; });
        EXPECT_EQ(checkWord(std::string(1, static_cast<char>(c))).empty(), !blank && c != '"')
            << c;  // a lone quote cannot be written
    }
}

// A file the system refuses: its reason reaches the message, and a file
// without write permission is named read-only.
TEST_F(Menu, FilesTheSystemRefusesAreNamedWithTheReason) {
    // One platform gives three outcomes: title0.txt cannot be read, his.txt is read-only, and a
    // write to any other name fails as CannotCreate.
    struct Refusing : test::TestPlatform {
        FileStatus readFile(const std::string& name, std::vector<std::uint8_t>& out) override {
            return name == "title0.txt" ? FileStatus::Unreadable : TestPlatform::readFile(name, out);
        }
        FileStatus writeFile(const std::string& name, const std::vector<std::uint8_t>&) override {
            return name == "his.txt" ? FileStatus::ReadOnly : FileStatus::CannotCreate;
        }
        // The reason comes with the file name in front. The messages expected below name the file
        // themselves, so only the part after the colon may appear in their brackets.
        std::string fileProblem() override { return "title0.txt: Permission denied"; }
    } r;
    WordListRead list = readWordListFile(r, 0);
    EXPECT_EQ(list.result.state, ReadState::Unreadable);
    EXPECT_EQ(list.result.message, "title0.txt cannot be read (Permission denied); it is left unchanged");
    // A read-only file gets its own wording without a reason in brackets, although fileProblem()
    // has one to give.
    EXPECT_EQ(saveFile(r, "his.txt", {}), "Not saved: his.txt is read-only; it is unchanged");
    EXPECT_EQ(saveFile(r, "title0.txt", {}),
              "Not saved: title0.txt cannot be written (Permission denied); it is unchanged");
}

// ------------------------------------------------------------ word lists --

TEST_F(Menu, WordListIsWrittenInTheGameFormatAndReadsBack) {
    WordListData list;
    list.quizMode = 1;
    list.magnifyWords = 1;
    // The first entry needs quotes on both sides, for a comma and for outer spaces. The second has
    // an inner quote and an empty word, which are both written bare. Each side has a picture once
    // and -1 once.
    list.entries = {
        {{"big, small", " wide "}, {7, -1}},
        {{"say \"hi\"", ""}, {-1, 12}},
    };
    std::optional<Bytes> file = wordListBytes(list);
    ASSERT_TRUE(file);
    // Two entries are headed by 1, the last index. Numbers are written with a blank in place of a
    // plus sign and a blank behind: 7 becomes " 7 " and -1 becomes "-1 ".
    EXPECT_EQ(text(*file),
              " 1 \r\n 1 \r\n 1 \r\n\"big, small\"\r\n 7 \r\n\" wide \"\r\n-1 \r\n"
              "say \"hi\"\r\n-1 \r\n\r\n 12 \r\n\x1a");
    EXPECT_EQ(readBackWordList(*file), list);

    // The menu's own reader agrees, and the full twenty entries fit.
    list.entries.resize(MaxEntries);
    file = wordListBytes(list);
    ASSERT_TRUE(file);
    WordListRead back = parseWordList(*file);
    EXPECT_TRUE(back.result.ok());
    EXPECT_EQ(back.list, list);
    EXPECT_EQ(readBackWordList(*file), list);
}

TEST_F(Menu, WordListsTheGameCannotUseAreRefused) {
    // A list with no entries may be read, as a case of the next test shows, but it may not be
    // written.
    WordListData empty;
    WordListData longWord;
    longWord.entries = {{{std::string(16, 'x'), "y"}, {-1, -1}}};
    WordListData badQuote;
    badQuote.entries = {{{"ok", "\"no"}, {-1, -1}}};
    WordListData tooMany;
    tooMany.entries.resize(MaxEntries + 1);
    for (const auto* list : {&empty, &longWord, &badQuote, &tooMany}) {
        std::string problem;
        // The problem argument can be left out, as other calls here do; when it is given, a
        // refusal must fill it.
        EXPECT_FALSE(wordListBytes(*list, &problem));
        EXPECT_NE(problem, "");
    }
    // Messages count entries from 1, so the entry at index 0 is "Entry 1". Titles are counted from
    // 0, like the topics.
    EXPECT_NE(checkWordList(longWord).find("Entry 1: left word"), std::string::npos);
    EXPECT_NE(checkWordList(badQuote).find("right word"), std::string::npos);

    WordListData full;
    full.entries.resize(MaxEntries);
    // The order matters. With the list full, adding fails, and index MaxEntries is one past the
    // end. Deleting entry 0 makes room for one more, so the last call succeeds.
    EXPECT_FALSE(menu::addEntry(full));
    EXPECT_FALSE(menu::deleteEntry(full, MaxEntries));
    EXPECT_TRUE(menu::deleteEntry(full, 0));
    EXPECT_TRUE(menu::addEntry(full));
}

TEST_F(Menu, UnreadableWordListsAreToldApart) {
    struct Case {
        const char* what;
        std::string file;
        ReadState state;
    };
    // The header holds the last index, so 0 asks for one entry of four items, -1 for none, and 20
    // for twenty-one, one too many. Commas separate items as line ends do. 40000 does not fit a
    // 16-bit number. A final 0x1A is not required.
    const std::vector<Case> cases = {
        {"one entry", "0\r\n0\r\n0\r\na\r\n1\r\nb\r\n2\r\n", ReadState::Ok},
        {"items on one line", "0,3,1,a,1,b,2", ReadState::Ok},
        {"no entries at all", "-1\r\n0\r\n0\r\n", ReadState::Ok},
        {"an item short", "0\r\n0\r\n0\r\na\r\n1\r\nb\r\n", ReadState::Unreadable},
        {"header short", "0\r\n0\r\n", ReadState::Unreadable},
        {"number out of range", "0\r\n0\r\n0\r\na\r\n40000\r\nb\r\n2\r\n", ReadState::Unreadable},
        {"more than twenty entries", "20\r\n0\r\n0\r\n", ReadState::Unreadable},
        {"negative count below -1", "-2\r\n0\r\n0\r\n", ReadState::Unreadable},
    };
    for (const auto& c : cases) EXPECT_EQ(parseWordList(bytes(c.file)).result.state, c.state) << c.what;
    // Items count by position: last index 0, quiz mode 3, magnify 1, then word a, picture 1, word
    // b, picture 2.
    WordListRead oneLine = parseWordList(bytes("0,3,1,a,1,b,2"));
    EXPECT_EQ(oneLine.list.quizMode, 3);
    EXPECT_EQ(oneLine.list.entries.at(0).picture[1], 2);
    // The count is of items that could be read: two of the three header numbers are there.
    EXPECT_NE(parseWordList(bytes("0\r\n0\r\n")).result.message.find("ends after 2 items"), std::string::npos);
}

// --------------------------------------------------------- titles, scores --

TEST_F(Menu, TitlesRoundTripThroughTheGameReader) {
    // Covers a comma, outer spaces, an empty title, a letter above 127 and the full 38 characters.
    // The title with \x87 is split in two literals because the a after it would otherwise be taken
    // as another hex digit.
    Titles titles = {"Animals",
                     "Big, small",
                     " Spaced ",
                     "",
                     "Fran\x87"
                     "ais",
                     "6",
                     "7",
                     std::string(38, 'x')};
    std::optional<Bytes> file = titlesBytes(titles);
    ASSERT_TRUE(file);
    // 26 is 0x1A, the end-of-file mark.
    EXPECT_EQ(file->back(), 26);
    EXPECT_EQ(readBackTitles(*file), std::vector<std::string>(titles.begin(), titles.end()));
    EXPECT_EQ(parseTitles(*file).titles, titles);

    // One character over the limit. The message names it "Title 5" because titles carry their
    // topic number, counted from 0.
    titles[5] = std::string(39, 'y');
    std::string problem;
    EXPECT_FALSE(titlesBytes(titles, &problem));
    EXPECT_NE(problem.find("Title 5"), std::string::npos);
    // Two titles of eight: a short file is refused as a whole rather than filled up with empty
    // titles.
    EXPECT_EQ(parseTitles(bytes("a\r\nb\r\n")).result.state, ReadState::Unreadable);
}

TEST_F(Menu, HighScoreTableAsTheGameWritesIt) {
    // Five pairs are needed. The third name is a line of blanks: outer spaces without quotes are
    // dropped, so it reads as empty, like the bare lines after it.
    HighScoresRead r = parseHighScores(bytes("ABC\r\n 120 \r\nDE\r\n 80 \r\n   \r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\x1a"));
    ASSERT_TRUE(r.result.ok());
    EXPECT_EQ(r.initials[1], "DE");
    EXPECT_EQ(r.score[0], 120);
    EXPECT_EQ(r.initials[2], "");
    // One pair of the five is not a table.
    EXPECT_FALSE(parseHighScores(bytes("ABC\r\n 120 \r\n")).result.ok());
}

TEST_F(Menu, DefaultContentReadsAndWritesBackUnchanged) {
    // The built game directory's topics, when the content has been built.
    GameDirectory dir(MQ_GAME_DIR);
    Bytes file;
    if (dir.read("titles.txt", file) != FileStatus::Ok) GTEST_SKIP() << "no built content in " << MQ_GAME_DIR;
    TitlesRead titles = parseTitles(file);
    ASSERT_TRUE(titles.result.ok()) << titles.result.message;
    EXPECT_EQ(readBackTitles(*titlesBytes(titles.titles)),
              std::vector<std::string>(titles.titles.begin(), titles.titles.end()));
    for (int t = 0; t < TopicCount; ++t) {
        ASSERT_EQ(dir.read(wordListFileName(t), file), FileStatus::Ok) << t;
        WordListRead list = parseWordList(file);
        ASSERT_TRUE(list.result.ok()) << t << ": " << list.result.message;
        EXPECT_EQ(checkWordList(list.list), "") << t;
        EXPECT_EQ(readBackWordList(file), list.list) << t;  // the menu reads what the game reads
        std::optional<Bytes> again = wordListBytes(list.list);
        ASSERT_TRUE(again) << t;
        EXPECT_EQ(readBackWordList(*again), list.list) << t;
    }
}

// -------------------------------------------------------------- settings --

TEST_F(Menu, SettingsImageRoundTripsAndShortFilesKeepZeros) {
    // Several values lie outside what the form offers, to show that encoding and decoding neither
    // clamp nor normalise them.
    GameSettings s;
    s.soundOn = 5;
    s.chaserStyle = 200;  // a value the form shows as a random walk; kept as it is
    s.topicNumber = 7;
    s.backgroundColor = 14;
    s.prizeCount = -1;
    Bytes file = settingsBytes(s);
    // Seven header bytes and ten words of two bytes each: 7 + 20 = 27.
    ASSERT_EQ(file.size(), 27u);
    // The game's own loader gives the same words back.
    test::TestPlatform p;
    // This p and g are locals that hide the fixture's, so the directory laid down by SetUp() plays
    // no part.
    p.files["parms.dat"] = file;
    Game g(p);
    loadImage(g, "parms.dat", g.settingsArea);
    EXPECT_EQ(settingsBytes(decodeSettings(g.settingsArea)), file);

    // Length 4: two words from the file, the rest 0 as in the game.
    SettingsRead shortRead = parseSettings(bytes("\xFD\0\0\0\0\x04\0\x01\0\x01\0"s));
    ASSERT_TRUE(shortRead.result.ok());
    EXPECT_EQ(shortRead.settings.soundOn, 1);
    EXPECT_EQ(shortRead.settings.joystickOn, 1);
    EXPECT_EQ(shortRead.settings.prizeCount, 0);

    // The first image starts with the wrong byte. The second announces 0x14 = 20 bytes but holds
    // one word. The s suffix matters, because a plain literal would end at the first zero, right
    // after the first byte.
    EXPECT_EQ(parseSettings(bytes("\xFE\0\0\0\0\x14\0"s)).result.state, ReadState::Unreadable);
    EXPECT_EQ(parseSettings(bytes("\xFD\0\0\0\0\x14\0\x01\0"s)).result.state, ReadState::Unreadable);
}

TEST_F(Menu, SettingsFormStepsWithinRangesAndShowsWords) {
    using menu::Setting;
    // The pointer to member lets one loop set and read whichever field a case names.
    struct Case {
        Setting setting;
        i16 GameSettings::*field;
        i16 before;
        int direction;
        i16 after;
    };
    // A step stops at the ends of the range, and a value outside it lands on the nearest end:
    // topic 12 stepped down gives 7, lives -4 stepped up gives 0, chasers 200 stepped down gives
    // 2. Switches turn over in either direction, and any value but 0 counts as on, so sound 5 goes
    // to 0.
    const std::vector<Case> cases = {
        {Setting::Topic, &GameSettings::topicNumber, 7, 1, 7},
        {Setting::Topic, &GameSettings::topicNumber, 12, -1, 7},
        {Setting::Skill, &GameSettings::skillLevel, 0, -1, 0},
        {Setting::Lives, &GameSettings::startLives, 18, 1, 18},
        {Setting::Lives, &GameSettings::startLives, -4, 1, 0},
        {Setting::Chasers, &GameSettings::chaserStyle, 200, -1, 2},
        {Setting::Sound, &GameSettings::soundOn, 5, 1, 0},
        {Setting::Sound, &GameSettings::soundOn, 0, -1, 1},
        {Setting::Background, &GameSettings::backgroundColor, 15, 1, 15},
        {Setting::Palette, &GameSettings::paletteNumber, 0, 1, 1},
        {Setting::Prizes, &GameSettings::prizeCount, 0, -1, -1},
        {Setting::Prizes, &GameSettings::prizeCount, -1, -1, -1},
        {Setting::ClearScores, &GameSettings::clearHighScores, 0, 1, 1},
    };
    for (const auto& c : cases) {
        GameSettings s;
        s.*c.field = c.before;
        menu::changeSetting(s, c.setting, c.direction);
        EXPECT_EQ(s.*c.field, c.after) << menu::settingLabel(c.setting) << " from " << c.before;
    }
    GameSettings s;
    Titles titles = {"Animals"};
    // The titles matter only for the topic line; the other settings below are asked with a null
    // pointer.
    EXPECT_EQ(menu::settingText(s, Setting::Topic, &titles), "0 Animals");
    s.chaserStyle = 1;
    EXPECT_EQ(menu::settingText(s, Setting::Chasers, nullptr), "part-time hunter");
    s.chaserStyle = -3;
    EXPECT_EQ(menu::settingText(s, Setting::Chasers, nullptr), "-3 (not valid)");
    s.prizeCount = -1;
    EXPECT_EQ(menu::settingText(s, Setting::Prizes, nullptr), "automatic");
    s.backgroundColor = 9;
    EXPECT_EQ(menu::settingText(s, Setting::Background, nullptr), "9 light blue");
}

// ------------------------------------------------------- scripted sessions --

TEST_F(Menu, SessionChangesSettingsAndAWordListByteForByte) {
    // Settings: topic 1, skill 0, 5 lives, background 2, then save.
    keys({KeyDown, Enter});
    // The form opens on the topic row. Right makes topic 0 into 1, a row lower Left makes skill 1
    // into 0, and another row lower two Rights make 3 lives into 5.
    keys({KeyRight, KeyDown, KeyLeft, KeyDown, KeyRight, KeyRight});
    // Four rows below the lives is the background, which goes from 1 to 2.
    keys({KeyDown, KeyDown, KeyDown, KeyDown, KeyRight});
    // End jumps to the last row: here the one that saves and goes back, on the main page Quit.
    keys({KeyEnd, Enter});
    // Topics: topic 1 (the new setting) is selected; rename it and edit its entry.
    keys({KeyDown, Enter, Enter});
    keys({Enter});
    // Takes away the seven letters of the old title. The comma in the new one makes the file need
    // quotes, which the check of titles.txt below looks for.
    erase(7);
    type("Colours, French");
    keys({Enter});
    keys({KeyDown, KeyDown, KeyDown, Enter});  // entry 1
    // The rows of an entry are left word, left picture, right word, right picture, so two steps
    // down reach the right word.
    keys({KeyDown, KeyDown, Enter});           // its right word
    erase(5);
    type(" rouge ");
    // Enter takes the word, one row down is its picture, and two Rights go from -1 over 0 to 1.
    // Esc returns to the topic page with the change still unsaved.
    keys({Enter, KeyDown, KeyRight, KeyRight, Esc});
    // A new entry: left and right words, then save and leave.
    keys({KeyDown, Enter, Enter});
    // A new entry starts with empty words and no pictures, so nothing is erased first, and both
    // its picture numbers are -1 in the file below.
    type("blue");
    keys({Enter, KeyDown, KeyDown, Enter});
    type("bleu");
    // Esc closes the entry; End and Enter save the list.
    keys({Enter, Esc, KeyEnd, Enter});
    // The first Esc leaves the topic page and the second the list of topics; then Quit is chosen.
    keys({Esc, Esc, KeyEnd, Enter});
    ASSERT_TRUE(run());
    // A key left over would mean that some page took fewer keys than the script intended.
    EXPECT_TRUE(p.keys.empty());

    GameSettings s = settings();
    s.topicNumber = 1;
    s.skillLevel = 0;
    s.startLives = 5;
    s.backgroundColor = 2;
    EXPECT_EQ(p.files["parms.dat"], settingsBytes(s));
    // The header ends in the length 0x14, low byte first. Of the ten words after it, the fourth is
    // the 5 lives, the eighth the background 2, and the last, 0xFFFF, the -1 for automatic prizes.
    EXPECT_EQ(text(p.files["parms.dat"]),
              "\xFD\0\0\0\0\x14\0"
              "\x01\0\0\0\0\0\x05\0\x01\0\0\0\x01\0\x02\0\x01\0\xFF\xFF"s);
    // The header went from 0 to 1 for the second entry, while the quiz mode 2 from SetUp() stays.
    EXPECT_EQ(p.fileText("title1.txt"),
              " 1 \r\n 2 \r\n 0 \r\nred\r\n-1 \r\n\" rouge \"\r\n 1 \r\nblue\r\n-1 \r\nbleu\r\n-1 \r\n\x1a");
    EXPECT_EQ(p.fileText("titles.txt"), "Animals\r\n\"Colours, French\"\r\nT2\r\nT3\r\nT4\r\nT5\r\nT6\r\nT7\r\n\x1a");
    EXPECT_EQ(p.fileText("title0.txt").substr(0, 4), " 1 \r");  // the other topic is untouched
    // The colours chosen are the ones on the screen.
    EXPECT_EQ(g.screen.background, 2);
}

// Esc on the first page ends the menu at once where that ends the program;
// where the platform asks first, N and Esc stay in the menu and only Y leaves.
TEST_F(Menu, EscOnTheFirstPageAsksOnlyWhereThePlatformSaysSo) {
    keys({Esc, "n"});
    ASSERT_TRUE(run());
    EXPECT_EQ(p.keys, std::deque<std::string>{"n"});  // nothing asked

    // The unused "n" would otherwise be the first key of the next session.
    p.keys.clear();
    p.asksQuit = true;
    keys({Esc});
    EXPECT_NE(screenWhenKeysRunOut().find("Quit the menu? (Y/N)"), std::string::npos);

    // The hook from the last session would end this one as soon as no key is queued.
    p.onPoll = nullptr;
    p.keys.clear();
    // The first question is answered by n, the second by Esc, and both times the menu stays. The
    // Down between shows that it takes keys again. The third question gets the y, so the x must be
    // left over.
    keys({Esc, "n", Esc, Esc, KeyDown, Esc, "y", "x"});
    ASSERT_TRUE(run());
    EXPECT_EQ(p.keys, std::deque<std::string>{"x"});  // left at the Y, not before
}

TEST_F(Menu, LeavingWithChangesAsksAndNoKeepsTheFile) {
    const Bytes before = p.files["parms.dat"];
    // Six rows down is the background; Right changes it, Esc brings up the question, and n drops
    // the change.
    keys({KeyDown, Enter, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyRight, Esc, "n"});
    keys({KeyEnd, Enter});  // Quit
    ASSERT_TRUE(run());
    EXPECT_EQ(p.files["parms.dat"], before);
    EXPECT_EQ(g.screen.background, 1);  // the saved colours are back
}

TEST_F(Menu, SavingKeepsValuesTheFormDidNotChange) {
    GameSettings s = settings();
    s.soundOn = 5;           // "on", whatever the number
    s.chaserStyle = 200;     // wanders, as 0 does
    s.backgroundColor = 17;  // shown as 1, bright
    s.clearHighScores = -1;
    p.files["parms.dat"] = settingsBytes(s);
    // Two rows down are the lives, and Right makes 3 into 4. The other words are odd on purpose,
    // and the comparison with the whole image shows that saving writes them back as they were
    // read.
    keys({KeyDown, Enter, KeyDown, KeyDown, KeyRight, KeyEnd, Enter, KeyEnd, Enter});
    ASSERT_TRUE(run());
    s.startLives = 4;
    EXPECT_EQ(p.files["parms.dat"], settingsBytes(s));
}

TEST_F(Menu, InterruptedSaveKeepsTheOldFileAndSaysSo) {
    const Bytes settingsBefore = p.files["parms.dat"];
    const Bytes wordsBefore = p.files["title0.txt"];
    // Stays set to the end of the test, so the settings and the word list meet the same failure.
    p.failWrites = true;
    keys({KeyDown, Enter, KeyDown, KeyRight, KeyEnd, Enter});
    std::string shown = screenWhenKeysRunOut();
    EXPECT_NE(shown.find("the disk is full"), std::string::npos) << shown;
    EXPECT_EQ(p.files["parms.dat"], settingsBefore);

    // The word list editor stays open with its changes after a failed save.
    Game g2(p);
    p.onPoll = nullptr;
    p.keys.clear();
    // Opens topic 0 and changes its second row with Enter, so that there is something to save,
    // then tries to save.
    keys({KeyDown, KeyDown, Enter, Enter, KeyDown, Enter, KeyEnd, Enter});
    const std::string unchanged = screenWhenKeysRunOut(g2);
    EXPECT_NE(unchanged.find("title0.txt is unchanged"), std::string::npos) << unchanged;
    EXPECT_EQ(p.files["title0.txt"], wordsBefore);
}

TEST_F(Menu, UnreadableFilesAreReportedAndNeverOverwritten) {
    p.setFile("parms.dat", "not a settings file");
    // The header promises four entries, but the file stops after the first word.
    p.setFile("title0.txt", " 3 \r\n 0 \r\n 0 \r\ncat\r\n");
    const Bytes settingsBefore = p.files["parms.dat"];
    const Bytes wordsBefore = p.files["title0.txt"];
    // Try to save settings (refused, then leave without saving), then open topic 0.
    keys({KeyDown, Enter, KeyRight, KeyEnd, Enter, Esc, "y", Esc, "n"});
    // One step down is enough, because the main page still stands on Settings after the form was
    // left.
    keys({KeyDown, Enter, Enter});
    std::string shown = screenWhenKeysRunOut();
    // The four items are the three header numbers and the one word.
    EXPECT_NE(shown.find("title0.txt ends after 4 items"), std::string::npos) << shown;
    EXPECT_EQ(p.files["parms.dat"], settingsBefore);
    EXPECT_EQ(p.files["title0.txt"], wordsBefore);
    EXPECT_TRUE(p.chained.empty());
}

TEST_F(Menu, WordsTheGameCannotShowAreRefusedInTheEditor) {
    // Topic 0, entry 1, left word: a word with a comma and a leading quote.
    keys({KeyDown, KeyDown, Enter, Enter, KeyDown, KeyDown, KeyDown, Enter, Enter});
    erase(3);
    // The leading quote would have to be put in quotes itself, and the comma needs them as well,
    // so no written form exists.
    type("\"a, b");
    keys({Enter});
    const Bytes before = p.files["title0.txt"];
    std::string shown = screenWhenKeysRunOut();
    EXPECT_NE(shown.find("double quote"), std::string::npos) << shown;
    // Refusing the text must not store any of it: row 3 of the entry page shows the old word.
    EXPECT_NE(screenRow(g, 3).find("Left word      cat"), std::string::npos);  // the word stays as it was
    EXPECT_EQ(p.files["title0.txt"], before);

    // Sixteen characters cannot be typed: the sixteenth beeps.
    p.onPoll = nullptr;
    Game g2(p);
    p.keys.clear();
    keys({KeyDown, KeyDown, Enter, Enter, KeyDown, KeyDown, KeyDown, Enter, Enter});
    erase(3);
    type(std::string(16, 'w'));
    // Enter takes the fifteen letters that fitted, Esc closes the entry, End and Enter save, and
    // the rest goes back to the main page and quits.
    keys({Enter, Esc, KeyEnd, Enter, Esc, Esc, KeyEnd, Enter});
    // Drops the sounds of the first session, whose refusal may have beeped as well.
    p.sounds.clear();
    ASSERT_TRUE(run(g2)) << "the menu did not quit";
    EXPECT_FALSE(p.sounds.empty());
    EXPECT_EQ(readBackWordList(p.files["title0.txt"]).entries.at(0).word[0], std::string(15, 'w'));
}

TEST_F(Menu, DeletingAnEntryAndPreviewingPictures) {
    // Topic 0, entry 1 (cat, picture 0): preview, then delete entry 2 and save.
    keys({KeyDown, KeyDown, Enter, Enter, KeyDown, KeyDown, KeyDown, Enter, KeyDown, KeyDown, KeyDown, KeyDown, Enter});
    // The checks need the moment when the preview is on the screen, so they sit in the poll hook
    // and run when the first part of the script is used up. The hook then queues the second part.
    p.onPoll = [this](test::TestPlatform& tp) {
        // While the preview waits for its key, the picture stands at (60, 40).
        if (tp.keys.empty()) {
            // The picture is 4 pixels wide and 2 high: (60, 40) and (63, 41) are its first and
            // last pixel, and x 64 is the first column beside it.
            EXPECT_EQ(pointColor(g, 60, 40), 3);
            EXPECT_EQ(pointColor(g, 63, 41), 3);
            EXPECT_EQ(pointColor(g, 64, 40), 0);
            EXPECT_NE(screenRow(g, 14).find("cat"), std::string::npos);  // under the picture
            EXPECT_NE(screenRow(g, 14).find("kitten"), std::string::npos);
            tp.onPoll = nullptr;
            tp.keys.push_back(" ");
            // Esc closes entry 1, Down and Enter open entry 2, and five rows down is the delete
            // line, confirmed with y. Then the list is saved and the menu left. The y needs its s
            // suffix because the elements of a braced list in a for loop must share one type.
            for (const std::string& k : {Esc, KeyDown, Enter, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, Enter, "y"s,
                                         KeyEnd, Enter, Esc, Esc, KeyEnd, Enter})
                tp.keys.push_back(k);
        }
    };
    ASSERT_TRUE(run());
    // The header falls from 1 to 0, the index of the one entry left.
    EXPECT_EQ(p.fileText("title0.txt"), " 0 \r\n 0 \r\n 0 \r\ncat\r\n 0 \r\nkitten\r\n 1 \r\n\x1a");
}

TEST_F(Menu, PlayStartsTheGameOnlyWhenItsFilesAreReady) {
    keys({Enter});
    // Starting the game ends the menu by ProgramExit and not by returning, so false is the
    // expected result here.
    EXPECT_FALSE(run());
    EXPECT_EQ(p.chained, std::vector<std::string>{"mazequiz"});

    // Without his.txt the game would stop at its first game over.
    p.chained.clear();
    p.files.erase("his.txt");
    Game g2(p);
    keys({Enter});
    const std::string missing = screenWhenKeysRunOut(g2);
    EXPECT_TRUE(p.chained.empty());
    EXPECT_NE(missing.find("his.txt is missing"), std::string::npos) << missing;

    // The program name with its extension is tried first.
    p.setFile("his.txt", "\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\x1a");
    p.programs = {"MAZEQUIZ.EXE"};
    p.onPoll = nullptr;
    Game g3(p);
    keys({Enter});
    run(g3);  // ends by the chain
    EXPECT_EQ(p.chained, std::vector<std::string>{"MAZEQUIZ.EXE"});
}

TEST_F(Menu, MenuIdlesBetweenKeysAndShowsTheHighScores) {
    // One key a second: the menu sleeps in 10 ms waits rather than spinning.
    p.timedKeys.insert({1'000'000'000, KeyDown});
    p.timedKeys.insert({1'000'000'000, KeyDown});
    p.timedKeys.insert({1'000'000'000, KeyDown});
    // Three steps down at one second reach the high scores, which this Enter opens. At three
    // seconds a key closes them and End goes to Quit, and the Enter at four seconds ends the run.
    p.timedKeys.insert({2'000'000'000, Enter});
    p.timedKeys.insert({3'000'000'000, " "});
    p.timedKeys.insert({3'000'000'000, KeyEnd});
    int polls = 0;
    bool seenTable = false;
    p.onPoll = [&](test::TestPlatform& tp) {
        ++polls;
        // Looks once, between the Enter that opens the table at 2 s and the key that closes it at
        // 3 s, with 100 ms for drawing.
        if (tp.now > 2'100'000'000 && tp.now < 3'000'000'000 && !seenTable) {
            seenTable = true;
            // substr(11, 12) is columns 12 to 23. Row 8 holds the first place; row 10 belongs to a
            // place without a score and reads blank.
            EXPECT_EQ(screenRow(g, 8).substr(11, 12), "ABC      120");
            EXPECT_EQ(screenRow(g, 10).substr(11, 12), "            ");
        }
    };
    p.timedKeys.insert({4'000'000'000, Enter});
    ASSERT_TRUE(run());
    EXPECT_TRUE(seenTable);
    // Four seconds at 11 ms a look make about 364 polls, and the limit is 4 * 100 + 20 = 420. A
    // menu that did not sleep would go far past it.
    EXPECT_LT(polls, 4 * 100 + 20);  // about one look per 11 ms of virtual time
}

TEST_F(Menu, StickMovesAndButtonSelectsOnceSeenAtRest) {
    GameSettings s = settings();
    s.joystickOn = 1;
    p.files["parms.dat"] = settingsBytes(s);
    // No stick yet (both axes 0, which would read as up-left), then at rest,
    // pushed down for 100 ms, at rest, and button 1 pressed.
    bool sawSettings = false, pushed = false;
    p.onPoll = [&](test::TestPlatform& tp) {
        const std::int64_t ms = tp.now / 1'000'000;
        // Axes run from 0 to 255 with 128 at rest. Until 500 ms both read 0, which must not move
        // the choice. The push to 255 from 1000 to 1100 ms counts as one step, from Play to
        // Settings.
        tp.stickX = ms < 500 ? 0 : 128;
        tp.stickY = ms < 500 ? 0 : (ms >= 1000 && ms < 1100 ? 255 : 128);
        // With the choice on Settings, the button at 1500 ms works like Enter and opens the form.
        tp.buttons[1] = ms >= 1500 && ms < 1600;
        // The flag says that the closing keys have been queued, not that the stick was pushed. It
        // keeps the later polls from refilling the queue.
        if (ms >= 2000 && !pushed) {
            pushed = true;
            sawSettings = screenRow(g, 1).find("SETTINGS") != std::string::npos;
            tp.keys = {Esc, KeyEnd, Enter};
        }
    };
    ASSERT_TRUE(run());
    EXPECT_TRUE(sawSettings) << screenText(g);
}

// ------------------------------------------------------ classroom content --

TEST_F(Menu, AnEditorsWordListIsShownConvertedAndConvertedOnRequest) {
    const std::string editor =
        "\xEF\xBB\xBF"
        "1\n0\n0\nEspa\xC3\xB1"
        "a\n-1\nMadrid\n-1\ncat\n0\nkitten\n1\n";
    p.setFile("title0.txt", editor);
    // Play is refused with the reason.
    keys({Enter});
    std::string shown = screenWhenKeysRunOut();
    EXPECT_NE(shown.find("title0.txt is from a text"), std::string::npos) << shown;
    EXPECT_TRUE(p.chained.empty());

    // Topics, topic 0: the converted content is shown first; Esc leaves the file.
    Game g2(p);
    keys({KeyDown, KeyDown, Enter, Enter});
    shown = screenWhenKeysRunOut(g2);
    EXPECT_NE(shown.find("CONVERT title0.txt"), std::string::npos) << shown;
    EXPECT_NE(shown.find("1  Espa\xa4"
                         "a           Madrid"),
              std::string::npos)
        << shown;  // the n with tilde
    EXPECT_NE(shown.find("C: convert"), std::string::npos) << shown;
    // Left as it is, the topic still opens, as the game reads it, to be put right there.
    Game g5(p);
    keys({KeyDown, KeyDown, Enter, Enter, Esc});
    shown = screenWhenKeysRunOut(g5);
    EXPECT_NE(shown.find("TOPIC 0: title0.txt"), std::string::npos) << shown;
    EXPECT_NE(shown.find("1  Espa\xa4"
                         "a"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("saving keeps it as title0.bak"), std::string::npos) << shown;
    Game g3(p);
    keys({KeyDown, KeyDown, Enter, Enter, Esc, Esc, Esc, KeyEnd, Enter});
    p.onPoll = nullptr;
    ASSERT_TRUE(run(g3));
    EXPECT_TRUE(p.keys.empty());
    EXPECT_EQ(p.fileText("title0.txt"), editor);
    EXPECT_EQ(p.findFile("title0.bak"), nullptr);

    // C and Y convert it: the old file stays as title0.bak, the game reads the words.
    Game g4(p);
    keys({KeyDown, KeyDown, Enter, Enter, "c", "y", Esc, Esc, KeyEnd, Enter});
    ASSERT_TRUE(run(g4));
    EXPECT_EQ(p.fileText("title0.bak"), editor);
    const WordListData list = readBackWordList(p.files["title0.txt"]);
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[0].word[0],
              "Espa\xA4"
              "a");
    EXPECT_EQ(list.entries[1].picture[1], 1);
}

TEST_F(Menu, AnAnsiEditorsWordListIsToldAndConvertedFromWindows1252) {
    // CR LF and one byte a letter, as the game's own form, but Windows-1252's letters.
    const std::string ansi =
        "1\r\n0\r\n0\r\ncaf\xE9\r\n-1\r\nna\xEFve\r\n-1\r\n\xFC"
        "ber\r\n-1\r\nover\r\n-1\r\n";
    p.setFile("title0.txt", ansi);
    keys({Enter});
    std::string shown = screenWhenKeysRunOut();
    EXPECT_NE(shown.find("title0.txt is from a text"), std::string::npos) << shown;
    EXPECT_TRUE(p.chained.empty());
    Game g1(p);
    keys({KeyDown, KeyDown, Enter, Enter});
    shown = screenWhenKeysRunOut(g1);
    EXPECT_NE(shown.find("Windows-1252"), std::string::npos) << shown;
    p.onPoll = nullptr;
    Game g2(p);
    keys({KeyDown, KeyDown, Enter, Enter, "c", "y", Esc, Esc, KeyEnd, Enter});
    ASSERT_TRUE(run(g2));
    EXPECT_EQ(p.fileText("title0.bak"), ansi);
    const WordListData list = readBackWordList(p.files["title0.txt"]);
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[0].word[0], "caf\x82");  // the game's e with acute
    // In code page 437, 0x8B is the i with diaeresis and 0x81 below the u with umlaut; the file
    // had 0xEF and 0xFC for them.
    EXPECT_EQ(list.entries[0].word[1], "na\x8Bve");
    EXPECT_EQ(list.entries[1].word[0],
              "\x81"
              "ber");
}

TEST_F(Menu, PairsFromAFileTakeThePlaceOfTheEntriesAndAreSaved) {
    // The first line is a header and must not become a pair. The quoted cell has a comma, which
    // the saved list has to quote again.
    p.setFile("words.csv", "left;right\r\nblue;bleu\r\n\"vert, clair\";green\r\n");
    p.setFile("bad.csv",
              "a;b\nsun;Stra\xC5\x91"
              "e\n");
    // Topic 1; a file with a letter the game cannot show imports nothing.
    // Import, the game folder, then the first file after "..".
    keys({KeyDown, KeyDown, Enter, KeyDown, Enter, KeyEnd, KeyUp, Enter, Enter, KeyDown, Enter});
    std::string shown = screenWhenKeysRunOut();
    EXPECT_NE(shown.find("Nothing imported"), std::string::npos) << shown;
    EXPECT_NE(shown.find("line 2, column 9: 'U+0151' is a"), std::string::npos) << shown;

    Game g2(p);
    p.onPoll = nullptr;
    // End picks words.csv, the last file in the list, and Enter opens it. The next Enter takes the
    // pairs, and y agrees to replace the entries. Then the list is saved and the menu left.
    keys({KeyDown, KeyDown, Enter, KeyDown, Enter, KeyEnd, KeyUp, Enter, Enter, KeyEnd, Enter, Enter, "y", KeyEnd,
          Enter, Esc, Esc, KeyEnd, Enter});
    ASSERT_TRUE(run(g2));
    // The old entry is gone and the header counts the two new pairs, but the quiz mode 2 of the
    // topic stays. Pairs without picture columns get -1 on both sides.
    EXPECT_EQ(p.fileText("title1.txt"),
              " 1 \r\n 2 \r\n 0 \r\nblue\r\n-1 \r\nbleu\r\n-1 \r\n\"vert, clair\"\r\n-1 \r\ngreen\r\n-1 \r\n\x1a");
}

TEST_F(Menu, TheFileChooserFindsPairsWhereTeachersKeepThem) {
    // Documents / Klasse 3a / a long UTF-8 name; other kinds of file are not offered.
    p.places.insert(p.places.begin(), {FolderKind::Documents, "/home/anna/Documents"});
    const std::string dir = "/home/anna/Documents/Klasse 3a/";
    // With 42 characters the name does not fit on a 40-column row, and its umlauts show whether
    // the length is counted in letters or in UTF-8 bytes.
    const std::string name =
        "Hauptst\xC3\xA4"
        "dte Europas und ihre L\xC3\xA4"
        "nder.csv";
    // Four columns: the two words, then the two picture numbers, whose header cells are empty.
    p.userFiles[dir + name] = bytes("Land;Hauptstadt;;\r\nFrankreich;Paris;-1;-1\r\n\xC3\x96sterreich;Wien;-1;-1\r\n");
    p.userFiles[dir + "Brief.pdf"] = bytes("%PDF");
    p.userFiles["/home/anna/Documents/zettel.txt"] = bytes("a;b\n");
    // Topic 1, import: the places, then Documents.
    keys({KeyDown, KeyDown, Enter, KeyDown, Enter, KeyEnd, KeyUp, Enter});
    std::string shown = screenWhenKeysRunOut();
    EXPECT_NE(shown.find("Documents      /home/anna/Documents"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Game folder    /game"), std::string::npos) << shown;

    Game g2(p);
    // In Documents the row after ".." is the folder Klasse 3a, and inside it the row after ".." is
    // the file. The script stops with the file chosen but not opened.
    keys({KeyDown, KeyDown, Enter, KeyDown, Enter, KeyEnd, KeyUp, Enter, Enter, KeyDown, Enter, KeyDown});
    shown = screenWhenKeysRunOut(g2);
    EXPECT_NE(shown.find("/home/anna/Documents/Klasse 3a"), std::string::npos) << shown;
    EXPECT_NE(shown.find(" .. (the folder above)"), std::string::npos) << shown;
    // Cut at the screen's edge with a marker, whole on the status rows.
    EXPECT_NE(shown.find(" Hauptst\x84"
                         "dte Europas und ihre L\x84"
                         "nder.\xaf "),
              std::string::npos)
        << shown;
    // The status text breaks at a space in the name. Its first part is 29 characters long and is
    // padded with 11 blanks to the full 40 before the newline.
    EXPECT_NE(shown.find(" Hauptst\x84"
                         "dte Europas und ihre           \n L\x84"
                         "nder.csv "),
              std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("Brief.pdf"), std::string::npos) << shown;

    // ".." goes back up with the folder chosen again; Enter takes the file.
    Game g3(p);
    keys({KeyDown, KeyDown, Enter, KeyDown, Enter, KeyEnd, KeyUp, Enter, Enter, KeyDown, Enter, Enter, Enter, KeyDown,
          Enter});
    shown = screenWhenKeysRunOut(g3);
    const std::size_t summary = shown.find(" 2 pairs, first line skipped as a ");
    EXPECT_NE(summary, std::string::npos) << shown;
    // The summary starts in column 1, so 40 characters on is the newline that ends its row. This
    // shows that the word header opens the very next row.
    EXPECT_EQ(shown.find("\n header ", summary), summary + 40) << shown;  // the rest on the next row
    EXPECT_NE(shown.find("Frankreich"), std::string::npos) << shown;
}

TEST_F(Menu, ExcelsWindows1252CsvIsOfferedAConversion) {
    // Excel's "CSV" on a German Windows: one byte a letter, ; between the cells.
    p.places.insert(p.places.begin(), {FolderKind::Documents, "/home/anna/Documents"});
    p.userFiles["/home/anna/Documents/Excel.csv"] = bytes(
        "Wort;Bedeutung\r\nM\xFC"
        "ller;miller\r\nStra\xDF"
        "e;street\r\n");
    // Topic 1, Import pairs, Documents, Excel.csv: the question, then N.
    keys({KeyDown, KeyDown, Enter, KeyDown, Enter, KeyEnd, KeyUp, Enter, Enter, KeyDown, Enter});
    std::string shown = screenWhenKeysRunOut();
    EXPECT_NE(shown.find("This is Excel's CSV (Windows-1252),"), std::string::npos) << shown;
    EXPECT_NE(shown.find("not UTF-8: read it as that? (Y/N)"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Y: yes  N: no"), std::string::npos) << shown;
    // Y: the pairs with their letters, the header skipped by its names.
    Game g2(p);
    keys({KeyDown, KeyDown, Enter, KeyDown, Enter, KeyEnd, KeyUp, Enter, Enter, KeyDown, Enter, "y"});
    shown = screenWhenKeysRunOut(g2);
    EXPECT_NE(shown.find("2 pairs, first line skipped as a"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Read as Windows-1252 text"), std::string::npos) << shown;
    EXPECT_NE(shown.find("M\x81ller"), std::string::npos) << shown;  // the u with umlaut
    EXPECT_EQ(shown.find("Nothing imported"), std::string::npos) << shown;
    // Taken and saved: the game's own letters.
    Game g3(p);
    p.onPoll = nullptr;
    // The first y accepts reading the file as Windows-1252, the second replacing the entries of
    // the topic. After that come saving, two Escs and Quit.
    keys({KeyDown, KeyDown, Enter, KeyDown, Enter,  KeyEnd, KeyUp, Enter, Enter,  KeyDown,
          Enter,   "y",     Enter, "y",     KeyEnd, Enter,  Esc,   Esc,   KeyEnd, Enter});
    ASSERT_TRUE(run(g3));
    EXPECT_NE(p.fileText("title1.txt").find("M\x81ller"), std::string::npos) << p.fileText("title1.txt");
    // 0xE1 is the sharp s in code page 437, for the 0xDF in the file.
    EXPECT_NE(p.fileText("title1.txt")
                  .find("Stra\xE1"
                        "e"),
              std::string::npos)
        << p.fileText("title1.txt");
}

TEST_F(Menu, APictureIsImportedIntoAFreePlaceOfASet) {
    // A 40 x 20 drawing on white: a black frame round a magenta middle.
    std::vector<std::uint32_t> rgb(40 * 20, 0xFFFFFF);
    // The frame is one pixel thick and runs from x 10 to 29 and from y 5 to 14, leaving white on
    // every side.
    for (int y = 5; y < 15; ++y)
        for (int x = 10; x < 30; ++x)
            rgb[static_cast<std::size_t>(y * 40 + x)] = y == 5 || y == 14 || x == 10 || x == 29 ? 0 : 0xAA00AA;
    p.places.insert(p.places.begin(), {FolderKind::Documents, "/home/anna/Documents"});
    p.userFiles["/home/anna/Documents/Bild.png"] = encodePng(40, 20, rgb);
    p.userFiles["/home/anna/Documents/kaputt.jpg"] = bytes("no picture at all");
    const std::string set0 = p.fileText("set0.dat");
    // Topic 0, Import a picture, Documents, Bild.png.
    keys({KeyDown, KeyDown, Enter, Enter, KeyEnd, KeyUp, KeyUp, Enter, Enter, KeyDown, Enter});
    std::string shown = screenWhenKeysRunOut();
    EXPECT_NE(shown.find("> Background"), std::string::npos) << shown;
    EXPECT_NE(shown.find("automatic"), std::string::npos) << shown;
    EXPECT_NE(shown.find("40 x 20 pixels"), std::string::npos) << shown;
    EXPECT_NE(shown.find("on a background"), std::string::npos) << shown;
    // The first free place: set0.dat holds pictures 0 and 1 only.
    EXPECT_NE(shown.find("2 (picture 2)"), std::string::npos) << shown;
    // The white ground is the screen's colour; the frame stands out of it.
    EXPECT_EQ(pointColor(g, 8, 24), 0);
    // The preview has its top left corner at (8, 24). Drawing pixel (10, 10) is on the left side
    // of the frame and must differ from the background; pixel (20, 10) is in the magenta middle
    // and comes out as colour 2.
    EXPECT_NE(pointColor(g, 8 + 10, 24 + 10), 0);
    EXPECT_EQ(pointColor(g, 8 + 20, 24 + 10), 2);

    // Enter stores it: place 2 of set0.dat, the other places as they were.
    Game g2(p);
    keys({KeyDown, KeyDown, Enter, Enter, KeyEnd, KeyUp, KeyUp, Enter, Enter, KeyDown, Enter, Enter});
    shown = screenWhenKeysRunOut(g2);
    EXPECT_NE(shown.find("Stored as picture 2 (set0.dat place    \n 2): give it to an entry"), std::string::npos)
        << shown;
    const std::string now = p.fileText("set0.dat");
    // Seven header bytes and the picture places, with nothing behind them.
    ASSERT_EQ(now.size(), 7u + PictureSetSize);
    EXPECT_EQ(now.substr(0, 7 + 2 * PicturePlaceSize), set0.substr(0, 7 + 2 * PicturePlaceSize));
    // The first byte of place 2 is the low byte of the width in bits: 40 pixels at two bits each.
    EXPECT_EQ(static_cast<unsigned char>(now[7 + 2 * PicturePlaceSize]), 80);  // 40 pixels wide: 80 bits
    std::vector<std::uint8_t> place(PicturePlaceSize);
    Game check(p);
    // The game's own picture check must accept what was stored, read from the file through a new
    // Game.
    EXPECT_EQ(checkPicture(check, 2, place), "");

    // What is no picture is refused with the decoder's reason.
    Game g3(p);
    // One row further down than before, on kaputt.jpg.
    keys({KeyDown, KeyDown, Enter, Enter, KeyEnd, KeyUp, KeyUp, Enter, Enter, KeyDown, KeyDown, Enter});
    shown = screenWhenKeysRunOut(g3);
    EXPECT_NE(shown.find("kaputt.jpg: not a PNG or JPEG"), std::string::npos) << shown;
}

TEST_F(Menu, APictureRefusedInGermanIsToldInTheGamesLetters) {
    // 9000 pixels wide: refused by its size before it is decoded.
    p.languageList = "de_DE.UTF-8";
    p.places.insert(p.places.begin(), {FolderKind::Documents, "/home/anna/Documents"});
    // A single row keeps the test file small while its width is far beyond what is taken.
    p.userFiles["/home/anna/Documents/breit.png"] = encodePng(9000, 1, std::vector<std::uint32_t>(9000, 0));
    keys({KeyDown, KeyDown, Enter, Enter, KeyEnd, KeyUp, KeyUp, Enter, Enter, KeyDown, Enter});
    const std::string shown = screenWhenKeysRunOut();
    EXPECT_NE(shown.find("zu gro\xE1"), std::string::npos) << shown;  // sharp s in the game's set
}

TEST_F(Menu, TheMenuSaysWhereTheGameFolderAndTheReportAre) {
    std::string shown = screenWhenKeysRunOut();
    EXPECT_NE(shown.find(" Game folder (topics, logs, report):"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\n /game "), std::string::npos) << shown;
    // Results, save the report: said with its folder.
    Game g2(p);
    // Four rows down are the results, and the row below their date line saves the report. No log
    // exists here, and the report is written all the same.
    keys({KeyDown, KeyDown, KeyDown, KeyDown, Enter, KeyDown, Enter});
    shown = screenWhenKeysRunOut(g2);
    EXPECT_NE(shown.find("report.csv in /game"), std::string::npos) << shown;
    EXPECT_NE(p.findFile("report.html"), nullptr);
}

TEST_F(Menu, APairsFileThatCannotBeReadSaysWhy) {
    p.setFile("locked.csv", "blue;bleu\r\n");
    // The file still appears in the chooser; the failure comes only when it is opened.
    p.unreadableFiles = {"locked.csv"};
    // Import pairs, the game folder, and the file after ".." and his.txt.
    keys({KeyDown, KeyDown, Enter, KeyDown, Enter, KeyEnd, KeyUp, Enter, Enter, KeyDown, KeyDown, Enter});
    const std::string shown = screenWhenKeysRunOut();
    EXPECT_NE(shown.find("Cannot read locked.csv: "), std::string::npos) << shown;
    EXPECT_NE(shown.find("Permission"), std::string::npos) << shown;
}

TEST_F(Menu, SaveIsRefusedForAPictureThatDoesNotExist) {
    // Topic 0, entry 1, left picture 0 -> 2 (an empty place of set0.dat), save.
    keys({KeyDown, KeyDown, Enter, Enter, KeyDown, KeyDown, KeyDown, Enter, KeyDown, KeyRight, KeyRight, Esc, KeyEnd,
          Enter});
    const std::string before = p.fileText("title0.txt");
    const std::string shown = screenWhenKeysRunOut();
    // Place 2 was left as zeros by SetUp(), width and height included, so no picture stands there.
    // The form lets the number be chosen, and the check comes with saving.
    EXPECT_NE(shown.find("Not saved: Entry 1: picture 2 does"), std::string::npos) << shown;
    EXPECT_EQ(p.fileText("title0.txt"), before);
}

TEST_F(Menu, HighScoresAreClearedNowOnlyAfterYes) {
    const std::string before = p.fileText("his.txt");
    // The question is turned down twice, once with n and once with Esc, and neither may touch the
    // file.
    keys({KeyDown, KeyDown, KeyDown, Enter, "c", "n", "c", Esc});
    std::string shown = screenWhenKeysRunOut();
    EXPECT_NE(shown.find("C: Clear the high scores now"), std::string::npos) << shown;
    EXPECT_EQ(p.fileText("his.txt"), before);
    Game g2(p);
    p.onPoll = nullptr;
    keys({KeyDown, KeyDown, KeyDown, Enter, "c", "y", " ", KeyEnd, Enter});
    ASSERT_TRUE(run(g2));
    // Clearing writes five pairs of empty initials and 0 and keeps the file, which the game needs
    // at its end.
    EXPECT_EQ(p.fileText("his.txt"), "\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\x1a");
}

TEST_F(Menu, HighScoresAreClearedUnderTheGamesLockOrNotAtAll) {
    const std::string before = p.fileText("his.txt");
    // Another holder has the lock, so even after the y the menu may not write.
    p.scoresLockedElsewhere = true;
    keys({KeyDown, KeyDown, KeyDown, Enter, "c", "y"});
    const std::string shown = screenWhenKeysRunOut();
    EXPECT_NE(shown.find("Not cleared: his.lck: another game"), std::string::npos) << shown;
    EXPECT_NE(shown.find("holds the lock"), std::string::npos) << shown;
    EXPECT_EQ(p.fileText("his.txt"), before);

    Game g2(p);
    p.scoresLockedElsewhere = false;
    p.onPoll = nullptr;
    bool lockedWhileSaved = false;
    // Notes whether the lock is held at the very moment his.txt is written; looking after the run
    // could not tell.
    p.onWrite = [&](const std::string& name) {
        if (name == "his.txt") lockedWhileSaved = p.scoresLocked;
    };
    keys({KeyDown, KeyDown, KeyDown, Enter, "c", "y", " ", KeyEnd, Enter});
    ASSERT_TRUE(run(g2));
    EXPECT_TRUE(lockedWhileSaved);
    // The lock has to be given back, or a game started afterwards could not save its scores.
    EXPECT_FALSE(p.scoresLocked);
    EXPECT_NE(p.fileText("his.txt"), before);
}

// ------------------------------------------------------ teacher's screens --
TEST_F(Menu, TeachersPinIsAskedBeforeSettingsTopicsAndClearingScores) {
    const std::vector<std::uint8_t> salt(16, 7);
    p.setFile("menu.cfg", "teacher_pin = " + menu::pinRecord("4711", salt, 50) + "\n");
    const std::string scores = p.fileText("his.txt");
    struct Case {
        std::vector<std::string> keys;  // from the main menu to the PIN
        std::string pin, shows, hides;
    };
    const Case cases[] = {
        {{KeyDown, Enter}, "4711", "SETTINGS", "MAZEQUIZ MENU"},
        {{KeyDown, Enter}, "1234", "Wrong PIN", "SETTINGS"},
        {{KeyDown, KeyDown, Enter}, "4711", "TOPICS", "MAZEQUIZ MENU"},
        {{KeyDown, KeyDown, Enter}, "", "MAZEQUIZ MENU", "TOPICS"},  // Enter alone is a wrong PIN
        {{KeyDown, KeyDown, KeyDown, Enter, "c"}, "0000", "Wrong PIN", "Clear the high scores now? (Y/N)"},
        {{KeyDown, KeyDown, KeyDown, Enter, "c"}, "4711", "Clear the high scores now? (Y/N)", "Wrong PIN"},
    };
    for (const Case& c : cases) {
        Game game(p);
        for (const std::string& k : c.keys) p.keys.push_back(k);
        type(c.pin);
        keys({Enter});
        const std::string shown = screenWhenKeysRunOut(game);
        EXPECT_NE(shown.find(c.shows), std::string::npos) << c.pin << "\n" << shown;
        EXPECT_EQ(shown.find(c.hides), std::string::npos) << c.pin << "\n" << shown;
    }
    EXPECT_EQ(p.fileText("his.txt"), scores);

    // The PIN fails closed: below a damaged line it is still asked for; a
    // damaged record or a menu.cfg that cannot be read locks the screens.
    const std::string record = menu::pinRecord("4711", salt, 50);
    struct Locked {
        std::string cfg;
        bool unreadable;
        std::string pin, shows;
    } locked[] = {
        {"play_log = yes\nteacher_pin = " + record + "\n", false, "1234", "Wrong PIN"},
        {"colour\nteacher_pin = " + record + "\n", false, "4711", "SETTINGS"},
        {"teacher_pin = " + record.substr(0, record.size() - 1) + "\n", false, "", "Locked: the PIN in menu.cfg is damaged"},
        {"teacher_pin =\nplay_log = on\n", false, "", "Locked: the PIN in menu.cfg is damaged"},
        {"play_log = on\n", true, "", "Locked: the PIN in menu.cfg is damaged"},
    };
    for (const Locked& c : locked) {
        SCOPED_TRACE(c.cfg);
        p.setFile("menu.cfg", c.cfg);
        if (c.unreadable) p.unreadableFiles = {"menu.cfg"};
        Game game(p);
        keys({KeyDown, Enter});
        if (!c.pin.empty()) {
            type(c.pin);
            keys({Enter});
        }
        const std::string shown = screenWhenKeysRunOut(game);
        EXPECT_NE(shown.find(c.shows), std::string::npos) << shown;
        if (c.shows != "SETTINGS") {
            EXPECT_EQ(shown.find("SETTINGS"), std::string::npos) << shown;
        }
        p.unreadableFiles.clear();
    }
    p.setFile("menu.cfg", "teacher_pin = " + record + "\n");

    // The PIN shows as stars while it is typed.
    Game typing(p);
    keys({KeyDown, Enter});
    type("47");
    const std::string shown = screenWhenKeysRunOut(typing);
    EXPECT_NE(shown.find("Teacher's PIN:"), std::string::npos) << shown;
    EXPECT_NE(shown.find(" **_"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("47"), std::string::npos) << shown;
}

TEST_F(Menu, TheMainScreenTellsTheTeacherOfAnUnsafeClassFolder) {
    p.folderProblems = {"pupils can replace the teacher's word lists"};
    Game unsafe(p);
    EXPECT_NE(screenWhenKeysRunOut(unsafe).find("This class folder is unsafe"), std::string::npos);
    p.folderProblems.clear();
    Game safe(p);
    EXPECT_EQ(screenWhenKeysRunOut(safe).find("This class folder is unsafe"), std::string::npos);
}

TEST_F(Menu, TeachersPinIsSetTwiceTypedAndKeptOnlyAsItsHash) {
    // No PIN yet: Settings opens at once. Up from "Save and go back" is the PIN.
    keys({KeyDown, Enter, KeyEnd, KeyUp, Enter});
    type("4711");
    keys({Enter});
    type("4712");
    // The first Enter ends the second, differing entry; the next one opens the PIN row again for a
    // new try.
    keys({Enter, Enter});  // the two differ: not set; again
    type("4711");
    keys({Enter});
    type("4711");
    // After the matching second entry the form is saved, which writes menu.cfg, and the menu is
    // left.
    keys({Enter, KeyEnd, Enter, KeyEnd, Enter});
    ASSERT_TRUE(run());
    const std::string cfg = p.fileText("menu.cfg");
    const auto read = menu::parseMenuOptions(bytes(cfg));
    ASSERT_TRUE(read.result.ok()) << cfg;
    EXPECT_TRUE(menu::pinMatches(read.options.teacherPin, "4711")) << cfg;
    // Looks for the PIN directly after the equals sign, because the same digits might turn up by
    // chance inside the record.
    EXPECT_EQ(cfg.find("= 4711"), std::string::npos) << cfg;

    // Now Settings asks for it; Enter alone at a new PIN removes it.
    Game again(p);
    p.onPoll = nullptr;
    keys({KeyDown, Enter});
    type("4711");
    // Enter gives the PIN, End and Up reach its row, and the next two Enters open it and leave it
    // empty. An empty PIN is not asked for a second time; saving and quitting follow.
    keys({Enter, KeyEnd, KeyUp, Enter, Enter, KeyEnd, Enter, KeyEnd, Enter});
    ASSERT_TRUE(run(again));
    EXPECT_TRUE(menu::parseMenuOptions(p.files["menu.cfg"]).options.teacherPin.empty()) << p.fileText("menu.cfg");
}

TEST_F(Menu, ReadOnlyTeachersFilesShowReadOnlyAndSayWhoMayChangeThem) {
    // Maps each read-only file to the user who owns it. his.txt is not among them, and still
    // clearing the scores is refused at the end of this test.
    p.readOnly = {{"parms.dat", "mrs_berg"}, {"titles.txt", "mrs_berg"}, {"title0.txt", "mrs_berg"}};
    const Bytes parms = p.files["parms.dat"], words = p.files["title0.txt"], scores = p.files["his.txt"];
    // Settings: a change key does nothing, Esc leaves without a question.
    keys({KeyDown, Enter, KeyRight, KeyRight});
    std::string shown = screenWhenKeysRunOut();
    EXPECT_NE(shown.find("Read-only: only mrs_berg may change"), std::string::npos) << shown;
    // Two Rights would have moved the topic on if the form took changes.
    EXPECT_NE(shown.find("Topic          0 Animals"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Save and go back"), std::string::npos) << shown;
    // A topic's entries show; Enter on one opens nothing.
    Game topics(p);
    // The form is left with a single Esc, then topic 0 is opened and Enter pressed on its first
    // entry. The heading checked below is that of the topic page, so no entry page opened.
    keys({KeyDown, Enter, Esc, KeyDown, Enter, Enter, KeyDown, KeyDown, KeyDown, Enter});
    shown = screenWhenKeysRunOut(topics);
    EXPECT_NE(shown.find("TOPIC 0: title0.txt"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Read-only: only mrs_berg may change"), std::string::npos) << shown;
    EXPECT_NE(shown.find("cat"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Save title0.txt"), std::string::npos) << shown;
    // Clearing the scores is refused.
    Game highScores(p);
    keys({KeyDown, KeyDown, KeyDown, Enter, "c"});
    shown = screenWhenKeysRunOut(highScores);
    EXPECT_NE(shown.find("Only mrs_berg may clear the high"), std::string::npos) << shown;
    EXPECT_EQ(p.files["parms.dat"], parms);
    EXPECT_EQ(p.files["title0.txt"], words);
    EXPECT_EQ(p.files["his.txt"], scores);
}

TEST_F(Menu, MenusOwnSettingsShowTheirValuesInOneColumn) {
    keys({KeyDown, Enter});
    const std::string shown = screenWhenKeysRunOut();
    // Gives the column where the value after a label starts: the first character that is not a
    // blank behind the label, less the start of its row. For a label on the first row rfind()
    // finds no newline, and adding 1 to npos wraps to 0, the right start.
    const auto valueColumn = [&](const std::string& label) {
        const std::size_t at = shown.find(label);
        const std::size_t row = shown.rfind('\n', at) + 1;
        return shown.find_first_not_of(' ', at + label.size()) - row;
    };
    EXPECT_EQ(valueColumn("Play log"), valueColumn("Ask the player's name")) << shown;
    EXPECT_EQ(valueColumn("Play log"), valueColumn("Teacher's PIN")) << shown;
    EXPECT_NE(shown.find("Questions: a new order each game"), std::string::npos) << shown;
}

TEST_F(Menu, MoreLinesMarkersStandApartFromTheLines) {
    // 19 is the last index, so this is a list of twenty entries, longer than the page can show.
    std::string list = " 19 \r\n 2 \r\n 0 \r\n";
    for (int i = 1; i <= 20; ++i) list += "word" + std::to_string(i) + "\r\n-1 \r\nother\r\n-1 \r\n";
    p.setFile("title0.txt", list + "\x1a");
    keys({KeyDown, KeyDown, Enter, Enter});
    screenWhenKeysRunOut();
    std::string bottom = screenRow(g, menu::ListBottom);
    // From index 37 come columns 38 to 40: two blanks and then the marker in the last column.
    EXPECT_EQ(bottom.substr(37), "  v") << bottom;  // column 38 of the line, the bar's end, the marker
    Game end(p);
    keys({KeyDown, KeyDown, Enter, Enter, KeyEnd});
    screenWhenKeysRunOut(end);
    const std::string top = screenRow(end, menu::ListTop);
    EXPECT_EQ(top.substr(37), "  ^") << top;
    // At the end of the list nothing follows, so the bottom row carries no marker in column 40.
    EXPECT_EQ(screenRow(end, menu::ListBottom).substr(39), " ");
}

TEST_F(Menu, HowToPlayAndHonestLabels) {
    // The row above Quit opens the help page.
    keys({KeyEnd, KeyUp, Enter});
    std::string shown = screenWhenKeysRunOut();
    EXPECT_NE(shown.find("HOW TO PLAY"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Space: the face nods (yes) or"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Enter: that is my answer"), std::string::npos) << shown;

    EXPECT_EQ(menu::quizModeText(0), "0 words and pictures");
    EXPECT_EQ(menu::quizModeText(2), "2 words only");
    GameSettings s = settings();
    s.clearHighScores = 1;
    EXPECT_EQ(menu::settingText(s, menu::Setting::ClearScores, nullptr), "yes, at every start");

    // A word typed past 15 characters: the line editor says it is full.
    Game g2(p);
    keys({KeyDown, KeyDown, Enter, Enter, KeyDown, KeyDown, KeyDown, Enter, Enter});
    // The old word of three letters is not erased, so thirteen more would make 16, one over the
    // limit of 15.
    type(std::string(13, 'w'));
    shown = screenWhenKeysRunOut(g2);
    EXPECT_NE(shown.find("Full: at most 15 characters"), std::string::npos) << shown;
}

// ------------------------------------------------------ play log, results --
TEST_F(Menu, MenuOptionsFileAndLogFileNames) {
    const menu::MenuOptions on{.playLog = true,
                               .askName = false,
                               .language = "de",
                               .newOrder = false,
                               .teacherPin = "pbkdf2-sha256$1$0011223344556677$" + std::string(64, 'a'),
                               .otherNames = false,
                               .reportFolder = "/home/teacher/Berichte 4b",
                               .logFolders = {"/mnt/dav/4b", "/srv/drop"}};
    EXPECT_EQ(menu::parseMenuOptions(menu::menuOptionsBytes(on)).options, on);
    EXPECT_EQ(menu::parseMenuOptions(menu::menuOptionsBytes({})).options, menu::MenuOptions{});
    // Folders by their whole path only: a relative one would be read from wherever the menu runs.
    EXPECT_EQ(menu::parseMenuOptions(bytes("log_folder = logs2\n")).result.state, ReadState::Unreadable);
    EXPECT_EQ(menu::parseMenuOptions(bytes("report_folder =\n")).result.state, ReadState::Unreadable);
    const auto unknown = menu::parseMenuOptions(bytes("colour = on\r\nplay_log = on\r\n"));
    EXPECT_TRUE(unknown.result.ok());
    EXPECT_TRUE(unknown.options.playLog);
    EXPECT_TRUE(unknown.options.askName);   // the default
    EXPECT_TRUE(unknown.options.newOrder);  // the default
    EXPECT_EQ(menu::parseMenuOptions(bytes("play_log = yes\n")).result.state, ReadState::Unreadable);
    EXPECT_EQ(menu::parseMenuOptions(bytes("new_order = 1\n")).result.state, ReadState::Unreadable);
    // A damaged line reports the first of them and reads the PIN after it all the same.
    const auto pinBelow = menu::parseMenuOptions(bytes("play_log = yes\nx\nteacher_pin = " + on.teacherPin + "\n"));
    EXPECT_EQ(pinBelow.result.message, "menu.cfg line 1 is not \"name = on\" or \"name = off\"; it is left unchanged");
    EXPECT_EQ(pinBelow.options.teacherPin, on.teacherPin);
    EXPECT_EQ(menu::parseMenuOptions(bytes("report_folder = off\nteacher_pin = " + on.teacherPin + "\n")).options.teacherPin,
              on.teacherPin);
    // A newer menu's line of another kind of value is skipped.
    EXPECT_TRUE(menu::parseMenuOptions(bytes("teacher = x$1\nnew_order = off\n")).result.ok());
    EXPECT_FALSE(menu::parseMenuOptions(bytes("new_order = off\n")).options.newOrder);
    p.setFile("menu.cfg", "play_log = on\n");
    p.unreadableFiles = {"menu.cfg"};
    EXPECT_EQ(menu::readMenuOptions(p).result.message,
              "menu.cfg cannot be read (Permission denied); it is left unchanged");
    p.unreadableFiles.clear();

    struct NameCase {
        std::string name, part;
    };
    for (const NameCase& c : std::vector<NameCase>{{"Anna", "Anna"},
                                                   {"../../etc/passwd", "______etc_passwd"},
                                                   {".hidden", "_hidden"},
                                                   {"Zo\x89 M-K_1", "Zo__M-K_1"},
                                                   {"a\\b:c*d?e\"f<g>h|i\n", "a_b_c_d_e_f_g_h_i_"},
                                                   {std::string(30, 'x'), std::string(20, 'x')}})
        EXPECT_EQ(menu::fileNamePart(c.name), c.part) << c.name;
    const DateTime when{2026, 3, 4, 9, 5, 7};
    EXPECT_EQ(menu::logFileName(when, "", {}), "logs/2026-03-04_09-05-07.jsonl");
    EXPECT_EQ(menu::logFileName(when, "Ben", {"2026-03-04_09-05-07_Ben.jsonl", "2026-03-04_09-05-07_Ben-2.jsonl"}),
              "logs/2026-03-04_09-05-07_Ben-3.jsonl");
}

TEST_F(Menu, SettingsSwitchTheLogInTheMenusOwnFile) {
    const Bytes parms = p.files["parms.dat"];
    keys({KeyDown, Enter});
    // The ten settings of the game fill the first ten rows, so ten steps lead to the play log, the
    // first row of the menu's own options.
    for (int i = 0; i < 10; ++i) keys({KeyDown});
    // Right turns the log on, and one row lower Left turns the name question off. Saving and
    // quitting follow.
    keys({KeyRight, KeyDown, KeyLeft, KeyEnd, Enter, KeyEnd, Enter});
    ASSERT_TRUE(run());
    EXPECT_EQ(p.files["parms.dat"], parms);  // the game's ten words stay as they were
    const auto read = menu::parseMenuOptions(p.files["menu.cfg"]);
    EXPECT_TRUE(read.result.ok());
    menu::MenuOptions expected;
    expected.playLog = true;
    expected.askName = false;
    EXPECT_EQ(read.options, expected);
}

TEST_F(Menu, SpeaksTheSystemsLanguageUnlessItsSettingNamesOne) {
    p.languageList = "de_DE.UTF-8";
    std::string shown = screenWhenKeysRunOut();
    // The screen is read back in code page 437, so expected text with umlauts has to be converted
    // before the search.
    EXPECT_NE(shown.find(cp437FromUtf8("MAZEQUIZ MENÜ")), std::string::npos) << shown;
    EXPECT_NE(shown.find("Spielen        Thema 0 Animals"), std::string::npos) << shown;
    EXPECT_NE(shown.find(cp437FromUtf8("Pfeile: wählen  Enter: los  Esc: Ende")), std::string::npos) << shown;

    // The setting has to win over the system's language, which is still German here.
    p.setFile("menu.cfg", "language = en\n");
    Game english(p);
    shown = screenWhenKeysRunOut(english);
    EXPECT_NE(shown.find("MAZEQUIZ MENU"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Play           topic 0 Animals"), std::string::npos) << shown;
}

TEST_F(Menu, LanguageSettingSwitchesTheMenuAtOnceAndIsKept) {
    p.languageList = "en_GB";
    keys({KeyDown, Enter});
    for (int i = 0; i < 13; ++i) keys({KeyDown});
    keys({KeyRight, KeyRight});  // system: English, English, Deutsch
    std::string shown = screenWhenKeysRunOut();
    EXPECT_NE(shown.find("Language              Deutsch"), std::string::npos) << shown;

    p.onPoll = nullptr;
    Game g2(p);
    keys({KeyDown, Enter});
    for (int i = 0; i < 13; ++i) keys({KeyDown});
    keys({KeyRight, KeyRight, KeyEnd, Enter});
    shown = screenWhenKeysRunOut(g2);
    EXPECT_NE(shown.find("Einstellungen  Stufe 1, 3 Leben"), std::string::npos) << shown;
    EXPECT_NE(p.fileText("menu.cfg").find("language = de\n"), std::string::npos) << p.fileText("menu.cfg");

    // Back to the system's language: the line goes, English again.
    p.onPoll = nullptr;
    Game g3(p);
    keys({KeyDown, Enter});
    for (int i = 0; i < 13; ++i) keys({KeyDown});
    keys({KeyLeft, KeyLeft, KeyEnd, Enter});  // Deutsch, English, system
    shown = screenWhenKeysRunOut(g3);
    EXPECT_NE(shown.find("Settings       skill 1, 3 lives"), std::string::npos) << shown;
    EXPECT_EQ(p.fileText("menu.cfg").find("language"), std::string::npos) << p.fileText("menu.cfg");
}

// A German question says (J/N): J answers yes, and Y still does.
TEST_F(Menu, GermanQuestionsTakeTheirOwnLetters) {
    p.languageList = "de_DE.UTF-8";
    for (const std::string yes : {"j", "Y"}) {
        // The pass before saved topic 1; without this reset the second pass would start from the
        // changed file and its Right would make topic 2.
        p.files["parms.dat"] = settingsBytes(settings());
        Game game(p);
        keys({KeyDown, Enter, KeyRight, Esc});
        std::string shown = screenWhenKeysRunOut(game);
        EXPECT_NE(shown.find(cp437FromUtf8("Änderungen speichern? (J/N)")), std::string::npos) << shown;
        p.onPoll = nullptr;
        Game again(p);
        keys({KeyDown, Enter, KeyRight, Esc, yes});
        // The script does not go on to Quit, so the session is ended by running out of keys; only
        // the saved file counts.
        screenWhenKeysRunOut(again);
        p.onPoll = nullptr;
        GameSettings saved = settings();
        saved.topicNumber = 1;
        EXPECT_EQ(p.files["parms.dat"], settingsBytes(saved)) << yes;
    }
}

TEST_F(Menu, PlayWithTheLogAsksTheNameAndStartsTheGameWithItsLog) {
    // Log off: the game gets only its random start (a new order each game).
    keys({Enter});
    EXPECT_FALSE(run());
    // The two arguments are the switch and its number. Nothing about a log or a player may be
    // there.
    ASSERT_EQ(p.chainArguments.back().size(), 2u);
    EXPECT_EQ(p.chainArguments.back()[0], "--seed");

    // Log on: the name typed goes into the log, a safe form of it into the file name.
    p.setFile("menu.cfg", "play_log = on\nnew_order = off\n");
    p.setFile("logs/old.jsonl", "");
    Game g2(p);
    keys({Enter});
    // A letter outside ASCII, a slash and two dots: four characters that may not go into a file
    // name, hence the four underscores looked for below.
    type("Zo\x89/..");
    keys({Enter});
    EXPECT_FALSE(run(g2));
    ASSERT_EQ(p.chainArguments.back().size(), 4u);
    const std::string log = p.chainArguments.back()[1];
    EXPECT_EQ(p.chainArguments.back()[0], "--log");
    // The seconds are left open, since typing the name takes some virtual time.
    EXPECT_TRUE(log.starts_with("logs/2000-01-01_12-00-") && log.ends_with("_Zo____.jsonl")) << log;
    EXPECT_EQ(p.chainArguments.back()[2], "--player");
    EXPECT_EQ(p.chainArguments.back()[3], "Zo\xc3\xab/..");  // UTF-8 on the command line
    // The folder was made once, for the run with the log; the run before it made none.
    EXPECT_EQ(p.folders, std::vector<std::string>{"logs"});

    // Esc at the name: no game. Name not asked: a file named by the time alone.
    Game g3(p);
    const std::size_t chains = p.chained.size();
    // Esc at the name gives up the start, so the number of chains must stay as it is.
    keys({Enter, Esc});
    screenWhenKeysRunOut(g3);
    EXPECT_EQ(p.chained.size(), chains);
    p.onPoll = nullptr;
    p.setFile("menu.cfg", "play_log = on\nask_name = off\nnew_order = off\n");
    Game g4(p);
    keys({Enter});
    EXPECT_FALSE(run(g4));
    ASSERT_EQ(p.chainArguments.back().size(), 2u);
    EXPECT_TRUE(p.chainArguments.back()[1].ends_with(".jsonl"));
    // The underscore between date and time is at index 15. None from index 17 on means that no
    // name was added to the file name.
    EXPECT_EQ(p.chainArguments.back()[1].find('_', 17), std::string::npos) << p.chainArguments.back()[1];
}

// In a class folder the account's full name (else its login) is offered at
// Play: Enter keeps it, and a pupil may change it unless the teacher's
// setting says the account's only, when nothing is asked. On a shared
// account (no class folder) the name is typed as before.
TEST_F(Menu, PlayOffersTheAccountsNameInAClassFolder) {
    p.setFile("menu.cfg", "play_log = on\nnew_order = off\n");
    p.who = {"ben", "Ben Okafor"};
    p.inClassFolder = true;
    struct Case {
        const char* what;
        const char* cfg;
        Account who;
        std::vector<std::string> typed;  // keys after Play
        const char* player;              // "" : no --player
    } cases[] = {
        {"offered, kept", "", {"ben", "Ben Okafor"}, {Enter}, "Ben Okafor"},
        {"offered, changed", "", {"ben", "Ben Okafor"}, {"\b", "\b", "\b", "\b", "\b", "\b", "X", Enter}, "Ben X"},
        {"the login without a full name", "", {"ben", ""}, {Enter}, "ben"},
        {"the account's only", "other_names = off\n", {"ben", "Ben Okafor"}, {}, "Ben Okafor"},
        {"not asked", "ask_name = off\n", {"ben", "Ben Okafor"}, {}, "Ben Okafor"},
    };
    for (const Case& c : cases) {
        p.setFile("menu.cfg", std::string("play_log = on\nnew_order = off\n") + c.cfg);
        p.who = c.who;
        Game g(p);
        keys({Enter});
        for (const std::string& k : c.typed) p.keys.push_back(k);
        EXPECT_FALSE(run(g)) << c.what;
        const std::vector<std::string>& args = p.chainArguments.back();
        ASSERT_EQ(args.size(), 4u) << c.what;
        EXPECT_EQ(args[2], "--player") << c.what;
        EXPECT_EQ(args[3], c.player) << c.what;
    }
    // A shared account: nothing offered.
    p.inClassFolder = false;
    p.setFile("menu.cfg", "play_log = on\nnew_order = off\n");
    Game g(p);
    keys({Enter, Enter});
    EXPECT_FALSE(run(g));
    EXPECT_EQ(p.chainArguments.back().size(), 2u) << "a name was given on a shared account";
}

TEST_F(Menu, PlayWithALogThatCannotBeWrittenSaysWhyAndOffersToPlayWithoutIt) {
    p.setFile("menu.cfg", "play_log = on\nask_name = off\nnew_order = off\n");
    struct Case {
        FileStatus status;
        std::string answer;   // to "Play without it (Y/N)?"
        const char* rows[2];  // the status rows (22 and 23) with the question
        bool plays;
    } cases[] = {
        {FileStatus::ReadOnly,
         "n",
         {" No play log: you may not write in the", " folder logs. Play without it (Y/N)?"},
         false},
        {FileStatus::DiskFull, "y", {" No play log: the disk is full. Play", " without it (Y/N)?"}, true},
        {FileStatus::CannotCreate,
         Esc,
         {" No play log: the folder logs cannot be", " made. Play without it (Y/N)?"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        p.newFileStatus = c.status;
        const std::size_t chains = p.chained.size();
        Game game(p);
        std::string rows[2];
        // On the first poll without keys the question is on the screen: its two rows are kept and
        // the answer is queued. On the second the menu has dealt with the answer and the session
        // ends. A case that plays leaves by the chain before that.
        p.onPoll = [&](test::TestPlatform& tp) {
            if (!tp.keys.empty()) return;
            // Serves as the flag for the first time: a row read from the screen is 40 characters
            // long, so it is never empty afterwards.
            if (rows[0].empty()) {
                rows[0] = screenRow(game, 22);
                rows[1] = screenRow(game, 23);
                tp.keys.push_back(c.answer);
                return;
            }
            throw ProgramExit{7};
        };
        keys({Enter});
        run(game);
        // Cuts the blanks that fill the row up to column 40; on a row of blanks npos + 1 gives 0
        // and so an empty text.
        EXPECT_EQ(rows[0].substr(0, rows[0].find_last_not_of(' ') + 1), c.rows[0]);
        EXPECT_EQ(rows[1].substr(0, rows[1].find_last_not_of(' ') + 1), c.rows[1]);
        ASSERT_EQ(p.chained.size(), chains + (c.plays ? 1 : 0));
        if (c.plays) {
            // new_order is off in menu.cfg, so there is no random start among the arguments
            // either.
            EXPECT_EQ(p.chainArguments.back(), std::vector<std::string>{});  // no log, no player
        } else {
            EXPECT_NE(screenText(game).find("Not played: no play log"), std::string::npos) << screenText(game);
        }
    }

    // A name in the way that the listing does not show (a dangling link): the next name.
    p.newFileStatus = FileStatus::Ok;
    p.onPoll = nullptr;
    p.namesInTheWay = {"2000-01-01_12-00-00.jsonl"};
    Game game(p);
    keys({Enter});
    EXPECT_FALSE(run(game));
    ASSERT_EQ(p.chainArguments.back().size(), 2u);
    EXPECT_EQ(p.chainArguments.back()[1], "logs/2000-01-01_12-00-00-2.jsonl");

    // Back from a game whose log could not be written completely: the menu says so.
    Game back(p);
    // Stands for what a finished game would hand back; the menu only has to show it.
    back.logProblem = "No space left on device";
    const std::string shown = screenWhenKeysRunOut(back);
    EXPECT_NE(shown.find(" The last game's play log is            \n incomplete: No space left on device"),
              std::string::npos)
        << shown;
}

namespace {

// A logged game of one question: "cat" and "kitten", answered right or wrong.
std::string resultsGame(const std::string& player, const std::string& date, bool correct) {
    // Two lines of a log, one JSON object each: the start, and a question answered at t 5. The
    // four seconds between them are the 0:04 in the results below. A right answer is worth 10
    // points, a wrong one none.
    return "{\"t\":1,\"event\":\"game_start\",\"log_version\":2,\"player\":\"" + player + "\",\"date\":\"" + date +
           "\",\"time\":\"09:00:00\",\"topic\":0,\"title\":\"Animals\"}\n"
           "{\"t\":5,\"event\":\"question\",\"left_entry\":1,\"left_word\":\"cat\",\"right_entry\":1,"
           "\"right_word\":\"kitten\",\"together\":true,\"correct\":" +
           (correct ? "true" : "false") + ",\"points\":" + (correct ? "10" : "0") + "}\n";
}

}  // namespace

TEST_F(Menu, ResultsShowWhoMissedWhichPairByDateAndSaveTheReport) {
    p.setFile("logs/1.jsonl", resultsGame("Anna", "2026-03-04", false));
    p.setFile("logs/2.jsonl", resultsGame("Ben", "2026-03-04", true));
    p.setFile("logs/3.jsonl", resultsGame("Cleo", "2026-03-05", false));
    // Lies in the same folder, but with its other ending it must not be taken for a log.
    p.setFile("logs/notes.txt", "not a log");
    keys({KeyDown, KeyDown, KeyDown, KeyDown, Enter});
    const std::string all = screenWhenKeysRunOut();
    // Three games on two different days.
    EXPECT_NE(all.find("every date (2)"), std::string::npos) << all;
    EXPECT_NE(all.find("Ben         1    10    10  100%  0:04"), std::string::npos) << all;
    // The pair was asked in all three games and missed in two.
    EXPECT_NE(all.find("cat (1) - kitten (1)          3     2"), std::string::npos) << all;
    EXPECT_NE(all.find("wrong: Anna Cleo"), std::string::npos) << all;

    // Right: the first date alone; then the report of that date.
    Game g2(p);
    keys({KeyDown, KeyDown, KeyDown, KeyDown, Enter, KeyRight});
    const std::string first = screenWhenKeysRunOut(g2);
    EXPECT_NE(first.find("2026-03-04"), std::string::npos) << first;
    EXPECT_EQ(first.find("Cleo"), std::string::npos) << first;
    Game g3(p);
    // Right picks the first date, and one row down is the line that saves. The report has to
    // follow the chosen date, so the pupil of the second day may not be in it.
    keys({KeyDown, KeyDown, KeyDown, KeyDown, Enter, KeyRight, KeyDown, Enter});
    const std::string saved = screenWhenKeysRunOut(g3);
    EXPECT_NE(saved.find("Saved report.html"), std::string::npos) << saved;
    const std::string html = p.fileText("report.html");
    EXPECT_NE(html.find("<td>Anna</td>"), std::string::npos);
    EXPECT_EQ(html.find("Cleo"), std::string::npos);
    EXPECT_NE(p.fileText("report.csv").find("\"Anna\",0,\"Animals\",1,\"cat\",1,\"kitten\",yes,1,1"),
              std::string::npos);
}

// How to play, P: the page to print, of the topic played, goes where the
// reports go: the keys, the three figures of the bank, and a question of
// the topic's own words; the screen says where it went.
TEST_F(Menu, HowToPlaySavesAPageToPrintWithAQuestionOfTheTopic) {
    keys({KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, Enter, "p"});
    const std::string shown = screenWhenKeysRunOut();
    EXPECT_NE(shown.find("Saved howto.html (print it) in /game"), std::string::npos) << shown;
    const std::string html = p.fileText("howto.html");
    auto count = [&](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = html.find(text); at != std::string::npos; at = html.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("<tr><th>"), 6u) << html;
    EXPECT_EQ(count("<svg "), 3u);
    EXPECT_NE(html.find("A question of the topic &quot;Animals&quot;"), std::string::npos) << html;
    EXPECT_NE(html.find("<div class=\"word\">cat</div><div class=\"word\">kitten</div>"), std::string::npos) << html;
    // In the menu's language.
    p.setFile("menu.cfg", "language = de\n");
    Game g2(p);
    keys({KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, Enter, "P"});
    screenWhenKeysRunOut(g2);
    EXPECT_NE(p.fileText("howto.html").find("<html lang=\"de\">"), std::string::npos);
}

// F12 in the menu (the window's key, never a menu key): the status rows say
// where the picture went.
TEST_F(Menu, AScreenshotSaysWhereItWent) {
    p.screenshot = "/home/anna/Bilder/mazequiz-000.png";
    const std::string shown = screenWhenKeysRunOut();
    EXPECT_NE(shown.find("Screenshot saved:"), std::string::npos) << shown;
    EXPECT_NE(shown.find("/home/anna/Bilder/mazequiz-000.png"), std::string::npos) << shown;
}

// The teacher's folders in Settings: Enter chooses one in the file chooser
// (its first line takes the folder shown), Backspace sets it back (the own
// report folder, no drop folder); both are saved in menu.cfg.
TEST_F(Menu, SettingsChooseTheReportAndDropFolders) {
    p.places.insert(p.places.begin(), {FolderKind::Documents, "/home/anna/Documents"});
    p.userFiles["/home/anna/Documents/4b/a.jsonl"] = bytes("");
    p.setFile("menu.cfg", "report_folder = /srv/old\n");
    // Settings, "Browser logs from", Documents, 4b, its first line; "Reports to" set back; save.
    keys({KeyDown, Enter, KeyEnd, KeyUp, KeyUp, Enter, Enter, KeyDown, KeyDown, Enter, Enter, KeyUp, "\b",
          KeyEnd, Enter});
    const std::string shown = screenWhenKeysRunOut();
    EXPECT_NE(shown.find("Saved parms.dat and menu.cfg"), std::string::npos) << shown;
    const auto read = menu::parseMenuOptions(p.files["menu.cfg"]);
    EXPECT_EQ(read.options.logFolders, std::vector<std::string>{"/home/anna/Documents/4b"}) << p.fileText("menu.cfg");
    EXPECT_EQ(read.options.reportFolder, "") << p.fileText("menu.cfg");
}

// The browser pupils' logs come from the drop folder that menu.cfg names,
// counted with those of "logs" pupil by pupil; the report goes to the
// teacher's own folder as files only she may read, and the screen says where
// before and after. A drop folder that is not there (a share not mounted)
// is said, and nothing is saved from the logs that could be read.
TEST_F(Menu, ResultsReadTheDropFolderTooAndSaveTheReportPrivately) {
    p.setFile("logs/1.jsonl", resultsGame("Anna", "2026-03-04", false));
    p.userFiles["/mnt/dav/4b/web-1.jsonl"] = bytes(resultsGame("anna", "2026-03-05", true));
    p.userFiles["/mnt/dav/4b/web-2.jsonl"] = bytes(resultsGame("Ben", "2026-03-05", true));
    p.userFiles["/mnt/dav/4b/readme.txt"] = bytes("not a log");
    p.ownReports = "/home/k/Documents/reports";
    p.setFile("menu.cfg", "log_folder = /mnt/dav/4b\n");
    keys({KeyDown, KeyDown, KeyDown, KeyDown, Enter, KeyDown, Enter});
    const std::string shown = screenWhenKeysRunOut();
    EXPECT_NE(shown.find("Anna        2    10    10   50%"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Ben         1    10    10  100%"), std::string::npos) << shown;
    EXPECT_NE(shown.find("to /home/k/Documents/reports"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Saved report.html"), std::string::npos) << shown;
    EXPECT_EQ(p.privateFiles, (std::vector<std::string>{"/home/k/Documents/reports/report.html",
                                                        "/home/k/Documents/reports/report.csv"}));
    EXPECT_EQ(p.files.count("report.html"), 0u) << "the report is in the class folder";
    const std::string html = text(p.userFiles["/home/k/Documents/reports/report.html"]);
    EXPECT_NE(html.find("3 games of 2 players, every date; from 3 logs."), std::string::npos) << html;

    p.privateFiles.clear();
    p.setFile("menu.cfg", "log_folder = /mnt/dav/4b\nlog_folder = /mnt/dav/gone\nreport_folder = /srv/reports\n");
    Game g2(p);
    keys({KeyDown, KeyDown, KeyDown, KeyDown, Enter, KeyDown, Enter});
    const std::string missing = screenWhenKeysRunOut(g2);
    EXPECT_NE(missing.find("Not saved. Cannot read the play logs"), std::string::npos) << missing;
    EXPECT_NE(missing.find("in /mnt/dav/gone: there is no such"), std::string::npos) << missing;
    EXPECT_NE(missing.find("to /srv/reports"), std::string::npos) << missing;
    EXPECT_TRUE(p.privateFiles.empty());
}

TEST_F(Menu, ResultsListThePairsToPractiseAndEachPupilsDays) {
    p.setFile("logs/1.jsonl", resultsGame("J\xc3\xb6rg", "2026-03-04", false));
    p.setFile("logs/2.jsonl",
              resultsGame(" J\xc3\x96RG", "2026-03-05", false) + resultsGame("j\xc3\xb6rg ", "2026-03-05", true));
    p.setFile("logs/3.jsonl", resultsGame("Ben", "2026-03-05", false));
    const menu::LogFolderRead logs = menu::readLogFolder(p);
    const std::vector<std::string> lines = menu::resultsLines(report::summarize(logs.read), menu::LastColumn - 2);
    auto from = [&](const std::string& head) {
        const auto at = std::find(lines.begin(), lines.end(), head);
        return std::vector<std::string>(at, lines.end());
    };
    // One pupil however the name was typed, shown as on the first day (the game's character set: 0x94 is \u00f6).
    EXPECT_EQ(
        from("To practise (wrong, not right since)"),
        (std::vector<std::string>{"To practise (wrong, not right since)", "Ben                                  ",
                                  "  cat (1) - kitten (1)               ", "", "Day by day            Gms Right Wrong",
                                  "Ben                                  ", "  2026-03-05            1     0     1",
                                  "J\x94rg                                 ", "  2026-03-04            1     0     1",
                                  "  2026-03-05            2     1     1"}));
}

TEST_F(Menu, ResultsOfGamesWithoutAQuestionSaySoUnderTheirHeading) {
    p.setFile("logs/1.jsonl",
              "{\"t\":1,\"event\":\"game_start\",\"log_version\":2,\"player\":\"Ann\","
              "\"date\":\"2026-03-04\",\"time\":\"09:00:00\",\"topic\":0,\"title\":\"Animals\"}\n");
    const menu::LogFolderRead logs = menu::readLogFolder(p);
    const std::vector<std::string> lines = menu::resultsLines(report::summarize(logs.read), menu::LastColumn - 2);
    const auto at =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("Hardest"); });
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(at->find("Asked"), std::string::npos) << *at;
    ASSERT_NE(at + 1, lines.end());
    EXPECT_EQ((at + 1)->substr(0, (at + 1)->find_last_not_of(' ') + 1), "  No question was answered.");
}

TEST_F(Menu, ResultsOfLogsThatCannotBeReadSayWhyAndSaveNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> folders, files;
        std::string first, second;  // the two status rows
    };
    // Either the folder cannot be listed, or one of its two logs cannot be read. The second case
    // matters most: a report from the other log alone would look complete.
    for (const Case& c : std::vector<Case>{
             {"the folder", {"logs"}, {}, "Not saved. Cannot read the play logs:", "logs: Permission denied"},
             {"one log",
              {},
              {"logs/2.jsonl"},
              "Not saved. Cannot read a play log:",
              "logs/2.jsonl: Permission denied"}}) {
        // An older report is put in place for each case, to show that a failed save leaves it as
        // it was.
        p.setFile("report.html", "the report of last week");
        p.setFile("logs/1.jsonl", "{\"t\":1,\"event\":\"game_start\",\"player\":\"Anna\"}\n");
        p.setFile("logs/2.jsonl", "{\"t\":1,\"event\":\"game_start\",\"player\":\"Ben\"}\n");
        p.unreadableFolders = c.folders;
        p.unreadableFiles = c.files;
        Game game(p);
        keys({KeyDown, KeyDown, KeyDown, KeyDown, Enter, KeyDown, Enter});
        const std::string shown = screenWhenKeysRunOut(game);
        EXPECT_NE(shown.find(c.first), std::string::npos) << c.what << "\n" << shown;
        EXPECT_NE(shown.find(c.second), std::string::npos) << c.what << "\n" << shown;
        EXPECT_EQ(p.fileText("report.html"), "the report of last week") << c.what;
        EXPECT_EQ(p.findFile("report.csv"), nullptr) << c.what;
    }
}

TEST_F(Menu, PlayNamesItsLogFromTheFolderListingWithoutReadingTheLogs) {
    p.setFile("menu.cfg", "play_log = on\nask_name = off\nnew_order = off\n");
    // The clock starts at just this time and no name is typed, so the first name tried is taken
    // and -2 must follow. The content is no log at all.
    p.setFile("logs/2000-01-01_12-00-00.jsonl", std::string(100000, 'x'));
    keys({Enter});
    EXPECT_FALSE(run());
    ASSERT_EQ(p.chainArguments.back().size(), 2u);
    EXPECT_EQ(p.chainArguments.back()[1], "logs/2000-01-01_12-00-00-2.jsonl");
    // The platform counts reads of files inside folders. A start of the game needs only their
    // names, however large the logs have become.
    EXPECT_EQ(p.folderFileReads, 0);
}

// Topics offers every ready-made set whatever the language; a German menu
// opens the list at its own set's topic of the same number, and the one
// taken is saved as the teacher's own, in the game's letters.
TEST_F(Menu, AReadyMadeTopicIsTakenAndSaved) {
    // English: topic 0's editor, Take a ready-made topic: the English one first.
    keys({KeyDown, KeyDown, Enter, Enter, KeyEnd, KeyUp, KeyUp, KeyUp, Enter});
    std::string shown = screenWhenKeysRunOut();
    EXPECT_NE(shown.find("READY-MADE TOPICS"), std::string::npos) << shown;
    EXPECT_NE(shown.find("en  Opposites"), std::string::npos) << shown;
    EXPECT_NE(shown.find("de  Gegenteile"), std::string::npos) << shown;

    // German: topic 2 (no file yet), take the one chosen first, J, save, back, quit.
    p.languageList = "de_DE.UTF-8";
    p.onPoll = nullptr;
    Game german(p);
    keys({KeyDown, KeyDown, Enter, KeyDown, KeyDown, Enter, KeyEnd, KeyUp, KeyUp, KeyUp, Enter, Enter, "j", KeyEnd, Enter,
          Esc, Esc, KeyEnd, Enter});
    ASSERT_TRUE(run(german));
    const WordListRead saved = parseWordList(p.files["title2.txt"]);
    ASSERT_TRUE(saved.result.ok()) << saved.result.message;
    EXPECT_EQ(saved.list, readyTopic("de", 2).list);
    EXPECT_EQ(saved.list.entries[1].word[0], "Stra\xE1" "e");
    const TitlesRead titles = parseTitles(p.files["titles.txt"]);
    EXPECT_EQ(titles.titles[2], "Einzahl und Mehrzahl");
    EXPECT_EQ(titles.titles[0], "Animals");  // the other titles stay
}

}  // namespace mq

namespace mq {

// ------------------------------------------------------- every text fits --

// Every screen of the menu in every language: no text runs past the
// screen's edge, is cut at its column or loses words from the status rows.
// The screens are reached by key scripts from the main menu; each one stops
// where its keys run out, with the screen drawn.
// The check itself: what a screen cuts is noted, what fits is not.
TEST_F(Menu, TextsCutToFitAreNoted) {
    menu::MenuState files;
    std::vector<std::string> cut;
    menu::MenuUi ui(g, p, files, &cut);
    setGraphicsMode(g);
    ui.setStatus("A status that fits on two rows, broken at its blanks.");
    ui.frame("HEADING", "Esc: back");
    std::vector<std::string> lines = {menu::line("Label", "value"), menu::line("A label too long", "its value")};
    menu::ListView view;
    ui.drawList(lines, view);
    ui.put(5, 30, "ten chars!");
    EXPECT_TRUE(cut.empty()) << cut.front();
    lines.push_back(std::string(38, 'x'));
    ui.drawList(lines, view);
    ui.put(5, 31, "ten chars!");
    ui.setStatus("A status message that does not fit on the two rows of the screen, however it is broken at its "
                 "blanks, loses its last words.");
    ui.frame(std::string(40, 'H'), "Esc: back");
    EXPECT_EQ(cut.size(), 4u);
}

TEST_F(Menu, EveryTextFitsOnEveryScreenInEveryLanguage) {
    const std::string Down = KeyDown;
    const std::vector<std::pair<const char*, std::vector<std::string>>> screens = {
        {"main menu", {}},
        {"player's name", {Enter}},
        {"settings", {Down, Enter}},
        {"settings, the end of the list", {Down, Enter, KeyEnd}},
        {"topics", {Down, Down, Enter}},
        {"a topic", {Down, Down, Enter, Enter}},
        {"an entry", {Down, Down, Enter, Enter, Down, Down, Down, Enter}},
        {"a title", {Down, Down, Enter, Enter, Enter}},
        {"high scores", {Down, Down, Down, Enter}},
        {"results", {Down, Down, Down, Down, Enter}},
        {"results, the report saved", {Down, Down, Down, Down, Enter, Enter}},
        {"how to play", {Down, Down, Down, Down, Down, Enter}},
        {"a ready-made topic", {Down, Down, Enter, Enter, KeyEnd, KeyUp, KeyUp, KeyUp, Enter}},
        {"a picture's file", {Down, Down, Enter, Enter, KeyEnd, KeyUp, KeyUp, Enter}},
        {"a picture's file, the places", {Down, Down, Enter, Enter, KeyEnd, KeyUp, KeyUp, Enter, Esc}},
        {"the pairs' file", {Down, Down, Enter, Enter, KeyEnd, KeyUp, Enter}},
        {"quit?", {Esc}},
    };
    // The file chooser's places as a desktop has them, with long paths.
    p.places = {{FolderKind::Game, "/home/teacher/mazequiz"},
                {FolderKind::Home, "/home/teacher"},
                {FolderKind::Documents, "/home/teacher/Dokumente/Arbeitsblätter"},
                {FolderKind::Downloads, "/home/teacher/Downloads"}};
    for (const std::string& language : knownLanguages()) {
        // The system's language, as a class's desktop has it (Settings then
        // shows "system: ...").
        p.languageList = language;
        p.setFile("menu.cfg", "ask_name = on\nplay_log = on\n");
        for (const auto& [screen, script] : screens) {
            Game game(p);
            for (const std::string& k : script) p.keys.push_back(k);
            p.onPoll = [](test::TestPlatform& tp) {
                if (tp.keys.empty()) throw ProgramExit{7};
            };
            std::vector<std::string> cut;
            try {
                menu::runMenu(game, p, &cut);
            } catch (const ProgramExit&) {
            }
            p.keys.clear();
            for (const std::string& text : cut) ADD_FAILURE() << language << ", " << screen << ": cut: " << text;
        }
    }
}

}  // namespace mq
