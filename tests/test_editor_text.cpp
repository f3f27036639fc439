// Word lists from text editors and pairs from spreadsheets: recognising an
// editor's file, converting it so the game's own reader gets the words, the
// pairs import, the menu's checks before Play and Save, and the menu screens
// that use them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/content_files.h"
#include "data/ansi_text.h"
#include "data/editor_text.h"
#include "data/image.h"
#include "data/list_checks.h"
#include "data/pairs_import.h"
#include "data/wordlist.h"
#include "devices/screen.h"
#include "game/control.h"
#include "game/flow.h"
#include "menu/menu_model.h"
#include "menu/menu_screens.h"
#include "support/fixtures.h"
#include "support/test_platform.h"

namespace mq {

namespace {

using test::TestPlatform;

// Words and pictures of a word list as the game's readWordList gets them, or
// the message it fails with.
std::vector<std::string> gameReads(const std::string& file) {
    // The text goes in under the name readWordList opens for topic 0, so these tests use the
    // game's real parser and its real failures.
    TestPlatform p;
    p.setFile("title0.txt", file);
    Game g(p);
    g.topic = 0;
    try {
        readWordList(g);
    } catch (const FatalError& e) {
        // A failure becomes a single-element list, which cannot be mistaken for the words of a
        // list with entries, since those come in pairs.
        return {e.message};
    }
    std::vector<std::string> out;
    // lastEntry is an index, hence the inclusive bound. At -1 the loop does not run and the result
    // is empty.
    for (int i = 0; i <= g.words.lastEntry; ++i)
        for (int k = 0; k < 2; ++k)
            out.push_back(g.words.entryWord[i][k] + "/" + std::to_string(g.words.entryPicture[i][k]));
    return out;
}

// Two entries as a text editor saves them: byte-order mark, LF line ends and a two-byte n with
// tilde. The literal is split after \xB1 because a hex escape swallows all hex digits that follow,
// and the next letter, a, is one.
const std::string EditorList =
    "\xEF\xBB\xBF"
    "1\n0\n0\nEspa\xC3\xB1"
    "a\n-1\nMadrid\n-1\n\"wet, rainy\"\n3\ndry\n-1\n";

}  // namespace

TEST(EditorText, EditorFilesAreToldFromTheGamesOwn) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string signs;
    };
    // A high byte alone does not make a text UTF-8. E1 would open a three-byte sequence there, but
    // a plain e or a line end follows it, so it stays the game's own letter. Byte 1A ends the
    // text, so an LF after it is no sign of an editor. A mark and LF ends found together are
    // joined in one description.
    const std::vector<Case> cases = {
        {"the game's form",
         " 0 \r\n 0 \r\n 0 \r\nEspa\xA4"
         "a\r\n-1 \r\n\xE1\r\n-1 \r\n\x1a",
         ""},
        {"the game's ß before ASCII",
         "Stra\xE1"
         "e\r\n",
         ""},
        {"LF only", "0\n0\n0\ncat\n-1\n", "text with LF line ends"},
        {"byte-order mark, CR LF",
         "\xEF\xBB\xBF"
         "0\r\n",
         "UTF-8 text with a byte-order mark"},
        {"byte-order mark, LF", EditorList, "UTF-8 text with a byte-order mark and LF line ends"},
        {"UTF-8 letters, CR LF",
         "Espa\xC3\xB1"
         "a\r\n",
         "UTF-8 text (its letters such as \xC3\xA9 take two bytes each)"},
        {"after the end-of-text byte", "a\r\n\x1a\nmore\n", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(editorTextSigns(c.bytes), c.signs) << c.what;
}

TEST(EditorText, AnAnsiEditorsTextIsToldByItsLettersAndConverted) {
    struct Case {
        std::string bytes;
        bool windows1252;
    };
    // A high byte counts when Windows-1252 makes it a letter and another letter stands beside it.
    // C3 A9 is excluded because the pair is valid UTF-8, and A4 because it is a currency sign in
    // Windows-1252. D7 stands among the accented capitals in that table but is no letter.
    for (const Case& c : std::vector<Case>{{"caf\xE9\r\n", true},
                                           {"na\xEFve\r\n", true},
                                           {"\xDC"
                                            "ber\n",
                                            true},
                                           {"caf\xC3\xA9\r\n", false},  // UTF-8
                                           {"Espa\xA4"
                                            "a\r\n",
                                            false},                  // the game's own n with tilde
                                           {"x \xE9 y\r\n", false},  // a sign on its own, no letter beside
                                           {"3\xD7"
                                            "4\r\n",
                                            false},  // the multiplication sign
                                           {"plain\r\n", false}})
        EXPECT_EQ(looksLikeWindows1252(c.bytes), c.windows1252) << c.bytes;
    // Byte 80 is the euro sign in Windows-1252. Byte 81 has no character there and becomes the
    // replacement character U+FFFD. Conversion stops at 1A, so " rest" is dropped.
    EXPECT_EQ(windows1252ToUtf8("caf\xE9 \x80 \x81\x1a rest"), "caf\xC3\xA9 \xE2\x82\xAC \xEF\xBF\xBD");
    // editorForm combines both recognisers and hands back the text as UTF-8 whichever way the
    // editor saved it. For the game's own bytes the signs stay empty.
    EXPECT_TRUE(editorForm("na\xEFve\r\n").windows1252);
    EXPECT_EQ(editorForm("na\xEFve\r\n").utf8, "na\xC3\xAFve\r\n");
    EXPECT_TRUE(editorForm("Espa\xA4"
                           "a\r\n")
                    .signs.empty());
}

TEST(EditorText, ConvertedListReadsInTheGameAsWritten) {
    // Unconverted, the game reads nonsense (or fails); converted, it reads the words.
    EXPECT_NE(gameReads(EditorList), (std::vector<std::string>{"Espa\xA4"
                                                               "a/-1",
                                                               "Madrid/-1", "wet, rainy/3", "dry/-1"}));
    // Conversion drops the byte-order mark, turns LF into CR LF and writes the two-byte n with
    // tilde as the single byte A4.
    const GameText t = utf8ToGameText(EditorList);
    EXPECT_TRUE(t.problems.empty());
    // Converted text must no longer look like an editor's file, or it would be recognised and
    // converted a second time.
    EXPECT_EQ(editorTextSigns(t.bytes), "");
    EXPECT_EQ(gameReads(t.bytes), (std::vector<std::string>{"Espa\xA4"
                                                            "a/-1",
                                                            "Madrid/-1", "wet, rainy/3", "dry/-1"}));
    // And back: the same text without the byte-order mark.
    EXPECT_EQ(gameTextToUtf8(t.bytes), EditorList.substr(3));
}

TEST(EditorText, LettersTheGameCannotShowAreReportedWhereTheyStand) {
    const GameText t = utf8ToGameText(
        "ab\r\nStra\xC5\x91"
        "e \xE2\x82\xAC\rx\xFFy\n\tz");
    // A wrong count has to stop the test here, since the lines below index the problems directly.
    ASSERT_EQ(t.problems.size(), 4u);
    EXPECT_EQ(describe(t.problems[0]), "line 2, column 5: '\xC5\x91' is a letter the game cannot show");
    EXPECT_EQ(describe(t.problems[1]), "line 2, column 8: '\xE2\x82\xAC' is a letter the game cannot show");
    EXPECT_EQ(describe(t.problems[2]), "line 3, column 2: byte 255 is not UTF-8 (save the file as UTF-8)");
    EXPECT_EQ(describe(t.problems[3]), "line 4, column 1: a control character (code 9)");
    // Nothing stands in for what was left out.
    EXPECT_EQ(t.bytes, "ab\r\nStrae \r\nxy\r\nz");
}

TEST(EditorText, TheGameExplainsAnEditorsFileOnStandardErrorOnly) {
    TestPlatform p;
    test::writeStandardFiles(p);
    p.setFile("title0.txt",
              "\xEF\xBB\xBF"
              "3\n0\n0\ncat\n-1\nkitten\n-1\n");
    auto g = test::makeGame(p);
    // Capture must begin before the program runs, because the explanation is printed during the
    // run.
    testing::internal::CaptureStderr();
    EXPECT_EQ(runProgram(*g), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    // The first line on standard error is the game's own message. The explanation for the editor's
    // file starts on the line after it.
    const std::string own = err.substr(0, err.find('\n'));
    EXPECT_NE(own.find(" at address startUp:"), std::string::npos) << err;
    EXPECT_NE(err.find("\ntitle0.txt was saved by a text editor (UTF-8 text with a byte-order mark and LF line ends)"),
              std::string::npos)
        << err;
    // The screen's message is the game's own: its rows from row 1, nothing below.
    const int rows = (static_cast<int>(own.size()) + 39) / 40;
    bool below = false;
    for (int y = 8 * rows; y < 200; ++y)
        for (int x = 0; x < 320; ++x) below = below || pointColor(*g, x, y) != 0;
    EXPECT_FALSE(below);
}

// ------------------------------------------------------------------ pairs --

TEST(Pairs, SpreadsheetFilesReadAsPairs) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> pairs;  // "left/picture right/picture"
        bool header;
    };
    // Picture numbers follow both words, left then right, and a missing one is -1: red;rouge;7
    // gives 7 and -1. A first line is skipped as a header for known column names, for text in a
    // picture column, for having no numbers where later lines do, or for a cell too long to be a
    // word, such as the 19 characters of "Hauptstädte Europas". Tier;Hund stays a pair because
    // Tier occurs again below it.
    const std::vector<Case> cases = {
        {"semicolons", "cat;kitten\ndog;puppy\n", {"cat/-1 kitten/-1", "dog/-1 puppy/-1"}, false},
        {"tabs, CR LF, byte-order mark",
         "\xEF\xBB\xBF"
         "cat\tkitten\r\n\r\ndog\tpuppy",
         {"cat/-1 kitten/-1", "dog/-1 puppy/-1"},
         false},
        {"commas and quotes",
         "\"wet, rainy\",dry\n\"say \"\"hi\"\"\",x\n",
         {"wet, rainy/-1 dry/-1", "say \"hi\"/-1 x/-1"},
         false},
        {"a separator in quotes", "\"a;b\";c;4;5\n", {"a;b/4 c/5"}, false},
        {"header by name", "Left;Right\nsun;moon\n", {"sun/-1 moon/-1"}, true},
        {"header by picture column", "English;French;Picture\nred;rouge;7\n", {"red/7 rouge/-1"}, true},
        {"trailing empty cells", "hot;cold;;;\n", {"hot/-1 cold/-1"}, false},
        {"header in German", "Wort;Bild\nsun;moon\n", {"sun/-1 moon/-1"}, true},
        // By shape: no picture numbers where the others have them, words found nowhere else.
        {"header by shape", "Land;Hauptstadt\nFrankreich;Paris;3;4\n", {"Frankreich/3 Paris/4"}, true},
        {"a word found again is no header",
         "Tier;Hund\nKatze;Tier;1;2\n",
         {"Tier/-1 Hund/-1", "Katze/1 Tier/2"},
         false},
        {"header a pair cannot be",
         "Hauptst\xC3\xA4"
         "dte Europas;L\xC3\xA4nder\nParis;Frankreich\n",
         {"Paris/-1 Frankreich/-1"},
         true},
        {"accents", "\xC3\xA9t\xC3\xA9;summer\n", {"\x82t\x82/-1 summer/-1"}, false},
        {"rows of separators alone are blank rows",
         ";;;\r\nhot;cold\r\n;;\r\n\"\";\r\nwet;dry\r\n;;;;\r\n",
         {"hot/-1 cold/-1", "wet/-1 dry/-1"},
         false},
    };
    for (const Case& c : cases) {
        // The expected accents are bytes of the game's character set, so readPairs converts the
        // words as well as splitting the lines.
        const PairsRead r = readPairs(c.text);
        EXPECT_TRUE(r.problems.empty()) << c.what << ": " << (r.problems.empty() ? "" : describe(r.problems[0]));
        std::vector<std::string> got;
        for (const Entry& e : r.entries)
            got.push_back(e.word[0] + "/" + std::to_string(e.picture[0]) + " " + e.word[1] + "/" +
                          std::to_string(e.picture[1]));
        EXPECT_EQ(got, c.pairs) << c.what;
        EXPECT_EQ(r.headerSkipped, c.header) << c.what;
    }
    // The first line decided by hand.
    EXPECT_EQ(readPairs("English;French\nred;rouge\n", HeaderLine::Yes).entries.size(), 1u);
    // The caller's choice overrides the guess: Yes drops the first of two lines and leaves one
    // pair, while No keeps even header-like words as a pair.
    EXPECT_EQ(readPairs("left;right\n", HeaderLine::No).entries.size(), 1u);
}

TEST(Pairs, ProblemsAreReportedByLineAndColumnAndNothingIsGuessed) {
    std::string many;
    for (int i = 0; i < 21; ++i) many += "a" + std::to_string(i) + ";b\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ok;Stra\xC5\x91"
         "e\n",
         "line 1, column 8: '\xC5\x91' is a letter the game cannot show"},
        {"cat;kitten\nabcdefghijklmnop;x\n", "line 2, column 1: \"abcdefghijklmnop\" is longer than 15 characters"},
        {"lonely\n", "line 1, column 1: 1 cell; a line is left,right, perhaps with two picture numbers"},
        {"a;b\n;c\n", "line 2, column 1: the left word is empty"},
        {"a;b;seven;1\n", ""},  // a header by its picture cell: no pairs left
        {"a;b\nc;d;x1\n", "line 2, column 5: \"x1\" is no picture number (-1 for none, 0 to 32767)"},
        {"\"open;b\n", "line 1, column 1: the double quote opened here is not closed on this line"},
        {many, "line 21, column 1: a topic holds at most 20 pairs"},
        {"", "line 1, column 1: the file holds no pairs"},
        {";;;\n;;\n", "line 1, column 1: the file holds no pairs"},
        // A long cell is quoted by its start only.
        {"a;b\n" + std::string(1 << 20, 'x') + ";y\n",
         "line 2, column 1: \"xxxxxxxxxxxxxxxxxxxxxxxx\xE2\x80\xA6\" is longer than 15 characters"},
        {"a;b\nc;d;" + std::string(100, '7') + "\n",
         "line 2, column 5: \"777777777777777777777777\xE2\x80\xA6\" is no picture number (-1 for none, 0 to 32767)"},
    };
    for (const auto& [text, first] : cases) {
        const PairsRead r = readPairs(text);
        // An unreadable picture cell on the first line marks a header, while the same on a later
        // line is a problem. No message is expected for the header case, so only the skipping is
        // checked.
        if (first.empty()) {
            EXPECT_TRUE(r.headerSkipped) << text;
            continue;
        }
        ASSERT_FALSE(r.problems.empty()) << text;
        EXPECT_EQ(describe(r.problems[0]), first) << text;
    }
}

// ------------------------------------------------------------- the checks --

TEST(ListChecks, PicturesAndLargeWordsTheGameCannotShowStopPlay) {
    TestPlatform p;
    test::writeStandardFiles(p);
    // With six pictures to a set, picture 6 is place 0 of set 1, so removing this file makes that
    // picture unavailable.
    p.files.erase("set1.dat");
    // A place left all zero counts as empty. Filling only the start of the set leaves picture 0
    // present and picture 1 missing.
    std::vector<std::uint8_t> set(PictureSetSize, 0);
    const auto block = test::makeSprite(4, 2, [](int, int) { return 3; });
    std::copy(block.begin(), block.end(), set.begin());  // only picture 0
    p.setFile("set0.dat", makeImage(set));
    Game g(p);
    // The first entry is fine in each list built here, so a complaint has to come from the second.
    // Messages count entries from 1, which is why they say "Entry 2".
    auto list = [](i16 mode, i16 magnify, std::string left, std::string right, i16 lp, i16 rp) {
        WordListData l;
        l.quizMode = mode;
        l.magnifyWords = magnify;
        l.entries.push_back({{"sun", "moon"}, {-1, -1}});
        l.entries.push_back({{left, right}, {lp, rp}});
        return l;
    };
    // Large words allow 9 letters on the left and 8 on the right. In mode 3 the left word is held
    // to the right side's limit too, so nine letters that pass in mode 0 are refused there.
    // Without Large words, ten and fifteen letters pass. Mode 2 skips the picture check, so the
    // same picture 6 that stops mode 1 does no harm.
    const std::vector<std::pair<WordListData, std::string>> cases = {
        {list(0, 0, "cat", "kitten", 0, -1), ""},
        {list(0, 0, "cat", "kitten", 0, 1), "Entry 2: picture 1 does not exist: place 1 of set0.dat is empty"},
        {list(1, 0, "cat", "kitten", 6, -1), "Entry 2: set1.dat does not exist"},
        {list(2, 0, "cat", "kitten", 6, 1), ""},  // mode 2 loads no pictures
        {list(0, 1, "abcdefghi", "abcdefgh", -1, -1), ""},
        {list(0, 1, "abcdefghij", "x", -1, -1),
         "Entry 2: \"abcdefghij\" is too long for Large words (at most 9 letters on the left)"},
        {list(0, 1, "x", "abcdefghi", -1, -1),
         "Entry 2: \"abcdefghi\" is too long for Large words (at most 8 letters on the right)"},
        {list(3, 1, "abcdefghi", "x", -1, -1),
         "Entry 2: \"abcdefghi\" is too long for Large words (at most 8 letters on the right)"},
        {list(0, 0, "abcdefghij", "abcdefghijklmno", -1, -1), ""},
    };
    for (const auto& [l, why] : cases) EXPECT_EQ(checkListForGame(g, l), why) << l.entries[1].word[0];
}

}  // namespace mq
