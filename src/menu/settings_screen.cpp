// The settings form. Colours show at once while they are changed, and go
// back to the saved ones when the changes are not kept.
#include "menu/settings_screen.h"

#include <algorithm>
#include <vector>

#include "devices/screen.h"
#include "menu/file_chooser.h"
#include "menu/list_screen.h"
#include "menu/menu_results.h"
#include "menu/menu_model.h"
#include "menu/menu_text.h"
#include "menu/teacher_lock.h"

namespace mq::menu {

namespace {

constexpr std::size_t MenuLabelWidth = 22;

// Saves the game's settings and, when they changed, the menu's options; the
// status says what was saved or why not. True when saved.
bool saveSettings(MenuKit& ui, MenuState& files, const GameSettings& edit, const MenuOptions& editOptions) {
    MenuPlatform& p = ui.platform();
    if (files.settingsRead.state == ReadState::Unreadable) {
        ui.setStatus(files.settingsRead.message);
        return false;
    }
    const bool optionsChanged = editOptions != files.options;
    if (optionsChanged && files.optionsRead.state == ReadState::Unreadable) {
        ui.setStatus(files.optionsRead.message);
        return false;
    }
    std::string failed = saveFile(p, SettingsFile, settingsBytes(edit));
    if (failed.empty() && optionsChanged) failed = saveFile(p, MenuOptionsFile, menuOptionsBytes(editOptions));
    if (!failed.empty()) {
        ui.setStatus(failed);
        return false;
    }
    files.settings = edit;
    files.settingsRead = {};
    std::string saved = trCp437("Saved parms.dat");
    if (optionsChanged) {
        files.options = editOptions;
        files.optionsRead = {};
        useMenuLanguage(p, files.options);
        saved = trCp437("Saved parms.dat and menu.cfg");
    }
    ui.setStatus(saved);
    return true;
}

// The menu's language setting in words: the system's, or a language by name.
std::string languageText(MenuPlatform& p, const std::string& code) {
    if (code.empty()) return trCp437Fill("system: {1}", {cp437FromUtf8(languageName(pickLanguage(p.languages(), "")))});
    return cp437FromUtf8(languageName(code));
}

// Left/Right step through the system's language and then every known one.
ItemAction languageAction(std::string& code) {
    return [&code](const std::string& k) {
        const int step = changeStep(k);
        if (step == 0) return;
        std::vector<std::string> choices = knownLanguages();
        choices.insert(choices.begin(), "");
        const auto at = std::find(choices.begin(), choices.end(), code);
        const int i = at == choices.end() ? 0 : static_cast<int>(at - choices.begin());
        const int n = static_cast<int>(choices.size());
        code = choices[static_cast<std::size_t>(((i + step) % n + n) % n)];
    };
}

// A folder of the teacher's: Enter chooses it, Backspace sets it back to
// `none` (the own report folder, no drop folder).
ItemAction folderAction(MenuKit& ui, std::string& folder, const std::string& heading) {
    return [&ui, &folder, heading](const std::string& k) {
        if (k == KeyBackspace) folder.clear();
        if (k != KeyEnter) return;
        if (auto chosen = chooseFolder(ui, heading)) folder = *chosen;
    };
}

// In a class folder, the teacher's own files: whether the class may change
// any of them (nothing when none of them is this account's).
std::optional<bool> classMayChangeAny(MenuPlatform& p) {
    std::optional<bool> any;
    for (const std::string& name : teacherFileNames())
        if (const std::optional<bool> may = p.classMayChange(name)) any = any.value_or(false) || *may;
    return any;
}

// Keeps the teacher's files hers (the class reads them only), or gives the
// class the right to change them again; the status says which, or why not.
void keepTeacherFiles(MenuKit& ui, bool keep) {
    MenuPlatform& p = ui.platform();
    for (const std::string& name : teacherFileNames()) {
        if (!p.classMayChange(name)) continue;
        if (p.letClassChange(name, !keep) != FileStatus::Ok) {
            ui.setStatus(trCp437Fill("Not changed: {1}", {cp437FromUtf8(p.fileProblem())}));
            return;
        }
    }
    ui.setStatus(keep ? trCp437("Yours now: the class may only read them") : trCp437("The class may change them too"));
}

ItemAction switchAction(bool& option) {
    return [&option](const std::string& k) {
        if (changeStep(k) != 0) option = !option;
    };
}

}  // namespace

void showColours(Game& g, const GameSettings& s) { setColors(g, shownBackground(s), shownPalette(s)); }

void settingsScreen(MenuKit& ui, MenuState& files) {
    Game& g = ui.game();
    files.load(ui.platform());
    GameSettings edit = files.settings;
    const Bytes original = settingsBytes(files.settings);
    MenuOptions editOptions = files.options;  // the menu's own, after the game's ten
    if (!files.settingsRead.ok()) ui.setStatus(files.settingsRead.message);
    // In a class folder whose teacher keeps these files, the screen only shows them.
    const std::optional<TeacherFiles> locked = readOnlyTeacherFiles(ui.platform());
    ListView view;
    for (;;) {
        if (locked && ui.status().empty()) ui.setStatus(readOnlyNote(*locked));
        bool save = false;
        std::vector<ListItem> items;
        for (int i = 0; i < SettingCount; ++i) {
            const Setting s = settingAt(i);
            items.push_back(
                {line(settingLabel(s), settingText(edit, s, files.knownTitles())), [&, s](const std::string& k) {
                     if (const int step = changeStep(k); step != 0) {
                         changeSetting(edit, s, step);
                         showColours(g, edit);  // colours show at once, here in the menu
                     }
                 }});
        }
        // The menu's own settings: their values in a column of their own,
        // right of the longest label; the question order reads as a sentence.
        const auto menuLine = [](const std::string& label, const std::string& value) {
            return labelled(label, value, MenuLabelWidth);
        };
        const auto onOff = [](bool on) { return on ? trCp437("on") : trCp437("off"); };
        items.push_back({menuLine(trCp437("Play log"), onOff(editOptions.playLog)), switchAction(editOptions.playLog)});
        items.push_back({menuLine(trCp437("Ask the player's name"), onOff(editOptions.askName)),
                         switchAction(editOptions.askName)});
        items.push_back(
            {trCp437("Questions:") + " " +
                 (editOptions.newOrder ? trCp437("a new order each game") : trCp437("the same order every game")),
             switchAction(editOptions.newOrder)});
        items.push_back({menuLine(trCp437("Language"), languageText(ui.platform(), editOptions.language)),
                         languageAction(editOptions.language)});
        // Where each pupil has an account, the account's name is offered at Play.
        items.push_back(
            {trCp437("Names:") + " " +
                 (editOptions.otherNames ? trCp437("the account's, or typed") : trCp437("the account's only")),
             switchAction(editOptions.otherNames)});
        // The teacher's folders, chosen with Enter, set back with Backspace.
        const std::string reports = reportFolder(ui.platform(), editOptions);
        constexpr std::size_t FolderWidth = LastColumn - 2 - MenuLabelWidth;
        items.push_back({menuLine(trCp437("Reports to"),
                                  reports.empty() ? trCp437("game folder") : shownName(reports, FolderWidth, true)),
                         folderAction(ui, editOptions.reportFolder, trCp437("THE REPORTS' FOLDER"))});
        if (editOptions.logFolders.empty()) editOptions.logFolders.push_back("");
        items.push_back(
            {menuLine(trCp437("Browser logs from"), editOptions.logFolders[0].empty()
                                                        ? trCp437("none")
                                                        : shownName(editOptions.logFolders[0], FolderWidth, true)),
             folderAction(ui, editOptions.logFolders[0], trCp437("THE BROWSER PUPILS' LOGS"))});
        // In a class folder, the teacher's files kept hers from here (and given back).
        if (const std::optional<bool> classChanges = classMayChangeAny(ui.platform()))
            items.push_back({*classChanges ? trCp437("Keep the settings and topics mine")
                                           : trCp437("Let the class change them too"),
                             onEnter([&ui, keep = *classChanges] { keepTeacherFiles(ui, keep); })});
        items.push_back(
            {menuLine(trCp437("Teacher's PIN"), editOptions.teacherPin.empty() ? trCp437("none") : trCp437("set")),
             onEnter([&] { setPin(ui, editOptions.teacherPin); })});
        // A drop folder set back to none is no folder.
        auto dropEmpty = [](MenuOptions o) {
            std::erase(o.logFolders, std::string());
            return o;
        };
        if (locked) {
            for (ListItem& item : items) item.act = nullptr;
            const std::string k = listKey(ui, trCp437("SETTINGS"), trCp437("Up/Down: look  Esc: back"), items, view);
            if (k == KeyEsc) return;
            continue;
        }
        items.push_back({trCp437("Save and go back"), onEnter([&] { save = true; })});
        const std::string k =
            listKey(ui, trCp437("SETTINGS"), trCp437("Up/Down  Left/Right: change  Esc: back"), items, view);
        if (k.empty()) continue;
        actOn(items, view, k);
        if (k == KeyEsc) {
            if (settingsBytes(edit) == original && dropEmpty(editOptions) == files.options) return;
            const int answer = ui.askYesNo(trCp437("Save the changed settings? (Y/N)"));
            if (answer < 0) continue;
            if (answer == 0) {
                showColours(g, files.settings);
                return;
            }
            save = true;
        }
        if (save && saveSettings(ui, files, edit, dropEmpty(editOptions))) return;
    }
}

}  // namespace mq::menu
