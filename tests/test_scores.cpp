// The high-score table, the initials editor and the game-over screen.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "devices/keyboard.h"
#include "devices/screen.h"
#include "game/control.h"
#include "flow/flow.h"
#include "scores/highscores.h"
#include "support/fixtures.h"

namespace mq::test {
namespace {

// Counts only the tone the editor makes when it refuses a key, picked out by its exact frequency
// and length. Other sounds in the platform's list add 0, since the comparison yields 0 or 1.
int beeps(const TestPlatform& p) {
    int n = 0;
    for (const auto& s : p.sounds) n += s.frequency == 800 && s.units == 128;
    return n;
}

// Each string is one whole key, so a two-character extended key counts once. Keys are appended, so
// whatever an earlier call left unread is read first.
void type(TestPlatform& p, const std::vector<std::string>& keys) {
    for (const auto& k : keys) p.keys.push_back(k);
}

// With "Clear scores" on a folder needs no his.txt: the new game writes the
// table before any game over reads it (why the content check and Play both
// let such a folder play).
TEST(HighScores, ClearedScoresWriteTheTableAtTheStartWithoutOneBefore) {
    TestPlatform p;
    auto s = defaultSettings();
    s.clearHighScores = 1;
    auto g = makeLoadedGame(p, s);
    // The loaded fixture may have put a his.txt in place, so it is taken out here. The loop
    // continues from the iterator that erase returns, because the erased one is no longer valid.
    for (auto it = p.files.begin(); it != p.files.end();)
        it = it->first == "his.txt" ? p.files.erase(it) : std::next(it);
    std::vector<std::uint8_t> table;
    // Proves the starting point: if the table still existed, the Ok after newGame would show
    // nothing.
    ASSERT_EQ(p.readFile("his.txt", table), FileStatus::NotFound);
    newGame(*g);
    ASSERT_EQ(p.readFile("his.txt", table), FileStatus::Ok);
    // The first entry has an empty name while the other four have three blanks, so the text starts
    // directly with a line end. The single \x1a closes the file.
    EXPECT_EQ(std::string(table.begin(), table.end()),
              std::string("\r\n 0 \r\n   \r\n 0 \r\n   \r\n 0 \r\n   \r\n 0 \r\n   \r\n 0 \r\n\x1a"));
}

// The new 60 ties with CCC, which keeps its place, and goes in at index 3. DDD moves down one and
// EEE with 20 drops off the end.
TEST(HighScores, ABetterScoreIsInsertedBelowAnEqualOneAndWrittenByteForByte) {
    TestPlatform p;
    auto g = makeLoadedGame(p);
    writeHighScores(p, {"AAA", "BBB", "CCC", "DDD", "EEE"}, {100, 80, 60, 40, 20});
    g->score = 60;
    // The first four keys fill and close the initials field. The last one answers the play-again
    // question, without which showHighScores would go on waiting for a key.
    type(p, {"X", "Y", "Z", "\r", "y"});
    EXPECT_EQ(showHighScores(*g), AfterGameOver::NewGame);
    EXPECT_EQ(p.fileText("his.txt"), highScoreText({"AAA", "BBB", "CCC", "XYZ", "DDD"}, {100, 80, 60, 60, 40}));
    EXPECT_EQ(p.fileText("his.txt").substr(0, 15), "AAA\r\n 100 \r\nBBB");
    EXPECT_EQ(p.fileText("his.txt").back(), '\x1a');
    ASSERT_FALSE(p.logLines.empty());
    // The logged place counts from 0, so 3 means the fourth row of the table.
    EXPECT_NE(p.logLines.back().find("\"event\":\"game_over\",\"score\":60,\"place\":3,\"initials\":\"XYZ\""),
              std::string::npos)
        << p.logLines.back();
    EXPECT_TRUE(p.keys.empty());
}

TEST(HighScores, NewBestMovesEveryoneDownAndALowScoreChangesNothing) {
    TestPlatform p;
    auto g = makeLoadedGame(p);
    writeHighScores(p, {"AAA", "BBB", "CCC", "DDD", "EEE"}, {100, 80, 60, 40, 20});
    g->score = 500;
    type(p, {"T", "O", "P", "\r", "Y"});
    showHighScores(*g);
    EXPECT_EQ(p.fileText("his.txt"), highScoreText({"TOP", "AAA", "BBB", "CCC", "DDD"}, {500, 100, 80, 60, 40}));

    // Not above any entry (and 0 never is): the file is not written at all.
    for (int score : {40, 0}) {
        // The table is given in a comma layout that the game itself does not write. Any rewrite,
        // even with the same names and scores, would change the bytes and be noticed.
        p.setFile("his.txt", "a,90,b,80,c,70,d,60,e,40");
        g->score = static_cast<i16>(score);
        // Only the answer is queued, because a score that enters no place asks for no initials.
        // The 40 here equals the lowest entry and so does not beat it.
        type(p, {"y"});
        showHighScores(*g);
        EXPECT_EQ(p.fileText("his.txt"), "a,90,b,80,c,70,d,60,e,40");
        EXPECT_NE(p.logLines.back().find("\"place\":null,\"initials\":\"\""), std::string::npos);
    }
}

// Entry i stands on text row 8 + 2 * i, so entries 1 to 4 are on rows 10 to 16. Zero scores and
// the -5 of ZZZ must leave their rows blank, name included.
TEST(HighScores, TableRowsShowOnlyPositiveScores) {
    TestPlatform p;
    auto g = makeLoadedGame(p);
    writeHighScores(p, {"AAA", "", "", "", "ZZZ"}, {90, 0, 0, 0, -5});
    g->score = -10;  // below every entry: nothing is entered
    type(p, {"y"});
    showHighScores(*g);
    // Text rows count from 1 and are 8 pixels high, so row 8 is y 56 to 63. The x range 88 to 183
    // covers text columns 12 to 23.
    auto rowEmpty = [&](int row) {
        for (int y = 8 * (row - 1); y < 8 * row; ++y)
            for (int x = 88; x < 184; ++x)
                if (pointColor(*g, x, y) != 0) return false;
        return true;
    };
    EXPECT_FALSE(rowEmpty(8));  // entry 0
    for (int row : {10, 12, 14, 16}) EXPECT_TRUE(rowEmpty(row)) << row;
    EXPECT_FALSE(rowEmpty(21));  // "Play again (Y/N)?"
}

TEST(HighScores, WithoutTheTablesLockTheTableStaysAndTheScreenSaysSo) {
    // Replaces only the lock calls of the platform, so one object can play both a lock that is
    // granted and one that is refused, and count the releases.
    struct Locked : TestPlatform {
        bool lockable = true;
        int unlocks = 0;
        bool lockScores() override { return lockable; }
        void unlockScores() override { ++unlocks; }
    } p;
    auto g = makeLoadedGame(p);
    // Looks at text columns 6 to 35 of a row and stops at the first pixel that is not background.
    auto rowLit = [&](int row) {
        for (int y = 8 * (row - 1); y < 8 * row; ++y)
            for (int x = 40; x < 280; ++x)
                if (pointColor(*g, x, y) != 0) return true;
        return false;
    };
    for (bool lockable : {true, false}) {
        SCOPED_TRACE(lockable);
        p.lockable = lockable;
        // The counter and the table are both set afresh in each pass, since the first pass
        // releases the lock once and changes the file.
        p.unlocks = 0;
        writeHighScores(p, {"AAA", "BBB", "CCC", "DDD", "EEE"}, {100, 80, 60, 40, 20});
        g->score = 70;
        type(p, {"X", "\r", "y"});
        EXPECT_EQ(showHighScores(*g), AfterGameOver::NewGame);
        // With the lock, 70 goes in between 80 and 60 and EEE drops off. Without it the old table
        // must survive unchanged, although the score was good enough.
        const std::string saved = lockable ? highScoreText({"AAA", "BBB", "X", "CCC", "DDD"}, {100, 80, 70, 60, 40})
                                           : highScoreText({"AAA", "BBB", "CCC", "DDD", "EEE"}, {100, 80, 60, 40, 20});
        EXPECT_EQ(p.fileText("his.txt"), saved);
        EXPECT_EQ(p.unlocks, lockable ? 1 : 0);  // only a lock that was had is given back
        EXPECT_EQ(rowLit(19), !lockable);        // "Your score could not be saved"
        EXPECT_EQ(p.logLines.back().find("\"place\":null") != std::string::npos, !lockable) << p.logLines.back();
    }
}

TEST(HighScores, PlayAgainIgnoresEveryOtherKeyAndNChainsToUtility) {
    TestPlatform p;
    auto g = makeLoadedGame(p);
    // The extended key is built with an explicit length, because its first character is NUL and
    // would otherwise end the string. The trailing "n" is kept for the second call below.
    type(p, {"\r", KeyUp, std::string("\0;", 2), "x", " ", "Y", "n"});
    EXPECT_EQ(showHighScores(*g), AfterGameOver::NewGame);
    EXPECT_EQ(p.keys.size(), 1u);  // the "n" after "Y" was not read

    // This call queues nothing: it reads the "n" left over from the first one. Chaining leaves by
    // exception, so nothing is returned.
    EXPECT_THROW(showHighScores(*g), ProgramExit);
    EXPECT_EQ(p.chained, (std::vector<std::string>{"UTILITY.EXE"}));
    EXPECT_NE(p.logLines.back().find("\"event\":\"chain\",\"program\":\"UTILITY.EXE\""), std::string::npos);

    // With no programs on the platform the same answer cannot chain. The error must then name the
    // whole path of calls, from showHighScores through chainTo to the program wanted.
    p.programs.clear();
    type(p, {"N"});
    try {
        showHighScores(*g);
        FAIL() << "no failure";
    } catch (const FatalError& e) {
        EXPECT_EQ(fatalText(e), "File not found at address showHighScores:chainTo:utility");
    }
}

// The game-over screens in the class's language: each text fitted to its
// row, the language's own answer letters taken beside Y and N; English is
// the game's own, to the cell.
TEST(HighScores, TheGameOverScreensSpeakTheClasssLanguage) {
    // The three row texts keep their leading blanks, so the starting column is checked along with
    // the wording.
    struct Case {
        const char* language;
        std::string great, initials, again;  // rows 8, 10 and 21 as shown
        std::string yes, no;                 // the language's own letters
    };
    // \xAD and \xA8 are the inverted exclamation and question marks of code page 437. Each escape
    // ends where it should because the letter after it, M or J, is not a hex digit.
    const std::vector<Case> cases = {
        {"en", "           GREAT SCORE!!!", "      Enter your initials:", "           Play again (Y/N)?", "y", "n"},
        {"de", "           SUPER ERGEBNIS!!!", "      Deine Initialen:", "           Nochmal spielen (J/N)?", "j", "n"},
        {"fr", "           SUPER SCORE !!!", "      Tes initiales :", "           Rejouer (O/N) ?", "o", "n"},
        {"es", "           \xADMUY BIEN!", "      Tus iniciales:", "           \xA8Jugar otra vez (S/N)?", "s", "n"},
    };
    // Cuts the blanks after the last visible character. On a row of blanks only, find_last_not_of
    // gives npos, and npos + 1 is 0, so the whole row is erased.
    auto trimmed = [](std::string row) { return row.erase(row.find_last_not_of(' ') + 1); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Stands before the game is built, so loading and drawing both happen in this language.
        InLanguage language(c.language);
        TestPlatform p;
        auto g = makeLoadedGame(p);
        writeHighScores(p, {"AAA", "BBB", "CCC", "DDD", "EEE"}, {100, 80, 60, 40, 20});
        g->score = 70;
        std::string great, initials;
        bool seen = false;
        // The two rows are read while the initials editor is polling for a key. The seen flag
        // keeps the first reading, so later polls cannot replace it with a changed screen.
        p.onPoll = [&](TestPlatform&) {
            // The first key read of the initials: both rows are drawn.
            if (seen || g->editRow != 10) return;
            seen = true;
            great = trimmed(screenRow(*g, 8));
            initials = trimmed(screenRow(*g, 10));
        };
        // "Z" and Enter finish the initials, "x" must be ignored, and only then comes the
        // language's own yes. The empty queue afterwards shows that all four keys were read.
        type(p, {"Z", "\r", "x", c.yes});
        EXPECT_EQ(showHighScores(*g), AfterGameOver::NewGame);
        EXPECT_TRUE(p.keys.empty());
        EXPECT_EQ(great, c.great);
        EXPECT_EQ(initials, c.initials);
        EXPECT_EQ(trimmed(screenRow(*g, 21)), c.again);
        // The language's no chains to the menu, as N does.
        g->score = 0;
        // A score of 0 enters no place, so the first key read is already the answer to the
        // question.
        type(p, {c.no});
        EXPECT_THROW(showHighScores(*g), ProgramExit);
        EXPECT_EQ(p.chained, (std::vector<std::string>{"UTILITY.EXE"}));
    }
}

// No keys are queued in either half, because reading the table must fail before the game asks for
// anything.
TEST(HighScores, AMissingOrShortTableEndsTheProgram) {
    TestPlatform p;
    auto g = makeLoadedGame(p);
    p.files.erase("his.txt");
    try {
        showHighScores(*g);
        FAIL();
    } catch (const FatalError& e) {
        EXPECT_EQ(e.message, "File not found");
    }
    // Two names but only one score: the reader takes A with 10, then B, and runs out of file where
    // B's score should be.
    p.setFile("his.txt", "A\r\n 10 \r\nB\r\n");
    try {
        showHighScores(*g);
        FAIL();
    } catch (const FatalError& e) {
        EXPECT_EQ(e.message, "Input past end");
    }
}

TEST(HighScores, ClearingWritesBlankEntriesAndTheFirstScoreTakesEntryZero) {
    TestPlatform p;
    auto s = defaultSettings();
    s.clearHighScores = 1;
    auto g = makeLoadedGame(p, s);
    p.files.erase("his.txt");
    clearHighScoreTable(*g);
    // Clearing also switches the setting off in memory, so the request is used up.
    EXPECT_EQ(g->settings.clearHighScores, 0);
    EXPECT_EQ(p.fileText("his.txt"), std::string("\r\n 0 \r\n") + "   \r\n 0 \r\n" + "   \r\n 0 \r\n" +
                                         "   \r\n 0 \r\n" + "   \r\n 0 \r\n" + "\x1a");
    // 1 is the smallest score that beats a cleared table. It is above the 0 of entry 0 and so goes
    // in at the very top.
    g->score = 1;
    type(p, {"A", "\r", "y"});
    showHighScores(*g);
    EXPECT_EQ(p.fileText("his.txt"), highScoreText({"A", "", "", "", ""}, {1, 0, 0, 0, 0}));
}

TEST(Editor, KeysAndTheTextTheyLeave) {
    struct Case {
        std::vector<std::string> keys;
        std::string text;
        int beeps;
    };
    // The field holds three characters in every case, and each case ends with Enter or Esc, since
    // editLine returns only on such a key.
    const Case cases[] = {
        {{"A", "B", "C", "D", "\r"}, "ABC", 1},  // a fourth character beeps
        {{"\b", "A", "\b", "B", "\r"}, "B", 0},  // backspace on an empty field does nothing
        {{"A", "B", "\b", "\b", "\b", "C", "\r"}, "C", 0},
        {{"A", ",", "\"", "B", "\r"}, "AB", 2},  // comma and double quote refused
        {{std::string("\0;", 2), KeyLeft, "\t", "Q", "\r"}, "Q", 0},
        {{"A", "\x1b"}, "A", 0},  // Esc ends the entry
        {{" ", " ", "\r"}, "  ", 0},
    };
    for (const auto& c : cases) {
        // A new platform for each case, so sounds and unread keys of one case cannot count in the
        // next.
        TestPlatform p;
        auto g = makeLoadedGame(p);
        type(p, c.keys);
        g->editRow = 10;
        g->editColumn = 28;
        g->editMaxLength = 3;
        g->gameOverFlag = 0;
        editLine(*g);
        EXPECT_EQ(g->editText, c.text);
        EXPECT_EQ(beeps(p), c.beeps) << c.text;
        EXPECT_EQ(g->gameOverFlag, 0);
        EXPECT_TRUE(p.keys.empty());
        // The cursor column moves with the text: "ABC" from column 28 ends at 31, and characters
        // that were refused or erased leave no trace.
        EXPECT_EQ(g->editColumn, 28 + static_cast<int>(c.text.size()));
    }
}

// The cursor is drawn by xor with 3 on the pixel line just below the field. Over colour 1 it reads
// 3 ^ 1 = 2, and a second xor brings the 1 back.
TEST(Editor, FieldIsClearedAndTheCursorShowsOnlyWhileAKeyIsRead) {
    TestPlatform p;
    auto g = makeLoadedGame(p);
    // Colour 1 covers text rows 10 and 11, so both the clearing of the field and the cursor line
    // at y 80 show against it.
    fillBox(*g, 0, 72, 319, 87, 1);
    std::vector<int> underCursor;
    // Samples the fourth pixel of the cursor's cell at each poll, then supplies a key on the
    // second and fourth polls. The samples are therefore two at column 28 and two at column 29,
    // after the K.
    p.onPoll = [&](TestPlatform& tp) {
        underCursor.push_back(pointColor(*g, 8 * g->editColumn - 8 + 3, 80));
        if (underCursor.size() == 2) tp.keys.push_back("K");
        if (underCursor.size() == 4) tp.keys.push_back("\r");
    };
    g->editRow = 10;
    g->editColumn = 28;
    g->editMaxLength = 3;
    editLine(*g);
    EXPECT_EQ(g->editText, "K");
    EXPECT_EQ(underCursor, (std::vector<int>{3 ^ 1, 3 ^ 1, 3 ^ 1, 3 ^ 1}));
    // Cursor gone, the field and the rest of the row up to column 37 blank.
    for (int x = 216; x < 224; ++x) EXPECT_EQ(pointColor(*g, x, 80), 1);
    for (int col = 29; col <= 37; ++col)
        for (int x = 8 * (col - 1); x < 8 * col; ++x) EXPECT_EQ(pointColor(*g, x, 76), 0) << col;
    EXPECT_EQ(pointColor(*g, 8 * 37, 76), 1);  // column 38 untouched
}

TEST(Editor, WaitKeyLeavesTheFirstKey) {
    TestPlatform p;
    auto g = makeGame(p);
    // The key appears only once the platform's clock has reached this time, so waitKey has to keep
    // polling while time passes instead of giving up on an empty queue.
    p.timedKeys.emplace(50'000'000, "q");
    waitKey(*g);
    EXPECT_EQ(g->lastKey, "q");
    EXPECT_GE(p.now, 50'000'000);
}

}  // namespace
}  // namespace mq::test
