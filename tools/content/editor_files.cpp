// The content tool's verbs for files from text editors and spreadsheets:
// `convert` turns a word list or titles.txt saved by an editor into the
// game's form, `import-pairs` fills a topic from a CSV or tab-separated file.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include "content/content.h"
#include "data/ansi_text.h"
#include "data/content_files.h"
#include "data/editor_text.h"
#include "data/list_checks.h"
#include "data/pairs_import.h"
#include "platform/common/game_directory.h"
#include "platform/memory/tool_platform.h"

namespace mq::content {

namespace fs = std::filesystem;

namespace {

// The file's bytes; nothing, after telling why, when it cannot be read.
std::optional<std::string> readPath(const fs::path& path) {
    // A first read is tried with the name as given. Only a missing file leads to the second,
    // case-blind lookup; any other failure keeps the reason left in why and goes straight to the
    // message.
    std::string text, why;
    switch (mq::readRegularFile(
        path.string(), [&](std::string_view piece) { text.append(piece); }, why)) {
        case mq::FileStatus::Ok: return text;
        case mq::FileStatus::NotFound:
            // Another spelling of the name, as the game finds its files.
            try {
                // A bare name such as "words.txt" has an empty parent path, so the current folder
                // is searched in its place.
                if (auto found = readFileNoCase(path.parent_path().empty() ? "." : path.parent_path().string(),
                                                path.filename().string()))
                    return found;
                // No spelling of the name matched either, so the message gives the system's words
                // for a missing file.
                why = std::strerror(ENOENT);
            } catch (const ReadFailure& e) {
                why = e.what();
            }
            break;
        default: break;
    }
    std::cerr << path.string() << ": cannot be read: " << why << "\n";
    return std::nullopt;
}

// Writes the new file beside the old one first; only once it is safely
// written does the old file become the backup (an earlier backup stays
// until then), and the new one takes its place.
bool replaceWithBackup(const fs::path& path, const std::string& old, const std::string& bytes) {
    // The backup lies in the same folder as the file, under the name backupName makes from the
    // file name alone.
    const fs::path backup = path.parent_path() / backupName(path.filename().string());
    mq::AtomicWrite next;
    // Up to the commit below, the new bytes are only staged. A failure here or while writing the
    // backup therefore leaves the file at path as it was, which is what the messages promise.
    if (next.begin(path.string()) != mq::FileStatus::Ok ||
        next.stage(std::vector<std::uint8_t>(bytes.begin(), bytes.end())) != mq::FileStatus::Ok) {
        std::cerr << path.string() << ": cannot be written: " << std::strerror(next.errorNumber())
                  << "; it is unchanged\n";
        return false;
    }
    std::string error;
    // The backup is written from the bytes the caller read, not by moving the file, so path never
    // goes missing between the two steps.
    if (!writeFile(backup.string(), old, &error)) {
        std::cerr << backup.string() << ": cannot be written: " << error << "; " << path.string() << " is unchanged\n";
        return false;
    }
    if (next.commit() != mq::FileStatus::Ok) {
        std::cerr << path.string() << ": cannot be written: " << std::strerror(next.errorNumber())
                  << "; it is unchanged\n";
        return false;
    }
    return true;
}

// Well-formed UTF-8 with letters beyond ASCII: no Windows-1252 text.
bool isUtf8WithLetters(std::string_view text) {
    bool multibyte = false;
    // The step is the length of the decoded character. A length of 0 marks malformed input and has
    // to end the loop at once, since i would otherwise never move on.
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char d = decodeUtf8(text, i);
        if (d.length == 0) return false;
        multibyte = multibyte || d.length > 1;
        i += d.length;
    }
    // Plain ASCII gives false here although it is valid UTF-8, because it holds no letter that
    // could tell the two encodings apart.
    return multibyte;
}

void reportProblems(const std::string& file, const std::vector<TextProblem>& problems) {
    for (const TextProblem& p : problems) std::cout << file << ": " << describe(p) << '\n';
}

}  // namespace

int convertEditorFiles(const std::vector<std::string>& paths, bool fromWindows1252) {
    int status = 0;
    for (const std::string& name : paths) {
        const fs::path path(name);
        const auto bytes = readPath(path);
        if (!bytes) {
            status = 1;
            continue;
        }
        EditorForm form = editorForm(*bytes);
        if (form.windows1252 && !fromWindows1252) {
            std::cout << name
                      << ": looks saved by an ANSI editor (Windows-1252: letters such as \xC3\xA9 and \xC3\xBC "
                         "are one byte each, which the game shows as other signs); left unchanged. Convert it with: "
                         "mazequiz-content convert --from windows-1252 "
                      << name << '\n';
            status = 1;
            continue;
        }
        if (fromWindows1252 && !form.windows1252) {
            if (isUtf8WithLetters(*bytes)) {
                std::cout << name << ": is no Windows-1252 text (" << form.signs << "); convert it without --from\n";
                status = 1;
                continue;
            }
            form = {"Windows-1252 text", windows1252ToUtf8(*bytes), true};
        }
        const std::string& signs = form.signs;
        if (signs.empty()) {
            std::cout << name << ": already in the game's form, left unchanged\n";
            continue;
        }
        const GameFileText converted = utf8ToGameFile(form.utf8);
        if (!converted.problems.empty()) {
            reportProblems(name, converted.problems);
            std::cout << name << ": not converted (" << signs << ")\n";
            status = 1;
            continue;
        }
        // The byte 26 at the end marks the file as the game's own form.
        if (!replaceWithBackup(path, *bytes, converted.bytes + '\x1a')) {
            status = 1;
            continue;
        }
        std::cout << name << ": converted from " << signs << "; the old file is "
                  << backupName(path.filename().string()) << '\n';
    }
    return status;
}

int importPairsIntoTopic(const std::string& pairsFile, const std::string& gameDir, int topic, int headerLine,
                         bool fromWindows1252) {
    const HeaderLine header = headerLine < 0 ? HeaderLine::Guess : headerLine == 0 ? HeaderLine::No : HeaderLine::Yes;
    auto text = readPath(pairsFile);
    if (!text) {
        return 1;
    }
    *text = pairsFileText(*text);
    if (looksLikeWindows1252(*text) && !fromWindows1252) {
        std::cout << pairsFile
                  << ": looks saved in Windows-1252 (Excel's CSV, letters such as \xC3\xA9 and \xC3\xBC "
                     "one byte each), not UTF-8; import it with --from windows-1252\n";
        return 1;
    }
    if (fromWindows1252) text = windows1252ToUtf8(*text);
    const PairsRead pairs = readPairs(*text, header);
    if (!pairs.problems.empty()) {
        reportProblems(pairsFile, pairs.problems);
        std::cout << pairsFile << ": nothing imported\n";
        return 1;
    }
    // The topic keeps its quiz mode and large words; a new topic gets pictures
    // and words (mode 0) when the pairs have pictures, else words only.
    std::map<std::string, std::string> files;
    for (const std::string& entry : folderFiles(gameDir)) {
        std::string n = entry;
        for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The picture sets and the topic's list are all the checks read.
        const bool needed = (n.rfind("set", 0) == 0 && n.ends_with(".dat")) || n == wordListFileName(topic);
        if (needed) files[n] = readFileNoCase(gameDir, entry).value_or("");
    }
    const std::string name = wordListFileName(topic);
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
        std::cout << name << ": " << gameFileToUtf8(why) << "; nothing imported\n";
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
