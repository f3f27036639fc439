// Editor text and the game's text: recognising, converting.
#include "data/editor_text.h"

#include <algorithm>

#include "data/wordlist.h"
#include "text/cp437.h"
#include "devices/font.h"
#include "text/language.h"
#include "text/utf8.h"

namespace mq {

namespace {

// Judges how a text file was saved and converts between encodings. For judging,
// editorTextAdviceForGame reads the files and hands each to editorTextAdvice, which puts the
// findings of editorTextSigns into a sentence; an empty string means there is nothing to report.
// For converting, utf16ToUtf8 yields UTF-8 that utf8ToGameFile can take on to game bytes, and
// gameFileToUtf8 goes the other way. Byte 26 ends the text wherever game bytes are read, but
// utf8ToGameFile reports it as a control character.
constexpr unsigned char EndOfText = 26;

bool startsWithByteOrderMark(std::string_view s) { return s.size() >= 3 && s.substr(0, 3) == "\xEF\xBB\xBF"; }

std::string_view untilEndOfText(std::string_view s) {
    const std::size_t end = s.find(static_cast<char>(EndOfText));
    return end == std::string_view::npos ? s : s.substr(0, end);
}

}  // namespace

Utf16Form utf16Form(std::string_view s) {
    if (s.size() >= 2 && s.substr(0, 2) == "\xFF\xFE") return {true, false, true};
    if (s.size() >= 2 && s.substr(0, 2) == "\xFE\xFF") return {true, true, true};
    if (s.size() < 2) return {};
    // Counts zeros separately for the first and second byte of each pair; an odd last byte is not
    // counted. "AB" stored as 41 00 42 00 gives 2 units, zeros[0] = 0 and zeros[1] = 2, hence
    // little-endian. A file of nothing but zeros has equal counts, fails both ratio tests and is
    // not taken for UTF-16.
    std::size_t zeros[2] = {0, 0};
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        zeros[0] += s[i] == '\0';
        zeros[1] += s[i + 1] == '\0';
    }
    const std::size_t units = s.size() / 2;
    // Little-endian text has its zeros in the second byte of each unit.
    if (2 * zeros[1] >= units && 10 * zeros[0] <= zeros[1]) return {true, false, false};
    if (2 * zeros[0] >= units && 10 * zeros[1] <= zeros[0]) return {true, true, false};
    return {};
}

std::string utf16ToUtf8(std::string_view s, bool bigEndian) {
    std::string out;
    // Reads two bytes, so every caller must first make sure that i + 1 is inside the text.
    auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    std::size_t i = 0;
    if (s.size() >= 2 && unit(0) == 0xFEFF) i = 2;
    for (; i + 1 < s.size(); i += 2) {
        char32_t c = unit(i);
        if (c == EndOfText) break;
        // Joins a surrogate pair into one character: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600. The extra step of 2 skips the second half, which the loop would
        // otherwise meet again as an unpaired surrogate.
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < s.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

bool writtenInGameForm(std::string_view s) {
    const std::size_t end = s.find(static_cast<char>(EndOfText));
    // At least one finished line is required, so a file holding only byte 26 does not qualify.
    // Whatever follows the first byte 26 is not examined.
    if (end == std::string_view::npos || end < 2 || s.substr(end - 2, 2) != "\r\n") return false;
    for (std::size_t i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        // Looking at s[i + 1] stays in range because i is below end and s[end] is the byte 26. A
        // CR or LF outside a pair falls through to the test for c < 32 and fails the file.
        if (c == '\r' && s[i + 1] == '\n') ++i;
        else if (c < 32 || !gameShowsByte(c)) return false;
    }
    return true;
}

std::string notUtf8Message(unsigned char byte) {
    return fill(tr("byte {1} is not UTF-8 (save the file as UTF-8)"), {std::to_string(byte)});
}

std::string unshowableMessage(char32_t c) {
    if (c < 32 || c == 127) return fill(tr("a control character (code {1})"), {std::to_string(c)});
    return fill(tr("'{1}' is a letter the game cannot show"), {utf8Of(c)});
}

std::string describe(const TextProblem& p) {
    return fill(tr("line {1}, column {2}: {3}"), {std::to_string(p.line), std::to_string(p.column), p.message});
}

std::string utf8Of(char32_t c) {
    std::string out;
    appendUtf8(out, c);
    return out;
}

bool gameShowsByte(unsigned char b) {
    if (b == ' ') return true;
    // A glyph counts as visible as soon as one of its rows has a pixel set.
    const auto& rows = glyph(b);
    return std::any_of(rows.begin(), rows.end(), [](std::uint8_t r) { return r != 0; });
}

int gameByteFor(char32_t c) {
    if (c < 32 || c == 127) return 0;
    // Zero doubles as "no such byte", so a character without a place in the set and one with a
    // blank glyph look the same to the caller.
    const int b = unicodeToCp437(c);
    return b != 0 && gameShowsByte(static_cast<unsigned char>(b)) ? b : 0;
}

// Conversion goes on after a problem, so one pass collects them all; the bytes are complete only
// when problems is empty. No closing byte 26 is added, and writtenInGameForm does not accept the
// result until it has one.
GameFileText utf8ToGameFile(std::string_view utf8) {
    GameFileText out;
    std::size_t i = startsWithByteOrderMark(utf8) ? 3 : 0;
    int line = 1, column = 1;
    while (i < utf8.size()) {
        const char c = utf8[i];
        if (c == '\r' || c == '\n') {
            // CR LF, a lone LF and a lone CR all end one line.
            i += (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ? 2 : 1;
            out.bytes += "\r\n";
            ++line;
            column = 1;
            continue;
        }
        const Utf8Char d = decodeUtf8(utf8, i);
        if (d.length == 0) {
            out.problems.push_back({line, column, notUtf8Message(static_cast<unsigned char>(c))});
            // Steps over a single byte, so a run of invalid bytes gives one problem for each, and
            // decoding resumes at the next valid character.
            ++i;
            ++column;
            continue;
        }
        i += d.length;
        if (const int b = gameByteFor(d.code); b != 0) out.bytes += static_cast<char>(b);
        else out.problems.push_back({line, column, unshowableMessage(d.code)});
        ++column;
    }
    return out;
}

std::string gameFileToUtf8(std::string_view bytes) {
    std::string out;
    for (char ch : untilEndOfText(bytes)) {
        const auto c = static_cast<unsigned char>(ch);
        // Dropping CR turns CR LF into a bare LF. The remaining control bytes and byte 127 match
        // neither branch below and vanish without a report.
        if (c == '\r') continue;
        if (c == '\n' || (c >= 32 && c < 127)) out += ch;
        else if (c >= 128) out += utf8Of(cp437ToUnicode(c));
    }
    return out;
}

std::string editorTextSigns(std::string_view bytes) {
    // UTF-16 has to be ruled out first: its line feed has a zero byte beside it rather than a CR,
    // and would count below as a lone LF.
    if (const Utf16Form u = utf16Form(bytes); u.utf16)
        return u.mark ? tr("UTF-16 text (Unicode text) with a byte-order mark") : tr("UTF-16 text (Unicode text)");
    const bool mark = startsWithByteOrderMark(bytes);
    const std::string_view text = untilEndOfText(bytes);
    bool loneLineFeed = false, multibyte = false, allUtf8 = true;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) loneLineFeed = true;
        const Utf8Char d = decodeUtf8(text, i);
        if (d.length == 0) {
            // One malformed byte is enough to decide against UTF-8 unless there is a byte-order
            // mark. In the game's set é is the single byte 130, which cannot start a UTF-8
            // sequence, so such a file with CR LF ends yields "".
            allUtf8 = false;
            ++i;
            continue;
        }
        if (d.length > 1) multibyte = true;
        i += d.length;
    }
    // The game's own letters (bytes 128 and up) are hardly ever well-formed
    // UTF-8 sequences; a file that has some and no other high bytes is UTF-8.
    const bool utf8 = mark || (multibyte && allUtf8);
    if (!utf8 && !loneLineFeed) return "";
    std::vector<std::string> details;
    if (mark) details.push_back(tr("a byte-order mark"));
    if (loneLineFeed) details.push_back(tr("LF line ends"));
    const std::string kind = utf8 ? tr("UTF-8 text") : tr("text");
    // With no details the text must be UTF-8 without a mark and with no lone LF, so its multibyte
    // letters are the only sign left to name.
    if (details.empty()) return fill(tr("{1} (its letters such as {2} take two bytes each)"), {kind, "\xC3\xA9"});
    std::string joined = details[0];
    if (details.size() > 1) joined = fill(tr("{1} and {2}"), {details[0], details[1]});
    return fill(tr("{1} with {2}"), {kind, joined});
}

std::string editorTextAdvice(const std::string& name, std::string_view bytes) {
    const std::string signs = editorTextSigns(bytes);
    if (signs.empty()) return "";
    return fill(tr("{1} was saved by a text editor ({2}); the game needs its own form (CR LF line ends, its own "
                   "character set) and reads this one wrongly. Convert it in the menu (Topics) or with: "
                   "mazequiz-content convert {1}"),
                {name, signs});
}

std::vector<std::string> editorTextAdviceForGame(GameFiles& p, int topic) {
    std::vector<std::string> out;
    std::vector<std::string> names{"titles.txt"};
    // A topic outside 0 to 7 has no word list to look at; titles.txt is still examined.
    if (topic >= 0 && topic <= 7) names.push_back(wordListFileName(topic));
    for (const std::string& name : names) {
        std::vector<std::uint8_t> file;
        // A missing or unreadable file is passed over silently, so an empty result does not prove
        // that the files exist.
        if (p.readFile(name, file) != FileStatus::Ok) continue;
        const std::string advice = editorTextAdvice(name, {reinterpret_cast<const char*>(file.data()), file.size()});
        if (!advice.empty()) out.push_back(advice);
    }
    return out;
}

}  // namespace mq
