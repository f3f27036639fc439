// The text files, read with the game's own item reader: the word lists (with
// the pictures they name), "titles.txt" and "his.txt". A file saved by a text
// editor is reported and checked further in its converted form.
#include <array>
#include <optional>

#include "content/check_kit.h"
#include "data/ansi_text.h"
#include "data/content_files.h"
#include "data/editor_text.h"
#include "data/limits.h"
#include "data/list_checks.h"
#include "data/pictures.h"
#include "devices/files.h"
#include "platform/memory/tool_platform.h"
#include "text/language.h"

namespace mq::content::checks {

namespace {

// One sign at most, then at least one digit and nothing else: "+7" passes, while "", "-" and "12a"
// fail.
bool wellFormedInteger(const std::string& text) {
    std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    return i < text.size() && text.find_first_not_of("0123456789", i) == std::string::npos;
}

std::string shown(const std::string& bytes) { return "\"" + gameFileToUtf8(bytes) + "\""; }

// The menu's rule: every character one the font draws (or the blank).
bool printable(const std::string& word, std::string& bad) {
    // The caller's `bad` is set only when the answer is false, and then holds the first character
    // the font lacks, in UTF-8 for the message.
    const std::size_t i = firstUnshown(word);
    if (i == std::string::npos) return true;
    bad = gameFileToUtf8(word.substr(i, 1));
    return false;
}

// A cursor over one file's bytes, handed to the shared item readers in place of the game's own
// source. Each call starts an ItemReader at pos_ and stores where it stopped, so the next call
// goes on from there. False means that the problem has been reported and reading should stop.
class Items {
public:
    // `rule`: the one a file that does not read as its items breaks.
    Items(const std::string& data, std::string file, Rule rule, Checker& ck)
        : data_(data), file_(std::move(file)), rule_(rule), ck_(ck) {}
    bool text(const std::string& what, std::string& out) {
        ItemReader r(data_, pos_);
        if (!r.readString(out)) {
            // The missing item was never counted, hence the + 1: in a file of three items the
            // fourth is named as item 4. The cursor stays where it was.
            ck_.report(rule_, file_, what, "item " + std::to_string(count_ + 1),
                       tr("missing: the file ends (\"Input past end\")"));
            return false;
        }
        pos_ = r.position();
        ++count_;
        return true;
    }
    bool number(const std::string& what, i16& out) {
        std::string text;
        // The item is read twice from the same place: first as text, for the messages and the
        // digit test, then as a number. The cursor follows the second reading, the one that treats
        // it as a number.
        ItemReader peek(data_, pos_);
        if (!peek.readString(text)) {
            ck_.report(rule_, file_, what, "item " + std::to_string(count_ + 1),
                       tr("missing: the file ends (\"Input past end\")"));
            return false;
        }
        ItemReader r(data_, pos_);
        i16 v = 0;
        bool overflow = false;
        r.readInteger(v, overflow);
        pos_ = r.position();
        ++count_;
        // Tested before the form, since "40000" is made of digits and yet does not fit. On either
        // failure `out` keeps its old value, though the cursor has moved past the item.
        if (overflow) {
            ck_.report(rule_, file_, what, "item " + std::to_string(count_),
                       fill(tr("{1} is outside -32768 to 32767 (\"Overflow\")"), {shown(text)}));
            return false;
        }
        if (!wellFormedInteger(text)) {
            ck_.report(rule_, file_, what, "item " + std::to_string(count_),
                       fill(tr("{1} is not a number (the items are out of step?)"), {shown(text)}));
            return false;
        }
        out = v;
        return true;
    }
    // The items the file's description names: nothing more to see.
    void title(int, const std::string&) {}
    // Empty items are passed over, so blank lines at the end of a file do not count as more. The
    // reader is a local one and pos_ does not move.
    bool more() {
        std::string s;
        ItemReader r(data_, pos_);
        while (r.readString(s))
            if (!s.empty()) return true;
        return false;
    }

private:
    // A copy, so that a temporary text, such as the result of convertedText, can be handed in.
    std::string data_;
    std::size_t pos_ = 0;
    int count_ = 0;
    std::string file_;
    Rule rule_;
    Checker& ck_;
};

// The picture sets of the files, each loaded once through the game's loader.
struct PictureFiles {
    // Held by reference: the map has to outlive this object.
    const std::map<std::string, std::string>& files;
    // By set number. An empty optional records a set that is missing or unreadable, so that it is
    // not tried again.
    std::map<int, std::optional<std::array<std::uint8_t, PictureSetSize>>> sets;

    // Problem text for picture n, or "" when it is fine.
    std::string problem(int n) {
        // Six pictures to a set, so picture 13 is in set 2. The number must not be negative: -1 /
        // 6 is 0 and would look in set 0. The caller tests for that.
        const int set = n / 6;
        if (!sets.count(set)) {
            std::optional<std::array<std::uint8_t, PictureSetSize>> area;
            if (files.count(pictureSetFileName(set))) {
                // A Game of its own on a platform made of the files in memory, so loading a set
                // touches no other game state. An empty string from readPictureSet means success.
                ToolPlatform p(files);
                Game lg(p);
                if (readPictureSet(lg, set, lg.pictureSet).empty()) area = lg.pictureSet;
            }
            sets[set] = area;
        }
        const auto& area = sets[set];
        if (!area) return fill(tr("its set file {1} is missing or not a memory image"), {pictureSetFileName(set)});
        const PictureShape shape = pictureShape(picturePlace(*area, n));
        const std::string number = std::to_string(n);
        // Each misfit returns its own message; a picture that fits falls through to the empty
        // string.
        switch (shape.fit) {
            case PictureFit::Overflows:
                return fill(tr("picture {1} does not fit its {2}-byte place"),
                            {number, std::to_string(PicturePlaceSize)});
            case PictureFit::Empty: return fill(tr("picture {1} does not exist (empty place)"), {number});
            case PictureFit::TooLarge:
                return fill(tr("picture {1} is {2} x {3}, at most {4} x {5} fits the screen"),
                            {number, std::to_string(shape.width), std::to_string(shape.height),
                             std::to_string(MaxPictureWidth), std::to_string(MaxPictureHeight)});
            case PictureFit::Fits: break;
        }
        return "";
    }
};

// The bytes of a text file as the game would read them once converted: a
// file saved by a text editor is reported (the game reads it wrongly) and
// checked further in its converted form, so the other problems are real ones.
std::string convertedText(const std::string& name, const std::string& bytes, Checker& ck) {
    // No signs means the text is already in the game's form, and it goes on unchanged.
    const EditorForm form = editorForm(bytes);
    if (form.signs.empty()) return bytes;
    ck.report(Rule::EditorSaved, name, "", "",
              fill(tr("saved by a text editor ({1}), which the game reads wrongly; convert it with \"{2}\" or in the "
                      "menu (Topics); the rules are checked on the converted text"),
                   {form.signs,
                    "mazequiz-content convert " + std::string(form.windows1252 ? "--from windows-1252 " : "") + name}));
    // The converted bytes are returned even when some characters gave problems; those are reported
    // with line and column, and the remaining rules still run.
    const GameFileText converted = utf8ToGameFile(form.utf8);
    for (const TextProblem& p : converted.problems)
        ck.report(Rule::EditorSaved, name, "", "line " + std::to_string(p.line) + " column " + std::to_string(p.column),
                  p.message);
    return converted.bytes;
}

// A missing file ends the check for this topic. Otherwise the list rules run while the shared
// reader goes through the items, and what follows the list is looked at last.
void checkWordListFile(int t, const std::map<std::string, std::string>& files, PictureFiles& pictures, Checker& ck) {
    const std::string name = wordListFileName(t);
    auto it = files.find(name);
    if (it == files.end()) {
        ck.report(Rule::FileMissing, name, "", "", tr("missing (\"File not found\")"));
        return;
    }
    // The list read as its description has it, each side of an entry
    // checked as soon as it is read.
    struct ListItems : Items {
        // The methods of Items are not virtual, so the reader has to be given this type itself for
        // entries and side to be found.
        const std::string& name;
        PictureFiles& pictures;
        Checker& ck;
        i16 mode = 0, magnify = 0;
        // Called before the sides, as it stores the mode and magnify setting that they are judged
        // by. A last entry out of range stops the reading, because the number of entries depends
        // on it; an unknown mode is reported and the entries are still checked.
        bool entries(i16 last, const mq::WordListData& list) {
            if (last < 0 || last > MaxLastEntry) {
                ck.report(Rule::ListRead, name, "lastEntry", "",
                          fill(tr("{1} is outside 0 to {2}"), {std::to_string(last), std::to_string(MaxLastEntry)}));
                return false;
            }
            mode = list.quizMode;
            magnify = list.magnifyWords;
            if (mode < 0 || mode > 3)
                ck.report(Rule::QuizModeKnown, name, "quizMode", "",
                          fill(tr("{1} is none of the modes 0 to 3"), {std::to_string(mode)}));
            return true;
        }
        // k is 0 for the left side and 1 for the right. The rules are independent, so one word can
        // give several reports.
        void side(int i, int k, const mq::Entry& e) {
            const std::string entry = "entry " + std::to_string(i) + (k ? " right" : " left");
            const std::string& word = e.word[static_cast<std::size_t>(k)];
            const int picture = e.picture[static_cast<std::size_t>(k)];
            std::string bad;
            if (word.size() > MaxWordLength)
                ck.report(Rule::WordText, name, entry, shown(word),
                          fill(tr("{1} characters, a word has at most {2}"),
                               {std::to_string(word.size()), std::to_string(MaxWordLength)}));
            if (word.empty()) ck.report(Rule::WordEmpty, name, entry, "", tr("empty word"));
            if (!printable(word, bad))
                ck.report(Rule::WordText, name, entry, shown(word),
                          fill(tr("'{1}' is not in the game's character set"), {bad}));
            // The answer depends on the word's length, its side and the quiz mode; a negative one
            // means that the large word fits.
            if (magnify && largeWordSideTooShort(static_cast<int>(word.size()), k, mode) >= 0)
                ck.report(Rule::LargeWords, name, entry, shown(word),
                          tr("magnified, this word paints outside the playfield"));
            // A negative number stands for no picture. The picture itself is examined in modes 0
            // and 1; in mode 2 any number is reported instead, whether or not the picture exists.
            if (picture >= 0 && (mode == 0 || mode == 1)) {
                const std::string p = pictures.problem(picture);
                if (!p.empty()) ck.report(Rule::Pictures, name, entry, "picture " + std::to_string(picture), p);
            }
            if (picture >= 0 && mode == 2)
                ck.report(Rule::UnusedPicture, name, entry, "picture " + std::to_string(picture),
                          tr("quiz mode 2 loads no pictures but shows an old one for this number; use -1"));
        }
    } items{{convertedText(name, it->second, ck), name, Rule::ListRead, ck}, name, pictures, ck};
    mq::WordListData list;
    // A list that broke off has had its problem reported, and its cursor does not stand at the end
    // of the list, so the test for further items would mean nothing.
    if (!readWordListItems(items, list)) return;
    const int last = static_cast<int>(list.entries.size()) - 1;
    if (items.more())
        ck.report(Rule::ItemsAfterList, name, "", "after entry " + std::to_string(last),
                  tr("more items follow that the game does not read (lastEntry too small?)"));
}

// The titles, read as the game reads items and compared with the lines the
// author wrote.
void checkTitles(const std::string& bytes, Checker& ck) {
    // The same converted text is used twice, cut into lines and read as items, so that the two can
    // be compared title by title.
    const std::string titlesText = convertedText(TitlesFile, bytes, ck);
    // The game stops reading at a byte 26.
    const std::vector<std::string> titleLines = textLines(titlesText.substr(0, titlesText.find('\x1a')));
    // Each title checked as soon as it is read.
    struct TitleItems : Items {
        const std::vector<std::string>& titleLines;
        Checker& ck;
        void title(int t, const std::string& title) {
            std::string bad;
            const std::string item = "title " + std::to_string(t);
            // The game reads items, the author wrote lines: each must give the other.
            if (static_cast<std::size_t>(t) < titleLines.size()) {
                // What the author meant is the line without one pair of outer quotes. The length
                // test keeps a line holding a single quote mark from being taken for a pair.
                std::string meant = titleLines[static_cast<std::size_t>(t)];
                if (meant.size() >= 2 && meant.front() == '"' && meant.back() == '"')
                    meant = meant.substr(1, meant.size() - 2);
                // A comma outside quotes splits a line into two items, so the titles after it are
                // also out of step with their lines and are reported too.
                if (title != meant)
                    ck.report(Rule::TitlesRead, TitlesFile, item, "line " + std::to_string(t + 1),
                              fill(tr("{1} reads back as {2} (a title with a comma or outer blanks goes between "
                                      "double quotes)"),
                                   {shown(meant), shown(title)}));
            }
            if (title.size() > MaxTitleLength)
                ck.report(Rule::TitleText, TitlesFile, item, shown(title),
                          fill(tr("{1} characters, a title has at most {2}"),
                               {std::to_string(title.size()), std::to_string(MaxTitleLength)}));
            if (!printable(title, bad))
                ck.report(Rule::TitleText, TitlesFile, item, shown(title),
                          fill(tr("'{1}' is not in the game's character set"), {bad}));
        }
    } items{{titlesText, TitlesFile, Rule::TitlesRead, ck}, titleLines, ck};
    // The titles read here are not used afterwards; the reading is done for the checks it sets off
    // in TitleItems.
    Titles titles;
    readTitleItems(items, titles);
}

// The score table only has to read: initials and a score for each place.
void checkHighScores(const std::string& bytes, Checker& ck) {
    // The plain Items is enough, as number and text already report a missing or malformed item.
    // The bytes are read as they stand, without convertedText.
    Items items(bytes, HighScoresFile, Rule::ScoresRead, ck);
    ScoreInitials initials;
    Scores scores;
    readScoreItems(items, initials, scores);
}

}  // namespace

// Files are looked up by exact name in the map, so its keys must be spelled as the name constants
// and functions give them. A missing file does not stop the checks of the others.
void checkTextFiles(const std::map<std::string, std::string>& files, bool scoresCleared, Checker& ck) {
    if (auto it = files.find(TitlesFile); it == files.end())
        ck.report(Rule::FileMissing, TitlesFile, "", "", tr("missing (\"File not found\")"));
    else checkTitles(it->second, ck);

    // Shared by all topics, so a picture set that several lists use is loaded once.
    PictureFiles pictures{files, {}};
    for (int t = 0; t < TopicCount; ++t) checkWordListFile(t, files, pictures, ck);

    if (auto it = files.find(HighScoresFile); it == files.end()) {
        // With scoresCleared set, a missing score file is accepted; one that is present is checked
        // either way.
        if (!scoresCleared)
            ck.report(Rule::ScoresMissing, HighScoresFile, "", "",
                      tr("missing: the first game over stops with \"File not found\""));
    } else {
        checkHighScores(it->second, ck);
    }
}

}  // namespace mq::content::checks
