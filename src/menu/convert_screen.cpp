// The conversion of a file saved by a text editor.
#include "menu/convert_screen.h"

#include <cstdio>

#include "data/ansi_text.h"
#include "data/content_files.h"
#include "data/editor_text.h"
#include "menu/menu_text.h"

namespace mq::menu {

namespace {

std::string_view view(const Bytes& b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

// What the converted file holds, as lines for the screen, or the reason it
// would still not read.
std::vector<std::string> convertedContent(const std::string& name, const Bytes& converted, std::string& problem) {
    std::vector<std::string> out;
    if (name == TitlesFile) {
        TitlesRead t = parseTitles(converted);
        // The titles are listed even after a failed parse; the caller leaves them out when problem
        // is set.
        if (!t.result.ok()) problem = t.result.message;
        for (int i = 0; i < TopicCount; ++i)
            out.push_back(std::to_string(i) + "  " + t.titles[static_cast<std::size_t>(i)]);
        return out;
    }
    WordListRead w = parseWordList(converted, name);
    if (!w.result.ok()) {
        problem = w.result.message;
        return out;
    }
    out.push_back(trCp437Fill("{1} entries, quiz mode {2}",
                              {std::to_string(w.list.entries.size()), std::to_string(w.list.quizMode)}));
    for (std::size_t i = 0; i < w.list.entries.size(); ++i) {
        const Entry& e = w.list.entries[i];
        // Entries count from 1 here, so entry 0 of the file shows as 1; pictures are not listed.
        out.push_back(padded(std::to_string(i + 1), 3) + padded(e.word[0], 17) + e.word[1]);
    }
    return out;
}

}  // namespace

// Turns UTF-8 into the game's character set for display. A byte that is no UTF-8 becomes one
// question mark, and a character with no game byte is spelled out by its number, in the form
// U+0416.
std::string screenText(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char c = decodeUtf8(utf8, i);
        if (c.length == 0) {
            out += '?';
            ++i;
            continue;
        }
        i += c.length;
        if (const int b = gameByteFor(c.code); b != 0) {
            out += static_cast<char>(b);
        } else {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c.code));
            out += code;
        }
    }
    return out;
}

std::string editorFileNote(GameFiles& p, const std::string& name) {
    Bytes file;
    // An unreadable file and one without editor signs both give an empty note; whether the
    // conversion would succeed is not tested here.
    if (p.readFile(name, file) != FileStatus::Ok || editorForm(view(file)).signs.empty()) return "";
    return trCp437Fill("{1} is from a text editor: convert it in Topics", {name});
}

// Reads a topic's word list even while it is still in a text editor's form. The conversion happens
// in memory only and the file stays as it is.
WordListRead editorWordList(GameFiles& p, int topic) {
    WordListRead asRead = readWordListFile(p, topic);
    Bytes file;
    if (asRead.result.ok() || p.readFile(wordListFileName(topic), file) != FileStatus::Ok) return asRead;
    const std::string converted = utf8ToGameFile(editorForm(view(file)).utf8).bytes;
    WordListRead r = parseWordList(Bytes(converted.begin(), converted.end()), wordListFileName(topic));
    // When the converted text does not parse either, the result of the plain reading goes back, so
    // its message describes the file as it stands.
    return r.result.ok() ? r : asRead;
}

// Returns true only once both the backup and the converted file are saved. An unreadable file or
// one without editor signs returns false before anything is drawn; Esc and a failed save return
// false with a status message.
bool offerConversion(MenuKit& ui, const std::string& name) {
    MenuPlatform& p = ui.platform();
    Bytes original;
    if (p.readFile(name, original) != FileStatus::Ok) return false;
    const EditorForm form = editorForm(view(original));
    const std::string& signs = form.signs;
    if (signs.empty()) return false;
    const GameFileText converted = utf8ToGameFile(form.utf8);
    // Ended with a byte 26, as the game writes its files, so it reads back as written.
    Bytes bytes(converted.bytes.begin(), converted.bytes.end());
    bytes.push_back(26);
    std::string problem;
    // Parses the very bytes that would be saved, so the list shows what they hold when read back.
    std::vector<std::string> content = convertedContent(name, bytes, problem);

    // The explanation, then the problems or what the converted file holds.
    std::vector<std::string> lines =
        wrap(trCp437Fill("{1} was saved by a text editor ({2}). The game cannot read it like that.",
                         {name, cp437FromUtf8(signs)}),
             LastColumn - 2, 4);
    lines.push_back("");
    // A text that converts without problems can still fail to parse, so both must be clear before
    // C is offered.
    const bool convertible = converted.problems.empty() && problem.empty();
    if (!converted.problems.empty()) {
        lines.push_back(trCp437("Fix these in the editor first:"));
        for (const TextProblem& t : converted.problems)
            for (const std::string& row : wrap(screenText(describe(t)), LastColumn - 2, 3)) lines.push_back(row);
    } else if (!problem.empty()) {
        for (const std::string& row :
             wrap(trCp437Fill("Converted it still does not read: {1}", {problem}), LastColumn - 2, 3))
            lines.push_back(row);
    } else {
        lines.push_back(trCp437("Converted, it reads:"));
        lines.insert(lines.end(), content.begin(), content.end());
    }
    // Kept outside the loop so that what move changes in it lasts to the next drawing.
    ListView view;
    for (;;) {
        ui.frame(trCp437Fill("CONVERT {1}", {name}),
                 convertible ? trCp437("Arrows: look  C: convert  Esc: back") : trCp437("Arrows: look  Esc: back"));
        ui.drawList(lines, view);
        const std::string k = ui.key();
        if (ui.move(view, k, static_cast<int>(lines.size()))) continue;
        if (k == KeyEsc) {
            ui.setStatus(trCp437Fill("{1} is left as it is", {name}));
            return false;
        }
        if (!convertible || (k != "c" && k != "C")) continue;
        const std::string backup = backupName(name);
        if (ui.askYesNo(trCp437Fill("Convert {1}? The old file stays as {2} (Y/N)", {name, backup})) != 1) continue;
        // The backup comes first, from the bytes read at the start. If it fails, the second save
        // is skipped and the file itself is untouched; the other way round, a failure could leave
        // no copy of the old text.
        std::string failed = saveFile(p, backup, original);
        if (failed.empty()) failed = saveFile(p, name, bytes);
        if (!failed.empty()) {
            ui.setStatus(failed);
            return false;
        }
        ui.setStatus(trCp437Fill("Converted {1}; the old file is {2}", {name, backup}));
        return true;
    }
}

}  // namespace mq::menu
