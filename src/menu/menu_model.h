// What the menu's forms show and how their values change, apart from any
// drawing: the settings form and the word-list editor.
#pragma once

#include <string>

#include "data/content_files.h"
#include "game/game.h"

namespace mq::menu {

// ------------------------------------------------------------- settings --

enum class Setting {
    Topic,
    Skill,
    Lives,
    Chasers,
    Sound,
    Joystick,
    Background,
    Palette,
    Prizes,
    ClearScores,
};
constexpr int SettingCount = 10;

inline Setting settingAt(int i) { return static_cast<Setting>(i); }

std::string settingLabel(Setting s);
// The value in words; `titles` names the topics (null when unknown).
std::string settingText(const GameSettings& g, Setting s, const Titles* titles);
// One step left (-1) or right (+1). Switches flip whatever the direction;
// a value outside its range is brought into it.
void changeSetting(GameSettings& g, Setting s, int direction);

// The colours to show for the settings: setColors refuses numbers outside
// 0..255, so those fall back to 0.
int shownBackground(const GameSettings& g);
int shownPalette(const GameSettings& g);

// ------------------------------------------------------------ word lists --

constexpr int QuizModeCount = 4;
std::string quizModeText(i16 mode);
std::string pictureText(i16 picture);  // "none", "7 (set1.dat, place 1)"
// Entry `number` as one list line: the number, the left and the right word,
// "*" after a word with a picture.
std::string entryLine(const Entry& e, int number);

// Adds an empty entry (no pictures) at the end; false when the list is full.
bool addEntry(WordListData& list);
// Removes entry i; false when i is not an entry.
bool deleteEntry(WordListData& list, int i);
// Steps a picture number: -1 is "none", below it nothing.
i16 stepPicture(i16 picture, int delta);

// Readiness of the game directory for a game: "" when the game can start
// with these files, else the first problem in words.
std::string checkGameFiles(Game& g);

}  // namespace mq::menu
