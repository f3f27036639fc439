// The main menu and Play, which hands over to the game.
#include "menu/menu_screens.h"

#include <vector>

#include "devices/files.h"
#include "devices/screen.h"
#include "game/control.h"
#include "game/log.h"
#include "menu/file_chooser.h"
#include "menu/howto_screen.h"
#include "menu/list_screen.h"
#include "menu/menu_model.h"
#include "menu/menu_text.h"
#include "menu/menu_ui.h"
#include "menu/results_screen.h"
#include "menu/scores_screen.h"
#include "menu/settings_screen.h"
#include "menu/teacher_lock.h"
#include "menu/topic_editor.h"
#include "text/utf8.h"
#include "platform/menu_platform.h"

namespace mq::menu {

namespace {

// Why no play log can be written, in words for the teacher.
std::string logProblemText(MenuPlatform& p, FileStatus s) {
    switch (s) {
        case FileStatus::ReadOnly: return trCp437Fill("you may not write in the folder {1}", {LogFolder});
        case FileStatus::DiskFull: return trCp437("the disk is full");
        default: {
            const std::string why = p.fileProblem();
            return why.empty() ? trCp437Fill("the folder {1} cannot be made", {LogFolder}) : why;
        }
    }
}

// A new log file in the log folder that the game can write: "" and `why`
// set when there is none.
std::string newLogFile(MenuPlatform& p, const std::string& name, std::string& why) {
    // The names of the logs there are enough: none of them is read.
    std::vector<std::string> taken;
    p.listFolder(LogFolder, taken);
    const std::string prefix = std::string(LogFolder) + "/";
    // A name in the way that the listing does not show (a dangling link, or
    // a log made meanwhile) passes on to the next one.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::string file = logFileName(p.dateTime(), name, taken);
        bool inTheWay = false;
        const FileStatus s = p.checkNewFile(LogFolder, file.substr(prefix.size()), inTheWay);
        if (s == FileStatus::Ok) return file;
        if (!inTheWay) {
            why = logProblemText(p, s);
            return "";
        }
        taken.push_back(file.substr(prefix.size()));
    }
    why = trCp437Fill("the folder {1} has no free name", {LogFolder});
    return "";
}

// The game's options: with a new order each game, a random start from the
// clock; with the play log on, the player's name (when asked; empty is
// allowed) and a new log file in the log folder. When no log can be written
// the menu says why and offers to play without one.
std::vector<std::string> playArguments(MenuKit& ui, MenuState& files, bool& cancelled) {
    MenuPlatform& p = ui.platform();
    files.load(p);
    std::vector<std::string> arguments;
    const auto addSeed = [&] {
        if (files.options.newOrder)
            arguments.insert(arguments.end(),
                             {"--seed", std::to_string(seedFromClock(p.dateTime(), p.elapsedSeconds()))});
        return arguments;
    };
    if (!files.options.playLog) return addSeed();
    std::string name;
    // Where each pupil has an account (a class folder), the account's name is
    // offered, and kept unless the teacher lets pupils type another.
    const Account account = p.classFolder() ? p.account() : Account{};
    if (!account.login.empty()) {
        name = cp437FromUtf8(account.fullName.empty() ? account.login : account.fullName);
        if (name.size() > static_cast<std::size_t>(MaxPlayerName)) name.resize(MaxPlayerName);
    }
    const bool typed = files.options.askName && (account.login.empty() || files.options.otherNames);
    if (typed &&
        !ui.editText(account.login.empty() ? trCp437("Player's name (Enter alone: none):") : trCp437("Player's name:"),
                     name, MaxPlayerName)) {
        cancelled = true;
        return {};
    }
    std::string why;
    const std::string log = newLogFile(p, name, why);
    if (log.empty()) {
        if (ui.askYesNo(trCp437Fill("No play log: {1}. Play without it (Y/N)?", {why})) != 1) {
            ui.setStatus(trCp437Fill("Not played: no play log, {1}", {why}));
            cancelled = true;
            return {};
        }
        return addSeed();
    }
    arguments.insert(arguments.end(), {"--log", log});
    if (!name.empty()) arguments.insert(arguments.end(), {"--player", utf8FromCp437(name)});
    return addSeed();
}

void play(MenuKit& ui, MenuState& files) {
    Game& g = ui.game();
    std::string why = checkGameFiles(g);
    if (!why.empty()) {
        ui.setStatus(trCp437Fill("Cannot play: {1}", {why}));
        return;
    }
    for (const char* name : GameProgramNames) {
        if (!ui.platform().programExists(name)) continue;
        bool cancelled = false;
        const std::vector<std::string> arguments = playArguments(ui, files, cancelled);
        if (cancelled) return;
        LogEvent(g, Event::MenuPlay).text(Field::Program, name);
        closeAllFiles(g);
        try {
            ui.platform().chainWith(name, arguments);
        } catch (const UnstartableProgram& e) {
            ui.setStatus(trCp437Fill("Cannot play: {1}", {e.reason}));
            return;
        }
        throw ProgramExit{0};  // chain() never comes back normally
    }
    ui.setStatus(trCp437("Cannot play: the game program mazequiz is not in this directory"));
}

// "best AB 120", or why there is none.
std::string bestScoreText(MenuPlatform& p) {
    HighScoresRead best = readHighScores(p);
    if (!best.result.ok()) return trCp437("no table");
    if (best.score[0] > 0) return trCp437Fill("best {1} {2}", {best.initials[0], std::to_string(best.score[0])});
    return trCp437("no scores yet");
}

// Where the game folder is: its files, the play logs and the saved report.
void drawGameFolder(MenuKit& ui, int row) {
    const std::string path = ui.platform().gameFolderPath();
    if (path.empty()) return;
    ui.put(row, 2, trCp437("Game folder (topics, logs, report):"));
    ui.put(row + 1, 2, shownName(path, LastColumn - 1, true));
}

void mainMenu(MenuKit& ui, MenuState& files) {
    Game& g = ui.game();
    setGraphicsMode(g);
    files.load(ui.platform());
    showColours(g, files.settings);
    // The game that handed over could not write all of its play log.
    if (!g.logProblem.empty()) ui.setStatus(trCp437Fill("The last game's play log is incomplete: {1}", {g.logProblem}));
    else if (files.settingsRead.state == ReadState::Unreadable) ui.setStatus(files.settingsRead.message);
    else if (!files.titlesRead.ok()) ui.setStatus(files.titlesRead.message);
    else if (files.optionsRead.state == ReadState::Unreadable) ui.setStatus(files.optionsRead.message);
    else if (!ui.platform().classFolderProblems().empty())
        ui.setStatus(trCp437("This class folder is unsafe: an administrator runs mazequiz-class check"));
    ListView view;
    for (bool quit = false; !quit;) {
        const GameSettings& s = files.settings;
        const std::vector<ListItem> items = {
            {line(trCp437("Play"), trCp437Fill("topic {1}", {settingText(s, Setting::Topic, files.knownTitles())})),
             onEnter([&] { play(ui, files); })},
            {line(trCp437("Settings"),
                  trCp437Fill("skill {1}, {2} lives", {std::to_string(s.skillLevel), std::to_string(s.startLives)})),
             onEnter([&] {
                 if (teacherMayEnter(ui, files)) settingsScreen(ui, files);
             })},
            {line(trCp437("Topics"), trCp437("titles and word lists")), onEnter([&] {
                 if (teacherMayEnter(ui, files)) topicsScreen(ui, files);
             })},
            {line(trCp437("High scores"), bestScoreText(ui.platform())), onEnter([&] { highScoresScreen(ui, files); })},
            {line(trCp437("Results"), trCp437("who answered what")), onEnter([&] { resultsScreen(ui); })},
            {line(trCp437("How to play"), trCp437("keys and points")), onEnter([&] { howToPlayScreen(ui, files); })},
            {line(trCp437("Quit"), ""), onEnter([&] { quit = true; })},
        };
        const std::string k =
            listKey(ui, trCp437("MAZEQUIZ MENU"), trCp437("Arrows: choose  Enter: go  Esc: quit"), items, view, [&] {
                drawFigureGuide(ui, 14);
                drawGameFolder(ui, 19);
            });
        if (k == KeyEsc) {
            if (!ui.platform().asksBeforeQuit() || ui.askYesNo(trCp437("Quit the menu? (Y/N)")) == 1) return;
            continue;
        }
        actOn(items, view, k);
    }
}

}  // namespace

void runMenu(Game& g, MenuPlatform& p, std::vector<std::string>* cut) {
    PlaceScope scope(g, "menu");
    MenuState files;
    useMenuLanguage(p, readMenuOptions(p).options);
    MenuUi ui(g, p, files, cut);
    mainMenu(ui, files);
}

}  // namespace mq::menu
