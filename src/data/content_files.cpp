// Readers and writers of the game directory's content files, over the game's own item reader.
#include "data/content_files.h"

#include <algorithm>

#include "data/editor_text.h"
#include "data/memory_image.h"
#include "devices/files.h"
#include "devices/strings_clock_random.h"
#include "text/language.h"
#include "text/utf8.h"

namespace mq {

namespace {

constexpr std::uint8_t EndOfText = 26;
constexpr std::size_t MaxItem = 255;  // the reader cuts longer items

// The view borrows the vector's storage, so b must outlive it and the ItemReader that reads
// through it.
std::string_view view(const Bytes& b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

// The messages are the menu's: in the language in use, in the game's
// character set. `why` is in UTF-8.
ReadResult unreadable(const std::string& name, const std::string& why) {
    // The conversion comes last, on the filled sentence, so name and why must not be in the game's
    // character set already.
    return {ReadState::Unreadable, cp437FromUtf8(fill(tr("{1} {2}; it is left unchanged"), {name, why}))};
}

// " (Permission denied)": the platform's reason, without the file's name.
std::string reason(GameFiles& p, const std::string& name) {
    std::string why = p.fileProblem();
    if (why.starts_with(name + ": ")) why.erase(0, name.size() + 2);
    return why.empty() ? "" : " (" + why + ")";
}

// Kept apart from unreadable because a missing file may be created; readSettings fills in its
// starting values for this state alone.
ReadResult missing(const std::string& name) {
    return {ReadState::Missing, cp437FromUtf8(fill(tr("{1} is missing"), {name}))};
}

// Reads one file through the platform; a missing file is told apart from one
// the platform cannot read at all.
ReadResult fetch(GameFiles& p, const std::string& name, Bytes& out) {
    switch (p.readFile(name, out)) {
        case FileStatus::Ok: return {};
        case FileStatus::NotFound: return missing(name);
        default: return unreadable(name, tr("cannot be read") + reason(p, name));
    }
}

// Fetches `name` and parses it; a file that cannot be fetched gives the
// default result with the reason.
template <class Read, class Parse>
Read fetchAndParse(GameFiles& p, const std::string& name, Parse parse) {
    Bytes file;
    ReadResult got = fetch(p, name, file);
    if (got.ok()) return parse(file);
    Read r;
    r.result = got;
    return r;
}

std::string itemCount(int n) {
    return fill(trn("{1} item", "{1} items", static_cast<unsigned long>(n)), {std::to_string(n)});
}

// The items of a file's description read with the item reader: stops at
// the end of the data or at a number out of range, and says which.
class MenuItems {
public:
    explicit MenuItems(const Bytes& file) : in_(view(file)) {}
    bool text(const std::string&, std::string& out) {
        if (!in_.readString(out)) return end();
        ++items;
        return true;
    }
    bool number(const std::string&, i16& out) {
        bool overflowed = false;
        if (!in_.readInteger(out, overflowed)) return end();
        ++items;
        overflow = overflowed;
        return !overflow;
    }
    void title(int, const std::string&) {}

    int items = 0;          // the items read
    bool ended = false;     // the data ended before the next item
    bool overflow = false;  // the last item read was a number out of range

private:
    bool end() {
        ended = true;
        return false;
    }
    ItemReader in_;
};

// Items in the game's line format: numbers as the game writes them (sign or
// blank, digits, one blank), texts as itemText gives them, CR LF after each.
// Texts are checked before (checkTitle, checkWordList).
class LineWriter {
public:
    void number(i16 n) { line(numberToText(n) + " "); }
    void text(const std::string& t) { line(itemText(t).value()); }
    void line(std::string_view text) {
        out_.insert(out_.end(), text.begin(), text.end());
        out_.push_back('\r');
        out_.push_back('\n');
    }
    Bytes finish() {
        out_.push_back(EndOfText);
        return std::move(out_);
    }

private:
    Bytes out_;
};

}  // namespace

// ------------------------------------------------------------ item texts --

std::optional<std::string> itemText(std::string_view text) {
    // The reader would cut a longer text, so it could not come back unchanged.
    if (text.size() > MaxItem) return std::nullopt;
    // Control characters would end the item (CR, byte 26), vanish (NUL, a
    // lone LF) or be trimmed (a leading tab) on reading.
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }))
        return std::nullopt;
    // Outer blanks would be trimmed, a comma would end the item, and a leading quote would be
    // taken for an opening one. An empty text needs no quotes: its line is simply empty.
    bool needsQuotes = !text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '"' ||
                                         text.find(',') != std::string_view::npos);
    // A double quote further in does no harm while the text is unquoted: 5" disk goes out as it
    // is, but 5", disk needs quotes for its comma and is refused below.
    if (!needsQuotes) return std::string(text);
    // Inside quotes the next double quote ends the item.
    if (text.find('"') != std::string_view::npos) return std::nullopt;
    return "\"" + std::string(text) + "\"";
}

std::size_t firstUnshown(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!gameShowsByte(static_cast<unsigned char>(text[i]))) return i;
    return std::string_view::npos;
}

namespace {
std::string checkText(std::string_view text, std::size_t maxLength) {
    if (text.size() > maxLength) return fill(trCp437("is longer than {1} characters"), {std::to_string(maxLength)});
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }))
        return trCp437("has a control character");
    if (std::size_t i = firstUnshown(text); i != std::string_view::npos)
        return fill(trCp437("has a character the game cannot show (code {1})"),
                    {std::to_string(static_cast<unsigned char>(text[i]))});
    if (itemText(text)) return "";
    return trCp437("has a double quote that would not read back");
}
}  // namespace

std::string checkWord(std::string_view word) { return checkText(word, MaxWordLength); }
std::string checkTitle(std::string_view title) { return checkText(title, MaxTitleLength); }

// ------------------------------------------------------------- settings --

SettingsRead parseSettings(const Bytes& file) {
    SettingsRead r;
    const ImageBytes image = readImageBytes(file);
    if (image.error) {
        const bool noImage = std::string_view(image.error) == "Bad file mode";
        r.result = unreadable(SettingsFile, noImage ? tr("is not a settings file") : tr("is cut short"));
        return r;
    }
    // The game copies the first `length` bytes over an area of zeros.
    std::array<std::uint8_t, SettingsAreaSize> area{};
    std::copy_n(image.data.begin(), std::min(image.data.size(), area.size()), area.begin());
    r.settings = decodeSettings(area);
    return r;
}

SettingsRead readSettings(GameFiles& p) {
    SettingsRead r = fetchAndParse<SettingsRead>(p, SettingsFile, parseSettings);
    if (r.result.state == ReadState::Missing) {
        // A fresh directory: settings a class can start with.
        r.settings.soundOn = 1;
        r.settings.skillLevel = 1;
        r.settings.startLives = 3;
        r.settings.chaserStyle = 1;
        r.settings.paletteNumber = 1;
        r.settings.prizeCount = -1;
    }
    return r;
}

Bytes settingsBytes(const GameSettings& s) {
    std::array<std::uint8_t, SettingsAreaSize> area{};
    encodeSettings(s, area);
    // makeImage returns chars; copying them into Bytes converts modulo 256, so values above 127
    // survive where char is signed.
    std::string image = makeImage(area);
    return Bytes(image.begin(), image.end());
}

// --------------------------------------------------------------- titles --

TitlesRead parseTitles(const Bytes& file) {
    TitlesRead r;
    MenuItems in(file);
    if (!readTitleItems(in, r.titles))
        r.result = unreadable(TitlesFile, fill(tr("holds only {1} of the {2} titles"),
                                               {std::to_string(in.items), std::to_string(TopicCount)}));
    return r;
}

TitlesRead readTitles(GameFiles& p) { return fetchAndParse<TitlesRead>(p, TitlesFile, parseTitles); }

std::optional<Bytes> titlesBytes(const Titles& titles, std::string* problem) {
    for (int t = 0; t < TopicCount; ++t) {
        std::string why = checkTitle(titles[static_cast<std::size_t>(t)]);
        if (!why.empty()) {
            if (problem) *problem = fill(trCp437("Title {1} {2}"), {std::to_string(t), why});
            return std::nullopt;
        }
    }
    LineWriter out;
    writeTitleItems(out, titles);
    return out.finish();
}

// ------------------------------------------------------------ word lists --

namespace {
// The items a word list needs, known once its count is read; a count the
// list has no room for stops the reading with its reason.
class WordListItems : public MenuItems {
public:
    using MenuItems::MenuItems;
    bool entries(i16 lastEntry, const WordListData&) {
        if (lastEntry >= MaxEntries) {
            count = fill(tr("has more than {1} entries"), {std::to_string(MaxEntries)});
            return false;
        }
        if (lastEntry < -1) {
            count = tr("has a negative number of entries");
            return false;
        }
        needed = 3 + 4 * (lastEntry + 1);
        return true;
    }
    void side(int, int, const Entry&) {}

    int needed = 3;
    std::string count;  // why the count cannot be read
};
}  // namespace

WordListRead parseWordList(const Bytes& file, const std::string& name) {
    WordListRead r;
    WordListItems in(file);
    if (readWordListItems(in, r.list)) return r;
    if (!in.count.empty()) r.result = unreadable(name, in.count);
    else if (in.overflow)
        r.result = unreadable(name, fill(tr("has a number out of range at item {1}"), {std::to_string(in.items)}));
    else
        r.result = unreadable(
            name, fill(tr("ends after {1}; the game needs {2}"), {itemCount(in.items), std::to_string(in.needed)}));
    return r;
}

WordListRead readWordListFile(GameFiles& p, int topic) {
    const std::string name = wordListFileName(topic);
    return fetchAndParse<WordListRead>(p, name, [&](const Bytes& file) { return parseWordList(file, name); });
}

std::string checkWordList(const WordListData& list) {
    if (list.entries.empty()) return trCp437("The list needs at least one entry");
    if (list.entries.size() > MaxEntries)
        return fill(trCp437("The list has more than {1} entries"), {std::to_string(MaxEntries)});
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        for (int k = 0; k < 2; ++k) {
            std::string why = checkWord(list.entries[i].word[static_cast<std::size_t>(k)]);
            if (!why.empty())
                return fill(trCp437(k == 0 ? N_("Entry {1}: left word {2}") : N_("Entry {1}: right word {2}")),
                            {std::to_string(i + 1), why});
        }
    }
    return "";
}

std::optional<Bytes> wordListBytes(const WordListData& list, std::string* problem) {
    std::string why = checkWordList(list);
    if (!why.empty()) {
        if (problem) *problem = why;
        return std::nullopt;
    }
    LineWriter out;
    writeWordListItems(out, list);
    return out.finish();
}

// ----------------------------------------------------------- high scores --

HighScoresRead parseHighScores(const Bytes& file) {
    HighScoresRead r;
    MenuItems in(file);
    if (readScoreItems(in, r.initials, r.score)) return r;
    r.result = in.overflow ? unreadable(HighScoresFile, tr("has a score out of range"))
                           : unreadable(HighScoresFile, fill(tr("holds fewer than the {1} items of the table"),
                                                             {std::to_string(2 * HighScoreCount)}));
    return r;
}

HighScoresRead readHighScores(GameFiles& p) {
    return fetchAndParse<HighScoresRead>(p, HighScoresFile, parseHighScores);
}

Bytes emptyHighScoresBytes() {
    LineWriter out;
    writeScoreItems(out, ScoreInitials{}, Scores{});
    return out.finish();
}

// ---------------------------------------------------------------- saving --

std::string backupName(const std::string& name) {
    // Only the last extension goes: "a.b.txt" gives "a.b.bak", and a name without a dot gets
    // ".bak" added.
    const std::size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".bak";
}

std::string saveFile(GameFiles& p, const std::string& name, const Bytes& data) {
    switch (p.writeFile(name, data)) {
        case FileStatus::Ok: return "";
        case FileStatus::DiskFull:
            return cp437FromUtf8(fill(tr("Not saved: the disk is full; {1} is unchanged"), {name}));
        case FileStatus::ReadOnly:
            return cp437FromUtf8(fill(tr("Not saved: {1} is read-only; it is unchanged"), {name}));
        default:
            return cp437FromUtf8(
                fill(tr("Not saved: {1} cannot be written{2}; it is unchanged"), {name, reason(p, name)}));
    }
}

}  // namespace mq
