// The settings form and word-list editor values.
#include "menu/menu_model.h"

#include <algorithm>
#include <array>

#include "data/content_rules.h"
#include "data/list_checks.h"
#include "menu/convert_screen.h"
#include "menu/menu_kit.h"
#include "menu/menu_text.h"

namespace mq::menu {

namespace {

// The sum is made in int, so an i16 at its limit cannot wrap before the clamp. A value already out
// of range lands on the nearest bound instead of moving by one: 25 stepped by +1 within 0 to 18
// gives 18, and -7 gives 0.
i16 step(i16 value, int direction, int lowest, int highest) {
    return static_cast<i16>(std::clamp(static_cast<int>(value) + direction, lowest, highest));
}

// Any value but 0 counts as on, as in onOff, so a stored 5 goes to 0 first and then to 1.
i16 flip(i16 value) { return value == 0 ? 1 : 0; }

// The index is the colour number, so the order must stay. The names are only marked for
// translation here; settingText translates them when it shows one.
const std::array<const char*, 16> colourNames = {
    N_("black"),     N_("blue"),          N_("green"),     N_("cyan"),       N_("red"),         N_("magenta"),
    N_("brown"),     N_("light grey"),    N_("dark grey"), N_("light blue"), N_("light green"), N_("light cyan"),
    N_("light red"), N_("light magenta"), N_("yellow"),    N_("white"),
};

std::string onOff(i16 v) { return v != 0 ? trCp437("on") : trCp437("off"); }

}  // namespace

// ------------------------------------------------------------- settings --

std::string settingLabel(Setting s) {
    // With no default, a compiler that warns of unhandled enum values can point at a setting added
    // without a label. The empty text after the switch is for a value outside the enum.
    switch (s) {
        case Setting::Topic: return trCp437("Topic");
        case Setting::Skill: return trCp437("Skill");
        case Setting::Lives: return trCp437("Lives");
        case Setting::Chasers: return trCp437("Chasers");
        case Setting::Sound: return trCp437("Sound");
        case Setting::Joystick: return trCp437("Joystick");
        case Setting::Background: return trCp437("Background");
        case Setting::Palette: return trCp437("Palette");
        case Setting::Prizes: return trCp437("Prizes a level");
        case Setting::ClearScores: return trCp437("Clear scores");
    }
    return "";
}

// Shows the value as it is stored, even one changeSetting could not produce, so a bad number in
// the settings is seen and not silently corrected. `titles` may be null; the topic is then its
// number alone.
std::string settingText(const GameSettings& g, Setting s, const Titles* titles) {
    switch (s) {
        case Setting::Topic: {
            std::string t = std::to_string(g.topicNumber);
            // This must come before the titles are indexed: the topic number is the index.
            if (g.topicNumber < 0 || g.topicNumber >= TopicCount) return trCp437Fill("{1} (not a topic)", {t});
            if (titles) t += " " + (*titles)[static_cast<std::size_t>(g.topicNumber)];
            return t;
        }
        case Setting::Skill:
            switch (g.skillLevel) {
                case 0: return trCp437("0 slow");
                case 1: return trCp437("1 medium");
                case 2: return trCp437("2 fast");
                default: return trCp437Fill("{1} (not 0-2)", {std::to_string(g.skillLevel)});
            }
        case Setting::Lives:
            if (g.startLives < 0 || g.startLives > 18)
                return trCp437Fill("{1} (not 0-18)", {std::to_string(g.startLives)});
            return std::to_string(g.startLives);
        case Setting::Chasers:
            // Styles 1 and 2 hunt; every other value the game accepts wanders.
            if (g.chaserStyle == 1) return trCp437("part-time hunter");
            if (g.chaserStyle == 2) return trCp437("hunter");
            if (g.chaserStyle == 0) return trCp437("random walk");
            // So 7 reads "random walk (7)", while 256 and -1 are not valid. The number is shown
            // because changing the setting drops it: any single step from 7 clamps to 2, the
            // hunter.
            if (g.chaserStyle > 0 && g.chaserStyle <= 255)
                return trCp437Fill("random walk ({1})", {std::to_string(g.chaserStyle)});
            return trCp437Fill("{1} (not valid)", {std::to_string(g.chaserStyle)});
        case Setting::Sound: return onOff(g.soundOn);
        case Setting::Joystick: return onOff(g.joystickOn);
        case Setting::Background:
            if (g.backgroundColor < 0 || g.backgroundColor > 255)
                return trCp437Fill("{1} (not valid)", {std::to_string(g.backgroundColor)});
            // The names repeat every 16 numbers: 20 gives 20 % 16 = 4 and reads "20 red". The
            // range check above keeps the index from being negative.
            return std::to_string(g.backgroundColor) + " " +
                   trCp437(colourNames[static_cast<std::size_t>(g.backgroundColor % 16)]);
        case Setting::Palette: {
            if (g.paletteNumber < 0 || g.paletteNumber > 255)
                return trCp437Fill("{1} (not valid)", {std::to_string(g.paletteNumber)});
            // The bright colours go with a background of 8 or more.
            bool bright = shownBackground(g) >= 8;
            // Only odd or even matters to the names: palette 4 on background 0 reads "4 green red
            // brown", on background 8 "4 green red yellow". An invalid background counts as 0
            // here, through shownBackground, and so gives the darker names.
            const char* names = (g.paletteNumber % 2 == 0)
                                    ? (bright ? N_("green red yellow") : N_("green red brown"))
                                    : (bright ? N_("cyan magenta white") : N_("cyan magenta grey"));
            return std::to_string(g.paletteNumber) + " " + trCp437(names);
        }
        case Setting::Prizes:
            // -1 is a proper value here, so it is taken before the range check, which refuses only
            // what lies below it or above 3.
            if (g.prizeCount == -1) return trCp437("automatic");
            if (g.prizeCount < -1 || g.prizeCount > 3)
                return trCp437Fill("{1} (not valid)", {std::to_string(g.prizeCount)});
            return std::to_string(g.prizeCount);
        // The game empties the table every time it starts while this is set.
        case Setting::ClearScores: return g.clearHighScores != 0 ? trCp437("yes, at every start") : trCp437("no");
    }
    return "";
}

// The on/off settings flip whatever the direction, even for 0, so a caller must not pass a key
// that should change nothing. The numbers are clamped to what the form offers, which can be
// narrower than what settingText accepts: a background of 200 shows as valid, but one step either
// way makes it 15.
void changeSetting(GameSettings& g, Setting s, int direction) {
    switch (s) {
        case Setting::Topic: g.topicNumber = step(g.topicNumber, direction, 0, TopicCount - 1); break;
        case Setting::Skill: g.skillLevel = step(g.skillLevel, direction, 0, 2); break;
        case Setting::Lives: g.startLives = step(g.startLives, direction, 0, 18); break;
        case Setting::Chasers: g.chaserStyle = step(g.chaserStyle, direction, 0, 2); break;
        case Setting::Sound: g.soundOn = flip(g.soundOn); break;
        case Setting::Joystick: g.joystickOn = flip(g.joystickOn); break;
        case Setting::Background: g.backgroundColor = step(g.backgroundColor, direction, 0, 15); break;
        case Setting::Palette: g.paletteNumber = step(g.paletteNumber, direction, 0, 1); break;
        case Setting::Prizes: g.prizeCount = step(g.prizeCount, direction, -1, 3); break;
        case Setting::ClearScores: g.clearHighScores = flip(g.clearHighScores); break;
    }
}

// An invalid colour counts as 0 for display only; the settings keep their own number.
int shownBackground(const GameSettings& g) {
    return (g.backgroundColor >= 0 && g.backgroundColor <= 255) ? g.backgroundColor : 0;
}

int shownPalette(const GameSettings& g) {
    return (g.paletteNumber >= 0 && g.paletteNumber <= 255) ? g.paletteNumber : 0;
}

// ------------------------------------------------------------ word lists --

std::string quizModeText(i16 mode) {
    switch (mode) {
        // What the question shows; modes 0 and 1 show the same.
        case 0: return trCp437("0 words and pictures");
        case 1: return trCp437("1 words and pictures");
        case 2: return trCp437("2 words only");
        case 3: return trCp437("3 sorting, words only");
        // Any other mode is still described, not reported as an error; its number tells it from
        // mode 2.
        default: return trCp437Fill("{1} (words only)", {std::to_string(mode)});
    }
}

std::string pictureText(i16 picture) {
    // Its own context: "none" agrees with the word for a picture in some languages.
    if (picture < 0) return cp437FromUtf8(trc("no picture", "none"));
    // Six pictures go to a set, and both sets and places count from 0: picture 14 is 14 / 6 = 2
    // and 14 % 6 = 2, so set2.dat, place 2.
    return trCp437Fill("{1} (set{2}.dat, place {3})",
                       {std::to_string(picture), std::to_string(picture / 6), std::to_string(picture % 6)});
}

std::string entryLine(const Entry& e, int number) {
    // A star after the word tells that this half has a picture. Each half is cut or filled to 17
    // characters, so a word of up to 16 keeps its star; with 3 for the number the line is 37 wide,
    // which is LastColumn - 2.
    auto half = [&](std::size_t k) { return padded(e.word[k] + (e.picture[k] >= 0 ? "*" : ""), 17); };
    return padded(std::to_string(number), 3) + half(0) + half(1);
}

// The new entry goes at the end with default values. A full list is left as it was and gives
// false.
bool addEntry(WordListData& list) {
    if (list.entries.size() >= MaxEntries) return false;
    list.entries.push_back(Entry{});
    return true;
}

// `i` counts from 0, unlike the number entryLine is given for display. Entries after the deleted
// one move up a place, so an index kept by the caller may then point at the next entry or past the
// end.
bool deleteEntry(WordListData& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.entries.size())) return false;
    list.entries.erase(list.entries.begin() + i);
    return true;
}

// -1 stands for no picture and is the lowest value; 32767 is the most an i16 holds. The clamp in
// int makes 32767 + 1 stay at 32767 rather than wrap to a negative number, which would mean no
// picture.
i16 stepPicture(i16 picture, int delta) {
    return static_cast<i16>(std::clamp(static_cast<int>(picture) + delta, -1, 32767));
}

// Returns the first problem found as text for the screen, or "" when every check passes. The order
// matters: the topic number names the list file and indexes the titles further down, so the
// settings' rules come first.
std::string checkGameFiles(Game& game) {
    GamePlatform& p = *game.platform;
    SettingsRead s = readSettings(p);
    if (!s.result.ok()) return s.result.message;
    const GameSettings& g = s.settings;
    // The settings' rules that refuse, told in this order; the others warn
    // in the content check and play.
    const std::vector<Rule> broken = brokenSettingsRules(g);
    // The order of this table decides which message is told when several rules are broken: with
    // both lives and prizes wrong, the lives are named. A broken rule that does not refuse is
    // passed over.
    for (const auto& [rule, message] : {std::pair{Rule::TopicNumber, N_("The topic is not one of 0 to 7")},
                                        std::pair{Rule::LivesShown, N_("Lives must be 0 to 18")},
                                        std::pair{Rule::ChaserStyle, N_("The chasers' rule is not valid")},
                                        std::pair{Rule::Colours, N_("The colours are not valid")},
                                        std::pair{Rule::PrizeCount, N_("Prizes a level must be automatic or 0 to 3")}})
        if (refuses(rule) && std::find(broken.begin(), broken.end(), rule) != broken.end()) return trCp437(message);
    // Only the status of the read counts; the bytes are not looked at.
    Bytes bank;
    if (p.readFile(BankFile, bank) != FileStatus::Ok) return trCp437("mz.dat is missing");
    // These notes come before the files are read below, so a note is told in place of the reader's
    // own message.
    for (const std::string& name : {std::string(TitlesFile), wordListFileName(g.topicNumber)})
        if (std::string note = editorFileNote(p, name); !note.empty()) return note;
    TitlesRead t = readTitles(p);
    if (!t.result.ok()) return t.result.message;
    std::string why = checkTitle(t.titles[static_cast<std::size_t>(g.topicNumber)]);
    if (!why.empty()) return trCp437Fill("The topic's title {1}", {why});
    WordListRead w = readWordListFile(p, g.topicNumber);
    if (!w.result.ok()) return w.result.message;
    why = checkListForGame(game, w.list);
    if (!why.empty()) return wordListFileName(g.topicNumber) + ": " + why;
    // The score table is checked only when it is to be kept; with clearing on, the game empties it
    // at the start anyway. A missing table gets its own message, since turning Clear scores on
    // gets past it.
    if (g.clearHighScores == 0) {
        HighScoresRead h = readHighScores(p);
        if (h.result.state == ReadState::Missing) return trCp437("his.txt is missing: set Clear scores in Settings");
        if (!h.result.ok()) return h.result.message;
    }
    return "";
}

}  // namespace mq::menu
