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
#include "platform/host/directory.h"
#include "platform/host/locale_environment.h"
#include "platform/host/output_file.h"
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

int usage() {
    std::cerr << tr(
        "usage: mazequiz-content build SOURCE_DIR GAME_DIR [--reset]\n"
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
        "                               [--from windows-1252]\n");
    return 2;
}

// Prints the problems; true when none of them is an error.
bool report(const std::vector<Problem>& problems) {
    bool ok = true;
    for (const Problem& p : problems) {
        std::cout << describe(p) << '\n';
        ok = ok && p.warning;
    }
    return ok;
}

// A usage error: the message, then status 2.
int badUsage(const std::string& message) {
    std::cerr << "mazequiz-content: " << message << '\n';
    return 2;
}

// A whole number from min to max, or nothing.
std::optional<int> wholeNumber(const std::string& text, int min, int max) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size() || v < min || v > max) return std::nullopt;
    return v;
}

int build(const std::string& src, const std::string& out, bool reset) {
    std::error_code same;
    if (fs::equivalent(src, out, same)) {
        std::cerr << "mazequiz-content: "
                  << fill(tr("{1} is the source folder itself; a build writes into another folder, nothing changed"),
                          {out})
                  << "\n";
        return 1;
    }
    // A game folder that cannot be listed would look empty: every player file
    // would count as missing and be replaced.
    std::error_code ec;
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
    const BuildPlan plan = planBuild(out, files, reset);
    for (const auto& [name, bytes] : files) {
        if (std::find(plan.kept.begin(), plan.kept.end(), name) != plan.kept.end()) continue;
        std::string error;
        if (!writeFile((fs::path(out) / name).string(), bytes, &error)) {
            std::cerr << fill(tr("{1}: cannot be written: {2}"), {out + "/" + name, error}) << "\n";
            return 1;
        }
    }
    std::string error;
    if (!writeFile((fs::path(out) / BuildRecordName).string(), plan.record, &error)) {
        std::cerr << fill(tr("{1}: cannot be written: {2}"), {out + "/" + BuildRecordName, error}) << "\n";
        return 1;
    }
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
        std::cerr << fill(tr("{1}: cannot be read: {2}"),
                          {file, s == mq::FileStatus::NotFound ? std::strerror(ENOENT) : why})
                  << "\n";
        return 1;
    }
    std::string name = fs::path(file).filename().string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::vector<Problem> problems;
    const auto sources = exportFile(name, text, problems);
    if (!report(problems) || sources.empty()) return 1;
    std::error_code ec;
    fs::create_directories(dir, ec);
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

int importPicture(int argc, char** argv) {
    ImportOptions o;
    int number = 0;
    for (int i = 4; i < argc; ++i) {
        const std::string a = argv[i];
        if (a != "--number" && a != "--palette" && a != "--background" && a != "--max" && a != "--picture-background")
            return usage();
        if (i + 1 >= argc) return badUsage(fill(tr("{1} needs a value"), {a}));
        const std::string v = argv[++i];
        if (a == "--number") {
            auto n = wholeNumber(v, 0, 32767);
            if (!n) return badUsage(tr("--number takes a picture number from 0 to 32767"));
            number = *n;
        } else if (a == "--palette") {
            auto n = wholeNumber(v, 0, 1);
            if (!n) return badUsage(tr("--palette takes 0 or 1"));
            o.palette = *n;
        } else if (a == "--picture-background") {
            auto c = pictureBackgroundNamed(v);
            if (!c) return badUsage(tr("--picture-background takes auto, screen, 1, 3 or drawn"));
            o.choice = *c;
        } else if (a == "--background") {
            auto n = wholeNumber(v, 0, 15);
            if (!n) return badUsage(tr("--background takes a colour from 0 to 15"));
            o.background = *n;
        } else {
            const auto x = v.find('x');
            auto w = x == std::string::npos ? std::nullopt : wholeNumber(v.substr(0, x), 1, MaxPictureWidth);
            auto h = x == std::string::npos ? std::nullopt : wholeNumber(v.substr(x + 1), 1, MaxPictureHeight);
            if (!w || !h)
                return badUsage(fill(tr("--max takes WxH, at most {1}x{2}"),
                                     {std::to_string(MaxPictureWidth), std::to_string(MaxPictureHeight)}));
            o.maxWidth = *w;
            o.maxHeight = *h;
        }
    }
    Art art;
    std::string error;
    if (!importPng(argv[2], o, art, error)) {
        std::cerr << argv[2] << ": " << error << '\n';
        return 1;
    }
    std::ostringstream out;
    out << "picture " << number << '\n';
    for (int y = 0; y < art.height; ++y) {
        for (int x = 0; x < art.width; ++x) out << ArtChars[art.at(x, y)];
        out << '\n';
    }
    // The output is what the command line names: written into, never replaced.
    if (!mq::writeOutputFile(argv[3], out.str(), error)) {
        std::cerr << fill(tr("{1}: cannot be written: {2}"), {argv[3], error}) << "\n";
        return 1;
    }
    std::cout << fill(tr("wrote {1}: {2} x {3}"), {argv[3], std::to_string(art.width), std::to_string(art.height)})
              << '\n';
    return 0;
}

int render(const std::string& dir, const std::string& out, int scale) {
    auto mz = readFileNoCase(dir, "mz.dat");
    if (!mz) {
        std::cerr << fill(tr("{1}: no mz.dat"), {dir}) << "\n";
        return 1;
    }
    int background = 0, palette = 1, topic = 0;
    if (auto parms = readFileNoCase(dir, "parms.dat"); parms && parms->size() >= 27) {
        background = static_cast<unsigned char>((*parms)[21]) % 16;
        palette = static_cast<unsigned char>((*parms)[23]) & 1;
        topic = static_cast<unsigned char>((*parms)[19]) & 7;
    }
    // The title of the chosen topic, as the level screen shows it.
    std::string title;
    if (auto titles = readFileNoCase(dir, "titles.txt")) {
        mq::ItemReader items(*titles);
        for (int t = 0; t <= topic && items.readString(title); ++t) {
        }
        if (title.size() > 38) title.clear();
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    // Writes OUT/NAME; false after telling why it could not.
    auto write = [&](const std::string& name, const Art& art, int pixelScale) {
        const std::string path = (fs::path(out) / name).string();
        std::string error;
        if (writePng(path, art, background, palette, pixelScale, error)) return true;
        std::cerr << path << ": " << error << '\n';
        return false;
    };
    std::vector<Art> mazes;
    for (int m = 0; m < 9; ++m) {
        mazes.push_back(renderMaze(*mz, m, title));
        if (!write("maze" + std::to_string(m) + ".png", mazes.back(), scale)) return 1;
    }
    // All nine on one sheet, three by three.
    Art sheet{3 * 320 + 8, 3 * 200 + 8,
              std::vector<std::uint8_t>(static_cast<std::size_t>((3 * 320 + 8) * (3 * 200 + 8)), 0)};
    for (int m = 0; m < 9; ++m) {
        const Art& a = mazes[static_cast<std::size_t>(m)];
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                sheet.pixels[static_cast<std::size_t>((m / 3 * 204 + y) * sheet.width + m % 3 * 324 + x)] = a.at(x, y);
    }
    if (!write("mazes.png", sheet, 1) || !write("figures.png", renderFigures(*mz), scale)) return 1;
    // The quiz pictures of every set, six to a row.
    std::vector<Art> pictures;
    for (int set = 0; set < 100; ++set) {
        auto bytes = readFileNoCase(dir, "set" + std::to_string(set) + ".dat");
        if (!bytes || bytes->size() < 7) continue;
        std::vector<std::uint8_t> data(PictureSetSize, 0);
        std::copy_n(bytes->begin() + 7, std::min<std::size_t>(bytes->size() - 7, PictureSetSize), data.begin());
        for (int p = 0; p < 6; ++p) {
            auto a = blockArt(std::span<const std::uint8_t>(data).subspan(
                static_cast<std::size_t>(PicturePlaceSize * p), PicturePlaceSize));
            if (a && a->width > 0 && a->width <= MaxPictureWidth && a->height <= MaxPictureHeight)
                pictures.push_back(*a);
        }
    }
    if (!pictures.empty()) {
        int cellW = 0, cellH = 0;
        for (const Art& a : pictures) cellW = std::max(cellW, a.width + 8), cellH = std::max(cellH, a.height + 8);
        const int rows = (static_cast<int>(pictures.size()) + 5) / 6;
        Art sheet{6 * cellW, rows * cellH,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(6 * cellW * rows * cellH), 0)};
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

}  // namespace

int main(int argc, char** argv) {
    useLanguage(pickLanguage(mq::environmentLanguages(), ""));
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "--version") {
        std::cout << mq::versionText("mazequiz-content");
        return 0;
    }
    try {
        if (cmd == "build" && (argc == 4 || (argc == 5 && std::string(argv[4]) == "--reset")))
            return build(argv[2], argv[3], argc == 5);
        if (cmd == "check" && argc == 3) return check(argv[2]);
        if (cmd == "export" && argc == 4) return exportData(argv[2], argv[3]);
        if (cmd == "import" && argc >= 4) return importPicture(argc, argv);
        if (cmd == "add-picture" && (argc == 6 || argc == 8)) {
            auto set = wholeNumber(argv[4], 0, 32767 / 6);
            auto place = wholeNumber(argv[5], 0, 5);
            if (!set)
                return badUsage(fill(tr("add-picture takes a set number from 0 to {1}"), {std::to_string(32767 / 6)}));
            if (!place) return badUsage(tr("add-picture takes a place number from 0 to 5"));
            std::optional<PictureBackground> choice = PictureBackground::Automatic;
            if (argc == 8) {
                if (std::string(argv[6]) != "--picture-background") return usage();
                choice = pictureBackgroundNamed(argv[7]);
                if (!choice) return badUsage(tr("--picture-background takes auto, screen, 1, 3 or drawn"));
            }
            return addPicture(argv[2], argv[3], *set, *place, *choice);
        }
        if (cmd == "convert" && argc >= 3) {
            std::vector<std::string> files(argv + 2, argv + argc);
            bool fromWindows1252 = false;
            if (files[0] == "--from" || files[0].starts_with("--from=")) {
                const std::string from = files[0] == "--from" ? (files.size() > 1 ? files[1] : "") : files[0].substr(7);
                if (from != "windows-1252") return badUsage(tr("convert --from takes windows-1252"));
                files.erase(files.begin(), files.begin() + (files[0] == "--from" ? 2 : 1));
                fromWindows1252 = true;
            }
            if (files.empty()) return usage();
            return convertEditorFiles(files, fromWindows1252);
        }
        if (cmd == "import-pairs" && argc >= 5) {
            int header = -1;
            bool fromWindows1252 = false;
            for (int i = 5; i < argc; ++i) {
                const std::string a = argv[i];
                if (a == "--header" || a == "--no-header") header = a == "--header" ? 1 : 0;
                else if (a == "--from" && i + 1 < argc && std::string(argv[i + 1]) == "windows-1252")
                    fromWindows1252 = true, ++i;
                else if (a == "--from=windows-1252") fromWindows1252 = true;
                else if (a == "--from" || a.starts_with("--from="))
                    return badUsage(tr("import-pairs --from takes windows-1252"));
                else return usage();
            }
            auto topic = wholeNumber(argv[4], 0, 7);
            if (!topic) return badUsage(tr("import-pairs takes a topic number from 0 to 7"));
            return importPairsIntoTopic(argv[2], argv[3], *topic, header, fromWindows1252);
        }
        if (cmd == "render" && (argc == 4 || (argc == 6 && std::string(argv[4]) == "--scale"))) {
            auto scale = argc == 6 ? wholeNumber(argv[5], 1, 8) : std::optional<int>(2);
            if (!scale) return badUsage(tr("--scale takes a whole number from 1 to 8"));
            return render(argv[2], argv[3], *scale);
        }
    } catch (const ReadFailure& e) {
        std::cerr << "mazequiz-content: " << fill(tr("cannot read {1}; nothing changed"), {e.what()}) << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "mazequiz-content: " << e.what() << '\n';
        return 2;
    }
    return usage();
}
