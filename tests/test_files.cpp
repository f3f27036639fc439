/*
 * Checks the text-file layer: reading items, writing lines, the messages of failed calls, and
 * starting another program. The reading tests feed short file contents through helpers that open a
 * file in a fresh in-memory game and collect what comes back. The failure tests turn a thrown
 * FatalError into text that can be compared. A game holds one open file at a time, and written
 * lines reach the platform when that file is closed, so the tests look at the stored bytes before
 * and after the close.
 */
#include <functional>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/files.h"
#include "game/control.h"
#include "game/game.h"
#include "support/test_platform.h"

namespace mq {

namespace {

using namespace std::string_literals;

// Reads the items named by `kinds` ('S' string, 'I' integer) from a file
// holding `content`; integers come back as their decimal text.
std::vector<std::string> readItems(const std::string& content, const std::string& kinds) {
    // A platform and a game of its own for every call, so no open file or read position carries
    // over from one case to the next.
    test::TestPlatform p;
    p.setFile("data.txt", content);
    Game g(p);
    openTextFile(g, "data.txt", "i");
    std::vector<std::string> items;
    // One read per letter, in order, because the kind of read decides how the same bytes are split
    // and converted. A letter other than 'S' reads an integer. A failing read throws out of this
    // function and the items read so far are lost.
    for (char k : kinds) items.push_back(k == 'S' ? readStringItem(g) : std::to_string(readIntegerItem(g)));
    return items;
}

// The message of the FatalError that `action` throws, or "" when none.
template <typename F>
std::string fatalMessage(F action) {
    // Only FatalError is turned into text; another exception passes through and fails the test by
    // itself.
    try {
        action();
    } catch (const FatalError& e) {
        return e.message;
    }
    return "";
}

// `kinds` and `expected` need the same length, since readItems returns one entry per letter.
struct ItemCase {
    const char* what;
    std::string content;
    std::string kinds;
    std::vector<std::string> expected;
};

}  // namespace

TEST(FilesItems, ReadsItemsByTheSyntaxRules) {
    // Halves round away from zero: 2.5 gives 3, -2.5 gives -3, .5 gives 1, and 25E-1 is 2.5 and so
    // 3. The literals are split after \x1a and after a final \0 because a following hex or octal
    // digit would be taken into the escape. The NUL case needs the s suffix, as a plain literal
    // would end at its first NUL.
    const std::vector<ItemCase> cases = {
        {"four lines, empty line is an item", "ABC\r\n 120 \r\n\r\n 0 \r\n\x1a", "SISI", {"ABC", "120", "", "0"}},
        {"blank-only lines", "   \r\n   \r\n", "SI", {"", "0"}},
        {"comma separated integers", "12,7\r\n", "II", {"12", "7"}},
        {"comma separated strings", "12,7\r\n", "SS", {"12", "7"}},
        {"blank separated integers", "1 2  3\r\n", "III", {"1", "2", "3"}},
        {"blank and comma after an integer", "5 , 6\r\n", "II", {"5", "6"}},
        {"unquoted comma splits", "Hello, world\r\n", "SS", {"Hello", "world"}},
        {"quoted keeps comma", "\"Hello, world\"\r\nnext\r\n", "SS", {"Hello, world", "next"}},
        {"quoted keeps blanks and line end", "\" a\r\nb \"\r\n", "S", {" a\r\nb "}},
        {"text after closing quote", "\"ab\"cd\r\n", "SS", {"ab", "cd"}},
        {"unquoted trims tabs in front, blanks at end", "\t  x y \t  \r\n", "S", {"x y \t"}},
        {"last line without line end", "A\r\nB", "SS", {"A", "B"}},
        {"lone LF is ignored", "AB\nCD\r\nEF\r\n", "SS", {"ABCD", "EF"}},
        {"CR after a lone LF is ignored", "AB\n\rCD\r\nEF\r\n", "SS", {"ABCD", "EF"}},
        {"lone LF between items", "1\r\n\n2\r\n", "II", {"1", "2"}},
        {"NUL bytes are ignored",
         "A\0B\r\0\n1\0"
         "2\r\n"s,
         "SI",
         {"AB", "12"}},
        {"byte 26 ends an item",
         "AB\x1a"
         "CD\r\n",
         "S",
         {"AB"}},
        {"CR alone ends an item", "A\rB\r\n", "SS", {"A", "B"}},
        {"2.5 rounds up", "2.5", "I", {"3"}},
        {"-2.5 rounds down", "-2.5", "I", {"-3"}},
        {"2.4 rounds down", "2.4", "I", {"2"}},
        {"exponent", "1e3", "I", {"1000"}},
        {"exponent with sign and fraction", "1.5E+1,25E-1", "II", {"15", "3"}},
        {"just under the top", "32767.4", "I", {"32767"}},
        {"lowest value", "-32768", "I", {"-32768"}},
        {"plus sign and fraction only", "+7 .5", "II", {"7", "1"}},
        {"trailing text ignored", "12abc", "I", {"12"}},
        {"not a number", "abc", "I", {"0"}},
        {"quoted number is not a number", "\"12\"", "I", {"0"}},
    };
    // `what` is printed with a mismatch, as the loop gives all cases the same source line.
    for (const auto& c : cases) EXPECT_EQ(readItems(c.content, c.kinds), c.expected) << c.what;
}

// A cut item loses nothing: the next read goes on at the character after the cut.
TEST(FilesItems, LongItemsAreCutAfter255Characters) {
    std::string longText(300, 'x');
    // 300 characters come back as 255 and then 45, and the line end after the 45 closes that
    // second item as usual.
    auto unquoted = readItems(longText + "\r\nend\r\n", "SSS");
    EXPECT_EQ(unquoted, (std::vector<std::string>{std::string(255, 'x'), std::string(45, 'x'), "end"}));

    // The cut comes before the closing quote is met, so the rest is read as a new, unquoted item
    // and its quote is ordinary text: ab".
    auto quoted = readItems("\"" + std::string(255, 'q') + "ab\"\r\n", "SS");
    EXPECT_EQ(quoted, (std::vector<std::string>{std::string(255, 'q'), "ab\""}));

    // Exactly 255 characters in quotes: the closing quote still ends the item.
    auto exact = readItems("\"" + std::string(255, 'q') + "\",z\r\n", "SS");
    EXPECT_EQ(exact, (std::vector<std::string>{std::string(255, 'q'), "z"}));

    // The first read takes 255 zeros, and the second takes the last zero and the 9. Without the
    // cut the first read would give 9 and the second would run past the end.
    auto digits = readItems(std::string(256, '0') + "9\r\n", "II");
    EXPECT_EQ(digits, (std::vector<std::string>{"0", "9"}));
}

TEST(FilesItems, FailuresEndTheProgramWithTheirMessage) {
    struct FailCase {
        const char* what;
        std::string content;
        std::string kinds;
        std::string message;
    };
    // The range is tested after rounding: 32767.5 becomes 32768 and -32768.5 becomes -32769, both
    // just outside 16 bits. Blanks with no line end after them are no item, while a blank line
    // that has its line end is an empty one. Bytes behind byte 26 can't be reached, so "CD" is not
    // returned by the second read.
    const std::vector<FailCase> cases = {
        {"empty file", "", "S", "Input past end"},
        {"one read past the last item", "A\r\nB", "SSS", "Input past end"},
        {"only blanks left", "1\r\n   ", "II", "Input past end"},
        {"byte 26 first",
         "\x1a"
         "ABC\r\n",
         "S", "Input past end"},
        {"past byte 26",
         "AB\x1a"
         "CD\r\n",
         "SS", "Input past end"},
        {"integer past end", "7\r\n", "II", "Input past end"},
        {"32768", "32768", "I", "Overflow"},
        {"-32769", "-32769", "I", "Overflow"},
        {"32767.5 rounds out of range", "32767.5", "I", "Overflow"},
        {"-32768.5 rounds out of range", "-32768.5", "I", "Overflow"},
        {"huge exponent", "1e99999", "I", "Overflow"},
    };
    // The reading happens inside the lambda so that the exception rises within fatalMessage's try
    // block.
    for (const auto& c : cases) EXPECT_EQ(fatalMessage([&] { readItems(c.content, c.kinds); }), c.message) << c.what;
}

// Used directly, the reader throws nothing here: the return value tells whether there was an item,
// and the flag tells whether its number fitted.
TEST(FilesItems, ReaderOverABufferReportsEndAndOverflow) {
    ItemReader reader("40000,-3\r\n");
    i16 n = 0;
    bool overflow = false;
    // 40000 doesn't fit 16 bits, yet the call returns true: the item is consumed, and the next
    // read starts behind its comma.
    ASSERT_TRUE(reader.readInteger(n, overflow));
    EXPECT_TRUE(overflow);
    // The flag is still true from the read before, so the reader has to clear it on success.
    ASSERT_TRUE(reader.readInteger(n, overflow));
    EXPECT_FALSE(overflow);
    EXPECT_EQ(n, -3);
    // 5 digits, a comma, 2 characters of "-3" and the CR LF make 10: the line end is consumed
    // together with the item before it.
    EXPECT_EQ(reader.position(), 10u);
    std::string s;
    EXPECT_FALSE(reader.readString(s));
}

// The file is set up as HIS.TXT and opened as his.txt with a capital "O", so the case of names and
// of the mode must not matter.
TEST(FilesWriting, LinesByteTwentySixAndRoundTrip) {
    test::TestPlatform p;
    p.setFile("HIS.TXT", "old contents");
    Game g(p);
    openTextFile(g, "his.txt", "O");
    writeStringLine(g, "ABC");
    writeIntegerLine(g, 120);
    writeStringLine(g, "");
    writeIntegerLine(g, 0);
    writeIntegerLine(g, -5);
    EXPECT_EQ(p.fileText("his.txt"), "old contents");  // stored only when closed
    closeAllFiles(g);
    EXPECT_FALSE(g.file.open);
    // A number that isn't negative has a blank in the place of the sign, and every number is
    // followed by a blank. Closing adds byte 26 after the last line.
    EXPECT_EQ(p.fileText("his.txt"), "ABC\r\n 120 \r\n\r\n 0 \r\n-5 \r\n\x1a");

    // Reading back stops at the stored byte 26, so the sixth read fails instead of returning an
    // extra item.
    openTextFile(g, "his.txt", "i");
    EXPECT_EQ(readStringItem(g), "ABC");
    EXPECT_EQ(readIntegerItem(g), 120);
    EXPECT_EQ(readStringItem(g), "");
    EXPECT_EQ(readIntegerItem(g), 0);
    EXPECT_EQ(readIntegerItem(g), -5);
    EXPECT_EQ(fatalMessage([&] { readStringItem(g); }), "Input past end");
    closeAllFiles(g);
    EXPECT_EQ(p.fileText("his.txt"), "ABC\r\n 120 \r\n\r\n 0 \r\n-5 \r\n\x1a");  // reading changes nothing
}

TEST(FilesWriting, OpeningAnotherFileFinishesTheWrittenOne) {
    test::TestPlatform p;
    p.setFile("b.txt", "1\r\n");
    Game g(p);
    openTextFile(g, "a.txt", "o");
    writeIntegerLine(g, 7);
    // No explicit close comes before this: the open itself must store a.txt, or the pending line
    // would be lost when g.file is reused.
    openTextFile(g, "b.txt", "i");
    EXPECT_EQ(p.fileText("a.txt"), " 7 \r\n\x1a");
    EXPECT_EQ(readIntegerItem(g), 1);
}

namespace {
// Files the system refuses: `readStatus` for every read, `createStatus` at
// the open for writing, `writeStatus` when the data is stored.
struct RefusingPlatform : test::TestPlatform {
    // All Ok by default, which leaves reads and stores to the base class; a test sets just the
    // step that is to fail.
    FileStatus readStatus = FileStatus::Ok, createStatus = FileStatus::Ok, writeStatus = FileStatus::Ok;
    FileStatus readFile(const std::string& name, std::vector<std::uint8_t>& out) override {
        return readStatus == FileStatus::Ok ? TestPlatform::readFile(name, out) : readStatus;
    }
    FileStatus prepareWrite(const std::string&) override { return createStatus; }
    FileStatus writeFile(const std::string& name, const std::vector<std::uint8_t>& data) override {
        return writeStatus == FileStatus::Ok ? TestPlatform::writeFile(name, data) : writeStatus;
    }
    std::string fileProblem() override { return "the system's reason"; }
};

FatalError fatalOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const FatalError& e) {
        return e;
    }
    // A marker text instead of an empty error, so that a call which didn't throw shows up clearly
    // in the comparison.
    return {"no failure", "", ""};
}
}  // namespace

TEST(FilesFailures, MessagesOfOpeningWritingAndChaining) {
    test::TestPlatform p;
    Game g(p);
    // The scope's name becomes the first part of the address, followed by the failing function and
    // the file name.
    PlaceScope scope(g, "loadWordList");
    FatalError e = fatalOf([&] { openTextFile(g, "missing.txt", "i"); });
    EXPECT_EQ(fatalText(e), "File not found at address loadWordList:openTextFile:missing.txt");
    EXPECT_EQ(e.detail, "");  // a missing file needs no reason
    EXPECT_FALSE(g.file.open);

    EXPECT_EQ(fatalMessage([&] { readStringItem(g); }), "Bad file number");  // nothing open
    EXPECT_EQ(fatalMessage([&] { openTextFile(g, "x.txt", "a"); }), "Bad file mode");
    openTextFile(g, "x.txt", "o");
    // The refused read leaves x.txt open, and the close below still finds it and names it.
    EXPECT_EQ(fatalText(fatalOf([&] { readIntegerItem(g); })),
              "Bad file mode at address loadWordList:readIntegerItem:x.txt");

    p.failWrites = true;
    EXPECT_EQ(fatalText(fatalOf([&] { closeAllFiles(g); })), "Disk full at address loadWordList:closeAllFiles:x.txt");
    // The file counts as closed even though storing failed, so a later close doesn't try the same
    // data again.
    EXPECT_FALSE(g.file.open);
    EXPECT_EQ(p.findFile("x.txt"), nullptr);

    // The failures of a system that refuses: each at its call, with the
    // file's name and the system's reason for standard error.
    struct Case {
        FileStatus read, create, write;
        const char* mode;
        const char* text;
    };
    // CannotCreate and ReadOnly share one message, and DiskFull has its own. The last case passes
    // the open and fails at the store, which moves the address from openTextFile to closeAllFiles.
    const Case cases[] = {
        {FileStatus::Unreadable, FileStatus::Ok, FileStatus::Ok, "i",
         "File not found at address enterHighScore:openTextFile:his.txt"},
        {FileStatus::Ok, FileStatus::CannotCreate, FileStatus::Ok, "o",
         "Too many files at address enterHighScore:openTextFile:his.txt"},
        {FileStatus::Ok, FileStatus::ReadOnly, FileStatus::Ok, "o",
         "Too many files at address enterHighScore:openTextFile:his.txt"},
        {FileStatus::Ok, FileStatus::DiskFull, FileStatus::Ok, "o",
         "Disk full at address enterHighScore:openTextFile:his.txt"},
        {FileStatus::Ok, FileStatus::Ok, FileStatus::CannotCreate, "o",
         "Too many files at address enterHighScore:closeAllFiles:his.txt"},
    };
    for (const Case& c : cases) {
        RefusingPlatform r;
        r.setFile("his.txt", "AB\r\n");
        r.readStatus = c.read;
        r.createStatus = c.create;
        r.writeStatus = c.write;
        Game h(r);
        PlaceScope place(h, "enterHighScore");
        // The three calls share one lambda: the first that throws skips the others, so the address
        // tells which step failed.
        FatalError f = fatalOf([&] {
            openTextFile(h, "his.txt", c.mode);
            writeStringLine(h, "AB");
            closeAllFiles(h);
        });
        EXPECT_EQ(fatalText(f), c.text);
        EXPECT_EQ(f.detail, "the system's reason") << c.text;
        EXPECT_FALSE(h.file.open) << c.text;
        // A successful store would have added byte 26, so equal text proves that the old file was
        // left alone.
        EXPECT_EQ(r.fileText("his.txt"), "AB\r\n") << c.text;
        closeAllFiles(h);  // nothing left to close: no second failure
    }
}

TEST(FilesChain, NamesExtensionsAndFailures) {
    struct ChainCase {
        std::string program;
        std::vector<std::string> programs;
        std::string refusal;  // the system cannot start the program, for this reason
        std::string shown;    // the fatal text; "" = chained
        std::string started;
    };
    // A name without an extension is tried as .EXE alone: "utility" starts UTILITY.EXE but does
    // not find UTILITY.COM. A name that has one is used as given.
    const std::vector<ChainCase> cases = {
        {"utility", {"UTILITY.EXE"}, "", "", "UTILITY.EXE"},
        {"menu.com", {"MENU.COM"}, "", "", "MENU.COM"},
        {"", {"UTILITY.EXE"}, "", "Bad file number at address chainTest:chainTo", ""},
        {"utility", {}, "", "File not found at address chainTest:chainTo:utility", ""},
        {"utility", {"UTILITY.COM"}, "", "File not found at address chainTest:chainTo:utility", ""},
        // A damaged program is reported as the system's loader does: no place of the game.
        {"utility", {"UTILITY.EXE"}, "utility: Exec format error", "Error in EXE file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        test::TestPlatform p;
        p.programs = c.programs;
        p.chainRefusal = c.refusal;
        Game g(p);
        g.place = "chainTest";
        // Leaves a file open with a line not yet stored, so the check at the end can tell whether
        // chaining closed it.
        openTextFile(g, "his.txt", "o");
        writeStringLine(g, "X");
        bool exited = false;
        std::string shown, detail;
        try {
            // Doesn't return in these cases: a successful start ends in ProgramExit, a failed one
            // in FatalError.
            chainTo(g, c.program);
        } catch (const ProgramExit&) {
            exited = true;
        } catch (const FatalError& e) {
            shown = fatalText(e);
            detail = e.detail;
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(detail, c.refusal);  // the system's reason, for standard error
        EXPECT_EQ(exited, c.shown.empty());
        if (c.shown.empty()) {
            EXPECT_EQ(p.chained, std::vector<std::string>{c.started});
        } else {
            EXPECT_TRUE(p.chained.empty());
        }
        // Covers the cases where the start was really attempted, whether it succeeded or the
        // system refused. For a bad or unfound name the state of the file is left unchecked.
        if (c.shown.empty() || !c.refusal.empty()) {
            EXPECT_EQ(p.fileText("his.txt"), "X\r\n\x1a");  // files closed before the start
        }
    }
}

}  // namespace mq
