// The rules a game directory's content must keep, each with its verdict: a
// rule whose verdict is Refuse stops the menu's Play and fails
// `mazequiz-content check`; a Warn rule is reported by the check and plays.
// The browser's page refuses a file as it loads only for the rules marked
// `onLoad`: those a single file breaks by itself and that would stop the
// game before the menu could say why. Both sides take their verdicts from
// this table, so a topic the menu cannot play never passes the check.
#pragma once

#include <span>
#include <vector>

#include "game/game.h"

namespace mq {

enum class Verdict { Refuse, Warn };

enum class Rule {
    FileMissing,     // a file the game reads is not there
    FileLoads,       // a memory image ("mz.dat", "parms.dat", a picture set) loads
    EditorSaved,     // a text file saved by a text editor, which the game reads wrongly
    BankLength,      // "mz.dat" fills the whole bank
    BankLonger,      // "mz.dat" holds more than the bank
    Figures,         // the bank's figures: sizes, colours, how they move
    Mazes,           // the mazes: start and entry cells, ways, prize cells
    SettingsLength,  // "parms.dat" holds every setting (the rest reads as 0)
    SkillKnown,      // the skill is 0, 1 or 2
    LivesFitHeader,  // 1 to 9 lives fit the header
    LivesShown,      // 0 to 18 lives, the icons the header can show
    ChaserStyle,     // the chasers' rule is 0 to 255
    TopicNumber,     // the topic is 0 to 7
    Colours,         // the background and the palette are 0 to 255
    PrizeCount,      // automatic (-1) or 0 to 3 prizes a level
    TitlesRead,      // "titles.txt" reads as the eight titles its author wrote
    TitleText,       // a title's length and characters
    ListRead,        // a word list reads to its end, with its entries in range
    QuizModeKnown,   // the quiz mode is 0 to 3
    WordText,        // a word's length and characters
    WordEmpty,       // an empty word
    LargeWords,      // with "Large words" on, every word fits the playfield
    Pictures,        // every picture a question shows exists and fits
    UnusedPicture,   // quiz mode 2 shows no picture of its own for a number
    ItemsAfterList,  // items after the list that the game does not read
    ScoresMissing,   // "his.txt" missing while the scores are not cleared
    ScoresRead,      // "his.txt" reads as the table's items
};

struct RuleVerdict {
    Rule rule;
    Verdict verdict;
    bool onLoad;  // the browser refuses the file as it is loaded
};

// Every rule once, in the order of the enumeration.
std::span<const RuleVerdict> contentRules();
const RuleVerdict& ruleVerdict(Rule r);
inline bool refuses(Rule r) { return ruleVerdict(r).verdict == Verdict::Refuse; }

// The rules of the settings that `s` breaks, in the table's order.
std::vector<Rule> brokenSettingsRules(const GameSettings& s);

}  // namespace mq
