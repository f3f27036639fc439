// Start-up, the level tables, level preparation, the level bonus and the
// fatal-error path of runProgram.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/memory_image.h"
#include "devices/screen.h"
#include "devices/strings_clock_random.h"
#include "game/control.h"
#include "flow/flow.h"
#include "quiz/prepare.h"
#include "support/fixtures.h"

namespace mq::test {
namespace {

// Records what start-up asks of the platform, in order.
class StartLog : public TestPlatform {
public:
    std::vector<std::string> events;
    int stickSamples = 0;
    FileStatus readFile(const std::string& name, std::vector<std::uint8_t>& out) override {
        // The colours in force at the moment of the read go into the event, so the expected list
        // also shows when the settings take effect: parms.dat is read under bg0 and mz.dat already
        // under bg9. With no screen attached the suffix is left out.
        std::string e = "read " + name;
        if (screen) e += " bg" + std::to_string(screen->background) + " pal" + std::to_string(screen->palette);
        events.push_back(e);
        return TestPlatform::readFile(name, out);
    }
    ClockReading timeOfDay() override {
        // Calibration reads the clock many times in a row, so a run of readings folds into one
        // "clock" entry. A reading that follows some other event starts a new entry, which keeps
        // the order visible.
        if (events.empty() || events.back() != "clock") events.push_back("clock");
        return TestPlatform::timeOfDay();
    }
    void attachScreen(const ScreenState* s) override {
        events.push_back("screen");
        TestPlatform::attachScreen(s);
    }
    void sampleStick(int& x, int& y) override {
        ++stickSamples;
        TestPlatform::sampleStick(x, y);
    }
};

// The settings written here differ from the starting colours, and the topic is the last of the
// eight titles, so a step that ran too early or ignored parms.dat would change the event list or
// the checked fields.
TEST(StartUp, StepsRunInOrderAndDeriveThePace) {
    StartLog p;
    auto s = defaultSettings();
    s.topicNumber = 7;
    s.backgroundColor = 9;
    s.paletteNumber = 0;
    writeStandardFiles(p, s);
    writeTitles(p, {"t0", "t1", "t2", "t3", "t4", "t5", "t6", "Seventh"});
    // Each clock reading takes 10 ms of the platform's time, which makes 100 readings a second;
    // the pace expected at the end is worked out from that.
    p.clockReadCost = 10'000'000;
    auto g = makeGame(p);
    // A leftover set number is planted first, so the -1 checked below must come from startUp
    // itself and not from the state of a new game.
    g->loadedPictureSet = 4;
    startUp(*g);
    EXPECT_EQ(p.events, (std::vector<std::string>{"screen", "read parms.dat bg0 pal0", "read mz.dat bg9 pal0", "clock",
                                                  "read titles.txt bg9 pal0", "read title7.txt bg9 pal0"}));
    EXPECT_EQ(p.stickSamples, 0);  // no joystick: nothing asked
    EXPECT_EQ(g->settings.topicNumber, 7);
    EXPECT_EQ(g->topic, 7);
    EXPECT_EQ(g->topicTitle, "Seventh");
    EXPECT_EQ(g->words.lastEntry, 2);
    EXPECT_EQ(g->loadedPictureSet, -1);
    const auto bankData = testBankData();
    EXPECT_TRUE(std::equal(bankData.begin(), bankData.end(), g->bank.begin()));
    // 100 readings a second: the first and the last of the counted second are
    // not counted, so 98, and a quarter of that.
    EXPECT_EQ(g->speedCount, 24);
    EXPECT_EQ(g->stepDelay, 3 * 24);
}

// The expected values follow stepDelay = 3 x (2 - skill) x speedCount. With a count of 24 that is
// 144 at skill 0, 0 at skill 2 and -72 at skill 3; with 2730 at skill 5 it is -24570. Skills above
// 2 therefore give a negative delay, and start-up accepts them.
TEST(StartUp, StepDelayBySkillAndTheCountBoundedOnFastMachines) {
    struct Case {
        int skill;
        std::int64_t readCost;
        int speedCount;
        int stepDelay;
    };
    // The bound of 2730 comes from the 16-bit limit 32767: 12 x 2730 + 1 is 32761, while 2731
    // would give 32773. At 400 ms a reading a second holds two or three readings, and a quarter of
    // what is counted truncates to 0.
    const Case cases[] = {
        {0, 10'000'000, 24, 144},
        {2, 10'000'000, 24, 0},
        {3, 10'000'000, 24, -72},
        // A million readings a second: the count stops where the longest
        // wait, 12 x speedCount + 1, still fits 16 bits.
        {1, 1'000, 2730, 8190},
        {0, 1'000, 2730, 16380},
        {1, 400'000'000, 0, 0},  // fewer than four readings: no pace at all
        {5, 1'000, 2730, -24570},
    };
    for (const auto& c : cases) {
        TestPlatform p;
        auto s = defaultSettings();
        s.skillLevel = static_cast<i16>(c.skill);
        writeStandardFiles(p, s);
        p.clockReadCost = c.readCost;
        auto g = makeGame(p);
        startUp(*g);
        EXPECT_EQ(g->speedCount, c.speedCount) << c.readCost;
        EXPECT_EQ(g->stepDelay, c.stepDelay) << c.skill;
    }
}

// The order is proved by a failure: with mz.dat gone, runProgram must end at the bank, so any
// stick sample counted by then was taken before the bank was read.
TEST(StartUp, JoystickIsCalibratedBeforeTheBankIsRead) {
    StartLog p;
    auto s = defaultSettings();
    s.joystickOn = 1;
    writeStandardFiles(p, s);
    p.files.erase("mz.dat");
    // Hold the button now and then so the calibration dialogue can finish.
    int polls = 0;
    // The button is down for 20 polls and up for 20, so the dialogue meets both a press and a
    // release. The stick rests near one end for the first 199 polls and near the other afterwards,
    // giving the two corners different readings.
    p.onPoll = [&](TestPlatform& tp) {
        ++polls;
        tp.buttons[1] = polls % 40 < 20;
        tp.stickX = polls < 200 ? 10 : 240;
        tp.stickY = polls < 200 ? 10 : 240;
    };
    // A bound of 120 seconds on the platform's clock, so a dialogue that never finishes cannot
    // keep the test running.
    p.stopAtNanos = 120'000'000'000;
    auto g = makeGame(p);
    int status = -1;
    testing::internal::CaptureStderr();
    status = runProgram(*g);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_GT(p.stickSamples, 0);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "File not found at address startUp:loadImage:mz.dat\n");
}

// Each case damages one thing in an otherwise complete set of files and expects the full message:
// the reason, then the phase, the routine and mostly the file or setting concerned.
TEST(StartUp, EveryFailureEndsTheProgramWithItsMessage) {
    struct Case {
        const char* what;
        std::function<void(TestPlatform&)> spoil;
        std::string text;
    };
    // The inputs sit just past a limit. The short parms.dat begins with 0xFD, which gets it past
    // the file mode check that "xyz" fails; its length of 9 is given because the zero bytes would
    // otherwise end the string. "1,0,0,a,1,b" lacks the last picture number, and 32768 is one
    // above the 16-bit maximum. "20,0,0" announces entries 0 to 20, one too many, and is refused
    // for that before the missing entries are noticed.
    const std::vector<Case> cases = {
        {"no parms.dat", [](TestPlatform& p) { p.files.erase("parms.dat"); },
         "File not found at address startUp:loadImage:parms.dat"},
        {"parms.dat not an image", [](TestPlatform& p) { p.setFile("parms.dat", "xyz"); },
         "Bad file mode at address startUp:loadImage:parms.dat"},
        {"short parms.dat", [](TestPlatform& p) { p.setFile("parms.dat", std::string("\xfd\0\0\0\0\x14\0\1\0", 9)); },
         "Input past end at address startUp:loadImage:parms.dat"},
        {"no mz.dat", [](TestPlatform& p) { p.files.erase("mz.dat"); },
         "File not found at address startUp:loadImage:mz.dat"},
        {"mz.dat not an image", [](TestPlatform& p) { p.setFile("mz.dat", "\x01rest"); },
         "Bad file mode at address startUp:loadImage:mz.dat"},
        {"no titles.txt", [](TestPlatform& p) { p.files.erase("titles.txt"); },
         "File not found at address startUp:openTextFile:titles.txt"},
        {"seven titles", [](TestPlatform& p) { p.setFile("titles.txt", "a,b,c,d,e,f,g"); },
         "Input past end at address startUp:readStringItem:titles.txt"},
        {"no word list", [](TestPlatform& p) { p.files.erase("title0.txt"); },
         "File not found at address startUp:openTextFile:title0.txt"},
        {"short word list", [](TestPlatform& p) { writeWordList(p, 0, "1,0,0,a,1,b"); },
         "Input past end at address startUp:readIntegerItem:title0.txt"},
        {"number too big", [](TestPlatform& p) { writeWordList(p, 0, "0,0,0,a,32768,b,1"); },
         "Overflow at address startUp:readIntegerItem:title0.txt"},
        {"twenty-one entries", [](TestPlatform& p) { writeWordList(p, 0, "20,0,0"); },
         "Bad word list at address startUp:readWordList"},
        {"topic 8",
         [](TestPlatform& p) {
             // Topics run from 0 to 7, so 8 and the -1 of the next case are the nearest values
             // outside at either end.
             auto s = defaultSettings();
             s.topicNumber = 8;
             writeSettings(p, s);
         },
         "Bad settings at address startUp:topicNumber"},
        {"topic -1",
         [](TestPlatform& p) {
             auto s = defaultSettings();
             s.topicNumber = -1;
             writeSettings(p, s);
         },
         "Bad settings at address startUp:topicNumber"},
        {"four prizes",
         [](TestPlatform& p) {
             // The accepted range is -1 to 3, where -1 asks for the automatic number by level; 4
             // and -2 are the nearest values outside it.
             auto s = defaultSettings();
             s.prizeCount = 4;
             writeSettings(p, s);
         },
         "Bad settings at address startUp:prizeCount"},
        {"prize count -2",
         [](TestPlatform& p) {
             auto s = defaultSettings();
             s.prizeCount = -2;
             writeSettings(p, s);
         },
         "Bad settings at address startUp:prizeCount"},
    };
    for (const auto& c : cases) {
        TestPlatform p;
        writeStandardFiles(p);
        // The damage is done after the standard files are in place, since writing those afterwards
        // would undo it.
        c.spoil(p);
        auto g = makeGame(p);
        testing::internal::CaptureStderr();
        const int status = runProgram(*g);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1) << c.what;
        EXPECT_EQ(err, c.text + "\n") << c.what;
        // The count must be exactly one: a failure raised while another is being handled would
        // show up here even if the printed text were right.
        EXPECT_EQ(p.fatalCount, 1) << c.what;
        EXPECT_FALSE(g->file.open) << c.what;
        // The message stands on the screen from row 1, column 1.
        EXPECT_NE(pointColor(*g, 0, 0) + pointColor(*g, 1, 1) + pointColor(*g, 2, 2) + pointColor(*g, 1, 4), 0)
            << c.what;
    }
}

// Two runs share one platform and its files. The first fails while storing the cleared table; the
// second, with writing allowed again, gets past that step and fails later, at placing prizes, when
// the title line is already on the screen.
TEST(StartUp, ALaterFailureIsShownOnANewLineAndNothingHalfWrittenIsStored) {
    TestPlatform p;
    auto s = defaultSettings();
    s.clearHighScores = 1;
    writeStandardFiles(p, s);
    auto bankData = testBankData();
    std::array<std::array<std::uint16_t, 3>, 19> walls{};
    // All bits set means solid wall in the whole of maze 0, so no cell can take a prize and
    // placePrizes has to give up.
    for (auto& r : walls) r = {0xFFFF, 0xFFFF, 0xFFFF};
    setMaze(bankData, 0, walls);
    writeBank(p, bankData);
    p.failWrites = true;  // clearing the table fails to store his.txt
    auto g = makeGame(p);
    testing::internal::CaptureStderr();
    EXPECT_EQ(runProgram(*g), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Disk full at address clearHighScoreTable:closeAllFiles:his.txt\n");

    p.failWrites = false;
    auto h = makeGame(p);
    testing::internal::CaptureStderr();
    EXPECT_EQ(runProgram(*h), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Prize placement failed in maze 0 at address placePrizes:placePrizes\n");
    // The title line left the cursor inside row 1: the message starts at column 1 of row 2.
    bool row2 = false;
    // Pixel rows 8 to 15 and columns 0 to 7 are the first character cell of text row 2, where the
    // message must begin; a pixel of colour 3 there is part of its first letter.
    for (int y = 8; y < 16; ++y)
        for (int x = 0; x < 8; ++x) row2 = row2 || pointColor(*h, x, y) == 3;
    EXPECT_TRUE(row2);
}

TEST(Levels, ChasersAndTheirStepByLevelAndSkill) {
    const int counts[] = {1, 2, 3, 4, 4, 4, 4, 4, 4, 4, 4};
    for (int level = 0; level <= 10; ++level) EXPECT_EQ(chaserCountFor(level), counts[level]) << level;
    // Rows stand for 1 to 4 chasers, columns for skills 0 to 2. Skill 0 stays at 2 pixels whatever
    // the number, while skill 2 doubles from 2 to 4 to 8 and then stops growing.
    const int steps[4][3] = {{2, 2, 2}, {2, 4, 4}, {2, 4, 8}, {2, 4, 8}};
    for (int n = 1; n <= 4; ++n)
        for (int skill = 0; skill <= 2; ++skill)
            EXPECT_EQ(chaserStepFor(n, skill), steps[n - 1][skill]) << n << " " << skill;
    // A skill above 2 is treated like skill 2, so the step does not grow past 8.
    EXPECT_EQ(chaserStepFor(4, 7), 8);
}

TEST(Levels, PrizesByLevelAndSkill) {
    //                       level: 0  1  2  3  4  5  6  7  8  9  10 20
    const int automatic[2][12] = {{3, 3, 3, 3, 2, 2, 1, 1, 1, 0, 0, 0}, {2, 2, 2, 2, 1, 1, 0, 0, 0, 0, 0, 0}};
    const int levels[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20};
    for (int i = 0; i < 12; ++i) {
        // A third argument of -1 selects the automatic table. Skills 0 and 1 share its first row;
        // skill 2 has the second, with one prize fewer until it reaches 0.
        EXPECT_EQ(prizesFor(levels[i], 0, -1), automatic[0][i]) << levels[i];
        EXPECT_EQ(prizesFor(levels[i], 1, -1), automatic[0][i]) << levels[i];
        EXPECT_EQ(prizesFor(levels[i], 2, -1), automatic[1][i]) << levels[i];
    }
    // Any other setting is returned unchanged, even at level 12 and skill 2, where the automatic
    // number would be 0.
    for (int fixed : {0, 1, 3}) EXPECT_EQ(prizesFor(12, 2, fixed), fixed);
}

// The test replays the draws on a second Game from the same seed. The order matters because all
// draws share one random state: swapping two of them, or adding one, changes each later value.
TEST(Levels, PreparationDrawsLeftThenComparisonThenRight) {
    bool sameByComparison = false, ownDraw = false;
    for (std::uint32_t seed : {1u, 12345u, 777777u, 4242u}) {
        TestPlatform p;
        auto g = makeLoadedGame(p);
        // lastEntry is the highest index and not the count: 9 means ten entries, which is why the
        // replay multiplies by 10.
        g->words.lastEntry = 9;
        g->words.quizMode = 2;
        g->level = 0;
        g->randomState = seed;
        prepareLevel(*g);
        EXPECT_EQ(g->chaserCount, 1);
        ASSERT_EQ(g->prizesThisLevel, 3);
        Game mirror(p);
        mirror.randomState = seed;
        for (int i = 0; i < 3; ++i) {
            // The draw is scaled and truncated, so 0.37 becomes 3.7 and then entry 3.
            const int left = static_cast<int>(static_cast<double>(mq::random(mirror)) * 10);
            const float r = mq::random(mirror);
            // The second draw decides whether the right side repeats the left entry. Above 0.5 it
            // does, and no third number is drawn, so a prize uses up two or three numbers
            // depending on the path.
            const int right = r > 0.5f ? left : static_cast<int>(static_cast<double>(mq::random(mirror)) * 10);
            (r > 0.5f ? sameByComparison : ownDraw) = true;
            EXPECT_EQ(g->leftEntry[i], left) << seed << " prize " << i;
            EXPECT_EQ(g->rightEntry[i], right) << seed << " prize " << i;
        }
        // Equal states at the end show that nothing else was drawn, which equal entries alone
        // would not prove.
        EXPECT_EQ(g->randomState, mirror.randomState) << seed;
    }
    EXPECT_TRUE(sameByComparison && ownDraw);  // both paths were taken
}

TEST(Levels, PicturesAreFetchedIntoTheSlotsOfEachPrizeOnlyInModesZeroAndOne) {
    struct Case {
        int quizMode, leftPicture, rightPicture, prizeCount;
        std::vector<std::string> reads;
    };
    // A set holds six pictures: picture 5 is the last of set 0, picture 6 the first of set 1. A
    // single set stays loaded at a time, so the pair 5 and 6 makes three prizes alternate between
    // the files in six reads, while 3 and 4 share one read for all prizes. A right picture of -1
    // is not fetched.
    const std::vector<Case> cases = {
        {0, 5, 6, -1, {"set0.dat", "set1.dat", "set0.dat", "set1.dat", "set0.dat", "set1.dat"}},
        {1, 3, 4, -1, {"set0.dat"}},
        {1, 7, -1, 1, {"set1.dat"}},
        {2, 5, 6, -1, {}},
        {3, 5, 6, -1, {}},
        {0, 5, 6, 0, {}},
    };
    for (const auto& c : cases) {
        ReadLog p;
        for (int set : {0, 1}) writePictureSet(p, set);
        auto s = defaultSettings();
        s.prizeCount = static_cast<i16>(c.prizeCount);
        auto g = makeLoadedGame(p, s);
        g->words.lastEntry = 0;  // every pair is entry 0 with itself
        g->words.quizMode = static_cast<i16>(c.quizMode);
        g->words.entryPicture[0] = {static_cast<i16>(c.leftPicture), static_cast<i16>(c.rightPicture)};
        // A marker value fills the right slots beforehand, so a slot that prepareLevel leaves
        // alone can be told from one it has written.
        for (auto& slot : g->rightSlots) slot.fill(0xAB);
        p.reads.clear();
        const auto before = g->randomState;
        prepareLevel(*g);
        EXPECT_EQ(p.reads, c.reads) << c.quizMode << " " << c.leftPicture;
        if (c.prizeCount == 0) {
            // With no prizes not a single random number may be used up.
            EXPECT_EQ(g->randomState, before);
        }
        for (int i = 0; i < g->prizesThisLevel; ++i) {
            EXPECT_EQ(g->leftEntry[i], 0);
            EXPECT_EQ(g->rightEntry[i], 0);
            if (c.quizMode > 1) continue;
            const auto left = testPicture(c.leftPicture / 6, c.leftPicture % 6);
            EXPECT_TRUE(std::equal(left.begin(), left.end(), g->leftSlots[i].begin())) << i;
            if (c.rightPicture >= 0) {
                const auto right = testPicture(c.rightPicture / 6, c.rightPicture % 6);
                EXPECT_TRUE(std::equal(right.begin(), right.end(), g->rightSlots[i].begin())) << i;
            } else {
                EXPECT_EQ(g->rightSlots[i][0], 0xAB);  // no picture: the slot is not written
            }
        }
    }
}

TEST(Levels, BonusCountsUpOnePointAtATimeFromTheUnchangedScore) {
    TestPlatform p;
    auto s = defaultSettings();
    s.soundOn = 1;
    auto g = makeLoadedGame(p, s);
    g->score = 5;
    g->level = 0;
    // Sounds made while the game was loading are dropped, so the clicks counted below belong to
    // the bonus alone.
    p.sounds.clear();
    levelBonus(*g);
    // levelBonus raises the level first and pays 10 points times the new number: 10 for level 1
    // here, 30 for level 3 further down, taking 15 to 45.
    EXPECT_EQ(g->level, 1);
    EXPECT_EQ(g->score, 15);
    int clicks = 0;
    for (const auto& st : p.sounds) clicks += st.frequency == 800;
    EXPECT_EQ(clicks, 11);  // 5, 6, ..., 15
    EXPECT_NE(p.logLines.back().find("\"event\":\"level_end\",\"level\":1,\"bonus\":10,\"score\":15"),
              std::string::npos);

    g->level = 2;
    levelBonus(*g);
    EXPECT_EQ(g->score, 45);
    EXPECT_NE(p.logLines.back().find("\"level\":3,\"bonus\":30,\"score\":45"), std::string::npos);
}

TEST(Levels, NewGameResetsTheGameAndClearsTheTableOnce) {
    TestPlatform p;
    auto s = defaultSettings();
    s.clearHighScores = 1;
    s.startLives = 5;
    auto g = makeLoadedGame(p, s);
    // With the file removed, finding it after newGame proves that the table was written.
    p.files.erase("his.txt");
    g->score = 99;
    g->level = 4;
    g->requestedDirection = 3;
    g->gameOverFlag = -1;
    newGame(*g);
    EXPECT_EQ(g->score, 0);
    EXPECT_EQ(g->level, 0);
    EXPECT_EQ(g->lives, 5);
    EXPECT_EQ(g->requestedDirection, 0);
    EXPECT_EQ(g->gameOverFlag, -1);  // not touched here
    // The request is dropped in the settings held in memory, which is what keeps the second
    // newGame from overwriting "kept".
    EXPECT_EQ(g->settings.clearHighScores, 0);
    ASSERT_NE(p.findFile("his.txt"), nullptr);
    p.setFile("his.txt", "kept");
    newGame(*g);
    EXPECT_EQ(p.fileText("his.txt"), "kept");
}

TEST(Levels, NextLevelLogsTheMazeChasersAndPrizeCells) {
    TestPlatform p;
    auto g = makeLoadedGame(p);
    // nextLevel raises the number before using it, so 10 here prepares level 11.
    g->level = 10;
    g->lives = 2;
    nextLevel(*g);
    EXPECT_EQ(g->chaserCount, 4);
    EXPECT_EQ(g->chaserStep, 4);  // skill 1
    EXPECT_EQ(g->prizesThisLevel, 0);
    EXPECT_NE(p.logLines.back().find("\"event\":\"level_start\",\"level\":11,\"maze\":1,\"chasers\":4,\"prizes\":[]"),
              std::string::npos)
        << p.logLines.back();
    g->level = 0;
    nextLevel(*g);
    // Prize cells are numbered from 1, unlike the entries and slots above, which start at 0. The
    // closing brackets in the expected text also pin the list to exactly three cells.
    const std::string expected = ",\"prizes\":[[" + std::to_string(g->prizeCellX[1]) + "," +
                                 std::to_string(g->prizeCellY[1]) + "],[" + std::to_string(g->prizeCellX[2]) + "," +
                                 std::to_string(g->prizeCellY[2]) + "],[" + std::to_string(g->prizeCellX[3]) + "," +
                                 std::to_string(g->prizeCellY[3]) + "]]}";
    EXPECT_NE(p.logLines.back().find(expected), std::string::npos) << p.logLines.back();
    // Icons stand 16 pixels apart, from 279 leftwards. With two lives the places at 279 and 263
    // are filled and the one at 247 must be empty; each is probed 2 pixels in.
    EXPECT_EQ(pointColor(*g, 279 + 2, 12), 1);  // lives icons drawn after the prizes
    EXPECT_EQ(pointColor(*g, 263 + 2, 12), 1);
    EXPECT_EQ(pointColor(*g, 247 + 2, 12), 0);
}

TEST(Levels, TheThirdLevelGivesThePlayerOneMoreStepEachFrame) {
    // At skill 0 the chaser loop runs one player step a frame; on the third
    // level each frame starts with one more. Every step reads the keyboard once.
    auto keyReads = [](int level, int frames) {
        TestPlatform p;
        GameSettings s = defaultSettings();
        s.skillLevel = 0;
        auto g = makeLoadedGame(p, s);
        g->level = static_cast<i16>(level);
        g->lives = 3;
        nextLevel(*g);
        startPlay(*g);
        int reads = 0;
        // Counting begins after nextLevel and startPlay, so polls made during preparation do not
        // distort the number per frame.
        p.onPoll = [&](TestPlatform&) { ++reads; };
        for (int f = 0; f < frames; ++f) playFrame(*g);
        return reads;
    };
    // An argument of 2 plays the third level. Two steps a frame over 6 frames equal one step over
    // 12; the following line shows that the fourth level is back to one step.
    EXPECT_EQ(keyReads(2, 6), keyReads(1, 12));
    EXPECT_EQ(keyReads(3, 12), keyReads(1, 12));
    EXPECT_GT(keyReads(2, 6), keyReads(1, 6));
}

}  // namespace
}  // namespace mq::test
