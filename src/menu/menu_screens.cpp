// The menu program's screens. Every screen is redrawn whole after each key:
// the screen is small and the services are fast, and nothing can be left
// over from an earlier state.
#include "menu/menu_screens.h"

#include <algorithm>
#include <array>
#include <vector>

#include "devices/files.h"
#include "devices/keyboard.h"
#include "devices/screen.h"
#include "devices/sound.h"
#include "game/control.h"
#include "game/log.h"
#include "menu/convert_screen.h"
#include "menu/howto_screen.h"
#include "menu/import_screen.h"
#include "menu/list_checks.h"
#include "menu/menu_files.h"
#include "menu/menu_kit.h"
#include "menu/menu_model.h"
#include "menu/menu_options.h"
#include "menu/menu_results.h"
#include "report/utf8.h"
#include "platform/platform.h"

namespace mq::menu {

namespace {

// Stick positions that count as pushed, and the repeat while it is held.
constexpr int StickLow = 64;
constexpr int StickHigh = 192;
constexpr double StickRepeatSeconds = 0.25;

class Menu : public MenuKit {
public:
    explicit Menu(Game& g) : g_(g) {
        // A bar of colour 3 over columns 1..39 of one text row, drawn with
        // the xor action: the chosen line shows in reverse, its letters in the
        // background colour on the text colour, the strongest contrast every
        // palette offers.
        constexpr int width = 8 * LastColumn;
        const int bytesPerRow = spriteBytesPerRow(width);
        bar_.assign(static_cast<std::size_t>(4 + 8 * bytesPerRow), 0xFF);
        bar_[0] = static_cast<std::uint8_t>((2 * width) & 0xFF);
        bar_[1] = static_cast<std::uint8_t>((2 * width) >> 8);
        bar_[2] = 8;
        bar_[3] = 0;
    }

    void run();

private:
    // ------------------------------------------------------------ input --
    Game& game() override { return g_; }
    std::string key() override;
    std::string stickKey();

    // ---------------------------------------------------------- drawing --
    void put(int row, int column, std::string_view text) override;
    void frame(const std::string& heading, const std::string& help) override;
    void drawStatus(const std::string& text);
    void drawList(const std::vector<std::string>& lines, ListView& view) override;
    bool move(ListView& view, const std::string& k, int count) override;
    void setStatus(const std::string& text) override { status_ = text; }
    void applyColours(const GameSettings& s) { setColors(g_, shownBackground(s), shownPalette(s)); }

    // ------------------------------------------------------- dialogues --
    bool editText(const std::string& prompt, std::string& text, int maxLength,
                  std::string_view allowed = {}) override;
    int askYesNo(const std::string& question) override;

    // ---------------------------------------------------------- screens --
    void loadFiles();
    void play();
    void settingsScreen();
    void topicsScreen();
    void topicEditor(int topic);
    bool entryForm(WordListData& list, int topic, int index);  // false when the entry was deleted
    void previewPictures(const Entry& entry, i16 quizMode);
    void highScoresScreen();
    void resultsScreen();
    std::vector<std::string> playArguments(bool& cancelled);
    bool saveTopic(int topic, const WordListData& list, const std::string& title);

    Game& g_;
    std::vector<std::uint8_t> bar_;
    std::string status_;

    GameSettings settings_;
    ReadResult settingsRead_;
    Titles titles_;
    ReadResult titlesRead_;
    MenuOptions options_;
    ReadResult optionsRead_;

    bool stickCentred_ = false;
    int stickDirection_ = 0;
    double stickSince_ = 0;
    bool button1_ = false, button2_ = false;
};

// ------------------------------------------------------------------ input --

std::string Menu::key() {
    for (;;) {
        std::string k = readKey(g_);
        if (!k.empty()) return k;
        if (settings_.joystickOn != 0) {
            k = stickKey();
            if (!k.empty()) return k;
        }
        g_.platform->wait(PollNanos);
    }
}

std::string Menu::stickKey() {
    int x = stick(g_, 0);
    int y = stick(g_, 1);
    bool b1 = strig(g_, 1) == -1;
    bool b2 = strig(g_, 5) == -1;
    bool pressed1 = b1 && !button1_, pressed2 = b2 && !button2_;
    button1_ = b1;
    button2_ = b2;
    // A stick that is missing reads 0 on both axes for ever; it only counts
    // once it has been seen at rest in the middle.
    if (!stickCentred_) {
        stickCentred_ = x >= StickLow && x <= StickHigh && y >= StickLow && y <= StickHigh;
        return "";
    }
    if (pressed1) return KeyEnter;
    if (pressed2) return KeyEsc;
    int direction = 0;
    if (x < StickLow) direction = DirLeft;
    if (x > StickHigh) direction = DirRight;
    if (y < StickLow) direction = DirUp;
    if (y > StickHigh) direction = DirDown;
    double now = g_.platform->elapsedSeconds();
    if (direction == 0 || (direction == stickDirection_ && now - stickSince_ < StickRepeatSeconds)) {
        if (direction == 0) stickDirection_ = 0;
        return "";
    }
    stickDirection_ = direction;
    stickSince_ = now;
    switch (direction) {
        case DirUp: return KeyUp;
        case DirDown: return KeyDown;
        case DirLeft: return KeyLeft;
        default: return KeyRight;
    }
}

// ---------------------------------------------------------------- drawing --

void Menu::put(int row, int column, std::string_view text) {
    if (column > LastColumn) return;
    locate(g_, row, column);
    printText(g_, text.substr(0, static_cast<std::size_t>(LastColumn - column + 1)));
}

void Menu::frame(const std::string& heading, const std::string& help) {
    clearScreen(g_);
    std::string h = heading.substr(0, LastColumn);
    put(HeadingRow, 1 + static_cast<int>(LastColumn - h.size()) / 2, h);
    fillBox(g_, 0, 11, 319, 12, 2);
    fillBox(g_, 0, 187, 319, 188, 2);
    put(HelpRow, 1, help);
    drawStatus(status_);
}

void Menu::drawStatus(const std::string& text) {
    for (int r = 0; r < 2; ++r) put(StatusRow + r, 1, std::string(LastColumn, ' '));
    auto rows = wrap(text, LastColumn - 1, 2);
    for (std::size_t r = 0; r < rows.size(); ++r) put(StatusRow + static_cast<int>(r), 2, rows[r]);
}

void Menu::drawList(const std::vector<std::string>& lines, ListView& view) {
    const int count = static_cast<int>(lines.size());
    view.selected = std::clamp(view.selected, 0, std::max(0, count - 1));
    if (view.selected < view.top) view.top = view.selected;
    if (view.selected >= view.top + ListRows) view.top = view.selected - ListRows + 1;
    view.top = std::clamp(view.top, 0, std::max(0, count - ListRows));
    for (int r = 0; r < ListRows && view.top + r < count; ++r) {
        const int i = view.top + r;
        put(ListTop + r, 2, padded(lines[static_cast<std::size_t>(i)], LastColumn - 2));
        if (i == view.selected) putSprite(g_, 0, 8 * (ListTop + r - 1), bar_, PutAction::Xor);
    }
    if (view.top > 0) put(ListTop, LastColumn, "^");
    if (view.top + ListRows < count) put(ListBottom, LastColumn, "v");
}

bool Menu::move(ListView& view, const std::string& k, int count) {
    int s = view.selected;
    if (k == KeyUp) s = s > 0 ? s - 1 : count - 1;
    else if (k == KeyDown) s = s + 1 < count ? s + 1 : 0;
    else if (k == KeyHome) s = 0;
    else if (k == KeyEnd) s = count - 1;
    else if (k == KeyPageUp) s = std::max(0, s - ListRows);
    else if (k == KeyPageDown) s = std::min(count - 1, s + ListRows);
    else return false;
    view.selected = std::max(0, s);
    return true;
}

// -------------------------------------------------------------- dialogues --

bool Menu::editText(const std::string& prompt, std::string& text, int maxLength, std::string_view allowed) {
    std::string edit = text;
    const int fieldColumn = 2;
    put(HelpRow, 1, padded("Enter: keep  Esc: cancel", LastColumn));
    std::string note;  // said once in place of the prompt
    for (;;) {
        for (int r = 0; r < 2; ++r) put(StatusRow + r, 1, std::string(LastColumn, ' '));
        put(StatusRow, 2, note.empty() ? prompt : note);
        note.clear();
        put(StatusRow + 1, fieldColumn, edit);
        // The cursor: a line under the cell where the next character goes.
        const int x = 8 * (fieldColumn - 1 + static_cast<int>(edit.size()));
        fillBox(g_, x, 8 * StatusRow + 7, x + 7, 8 * StatusRow + 7, 3);
        std::string k = key();
        if (k == KeyEnter) {
            text = edit;
            return true;
        }
        if (k == KeyEsc) return false;
        if (k == KeyBackspace) {
            if (!edit.empty()) edit.pop_back();
            continue;
        }
        // Characters only; extended keys and control keys are ignored.
        if (k.size() != 1 || static_cast<unsigned char>(k[0]) < 32) continue;
        if (!allowed.empty() && allowed.find(k[0]) == std::string_view::npos) continue;
        if (static_cast<int>(edit.size()) < maxLength) {
            edit += k;
        } else {
            beep(g_);
            note = "Full: at most " + std::to_string(maxLength) + " characters";
        }
    }
}

int Menu::askYesNo(const std::string& question) {
    drawStatus(question);
    put(HelpRow, 1, padded("Y: yes  N: no  Esc: go on here", LastColumn));
    for (;;) {
        std::string k = key();
        if (k == "y" || k == "Y") return 1;
        if (k == "n" || k == "N") return 0;
        if (k == KeyEsc) return -1;
    }
}

// ---------------------------------------------------------------- screens --

void Menu::loadFiles() {
    SettingsRead s = readSettings(*g_.platform);
    settings_ = s.settings;
    settingsRead_ = s.result;
    TitlesRead t = readTitles(*g_.platform);
    titles_ = t.titles;
    titlesRead_ = t.result;
    MenuOptionsRead o = readMenuOptions(*g_.platform);
    options_ = o.options;
    optionsRead_ = o.result;
    // An editor's titles.txt reads wrongly: it is never written over unconverted.
    if (std::string note = editorFileNote(*g_.platform, TitlesFile); !note.empty())
        titlesRead_ = {ReadState::Unreadable, note};
}

void Menu::run() {
    setGraphicsMode(g_);
    loadFiles();
    applyColours(settings_);
    if (settingsRead_.state == ReadState::Unreadable) status_ = settingsRead_.message;
    else if (!titlesRead_.ok()) status_ = titlesRead_.message;
    else if (optionsRead_.state == ReadState::Unreadable) status_ = optionsRead_.message;
    ListView view;
    for (;;) {
        const GameSettings& s = settings_;
        std::string topic = settingText(s, Setting::Topic, titlesRead_.ok() ? &titles_ : nullptr);
        HighScoresRead best = readHighScores(*g_.platform);
        std::string bestText = "no scores yet";
        if (!best.result.ok()) bestText = "no table";
        else if (best.score[0] > 0) bestText = "best " + best.initials[0] + " " + std::to_string(best.score[0]);
        std::vector<std::string> lines = {
            line("Play", "topic " + topic),
            line("Settings", "skill " + std::to_string(s.skillLevel) + ", " + std::to_string(s.startLives) +
                                 " lives"),
            line("Topics", "titles and word lists"),
            line("High scores", bestText),
            line("Results", "who answered what"),
            line("How to play", "keys and points"),
            line("Quit", ""),
        };
        frame("MAZEQUIZ MENU", "Arrows: choose  Enter: go  Esc: quit");
        drawList(lines, view);
        drawFigureGuide(*this, 14);
        std::string k = key();
        status_.clear();
        if (move(view, k, static_cast<int>(lines.size()))) continue;
        if (k == KeyEsc) return;
        if (k != KeyEnter) continue;
        switch (view.selected) {
            case 0: play(); break;
            case 1: settingsScreen(); break;
            case 2: topicsScreen(); break;
            case 3: highScoresScreen(); break;
            case 4: resultsScreen(); break;
            case 5: howToPlayScreen(*this); break;
            default: return;
        }
    }
}

void Menu::play() {
    std::string why = checkGameFiles(g_);
    if (!why.empty()) {
        status_ = "Cannot play: " + why;
        return;
    }
    for (const char* name : GameProgramNames) {
        if (!g_.platform->programExists(name)) continue;
        bool cancelled = false;
        const std::vector<std::string> arguments = playArguments(cancelled);
        if (cancelled) return;
        logEvent(g_, "menuPlay", ",\"program\":" + jsonString(name));
        closeAllFiles(g_);
        try {
            g_.platform->chainWith(name, arguments);
        } catch (const UnstartableProgram& e) {
            status_ = "Cannot play: " + e.reason;
            return;
        }
        throw ProgramExit{0};  // chain() never comes back normally
    }
    status_ = "Cannot play: the game program mazequiz is not in this directory";
}

// With the play log on: the player's name (when asked; empty is allowed) and
// a new log file in the log folder, as the game's options.
std::vector<std::string> Menu::playArguments(bool& cancelled) {
    loadFiles();
    if (!options_.playLog) return {};
    std::string name;
    if (options_.askName && !editText("Player's name (Enter alone: none):", name, MaxPlayerName)) {
        cancelled = true;
        return {};
    }
    if (!g_.platform->makeFolder(LogFolder)) {
        status_ = "Cannot play: the folder logs cannot be made for the play log";
        cancelled = true;
        return {};
    }
    std::vector<std::string> taken;
    for (const FolderFile& f : g_.platform->readFolder(LogFolder)) taken.push_back(f.name);
    std::vector<std::string> arguments = {"--log", logFileName(g_.platform->dateTime(), name, taken)};
    if (!name.empty()) arguments.insert(arguments.end(), {"--player", utf8FromCp437(name)});
    return arguments;
}

void Menu::settingsScreen() {
    loadFiles();
    GameSettings edit = settings_;
    const Bytes original = settingsBytes(settings_);
    MenuOptions editOptions = options_;  // the menu's own, after the game's ten
    constexpr int PlayLogItem = SettingCount, AskNameItem = SettingCount + 1, SaveItem = SettingCount + 2;
    if (!settingsRead_.ok()) status_ = settingsRead_.message;
    ListView view;
    for (;;) {
        std::vector<std::string> lines;
        for (int i = 0; i < SettingCount; ++i)
            lines.push_back(line(settingLabel(settingAt(i)),
                                 settingText(edit, settingAt(i), titlesRead_.ok() ? &titles_ : nullptr)));
        lines.push_back(line("Play log", editOptions.playLog ? "on" : "off"));
        lines.push_back("Ask the player's name  " + std::string(editOptions.askName ? "on" : "off"));
        lines.push_back("Save and go back");
        frame("SETTINGS", "Up/Down  Left/Right: change  Esc: back");
        drawList(lines, view);
        std::string k = key();
        status_.clear();
        if (move(view, k, static_cast<int>(lines.size()))) continue;
        const bool onSave = view.selected == SaveItem;
        int direction = 0;
        if (k == KeyLeft) direction = -1;
        if (k == KeyRight || (k == KeyEnter && !onSave)) direction = 1;
        if (direction != 0 && (view.selected == PlayLogItem || view.selected == AskNameItem)) {
            bool& option = view.selected == PlayLogItem ? editOptions.playLog : editOptions.askName;
            option = !option;
            continue;
        }
        if (direction != 0 && !onSave) {
            changeSetting(edit, settingAt(view.selected), direction);
            applyColours(edit);  // colours show at once, here in the menu
            continue;
        }
        bool save = k == KeyEnter && onSave;
        if (k == KeyEsc) {
            if (settingsBytes(edit) == original && editOptions == options_) return;
            int answer = askYesNo("Save the changed settings? (Y/N)");
            if (answer < 0) continue;
            if (answer == 0) {
                applyColours(settings_);
                return;
            }
            save = true;
        }
        if (!save) continue;
        if (settingsRead_.state == ReadState::Unreadable) {
            status_ = settingsRead_.message;
            continue;
        }
        const bool optionsChanged = editOptions != options_;
        if (optionsChanged && optionsRead_.state == ReadState::Unreadable) {
            status_ = optionsRead_.message;
            continue;
        }
        std::string failed = saveFile(*g_.platform, SettingsFile, settingsBytes(edit));
        if (failed.empty() && optionsChanged) failed = saveFile(*g_.platform, MenuOptionsFile, menuOptionsBytes(editOptions));
        if (!failed.empty()) {
            status_ = failed;
            continue;
        }
        settings_ = edit;
        settingsRead_ = {};
        status_ = "Saved parms.dat";
        if (optionsChanged) {
            options_ = editOptions;
            optionsRead_ = {};
            status_ += " and menu.cfg";
        }
        return;
    }
}

void Menu::topicsScreen() {
    offerConversion(*this, TitlesFile);
    loadFiles();
    if (!titlesRead_.ok()) status_ = titlesRead_.message;
    ListView view;
    view.selected = std::clamp<int>(settings_.topicNumber, 0, TopicCount - 1);
    for (;;) {
        std::vector<std::string> lines;
        for (int t = 0; t < TopicCount; ++t)
            lines.push_back(std::to_string(t) + "  " +
                            (titlesRead_.ok() ? titles_[static_cast<std::size_t>(t)] : std::string("?")));
        frame("TOPICS", "Arrows: choose  Enter: edit  Esc: back");
        drawList(lines, view);
        std::string k = key();
        status_.clear();
        if (move(view, k, TopicCount)) continue;
        if (k == KeyEsc) return;
        if (k == KeyEnter) topicEditor(view.selected);
    }
}

bool Menu::saveTopic(int topic, const WordListData& list, const std::string& title) {
    std::string problem = checkListForGame(g_, list);
    if (!problem.empty()) {
        status_ = "Not saved: " + problem;
        return false;
    }
    std::optional<Bytes> words = wordListBytes(list, &problem);
    if (!words) {
        status_ = "Not saved: " + problem;
        return false;
    }
    const bool titleChanged = !titlesRead_.ok() || titles_[static_cast<std::size_t>(topic)] != title;
    Titles newTitles = titles_;
    newTitles[static_cast<std::size_t>(topic)] = title;
    std::optional<Bytes> titleBytes;
    if (titleChanged) {
        if (titlesRead_.state == ReadState::Unreadable) {
            status_ = "Not saved: " + titlesRead_.message;
            return false;
        }
        titleBytes = titlesBytes(newTitles, &problem);
        if (!titleBytes) {
            status_ = "Not saved: " + problem;
            return false;
        }
    }
    const std::string name = topicFileName(topic);
    std::string failed = saveFile(*g_.platform, name, *words);
    if (!failed.empty()) {
        status_ = failed;
        return false;
    }
    if (titleBytes) {
        failed = saveFile(*g_.platform, TitlesFile, *titleBytes);
        if (!failed.empty()) {
            status_ = "Saved " + name + ". " + failed;
            return false;
        }
        titles_ = newTitles;
        titlesRead_ = {};
        status_ = "Saved " + name + " and titles.txt";
    } else {
        status_ = "Saved " + name;
    }
    return true;
}

void Menu::topicEditor(int topic) {
    const std::string name = topicFileName(topic);
    if (!editorFileNote(*g_.platform, name).empty() && !offerConversion(*this, name)) return;
    WordListRead read = readWordListFile(*g_.platform, topic);
    if (read.result.state == ReadState::Unreadable) {
        status_ = read.result.message;
        return;
    }
    if (read.result.state == ReadState::Missing) status_ = name + " is new: add entries, then save";
    WordListData list = read.list;
    WordListData saved = list;
    std::string title = titlesRead_.ok() ? titles_[static_cast<std::size_t>(topic)] : std::string();
    std::string savedTitle = title;
    ListView view;
    constexpr int TitleItem = 0, ModeItem = 1, MagnifyItem = 2, FirstEntry = 3;
    for (;;) {
        const int count = static_cast<int>(list.entries.size());
        const int addItem = count < MaxEntries ? FirstEntry + count : -1;
        const int importItem = FirstEntry + count + (addItem >= 0 ? 1 : 0);
        const int saveItem = importItem + 1;
        std::vector<std::string> lines = {
            line("Title", titlesRead_.state == ReadState::Unreadable ? "? (titles.txt unreadable)" : title),
            line("Quiz mode", quizModeText(list.quizMode)),
            line("Large words", list.magnifyWords != 0 ? "yes" : "no"),
        };
        for (int i = 0; i < count; ++i) {
            const Entry& e = list.entries[static_cast<std::size_t>(i)];
            auto half = [&](int k) {
                return padded(e.word[static_cast<std::size_t>(k)] + (e.picture[static_cast<std::size_t>(k)] >= 0 ? "*" : ""), 17);
            };
            lines.push_back(padded(std::to_string(i + 1), 3) + half(0) + half(1));
        }
        if (addItem >= 0) lines.push_back("Add an entry");
        lines.push_back("Import pairs from a file");
        lines.push_back("Save " + name);
        frame("TOPIC " + std::to_string(topic) + ": " + name, "Arrows: choose  Enter: edit  Esc: back");
        drawList(lines, view);
        std::string k = key();
        status_.clear();
        if (move(view, k, static_cast<int>(lines.size()))) continue;
        const int item = view.selected;
        int direction = k == KeyLeft ? -1 : (k == KeyRight ? 1 : 0);
        if (k == KeyEnter && (item == ModeItem || item == MagnifyItem)) direction = 1;
        if (direction != 0) {
            if (item == ModeItem)
                list.quizMode = static_cast<i16>(std::clamp(list.quizMode + direction, 0, QuizModeCount - 1));
            if (item == MagnifyItem) list.magnifyWords = list.magnifyWords != 0 ? 0 : 1;
            continue;
        }
        if (k == KeyEsc) {
            if (list == saved && title == savedTitle) return;
            int answer = askYesNo("Save the changes to " + name + "? (Y/N)");
            if (answer < 0) continue;
            if (answer == 0 || saveTopic(topic, list, title)) return;
            continue;
        }
        if (k != KeyEnter) continue;
        if (item == TitleItem) {
            std::string edited = title;
            if (!editText("Title (at most 38 characters):", edited, MaxTitleLength)) continue;
            std::string why = checkTitle(edited);
            if (why.empty()) title = edited;
            else status_ = "The title " + why;
        } else if (item >= FirstEntry && item < FirstEntry + count) {
            entryForm(list, topic, item - FirstEntry);
        } else if (item == addItem) {
            addEntry(list);
            view.selected = FirstEntry + count;
            if (!entryForm(list, topic, count)) view.selected = FirstEntry + count - 1;
        } else if (item == importItem) {
            if (importPairs(*this, list)) view.selected = FirstEntry;
        } else if (item == saveItem) {
            if (saveTopic(topic, list, title)) {
                saved = list;
                savedTitle = title;
            }
        }
    }
}

bool Menu::entryForm(WordListData& list, int topic, int index) {
    ListView view;
    for (;;) {
        Entry& e = list.entries[static_cast<std::size_t>(index)];
        std::vector<std::string> lines = {
            line("Left word", e.word[0]),   line("Left picture", pictureText(e.picture[0])),
            line("Right word", e.word[1]),  line("Right picture", pictureText(e.picture[1])),
            "Show the pictures",            "Delete this entry",
            "Back to the list",
        };
        frame("TOPIC " + std::to_string(topic) + ", ENTRY " + std::to_string(index + 1),
              "Up/Down  Left/Right: change  Esc: back");
        drawList(lines, view);
        std::string k = key();
        status_.clear();
        if (move(view, k, static_cast<int>(lines.size()))) continue;
        if (k == KeyEsc) return true;
        const int item = view.selected;
        const bool pictureItem = item == 1 || item == 3;
        const auto side = static_cast<std::size_t>(item / 2);
        if (pictureItem) {
            int delta = 0;
            if (k == KeyLeft) delta = -1;
            if (k == KeyRight) delta = 1;
            if (k == KeyPageUp) delta = -6;  // a whole picture set
            if (k == KeyPageDown) delta = 6;
            if (delta != 0) {
                e.picture[side] = stepPicture(e.picture[side], delta);
                continue;
            }
        }
        if (k != KeyEnter) continue;
        if (item == 0 || item == 2) {
            std::string word = e.word[side];
            if (!editText(side == 0 ? "Left word (at most 15 characters):" : "Right word (at most 15 characters):",
                          word, MaxWordLength))
                continue;
            std::string why = checkWord(word);
            if (why.empty()) e.word[side] = word;
            else status_ = "The word " + why;
        } else if (pictureItem) {
            std::string text = e.picture[side] >= 0 ? std::to_string(e.picture[side]) : "-1";
            if (!editText("Picture number, -1 for none:", text, 5, "-0123456789")) continue;
            char* end = nullptr;
            long n = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || n < -1 || n > 32767) status_ = "A picture number is -1 to 32767";
            else e.picture[side] = static_cast<i16>(n);
        } else if (item == 4) {
            previewPictures(e, list.quizMode);
        } else if (item == 5) {
            if (askYesNo("Delete entry " + std::to_string(index + 1) + "? (Y/N)") == 1) {
                deleteEntry(list, index);
                status_ = "Entry " + std::to_string(index + 1) + " deleted";
                return false;
            }
        } else {
            return true;
        }
    }
}

void Menu::previewPictures(const Entry& entry, i16 quizMode) {
    clearScreen(g_);
    put(HeadingRow, 1, "Pictures as a question shows them");
    std::vector<std::string> problems;
    if (quizMode >= 2) problems.push_back("(quiz mode " + std::to_string(quizMode) + " shows no pictures)");
    for (int k = 0; k < 2; ++k) {
        const i16 n = entry.picture[static_cast<std::size_t>(k)];
        const int x = k == 0 ? 60 : 180;
        const int column = k == 0 ? 6 : 22;
        if (n >= 0) {
            std::vector<std::uint8_t> place(PicturePlaceSize);
            const std::string why = loadPicture(g_, n, place);
            if (why.empty()) putSprite(g_, x, 40, place, PutAction::Xor);
            else problems.push_back(why);
        }
        // The word as the question centres it, under a picture or on row 9.
        const std::string& word = entry.word[static_cast<std::size_t>(k)];
        const int blanksBefore = 7 - static_cast<int>(word.size()) / 2;
        if (blanksBefore >= 0) {
            locate(g_, n >= 0 ? 14 : 9, column);
            printText(g_, std::string(static_cast<std::size_t>(blanksBefore), ' ') + word);
        }
    }
    std::string all;
    for (const std::string& p : problems) all += (all.empty() ? "" : " ") + p;
    auto rows = wrap(all, LastColumn - 1, 2);
    for (std::size_t r = 0; r < rows.size(); ++r) put(3 + static_cast<int>(r), 2, rows[r]);
    put(2, 1, "Any key: back");
    key();
}

// The tables of the play logs in the log folder, one date or all (Left and
// Right), and the report files for printing and spreadsheets.
void Menu::resultsScreen() {
    const LogFolderRead logs = readLogFolder(*g_.platform);
    const std::vector<std::string> dates = report::summarize(logs.read.games).dates;
    int date = -1;  // -1: every date
    ListView view;
    for (;;) {
        const std::string dateText = date < 0 ? std::string() : dates[static_cast<std::size_t>(date)];
        const report::Results results = report::summarize(logs.read.games, dateText);
        std::vector<std::string> lines = {
            line("Date", date < 0 ? "every date (" + std::to_string(dates.size()) + ")" : dateText),
            "Save report.html and report.csv",
            "",
        };
        for (const std::string& l : resultsLines(results, LastColumn - 2)) lines.push_back(l);
        frame("RESULTS", "Left/Right: date Enter: save Esc: back");
        drawList(lines, view);
        std::string k = key();
        status_.clear();
        if (move(view, k, static_cast<int>(lines.size()))) continue;
        if (k == KeyEsc) return;
        const int count = static_cast<int>(dates.size());
        if (k == KeyLeft) date = date < 0 ? count - 1 : date - 1;
        if (k == KeyRight) date = date + 1 < count ? date + 1 : -1;
        if (k == KeyEnter && view.selected == 1) {
            report::ReportInfo info{logs.logs, dateText, logs.read.notes};
            std::string failed = saveReport(*g_.platform, results, info);
            status_ = failed.empty() ? "Saved report.html and report.csv: open report.html to print it" : failed;
        }
    }
}

void Menu::highScoresScreen() {
    for (;;) {
        HighScoresRead table = readHighScores(*g_.platform);
        if (!table.result.ok()) status_ = table.result.message;
        else if (settings_.clearHighScores != 0 && status_.empty())
            status_ = "Clear scores is on: the game empties this table every time it starts";
        frame("HIGH SCORES", "C: clear now  Any other key: back");
        if (table.result.ok()) {
            bool any = false;
            // The game's own layout: initials from column 12, score in 20..23.
            for (int i = 0; i < HighScoreCount; ++i) {
                if (table.score[static_cast<std::size_t>(i)] <= 0) continue;
                any = true;
                locate(g_, 8 + 2 * i, 12);
                printText(g_, table.initials[static_cast<std::size_t>(i)].substr(0, 8));
                locate(g_, 8 + 2 * i, 20);
                printNumberField(g_, table.score[static_cast<std::size_t>(i)]);
            }
            if (!any) put(12, 13, "No scores yet");
        }
        put(20, 2, "C: Clear the high scores now");
        const std::string k = key();
        status_.clear();
        if (k != "c" && k != "C") return;
        if (table.result.state == ReadState::Unreadable) {
            status_ = table.result.message;
            continue;
        }
        if (askYesNo("Clear the high scores now? (Y/N)") != 1) continue;
        const std::string failed = saveFile(*g_.platform, HighScoresFile, emptyHighScoresBytes());
        status_ = failed.empty() ? "The high scores are cleared" : failed;
    }
}

}  // namespace

void runMenu(Game& g) {
    PlaceScope scope(g, "menu");
    Menu(g).run();
}

}  // namespace mq::menu
