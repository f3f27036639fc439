// Every rule the game's logic puts on a game directory's content: the bank
// "mz.dat" (its figures and mazes), the settings "parms.dat" and the text
// files, each part checked with the game's own code.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "content/check_kit.h"
#include "content/content.h"
#include "data/bank.h"
#include "data/content_files.h"
#include "data/memory_image.h"
#include "game/control.h"
#include "platform/memory/tool_platform.h"
#include "text/language.h"

namespace mq::content {

namespace {

using checks::Checker;

// The settings as the game loads them; nothing when they do not load.
std::optional<GameSettings> checkSettings(const std::map<std::string, std::string>& files, Checker& ck) {
    // With no settings to return, checkFiles() takes the scores as not cleared when it checks the
    // text files.
    if (!files.count(SettingsFile)) {
        ck.report(Rule::FileMissing, SettingsFile, "", "", tr("missing (\"File not found\")"));
        return std::nullopt;
    }
    // The file goes through the game's own loader, in a Game made for this check alone, so a
    // failure carries the loader's own message.
    ToolPlatform p(files);
    Game g(p);
    try {
        loadImage(g, SettingsFile, g.settingsArea);
    } catch (const FatalError& e) {
        ck.report(Rule::FileLoads, SettingsFile, "", "", fill(tr("does not load: \"{1}\""), {e.message}));
        return std::nullopt;
    }
    const std::string& bytes = files.at(SettingsFile);
    // The length is the one readImageBytes() finds in the file, not the size of the file itself.
    // Under 20 bytes the file is reported but still decoded, and the settings past its end are
    // judged as 0.
    const auto length = static_cast<int>(readImageBytes(bytes).length);
    if (length < 20)
        ck.report(Rule::SettingsLength, SettingsFile, "", "length",
                  fill(tr("{1} bytes: the settings after them read as 0"), {std::to_string(length)}));
    const GameSettings s = decodeSettings(g.settingsArea);
    const std::vector<Rule> broken = brokenSettingsRules(s);
    // Lets the message for one broken rule depend on whether another is broken as well.
    auto breaks = [&](Rule r) { return std::find(broken.begin(), broken.end(), r) != broken.end(); };
    for (Rule r : broken) {
        switch (r) {
            case Rule::SkillKnown:
                ck.report(r, SettingsFile, "skillLevel", "",
                          fill(tr("{1} is none of 0, 1, 2"), {std::to_string(s.skillLevel)}));
                break;
            // Two rules look at the same number. By the ranges in the messages, 12 lives can be
            // shown but do not fit, and are reported here; 25 lives break both rules and are
            // reported only under LivesShown.
            case Rule::LivesFitHeader:
                // Lives the header cannot show at all are told once, below.
                if (!breaks(Rule::LivesShown))
                    ck.report(r, SettingsFile, "startLives", "",
                              fill(tr("{1} lives (1 to 9 fit the header)"), {std::to_string(s.startLives)}));
                break;
            case Rule::LivesShown:
                ck.report(r, SettingsFile, "startLives", std::to_string(s.startLives), tr("Lives must be 0 to 18"));
                break;
            case Rule::ChaserStyle:
                ck.report(r, SettingsFile, "chaserStyle", "",
                          tr("outside 0 to 255 stops the game (\"Illegal function call\")"));
                break;
            case Rule::TopicNumber:
                ck.report(r, SettingsFile, "topicNumber", "",
                          fill(tr("{1} is no topic 0 to 7"), {std::to_string(s.topicNumber)}));
                break;
            // One rule covers two settings, so each is tested again to name the one out of range;
            // both can be reported.
            case Rule::Colours:
                if (s.backgroundColor < 0 || s.backgroundColor > 255)
                    ck.report(r, SettingsFile, "backgroundColor", "", tr("outside 0 to 255 stops the game"));
                if (s.paletteNumber < 0 || s.paletteNumber > 255)
                    ck.report(r, SettingsFile, "paletteNumber", "", tr("outside 0 to 255 stops the game"));
                break;
            case Rule::PrizeCount:
                ck.report(r, SettingsFile, "prizeCount", "",
                          fill(tr("{1} is outside -1 to 3"), {std::to_string(s.prizeCount)}));
                break;
            // A broken rule without a case above goes unreported, so a new settings rule needs its
            // message added here.
            default: break;
        }
    }
    // Settings that break rules are returned too: the caller still needs clearHighScores from
    // them.
    return s;
}

}  // namespace

// The names in files must be spelled exactly as BankFile and SettingsFile, since the map tells
// capitals apart; checkDirectory() lowers them for this. A problem in one part does not stop the
// others: bank, settings and texts add to one list in that order.
std::vector<Problem> checkFiles(const std::map<std::string, std::string>& files) {
    std::vector<Problem> problems;
    Checker ck{problems};
    ToolPlatform platform(files);
    Game g(platform);

    if (!files.count(BankFile)) {
        ck.report(Rule::FileMissing, BankFile, "", "", tr("missing (\"File not found\")"));
    } else {
        // Stays true only if the loader did not throw. The checks of the bank's length and
        // contents depend on it, while the settings and text files are checked either way.
        bool loaded = true;
        try {
            loadImage(g, BankFile, g.bank);
        } catch (const FatalError& e) {
            ck.report(Rule::FileLoads, BankFile, "", "", fill(tr("does not load: \"{1}\""), {e.message}));
            loaded = false;
        }
        const std::string& bytes = files.at(BankFile);
        const auto length = static_cast<int>(readImageBytes(bytes).length);
        if (loaded && length < BankSize)
            ck.report(Rule::BankLength, BankFile, "", "length",
                      fill(tr("{1} bytes leave part of the 4896-byte bank unfilled"), {std::to_string(length)}));
        if (loaded && length > BankSize)
            ck.report(Rule::BankLonger, BankFile, "", "length",
                      fill(tr("{1} bytes: the bank holds 4896, the rest is ignored"), {std::to_string(length)}));
        // The figures and mazes are judged only in a full bank. 4000 bytes are reported as too
        // short and end the bank's checks; 5000 are reported as too long, but the 4896 that count
        // are still checked.
        if (loaded && length >= BankSize) {
            // The figures come first because the maze checks need to know whether the prize
            // figures can be used.
            const bool prizes = checks::checkFigures(g, ck);
            for (int m = 0; m < bank::MazeCount; ++m) checks::checkMaze(g, m, prizes, ck);
        }
    }

    // Empty when the settings are missing or do not load, hence the test of settings itself before
    // its clearHighScores is read below.
    const std::optional<GameSettings> settings = checkSettings(files, ck);
    // Scores cleared at the start of each game need no table beforehand.
    checks::checkTextFiles(files, settings && settings->clearHighScores != 0, ck);
    return problems;
}

std::vector<Problem> checkDirectory(const std::string& dir) {
    // Every file of the directory under its lower-case name, the way the
    // game finds them whatever their case.
    std::map<std::string, std::string> files;
    // If reading fails, the files gathered so far are dropped and the failure is the only problem
    // returned. Its final false marks it as an error, not a warning.
    try {
        for (const std::string& name : folderFiles(dir)) {
            std::string n = name;
            // The cast to unsigned char is needed because tolower() is undefined for negative
            // values, which the bytes of an umlaut can be where char is signed.
            for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // The size is tested first: for a name under 4 characters size() - 4 would wrap around
            // and substr() would throw.
            if (n.size() < 4 || (n.substr(n.size() - 4) != ".dat" && n.substr(n.size() - 4) != ".txt")) continue;
            // The file is read by its listed name but stored under the lowered one, so "MZ.DAT"
            // becomes "mz.dat". A file that gives no bytes is left out.
            if (auto bytes = readFileNoCase(dir, name)) files[n] = *bytes;
        }
    } catch (const ReadFailure& e) {
        return {{"", "", "", fill(tr("cannot read {1}"), {e.what()}), false}};
    }
    return checkFiles(files);
}

}  // namespace mq::content
