// The command-line options of the two programs (the game `mazequiz` and the
// menu program `utility`). One table describes every option: it drives the
// parser and --help, and mq-option-docs writes its texts into the manual
// pages and the guides.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/game_clock.h"

namespace mq {

struct ProgramOptions {
    std::string programName = "mazequiz";
    // The name messages and --version use: the program's own, or the one the
    // user typed when the launcher started it (the internal --command-name).
    std::string commandName = "mazequiz";

    // Set when the program must end at once with this status: 0 after --help
    // or --version (the text is written), 2 after a bad option (message written).
    std::optional<int> exitStatus;

    std::string dir = ".";
    std::int64_t paceNanos = 5'000'000;  // one speedCount unit
    std::string logFile;
    std::string playerName;  // UTF-8
    // The random generator's starting state (24 bits); none: the game's own 5.
    std::optional<std::uint32_t> seed;
    // Handed by a program to the one it starts next: its play log could not
    // be written completely, for this reason (the menu tells the teacher).
    std::string logProblem;

    // Desktop.
    bool fullscreen = false;
    int scale = 0;  // window size factor, 0 = automatic

    // Headless runner.
    bool headless = false;
    std::string keysFile;
    std::optional<double> untilSeconds;
    ClockReading startTime{12, 0, 0, 0};
    std::optional<std::int64_t> timeReadNanos;  // cost of one clock reading
    std::string screenDump;                     // written at exit
    std::string screenshot;                     // PNG, written at exit
    std::string soundLog;
    std::string soundWav;
};

struct OptionRow {
    std::string_view name;      // "--dir"
    std::string_view argument;  // "DIR"; empty for a switch
    std::string_view help;      // the --help text; "\n" continues on the next line
    // What the manual pages and the guides add after the help text: whole
    // sentences, `code` in backquotes; empty: nothing.
    std::string_view more;
    bool headlessOnly = false;  // refused without --headless
    std::string_view needs;     // what a missing value is called: "--dir needs a directory"
    bool emptyAllowed = false;  // an empty value counts as given
    // Takes the value (empty for a switch) into the options: "" when it is
    // good, else the whole message. May write to `out` and set exitStatus.
    std::string (*take)(ProgramOptions& o, const std::string& value, std::ostream& out) = nullptr;
    // Passed between the programs only: neither --help nor the documents list it.
    bool internal = false;
};

// Every option, in the order --help and the documents list them.
std::span<const OptionRow> optionTable();

// Reads the options. Headless-only options without --headless are refused.
ProgramOptions parseOptions(int argc, const char* const* argv, std::string_view programName, std::ostream& out,
                            std::ostream& err);

// One argument of a command line read the way of GNU programs: an operand
// (any argument after "--", "-" and every word not starting with '-'), the
// "--" that ends the options (an empty `name`), or an option with the value
// written after its '=' (`--name=value`; a value given as the next argument
// is the caller's to take).
struct CommandWord {
    bool operand = false;
    std::string name;  // the operand, or the option up to its '='
    std::optional<std::string> value;
};
CommandWord commandWord(std::string arg, bool& optionsEnded);

// What --version prints for any of the programs: the name, the version
// and the licence.
std::string versionText(std::string_view programName);

// Flushes standard output at a program's end: when anything written there
// was lost, says "PROGRAM: write error" (and why) on standard error and
// turns a status of 0 into 1.
int checkedExit(std::string_view programName, int status);

// The usage text of --help.
std::string usageText(std::string_view programName, std::string_view commandName = {});

// The options written out for a document: the headless runner's or the
// others, each with its help text and what `more` adds, as a Markdown table
// or as a manual page's .TP entries (lines ending in "\n").
enum class OptionDocs { Markdown, Roff };
std::string optionsText(OptionDocs format, bool headlessOnly);

// A document's text with the options written in anew: each block between a
// begin marker line (which says which options go there) and the end marker
// line gets optionsText. `blocks` counts the blocks found; a begin marker
// without an end is left as it is and not counted.
std::string withOptionsWritten(std::string_view text, OptionDocs format, int& blocks);

}  // namespace mq
