// The import of pairs from a spreadsheet's file.
#include "menu/import_screen.h"

#include "data/ansi_text.h"
#include "data/pairs_import.h"
#include "menu/convert_screen.h"
#include "menu/file_chooser.h"
#include "menu/menu_model.h"
#include "menu/menu_text.h"

namespace mq::menu {

namespace {

// The files a spreadsheet or a text editor saves pairs in.
const std::vector<std::string> PairsFileEndings = {".csv", ".txt", ".tsv", ".tab"};

// The width of a list line, and a text over as many of them as it needs.
constexpr std::size_t LineWidth = LastColumn - 2;

// Appends the text as at most `rows` lines of 37 characters; what does not fit in them is dropped
// by `wrap`.
void addWrapped(std::vector<std::string>& lines, const std::string& text, std::size_t rows) {
    for (const std::string& row : wrap(text, LineWidth, rows)) lines.push_back(row);
}

std::vector<std::string> shownPairs(const std::string& file, const PairsRead& pairs) {
    std::vector<std::string> lines;
    if (!pairs.problems.empty()) {
        addWrapped(lines, trCp437Fill("Nothing imported; fix these in {1}:", {file}), 2);
        for (const TextProblem& t : pairs.problems) addWrapped(lines, screenText(describe(t)), 3);
        return lines;
    }
    addWrapped(lines,
               trCp437Fill(pairs.headerSkipped ? N_("{1} pairs, first line skipped as a header")
                                               : N_("{1} pairs, first line is a pair"),
                           {std::to_string(pairs.entries.size())}),
               2);
    for (std::size_t i = 0; i < pairs.entries.size(); ++i)
        lines.push_back(entryLine(pairs.entries[i], static_cast<int>(i + 1)));
    return lines;
}

}  // namespace

bool importPairs(MenuKit& ui, WordListData& list) {
    MenuPlatform& p = ui.platform();
    const std::optional<std::string> path = chooseFile(ui, trCp437("IMPORT PAIRS FROM A FILE"), PairsFileEndings);
    if (!path) return false;
    const std::string file = shownName(fileNameOf(*path), LastColumn - 7);
    Bytes bytes;
    if (const FileStatus s = p.readUserFile(*path, bytes); s != FileStatus::Ok) {
        const std::string why = p.fileProblem();
        ui.setStatus(s == FileStatus::NotFound ? trCp437Fill("{1} is not there any more", {file})
                     : why.empty()             ? trCp437Fill("Cannot read {1}", {file})
                                               : trCp437Fill("Cannot read {1}: {2}", {file, why}));
        return false;
    }
    // Excel's and Notepad's "Unicode text" (UTF-16) is read as it is.
    std::string text = pairsFileText({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    // A spreadsheet's CSV in the Windows character set (Excel's default) is
    // read as that when the teacher agrees, instead of refused letter by letter.
    if (looksLikeWindows1252(text)) {
        if (ui.askYesNo(trCp437("This is Excel's CSV (Windows-1252), not UTF-8: read it as that? (Y/N)")) != 1)
            return false;
        text = windows1252ToUtf8(text);
        ui.setStatus(trCp437("Read as Windows-1252 text"));
    }
    PairsRead pairs = readPairs(text);
    ListView view;
    for (;;) {
        const bool usable = pairs.problems.empty();
        const std::vector<std::string> lines = shownPairs(file, pairs);
        ui.frame(trCp437Fill("IMPORT {1}", {file}),
                 usable ? trCp437("Enter: take  H: first line  Esc: back") : trCp437("H: first line  Esc: back"));
        ui.drawList(lines, view);
        const std::string k = ui.key();
        if (ui.move(view, k, static_cast<int>(lines.size()))) continue;
        if (k == KeyEsc) return false;
        if (k == "h" || k == "H") {
            // The first line the other way round.
            pairs = readPairs(text, pairs.headerSkipped ? HeaderLine::No : HeaderLine::Yes);
            continue;
        }
        if (!usable || k != KeyEnter) continue;
        if (ui.askYesNo(trCp437Fill("Put these {1} pairs in place of the {2} entries? (Y/N)",
                                    {std::to_string(pairs.entries.size()), std::to_string(list.entries.size())})) != 1)
            continue;
        list = withPairs(list, pairs);
        ui.setStatus(
            trCp437Fill("Imported {1} pairs from {2}: check, then save", {std::to_string(pairs.entries.size()), file}));
        return true;
    }
}

}  // namespace mq::menu
