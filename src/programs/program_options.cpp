// The table of options and what reads and shows it. The version comes from
// the build (project() in CMakeLists.txt).
#include "programs/program_options.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>

#include "text/language.h"

#ifndef MQ_VERSION
#error "MQ_VERSION is set by the build from the project's version"
#endif

namespace mq {

namespace {

// Accepts a string only if all of it is one finite number. "12ms" leaves characters over, and an
// empty string or a leading "+" or blank fails in from_chars. "inf" and "nan" do parse there, so
// isfinite refuses them. Exponents pass: "1e3" is 1000. from_chars ignores the locale, so the
// decimal sign is a point everywhere.
std::optional<double> parseNumber(const std::string& s) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// HH:MM:SS or HH:MM:SS.hh
std::optional<ClockReading> parseTime(const std::string& s) {
    // hh stays 0 when the hundredths are left out.
    int h = 0, m = 0, sec = 0, hh = 0;
    char tail = 0;
    // The last %c catches anything after the hundredths: it would raise n to 5, which no accepted
    // shape has.
    int n = std::sscanf(s.c_str(), "%2d:%2d:%2d.%2d%c", &h, &m, &sec, &hh, &tail);
    // Length and count must agree: "09:05:30" has 8 characters and 3 numbers, "09:05:30.25" has 11
    // and 4.
    bool shape = s.size() == 8 ? n == 3 : (s.size() == 11 && n == 4);
    if (!shape || h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59 || hh < 0 || hh > 99) return std::nullopt;
    // These are the digit places of the 11-character form. %2d also takes signs, blanks and single
    // digits, so "+9:05:30" gets through the tests above and is refused here for its first
    // character.
    for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 9u, 10u})
        if (i < s.size() && (s[i] < '0' || s[i] > '9')) return std::nullopt;
    return ClockReading{h, m, sec, hh};
}

using Take = std::string (*)(ProgramOptions&, const std::string&, std::ostream&);

// A file name option: the value goes into the member.
template <std::string ProgramOptions::*Member>
std::string takeFile(ProgramOptions& o, const std::string& value, std::ostream&) {
    // The member is a template argument, so each option gets a plain function of its own that fits
    // the Take pointer. An empty result means no problem; any other text from a Take becomes the
    // error message.
    o.*Member = value;
    return "";
}

// One row per option, used for parsing, for --help and for the documents, in this order. The
// headless-only rows must stay together at the end, because usageText prints their heading once,
// before the first of them. An empty argument name makes the option a switch. The flag before the
// "needs" text marks a headless-only row, the one after it allows an empty value, and a final true
// marks an internal row that no help or document lists.
const OptionRow Options[] = {
    {"--help", "", N_("show this text"), "", false, "", false,
     [](ProgramOptions& o, const std::string&, std::ostream& out) {
         // Setting exitStatus makes parseOptions return at once, so arguments after --help are not
         // looked at.
         out << usageText(o.programName, o.commandName);
         o.exitStatus = 0;
         return std::string();
     }},
    {"--version", "", N_("show the version"), "", false, "", false,
     [](ProgramOptions& o, const std::string&, std::ostream& out) {
         out << versionText(o.commandName);
         o.exitStatus = 0;
         return std::string();
     }},
    {"--dir", "DIR", N_("run in the game directory DIR (default: the current one)"), "", false, "a directory", false,
     takeFile<&ProgramOptions::dir>},
    {"--fullscreen", "", N_("start in fullscreen (Alt+Enter or F11 toggles)"), "", false, "", false,
     [](ProgramOptions& o, const std::string&, std::ostream&) {
         o.fullscreen = true;
         return std::string();
     }},
    {"--scale", "N", N_("window size: N times 320 x 240"),
     "N is 1 to 16; without it, about three times, as the display allows. A scale too large for the display is "
     "shrunk to the largest that fits, with a message.",
     false, "a number", true,
     [](ProgramOptions& o, const std::string& value, std::ostream&) {
         auto v = parseNumber(value);
         // Read as a double and compared with its floor, so "2" and "2.0" pass and "2.5" does not.
         // The range is tested before the cast, which therefore always fits an int.
         if (!v || *v != std::floor(*v) || *v < 1 || *v > 16)
             return std::string("--scale takes a whole number 1 to 16");
         o.scale = static_cast<int>(*v);
         return std::string();
     }},
    {"--pace", "MS", N_("length of one pace unit in milliseconds (default 5)"), "Larger is slower.", false,
     "milliseconds", true,
     [](ProgramOptions& o, const std::string& value, std::ostream&) {
         auto v = parseNumber(value);
         if (!v || *v <= 0 || *v > 1000) return std::string("--pace takes milliseconds above 0, up to 1000");
         // Milliseconds to nanoseconds: 0.5 gives 500000. A tiny value such as 0.0000001 would
         // round to 0, so the result is held at 1 or more.
         o.paceNanos = std::max<std::int64_t>(1, std::llround(*v * 1e6));
         return std::string();
     }},
    {"--log", "FILE", N_("write the play log (JSON lines) to FILE"),
     "The lines are added after what FILE already holds, never truncated: one JSON object a line with the time "
     "in seconds, the events `game_start`, `level_start`, `question`, `capture`, `level_end`, `game_over` and "
     "`chain`, as mazequiz-play-log(5) describes them.",
     false, "a file name", false, takeFile<&ProgramOptions::logFile>},
    {"--player", "NAME", N_("the player's name in the play log"), "", false, "a name", true,
     takeFile<&ProgramOptions::playerName>},
    {"--seed", "N", N_("start the random numbers at state N (0 to 16777215; default 5)"),
     "The game's own state is 5; another gives other prizes and questions. The play log's `game_start` names "
     "the state (`seed`) when it is not 5, so that `--seed` with it plays the same game again.",
     false, "a number", false,
     [](ProgramOptions& o, const std::string& value, std::ostream&) {
         auto v = parseNumber(value);
         // The upper limit is 2^24 - 1, so the state fits in 24 bits.
         if (!v || *v != std::floor(*v) || *v < 0 || *v > 16777215)
             return std::string("--seed takes a whole number 0 to 16777215");
         o.seed = static_cast<std::uint32_t>(*v);
         return std::string();
     }},
    {"--log-problem", "REASON", "", "", false, "a reason", false, takeFile<&ProgramOptions::logProblem>, true},
    {"--command-name", "NAME", "", "", false, "a name", false, takeFile<&ProgramOptions::commandName>, true},
    {"--headless", "", N_("run without window or sound device on a virtual clock"),
     "As fast as the machine allows, for tests and replayed games; starting another program prints `chain: NAME` "
     "and the arguments it would get instead.",
     false, "", false,
     [](ProgramOptions& o, const std::string&, std::ostream&) {
         o.headless = true;
         return std::string();
     }},
    {"--keys", "FILE", N_("scripted keys, stick and buttons: lines SECONDS WORD..."),
     "At that virtual time the words go into the type-ahead buffer: `up down left right space enter esc "
     "backspace tab f1`...`f10 home end pgup pgdn ins del`, `\"text\"`, `code:N`; also `SECONDS stick X Y`, "
     "`SECONDS button N down|up` and `SECONDS snap FILE` (a screen dump at that moment). `#` starts a comment; "
     "only a regular file is read, line by line.",
     true, "a file name", false, takeFile<&ProgramOptions::keysFile>},
    {"--until", "SECONDS", N_("stop at this virtual time (default: 60 s after the last key line)"), "", true, "seconds",
     true,
     [](ProgramOptions& o, const std::string& value, std::ostream&) {
         auto v = parseNumber(value);
         // Even the limit of 1e9 seconds is 1e18 nanoseconds, which still fits a signed 64-bit
         // count.
         if (!v || *v < 0 || *v > 1e9) return std::string("--until takes seconds, 0 or more");
         o.untilSeconds = *v;
         return std::string();
     }},
    {"--time", "HH:MM:SS.hh", N_("time of day at the start (default 12:00:00.00)"), "", true, "HH:MM:SS.hh", true,
     [](ProgramOptions& o, const std::string& value, std::ostream&) {
         auto t = parseTime(value);
         if (!t) return std::string("--time takes HH:MM:SS or HH:MM:SS.hh, for example 09:05:30.00");
         o.startTime = *t;
         return std::string();
     }},
    {"--time-read", "NS",
     N_("virtual cost of one clock reading in nanoseconds (default\n2500000); smaller plays a faster machine"),
     "The speed calibration counts clock readings.", true, "nanoseconds", true,
     [](ProgramOptions& o, const std::string& value, std::ostream&) {
         auto v = parseNumber(value);
         if (!v || *v != std::floor(*v) || *v < 1 || *v > 1e9)
             return std::string("--time-read takes whole nanoseconds, 1 to 1000000000");
         o.timeReadNanos = static_cast<std::int64_t>(*v);
         return std::string();
     }},
    {"--screen-dump", "FILE", N_("at exit, write the screen as 200 lines of 320 digits 0-3"), "", true, "a file name",
     false, takeFile<&ProgramOptions::screenDump>},
    {"--screenshot", "FILE", N_("at exit, write the screen as a PNG"), "", true, "a file name", false,
     takeFile<&ProgramOptions::screenshot>},
    {"--sound-log", "FILE", N_("write every sound step to FILE"),
     "One line a speaker step: its start and length in sound units and its frequency in Hz or `rest`.", true,
     "a file name", false, takeFile<&ProgramOptions::soundLog>},
    {"--sound-wav", "FILE", N_("record the speaker to a WAV file"), "The WAV has 48,000 samples a second.", true,
     "a file name", false, takeFile<&ProgramOptions::soundWav>},
};

// Only the exact name matches; abbreviations such as "--full" are unknown and give nullptr. The
// pointer leads into the static table and stays valid.
const OptionRow* findOption(std::string_view name) {
    for (const OptionRow& row : Options)
        if (row.name == name) return &row;
    return nullptr;
}

// "--dir DIR", "--fullscreen"
std::string synopsis(const OptionRow& row) {
    return row.argument.empty() ? std::string(row.name) : std::string(row.name) + " " + std::string(row.argument);
}

}  // namespace

std::span<const OptionRow> optionTable() { return Options; }

// Turns lost output into a failing exit status. Output is buffered, so a full disk may show only
// at the flush; this therefore has to come after the last write to standard output. A status that
// is already non-zero is kept.
int checkedExit(std::string_view programName, int status) {
    // Standard output first: its failing write says why.
    errno = 0;
    // errno was cleared just before and is copied right after, so that the reason reported belongs
    // to this flush and not to the one of std::cout.
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    std::cout.flush();
    // ferror also remembers a write that failed earlier. The flush may then succeed, and the
    // message goes out without a reason.
    if (flushed && !std::ferror(stdout) && std::cout) return status;
    std::cerr << programName << ": write error";
    if (!flushed && error != 0) std::cerr << ": " << std::strerror(error);
    std::cerr << "\n";
    return status == 0 ? 1 : status;
}

std::string versionText(std::string_view programName) {
    return std::string(programName) + " " + MQ_VERSION +
           "\n"
           "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

// Builds the --help text. programName selects the key help of the game or the menu, while
// commandName is only the name shown in the usage line.
std::string usageText(std::string_view programName, std::string_view commandName) {
    constexpr std::size_t Indent = 2, Column = 23;
    std::ostringstream s;
    s << fill(tr("Usage: {1} [options]"), {commandName.empty() ? programName : commandName}) << "\n"
      << tr("Started in a game directory without options, runs there in a window.") << "\n\n";
    bool headlessPart = false;
    for (const OptionRow& row : Options) {
        if (row.internal) continue;
        if (row.headlessOnly && !headlessPart) {
            s << tr("Headless options:") << "\n";
            headlessPart = true;
        }
        std::string head = std::string(Indent, ' ') + synopsis(row);
        // Pads to the help column: "  --dir DIR" is 11 characters long and gets 12 blanks. A head
        // of 23 or more still gets one blank, so it never runs into its help.
        head.append(head.size() < Column ? Column - head.size() : 1, ' ');
        std::string help = tr(row.help);
        // Indents each further line of the help to the same column. This is done after
        // translation, so a translated text may break its lines elsewhere.
        for (std::size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1))
            help.insert(at + 1, Column, ' ');
        s << head << help << "\n";
    }
    s << (programName == "utility"
              ? tr("Keys: Up/Down choose a line, Enter opens or edits it, Left/Right change a setting,\n"
                   "Esc goes back (and quits on the first page); in a text line: Backspace, Enter keeps,\n"
                   "Esc cancels; y/n answer a question.\n")
              : tr("Keys: arrows steer, Space pauses, Esc ends the game; in a question Space switches\n"
                   "the answer and Enter gives it.\n"))
      << tr("F11 or Alt+Enter: fullscreen, F12: screenshot (mazequiz-NNN.png in the Pictures folder, else the current directory).") << "\n";
    return s.str();
}

namespace {

// A help text on one line ("\n" marks only where --help breaks it).
std::string oneLine(std::string_view help) {
    std::string s(help);
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

// The help text as a sentence, and what the documents add to it.
std::string docText(const OptionRow& row) {
    // Uses the untranslated help, so the documents stay in English. For --pace this gives "length
    // of one pace unit in milliseconds (default 5). Larger is slower."
    std::string text = oneLine(row.help);
    if (!text.ends_with('.')) text += ".";
    if (!row.more.empty()) text += " " + std::string(row.more);
    return text;
}

// Text for a manual page: `code` in bold, hyphens and backslashes escaped,
// lines of at most 78 columns of which none starts like a request.
std::string roffText(std::string_view text) {
    std::string escaped;
    bool code = false;
    for (char c : text) {
        // Each backquote switches between bold and roman, so a text needs them in pairs; an odd
        // one would leave the rest bold.
        if (c == '`') escaped += (code = !code) ? "\\fB" : "\\fR";
        else if (c == '-') escaped += "\\-";
        else if (c == '\\') escaped += "\\e";
        else escaped += c;
    }
    std::string out, line;
    std::size_t at = 0;
    while (at < escaped.size()) {
        std::size_t end = escaped.find(' ', at);
        if (end == std::string::npos) end = escaped.size();
        const std::string word = escaped.substr(at, end - at);
        // Steps over the blank. After the last word this lies beyond the end and stops the loop.
        at = end + 1;
        // The 1 is the joining blank. Escapes count towards the 78, so printed lines can be
        // shorter, and a longer word gets a line to itself.
        if (!line.empty() && line.size() + 1 + word.size() > 78) {
            out += line + "\n";
            line.clear();
        }
        // roff reads a line starting with a dot or an apostrophe as a request. The zero-width
        // escape put first prevents that, and the next line adds no blank after it.
        if (line.empty() && (word.starts_with('.') || word.starts_with('\''))) line = "\\&";
        line += (line.empty() || line == "\\&" ? "" : " ") + word;
    }
    if (!line.empty()) out += line + "\n";
    return out;
}

std::string roffName(std::string_view name) {
    std::string s;
    for (char c : name) s += c == '-' ? std::string("\\-") : std::string(1, c);
    return s;
}

// Marker lines around the written options.
std::string beginMarker(OptionDocs format, bool headlessOnly) {
    // withOptionsWritten looks for these lines character by character. After a change of wording
    // here, documents that hold the old marker are no longer filled until their markers are
    // changed too.
    const std::string what = headlessOnly ? "the headless runner's options" : "the options of the game and the menu";
    return format == OptionDocs::Markdown ? "<!-- " + what + ", written by mq-option-docs -->\n"
                                          : ".\\\" " + what + ", written by mq-option-docs\n";
}
std::string endMarker(OptionDocs format) {
    return format == OptionDocs::Markdown ? "<!-- end of the options -->\n" : ".\\\" end of the options\n";
}

}  // namespace

// Writes one group of options, general or headless-only, as a Markdown table or as manual page
// entries. Internal rows are left out.
std::string optionsText(OptionDocs format, bool headlessOnly) {
    std::string out = format == OptionDocs::Markdown ? "| Option | Meaning |\n|---|---|\n" : "";
    for (const OptionRow& row : Options) {
        if (row.headlessOnly != headlessOnly || row.internal) continue;
        if (format == OptionDocs::Markdown) {
            std::string text = docText(row);
            // A bare "|" would end the table cell, so a backslash goes before it. The insertion
            // moves the bar to at + 1, and the search resumes at at + 2 so as not to find it
            // again.
            for (std::size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 2))
                text.insert(at, "\\");
            out += "| `" + synopsis(row) + "` | " + text + " |\n";
        } else {
            out += ".TP\n";
            // .BI sets its arguments in turn bold and italic and joins them without a blank. The
            // blank before the argument name therefore stands inside the quotes.
            out += row.argument.empty() ? ".B " + roffName(row.name) + "\n"
                                        : ".BI " + roffName(row.name) + " \" " + std::string(row.argument) + "\"\n";
            out += roffText(docText(row));
        }
    }
    return out;
}

// Replaces what lies between each pair of marker lines with the current options and keeps the
// markers, so that the result can be processed again later. blocks counts the pairs filled; 0
// tells the caller that the text had none.
std::string withOptionsWritten(std::string_view text, OptionDocs format, int& blocks) {
    blocks = 0;
    std::string out(text);
    const std::string end = endMarker(format);
    for (bool headlessOnly : {false, true}) {
        const std::string begin = beginMarker(format, headlessOnly);
        for (std::size_t at = out.find(begin); at != std::string::npos; at = out.find(begin, at)) {
            if (at != 0 && out[at - 1] != '\n') {  // only a whole line is a marker
                at += begin.size();
                continue;
            }
            const std::size_t from = at + begin.size();
            const std::size_t to = out.find(end, from);
            // A begin marker without an end leaves the text after it alone and is not counted. The
            // break ends only this group's search; the other group still gets its turn.
            if (to == std::string::npos) break;
            const std::string written = optionsText(format, headlessOnly);
            out.replace(from, to - from, written);
            // Goes on behind the end marker, reckoned with the length of the new text, since the
            // old one may have been longer or shorter.
            at = from + written.size() + end.size();
            ++blocks;
        }
    }
    return out;
}

// Splits one argument into an operand or an option name with an optional value. An empty argument
// and a lone "-" are operands. The first "--" sets optionsEnded and returns a word with an empty
// name; after it even "--help" is an operand.
CommandWord commandWord(std::string arg, bool& optionsEnded) {
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') return {true, std::move(arg), std::nullopt};
    if (arg == "--") {
        optionsEnded = true;
        return {};
    }
    CommandWord word;
    // Splits at the first "=", so "--log=a=b" has the value "a=b". "--log=" has an empty value,
    // which differs from having none. Arguments with a single dash are not split.
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
        word.value = arg.substr(eq + 1);
        arg.resize(eq);
    }
    word.name = std::move(arg);
    return word;
}

// Applies the options from left to right, so a repeated one overwrites its earlier value. Once
// exitStatus is set the caller must stop with it: 0 after --help or --version, 2 after a bad
// option, whose message has gone to err.
ProgramOptions parseOptions(int argc, const char* const* argv, std::string_view programName, std::ostream& out,
                            std::ostream& err) {
    ProgramOptions o;
    o.programName = std::string(programName);
    o.commandName = o.programName;
    // The launcher names itself first, so that every message has its name.
    if (argc > 1 && std::string_view(argv[1]).starts_with("--command-name=")) o.commandName = argv[1] + 15;
    std::string_view headlessOption;  // the last headless-only option given
    auto bad = [&](const std::string& message) {
        err << o.commandName << ": " << message << "\n"
            << "Try '" << o.commandName << " --help'.\n";
        o.exitStatus = 2;
        return o;
    };
    bool optionsEnded = false;  // after "--" every argument is an operand
    for (int i = 1; i < argc; ++i) {
        CommandWord word = commandWord(argv[i], optionsEnded);
        // Neither program takes operands.
        if (word.operand) return bad("extra operand '" + word.name + "'");
        if (word.name.empty()) continue;  // the "--"
        const std::string& arg = word.name;
        std::optional<std::string>& value = word.value;  // given as --name=value or as the next argument
        const OptionRow* row = findOption(arg);
        // A switch given a value is no option of ours.
        if (!row || (row->argument.empty() && value)) return bad("unknown option '" + std::string(argv[i]) + "'");
        if (!row->argument.empty()) {
            // The next argument is taken whatever it looks like: in "--log --headless" the file
            // name is "--headless".
            if (!value && i + 1 < argc) value = argv[++i];
            // An empty value passes only where the row allows it: --player accepts one, --dir does
            // not.
            if (!value || (value->empty() && !row->emptyAllowed)) return bad(arg + " needs " + std::string(row->needs));
        }
        if (std::string problem = row->take(o, value.value_or(""), out); !problem.empty()) return bad(problem);
        if (o.exitStatus) return o;
        if (row->headlessOnly) headlessOption = row->name;
    }
    // Checked after the loop, so --keys may stand before or after --headless. Of several such
    // options the last one is named.
    if (!headlessOption.empty() && !o.headless) return bad(std::string(headlessOption) + " needs --headless");
    return o;
}

}  // namespace mq
