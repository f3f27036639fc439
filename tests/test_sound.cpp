// Music strings, the tone services, the sequencer timing and the rendered sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "devices/sound.h"
#include "game/control.h"
#include "platform/common/speaker.h"
#include "platform/headless/headless.h"
#include "support/test_platform.h"

namespace mq {
namespace {

using test::TestPlatform;
using Steps = std::vector<SoundStep>;

// The ml makes each note one unbroken tone, so these 13 notes give 13 steps. It leaves octave 3,
// tempo 150 and legato for whatever plays next, which the step click cases below rely on.
const char* const LevelTune = "mfmlt150o2c16d16e16c16f16g16a16f16g16a16b16g16o3c8";
const char* const PrizeTune = "mfmlt140o2c16d16e16f16e16d16g8e16c8c32e32g32o3c32";
const char* const RightTune = "mfmnt160o2c18o3c8c16o2b16a16b16o3c8o2g16g16p16f16e6d6c4";
// Has no t, so its half notes take the tempo left by the tune before: 499 units at tempo 140, 582
// at 120.
const char* const WrongTune = "mfmlo0g2c2";
const char* const CaptureTune = "mfmlt100o3c16o2g16a-16f16g16e-16f16d16c16";
// Sets tempo and octave but no articulation, so the same text gives one step a note after a legato
// tune and tone plus rest after a normal one. Both cases are in the table.
const char* const BonusTune = "mft150o2c8o3c16o2b-8g16f8e-16c8c16o1g8a16b8o2c4";
// Takes both tempo and articulation from the tune before: 14 units of tone at tempo 150 legato,
// but 11 of tone and 1 of rest at tempo 160 normal.
const char* const StepClick = "mfo0c64";

// The background flag keeps its MusicState default, so a case that expects it set has to change it
// by hand, as the "mb" case does.
MusicState state(int octave, int tempo, Articulation a, int length = 4) {
    MusicState m;
    m.octave = octave;
    m.tempo = tempo;
    m.articulation = a;
    m.defaultLength = length;
    return m;
}

constexpr auto N = Articulation::Normal;
constexpr auto L = Articulation::Legato;
constexpr auto S = Articulation::Staccato;

struct MusicCase {
    const char* name;
    const char* text;
    MusicState before;
    Steps steps;
    MusicState after;
};

// Normal articulation of a note of d units: 7/8 tone, 1/8 silence.
Steps normal(int f, int d) {
    // Both divisions round down, so a note may lose a unit: 116 gives 101 of tone and 14 of rest,
    // 115 together. Expected sums must be built this way, not from the full length.
    Steps s{{f, d * 7 / 8}};
    // A rest of zero units would be a step of its own in the comparison, so a note under 8 units
    // stays a single step.
    if (d / 8) s.push_back({0, d / 8});
    return s;
}
Steps operator+(Steps a, const Steps& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each case gives the settings before the string, the steps expected and the settings afterwards.
// Several strings run from two different starts, because what a tune inherits changes its steps as
// much as its text does.
std::vector<MusicCase> musicCases() {
    const MusicState start;
    std::vector<MusicCase> c;
    c.push_back({"level tune",
                 LevelTune,
                 start,
                 {{262, 58},
                  {294, 58},
                  {330, 58},
                  {262, 58},
                  {349, 58},
                  {392, 58},
                  {440, 58},
                  {349, 58},
                  {392, 58},
                  {440, 58},
                  {494, 58},
                  {392, 58},
                  {523, 116}},
                 state(3, 150, L)});
    c.push_back({"prize tune",
                 PrizeTune,
                 state(3, 160, N),
                 {{262, 62},
                  {294, 62},
                  {330, 62},
                  {349, 62},
                  {330, 62},
                  {294, 62},
                  {392, 124},
                  {330, 62},
                  {262, 124},
                  {262, 31},
                  {330, 31},
                  {392, 31},
                  {523, 31}},
                 state(3, 140, L)});
    // c18 at tempo 160: 48 units = 42 tone + 6 silence; p16 is one silence.
    c.push_back({"right-answer tune", RightTune, state(3, 140, L),
                 Steps{{262, 42}, {0, 6}} + normal(523, 109) + normal(523, 54) + normal(494, 54) + normal(440, 54) +
                     normal(494, 54) + normal(523, 109) + normal(392, 54) + normal(392, 54) + Steps{{0, 54}} +
                     normal(349, 54) + normal(330, 145) + normal(294, 145) + normal(262, 218),
                 state(2, 160, N)});
    c.push_back(
        {"wrong answer after the prize tune", WrongTune, state(3, 140, L), {{98, 499}, {65, 499}}, state(0, 140, L)});
    c.push_back(
        {"wrong answer as the first tune of a run", WrongTune, start, {{98, 582}, {65, 582}}, state(0, 120, L)});
    c.push_back({"step click after the level tune", StepClick, state(3, 150, L), {{65, 14}}, state(0, 150, L)});
    c.push_back(
        {"step click after the right-answer tune", StepClick, state(2, 160, N), {{65, 11}, {0, 1}}, state(0, 160, N)});
    c.push_back({"capture tune",
                 CaptureTune,
                 state(0, 140, L),
                 {{523, 87}, {392, 87}, {415, 87}, {349, 87}, {392, 87}, {311, 87}, {349, 87}, {294, 87}, {262, 87}},
                 state(2, 100, L)});
    c.push_back({"level bonus, legato left by the capture",
                 BonusTune,
                 state(2, 100, L),
                 {{262, 116},
                  {523, 58},
                  {466, 116},
                  {392, 58},
                  {349, 116},
                  {311, 58},
                  {262, 116},
                  {262, 58},
                  {196, 116},
                  {220, 58},
                  {247, 116},
                  {262, 232}},
                 state(2, 150, L)});
    c.push_back({"level bonus, normal left by the right answer", "mft150o2c8o3c16", state(2, 160, N),
                 normal(262, 116) + normal(523, 58), state(3, 150, N)});
    // Pitch rounding: octave-4 D# is 4978 / 4 = 1244.5, which rounds up.
    c.push_back({"accidentals and rounding",
                 "o4d#e-c+d-o6a#o0c",
                 start,
                 {{1245, 254},
                  {0, 36},
                  {1245, 254},
                  {0, 36},
                  {1109, 254},
                  {0, 36},
                  {1109, 254},
                  {0, 36},
                  {7459, 254},
                  {0, 36},
                  {65, 254},
                  {0, 36}},
                 state(0, 120, N)});
    // Each dot multiplies the rounded length by 3/2 again: 291 becomes 436, then 654, where the
    // usual reading of two dots (7/4) would give 509. A p0 gives no step, with or without a dot,
    // while c0 plays at the default length, 291 units.
    c.push_back({"dots, repeated, on notes and pauses",
                 "mlc4.c..p4.p0p0.c0",
                 start,
                 {{1047, 436}, {1047, 654}, {0, 436}, {1047, 291}},
                 state(4, 120, L)});
    // Staccato is 3/4 tone and 1/4 rest, each rounded down: an eighth of 145 units gives 108 and
    // 36. The new tempo and default length hold from the next note on, where 8 units split into 6
    // and 2.
    c.push_back({"staccato and default length",
                 "msl8ct255l64c",
                 start,
                 {{1047, 108}, {0, 36}, {1047, 6}, {0, 2}},
                 state(4, 255, S, 64)});
    // The numbers run from n1, the C of octave 0, to n84, the B of octave 6. n0 is a rest of the
    // default length. None of them moves the current octave, which stays 4.
    c.push_back(
        {"note numbers", "mln1n84n0n12", start, {{65, 291}, {7902, 291}, {0, 291}, {123, 291}}, state(4, 120, L)});
    // Blanks and semicolons may even split a number: "1 5 0" is tempo 150 and "1;6" is a
    // sixteenth, so the string reads as mlt150o2c16.
    c.push_back(
        {"blanks, semicolons and case anywhere", " M L ;T 1 5 0; O2 C 1;6 ", start, {{262, 58}}, state(2, 150, L)});
    MusicState bg = start;
    bg.background = true;
    c.push_back({"background and back", "mb", start, {}, bg});
    // Near the upper limit of a length: a seventh dot would make 49753 into 74629, more than 16
    // bits hold, and the same string with seven dots is among the refused ones below.
    c.push_back(
        {"longest duration: tempo 32, whole note, six dots", "mlt32c1......", start, {{1047, 49753}}, state(4, 32, L)});
    return c;
}

TEST(SoundMusic, StringsGiveTheirStepsAndSettings) {
    TestPlatform p;
    Game g(p);
    for (const MusicCase& c : musicCases()) {
        SCOPED_TRACE(c.name);
        MusicState m = c.before;
        // musicSteps works on the settings it is handed and updates them in place, so the checks
        // below look at m and not at the game's own music state.
        EXPECT_EQ(musicSteps(g, m, c.text), c.steps);
        EXPECT_EQ(m.octave, c.after.octave);
        EXPECT_EQ(m.tempo, c.after.tempo);
        EXPECT_EQ(m.defaultLength, c.after.defaultLength);
        EXPECT_EQ(m.articulation, c.after.articulation);
        EXPECT_EQ(m.background, c.after.background);
    }
}

TEST(SoundMusic, SettingsPersistAcrossTunesOfOneGame) {
    // The game's order: prize tune, wrong answer; level tune, step click.
    TestPlatform p;
    Game g(p);
    playTune(g, PrizeTune);
    playTune(g, WrongTune);
    playTune(g, LevelTune);
    playTune(g, StepClick);
    ASSERT_EQ(p.sounds.size(), 13u + 2u + 13u + 1u);
    // Index 13 is the first note of the wrong-answer tune, after the prize tune's 13 steps. 499
    // units show that tempo 140 was kept; a reset to 120 would give 582.
    EXPECT_EQ(p.sounds[13].units, 499);
    EXPECT_EQ(p.sounds[14].frequency, 65);
    EXPECT_EQ(p.sounds.back().units, 14);
    for (const auto& s : p.sounds) EXPECT_FALSE(s.background);
}

TEST(SoundMusic, RefusedStringsChangeNothing) {
    // Each of these fails after a valid beginning. They cover values just outside a range (o7,
    // t31, t256, l65, n85), missing numbers, sharps and flats that have no black key (b#, c-, e+,
    // f-), and stray characters.
    const char* refused[] = {"x", "b#", "c-",  "e+",  "f-",           "o",    "o7",  "t31", "t256",
                             "t", "l0", "l65", "l",   "p65",          "p",    "n85", "n",   "c65",
                             "m", "mx", "o3.", "c#-", "t32c1.......", "c4 x", "!",   "h"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        TestPlatform p;
        Game g(p);
        g.place = "askQuestion";
        // Settings changed before the fault must not stick.
        const std::string tune = std::string("mbmst200o1l8c") + text;
        try {
            playTune(g, tune);
            ADD_FAILURE() << "accepted";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.message, "Illegal function call");
            // playTune adds its own name to the place the caller had set, so the error tells both
            // who asked and where it failed.
            EXPECT_EQ(e.place, "askQuestion:playTune");
        }
        EXPECT_TRUE(p.sounds.empty());
        EXPECT_EQ(g.music.tempo, 120);
        EXPECT_EQ(g.music.octave, 4);
        EXPECT_EQ(g.music.defaultLength, 4);
        EXPECT_EQ(g.music.articulation, Articulation::Normal);
        EXPECT_FALSE(g.music.background);
    }
}

TEST(SoundTones, LengthsInUnits) {
    // A tick is 32 units and the product is rounded to the nearest: 0.2 gives 6.4, so 6, and 0.4
    // gives 12.8, so 13. 0.015 gives 0.48, which becomes 0. The last case would be far above 65535
    // and is held to that value.
    struct Case {
        int frequency;
        double ticks;
        int units;  // 0: the sound stops
    } cases[] = {
        {800, 0.2, 6},   {1047, 0.4, 13},    {2094, 0.4, 13},
        {37, 1.0, 32},   {440, 1.0 / 64, 1},  // exactly half a unit rounds up
        {440, 0.015, 0}, {440, 0.0, 0},      {440, 65535.99, 65535},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        TestPlatform p;
        Game g(p);
        sound(g, c.frequency, c.ticks);
        if (c.units == 0) {
            EXPECT_TRUE(p.sounds.empty());
            // A length that rounds to zero starts no step but asks the platform to stop, once.
            EXPECT_EQ(p.soundStops, 1);
        } else {
            ASSERT_EQ(p.sounds.size(), 1u);
            EXPECT_EQ(p.sounds[0].frequency, c.frequency);
            EXPECT_EQ(p.sounds[0].units, c.units);
            EXPECT_EQ(p.soundStops, 0);
        }
    }
    TestPlatform p;
    Game g(p);
    beep(g);
    ASSERT_EQ(p.sounds.size(), 1u);
    EXPECT_EQ(p.sounds[0].frequency, 800);
    EXPECT_EQ(p.sounds[0].units, 128);
}

TEST(SoundTones, RefusedArguments) {
    // These lie just past the accepted edges: 37 Hz and 65535.99 ticks pass in the test above, 36
    // Hz and 65536 ticks are refused here. A refusal must come before the platform is touched, so
    // neither a step nor a stop is recorded.
    const std::pair<int, double> refused[] = {{36, 1.0}, {0, 1.0}, {-5, 1.0}, {800, 65536.0}, {800, -1.0}};
    for (auto [f, t] : refused) {
        TestPlatform p;
        Game g(p);
        EXPECT_THROW(sound(g, f, t), FatalError) << f << " " << t;
        EXPECT_TRUE(p.sounds.empty());
        EXPECT_EQ(p.soundStops, 0);
    }
}

TEST(SoundTiming, BeepDuringTheLastNoteWaitsForIt) {
    TestPlatform p;
    Game g(p);
    playTune(g, LevelTune);
    const auto last = p.sounds.back();
    // playTune returns as soon as its last note has begun.
    EXPECT_EQ(p.now, last.startNanos);
    p.wait(50'000'000);  // the game goes on while the last note (about 0.2 s) sounds
    beep(g);
    ASSERT_EQ(p.sounds.size(), 14u);
    // The beep is asked for 50 ms into the note but begins exactly at its end. The 116 units of
    // the last c8 are about 199 ms, so the wait above stays well inside it.
    EXPECT_EQ(p.sounds.back().startNanos, last.startNanos + last.units * test::soundUnitNanos());
}

// ------------------------------------------------------ headless speaker --

struct VirtualClock {
    std::int64_t now = 0;
    std::int64_t stopAt = 0;
    // The speaker reads and moves the time through these two callbacks alone, so waiting costs no
    // real time. It is declared after the clock fields, which the callbacks use, and so is
    // destroyed before them.
    HeadlessSpeaker speaker{[this] { return now; },
                            [this](std::int64_t ns) {
                                now += ns;
                                if (stopAt && now >= stopAt) throw ProgramExit{0};
                            }};
};

std::string tempPath(const std::string& name) {
    // The process id keeps test programs running at the same time from sharing a file. Nothing is
    // created here; the caller removes the file.
    return (std::filesystem::temp_directory_path() / ("mq_sound_" + std::to_string(::getpid()) + "_" + name)).string();
}

std::vector<std::string> readLines(const std::string& path) {
    // A file that cannot be opened gives an empty list, which then fails the caller's comparison
    // or size check.
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(SoundTiming, ForegroundAndBackgroundChangeWhereTheyStandInTheString) {
    // Each case plays a string through the headless runner, lets the game run
    // on for 100 units and beeps; the beep's place in the sound log shows the
    // mode the string left behind. c4 at tempo 120: 254 units of tone, 36 of rest.
    const std::vector<std::string> c4Thrice = {"0 1047 254",  "254 rest 36",  "290 1047 254",
                                               "544 rest 36", "580 1047 254", "834 rest 36"};
    struct Case {
        const char* text;
        std::int64_t heldUnits;  // when playTune returns
        bool backgroundAfter;
        const char* beep;  // the beep's log line
    } cases[] = {
        // Background notes return at once; the MF at the end makes the beep wait.
        {"mbc4c4c4mf", 0, false, "870 800 128"},
        // Foreground notes hold the caller to the last step; the beep after MB does not wait.
        {"mfc4c4c4mb", 834, true, "934 800 128"},
        // Background, foreground (held until its rest begins), background again.
        {"mbc4mfc4mbc4", 544, true, "870 800 128"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // mkdtemp writes the final name into its argument, so this must be a writable array and
        // not a string literal.
        char tmpl[] = "/tmp/mq-sound-XXXXXX";
        const std::string dir = ::mkdtemp(tmpl);
        const std::string log = dir + "/sound.log";
        {
            std::ostringstream chainOut;
            HeadlessPlatform p(dir, 5'000'000, ClockReading{12, 0, 0, 0}, chainOut);
            std::string error;
            ASSERT_TRUE(p.openSoundLog(log, error)) << error;
            Game g(p);
            playTune(g, c.text);
            EXPECT_EQ(p.now(), unitsToNanos(c.heldUnits));
            EXPECT_EQ(g.music.background, c.backgroundAfter);
            // Waits up to an absolute point, 100 units after the expected return, so a rounded
            // nanosecond count does not add up. In the second case that is 934, past the end of
            // the last rest at 870, so the beep starts at once. In the third it is 644, with a
            // note still to come, so the beep is queued and starts at 870.
            p.wait(unitsToNanos(c.heldUnits + 100) - p.now());
            beep(g);
            // Finishes the sound while the platform is alive; the block then ends before the log
            // is read back.
            EXPECT_TRUE(p.finish());
        }
        std::vector<std::string> expected = c4Thrice;
        expected.push_back(c.beep);
        EXPECT_EQ(readLines(log), expected);
        std::filesystem::remove_all(dir);
    }
}

TEST(SoundSpeaker, UnitsAndSamplesStayExact) {
    // 48000 * 2048 / 1193180 samples per unit, floored only at the boundary itself.
    EXPECT_EQ(unitsToSamples(0), 0);
    EXPECT_EQ(unitsToSamples(1), 82);
    EXPECT_EQ(unitsToSamples(1193180), 98304000);
    // About ten minutes of sound. Counting a flat 82 samples for each unit would come out 135715
    // samples short, nearly three seconds, so positions have to be converted from the start and
    // not summed step by step.
    EXPECT_EQ(unitsToSamples(349566), 28800127);  // floor(349566 * 98304000 / 1193180)
    for (std::int64_t u : {1LL, 7LL, 291LL, 1000003LL}) {
        // The way back is the exact inverse, not a second rounding down: sample 82 is where unit 1
        // begins, although 82 / 82.39 is below 1. The sample or nanosecond just before a boundary
        // still belongs to the unit before.
        EXPECT_EQ(samplesToUnits(unitsToSamples(u)), u);
        EXPECT_EQ(samplesToUnits(unitsToSamples(u) - 1), u - 1);
        EXPECT_EQ(nanosToUnits(unitsToNanos(u)), u);
        EXPECT_EQ(nanosToUnits(unitsToNanos(u) - 1), u - 1);
    }
}

TEST(SoundSpeaker, ForegroundAndBackgroundSequencing) {
    const std::string log = tempPath("seq.log");
    {
        VirtualClock c;
        ASSERT_TRUE(c.speaker.openLog(log));
        c.speaker.step(262, 58, false);  // starts at once
        EXPECT_EQ(c.now, 0);
        c.speaker.step(0, 7, false);  // waits for the first to end
        EXPECT_EQ(nanosToUnits(c.now), 58);
        c.now += unitsToNanos(100);     // the game runs on; the speaker goes idle
        c.speaker.step(800, 6, false);  // starts at once, where the clock stands
        // Compared in whole units because the clock here is a sum of two rounded nanosecond
        // values.
        EXPECT_EQ(nanosToUnits(c.now), 158);
        // Background: 256 steps queue without waiting, the next one waits for a start.
        const std::int64_t before = c.now;
        // The 800 Hz step sounds until 164, so 256 steps fill the queue and the 257th has to wait
        // until the first of them starts and frees a place. The step after this loop waits
        // likewise for the second start, at 174.
        for (int i = 0; i < 257; ++i) c.speaker.step(440, 10, true);
        EXPECT_GT(unitsToNanos(164), before);
        EXPECT_EQ(c.now, unitsToNanos(164));
        c.speaker.step(440, 10, true);
        EXPECT_EQ(nanosToUnits(c.now), 174);
        // The clock jumps over many starts with no call to the speaker between them. The log must
        // still place the steps 10 units apart, so the last of the 258 stands at 164 + 257 * 10 =
        // 2734 and the rest at 2744.
        c.now = unitsToNanos(1000);  // the queue plays out
        c.speaker.step(0, 3, false);
        c.speaker.finish();
    }
    const auto lines = readLines(log);
    ASSERT_EQ(lines.size(), 3u + 258u + 1u);
    EXPECT_EQ(lines[0], "0 262 58");
    EXPECT_EQ(lines[1], "58 rest 7");
    EXPECT_EQ(lines[2], "158 800 6");
    EXPECT_EQ(lines[3], "164 440 10");
    EXPECT_EQ(lines[260], "2734 440 10");
    EXPECT_EQ(lines[261], "2744 rest 3");
    std::remove(log.c_str());
}

TEST(SoundSpeaker, StopCutsThePlayingStepAndDropsTheQueue) {
    const std::string log = tempPath("stop.log");
    {
        VirtualClock c;
        ASSERT_TRUE(c.speaker.openLog(log));
        c.speaker.step(440, 100, true);
        c.speaker.step(523, 100, true);
        c.now = unitsToNanos(40);
        c.speaker.stop();
        c.speaker.step(800, 6, false);  // nothing to wait for after a stop
        EXPECT_EQ(c.now, unitsToNanos(40));
        c.speaker.finish();
    }
    // The log shows the length that really sounded, 40 of the 100 units asked for, and no line for
    // the 523 Hz step, which had not begun.
    EXPECT_EQ(readLines(log), (std::vector<std::string>{"0 440 40", "40 800 6"}));
    std::remove(log.c_str());
}

// ------------------------------------------------------------- the WAV --

std::vector<std::int16_t> readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // These are EXPECT and not ASSERT because gtest's ASSERT macros need a function that returns
    // void.
    EXPECT_GE(bytes.size(), 44u);
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    EXPECT_EQ(std::string(bytes.data() + 36, 4), "data");
    // Each byte goes through an unsigned type first; a plain char above 127 could be negative and
    // would spread its sign over the higher bytes.
    auto le32 = [&](int at) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at])) |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24;
    };
    EXPECT_EQ(le32(24), 48000u);
    // The size in the header is known only when the sound is over, so this also shows that
    // finish() filled it in.
    EXPECT_EQ(le32(40), bytes.size() - 44);
    std::vector<std::int16_t> s((bytes.size() - 44) / 2);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[44 + 2 * i]) |
                                         static_cast<std::uint8_t>(bytes[45 + 2 * i]) << 8);
    return s;
}

// Zero crossings of the samples in [from, to), interpolated between samples.
std::vector<double> crossings(const std::vector<std::int16_t>& s, std::int64_t from, std::int64_t to) {
    std::vector<double> t;
    for (std::int64_t i = from + 1; i < to; ++i) {
        const double a = s[i - 1], b = s[i];
        // Zero counts as positive, so a sample of exactly 0 between two signs gives one crossing,
        // not two. The signs differ here, so a - b is not zero. From -100 to 300 the crossing lies
        // 0.25 of a sample after the first.
        if ((a < 0 && b >= 0) || (a >= 0 && b < 0)) t.push_back(static_cast<double>(i - 1) + a / (a - b));
    }
    return t;
}

TEST(SoundSpeaker, WavMatchesTheStepsByMeasurement) {
    // The game's sounds in a plausible order, through playTune on a platform
    // whose speaker is the headless one.
    struct SpeakerPlatform : TestPlatform {
        HeadlessSpeaker speaker{[this] { return now; }, [this](std::int64_t ns) { advance(ns); }};
        void soundStep(int f, int u, bool bg) override {
            // The speaker goes first because a foreground step moves the clock to its own start.
            // The time recorded below is then the true start; this holds here because the sounds
            // in this test are all in the foreground.
            speaker.step(f, u, bg);
            sounds.push_back({now, f, u, bg});
        }
    };
    const std::string wav = tempPath("game.wav"), log = tempPath("game.log");
    SpeakerPlatform p;
    ASSERT_TRUE(p.speaker.openWav(wav));
    ASSERT_TRUE(p.speaker.openLog(log));
    Game g(p);
    playTune(g, LevelTune);
    sound(g, 800, 0.2);
    for (int i = 0; i < 3; ++i) {
        sound(g, 1047, 0.4);
        sound(g, 2094, 0.4);
    }
    playTune(g, StepClick);
    // 30 ms is about 17 units, longer than the 14-unit click, so a short silence follows that no
    // step stands for. The edge checks below look at neighbouring steps and so leave the notes
    // around this gap out.
    p.wait(30'000'000);
    playTune(g, PrizeTune);
    playTune(g, WrongTune);
    playTune(g, RightTune);
    playTune(g, StepClick);
    playTune(g, CaptureTune);
    playTune(g, BonusTune);
    beep(g);
    p.wait(500'000'000);
    p.speaker.finish();

    const auto samples = readWav(wav);
    const auto lines = readLines(log);
    ASSERT_EQ(lines.size(), p.sounds.size());
    std::int64_t lastEnd = 0;
    for (std::size_t k = 0; k < p.sounds.size(); ++k) {
        const auto& st = p.sounds[k];
        long long start = 0;
        int units = 0;
        char what[16] = {};
        // The 15 in %15s leaves room for the closing zero in the 16-byte buffer.
        ASSERT_EQ(std::sscanf(lines[k].c_str(), "%lld %15s %d", &start, what, &units), 3) << lines[k];
        EXPECT_EQ(units, st.units);
        EXPECT_EQ(start, nanosToUnits(st.startNanos));
        EXPECT_EQ(std::string(what), st.frequency ? std::to_string(st.frequency) : "rest");
        lastEnd = start + units;
    }
    ASSERT_GE(static_cast<std::int64_t>(samples.size()), unitsToSamples(lastEnd));

    // Silence is exactly silent once the tone before it has died away.
    EXPECT_EQ(samples.back(), 0);
    int peak = 0;
    for (auto v : samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    // Loud enough to be measured, yet below full scale, so no peak is clipped.
    EXPECT_GT(peak, 32767 / 5);
    EXPECT_LT(peak, 32767);

    int measured = 0;
    for (std::size_t k = 0; k < p.sounds.size(); ++k) {
        const auto& st = p.sounds[k];
        if (st.frequency == 0) continue;
        const std::int64_t u0 = nanosToUnits(st.startNanos);
        const std::int64_t a = unitsToSamples(u0), b = unitsToSamples(u0 + st.units);
        SCOPED_TRACE(::testing::Message()
                     << "step " << k << ": " << st.frequency << " Hz, " << st.units << " units at sample " << a);
        // Frequency: whole half-periods between the first and the last crossing
        // inside the step, the first millisecond left for the filters to settle.
        const auto t = crossings(samples, a + 48, b);
        // Two crossings are about as many as the shortest low step has: 65 Hz for 11 units is 19
        // ms, little more than one period.
        ASSERT_GE(t.size(), 2u);
        // Neighbouring crossings are half a period apart. Five crossings over 96 samples are two
        // periods in 2 ms, which is 1000 Hz.
        const double measuredHz = (t.size() - 1) / 2.0 / ((t.back() - t.front()) / 48000.0);
        EXPECT_NEAR(measuredHz, timerFrequency(st.frequency), 1.0);
        // Length: the output between the wave's edges only relaxes, each change
        // smaller than the one before; a change of the input shows as a sudden
        // larger one. A tone that follows silence starts with such a jump within
        // a sample of its boundary, and one followed by silence ends with its last.
        auto at = [&](std::int64_t n) { return n < 0 ? 0 : static_cast<int>(samples[n]); };  // silence before the run
        // A jump must be large in itself and clearly larger than the change just before it, so the
        // slow return of the filtered wave between edges does not count.
        auto jumpAt = [&](std::int64_t n) {
            const int d = std::abs(at(n) - at(n - 1));
            const int before = std::abs(at(n - 1) - at(n - 2));
            return d > 1500 && d > before + 500;
        };
        const bool afterSilence = k == 0 || p.sounds[k - 1].frequency == 0;
        const bool beforeSilence = k + 1 == p.sounds.size() || p.sounds[k + 1].frequency == 0;
        if (afterSilence) {
            // Looks from 40 samples before the boundary, so a tone that starts too early is caught
            // too. If no jump is found, the search ends at b and the check fails.
            std::int64_t on = std::max<std::int64_t>(0, a - 40);
            while (on < b && !jumpAt(on)) ++on;
            EXPECT_LE(std::abs(on - a), 1);
        }
        if (beforeSilence) {
            std::int64_t off = -1;
            const std::int64_t limit = std::min<std::int64_t>(static_cast<std::int64_t>(samples.size()), b + 40);
            // Keeps the last jump found, since the wave's own edges inside the step are jumps as
            // well. Starting at a + 2 leaves out the opening one, and going past b catches a tone
            // that ends late.
            for (std::int64_t n = a + 2; n < limit; ++n)
                if (jumpAt(n)) off = n;
            EXPECT_LE(std::abs(off - b), 1);
        }
        ++measured;
    }
    // Guards against a loop that passes because it measured too little; the sequence above has 72
    // tones.
    EXPECT_GT(measured, 60);
    std::remove(wav.c_str());
    std::remove(log.c_str());
}

}  // namespace
}  // namespace mq
