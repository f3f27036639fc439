/*
 * Drives a quiz question from its parts up to a whole askQuestion call, on a game with three word
 * pairs and one prize under the figure's probe. The smaller tests call the indicator, word,
 * magnifier and scoring functions directly. The larger ones queue key presses on the platform, let
 * askQuestion run until Enter, then read the result from the game state, the screen pixels and the
 * last log line. Game and platform must be set up before the call, because askQuestion consumes
 * the queued keys and returns only when the question is over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/bank.h"
#include "devices/keyboard.h"
#include "devices/screen.h"
#include "devices/strings_clock_random.h"
#include "game/control.h"
#include "game/log.h"
#include "actors/question.h"
#include "support/fixtures.h"
#include "support/test_platform.h"

namespace mq {
namespace {

// The game is owned by the unique_ptr, and g is only a shorthand that SetUp points at the new
// game. Some tests call SetUp again inside a loop, which replaces the game but keeps the platform
// with its log lines.
struct QuestionFixture : ::testing::Test {
    test::TestPlatform platform;
    std::unique_ptr<Game> game;
    Game* g = nullptr;

    void SetUp() override {
        // Polling takes no time, so the open time in the log depends on the indicator frames
        // alone.
        platform.pollCost = 0;
        game = test::makeLoadedGame(platform);
        g = game.get();
        // lastEntry is an index, so 2 means three entries.
        g->words.lastEntry = 2;
        g->words.quizMode = 0;
        g->words.entryWord = {{{"CAT", "KATZE"}, {"DOG", "HUND"}, {"BIRD", "VOGEL"}}};
        for (auto& e : g->words.entryPicture) e = {-1, -1};
        g->prizesThisLevel = 1;
        g->prizeCellX[1] = 10, g->prizeCellY[1] = 10;  // touch box: 80 < x < 95, 80 < y < 93
        // The probe lies inside the touch box, so askQuestion opens a question unless a test moves
        // it.
        g->probeX = 90, g->probeY = 85;
        g->probeColor = 3;
        g->playerX = 70, g->playerY = 81, g->playerStep = 2;
    }
    bool cellHasInk(int row, int column) const {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (pointColor(*g, 8 * (column - 1) + x, 8 * (row - 1) + y) != 0) return true;
        return false;
    }
    // An empty log gives an empty string, so a failed search prints nothing instead of reading
    // back() of an empty vector.
    std::string lastLog() const { return platform.logLines.empty() ? std::string() : platform.logLines.back(); }
};

TEST(Indicator, FrameTable) {
    const int expected[4][2] = {{1, 2}, {5, 3}, {1, 2}, {4, 1}};  // by phase 0..3: answer false, true
    for (int phase = 0; phase < 4; ++phase) {
        EXPECT_EQ(indicatorFrameFor(phase, false), expected[phase][0]) << phase;
        EXPECT_EQ(indicatorFrameFor(phase, true), expected[phase][1]) << phase;
    }
}

// The phase moves on before the frame is chosen: 3 wraps to 0, which gives frame 1. Drawing with
// the old phase would show frame 4.
TEST_F(QuestionFixture, IndicatorAdvancesThePhaseAndDrawsItsFrame) {
    g->stepPhase = 3;
    g->answerSame = false;
    animateIndicator(*g);
    EXPECT_EQ(g->stepPhase, 0);
    const auto frame = bank::indicatorFrame(*g, 1);
    for (int y = 0; y < spriteHeight(frame); ++y)
        for (int x = 0; x < spriteWidth(frame); ++x)
            ASSERT_EQ(pointColor(*g, 140 + x, 140 + y), spritePixel(frame, x, y)) << x << "," << y;
}

TEST_F(QuestionFixture, ShowWordCentresInItsField) {
    struct Case {
        std::string word;
        int firstColumn;
    };
    // The field begins at column 6 and holds 15 characters, so a word of n letters starts at 6 +
    // (15 - n) / 2, rounded down: "A" at 13, "AB" at 6 + 6 = 12, and 14 letters at 6.
    const Case cases[] = {{"A", 13}, {"AB", 12}, {"CAT", 12}, {"ABCDEFGHIJKLMN", 6}, {"ABCDEFGHIJKLMNO", 6}};
    for (const auto& c : cases) {
        // Ink of the word before would spoil the check that the cell left of this one is blank.
        fillBox(*g, 0, 0, 319, 199, 0);
        locate(*g, 9, 6);
        showWord(*g, c.word);
        EXPECT_EQ(cursorColumn(*g), c.firstColumn + static_cast<int>(c.word.size())) << c.word;
        EXPECT_TRUE(cellHasInk(9, c.firstColumn)) << c.word;
        EXPECT_FALSE(cellHasInk(9, c.firstColumn - 1)) << c.word;
    }
    locate(*g, 9, 6);
    try {
        showWord(*g, "ABCDEFGHIJKLMNOP");
        ADD_FAILURE() << "a 16-character word was shown";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.message, "Illegal function call");
    }
}

TEST_F(QuestionFixture, MagnifyPaintsTwoByTwoCopiesOfEveryPixel) {
    // A two-character word at columns 8 and 9 of row 9, the cursor after it.
    locate(*g, 9, 10);
    // Two characters back from column 10 is column 8, whose pixels start at 8 * 7 = 56; row 9
    // starts at 8 * 8 = 64.
    const int x0 = 56, y0 = 64;
    fillBox(*g, x0, y0, x0, y0, 3);
    fillBox(*g, x0 + 1, y0 + 1, x0 + 1, y0 + 1, 1);
    fillBox(*g, x0 + 2, y0 + 2, x0 + 2, y0 + 2, 2);    // colour 2 gives 0
    fillBox(*g, x0 + 16, y0, x0 + 16, y0, 3);          // the column just right of the word is copied
    fillBox(*g, x0 + 17, y0 + 3, x0 + 17, y0 + 3, 3);  // the next one is not
    fillBox(*g, 52, 82, 53, 83, 2);                    // stale pixels inside the copy are painted over
    magnifyWord(*g, "AB");
    const int left = x0 - 8;  // half the length, in characters, to the left
    struct Expect {
        int x, y, colour;
    };
    // A source pixel at offset (dx, dy) fills the 2 x 2 block at (left + 2 * dx, 80 + 2 * dy).
    // Offset (16, 0) lands on left + 32, while offset (17, 3) would land on (left + 34, 86) and
    // must stay 0. Eight source rows end at y = 95, so y = 96 is untouched.
    const Expect expected[] = {{left, 80, 1},      {left + 1, 81, 1},  {left + 2, 82, 1}, {left + 3, 83, 1},
                               {left + 4, 84, 0},  {left + 5, 85, 0},  {52, 82, 0},       {left + 32, 80, 1},
                               {left + 33, 81, 1}, {left + 34, 86, 0}, {left - 1, 80, 0}, {left, 96, 0}};
    for (const auto& e : expected) EXPECT_EQ(pointColor(*g, e.x, e.y), e.colour) << e.x << "," << e.y;
}

TEST_F(QuestionFixture, MagnifiedLongWordIsClippedAtTheScreenEdge) {
    g->words.magnifyWords = 1;
    locate(*g, 9, 1);
    EXPECT_NO_THROW(showWord(*g, "MMMMMMMMMMMMMMM"));  // copy begins 56 pixels left of x = 0
    // With 56 pixels cut off, x = 0 to 15 shows source columns 28 to 35, which belong to the
    // fourth and fifth letters.
    bool painted = false;
    for (int y = 80; y < 96; ++y)
        for (int x = 0; x < 16; ++x) painted = painted || pointColor(*g, x, y) == 1;
    EXPECT_TRUE(painted);
}

TEST_F(QuestionFixture, PointsOfRightAnswers) {
    struct Case {
        int prizes;
        std::vector<bool> answers;
        std::vector<int> points;
    };
    // The 30 points go to the right answer that brings the prizes taken up to the level's number.
    // After a wrong answer the third question is only the second right one of three, so it gives
    // 10.
    const Case cases[] = {{3, {true, true, true}, {10, 10, 30}},
                          {3, {false, true, true}, {0, 10, 10}},
                          {1, {true}, {30}},
                          {2, {true, false}, {10, 0}}};
    for (const auto& c : cases) {
        g->prizesThisLevel = static_cast<i16>(c.prizes);
        g->prizesTaken = 0;
        g->score = 100;
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            const int before = g->score;
            if (c.answers[i]) answerRight(*g);
            else answerWrong(*g);
            EXPECT_EQ(g->score - before, c.points[i]) << c.prizes << " prizes, answer " << i;
        }
    }
    // The last case ends on a wrong answer, so this also shows that answerWrong leaves the flag of
    // the earlier right answer set.
    EXPECT_TRUE(g->resumeOnKey);
}

TEST_F(QuestionFixture, WrongAnswerSendsTheFigureBackToTheStart) {
    g->playerDirection = DirLeft, g->requestedDirection = DirLeft, g->prizesTaken = 1;
    answerWrong(*g);
    EXPECT_EQ(g->playerX, 279);
    EXPECT_EQ(g->playerY, 171);
    EXPECT_EQ(g->playerDirection, DirUp);
    EXPECT_EQ(g->requestedDirection, 0);
    EXPECT_EQ(g->prizesTaken, 1);
}

TEST_F(QuestionFixture, AnswersAndWhatTheyLeaveBehind) {
    // The open time counts the indicator frames until Enter, one key read each.
    struct Case {
        int left, right;
        std::vector<std::string> keys;
        bool answerTogether, correct;
        int points;
        const char* open;
    };
    // The answer starts as "not together" and each space flips it. One frame adds 0.065 seconds:
    // three keys make 0.195 and five make 0.325, ignored keys included.
    const Case cases[] = {
        {0, 1, {"\r"}, false, true, 30, "0.065"},  // Enter at once: "not together"
        {1, 1, {"\r"}, false, false, 0, "0.065"},
        {0, 2, {" ", " ", "\r"}, false, true, 30, "0.195"},                // space twice: back to the start answer
        {2, 2, {" ", "\x1b", KeyUp, "x", "\r"}, true, true, 30, "0.325"},  // other keys are ignored
    };
    for (const auto& c : cases) {
        // Each case needs a fresh score and an untaken prize. The log lines of earlier cases
        // remain, which is why only the last one is compared.
        SetUp();
        g->leftEntry[0] = static_cast<i16>(c.left), g->rightEntry[0] = static_cast<i16>(c.right);
        g->chaserCount = 1, g->chaserX[0] = 200, g->chaserY[0] = 100, g->releaseTimer = 50;
        fillBox(*g, 250, 150, 251, 151, 1);  // something on the playfield
        platform.keys.assign(c.keys.begin(), c.keys.end());
        askQuestion(*g);
        EXPECT_EQ(g->score, c.points);
        // The prize is used up by a wrong answer as well as by a right one.
        EXPECT_EQ(g->prizeCellX[1], 0);
        EXPECT_EQ(g->playerStep, 0);
        EXPECT_EQ(g->probeColor, 0);
        EXPECT_EQ(g->chaserX[0], 0);
        EXPECT_EQ(g->releaseTimer, 0);
        EXPECT_EQ(g->lastKey, "\r");
        EXPECT_EQ(pointColor(*g, 250, 150), 1);  // the playfield is back
        EXPECT_FALSE(cellHasInk(9, 12));         // the words are gone with the question
        EXPECT_EQ(g->playerX, c.correct ? 70 : 279);
        EXPECT_EQ(g->resumeOnKey, c.correct);
        // The game counts entries from 0 and the log from 1, hence the added ones.
        const std::string expected = ",\"prize\":1,\"left_entry\":" + std::to_string(c.left + 1) +
                                     ",\"left_word\":" + jsonString(g->words.entryWord[c.left][0]) +
                                     ",\"right_entry\":" + std::to_string(c.right + 1) +
                                     ",\"right_word\":" + jsonString(g->words.entryWord[c.right][1]) +
                                     ",\"together\":" + (c.left == c.right ? "true" : "false") +
                                     ",\"answer_together\":" + (c.answerTogether ? "true" : "false") +
                                     ",\"correct\":" + (c.correct ? "true" : "false") +
                                     ",\"points\":" + std::to_string(c.points) + ",\"open_seconds\":" + c.open + "}";
        EXPECT_NE(lastLog().find(expected), std::string::npos) << lastLog();
    }
}

TEST_F(QuestionFixture, ProbeOnTheTouchBoxEdgeAsksNothing) {
    // Each point lies on one edge with its other coordinate inside the box, so a single comparison
    // that let the edge in would open a question.
    for (auto [x, y] : {std::pair{80, 85}, std::pair{95, 85}, std::pair{90, 80}, std::pair{90, 93}}) {
        g->probeX = static_cast<i16>(x), g->probeY = static_cast<i16>(y);
        askQuestion(*g);
        EXPECT_EQ(g->prizeCellX[1], 10) << x << "," << y;
        EXPECT_EQ(g->probeColor, 3);
        EXPECT_EQ(g->playerStep, 2);
    }
    EXPECT_TRUE(platform.logLines.empty());
}

TEST_F(QuestionFixture, PictureSidesPutTheirWordsUnderThePicture) {
    g->words.entryPicture[0] = {4, -1};  // left entry has a picture, right has none
    g->leftEntry[0] = 0, g->rightEntry[0] = 0;
    const auto picture = test::testPicture(0, 0);
    std::copy(picture.begin(), picture.end(), g->leftSlots[0].begin());
    bool seen = false;
    // The words and pictures are gone once askQuestion returns, so they are examined at the first
    // poll while the question is open. The flag checked at the end proves that this callback ran.
    platform.onPoll = [&](test::TestPlatform&) {
        if (seen) return;
        seen = true;
        EXPECT_EQ(pointColor(*g, 60, 40), spritePixel(picture, 0, 0));
        EXPECT_TRUE(cellHasInk(14, 12));  // "CAT" under the picture
        EXPECT_FALSE(cellHasInk(9, 12));
        EXPECT_TRUE(cellHasInk(9, 27));  // "KATZE" on row 9 of the right field
        EXPECT_FALSE(cellHasInk(14, 27));
    };
    platform.keys = {"\r"};
    askQuestion(*g);
    EXPECT_TRUE(seen);
}

TEST_F(QuestionFixture, ModeThreeDrawsColumnThenBothWords) {
    for (std::uint32_t seed : {11u, 222u, 3333u, 44444u, 555555u, 6666666u}) {
        SetUp();
        g->words.quizMode = 3;
        g->words.entryPicture[0] = {0, 0};  // pictures are never shown in this mode
        g->randomState = seed;
        // A second game with the same seed replays the draws, so the expected entries and the
        // final generator state come from it.
        Game draws{platform};
        draws.randomState = seed;
        // The same three draws in this order (the draw rule itself is
        // checked against fixed cases with the generator's tests).
        const int column = randomBelow(draws, 2);
        const int a = randomBelow(draws, 3);
        const int b = randomBelow(draws, 3);
        platform.keys = {"\r"};
        askQuestion(*g);
        EXPECT_EQ(g->leftEntry[0], 0);
        // In this mode the two slots hold the word columns, not the entries asked. Column 0 on
        // both sides counts as together, so Enter at once, meaning "not together", is wrong there
        // and scores 0; column 1 scores 30.
        EXPECT_EQ(g->rightEntry[0], column);
        const bool together = column == 0;
        const std::string expected = ",\"left_entry\":" + std::to_string(a + 1) +
                                     ",\"left_word\":" + jsonString(g->words.entryWord[a][0]) +
                                     ",\"right_entry\":" + std::to_string(b + 1) +
                                     ",\"right_word\":" + jsonString(g->words.entryWord[b][column]) +
                                     ",\"together\":" + (together ? "true" : "false");
        EXPECT_NE(lastLog().find(expected), std::string::npos) << lastLog();
        EXPECT_EQ(g->score, together ? 0 : 30);
        EXPECT_EQ(g->randomState, draws.randomState);  // exactly three draws
    }
}

TEST_F(QuestionFixture, ModeThreeDrawsItsEntriesExactly) {
    // Six entries; the first word's draw leaves the state 13981013, where
    // random x 6 is 4.9999998: entry 4 (single precision would round to 5),
    // which the log counts from 1 as entry 5.
    g->words.quizMode = 3;
    g->words.lastEntry = 5;
    g->words.entryWord = {{{"A0", "B0"}, {"A1", "B1"}, {"A2", "B2"}, {"A3", "B3"}, {"A4", "B4"}, {"A5", "B5"}}};
    // Two steps back, because the column is drawn before the first word.
    g->randomState = test::stateBefore(test::stateBefore(13981013));
    platform.keys = {"\r"};
    askQuestion(*g);
    EXPECT_NE(lastLog().find(",\"left_entry\":5,\"left_word\":\"A4\""), std::string::npos) << lastLog();
}

TEST_F(QuestionFixture, ModeThreeWithOneEntryShowsItsLeftWordFirst) {
    g->words.quizMode = 3;
    // With one entry both word draws have a single possible result, logged as entry 1 on each
    // side.
    g->words.lastEntry = 0;
    platform.keys = {"\r"};
    askQuestion(*g);
    EXPECT_NE(lastLog().find(",\"left_entry\":1,\"left_word\":\"CAT\",\"right_entry\":1"), std::string::npos)
        << lastLog();
}

}  // namespace
}  // namespace mq
