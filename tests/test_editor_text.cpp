// Word lists from text editors and pairs from spreadsheets: recognising an
// editor's file, converting it so the game's own reader gets the words, the
// pairs import, the menu's checks before Play and Save, and the menu screens
// that use them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content.h"
#include "data/ansi_text.h"
#include "data/content_files.h"
#include "data/editor_text.h"
#include "data/memory_image.h"
#include "data/list_checks.h"
#include "data/pairs_import.h"
#include "data/wordlist.h"
#include "devices/font.h"
#include "devices/screen.h"
#include "game/control.h"
#include "flow/flow.h"
#include "menu/menu_model.h"
#include "menu/menu_screens.h"
#include "actors/question.h"
#include "support/fixtures.h"
#include "support/test_platform.h"

namespace mq {

namespace {

using test::TestPlatform;

// Words and pictures of a word list as the game's readWordList gets them, or
// the message it fails with.
std::vector<std::string> gameReads(const std::string& file) {
    // The platform holds nothing but title0.txt, and topic 0 is what makes readWordList open it. A
    // test can so hand over raw bytes and see what the real reader makes of them.
    TestPlatform p;
    p.setFile("title0.txt", file);
    Game g(p);
    g.topic = 0;
    try {
        readWordList(g);
    } catch (const FatalError& e) {
        // A failure comes back as a list of one message, so a comparison with the expected words
        // fails with that message in the output, and a caller that expects a mismatch still gets
        // one.
        return {e.message};
    }
    std::vector<std::string> out;
    // lastEntry is an index, not a count, hence the <=. Each entry adds two strings, left then
    // right, such as "Madrid/-1", where -1 means no picture.
    for (int i = 0; i <= g.words.lastEntry; ++i)
        for (int k = 0; k < 2; ++k)
            out.push_back(g.words.entryWord[i][k] + "/" + std::to_string(g.words.entryPicture[i][k]));
    return out;
}

// Three number lines, then word and picture lines in turn, with LF ends and a byte-order mark of
// three bytes. The quotes keep the comma inside one word. The literal is split after \xB1 because
// a hex escape takes every hex digit that follows, and the next letter is an a.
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
    // An empty string in signs means the bytes pass as the game's own. In the last case the LF
    // line end stands behind byte 26, where the text has already ended, so it does not count as a
    // sign.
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
    // Bytes above 127 mean different letters in the two character sets, so the neighbours matter:
    // \xE9 after "caf" is taken as a letter of a word, the same byte between two spaces is not.
    // \xD7 between digits is no letter at all.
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
    // Three rules in one string: \x80 is the euro sign and grows to three bytes, \x81 has no
    // character in Windows-1252 and becomes the replacement character U+FFFD, and byte 26 ends the
    // text, so " rest" is dropped.
    EXPECT_EQ(windows1252ToUtf8("caf\xE9 \x80 \x81\x1a rest"), "caf\xC3\xA9 \xE2\x82\xAC \xEF\xBF\xBD");
    // editorForm combines both steps: it says which character set it found and hands over the text
    // already in UTF-8, with the line ends untouched.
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
    const GameFileText t = utf8ToGameFile(EditorList);
    EXPECT_TRUE(t.problems.empty());
    // The result has to pass the very test the source failed: no mark, no LF line ends, no
    // two-byte letters. Otherwise a converted file would be taken for an editor's file again.
    EXPECT_EQ(editorTextSigns(t.bytes), "");
    EXPECT_EQ(gameReads(t.bytes), (std::vector<std::string>{"Espa\xA4"
                                                            "a/-1",
                                                            "Madrid/-1", "wet, rainy/3", "dry/-1"}));
    // And back: the same text without the byte-order mark.
    EXPECT_EQ(gameFileToUtf8(t.bytes), EditorList.substr(3));
}

TEST(EditorText, LettersTheGameCannotShowAreReportedWhereTheyStand) {
    const GameFileText t = utf8ToGameFile(
        "ab\r\nStra\xC5\x91"
        "e \xE2\x82\xAC\rx\xFFy\n\tz");
    // The count is asserted, not just expected, because the next lines index the first four
    // problems. A problem does not stop the conversion, so one pass reports them together.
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
    // Capturing starts after the game is made, so the text holds just what runProgram writes. It
    // must be ended by GetCapturedStderr before the output can be looked at.
    testing::internal::CaptureStderr();
    // The fatal error does not leave runProgram as an exception; it shows as the return value 1.
    EXPECT_EQ(runProgram(*g), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    // The first line is the game's own message, and the explanation about the text editor follows
    // on a later line. The length of this first line is used below to work out how much of the
    // screen the message may fill.
    const std::string own = err.substr(0, err.find('\n'));
    EXPECT_NE(own.find(" at address startUp:"), std::string::npos) << err;
    EXPECT_NE(err.find("\ntitle0.txt was saved by a text editor (UTF-8 text with a byte-order mark and LF line ends)"),
              std::string::npos)
        << err;
    // The screen's message is the game's own: its rows from row 1, nothing below.
    const int rows = (static_cast<int>(own.size()) + 39) / 40;
    // A row has 40 characters of 8 pixels, and adding 39 before dividing rounds up: a message of
    // 81 characters takes 3 rows, so the scan starts at y = 24. One pixel that is not colour 0
    // from there down means that the explanation reached the screen too.
    bool below = false;
    for (int y = 8 * rows; y < 200; ++y)
        for (int x = 0; x < 320; ++x) below = below || pointColor(*g, x, y) != 0;
    EXPECT_FALSE(below);
}

// ------------------------------------------------- the game's own letters --

namespace {

// Latin-1 text (all the test's letters are) as Windows-1252, one byte each.
std::string windows1252Of(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char c = decodeUtf8(utf8, i);
        // This works because Latin-1 letters have the same number in Unicode and in Windows-1252,
        // such as \xDF for ß. A code above 255 would be cut to its low byte and give a wrong
        // letter, so callers pass text here only where latin1 is set.
        out += static_cast<char>(c.code);
        i += c.length;
    }
    return out;
}

std::string utf16Of(const std::string& utf8, bool mark, bool bigEndian) {
    // The mark is U+FEFF written in the chosen byte order, so it also tells a reader which order
    // follows.
    std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char c = decodeUtf8(utf8, i);
        // Each character becomes exactly two bytes: π, U+03C0, is C0 03 in little-endian order and
        // 03 C0 in big-endian. Surrogate pairs are not made, so the text must stay within the
        // first plane.
        const char hi = static_cast<char>(c.code >> 8), lo = static_cast<char>(c.code & 0xFF);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
        i += c.length;
    }
    return out;
}

// Whether the cells of `row` from `column` show the game's characters `bytes`.
bool screenShows(const Game& g, int row, int column, const std::string& bytes) {
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        // The cast keeps letters above 127 from becoming negative indexes where char is signed.
        const auto& rows = glyph(static_cast<unsigned char>(bytes[k]));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // The highest bit of a glyph row is its leftmost pixel, so x = 0 reads bit 7.
                const bool lit = (rows[static_cast<std::size_t>(y)] >> (7 - x)) & 1;
                // Rows and columns count from 1 and pixels from 0: row 9, column 6 starts at pixel
                // (40, 64), and each further character lies 8 pixels to the right.
                const int px = 8 * (column - 1 + static_cast<int>(k)) + x, py = 8 * (row - 1) + y;
                // Lit and unlit pixels are both compared, so leftovers of an earlier word in a
                // cell fail as surely as a missing stroke. The colour itself does not matter, as
                // long as it is not 0.
                if (lit != (pointColor(g, px, py) != 0)) return false;
            }
    }
    return true;
}

struct LanguageTopic {
    const char* language;
    std::string title;                                       // UTF-8
    std::vector<std::pair<std::string, std::string>> pairs;  // UTF-8
    bool latin1;                                             // Windows-1252 holds every letter
};

// The signs topic is the one that cannot be written in Windows-1252: µ exists there, but π, Ω and
// α do not. Each topic has letters outside ASCII in its words, which the checks on recognising an
// editor's file rely on.
const std::vector<LanguageTopic> LanguageTopics = {
    {"German", "Straßenverkehr", {{"Fuß", "Füße"}, {"Straße", "Straßen"}, {"groß", "klein"}, {"Bär", "Bären"}}, true},
    {"signs", "Maße", {{"2πr", "Umfang"}, {"µm", "Mikrometer"}, {"Ωm", "Ohmmeter"}, {"α", "Alpha"}}, false},
    {"French", "Français", {{"élève", "école"}, {"garçon", "fille"}, {"été", "hiver"}, {"naïve", "Noël"}}, true},
    {"Spanish", "Español", {{"España", "Madrid"}, {"niño", "niña"}, {"más", "menos"}, {"¿qué?", "¡sí!"}}, true},
};

}  // namespace

// Every letter the game shows goes from a teacher's file through the import,
// the menu's save, the checks and Play into the game's question unchanged.
TEST(GameLetters, WordsOfEachLanguageGoFromImportToTheQuestion) {
    std::vector<content::Problem> problems;
    const auto content =
        content::buildFiles(content::readSources(std::string(MQ_SOURCE_DIR) + "/content", problems), problems);
    for (const LanguageTopic& t : LanguageTopics) {
        SCOPED_TRACE(t.language);
        std::string pairsText;
        for (const auto& [left, right] : t.pairs) pairsText += left + ";" + right + "\r\n";
        // Import: the spreadsheet's file in each form it may come in.
        std::vector<std::pair<std::string, std::string>> forms = {
            {"UTF-8", pairsText},
            {"UTF-16 LE with mark", utf16Of(pairsText, true, false)},
            {"UTF-16 LE", utf16Of(pairsText, false, false)},
            {"UTF-16 BE with mark", utf16Of(pairsText, true, true)},
        };
        // A topic with letters that Windows-1252 lacks is left out here, since windows1252Of would
        // damage them before the import saw them.
        if (t.latin1) forms.push_back({"Windows-1252", windows1252Of(pairsText)});
        WordListData list;
        for (const auto& [form, bytes] : forms) {
            // pairsFileText brings the UTF-16 forms to UTF-8 but leaves Windows-1252 bytes as they
            // are. That is why the next line can still recognise them and the one after has to
            // convert them.
            std::string text = pairsFileText(bytes);
            EXPECT_EQ(looksLikeWindows1252(text), form == "Windows-1252") << form;
            if (form == "Windows-1252") text = windows1252ToUtf8(text);
            // The header decision is switched off, so no first pair can be taken for a heading and
            // the count must match exactly.
            const PairsRead r = readPairs(text, HeaderLine::No);
            ASSERT_TRUE(r.problems.empty()) << form << ": " << describe(r.problems[0]);
            ASSERT_EQ(r.entries.size(), t.pairs.size()) << form;
            for (std::size_t i = 0; i < t.pairs.size(); ++i) {
                EXPECT_EQ(r.entries[i].word[0], cp437FromUtf8(t.pairs[i].first)) << form;
                EXPECT_EQ(r.entries[i].word[1], cp437FromUtf8(t.pairs[i].second)) << form;
            }
            // The list passes through withPairs once for each form, and the pairs have to replace
            // the earlier ones: appending would leave German with 5 times 4, or 20 entries, where
            // the check after readWordList wants 4.
            list = withPairs(list, r);
        }
        // Save, as the menu does.
        Titles titles;
        // Every topic gets some title so that the whole array can be written; the one at index 0
        // is then replaced by the title under test.
        titles.fill("Topic");
        titles[0] = cp437FromUtf8(t.title);
        const auto words = wordListBytes(list);
        const auto titleBytes = titlesBytes(titles);
        // Both writers can come back without bytes, so this has to hold before the results are
        // dereferenced.
        ASSERT_TRUE(words && titleBytes);
        const std::string saved(words->begin(), words->end()), savedTitles(titleBytes->begin(), titleBytes->end());
        // Read back as written: the saved files, and the same without their
        // byte 26 as an editor of the game's own character set leaves them.
        for (const std::string& file :
             {saved, savedTitles, saved.substr(0, saved.size() - 1), savedTitles.substr(0, savedTitles.size() - 1)}) {
            // The saved bytes above 127 are also letters in Windows-1252: the game's ß is \xE1,
            // which is á there. Without byte 26 at the end, the words alone must still show whose
            // file it is.
            EXPECT_EQ(editorForm(file).signs, "") << file;
            EXPECT_FALSE(gameFileLooksLikeWindows1252(file)) << file;
        }
        // The content tool's check.
        auto files = content;
        // The two files replace their namesakes in a fresh copy of the built content, so the
        // checks see a complete set and one language cannot leak into the next.
        files["title0.txt"] = saved;
        files["titles.txt"] = savedTitles;
        for (const content::Problem& p : content::checkFiles(files)) EXPECT_TRUE(p.warning) << content::describe(p);
        // The menu's check before Play, then the game's own readers.
        TestPlatform p;
        auto game = test::makeLoadedGame(p);
        Game& g = *game;
        // The files go in after the game is made but before the check and the readers, which
        // therefore meet the new title and words and not those of the fixture.
        for (const auto& [name, bytes] : files) p.setFile(name, bytes);
        // An empty message means that nothing stands in the way of Play.
        EXPECT_EQ(menu::checkGameFiles(g), "");
        // Both readers below use the topic, so it has to be set first.
        g.topic = 0;
        readTopicTitles(g);
        EXPECT_EQ(g.topicTitle, cp437FromUtf8(t.title));
        readWordList(g);
        ASSERT_EQ(g.words.lastEntry + 1, static_cast<int>(t.pairs.size()));
        // The question shows each word in the game's letters.
        for (int i = 0; i <= g.words.lastEntry; ++i) {
            const std::string word = g.words.entryWord[static_cast<std::size_t>(i)][0];
            EXPECT_EQ(word, cp437FromUtf8(t.pairs[static_cast<std::size_t>(i)].first));
            // The screen is cleared for each word, because pixels of the previous one in the same
            // cells would make the comparison fail.
            fillBox(g, 0, 0, 319, 199, 0);
            locate(g, 9, 6);
            showWord(g, word);
            // The word's first cell is worked out backwards from where the cursor stopped: column
            // 10 after a word of four letters gives column 6. That holds because one byte of the
            // game's character set fills one cell.
            EXPECT_TRUE(screenShows(g, 9, cursorColumn(g) - static_cast<int>(word.size()), word)) << word;
        }
        // A teacher's word list from an editor: converted to the very bytes the menu saved.
        const std::string editorList = gameFileToUtf8(saved);
        std::vector<std::pair<std::string, std::string>> editorForms = {
            {"UTF-8", editorList},
            {"UTF-16 with mark", utf16Of(editorList, true, false)},
            {"UTF-16", utf16Of(editorList, false, false)}};
        if (t.latin1) editorForms.push_back({"Windows-1252", windows1252Of(editorList)});
        for (const auto& [form, bytes] : editorForms) {
            const EditorForm f = editorForm(bytes);
            // Even the plain UTF-8 form with CR LF must be recognised, and there the two-byte
            // letters are the only sign.
            EXPECT_NE(f.signs, "") << form;
            EXPECT_EQ(f.windows1252, form == "Windows-1252") << form;
            const GameFileText converted = utf8ToGameFile(f.utf8);
            EXPECT_TRUE(converted.problems.empty()) << form;
            // The conversion does not write the closing byte 26, so it is added before comparing.
            // Equal bytes prove that the way to the editor and back loses nothing, line ends and
            // number lines included.
            EXPECT_EQ(converted.bytes + '\x1a', saved) << form;
        }
    }
}

// One byte cannot settle the matter: \xE1 is ß in "groß" as the game writes it and á in "más" from
// a Windows editor. The cases therefore pair the same bytes with different surroundings, and a
// byte such as \x81, which Windows-1252 leaves undefined, outweighs an \xE4 elsewhere in the file.
TEST(GameLetters, TheWholeFileDecidesBetweenTheGamesLettersAndWindows1252) {
    struct Case {
        std::string bytes;
        bool windows1252;
    };
    for (const Case& c : std::vector<Case>{
             // The game's letters, without the byte 26 of a file the game wrote.
             {"Fu\xE1;F\x81\xE1"
              "e\r\n",
              false},
             {"Stra\xE1"
              "e\r\nStra\xE1"
              "en\r\n",
              false},
             {"2\xE3r\r\n\xE6m\r\n\xEAm\r\nk\xEA\r\n\xE0-Strahlen\r\n", false},
             {"gro\xE1\r\nwei\xE1\r\n", false},
             // Windows-1252's letters.
             {"Fu\xDF;F\xFC\xDF"
              "e\r\n",
              true},
             {"B\xE4r\r\n", true},
             {"caf\xE9\r\n", true},
             {"m\xE1s\r\n", true},
             {"Espa\xF1"
              "a\r\n",
              true},
             // Both at once: the bytes Windows-1252 lacks decide.
             {"B\xE4r\r\nF\x81\xE1"
              "e\r\n",
              false},
             // A file in the game's form is the game's whatever its letters.
             {"caf\xE9\r\nB\xE4r\r\n\x1a", false},
         })
        EXPECT_EQ(gameFileLooksLikeWindows1252(c.bytes), c.windows1252) << c.bytes;
}

// Without a mark the zeros tell the order: Latin letters have a zero high byte, which comes second
// in little-endian text and first in big-endian. The string of 16 bytes further down is built with
// its length because it contains zeros. In it D83D DE00 joins to one character of four UTF-8
// bytes, the D800 without a partner becomes U+FFFD, and the z after 001A is dropped.
TEST(GameLetters, Utf16IsToldByItsMarkOrItsZeros) {
    struct Case {
        std::string bytes;
        bool utf16, bigEndian;
    };
    for (const Case& c : std::vector<Case>{{utf16Of("ab", true, false), true, false},
                                           {utf16Of("ab", true, true), true, true},
                                           {utf16Of("Fu\xC3\x9F;F\xC3\xBC\xC3\x9F"
                                                    "e\r\n",
                                                    false, false),
                                            true, false},
                                           {utf16Of("Fu\xC3\x9F"
                                                    "e\r\n",
                                                    false, true),
                                            true, true},
                                           {"Fu\xE1"
                                            "e\r\n\x1a",
                                            false, false},
                                           {"a", false, false}}) {
        const Utf16Form u = utf16Form(c.bytes);
        EXPECT_EQ(u.utf16, c.utf16) << c.bytes;
        // The byte order says something only where UTF-16 was found, so it is not compared for the
        // other cases.
        if (c.utf16) EXPECT_EQ(u.bigEndian, c.bigEndian) << c.bytes;
    }
    // Beyond the first plane, a lone surrogate, and the end of the text.
    EXPECT_EQ(utf16ToUtf8(std::string("\xFF\xFE\x3D\xD8\x00\xDEx\0\x00\xD8y\0\x1a\0z\0", 16), false),
              "\xF0\x9F\x98\x80x\xEF\xBF\xBDy");
    EXPECT_EQ(editorTextSigns(utf16Of("a\r\n", true, false)), "UTF-16 text (Unicode text) with a byte-order mark");
}

// ------------------------------------------------------------------ pairs --

TEST(Pairs, SpreadsheetFilesReadAsPairs) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> pairs;  // "left/picture right/picture"
        bool header;
    };
    // Cells three and four are the pictures of the left and right word, and a missing one counts
    // as -1: "red;rouge;7" gives red/7 and rouge/-1. In the case of the header a pair cannot be,
    // the first cell has 19 characters where a word may have 15, so the line is skipped as a
    // heading instead of being reported as a problem.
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
        // No second argument is given, so readPairs decides for itself whether the first line is a
        // heading; headerSkipped reports what it chose.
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
    // "Left;Right" is skipped as a heading in the cases above, while HeaderLine::No keeps such a
    // line as an ordinary pair.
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
        if (first.empty()) {
            // An empty expectation stands for the heading case, where the skipped line is what
            // gets checked and not the problem list.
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
    // Removing this file gives the checks a missing picture set to find, next to set0.dat, which
    // exists but is nearly empty.
    p.files.erase("set1.dat");
    // A place filled with zeros counts as empty. With one sprite copied to the very start, picture
    // 0 exists and picture 1 does not.
    std::vector<std::uint8_t> set(PictureSetSize, 0);
    const auto block = test::makeSprite(4, 2, [](int, int) { return 3; });
    std::copy(block.begin(), block.end(), set.begin());  // only picture 0
    p.setFile("set0.dat", makeImage(set));
    Game g(p);
    // The first entry is the same harmless pair in each list, so a message naming "Entry 2" also
    // shows that entries are counted from 1 and that the right one is blamed.
    auto list = [](i16 mode, i16 magnify, std::string left, std::string right, i16 lp, i16 rp) {
        WordListData l;
        l.quizMode = mode;
        l.magnifyWords = magnify;
        l.entries.push_back({{"sun", "moon"}, {-1, -1}});
        l.entries.push_back({{left, right}, {lp, rp}});
        return l;
    };
    // The lengths sit on both sides of each limit: 9 letters pass on the left and 10 do not, 8
    // pass on the right and 9 do not. In mode 3 the left word is held to the right side's limit,
    // so the same 9 letters fail there. With Large words off, 10 and 15 letters pass.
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
