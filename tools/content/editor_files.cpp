// The content tool's verbs for files from text editors and spreadsheets:
// `convert` turns a word list or titles.txt saved by an editor into the
// game's form, `import-pairs` fills a topic from a CSV or tab-separated file.
#include <filesystem>
#include <iostream>
#include <memory>

#include "content/content.h"
#include "content/tool_platform.h"
#include "data/content_files.h"
#include "data/editor_text.h"
#include "data/list_checks.h"
#include "data/pairs_import.h"

namespace mq::content {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> readPath(const fs::path& path) {
    if (!fs::is_regular_file(path)) return std::nullopt;
    return readFileNoCase(path.parent_path().empty() ? "." : path.parent_path().string(), path.filename().string());
}

// Keeps the old file under its backup name, then writes the new one.
bool replaceWithBackup(const fs::path& path, const std::string& old, const std::string& bytes) {
    const fs::path backup = path.parent_path() / backupName(path.filename().string());
    if (!writeFile(backup.string(), old)) {
        std::cerr << backup.string() << ": cannot be written; " << path.string() << " is unchanged\n";
        return false;
    }
    if (!writeFile(path.string(), bytes)) {
        std::cerr << path.string() << ": cannot be written; it is unchanged\n";
        return false;
    }
    return true;
}

void reportProblems(const std::string& file, const std::vector<TextProblem>& problems) {
    for (const TextProblem& p : problems) std::cout << file << ": " << describe(p) << '\n';
}

}  // namespace

int convertEditorFiles(const std::vector<std::string>& paths) {
    int status = 0;
    for (const std::string& name : paths) {
        const fs::path path(name);
        const auto bytes = readPath(path);
        if (!bytes) {
            std::cerr << name << ": cannot be read\n";
            status = 1;
            continue;
        }
        const std::string signs = editorTextSigns(*bytes);
        if (signs.empty()) {
            std::cout << name << ": already in the game's form, left unchanged\n";
            continue;
        }
        const GameText converted = utf8ToGameText(*bytes);
        if (!converted.problems.empty()) {
            reportProblems(name, converted.problems);
            std::cout << name << ": not converted (" << signs << ")\n";
            status = 1;
            continue;
        }
        if (!replaceWithBackup(path, *bytes, converted.bytes)) {
            status = 1;
            continue;
        }
        std::cout << name << ": converted from " << signs << "; the old file is "
                  << backupName(path.filename().string()) << '\n';
    }
    return status;
}

int importPairsIntoTopic(const std::string& pairsFile, const std::string& gameDir, int topic, int headerLine) {
    const HeaderLine header = headerLine < 0 ? HeaderLine::Guess
                                    : headerLine == 0 ? HeaderLine::No
                                                      : HeaderLine::Yes;
    const auto text = readPath(pairsFile);
    if (!text) {
        std::cerr << pairsFile << ": cannot be read\n";
        return 1;
    }
    const PairsRead pairs = readPairs(*text, header);
    if (!pairs.problems.empty()) {
        reportProblems(pairsFile, pairs.problems);
        std::cout << pairsFile << ": nothing imported\n";
        return 1;
    }
    // The topic keeps its quiz mode and large words; a new topic gets pictures
    // and words (mode 0) when the pairs have pictures, else words only.
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(gameDir, ec)) {
        std::string n = e.path().filename().string();
        for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The picture sets and the topic's list are all the checks read.
        const bool needed = (n.rfind("set", 0) == 0 && n.ends_with(".dat")) || n == topicFileName(topic);
        if (e.is_regular_file() && needed) files[n] = readFileNoCase(gameDir, n).value_or("");
    }
    if (ec) {
        std::cerr << gameDir << ": cannot read the directory\n";
        return 1;
    }
    const std::string name = topicFileName(topic);
    WordListData list;
    bool pictures = false;
    for (const mq::Entry& e : pairs.entries) pictures = pictures || e.picture[0] >= 0 || e.picture[1] >= 0;
    list.quizMode = pictures ? 0 : 2;
    const auto old = files.find(name);
    if (old != files.end()) {
        const WordListRead read = parseWordList(Bytes(old->second.begin(), old->second.end()), name);
        if (read.result.ok() && editorTextSigns(old->second).empty()) list = read.list;
    }
    list = withPairs(list, pairs);
    ToolPlatform platform(files);
    auto g = std::make_unique<Game>(platform);
    const std::string why = checkListForGame(*g, list);
    if (!why.empty()) {
        std::cout << name << ": " << gameTextToUtf8(why) << "; nothing imported\n";
        return 1;
    }
    const auto bytes = wordListBytes(list);
    const fs::path target = fs::path(gameDir) / name;
    if (old != files.end() ? !replaceWithBackup(target, old->second, std::string(bytes->begin(), bytes->end()))
                           : !writeFile(target.string(), std::string(bytes->begin(), bytes->end())))
        return 1;
    std::cout << "imported " << pairs.entries.size() << " pairs into " << target.string()
              << (pairs.headerSkipped ? " (the first line was a header)" : "")
              << (old != files.end() ? "; the old list is " + backupName(name) : "") << '\n';
    return 0;
}

}  // namespace mq::content
