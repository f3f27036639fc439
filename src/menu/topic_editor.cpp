// The topics list and the topic editor.
#include "menu/topic_editor.h"

#include <algorithm>

#include "data/list_checks.h"
#include "data/topic_sets.h"
#include "menu/convert_screen.h"
#include "menu/entry_form.h"
#include "menu/import_screen.h"
#include "menu/list_screen.h"
#include "menu/picture_screen.h"
#include "menu/menu_model.h"
#include "menu/menu_text.h"
#include "menu/teacher_lock.h"

namespace mq::menu {

namespace {

// Saves the word list and, when its title changed, titles.txt; the status
// says what was saved or why not. True when all was saved.
bool saveTopic(MenuKit& ui, MenuState& files, int topic, const WordListData& list, const std::string& title) {
    Game& g = ui.game();
    // Everything that can be refused is checked, and the bytes of both files are built, before the
    // first write. A title that cannot be stored therefore does not leave a new word list beside
    // old titles.
    std::string problem = checkListForGame(g, list);
    if (!problem.empty()) {
        ui.setStatus(trCp437Fill("Not saved: {1}", {problem}));
        return false;
    }
    std::optional<Bytes> words = wordListBytes(list, &problem);
    if (!words) {
        ui.setStatus(trCp437Fill("Not saved: {1}", {problem}));
        return false;
    }
    const auto at = static_cast<std::size_t>(topic);
    // Titles that were not read cannot be compared, so they count as changed; a missing titles.txt
    // is created this way even if the title was left alone.
    const bool titleChanged = !files.titlesRead.ok() || files.titles[at] != title;
    Titles newTitles = files.titles;
    newTitles[at] = title;
    // Stays empty when titles.txt needs no writing, which is what the test after the first write
    // looks at.
    std::optional<Bytes> titleBytes;
    if (titleChanged) {
        // Writing now would replace the other topics' titles in a file the menu could not read, so
        // the whole save stops here, word list included.
        if (files.titlesRead.state == ReadState::Unreadable) {
            ui.setStatus(trCp437Fill("Not saved: {1}", {files.titlesRead.message}));
            return false;
        }
        titleBytes = titlesBytes(newTitles, &problem);
        if (!titleBytes) {
            ui.setStatus(trCp437Fill("Not saved: {1}", {problem}));
            return false;
        }
    }
    const std::string name = wordListFileName(topic);
    std::string failed = saveFile(ui.platform(), name, *words);
    if (!failed.empty()) {
        ui.setStatus(failed);
        return false;
    }
    if (!titleBytes) {
        ui.setStatus(trCp437Fill("Saved {1}", {name}));
        return true;
    }
    // The word list is already on disk at this point, so a failure here names both outcomes. False
    // makes the editor go on treating the topic as unsaved.
    failed = saveFile(ui.platform(), TitlesFile, *titleBytes);
    if (!failed.empty()) {
        ui.setStatus(trCp437Fill("Saved {1}. {2}", {name, failed}));
        return false;
    }
    // The titles in memory follow only after the write succeeded; until then the title still
    // counts as changed and the next save tries titles.txt again.
    files.titles = newTitles;
    files.titlesRead = {};
    ui.setStatus(trCp437Fill("Saved {1} and titles.txt", {name}));
    return true;
}

// Every ready-made topic of every set, the set of the menu's language shown
// at the same topic number first; the one taken replaces the list and the
// title being edited (saved as the teacher's own with Save). True when taken.
bool takeReadyTopic(MenuKit& ui, WordListData& list, std::string& title, int topic) {
    const std::vector<std::string> sets = topicSets();
    std::vector<ReadyTopic> topics;
    std::vector<std::string> lines;
    ListView view;
    for (const std::string& set : sets)
        for (int t = 0; t < TopicCount; ++t) {
            // Must run before the line is added: the size is then the index the new line will get.
            if (set == topicSetFor(currentLanguage()) && t == topic) view.selected = static_cast<int>(lines.size());
            topics.push_back(readyTopic(set, t));
            lines.push_back(set + "  " + topics.back().title);
        }
    for (;;) {
        ui.frame(trCp437("READY-MADE TOPICS"), trCp437("Arrows: choose  Enter: take  Esc: back"));
        ui.drawList(lines, view);
        const std::string k = ui.key();
        if (ui.move(view, k, static_cast<int>(lines.size()))) continue;
        if (k == KeyEsc) return false;
        if (k != KeyEnter) continue;
        const ReadyTopic& chosen = topics[static_cast<std::size_t>(view.selected)];
        // Only a clear yes (1) goes on; any other answer returns to the list with the selection
        // where it was.
        if (ui.askYesNo(trCp437Fill("Put \"{1}\" in place of the {2} entries? (Y/N)",
                                    {chosen.title, std::to_string(list.entries.size())})) != 1)
            continue;
        list = chosen.list;
        title = chosen.title;
        ui.setStatus(trCp437Fill("Took \"{1}\": check, then save", {chosen.title}));
        return true;
    }
}

// With `locked`, the topic only shows and its lines do nothing.
void topicEditor(MenuKit& ui, MenuState& files, int topic, const TeacherFiles* locked) {
    const bool readOnly = locked != nullptr;
    MenuPlatform& p = ui.platform();
    const std::string name = wordListFileName(topic);
    // A file from a text editor is offered for conversion; left as it is, it
    // still opens, as the game reads it, so its words can be put right here.
    bool fromEditor = !editorFileNote(p, name).empty() && (readOnly || !offerConversion(ui, name));
    // `fromEditor` holds when the file came from a text editor and was not converted, either
    // because the offer was declined or because a read-only topic gets no offer. Such a file needs
    // the other reader.
    WordListRead read = fromEditor ? editorWordList(p, topic) : readWordListFile(p, topic);
    if (read.result.state == ReadState::Unreadable) {
        ui.setStatus(read.result.message);
        return;
    }
    if (read.result.state == ReadState::Missing)
        ui.setStatus(trCp437Fill("{1} is new: add entries, then save", {name}));
    if (fromEditor)
        ui.setStatus(readOnly
                         ? trCp437Fill("{1} is from a text editor: convert it in Topics", {name})
                         : trCp437Fill("{1} is from a text editor; saving keeps it as {2}", {name, backupName(name)}));
    // The working copies are edited and the saved ones stay as the state on disk; Esc compares the
    // two pairs to learn whether there is anything to save.
    WordListData list = read.list;
    WordListData saved = list;
    std::string title = files.titlesRead.ok() ? files.titles[static_cast<std::size_t>(topic)] : std::string();
    std::string savedTitle = title;
    // Shared by the Save line and by Esc. It returns true only when everything was written, which
    // is what lets Esc leave the editor.
    auto save = [&] {
        // The editor's file is kept as the backup before the first save over it.
        if (fromEditor && !readOnly) {
            Bytes original;
            std::string failed;
            if (p.readFile(name, original) == FileStatus::Ok) failed = saveFile(p, backupName(name), original);
            if (!failed.empty()) {
                ui.setStatus(failed);
                return false;
            }
            // Cleared once the backup step is done, so a second save does not replace the
            // teacher's original in the backup with the list this editor wrote.
            fromEditor = false;
        }
        // After a failure the saved copies stay old, so Esc still asks about the changes.
        if (!saveTopic(ui, files, topic, list, title)) return false;
        saved = list;
        savedTitle = title;
        return true;
    };
    ListView view;
    for (;;) {
        if (locked && ui.status().empty()) ui.setStatus(readOnlyNote(*locked));
        const int count = static_cast<int>(list.entries.size());
        // The lines are built anew on each turn, because entries, title and modes may have changed
        // with the last key. Their actions refer to this turn's `count`, so they must not outlive
        // it.
        std::vector<ListItem> items = {
            {line(trCp437("Title"),
                  files.titlesRead.state == ReadState::Unreadable ? trCp437("? (titles.txt unreadable)") : title),
             onEnter([&] {
                 // Edited in a copy, so that a title checkTitle() refuses leaves the current one
                 // untouched.
                 std::string edited = title;
                 if (!ui.editText(trCp437("Title (at most 38 characters):"), edited, MaxTitleLength)) return;
                 std::string why = checkTitle(edited);
                 if (why.empty()) title = edited;
                 else ui.setStatus(trCp437Fill("The title {1}", {why}));
             })},
            {line(trCp437("Quiz mode"), quizModeText(list.quizMode)),
             [&](const std::string& k) {
                 // The mode stops at both ends instead of wrapping round: a step down from 0 stays
                 // at 0.
                 if (const int step = changeStep(k); step != 0)
                     list.quizMode = static_cast<i16>(std::clamp(list.quizMode + step, 0, QuizModeCount - 1));
             }},
            {line(trCp437("Large words"), list.magnifyWords != 0 ? trCp437("yes") : trCp437("no")),
             [&](const std::string& k) {
                 // With two values either direction is a switch; any value but 0 reads as yes and
                 // turns to 0.
                 if (changeStep(k) != 0) list.magnifyWords = list.magnifyWords != 0 ? 0 : 1;
             }},
        };
        // The number of lines above the entries, 3 here, turns an entry's index into its line.
        const int firstEntry = static_cast<int>(items.size());
        // `i` is captured by value, since the loop variable is gone by the time the action runs.
        for (int i = 0; i < count; ++i)
            items.push_back({entryLine(list.entries[static_cast<std::size_t>(i)], i + 1),
                             onEnter([&, i] { entryForm(ui, list, topic, i); })});
        if (count < MaxEntries)
            items.push_back({trCp437("Add an entry"), onEnter([&] {
                                 addEntry(list);
                                 view.selected = firstEntry + count;
                                 if (!entryForm(ui, list, topic, count)) view.selected = firstEntry + count - 1;
                             })});
        // The list may have become shorter, so the selection returns to the title.
        items.push_back({trCp437("Take a ready-made topic"), onEnter([&] {
                             if (takeReadyTopic(ui, list, title, topic)) view.selected = 0;
                         })});
        items.push_back({trCp437("Import a picture"), onEnter([&] { importPicture(ui, files.settings); })});
        items.push_back({trCp437("Import pairs from a file"), onEnter([&] {
                             if (importPairs(ui, list)) view.selected = firstEntry;
                         })});
        items.push_back({trCp437Fill("Save {1}", {name}), onEnter([&] { save(); })});
        // Cuts off everything after the entries, such as adding, importing and saving: with 5
        // entries 8 lines remain. The actions are cleared as well, so the title, the modes and the
        // entries cannot be changed.
        if (readOnly) {
            items.resize(static_cast<std::size_t>(firstEntry + count));
            for (ListItem& item : items) item.act = nullptr;
        }
        const std::string k =
            listKey(ui, trCp437Fill("TOPIC {1}: {2}", {std::to_string(topic), name}),
                    readOnly ? trCp437("Arrows: look  Esc: back") : trCp437("Arrows: choose  Enter: edit  Esc: back"),
                    items, view);
        if (k.empty()) continue;
        if (k == KeyEsc) {
            // A read-only topic always leaves here, as nothing could alter its copies.
            if (list == saved && title == savedTitle) return;
            const int answer = ui.askYesNo(trCp437Fill("Save the changes to {1}? (Y/N)", {name}));
            // No (0) leaves and drops the changes, yes leaves only if the save worked, and a
            // negative answer stays in the editor.
            if (answer == 0 || (answer > 0 && save())) return;
            continue;
        }
        actOn(items, view, k);
    }
}

}  // namespace

void topicsScreen(MenuKit& ui, MenuState& files) {
    MenuPlatform& p = ui.platform();
    // In a class folder whose teacher keeps these files, the topics only show.
    const std::optional<TeacherFiles> locked = readOnlyTeacherFiles(p);
    // Comes before load(), so that titles converted just now are the ones read. Read-only files
    // get no offer, since converting would have to write them.
    if (!locked) offerConversion(ui, TitlesFile);
    files.load(p);
    if (!files.titlesRead.ok()) ui.setStatus(files.titlesRead.message);
    ListView view;
    // The topic number comes from the settings and may lie outside the list; clamping keeps the
    // first selection on an existing line.
    view.selected = std::clamp<int>(files.settings.topicNumber, 0, TopicCount - 1);
    for (;;) {
        if (locked && ui.status().empty()) ui.setStatus(readOnlyNote(*locked));
        // Rebuilt after each key, so a title saved in the editor shows as soon as it returns.
        // Without readable titles each topic shows "?" but can still be opened.
        std::vector<ListItem> items;
        for (int t = 0; t < TopicCount; ++t)
            items.push_back({std::to_string(t) + "  " +
                                 (files.titlesRead.ok() ? files.titles[static_cast<std::size_t>(t)] : std::string("?")),
                             onEnter([&, t] { topicEditor(ui, files, t, locked ? &*locked : nullptr); })});
        const std::string k = listKey(ui, trCp437("TOPICS"),
                                      locked ? trCp437("Arrows: choose  Enter: look  Esc: back")
                                             : trCp437("Arrows: choose  Enter: edit  Esc: back"),
                                      items, view);
        if (k == KeyEsc) return;
        actOn(items, view, k);
    }
}

}  // namespace mq::menu
