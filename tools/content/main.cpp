// mazequiz-content: builds the game's data files from readable sources,
// checks a game directory, and converts between data files, pictures and
// sources.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "content/content.h"
#include "devices/files.h"
#include "platform/common/game_directory.h"
#include "platform/common/locale_environment.h"
#include "platform/common/output_file.h"
#include "programs/program_options.h"
#include "text/language.h"

namespace fs = std::filesystem;
using namespace mq::content;
using mq::fill;
using mq::MaxPictureHeight;
using mq::MaxPictureWidth;
using mq::N_;
using mq::pickLanguage;
using mq::PictureBackground;
using mq::PicturePlaceSize;
using mq::PictureSetSize;
using mq::tr;
using mq::useLanguage;

namespace {

// N_ only marks the text for translation; tr looks it up when it is printed, because main picks
// the language after this constant has been set up.
const char* const Usage =
    N_("Usage: mazequiz-content build SOURCE_DIR GAME_DIR [--reset]\n"
       "       mazequiz-content check GAME_DIR\n"
       "       mazequiz-content export DATA_FILE DIR\n"
       "       mazequiz-content import PICTURE.png OUT.txt [--number N] [--palette 0|1]\n"
       "                               [--background 0-15] [--max WxH]\n"
       "                               [--picture-background auto|screen|1|3|drawn]\n"
       "       mazequiz-content add-picture PICTURE GAME_DIR SET NUMBER\n"
       "                               [--picture-background auto|screen|1|3|drawn]\n"
       "       mazequiz-content render GAME_DIR OUT_DIR [--scale N]\n"
       "       mazequiz-content convert [--from windows-1252] TEXT_FILE...\n"
       "       mazequiz-content import-pairs PAIRS.csv GAME_DIR TOPIC [--header|--no-header]\n"
       "                               [--from windows-1252]\n"
       "Builds, checks and converts the data files of mazequiz.\n\n"
       "  --reset               (build) replace the files people changed too\n"
       "  --number N            (import) the picture's number, 0 to 32767\n"
       "  --palette 0|1         (import) the palette the game runs with\n"
       "  --background 0-15     (import) the background colour the game runs with\n"
       "  --max WxH             (import) shrink the picture to fit this size\n"
       "  --picture-background auto|screen|1|3|drawn\n"
       "                        (import, add-picture) what becomes of the picture's own background\n"
       "  --scale N             (render) enlarge the views N times\n"
       "  --from windows-1252   (convert, import-pairs) the files were saved by an ANSI editor\n"
       "                        in Windows-1252\n"
       "  --header, --no-header (import-pairs) the first line names the columns, or it does not\n"
       "  --help                show this text\n"
       "  --version             show the version\n"
       "Options with a value may also be written --scale=N, before or after the\n"
       "other arguments; after -- every argument is a file or folder.\n");

// Standard error itself; std::cerr puts the program's name before each line
// (NamedLines, set up by main).
std::streambuf* plainError = nullptr;

// A usage error: the message and the hint, then status 2.
int badUsage(const std::string& message) {
    // This line goes through NamedLines and so gets the program's name in front.
    std::cerr << message << std::endl;
    // The hint goes around NamedLines and appears without the name. Before main has set
    // plainError, the current buffer of std::cerr serves instead.
    std::ostream(plainError ? plainError : std::cerr.rdbuf())
        << fill(tr("Try '{1} --help'."), {"mazequiz-content"}) << std::endl;
    return 2;
}

// Prints the problems; true when none of them is an error.
bool report(const std::vector<Problem>& problems) {
    // Every problem is printed, also after the first error. An empty list or one of warnings alone
    // gives true.
    bool ok = true;
    for (const Problem& p : problems) {
        std::cout << describe(p) << '\n';
        ok = ok && p.warning;
    }
    return ok;
}

// A whole number from min to max, or nothing.
std::optional<int> wholeNumber(const std::string& text, int min, int max) {
    int v = 0;
    // from_chars takes no leading blank or plus sign and reports overflow through ec. Comparing
    // end with the end of the text refuses trailing characters, so "12x" gives nothing, and so
    // does an empty text.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size() || v < min || v > max) return std::nullopt;
    return v;
}

// For full sources, reading and building both happen in memory and are reported before the first
// file is written, so an error in the sources leaves the game's data files as they were. The data
// files follow, and the build record comes last.
int build(const std::string& src, const std::string& out, bool reset) {
    std::error_code same;
    // With an error code the call does not throw when the game folder does not exist yet; it gives
    // false and the build goes on.
    if (fs::equivalent(src, out, same)) {
        std::cerr << fill(tr("{1} is the source folder itself; a build writes into another folder, nothing changed"),
                          {out})
                  << "\n";
        return 1;
    }
    // A game folder that cannot be listed would look empty: every player file
    // would count as missing and be replaced.
    std::error_code ec;
    // Called only to find out whether the folder can be listed; the list itself is dropped.
    if (fs::exists(out, ec)) folderFiles(out);
    // A folder of pictures alone (an imported picture, say) goes into the
    // set files of the game folder.
    if (onlyPictureSources(src)) return buildPictures(src, out);
    std::vector<Problem> problems;
    const Sources s = readSources(src, problems);
    if (!report(problems)) return 1;
    const auto files = buildFiles(s, problems);
    if (!report(problems)) return 1;
    fs::create_directories(out, ec);
    // The plan is made before the first write, while the folder still shows which files were
    // changed since the last build.
    const BuildPlan plan = planBuild(out, files, reset);
    for (const auto& [name, bytes] : files) {
        // Kept files are passed over, so the changes of the menu or the game survive. With --reset
        // the plan decides anew what is kept.
        if (std::find(plan.kept.begin(), plan.kept.end(), name) != plan.kept.end()) continue;
        std::string error;
        if (!writeFile((fs::path(out) / name).string(), bytes, &error)) {
            std::cerr << fill(tr("{1}: cannot be written: {2}"), {out + "/" + name, error}) << "\n";
            return 1;
        }
    }
    // Written only after all data files succeeded. When one of them fails, the function has
    // returned already and the record of the earlier build stays in place.
    std::string error;
    if (!writeFile((fs::path(out) / BuildRecordName).string(), plan.record, &error)) {
        std::cerr << fill(tr("{1}: cannot be written: {2}"), {out + "/" + BuildRecordName, error}) << "\n";
        return 1;
    }
    // The count leaves out the kept files: 12 built and 2 kept are reported as 10. Every name in
    // plan.kept must be one of files, or this unsigned difference is wrong.
    std::cout << fill(tr("built {1} data files in {2}"), {std::to_string(files.size() - plan.kept.size()), out})
              << '\n';
    if (!plan.kept.empty()) {
        std::string names;
        for (const std::string& name : plan.kept) names += (names.empty() ? "" : " ") + name;
        std::cout
            << fill(
                   tr(plan.kept.size() == 1
                          ? N_("kept {1} (changed since the last build, by the menu or the game; --reset replaces it)")
                          : N_("kept {1} (changed since the last build, by the menu or the game; --reset replaces them)")),
                   {names})
            << "\n";
    }
    return 0;
}

// Warnings are printed but do not change the result: a folder with warnings alone still gets the
// closing line and status 0.
int check(const std::string& dir) {
    const auto problems = checkDirectory(dir);
    const bool ok = report(problems);
    if (ok) std::cout << fill(tr("{1}: all rules hold"), {dir}) << "\n";
    return ok ? 0 : 1;
}

int exportData(const std::string& file, const std::string& dir) {
    std::string text, why;
    if (const mq::FileStatus s = mq::readRegularFile(
            file, [&](std::string_view piece) { text.append(piece); }, why);
        s != mq::FileStatus::Ok) {
        // For a missing file the system's own text for ENOENT is shown; for the other failures the
        // reason is the one readRegularFile left in why.
        std::cerr << fill(tr("{1}: cannot be read: {2}"),
                          {file, s == mq::FileStatus::NotFound ? std::strerror(ENOENT) : why})
                  << "\n";
        return 1;
    }
    // exportFile compares with lower-case names, so "MZ.DAT" is lowered first. The cast to
    // unsigned char is needed because tolower is undefined for negative char values.
    std::string name = fs::path(file).filename().string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::vector<Problem> problems;
    const auto sources = exportFile(name, text, problems);
    // Writing starts only when there is no error at all. If one figure of mz.dat is reported as an
    // error, the texts already made from the file are dropped too.
    if (!report(problems) || sources.empty()) return 1;
    std::error_code ec;
    // The error code is not looked at: a folder that could not be made shows up when the first
    // file is written below.
    fs::create_directories(dir, ec);
    // Here text is the source to write; it hides the data file's bytes of the same name.
    for (const auto& [n, text] : sources) {
        std::string error;
        if (!writeFile((fs::path(dir) / n).string(), text, &error)) {
            std::cerr << fill(tr("{1}: cannot be written: {2}"), {dir + "/" + n, error}) << "\n";
            return 1;
        }
        std::cout << fill(tr("wrote {1}"), {(fs::path(dir) / n).string()}) << '\n';
    }
    return 0;
}

// Turns a picture into a source text in the form exportFile writes, one character per pixel and
// without a scale. A failed import returns before the output file is touched.
int importPicture(const std::string& png, const std::string& outFile, const ImportOptions& o, int number) {
    Art art;
    std::string error;
    if (!importPng(png, o, art, error)) {
        std::cerr << png << ": " << error << '\n';
        return 1;
    }
    // The whole text is put together in memory first, so the output file is opened only once its
    // content is complete.
    std::ostringstream out;
    out << "picture " << number << '\n';
    for (int y = 0; y < art.height; ++y) {
        for (int x = 0; x < art.width; ++x) out << ArtChars[art.at(x, y)];
        out << '\n';
    }
    // The output is what the command line names: written into, never replaced.
    if (!mq::writeOutputFile(outFile, out.str(), error)) {
        std::cerr << fill(tr("{1}: cannot be written: {2}"), {outFile, error}) << "\n";
        return 1;
    }
    std::cout << fill(tr("wrote {1}: {2} x {3}"), {outFile, std::to_string(art.width), std::to_string(art.height)})
              << '\n';
    return 0;
}

// Draws from the raw files without going through exportFile, so offsets here count from the start
// of each file, header included. Only mz.dat is required; settings, titles and picture sets may be
// missing.
int render(const std::string& dir, const std::string& out, int scale) {
    auto mz = readFileNoCase(dir, "mz.dat");
    if (!mz) {
        std::cerr << fill(tr("{1}: no mz.dat"), {dir}) << "\n";
        return 1;
    }
    // These values stay when parms.dat is missing or has fewer than 27 bytes.
    int background = 0, palette = 1, topic = 0;
    if (auto parms = readFileNoCase(dir, "parms.dat"); parms && parms->size() >= 27) {
        // The remainder and the masks force any byte into its range: a background of 17 becomes 1,
        // and a topic of 9 becomes 1.
        background = static_cast<unsigned char>((*parms)[21]) % 16;
        palette = static_cast<unsigned char>((*parms)[23]) & 1;
        topic = static_cast<unsigned char>((*parms)[19]) & 7;
    }
    // The title of the chosen topic, as the level screen shows it.
    std::string title;
    if (auto titles = readFileNoCase(dir, "titles.txt")) {
        mq::ItemReader items(*titles);
        // Each string read replaces the one before, so topic + 1 reads leave the wanted title:
        // topic 2 reads three strings and keeps the third.
        for (int t = 0; t <= topic && items.readString(title); ++t) {
        }
        // A title of more than 38 characters is dropped whole, not cut, and the mazes are drawn
        // with an empty one.
        if (title.size() > 38) title.clear();
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    // Writes OUT/NAME; false after telling why it could not.
    auto write = [&](const std::string& name, const Art& art, int pixelScale) {
        const std::string path = (fs::path(out) / name).string();
        std::string error;
        // Background and palette are captured, so all views share the same colours. The
        // enlargement is a parameter because the sheet of all mazes does not use the scale of the
        // others.
        if (writePng(path, art, background, palette, pixelScale, error)) return true;
        std::cerr << path << ": " << error << '\n';
        return false;
    };
    std::vector<Art> mazes;
    for (int m = 0; m < 9; ++m) {
        // Each maze is kept after writing, because the sheet below is put together from the same
        // nine pictures. The copying there counts on 320 x 200 pixels for each.
        mazes.push_back(renderMaze(*mz, m, title));
        if (!write("maze" + std::to_string(m) + ".png", mazes.back(), scale)) return 1;
    }
    // All nine on one sheet, three by three.
    Art sheet{3 * 320 + 8, 3 * 200 + 8,
              std::vector<std::uint8_t>(static_cast<std::size_t>((3 * 320 + 8) * (3 * 200 + 8)), 0)};
    // A step of 324 across and 204 down leaves 4 pixels of colour 0 between neighbours. Maze 5 is
    // in row 1, column 2, so it starts at x = 648, y = 204. Three mazes and two gaps give the
    // sheet its 968 x 608 pixels.
    for (int m = 0; m < 9; ++m) {
        const Art& a = mazes[static_cast<std::size_t>(m)];
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                sheet.pixels[static_cast<std::size_t>((m / 3 * 204 + y) * sheet.width + m % 3 * 324 + x)] = a.at(x, y);
    }
    // The sheet is written at scale 1 whatever --scale says. If it fails, the figures are not
    // drawn any more.
    if (!write("mazes.png", sheet, 1) || !write("figures.png", renderFigures(*mz), scale)) return 1;
    // The quiz pictures of every set, six to a row.
    std::vector<Art> pictures;
    for (int set = 0; set < 100; ++set) {
        auto bytes = readFileNoCase(dir, "set" + std::to_string(set) + ".dat");
        // A missing set is passed over without a message. The 7 bytes are the header in front of
        // the data, so a shorter file has nothing to show.
        if (!bytes || bytes->size() < 7) continue;
        std::vector<std::uint8_t> data(PictureSetSize, 0);
        // Copies at most one set's worth of bytes. A shorter file leaves zeros behind its data, so
        // the six places can be cut out whatever the file's length.
        std::copy_n(bytes->begin() + 7, std::min<std::size_t>(bytes->size() - 7, PictureSetSize), data.begin());
        for (int p = 0; p < 6; ++p) {
            auto a = blockArt(std::span<const std::uint8_t>(data).subspan(
                static_cast<std::size_t>(PicturePlaceSize * p), PicturePlaceSize));
            // Places with larger pictures are skipped, which also bounds the cell size computed
            // from the pictures below.
            if (a && a->width > 0 && a->width <= MaxPictureWidth && a->height <= MaxPictureHeight)
                pictures.push_back(*a);
        }
    }
    // Without a single picture no pictures.png is written, and the run still succeeds.
    if (!pictures.empty()) {
        int cellW = 0, cellH = 0;
        // All cells have one size, taken from the widest and the highest picture, which may be two
        // different ones. The added 8 gives a margin of 4 pixels on each side.
        for (const Art& a : pictures) cellW = std::max(cellW, a.width + 8), cellH = std::max(cellH, a.height + 8);
        // Adding 5 rounds up: 6 pictures need 11 / 6 = 1 row, 7 pictures need 12 / 6 = 2.
        const int rows = (static_cast<int>(pictures.size()) + 5) / 6;
        Art sheet{6 * cellW, rows * cellH,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(6 * cellW * rows * cellH), 0)};
        // Picture 8 goes to row 1, column 2, so its top left pixel is at x = 2 * cellW + 4, y =
        // cellH + 4. Smaller pictures stay at the top left of their cell.
        for (std::size_t i = 0; i < pictures.size(); ++i)
            for (int y = 0; y < pictures[i].height; ++y)
                for (int x = 0; x < pictures[i].width; ++x)
                    sheet.pixels[static_cast<std::size_t>((static_cast<int>(i) / 6 * cellH + 4 + y) * sheet.width +
                                                          static_cast<int>(i) % 6 * cellW + 4 + x)] =
                        pictures[i].at(x, y);
        if (!write("pictures.png", sheet, scale)) return 1;
    }
    std::cout << fill(tr("rendered the mazes, figures and pictures into {1}"), {out}) << '\n';
    return 0;
}

// The options, each with the commands that take it.
struct ContentOption {
    std::string_view name;
    // Decides whether readCommandLine may take the next argument as the value, and whether
    // "=value" is refused.
    bool takesValue;
    // Empty for --help and --version, which end the program before the commands are compared.
    std::string_view commands;  // separated by blanks
};
// An entry makes an option known to the parser, but its value is checked and used only in
// runCommand, so a new option needs code there too.
constexpr ContentOption ContentOptions[] = {
    {"--help", false, ""},
    {"--version", false, ""},
    {"--reset", false, "build"},
    {"--number", true, "import"},
    {"--palette", true, "import"},
    {"--background", true, "import"},
    {"--max", true, "import"},
    {"--picture-background", true, "import add-picture"},
    {"--scale", true, "render"},
    {"--from", true, "convert import-pairs"},
    {"--header", false, "import-pairs"},
    {"--no-header", false, "import-pairs"},
};

// Each command with its operands: how many, and their names for a message.
struct ContentCommand {
    std::string_view name;
    // Counted without the command itself.
    std::size_t operands;
    // When true, operands is a minimum and any further ones are accepted.
    bool orMore;
    std::string_view operandNames;
};
// runCommand treats every command without a branch of its own as import-pairs, so a new entry here
// must get a branch there.
constexpr ContentCommand ContentCommands[] = {
    {"build", 2, false, "SOURCE_DIR GAME_DIR"},
    {"check", 1, false, "GAME_DIR"},
    {"export", 2, false, "DATA_FILE DIR"},
    {"import", 2, false, "PICTURE.png OUT.txt"},
    {"add-picture", 4, false, "PICTURE GAME_DIR SET NUMBER"},
    {"render", 2, false, "GAME_DIR OUT_DIR"},
    {"convert", 1, true, "TEXT_FILE..."},
    {"import-pairs", 3, false, "PAIRS.csv GAME_DIR TOPIC"},
};

// Compares whole words, not parts: "import" is not found in "convert import-pairs".
bool takesCommand(std::string_view commands, std::string_view command) {
    for (std::size_t at = 0; at < commands.size();) {
        // At the last word find gives npos, which min turns into the length of the list. The step
        // below then moves past the end and the loop stops.
        const std::size_t end = std::min(commands.find(' ', at), commands.size());
        if (commands.substr(at, end - at) == command) return true;
        at = end + 1;
    }
    return false;
}

// The command line read the way of GNU programs: options anywhere, as
// --name=value or --name value; "--" ends them. The options in their order.
struct CommandLine {
    std::vector<std::string> operands;  // the command first
    // The names are views into ContentOptions, which lasts for the whole run. An option without a
    // value is stored with an empty string.
    std::vector<std::pair<std::string_view, std::string>> options;

    // The value of the last NAME given, if any.
    const std::string* last(std::string_view name) const {
        // Searching from the back lets a later option override an earlier one: "--scale 2 --scale
        // 4" gives 4. The pointer stays valid only while options is not changed.
        for (auto it = options.rbegin(); it != options.rend(); ++it)
            if (it->first == name) return &it->second;
        return nullptr;
    }
};

// Reads the arguments; a status when the program ends at once (--help,
// --version, a usage error; the text written).
std::optional<int> readCommandLine(int argc, char** argv, CommandLine& line) {
    // Lives outside the loop because the "--" has to affect all words after it.
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        mq::CommandWord word = mq::commandWord(argv[i], optionsEnded);
        if (word.operand) {
            line.operands.push_back(word.name);
            continue;
        }
        if (word.name.empty()) continue;  // the "--"
        const std::string& arg = word.name;
        std::optional<std::string>& value = word.value;
        const ContentOption* option = nullptr;
        // Only the full name matches; a shortened one such as "--pal" is reported as unknown.
        for (const ContentOption& o : ContentOptions)
            if (o.name == arg) option = &o;
        // Quotes the argument as typed, with any "=value" part.
        if (!option) return badUsage(fill(tr("unknown option '{1}'"), {argv[i]}));
        if (!option->takesValue && value) return badUsage(fill(tr("{1} takes no value"), {arg}));
        if (option->takesValue && !value) {
            if (i + 1 >= argc) return badUsage(fill(tr("{1} needs a value"), {arg}));
            // The next argument is taken as it is, even when it begins with dashes: in "--number
            // -5" the value is "-5", which the range check in runCommand refuses.
            value = argv[++i];
        }
        // Takes effect as soon as it is met, so help appears even with a missing or unknown
        // command. An unknown option further left is still reported first.
        if (option->name == "--help") {
            std::cout << tr(Usage);
            return 0;
        }
        if (option->name == "--version") {
            std::cout << mq::versionText("mazequiz-content");
            return 0;
        }
        // The name stored is the one from the table, because word ends with this pass of the loop
        // and a view into it would dangle.
        line.options.emplace_back(option->name, value.value_or(""));
    }
    if (line.operands.empty()) return badUsage(tr("a command is missing"));
    const std::string& command = line.operands[0];
    const ContentCommand* shape = nullptr;
    for (const ContentCommand& c : ContentCommands)
        if (c.name == command) shape = &c;
    if (!shape) return badUsage(fill(tr("unknown command '{1}'"), {command}));
    // Options can stand before the command, as in "--scale 3 render GAME OUT", so whether they fit
    // it is tested only after all arguments are read. The search in the table cannot miss, since
    // each stored name came from there.
    for (const auto& [name, value] : line.options)
        if (!takesCommand(
                std::find_if(std::begin(ContentOptions), std::end(ContentOptions),
                             [&](const ContentOption& o) { return o.name == name; })
                    ->commands,
                command))
            return badUsage(fill(tr("{1} is not an option of {2}"), {std::string(name), command}));
    // The command itself is not counted.
    const std::size_t given = line.operands.size() - 1;
    // Operand 0 is the command, so index operands + 1 is the first one too many: for "check A B"
    // that is operands[2], the B.
    if (given > shape->operands && !shape->orMore)
        return badUsage(fill(tr("extra operand '{1}'"), {line.operands[shape->operands + 1]}));
    if (given < shape->operands)
        return badUsage(fill(tr("{1} takes {2}"), {command, std::string(shape->operandNames)}));
    // From here on the command is known and has enough operands, so runCommand can index them
    // without testing.
    return std::nullopt;
}

// The command with its options, the line read and found well-formed.
int runCommand(const CommandLine& line) {
    const std::string& cmd = line.operands[0];
    const std::vector<std::string> args(line.operands.begin() + 1, line.operands.end());
    // Without the option the choice is Automatic; an empty result stands for a name that is not
    // known, which the callers turn into a usage error.
    auto background = [&]() -> std::optional<PictureBackground> {
        const std::string* v = line.last("--picture-background");
        return v ? pictureBackgroundNamed(*v) : PictureBackground::Automatic;
    };
    // --from: false when not given, nothing when it names another character set.
    auto fromWindows1252 = [&]() -> std::optional<bool> {
        const std::string* v = line.last("--from");
        if (!v) return false;
        if (*v != "windows-1252") return std::nullopt;
        return true;
    };
    if (cmd == "build") return build(args[0], args[1], line.last("--reset") != nullptr);
    if (cmd == "check") return check(args[0]);
    if (cmd == "export") return exportData(args[0], args[1]);
    if (cmd == "import") {
        // Options not given leave these fields at the defaults of ImportOptions.
        ImportOptions o;
        int number = 0;
        if (const std::string* v = line.last("--number")) {
            auto n = wholeNumber(*v, 0, 32767);
            if (!n) return badUsage(tr("--number takes a picture number from 0 to 32767"));
            number = *n;
        }
        if (const std::string* v = line.last("--palette")) {
            auto n = wholeNumber(*v, 0, 1);
            if (!n) return badUsage(tr("--palette takes 0 or 1"));
            o.palette = *n;
        }
        if (const std::string* v = line.last("--background")) {
            auto n = wholeNumber(*v, 0, 15);
            if (!n) return badUsage(tr("--background takes a colour from 0 to 15"));
            o.background = *n;
        }
        if (const std::string* v = line.last("--max")) {
            // Splits at the first 'x': "320x200" gives "320" and "200". Without an 'x' both parts
            // are empty results, and in "320x200x2" the second part "200x2" is no whole number, so
            // both forms are refused.
            const auto x = v->find('x');
            auto w = x == std::string::npos ? std::nullopt : wholeNumber(v->substr(0, x), 1, MaxPictureWidth);
            auto h = x == std::string::npos ? std::nullopt : wholeNumber(v->substr(x + 1), 1, MaxPictureHeight);
            if (!w || !h)
                return badUsage(fill(tr("--max takes WxH, at most {1}x{2}"),
                                     {std::to_string(MaxPictureWidth), std::to_string(MaxPictureHeight)}));
            o.maxWidth = *w;
            o.maxHeight = *h;
        }
        const auto choice = background();
        if (!choice) return badUsage(tr("--picture-background takes auto, screen, 1, 3 or drawn"));
        o.choice = *choice;
        return importPicture(args[0], args[1], o, number);
    }
    if (cmd == "add-picture") {
        // Set and place together make the picture's number, 6 * set + place: picture 20 is place 2
        // of set 3. The highest set is 32767 / 6 = 5461, the same limit as in exportFile.
        auto set = wholeNumber(args[2], 0, 32767 / 6);
        auto place = wholeNumber(args[3], 0, 5);
        if (!set) return badUsage(fill(tr("add-picture takes a set number from 0 to {1}"), {std::to_string(32767 / 6)}));
        if (!place) return badUsage(tr("add-picture takes a place number from 0 to 5"));
        const auto choice = background();
        if (!choice) return badUsage(tr("--picture-background takes auto, screen, 1, 3 or drawn"));
        return addPicture(args[0], args[1], *set, *place, *choice);
    }
    if (cmd == "render") {
        const std::string* v = line.last("--scale");
        // Without the option the views are enlarged twice.
        auto scale = v ? wholeNumber(*v, 1, 8) : std::optional<int>(2);
        if (!scale) return badUsage(tr("--scale takes a whole number from 1 to 8"));
        return render(args[0], args[1], *scale);
    }
    if (cmd == "convert") {
        const auto windows = fromWindows1252();
        // This asks whether there is a result, not whether it is true: a false inside means that
        // --from was not given and is a valid answer.
        if (!windows) return badUsage(tr("convert --from takes windows-1252"));
        return convertEditorFiles(args, *windows);
    }
    // import-pairs
    const auto windows = fromWindows1252();
    if (!windows) return badUsage(tr("import-pairs --from takes windows-1252"));
    // Stays -1 when neither option is given, which leaves the question of a header line open for
    // importPairsIntoTopic.
    int header = -1;
    // The two options contradict each other, so the last of either counts. Two calls of last could
    // not tell which came later, hence the walk over all options in order.
    for (const auto& [name, value] : line.options)
        if (name == "--header" || name == "--no-header") header = name == "--header" ? 1 : 0;
    auto topic = wholeNumber(args[2], 0, 7);
    if (!topic) return badUsage(tr("import-pairs takes a topic number from 0 to 7"));
    return importPairsIntoTopic(args[0], args[1], *topic, header, *windows);
}

// Starts every line written to standard error with the program's name, as
// the messages of the system's other programs do.
class NamedLines : public std::streambuf {
public:
    // Sets up no put area, so each character written to the stream arrives in overflow one at a
    // time. The target is borrowed and must outlive this object.
    NamedLines(std::streambuf* to, std::string prefix) : to_(to), prefix_(std::move(prefix)) {}

protected:
    int overflow(int c) override {
        // A call without a character has nothing to write and must report success, for which
        // not_eof gives a value other than eof.
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        // The name is written when the first character of a line arrives, not right after the line
        // end. So "a" and "b" on two lines both get it, and no lone name is left after the last
        // line.
        if (atLineStart_ &&
            to_->sputn(prefix_.data(), static_cast<std::streamsize>(prefix_.size())) !=
                static_cast<std::streamsize>(prefix_.size()))
            return traits_type::eof();
        // Set only after the name was written in full; after a failure the next character tries
        // again.
        atLineStart_ = c == '\n';
        return to_->sputc(static_cast<char>(c));
    }
    // There is nothing held back here, so a flush only has to reach the target.
    int sync() override { return to_->pubsync(); }

private:
    std::streambuf* to_;
    std::string prefix_;
    // True from the start, so that the very first line gets the name too.
    bool atLineStart_ = true;
};

}  // namespace

int main(int argc, char** argv) {
    // Comes first, so that the messages of the argument parser are translated as well.
    useLanguage(pickLanguage(mq::environmentLanguages(), ""));
    // Keeps the original buffer for three uses: the target of NamedLines, the hint in badUsage,
    // and putting std::cerr back at the end.
    plainError = std::cerr.rdbuf();
    NamedLines named(plainError, "mazequiz-content: ");
    std::cerr.rdbuf(&named);
    int status = 0;
    try {
        CommandLine line;
        // A result means the run is over, and it may be 0, as after --help; therefore its presence
        // is tested and not its value.
        if (const auto ended = readCommandLine(argc, argv, line)) status = *ended;
        else status = runCommand(line);
    } catch (const ReadFailure& e) {
        // The text of a ReadFailure is put in place of the name, so it has to say what could not
        // be read and not be a whole sentence.
        std::cerr << fill(tr("cannot read {1}; nothing changed"), {e.what()}) << "\n";
        status = 1;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        status = 1;
    }
    // Has to happen before named goes out of scope: std::cerr lives longer and would otherwise be
    // left with a pointer to a destroyed buffer.
    std::cerr.rdbuf(plainError);
    return mq::checkedExit("mazequiz-content", status);
}
