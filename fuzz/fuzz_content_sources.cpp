// Fuzzes the content tool's source readers: mazes, figures, pictures,
// settings, titles and word lists. The input is a set of source files, each
// introduced by a line "=== NAME"; files it does not give are the default
// content's. Whatever the sources hold, reading, building and checking end
// with problems or data files, never a crash (the built files are checked
// too, all but the walks through the mazes). Sources that read and build
// without a problem give data files that export to sources that build the
// same bytes again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "content/content.h"

namespace fs = std::filesystem;

namespace {

const char* const SourceNames[] = {
    "mazes.txt",  "sprites.txt", "pictures.txt", "pictures9.txt", "parms.txt",  "titles.txt", "title0.txt",
    "title1.txt", "title2.txt",  "title3.txt",   "title4.txt",    "title5.txt", "title6.txt", "title7.txt",
};

const char* const ArtRows[] = {"o#\n#o\n", ".x.\nx#x\n", "#\n"};

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Workspace {
    fs::path sources, rebuilt;
    std::map<std::string, std::string> defaults;  // the default content's sources

    Workspace() {
        const fs::path content = fs::path(__FILE__).parent_path().parent_path() / "content";
        for (const char* name : SourceNames)
            if (fs::exists(content / name)) defaults[name] = readAll(content / name);
        // In place of the default pictures (large, slow to read on every run):
        // small ones under the same numbers, so the word lists find theirs.
        std::string pictures;
        for (int n = 0; n < 36; ++n) pictures += "picture " + std::to_string(n) + "\n" + ArtRows[n % 3] + "\n";
        defaults["pictures.txt"] = pictures;
        std::string base = (fs::temp_directory_path() / "mq-fuzz-content-XXXXXX").string();
        if (!mkdtemp(base.data())) std::abort();
        sources = fs::path(base) / "sources";
        rebuilt = fs::path(base) / "rebuilt";
        fs::create_directory(sources);
        fs::create_directory(rebuilt);
    }
};

Workspace& workspace() {
    static Workspace w;
    return w;
}

// "=== NAME" lines split the input into files; only the source names count.
std::map<std::string, std::string> split(std::string_view text) {
    std::map<std::string, std::string> files;
    std::string* current = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view line = text.substr(pos, next - pos);
        if (line.starts_with("=== ")) {
            std::string name(line.substr(4));
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
            current = nullptr;
            for (const char* n : SourceNames)
                if (name == n) current = &files[name];
            if (current) current->clear();
        } else if (current) {
            current->append(line);
        }
        pos = next;
    }
    return files;
}

void clearDirectory(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
}

bool anyError(const std::vector<mq::content::Problem>& problems) {
    for (const auto& p : problems)
        if (!p.warning) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Workspace& w = workspace();
    auto given = split(std::string_view(reinterpret_cast<const char*>(data), size));
    clearDirectory(w.sources);
    for (const auto& [name, text] : w.defaults)
        if (!given.count(name)) writeAll(w.sources / name, text);
    for (const auto& [name, text] : given) writeAll(w.sources / name, text);

    std::vector<mq::content::Problem> problems;
    const mq::content::Sources sources = mq::content::readSources(w.sources.string(), problems);
    const auto files = mq::content::buildFiles(sources, problems);
    // The rules of the built files, but for the mazes: walking every maze
    // takes about a second, and the readers are what is fuzzed here.
    auto checked = files;
    checked.erase("mz.dat");
    (void)mq::content::checkFiles(checked);
    if (anyError(problems)) return 0;

    // The built data files back into sources, and those built again.
    clearDirectory(w.rebuilt);
    for (const auto& [name, bytes] : files) {
        if (name != "mz.dat" && name != "parms.dat" && !name.starts_with("set")) continue;
        std::vector<mq::content::Problem> exportProblems;
        for (const auto& [source, text] : mq::content::exportFile(name, bytes, exportProblems))
            writeAll(w.rebuilt / source, text);
        if (anyError(exportProblems)) __builtin_trap();
    }
    for (int t = -1; t < 8; ++t) {
        const std::string name = t < 0 ? "titles.txt" : "title" + std::to_string(t) + ".txt";
        if (fs::exists(w.sources / name)) fs::copy_file(w.sources / name, w.rebuilt / name);
    }
    std::vector<mq::content::Problem> againProblems;
    const auto again =
        mq::content::buildFiles(mq::content::readSources(w.rebuilt.string(), againProblems), againProblems);
    if (anyError(againProblems)) __builtin_trap();
    for (const auto& [name, bytes] : files) {
        if (name != "mz.dat" && name != "parms.dat" && !name.starts_with("set")) continue;
        auto it = again.find(name);
        if (it == again.end() || it->second != bytes) __builtin_trap();
    }
    return 0;
}
