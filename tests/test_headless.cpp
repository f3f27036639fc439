// The headless runner: key files, the type-ahead buffer, the virtual clock,
// the stop time, snaps and the screen dump, and the PNG writer.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "devices/screen.h"
#include "game/control.h"
#include "platform/headless/headless.h"
#include "platform/common/keyfile.h"
#include "platform/common/png_writer.h"
#include "platform/common/program_start.h"

namespace mq {
namespace {

// The string is built from a count and a character because a "\0" literal would convert to an
// empty string. The result is always two bytes: ext(72) is a zero byte followed by the byte 72.
std::string ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

// Each object owns one fresh directory and removes it, with everything in it, when it goes out of
// scope. Paths obtained from it are useless after that, so declare it before whatever works inside
// it.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X characters in place, so the template must be a writable array
        // and not a pointer to a literal. The pointer it returns leads into this local array;
        // assigning it to path_ copies the text before the array is gone.
        char tmpl[] = "/tmp/mq-headless-XXXXXX";
        path_ = ::mkdtemp(tmpl);
    }
    ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void put(const std::string& name, const std::string& text, mode_t mode = 0644) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the mode is changed. Setting the mode separately makes it exact whatever the
        // umask is, which the cases about the run bit depend on.
        std::ofstream(file(name), std::ios::binary) << text;
        ::chmod(file(name).c_str(), mode);
    }

private:
    std::string path_;
};

// A file that cannot be opened gives an empty string, the same as an empty file. Callers that
// index into the text must check its size first.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<KeyEvent> parseOk(const std::string& text) {
    std::vector<KeyEvent> events;
    KeyFileError error;
    // EXPECT is used because ASSERT cannot return from a function that has a result. A failed
    // parse is recorded and the test goes on with whatever events there are.
    EXPECT_TRUE(parseKeyFile(text, events, error)) << "line " << error.line << ": " << error.message;
    return events;
}

// ------------------------------------------------------------ key file --

TEST(Headless, KeyWordsGiveTheirKeyStrings) {
    // The expected keys are std::string so that those containing a zero byte keep their full
    // length. The last row repeats the first word in capitals: case must not matter.
    const std::pair<const char*, std::string> cases[] = {
        {"up", ext(72)},
        {"down", ext(80)},
        {"left", ext(75)},
        {"right", ext(77)},
        {"space", " "},
        {"enter", "\r"},
        {"esc", "\x1b"},
        {"backspace", "\b"},
        {"tab", "\t"},
        {"f1", ext(59)},
        {"f10", ext(68)},
        {"home", ext(71)},
        {"end", ext(79)},
        {"pgup", ext(73)},
        {"pgdn", ext(81)},
        {"ins", ext(82)},
        {"del", ext(83)},
        {"code:65", "A"},
        {"code:0", std::string(1, '\0')},
        {"code:255", "\xff"},
        {"UP", ext(72)},
    };
    for (const auto& [word, key] : cases) {
        // The ASSERT below must come before the dereference, since an unknown word gives an empty
        // optional.
        auto k = keyWordString(word);
        ASSERT_TRUE(k.has_value()) << word;
        EXPECT_EQ(*k, key) << word;
    }
    // These lie just outside what is accepted: f0 and f11 around f1 to f10, -1 and 256 around the
    // codes 0 to 255, a code without digits, a known word with a letter too many, nothing at all,
    // and a bare letter, which is no key word.
    for (const char* bad : {"f0", "f11", "code:256", "code:-1", "code:", "upp", "", "x"})
        EXPECT_FALSE(keyWordString(bad).has_value()) << bad;
}

TEST(Headless, KeyFileLinesCommentsAndCommands) {
    // The lines are out of time order on purpose, and the third ends in CR LF. Its first # is
    // inside quotes and must stay text, while the second starts a comment. The last line has a
    // time and nothing else.
    auto events = parseOk(
        "# a whole-line comment\n"
        "\n"
        "2.5 down \"Ab #1\" code:27   # keys, a text with a hash, a comment\r\n"
        "1 stick 0 255\n"
        "1.25 button 2 down\n"
        "3 button 1 up\n"
        "4 snap shot.txt\n"
        "90\n");
    // Fatal, because the checks below index up to events[5].
    ASSERT_EQ(events.size(), 6u);
    // Ordered by time.
    EXPECT_EQ(events[0].kind, KeyEvent::Kind::Stick);
    // Times are whole nanoseconds: 1 second is 1'000'000'000, and 1.25 seconds is 1'250'000'000.
    EXPECT_EQ(events[0].atNanos, 1'000'000'000);
    EXPECT_EQ(events[0].x, 0);
    EXPECT_EQ(events[0].y, 255);
    EXPECT_EQ(events[1].kind, KeyEvent::Kind::Button);
    EXPECT_EQ(events[1].atNanos, 1'250'000'000);
    EXPECT_EQ(events[1].button, 2);
    EXPECT_TRUE(events[1].down);
    EXPECT_EQ(events[2].kind, KeyEvent::Kind::Keys);
    EXPECT_EQ(events[2].atNanos, 2'500'000'000);
    // The number is the line's place in the file, with comment and blank lines counted, and
    // sorting leaves it alone.
    EXPECT_EQ(events[2].line, 3);
    // Quoted text becomes one string per character, blanks included, while a key word stays one
    // string even when it is two bytes long. One word, five characters and one code give seven
    // keys.
    EXPECT_EQ(events[2].keyList(), (std::vector<std::string>{ext(80), "A", "b", " ", "#", "1", "\x1b"}));
    EXPECT_FALSE(events[3].down);
    EXPECT_EQ(events[4].kind, KeyEvent::Kind::Snap);
    EXPECT_EQ(events[4].name, "shot.txt");
    // A time without any command becomes a Mark. It presses nothing, but it is kept as an event
    // with its own time.
    EXPECT_EQ(events[5].kind, KeyEvent::Kind::Mark);
    EXPECT_EQ(events[5].atNanos, 90'000'000'000);
}

TEST(Headless, BadKeyFileLinesAreReportedWithTheirLineNumber) {
    // Each bad line is paired with a word that its error message must contain, so the rest of the
    // wording may change freely.
    const std::pair<const char*, const char*> cases[] = {
        {"up", "time"},  // no time first
        {"-1 up", "time"},
        {"1.2.3 up", "time"},
        {"\"3\" up", "time"},
        {"1 jump", "jump"},  // unknown key word
        {"1 \"abc", "unterminated"},
        {"1 stick 10", "stick"},
        {"1 stick 10 256", "stick"},
        {"1 stick a b", "stick"},
        {"1 button 3 down", "button"},
        {"1 button 1 pressed", "button"},
        {"1 snap", "snap"},
        {"1 snap a b", "snap"},
    };
    for (const auto& [line, word] : cases) {
        std::vector<KeyEvent> events;
        KeyFileError error;
        std::string text = std::string("# fine\n0.5 up\n") + line + "\n1 down\n";
        EXPECT_FALSE(parseKeyFile(text, events, error)) << line;
        EXPECT_EQ(error.line, 3) << line;
        EXPECT_NE(error.message.find(word), std::string::npos) << line << " -> " << error.message;
    }
}

// ------------------------------------------------------ platform basics --

struct HeadlessRun {
    // The order of the members matters: p is constructed from dir and out, so both must exist
    // before it and outlive it.
    TempDir dir;
    std::ostringstream out;
    // The pace is 5 ms, which paceNanos() gives back, and the clock starts at exactly noon. What
    // the platform prints can be read from out.
    HeadlessPlatform p{dir.path(), 5'000'000, ClockReading{12, 0, 0, 0}, out};
};

TEST(Headless, TypeAheadBufferHoldsFifteenKeysAndDropsTheRest) {
    HeadlessRun r;
    r.p.setEvents(parseOk("0 \"abcdefghijklmnopqrst\"\n"));
    std::string got;
    // Twenty letters fall due together at time 0, but only a to o fit. The last five reads return
    // empty strings, which add nothing to got.
    for (int i = 0; i < 20; ++i) got += r.p.readKey();
    EXPECT_EQ(got, "abcdefghijklmno");
    // Room again once keys were read.
    r.p.setEvents(parseOk("0 \"xy\"\n"));
    // The new event's time of 0 already lies behind the clock, which the empty reads above moved
    // on, so its keys are due at once.
    EXPECT_EQ(r.p.readKey(), "x");
    EXPECT_EQ(r.p.readKey(), "y");
    EXPECT_EQ(r.p.readKey(), "");
}

TEST(Headless, VirtualClockMovesOnlyByWaitsReadingsAndPolls) {
    HeadlessRun r;
    r.p.setEvents(parseOk("0 up\n"));
    EXPECT_EQ(r.p.now(), 0);
    EXPECT_EQ(r.p.readKey(), ext(72));  // a waiting key costs nothing
    EXPECT_EQ(r.p.now(), 0);
    // Empty reads are free as the game's own polls between its waits (the
    // desktop's cost nothing either); from the third in a row on they are a
    // loop waiting for input, and each moves the clock 1 ms.
    EXPECT_EQ(r.p.readKey(), "");
    int x = -1, y = -1;
    // The stick and button calls count in the same row of polls as the empty key read: this is the
    // second poll, still free, and buttonDown below is the third, which costs the first
    // millisecond.
    r.p.sampleStick(x, y);
    EXPECT_EQ(r.p.now(), 0);
    EXPECT_EQ(x, 128);
    EXPECT_EQ(y, 128);
    r.p.buttonDown(1);
    EXPECT_EQ(r.p.now(), 1'000'000);
    EXPECT_EQ(r.p.readKey(), "");
    EXPECT_EQ(r.p.now(), 2'000'000);
    r.p.wait(0);  // a wait ends the loop
    EXPECT_EQ(r.p.readKey(), "");
    EXPECT_EQ(r.p.readKey(), "");
    EXPECT_EQ(r.p.now(), 2'000'000);
    EXPECT_EQ(r.p.readKey(), "");
    EXPECT_EQ(r.p.now(), 3'000'000);
    ClockReading t = r.p.timeOfDay();  // 2.5 ms, read after the cost
    EXPECT_EQ(r.p.now(), 5'500'000);
    EXPECT_EQ(t.hours, 12);
    EXPECT_EQ(t.minutes, 0);
    EXPECT_EQ(t.seconds, 0);
    EXPECT_EQ(t.hundredths, 0);
    // The clock goes from 5.5 ms to 1240 ms here, and the reading after it adds 2.5 ms, giving
    // 1242.5 ms. That is 1 second and 24 hundredths, as the remaining 2.5 ms are cut off.
    r.p.wait(1'234'500'000);
    t = r.p.timeOfDay();
    EXPECT_EQ(t.seconds, 1);
    EXPECT_EQ(t.hundredths, 24);
    EXPECT_EQ(r.p.paceNanos(), 5'000'000);
    EXPECT_DOUBLE_EQ(r.p.elapsedSeconds(), 1.2425);
}

TEST(Headless, StartTimeIsSetAndTheClockWrapsAtMidnight) {
    TempDir dir;
    std::ostringstream out;
    HeadlessPlatform p(dir.path(), 5'000'000, ClockReading{23, 59, 59, 99}, out);
    // This is the largest signed 64-bit number, so the waits below cannot come near the stop time.
    p.stopAt(0x7fffffffffffffff);
    p.wait(10'000'000);
    ClockReading t = p.timeOfDay();  // 12.5 ms later: one hundredth past midnight
    EXPECT_EQ(t.hours, 0);
    EXPECT_EQ(t.minutes, 0);
    EXPECT_EQ(t.seconds, 0);
    EXPECT_EQ(t.hundredths, 0);
    // 12.5 ms plus 997.5 ms plus the 2.5 ms of the next reading make 1012.5 ms, or 101 whole
    // hundredths. The first of them reaches midnight, and the other hundred are the one second
    // expected.
    p.wait(997'500'000);
    EXPECT_EQ(p.timeOfDay().seconds, 1);
}

TEST(Headless, KeysStickAndButtonsArriveAtTheirTimes) {
    HeadlessRun r;
    r.p.setEvents(parseOk("0.01 stick 3 250\n0.01 button 2 down\n0.02 enter\n0.03 button 2 up\n"));
    int x = 0, y = 0;
    // With nothing due yet the stick reads as centred, 128. This poll and the next are the first
    // two in a row, so the clock is still at 0 when the wait starts.
    r.p.sampleStick(x, y);
    EXPECT_EQ(x, 128);
    EXPECT_FALSE(r.p.buttonDown(2));
    r.p.wait(10'000'000);  // 10 ms
    r.p.sampleStick(x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 250);
    EXPECT_TRUE(r.p.buttonDown(2));
    EXPECT_FALSE(r.p.buttonDown(1));
    EXPECT_EQ(r.p.readKey(), "");  // 12 ms (two polls of a loop): the Enter is not due yet
    // From 12 ms this leads to 22 ms, past the Enter at 20 ms. The next wait leads to 32 ms, past
    // the button's release at 30 ms.
    r.p.wait(10'000'000);
    EXPECT_EQ(r.p.readKey(), "\r");
    r.p.wait(10'000'000);
    EXPECT_FALSE(r.p.buttonDown(2));
}

TEST(Headless, TheRunStopsAtTheStopTime) {
    HeadlessRun r;
    r.p.setEvents(parseOk("2 up\n"));
    EXPECT_EQ(r.p.stopNanos(), 62'000'000'000);  // 60 s after the last line
    HeadlessRun none;
    EXPECT_EQ(none.p.stopNanos(), 60'000'000'000);  // 60 s without a key file

    // An explicit stop time replaces the one worked out from the key file.
    r.p.stopAt(1'000'000'000);
    r.p.wait(999'000'000);
    // From 999 ms this wait would end at 1004 ms. It is cut short at 1000 ms, and the run ends by
    // an exception, not by a return value.
    EXPECT_THROW(r.p.wait(5'000'000), ProgramExit);
    EXPECT_EQ(r.p.now(), 1'000'000'000);  // stopped exactly at the stop time
    // Any later call ends the run too, reading or waiting.
    EXPECT_THROW(r.p.readKey(), ProgramExit);
    EXPECT_THROW(r.p.timeOfDay(), ProgramExit);
}

TEST(Headless, ProgramsAreFoundWithOrWithoutTheirExtension) {
    HeadlessRun r;
    r.p.setProgramsFolder(r.dir.path());  // a game folder that is the programs' own
    EXPECT_FALSE(r.p.programExists("UTILITY.EXE"));
    r.dir.put("utility", "#!/bin/sh\n", 0755);
    EXPECT_TRUE(r.p.programExists("UTILITY.EXE"));
    EXPECT_TRUE(r.p.programExists("utility.exe"));
    EXPECT_FALSE(r.p.programExists("OTHER.EXE"));
    // The mode is left at 0644 and the content is no program: being found depends on the name
    // alone, and whether it can start is a separate question.
    r.dir.put("Other.Exe", "x");
    EXPECT_TRUE(r.p.programExists("OTHER.EXE"));

    // A hand-over ends this program, so chain leaves by ProgramExit. The line it prints has the
    // name just as the caller gave it.
    EXPECT_THROW(r.p.chain("UTILITY.EXE"), ProgramExit);
    EXPECT_EQ(r.out.str(), "chain: UTILITY.EXE\n");
}

TEST(Headless, ProgramsTheSystemCannotStartAreRefusedBeforeTheHandOver) {
    // The first bytes of this test program: an executable of this machine.
    std::string elf(64, '\0');
    // Only the first 64 bytes are taken, yet they must pass as a startable program below: the
    // check judges an executable by its header.
    std::ifstream("/proc/self/exe", std::ios::binary).read(elf.data(), 64);
    std::string otherMachine = elf, relocatable = elf;
    // Byte 18 belongs to the ELF header's machine field. Flipping one bit gives a different number
    // whatever this machine's own is, so the case holds on each architecture.
    otherMachine[18] = static_cast<char>(otherMachine[18] ^ 0x40);
    // Byte 5 of an ELF file gives its byte order, 2 being big-endian. The type is a two-byte field
    // at 16 and 17, so the place of its low byte, which must become 1, depends on that order.
    const bool bigEndian = elf[5] == 2;
    relocatable[bigEndian ? 17 : 16] = 1;  // type 1: an object file, not a program
    relocatable[bigEndian ? 16 : 17] = 0;
    struct Case {
        const char* what;
        // A std::string with a length of its own, since one case starts with a zero byte and the
        // ELF cases contain several.
        std::string text;
        mode_t mode;
        std::string reason;  // "" = started
    } cases[] = {
        {"script", "#!/bin/sh\necho hi\n", 0755, ""},
        {"script with a blank before its interpreter", "#! /bin/sh\n", 0755, ""},
        {"executable of this machine", elf, 0755, ""},
        {"random bytes", std::string("\0\x93\xfe\x11garbage\x02\x7f", 12), 0755, "utility: Exec format error"},
        {"empty file", "", 0755, "utility: Exec format error"},
        {"executable of another machine", otherMachine, 0755, "utility: Exec format error"},
        {"object file", relocatable, 0755, "utility: Exec format error"},
        {"ELF cut short", elf.substr(0, 10), 0755, "utility: Exec format error"},
        {"script without interpreter", "#!\n", 0755, "utility: Exec format error"},
        {"missing interpreter", "#!/no/such/shell\n", 0755, "utility: /no/such/shell: No such file or directory"},
        {"no run bit", "#!/bin/sh\n", 0644, "utility: Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new run for each case gives an empty folder and empty output, so nothing is left over
        // from the case before.
        HeadlessRun r;
        r.p.setProgramsFolder(r.dir.path());
        r.dir.put("utility", c.text, c.mode);
        // The reason is checked twice: directly here, then below as the one carried by the
        // exception from chain.
        EXPECT_EQ(programStartProblem(r.dir.file("utility")), c.reason);
        if (c.reason.empty()) {
            EXPECT_THROW(r.p.chain("UTILITY.EXE"), ProgramExit);
            EXPECT_EQ(r.out.str(), "chain: UTILITY.EXE\n");
        } else {
            // EXPECT_THROW would check only the exception's type; catching it by hand gives access
            // to its reason.
            try {
                r.p.chain("UTILITY.EXE");
                ADD_FAILURE() << "handed over";
            } catch (const UnstartableProgram& e) {
                EXPECT_EQ(e.reason, c.reason);
            }
            // The refusal must come before the "chain:" line is printed, or the output would
            // announce a hand-over that did not happen.
            EXPECT_EQ(r.out.str(), "");
        }
    }
}


TEST(Headless, OnlyTheInstalledProgramIsHandedOver) {
    // A program planted in a game folder that is not the programs' folder is
    // never the one handed over to: the installed one is, or none at all.
    HeadlessRun r;
    TempDir programs;
    r.p.setProgramsFolder(programs.path());
    r.dir.put("utility", "#!/bin/sh\necho planted\n", 0755);
    // The lookup also finds a program in the game folder, so a true result here does not mean that
    // chain will accept the name.
    EXPECT_TRUE(r.p.programExists("UTILITY.EXE"));
    try {
        r.p.chain("UTILITY.EXE");
        ADD_FAILURE() << "handed over to the game folder's program";
    } catch (const UnstartableProgram& e) {
        EXPECT_EQ(e.reason, "utility: not installed in " + programs.path());
    }
    programs.put("utility", "#!/bin/sh\n", 0755);
    r.dir.put("mazequiz", "#!/bin/sh\n", 0755);
    // This one has its run bit set but is neither a script nor an executable, so it is refused for
    // its content, while the game folder's script of the same name could start.
    programs.put("mazequiz", "not a program", 0755);
    EXPECT_THROW(r.p.chain("UTILITY.EXE"), ProgramExit);
    EXPECT_EQ(r.out.str(), "chain: UTILITY.EXE\n");
    // The installed game cannot start: the game folder's runnable one is not taken instead.
    EXPECT_THROW(r.p.chain("MAZEQUIZ.EXE"), UnstartableProgram);
    r.p.setProgramsFolder("");
    EXPECT_FALSE(r.p.programExists("OTHER.EXE"));
}

TEST(Headless, FilesAndThePlayLogAreInTheGameDirectory) {
    HeadlessRun r;
    r.dir.put("HIS.TXT", "abc");
    std::vector<std::uint8_t> data;
    EXPECT_EQ(r.p.readFile("his.txt", data), FileStatus::Ok);
    EXPECT_EQ(std::string(data.begin(), data.end()), "abc");
    // The name is in lower case while the file on disk is in capitals. Writing must replace that
    // file and not create a second one beside it.
    EXPECT_EQ(r.p.writeFile("his.txt", {'x', 'y'}), FileStatus::Ok);
    EXPECT_EQ(readText(r.dir.file("HIS.TXT")), "xy");  // the existing file, whatever its case
    EXPECT_EQ(r.p.readFile("none.dat", data), FileStatus::NotFound);

    // The play log goes after what the file already holds (another pupil's
    // run), and each line is stored at once.
    r.dir.put("play.log", "{\"t\":9}\n");
    std::string error;
    ASSERT_TRUE(r.p.openPlayLog(r.dir.file("play.log"), error)) << error;
    r.p.playLog("{\"t\":0}");
    // The file is read while the log is still open, so a line held back in a buffer would be
    // missing here. playLog adds the line end itself.
    EXPECT_EQ(readText(r.dir.file("play.log")), "{\"t\":9}\n{\"t\":0}\n");
}

// --------------------------------------------------- dumps and pictures --

ScreenState patternScreen() {
    // Each row is shifted against the one above: row 0 starts 0, 1, 2, 3 and row 1 starts 3, 0, 1,
    // 2. Swapped coordinates or rows read from the wrong offset therefore show up as wrong
    // colours.
    ScreenState s;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            s.pixels[y * ScreenWidth + x] = static_cast<std::uint8_t>((x + 3 * y) % 4);
    s.background = 9;
    s.palette = 1;
    s.bright = true;
    return s;
}

TEST(Headless, ScreenDumpIsTwoHundredLinesOfThreeHundredTwentyDigits) {
    ScreenState s = patternScreen();
    std::string text = screenDumpText(s);
    // A row takes 321 characters, 320 digits and a line end, so pixel x of row y is at y * 321 +
    // x.
    ASSERT_EQ(text.size(), 200u * 321u);
    for (int y = 0; y < ScreenHeight; ++y) {
        ASSERT_EQ(text[y * 321 + 320], '\n') << y;
        // Sampling keeps the test quick. As 37 leaves 1 when divided by 4, neighbouring samples
        // step through all four colours.
        for (int x = 0; x < ScreenWidth; x += 37) ASSERT_EQ(text[y * 321 + x], '0' + (x + 3 * y) % 4) << x << "," << y;
    }
}

TEST(Headless, SnapWritesTheScreenAsItIsAtThatMoment) {
    HeadlessRun r;
    ScreenState s;
    // The platform is given a pointer, so it sees the later changes to s without being told of
    // them.
    r.p.attachScreen(&s);
    s.pixels[0] = 1;
    r.p.setEvents(parseOk("0.5 snap " + r.dir.file("a.txt") + "\n1 snap " + r.dir.file("b.txt") + "\n"));
    r.p.setExitFiles(r.dir.file("end.txt"), r.dir.file("end.png"));
    // The clock passes 0.5 s inside this wait, so a.txt is written while the first pixel is still
    // 1. The second wait runs from 0.6 s to 1.2 s and writes b.txt after the pixel has become 2.
    r.p.wait(600'000'000);
    s.pixels[0] = 2;
    s.pixels[ScreenWidth * 199 + 319] = 3;
    r.p.wait(600'000'000);
    s.pixels[0] = 3;
    EXPECT_TRUE(r.p.finish());
    std::string a = readText(r.dir.file("a.txt")), b = readText(r.dir.file("b.txt")),
                end = readText(r.dir.file("end.txt"));
    ASSERT_EQ(a.size(), 200u * 321u);
    ASSERT_EQ(b.size(), 200u * 321u);
    EXPECT_EQ(a[0], '1');
    EXPECT_EQ(b[0], '2');
    // The same last pixel is at 320 * 199 + 319 in memory but at 321 * 199 + 319 in the text,
    // because of the line ends.
    EXPECT_EQ(b[199 * 321 + 319], '3');
    EXPECT_EQ(end[0], '3');  // the exit dump shows the last screen
    struct stat st {};
    EXPECT_EQ(::stat(r.dir.file("end.png").c_str(), &st), 0);
}

TEST(Headless, FinishReportsAnExitFileThatCannotBeWritten) {
    HeadlessRun r;
    // The folders in this path do not exist, so the dump cannot be created. finish() must answer
    // false and not throw.
    r.p.setExitFiles(r.dir.file("no/such/dir/d.txt"), "");
    EXPECT_FALSE(r.p.finish());
}

// Returns one 0xRRGGBB number per pixel, row by row. On failure the result is empty and w and h
// are left untouched, so a caller that starts them at 0 notices by checking the size.
std::vector<std::uint32_t> readPng(const std::string& path, int& w, int& h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // The format must be set between the two read calls: it decides both the buffer size computed
    // below and the layout libpng converts the pixels to.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without gaps, which the index i * 3 below relies on.
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    std::vector<std::uint32_t> rgb(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = (bytes[i * 3] << 16) | (bytes[i * 3 + 1] << 8) | bytes[i * 3 + 2];
    return rgb;
}

TEST(Headless, PngShowsTheScreenInItsColourSetting) {
    TempDir dir;
    // Two settings that differ in background, palette and brightness, so a writer that ignored the
    // screen's own setting would fail one of them.
    for (auto [background, palette, bright] : {std::tuple{9, 1, true}, std::tuple{0, 0, false}}) {
        ScreenState s = patternScreen();
        s.background = background;
        s.palette = palette;
        s.bright = bright;
        std::string path = dir.file("s.png");
        std::string error;
        ASSERT_TRUE(writeScreenPng(path, s, error)) << error;
        int w = 0, h = 0;
        auto rgb = readPng(path, w, h);
        ASSERT_EQ(w, 320);
        ASSERT_EQ(h, 200);
        // Steps of 7 rows and 5 columns each move the pattern on by one colour, so the samples
        // cover all four.
        for (int y = 0; y < ScreenHeight; y += 7)
            for (int x = 0; x < ScreenWidth; x += 5)
                ASSERT_EQ(rgb[y * 320 + x], displayColor(s, (x + 3 * y) % 4)) << x << "," << y;
    }
    // The four colours are really different pictures, not one colour.
    ScreenState s = patternScreen();
    EXPECT_NE(displayColor(s, 0), displayColor(s, 3));
    std::string error;
    EXPECT_FALSE(writeScreenPng(dir.file("missing/dir/s.png"), s, error));
    // The error is the system's own text for the failure, without the path.
    EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
}  // namespace mq
