// The bank's places and maze words, topic titles and word lists, picture sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/bank.h"
#include "data/pictures.h"
#include "data/wordlist.h"
#include "devices/screen.h"
#include "game/control.h"
#include "support/fixtures.h"

namespace mq::test {
namespace {

// Runs f and turns a FatalError into its bare message, so that one string comparison covers both
// outcomes; a normal return gives an empty result. Other exceptions pass through and fail the
// test.
std::string failureOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const FatalError& e) {
        return e.message;
    }
    return "";
}

TEST(Bank, EachEntryIsItsOwnPlaceOfTheBank) {
    TestPlatform p;
    auto g = makeGame(p);
    struct Case {
        std::span<const std::uint8_t> got;
        int offset;
        std::size_t size;
    };
    // The places lie back to back. Digit n starts at 1764 + 82 * n, so digit 7 is at 2338, and
    // digit 9 ends at 2584, where the header begins. Indicator frames count from 1: frame n starts
    // at 2786 + 422 * (n - 1), which puts frame 5 at 4474.
    const Case cases[] = {
        {bank::sprite(*g, bank::PrizeSprite), 1026, 82},
        {bank::sprite(*g, bank::ChaserSprite), 1190, 82},
        {bank::sprite(*g, bank::PlayerRightSprite2), 1682, 82},
        {bank::digitSprite(*g, 0), 1764, 82},
        {bank::digitSprite(*g, 7), 2338, 82},
        {bank::digitSprite(*g, 9), 2502, 82},
        {bank::sprite(*g, bank::HeaderSprite), 2584, 202},
        {bank::indicatorFrame(*g, 1), 2786, 422},
        {bank::indicatorFrame(*g, 5), 4474, 422},
    };
    for (const auto& c : cases) {
        // Addresses are compared, not contents: each span has to view the game's own bank, and a
        // copy with equal bytes would fail.
        EXPECT_EQ(c.got.data(), g->bank.data() + c.offset) << c.offset;
        EXPECT_EQ(c.got.size(), c.size) << c.offset;
    }
    // The last place ends exactly at the end of the bank.
    EXPECT_EQ(bank::indicatorFrame(*g, 5).data() + 422, g->bank.data() + BankSize);
}

TEST(Bank, MazeWordsAreLittleEndianAndBitsAreBlockColumns) {
    std::vector<std::uint8_t> data(BankSize, 0);
    // A maze is 19 rows of three 16-bit words, so a row takes 6 bytes and a maze 114.
    std::array<std::array<std::uint16_t, 3>, 19> rows{};
    rows[5] = {0x8004, 0x8000, 0x0040};  // bits 2 and 15 of word 0, bit 15 of word 1, bit 6 of word 2
    rows[18] = {0, 0, 0x0020};
    setMaze(data, 3, rows);
    EXPECT_EQ(bank::mazeWord(data, 3, 5, 0), 0x8004);
    // Word 1 of row 5 in maze 3 starts at byte 342 + 30 + 2 = 374. Its value 0x8000 is stored low
    // byte first, as 00 then 80.
    EXPECT_EQ(data[114 * 3 + 6 * 5 + 2], 0x00);
    EXPECT_EQ(data[114 * 3 + 6 * 5 + 3], 0x80);
    std::vector<int> walls;
    // Column c is bit c % 16 of word c / 16, counted from the lowest bit. Bit 15 of word 1 is
    // therefore column 31, and bit 6 of word 2 is column 38.
    for (int c = 0; c < 48; ++c)
        if (bank::mazeWall(data, 3, 5, c)) walls.push_back(c);
    EXPECT_EQ(walls, (std::vector<int>{2, 15, 31, 38}));
    EXPECT_TRUE(bank::mazeWall(data, 3, 18, 37));
    EXPECT_FALSE(bank::mazeWall(data, 2, 5, 31));  // another maze
    // Outside the plans nothing is read.
    EXPECT_EQ(bank::mazeWord(data, 9, 0, 0), 0);
    EXPECT_EQ(bank::mazeWord(data, 0, 19, 0), 0);
    // Row 5 would start at byte 30, past the ten bytes handed over, so the span's length limits
    // the read as well as the maze and row numbers.
    EXPECT_EQ(bank::mazeWord(std::span<const std::uint8_t>(data).first(10), 0, 5, 0), 0);
}

TEST(WordLists, FileNamesCarryTheTopicDigits) {
    EXPECT_EQ(wordListFileName(0), "title0.txt");
    EXPECT_EQ(wordListFileName(7), "title7.txt");
    EXPECT_EQ(pictureSetFileName(2), "set2.dat");
    EXPECT_EQ(pictureSetFileName(10), "set10.dat");
}

TEST(WordLists, TitlesGiveTheTopicsTitle) {
    TestPlatform p;
    writeTitles(p, {"Animals", "Colours", "Numbers", "Opposites", "a", "b", "c", "d"});
    auto g = makeGame(p);
    // Topics count from 0, so topic 3 is the fourth title.
    g->topic = 3;
    readTopicTitles(*g);
    EXPECT_EQ(g->topicTitle, "Opposites");
    EXPECT_EQ(g->topicTitles[0], "Animals");
    EXPECT_FALSE(g->file.open);

    // Commas separate items just as line ends do. This file holds four items on two lines, too few
    // for the titles the reader wants.
    p.setFile("titles.txt", "one,two,three\r\nfour\r\n");
    EXPECT_EQ(failureOf([&] { readTopicTitles(*g); }), "Input past end");
    p.files.erase("titles.txt");
    EXPECT_EQ(failureOf([&] { readTopicTitles(*g); }), "File not found");
}

TEST(WordLists, EntriesReadTheSameOnePerLineOrFourToALine) {
    // The first three items are the index of the last entry, the quiz mode and the magnify flag.
    // Each entry then gives left word, left picture, right word, right picture. Quotes keep the
    // comma inside "a, b", and blanks around an unquoted word are dropped.
    const std::string perLine = "1\r\n0\r\n1\r\ncat\r\n-1\r\nkitten\r\n7\r\n\"a, b\"\r\n3\r\n  c  \r\n4\r\n";
    // The last line lies beyond the two entries the header announces, so it must be ignored.
    const std::string perEntry = "1,0,1\r\ncat,-1,kitten,7\r\n\"a, b\",3,  c  ,4\r\nextra,items\r\n";
    for (const auto& text : {perLine, perEntry}) {
        TestPlatform p;
        writeWordList(p, 5, text);
        auto g = makeGame(p);
        g->topic = 5;
        readWordList(*g);
        const WordList& w = g->words;
        EXPECT_EQ(w.lastEntry, 1);
        EXPECT_EQ(w.quizMode, 0);
        EXPECT_EQ(w.magnifyWords, 1);
        EXPECT_EQ(w.entryWord[0][0], "cat");
        EXPECT_EQ(w.entryPicture[0][0], -1);
        EXPECT_EQ(w.entryWord[0][1], "kitten");
        EXPECT_EQ(w.entryPicture[0][1], 7);
        EXPECT_EQ(w.entryWord[1][0], "a, b");
        EXPECT_EQ(w.entryWord[1][1], "c");
        EXPECT_EQ(w.entryPicture[1][1], 4);
        EXPECT_FALSE(g->file.open);
    }
}

TEST(WordLists, TwentyEntriesFitAndAnythingOutsideTheListIsRefused) {
    // The header holds the last index, not a count: 19 announces twenty entries.
    std::string full = "19,0,0\r\n";
    for (int i = 0; i < 20; ++i) full += "L" + std::to_string(i) + ",-1,R" + std::to_string(i) + ",-1\r\n";
    struct Case {
        std::string text;
        std::string failure;
    };
    // substr(8) cuts off the eight bytes of the 19,0,0 line, so the list headed 20 really has 21
    // entries and is refused for its size, not for running out of input. 40000 overflows because
    // picture numbers are signed 16-bit values.
    const Case cases[] = {
        {full, ""},
        {"-1,0,0\r\n", ""},  // no entries read; every drawn entry is then 0
        {"20,0,0\r\n" + full.substr(8) + "x,1,y,1\r\n", "Bad word list"},
        {"-2,0,0\r\n", "Bad word list"},
        {"2,0,0\r\na,1,b,2\r\n", "Input past end"},
        {"0,0,0\r\na,40000,b,1\r\n", "Overflow"},
    };
    for (const auto& c : cases) {
        TestPlatform p;
        writeWordList(p, 0, c.text);
        auto g = makeGame(p);
        EXPECT_EQ(failureOf([&] { readWordList(*g); }), c.failure) << c.text;
        if (c.failure.empty()) {
            EXPECT_FALSE(g->file.open);
        }
        // The list headed -1 also succeeds but has no entry 19 to look at.
        if (c.failure.empty() && g->words.lastEntry == 19) {
            EXPECT_EQ(g->words.entryWord[19][1], "R19");
        }
    }
}

TEST(Pictures, ASetIsReadOnlyWhenTheSetChanges) {
    ReadLog p;
    for (int s : {0, 1, 10}) writePictureSet(p, s);
    auto g = makeGame(p);
    // No set has number -1, so the first fetch cannot take its set for already loaded.
    g->loadedPictureSet = -1;
    PictureSlot left{}, right{}, other{};

    // A set holds six pictures: picture n is place n % 6 of set n / 6. fetchPicture loads that set
    // and copyPicture then takes the picture from it, so the fetch has to come first.
    fetchPicture(*g, 3);
    copyPicture(*g, 3, left);
    fetchPicture(*g, 4);  // same set: no read
    copyPicture(*g, 4, right);
    EXPECT_EQ(p.reads, (std::vector<std::string>{"set0.dat"}));
    const auto pic3 = testPicture(0, 3), pic4 = testPicture(0, 4);
    EXPECT_TRUE(std::equal(pic3.begin(), pic3.end(), left.begin()));
    EXPECT_TRUE(std::equal(pic4.begin(), pic4.end(), right.begin()));

    fetchPicture(*g, 6);  // set 1, place 0; the slots already filled keep their pictures
    copyPicture(*g, 6, other);
    EXPECT_EQ(g->loadedPictureSet, 1);
    EXPECT_TRUE(std::equal(pic3.begin(), pic3.end(), left.begin()));
    const auto pic6 = testPicture(1, 0);
    EXPECT_TRUE(std::equal(pic6.begin(), pic6.end(), other.begin()));

    fetchPicture(*g, 65);  // set 10, place 5
    copyPicture(*g, 65, other);
    const auto pic65 = testPicture(10, 5);
    EXPECT_TRUE(std::equal(pic65.begin(), pic65.end(), other.begin()));
    // Four successful fetches cost three reads, one for each change of set.
    EXPECT_EQ(p.reads, (std::vector<std::string>{"set0.dat", "set1.dat", "set10.dat"}));

    // A set that cannot be read leaves the loaded set as it was.
    EXPECT_EQ(failureOf([&] { fetchPicture(*g, 12); }), "File not found");
    EXPECT_EQ(g->loadedPictureSet, 10);
}

TEST(Pictures, ShowPictureGoesThroughTheScratchBufferWithXor) {
    TestPlatform p;
    writePictureSet(p, 0);
    auto g = makeLoadedGame(p);
    PictureSlot slot{};
    fetchPicture(*g, 2);
    copyPicture(*g, 2, slot);
    // One pixel of colour 3 under the picture's top left corner tells XOR from plain overwriting.
    fillBox(*g, 60, 40, 60, 40, 3);
    showPicture(*g, slot, 60, 40);
    const auto pic = testPicture(0, 2);
    EXPECT_TRUE(std::equal(slot.begin(), slot.end(), g->scratchSprite.begin()));
    EXPECT_EQ(pointColor(*g, 60, 40), 3 ^ spritePixel(pic, 0, 0));
    // Offset 15, 7 from the corner lands on the picture's own pixel over an empty background; one
    // column further right nothing may be drawn.
    EXPECT_EQ(pointColor(*g, 75, 47), spritePixel(pic, 15, 7));
    EXPECT_EQ(pointColor(*g, 76, 47), 0);
}

}  // namespace
}  // namespace mq::test
