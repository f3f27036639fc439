#include "data/ansi_text.h"

#include "data/editor_text.h"
#include "text/utf8.h"

namespace mq {

namespace {

// Windows-1252's characters at bytes 128 to 159 (0: not defined).
constexpr char16_t High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                               0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                               0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool plainLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// À to ÿ without × and ÷: the letters an ANSI editor writes as one byte.
bool accentedLetter(unsigned char b) { return b >= 0xC0 && b != 0xD7 && b != 0xF7; }

bool asciiLetter(unsigned char c) { return c < 128 && plainLetter(static_cast<char>(c)); }
bool smallLetter(unsigned char c) { return c >= 'a' && c <= 'z'; }

// The vowels ß follows in a word: a e i o u in both cases and the umlauts as
// the game has them.
bool vowelBeforeSharpS(unsigned char c) {
    constexpr std::string_view vowels = "aeiouAEIOU\x84\x94\x81\x8E\x99\x9A";
    return vowels.find(static_cast<char>(c)) != std::string_view::npos;
}

// The weight of byte b (128 and up) at `i` as the game's character set reads it.
int gameWeight(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    const unsigned char before = i > 0 ? static_cast<unsigned char>(s[i - 1]) : ' ';
    const unsigned char after = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : ' ';
    if (b <= 0x9A || (b >= 0xA0 && b <= 0xA7)) return 2;  // the Latin letters
    if (b == 0xE1) {
        // ß stands after a vowel; after a consonant or starting a word it is
        // another letter's byte (Windows-1252's á).
        if (asciiLetter(before) && !vowelBeforeSharpS(before)) return 0;
        if (!asciiLetter(before) && !vowelBeforeSharpS(before) && asciiLetter(after)) return 0;
        return 2;
    }
    if (b == 0xE3 || b == 0xE6 || b == 0xEA) return 2;  // π, µ, Ω: 2πr, µm, kΩ
    if ((b >= 0xE0 && b <= 0xEB) || b == 0xED || b == 0xEE) {
        // Other Greek letters inside a Latin word ("B" Σ "r") are accented
        // letters of another character set.
        if (smallLetter(before) || (asciiLetter(before) && smallLetter(after))) return 0;
        return 2;
    }
    if ((b >= 0xB0 && b <= 0xDF) || b == 0xFE) return 0;  // line drawings, blocks
    return 1;
}

// The weight of byte b (128 and up) as Windows-1252 reads it; -1 for the bytes
// it leaves undefined.
int windowsWeight(unsigned char b) {
    if (b < 0xA0) {
        if (High[b - 0x80] == 0) return -1;
        constexpr std::string_view letters = "\x8A\x8C\x8E\x9A\x9C\x9E\x9F";
        return letters.find(static_cast<char>(b)) != std::string_view::npos ? 2 : 1;
    }
    if (b == 0xAA || b == 0xB5 || b == 0xBA || accentedLetter(b)) return 2;
    return 1;
}

}  // namespace

bool gameFileLooksLikeWindows1252(std::string_view bytes) {
    if (writtenInGameForm(bytes) || !looksLikeWindows1252(bytes)) return false;
    int game = 0, windows = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 128) continue;
        const int w = windowsWeight(b);
        if (w < 0) return false;
        windows += w;
        game += gameWeight(bytes, i);
    }
    return windows > game;
}

bool looksLikeWindows1252(std::string_view bytes) {
    bool allUtf8 = true, letterBeside = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8Char d = decodeUtf8(bytes, i);
        if (d.length != 0) {
            i += d.length;
            continue;
        }
        allUtf8 = false;
        const auto b = static_cast<unsigned char>(bytes[i]);
        // A high byte alone proves little, since the game's own letters are high bytes too. In
        // "caf\xE9" byte 233 follows an f and counts; between two digits it would not.
        if (accentedLetter(b) &&
            ((i > 0 && plainLetter(bytes[i - 1])) || (i + 1 < bytes.size() && plainLetter(bytes[i + 1]))))
            letterBeside = true;
        ++i;
    }
    return !allUtf8 && letterBeside;
}

std::string windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 26) break;  // the end of the text, as in the game's own files
        if (b < 0x80) out += c;
        else if (b < 0xA0) appendUtf8(out, High[b - 0x80] ? char32_t(High[b - 0x80]) : U'\uFFFD');
        else appendUtf8(out, b);
    }
    return out;
}

EditorForm editorForm(std::string_view bytes) {
    if (const Utf16Form u = utf16Form(bytes); u.utf16)
        return {editorTextSigns(bytes), utf16ToUtf8(bytes, u.bigEndian), false};
    if (gameFileLooksLikeWindows1252(bytes))
        return {"Windows-1252 text of an ANSI editor", windows1252ToUtf8(bytes), true};
    return {editorTextSigns(bytes), std::string(bytes), false};
}

std::string pairsFileText(std::string_view bytes) {
    if (const Utf16Form u = utf16Form(bytes); u.utf16) return utf16ToUtf8(bytes, u.bigEndian);
    return std::string(bytes);
}

}  // namespace mq
