// The main menu and Play, which hands over to the game.
#include "menu/menu_screens.h"

#include <vector>

#include "devices/files.h"
#include "devices/screen.h"
#include "game/control.h"
#include "game/log.h"
#include "menu/howto_screen.h"
#include "menu/list_screen.h"
#include "menu/menu_model.h"
#include "menu/menu_ui.h"
#include "menu/results_screen.h"
#include "menu/scores_screen.h"
#include "menu/settings_screen.h"
#include "menu/teacher_lock.h"
#include "menu/topic_editor.h"
#include "text/utf8.h"
#include "platform/platform.h"

namespace mq::menu {

namespace {

// The game's options: with a new order each game, a random start from the
// clock; with the play log on, the player's name (when asked; empty is
// allowed) and a new log file in the log folder.
std::vector<std::string> playArguments(MenuKit& ui, MenuState& files, bool& cancelled) {
    Platform& p = *ui.game().platform;
    files.load(p);
    std::vector<std::string> arguments;
    const auto addSeed = [&] {
        if (files.options.newOrder)
            arguments.insert(arguments.end(), {"--seed", std::to_string(seedFromClock(p.dateTime(), p.elapsedSeconds()))});
        return arguments;
    };
    if (!files.options.playLog) return addSeed();
    std::string name;
    if (files.options.askName && !ui.editText("Player's name (Enter alone: none):", name, MaxPlayerName)) {
        cancelled = true;
        return {};
    }
    if (!p.makeFolder(LogFolder)) {
        ui.setStatus("Cannot play: the folder logs cannot be made for the play log");
        cancelled = true;
        return {};
    }
    std::vector<std::string> taken;
    for (const FolderFile& f : p.readFolder(LogFolder)) taken.push_back(f.name);
    arguments.insert(arguments.end(), {"--log", logFileName(p.dateTime(), name, taken)});
    if (!name.empty()) arguments.insert(arguments.end(), {"--player", utf8FromCp437(name)});
    return addSeed();
}

void play(MenuKit& ui, MenuState& files) {
    Game& g = ui.game();
    std::string why = checkGameFiles(g);
    if (!why.empty()) {
        ui.setStatus("Cannot play: " + why);
        return;
    }
    for (const char* name : GameProgramNames) {
        if (!g.platform->programExists(name)) continue;
        bool cancelled = false;
        const std::vector<std::string> arguments = playArguments(ui, files, cancelled);
        if (cancelled) return;
        logEvent(g, "menuPlay", ",\"program\":" + jsonString(name));
        closeAllFiles(g);
        try {
            g.platform->chainWith(name, arguments);
        } catch (const UnstartableProgram& e) {
            ui.setStatus("Cannot play: " + e.reason);
            return;
        }
        throw ProgramExit{0};  // chain() never comes back normally
    }
    ui.setStatus("Cannot play: the game program mazequiz is not in this directory");
}

// "best AB 120", or why there is none.
std::string bestScoreText(Platform& p) {
    HighScoresRead best = readHighScores(p);
    if (!best.result.ok()) return "no table";
    if (best.score[0] > 0) return "best " + best.initials[0] + " " + std::to_string(best.score[0]);
    return "no scores yet";
}

void mainMenu(MenuKit& ui, MenuState& files) {
    Game& g = ui.game();
    setGraphicsMode(g);
    files.load(*g.platform);
    showColours(g, files.settings);
    if (files.settingsRead.state == ReadState::Unreadable) ui.setStatus(files.settingsRead.message);
    else if (!files.titlesRead.ok()) ui.setStatus(files.titlesRead.message);
    else if (files.optionsRead.state == ReadState::Unreadable) ui.setStatus(files.optionsRead.message);
    ListView view;
    for (bool quit = false; !quit;) {
        const GameSettings& s = files.settings;
        const std::vector<ListItem> items = {
            {line("Play", "topic " + settingText(s, Setting::Topic, files.knownTitles())),
             onEnter([&] { play(ui, files); })},
            {line("Settings", "skill " + std::to_string(s.skillLevel) + ", " + std::to_string(s.startLives) + " lives"),
             onEnter([&] {
                 if (teacherMayEnter(ui, files)) settingsScreen(ui, files);
             })},
            {line("Topics", "titles and word lists"), onEnter([&] {
                 if (teacherMayEnter(ui, files)) topicsScreen(ui, files);
             })},
            {line("High scores", bestScoreText(*g.platform)), onEnter([&] { highScoresScreen(ui, files); })},
            {line("Results", "who answered what"), onEnter([&] { resultsScreen(ui); })},
            {line("How to play", "keys and points"), onEnter([&] { howToPlayScreen(ui); })},
            {line("Quit", ""), onEnter([&] { quit = true; })},
        };
        const std::string k = listKey(ui, "MAZEQUIZ MENU", "Arrows: choose  Enter: go  Esc: quit", items, view,
                                      [&] { drawFigureGuide(ui, 14); });
        if (k == KeyEsc) return;
        actOn(items, view, k);
    }
}

}  // namespace

void runMenu(Game& g) {
    PlaceScope scope(g, "menu");
    MenuState files;
    MenuUi ui(g, files);
    mainMenu(ui, files);
}

}  // namespace mq::menu
