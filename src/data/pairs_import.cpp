// Pairs from CSV or tab-separated text.
#include "data/pairs_import.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "text/language.h"

namespace mq {

namespace {

// One character of a line and the column it stands in.
struct Char {
    char32_t code;
    int column;
};

struct Cell {
    std::vector<Char> chars;
    int column = 1;  // where the cell starts
};

// Decodes one line; bytes that are no UTF-8 are reported and dropped.
std::vector<Char> decodeLine(std::string_view line, int lineNumber, std::vector<TextProblem>& problems) {
    std::vector<Char> out;
    int column = 1;
    for (std::size_t i = 0; i < line.size(); ++column) {
        const Utf8Char d = decodeUtf8(line, i);
        if (d.length == 0) {
            problems.push_back({lineNumber, column, notUtf8Message(static_cast<unsigned char>(line[i]))});
            ++i;
            continue;
        }
        out.push_back({d.code, column});
        i += d.length;
    }
    return out;
}

// Splits a line into cells: quoted cells keep their blanks and separators,
// "" inside them is one double quote; unquoted cells lose outer blanks.
std::vector<Cell> splitCells(const std::vector<Char>& line, char separator, int lineNumber,
                             std::vector<TextProblem>& problems) {
    std::vector<Cell> cells;
    std::size_t i = 0;
    for (;;) {
        Cell cell;
        while (i < line.size() && line[i].code == ' ') ++i;
        cell.column = i < line.size() ? line[i].column : (line.empty() ? 1 : line.back().column + 1);
        if (i < line.size() && line[i].code == '"') {
            const int opened = line[i].column;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i].code == '"') {
                    if (i + 1 < line.size() && line[i + 1].code == '"') {
                        cell.chars.push_back(line[i]);
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                cell.chars.push_back(line[i++]);
            }
            if (!closed)
                problems.push_back({lineNumber, opened, tr("the double quote opened here is not closed on this line")});
            while (i < line.size() && line[i].code == ' ') ++i;
            if (i < line.size() && line[i].code != static_cast<char32_t>(separator))
                problems.push_back({lineNumber, line[i].column, tr("text after a quoted cell")});
            while (i < line.size() && line[i].code != static_cast<char32_t>(separator)) ++i;
        } else {
            while (i < line.size() && line[i].code != static_cast<char32_t>(separator)) cell.chars.push_back(line[i++]);
            while (!cell.chars.empty() && (cell.chars.back().code == ' ' || cell.chars.back().code == '\t'))
                cell.chars.pop_back();
        }
        cells.push_back(std::move(cell));
        if (i >= line.size()) break;
        ++i;  // the separator
    }
    // Spreadsheets often end rows with empty cells.
    while (cells.size() > 1 && cells.back().chars.empty()) cells.pop_back();
    return cells;
}

std::string plain(const Cell& cell) {
    std::string s;
    for (const Char& c : cell.chars) s += utf8Of(c.code);
    return s;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A cell as a message quotes it: its first characters only, so a cell of a
// megabyte still makes a short line.
std::string quoted(const Cell& cell) {
    constexpr std::size_t Shown = 24;
    std::string s;
    for (std::size_t i = 0; i < cell.chars.size() && i < Shown; ++i) s += utf8Of(cell.chars[i].code);
    return "\"" + s + (cell.chars.size() > Shown ? "\xE2\x80\xA6\"" : "\"");
}

bool allEmpty(const std::vector<Cell>& cells) {
    return std::all_of(cells.begin(), cells.end(), [](const Cell& c) { return c.chars.empty(); });
}

bool isNumber(const std::string& s) {
    std::size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    return i < s.size() && s.find_first_not_of("0123456789", i) == std::string::npos;
}

// Column names a header line may use, in the languages of the game's letters.
bool namesAColumn(const std::string& text) {
    static const std::array<const char*, 40> names = {
        "left",       "right",          "word",          "words",         "picture", "pictures", "left word",
        "right word", "left picture",   "right picture", "question",      "answer",  "term",     "meaning",
        "links",      "rechts",         "wort",          "w\xC3\xB6rter", "bild",    "bilder",   "frage",
        "antwort",    "begriff",        "bedeutung",     "gauche",        "droite",  "mot",      "mots",
        "image",      "r\xC3\xA9ponse", "izquierda",     "derecha",       "palabra", "imagen",   "pregunta",
        "respuesta",  "sinistra",       "destra",        "parola",        "domanda"};
    return std::find(names.begin(), names.end(), text) != names.end();
}

bool hasPictureNumber(const std::vector<Cell>& cells) {
    for (std::size_t k = 2; k < cells.size(); ++k)
        if (!cells[k].chars.empty() && isNumber(plain(cells[k]))) return true;
    return false;
}

// Whether the first line is a header, by its words and by its shape against
// the lines after it: it names the columns; it has text where the pictures
// go; it has no picture numbers where the others have them and none of its
// words appears anywhere else; or it could not be a pair (a word the game
// cannot take) where the others can.
bool looksLikeHeader(const std::vector<std::vector<Cell>>& lines, const std::vector<bool>& refused) {
    if (lines.empty()) return false;
    const std::vector<Cell>& first = lines[0];
    for (std::size_t k = 0; k < first.size(); ++k) {
        const std::string text = lower(plain(first[k]));
        if (namesAColumn(text)) return true;
        if (k >= 2 && !text.empty() && !isNumber(text)) return true;
    }
    if (lines.size() < 2) return false;
    const bool restFine = std::none_of(refused.begin() + 1, refused.end(), [](bool r) { return r; });
    if (refused[0] && restFine) return true;
    const bool othersNumbered = std::any_of(lines.begin() + 1, lines.end(), hasPictureNumber);
    if (!othersNumbered || hasPictureNumber(first)) return false;
    for (std::size_t n = 1; n < lines.size(); ++n)
        for (const Cell& a : lines[n])
            for (const Cell& b : first)
                if (!b.chars.empty() && lower(plain(a)) == lower(plain(b))) return false;
    return true;
}

// The game's bytes of a cell; characters the game cannot show are reported.
std::string gameWord(const Cell& cell, int lineNumber, std::vector<TextProblem>& problems) {
    std::string out;
    for (const Char& c : cell.chars) {
        const int b = gameByteFor(c.code);
        if (b == 0) problems.push_back({lineNumber, c.column, unshowableMessage(c.code)});
        else out += static_cast<char>(b);
    }
    return out;
}

i16 pictureNumber(const Cell& cell, int lineNumber, std::vector<TextProblem>& problems) {
    const std::string text = plain(cell);
    if (text.empty()) return -1;
    if (isNumber(text) && text.size() <= 6) {
        const long n = std::stol(text);
        if (n >= -1 && n <= 32767) return static_cast<i16>(n);
    }
    problems.push_back({lineNumber, cell.column, quoted(cell) + " is no picture number (-1 for none, 0 to 32767)"});
    return -1;
}

}  // namespace

PairsRead readPairs(std::string_view utf8, HeaderLine header) {
    PairsRead r;
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start <= utf8.size();) {
        std::size_t end = utf8.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = utf8.size();
        lines.push_back(utf8.substr(start, end - start));
        if (end == utf8.size()) break;
        start = end + ((utf8[end] == '\r' && end + 1 < utf8.size() && utf8[end + 1] == '\n') ? 2 : 1);
    }
    // The separator from the first line that is not blank.
    std::vector<std::size_t> used;  // the lines that are not blank
    for (std::size_t n = 0; n < lines.size(); ++n)
        if (lines[n].find_first_not_of(" \t") != std::string_view::npos) used.push_back(n);
    if (!used.empty()) {
        const std::string_view firstLine = lines[used[0]];
        r.separator = firstLine.find('\t') != std::string_view::npos  ? '\t'
                      : firstLine.find(';') != std::string_view::npos ? ';'
                                                                      : ',';
    }
    // Every line's cells, and whether it could be a pair at all.
    std::vector<std::vector<Cell>> cellsOf;
    std::vector<bool> refused;
    std::vector<std::vector<TextProblem>> problemsOf;
    std::vector<std::size_t> pairLines;  // the lines left once rows of separators alone are dropped
    for (const std::size_t n : used) {
        const int lineNumber = static_cast<int>(n) + 1;
        std::vector<TextProblem> found;
        const std::vector<Char> chars = decodeLine(lines[n], lineNumber, found);
        std::vector<Cell> cells = splitCells(chars, r.separator, lineNumber, found);
        // Separators alone: a spreadsheet's blank row.
        if (found.empty() && allEmpty(cells)) continue;
        pairLines.push_back(n);
        cellsOf.push_back(std::move(cells));
        bool bad = !found.empty() || cellsOf.back().size() < 2;
        for (std::size_t k = 0; k < 2 && k < cellsOf.back().size(); ++k) {
            std::vector<TextProblem> wordProblems;
            const Cell& cell = cellsOf.back()[k];
            bad = bad || cell.chars.empty() || !checkWord(gameWord(cell, lineNumber, wordProblems)).empty() ||
                  !wordProblems.empty();
        }
        refused.push_back(bad);
        problemsOf.push_back(std::move(found));
    }
    const bool skipFirst =
        header == HeaderLine::Yes || (header == HeaderLine::Guess && looksLikeHeader(cellsOf, refused));
    for (std::size_t u = 0; u < pairLines.size(); ++u) {
        const int lineNumber = static_cast<int>(pairLines[u]) + 1;
        if (u == 0 && skipFirst) {
            r.headerSkipped = true;
            continue;
        }
        r.problems.insert(r.problems.end(), problemsOf[u].begin(), problemsOf[u].end());
        const std::vector<Cell>& cells = cellsOf[u];
        if (cells.size() < 2 || cells.size() > 4) {
            r.problems.push_back(
                {lineNumber, 1,
                 fill(trn("{1} cell; a line is left{2}right, perhaps with two picture numbers",
                          "{1} cells; a line is left{2}right, perhaps with two picture numbers", cells.size()),
                      {std::to_string(cells.size()), std::string(1, r.separator)})});
            continue;
        }
        if (r.entries.size() == MaxEntries) {
            r.problems.push_back(
                {lineNumber, 1, fill(tr("a topic holds at most {1} pairs"), {std::to_string(MaxEntries)})});
            break;
        }
        Entry e;
        for (std::size_t k = 0; k < 2; ++k) {
            e.word[k] = gameWord(cells[k], lineNumber, r.problems);
            const std::string why = checkWord(e.word[k]);
            if (cells[k].chars.empty())
                r.problems.push_back({lineNumber, cells[k].column,
                                      tr(k == 0 ? N_("the left word is empty") : N_("the right word is empty"))});
            else if (!why.empty()) r.problems.push_back({lineNumber, cells[k].column, quoted(cells[k]) + " " + why});
            if (cells.size() > 2 + k) e.picture[k] = pictureNumber(cells[2 + k], lineNumber, r.problems);
        }
        r.entries.push_back(e);
    }
    if (r.entries.empty() && r.problems.empty()) r.problems.push_back({1, 1, tr("the file holds no pairs")});
    return r;
}

WordListData withPairs(const WordListData& list, const PairsRead& pairs) {
    WordListData out = list;
    out.entries = pairs.entries;
    return out;
}

}  // namespace mq
