// Every rule the game's logic puts on a game directory's content: the bank
// "mz.dat" (its figures and mazes), the settings "parms.dat" and the text
// files, each part checked with the game's own code.
#include <cctype>
#include <filesystem>

#include "content/check_kit.h"
#include "content/content.h"
#include "content/tool_platform.h"
#include "data/bank.h"
#include "data/image.h"
#include "game/control.h"
#include "text/language.h"

namespace mq::content {

namespace {

using checks::Checker;

// Loads the settings through the game's own loader and judges the decoded values. A missing file
// or a failed load ends the check at once, since there are no values to judge; after that each
// setting is tested by itself, so one run can report several.
void checkSettings(const std::map<std::string, std::string>& files, Checker& ck) {
    if (!files.count("parms.dat")) {
        ck.error("parms.dat", "", "", tr("missing (\"File not found\")"));
        return;
    }
    ToolPlatform p(files);
    Game g(p);
    try {
        loadImage(g, "parms.dat", g.settingsArea);
    } catch (const FatalError& e) {
        ck.error("parms.dat", "", "", fill(tr("does not load: \"{1}\""), {e.message}));
        return;
    }
    const std::string& bytes = files.at("parms.dat");
    // The length is stored low byte first at offsets 5 and 6: the bytes 20 and 0 give 20. Without
    // the casts, a byte above 127 could turn negative and spoil the sum.
    const int length = static_cast<unsigned char>(bytes[5]) | (static_cast<unsigned char>(bytes[6]) << 8);
    if (length < 20)
        ck.warn("parms.dat", "", "length",
                fill(tr("{1} bytes: the settings after them read as 0"), {std::to_string(length)}));
    // Decoded from the area the loader filled, not from the file's bytes, so the checks see the
    // values the game would work with.
    const GameSettings s = decodeSettings(g.settingsArea);
    if (s.skillLevel < 0 || s.skillLevel > 2)
        ck.warn("parms.dat", "skillLevel", "", fill(tr("{1} is none of 0, 1, 2"), {std::to_string(s.skillLevel)}));
    if (s.startLives < 1 || s.startLives > 9)
        ck.warn("parms.dat", "startLives", "",
                fill(tr("{1} lives (1 to 9 fit the header)"), {std::to_string(s.startLives)}));
    if (s.chaserStyle < 0 || s.chaserStyle > 255)
        ck.error("parms.dat", "chaserStyle", "", tr("outside 0 to 255 stops the game (\"Illegal function call\")"));
    if (s.topicNumber < 0 || s.topicNumber >= TopicCount)
        ck.error("parms.dat", "topicNumber", "", fill(tr("{1} is no topic 0 to 7"), {std::to_string(s.topicNumber)}));
    if (s.backgroundColor < 0 || s.backgroundColor > 255)
        ck.error("parms.dat", "backgroundColor", "", tr("outside 0 to 255 stops the game"));
    if (s.paletteNumber < 0 || s.paletteNumber > 255)
        ck.error("parms.dat", "paletteNumber", "", tr("outside 0 to 255 stops the game"));
    // -1 is an accepted value here, unlike in the other settings, whose lower limit is 0 or 1.
    if (s.prizeCount < -1 || s.prizeCount > 3)
        ck.error("parms.dat", "prizeCount", "", fill(tr("{1} is outside -1 to 3"), {std::to_string(s.prizeCount)}));
}

}  // namespace

// Runs the bank, the settings and the text files in turn and gathers everything in one list. A
// bank that is missing or does not load ends only its own part; the other two are still checked.
std::vector<Problem> checkFiles(const std::map<std::string, std::string>& files) {
    std::vector<Problem> problems;
    Checker ck{problems};
    ToolPlatform platform(files);
    Game g(platform);

    if (!files.count("mz.dat")) {
        ck.error("mz.dat", "", "", tr("missing (\"File not found\")"));
    } else {
        bool loaded = true;
        try {
            loadImage(g, "mz.dat", g.bank);
        } catch (const FatalError& e) {
            ck.error("mz.dat", "", "", fill(tr("does not load: \"{1}\""), {e.message}));
            loaded = false;
        }
        const std::string& bytes = files.at("mz.dat");
        // A file under 7 bytes has no complete length field, so it counts as length 0 and the
        // bytes are not touched.
        const int length = bytes.size() >= 7
                               ? (static_cast<unsigned char>(bytes[5]) | (static_cast<unsigned char>(bytes[6]) << 8))
                               : 0;
        if (loaded && length < BankSize)
            ck.error("mz.dat", "", "length",
                     fill(tr("{1} bytes leave part of the 4896-byte bank unfilled"), {std::to_string(length)}));
        if (loaded && length > BankSize)
            ck.warn("mz.dat", "", "length",
                    fill(tr("{1} bytes: the bank holds 4896, the rest is ignored"), {std::to_string(length)}));
        // Figures and mazes are looked at only when the bank was filled completely, otherwise the
        // unfilled rest would be judged as content. A length of 4000 gives just the error above;
        // 5000 gives the warning and is still checked.
        if (loaded && length >= BankSize) {
            // The figures go first because every maze check needs to know whether the prizes
            // passed.
            const bool prizes = checks::checkFigures(g, ck);
            for (int m = 0; m < bank::MazeCount; ++m) checks::checkMaze(g, m, prizes, ck);
        }
    }

    checkSettings(files, ck);
    checks::checkTextFiles(files, ck);
    return problems;
}

std::vector<Problem> checkDirectory(const std::string& dir) {
    // Every file of the directory under its lower-case name, the way the
    // game finds them whatever their case.
    std::map<std::string, std::string> files;
    // One unreadable file gives up the whole directory: the result is then a single problem, not a
    // check of the part read so far, which would report the others as missing.
    try {
        for (const std::string& name : folderFiles(dir)) {
            std::string n = name;
            // tolower is defined only for values of an unsigned char (and EOF), hence the inner
            // cast for names with bytes above 127.
            for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // The length is tested first, since size() - 4 on a shorter name would wrap to a huge
            // position and make substr throw.
            if (n.size() < 4 || (n.substr(n.size() - 4) != ".dat" && n.substr(n.size() - 4) != ".txt")) continue;
            if (auto bytes = readFileNoCase(dir, name)) files[n] = *bytes;
        }
    } catch (const ReadFailure& e) {
        return {{"", "", "", fill(tr("cannot read {1}"), {e.what()}), false}};
    }
    return checkFiles(files);
}

}  // namespace mq::content
